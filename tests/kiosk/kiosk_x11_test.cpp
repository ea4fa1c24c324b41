// qvhelper.kiosk on a real X server (Xvfb): a focused window that records
// the keys reaching it, a desktop panel (a dock window), keys injected
// through XTest. The kiosk is created in this process through the component
// libraries, and by a Lua script run by `qv`.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qv/component.h"
#include "testing/process.h"
#include "testing/x11_session.h"

namespace {

using Keys = std::vector<std::string>;
using testing_support::ProcessResult;

class KioskX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = testing_support::XvfbServer::Start();
    setenv("DISPLAY", server_->display().c_str(), 1);
    unsetenv("QV_DESKTOP");
    dock_.emplace(server_->display(), 728);
    window_.emplace(server_->display());
    keyboard_.emplace(server_->display());
  }

  // Taps z and returns what the window got up to it.
  Keys WindowKeys() {
    keyboard_->Chord({"z"});
    return window_->KeysUntil("z");
  }

  // The keys a kiosk must keep from the window and those it lets through.
  void ExpectLocked() {
    keyboard_->Chord({"Alt_L", "Tab"});
    keyboard_->Chord({"Control_L", "Escape"});
    keyboard_->Chord({"Super_L", "d"});
    keyboard_->Chord({"a"});
    keyboard_->Chord({"Escape"});
    keyboard_->Chord({"Alt_L", "f"});
    EXPECT_EQ(WindowKeys(), (Keys{"+Alt_L", "-Alt_L", "+Control_L", "-Control_L", "+a", "-a",
                                  "+Escape", "-Escape", "+Alt_L", "+f", "-f", "-Alt_L", "+z"}));
  }

  void ExpectUnlocked() {
    keyboard_->Chord({"Alt_L", "Tab"});
    keyboard_->Chord({"Super_L"});
    EXPECT_EQ(WindowKeys(), (Keys{"+Alt_L", "+Tab", "-Tab", "-Alt_L", "+Super_L", "-Super_L", "+z"}));
  }

  // Runs a script of this folder with `qv run` in the background; returns
  // once it has created the file "ready" in its folder.
  std::future<ProcessResult> StartScript(const std::string& script) {
    folder_ = testing_support::MakeTempDir("kiosk");
    auto run = std::async(std::launch::async, [this, script] {
      return testing_support::RunProcess(
          {QV_EXE, "run", std::string(QV_TESTS_DIR) + "/kiosk/" + script, folder_});
    });
    for (int i = 0; i < 500 && access((folder_ + "/ready").c_str(), F_OK) != 0; ++i) {
      if (run.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) {
        ProcessResult r = run.get();
        ADD_FAILURE() << "the script ended early: " << r.err;
        std::promise<ProcessResult> done;
        done.set_value(r);
        return done.get_future();
      }
    }
    return run;
  }

  ProcessResult Release(std::future<ProcessResult>& run) {
    testing_support::WriteFile(folder_ + "/release", "");
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the script did not end";
      return {};
    }
    return run.get();
  }

  std::unique_ptr<testing_support::XvfbServer> server_;
  std::optional<testing_support::DockWindow> dock_;
  std::optional<testing_support::KeyRecorderWindow> window_;
  std::optional<testing_support::XTestKeyboard> keyboard_;
  std::string folder_;
};

TEST_F(KioskX11Test, LocksTheKeyboardAndHidesTheDockWhileItLives) {
  ASSERT_TRUE(dock_->Mapped());
  qv::ObjectPtr kiosk = qv::CreateObject("qvhelper.kiosk");
  EXPECT_FALSE(dock_->Mapped());
  ExpectLocked();
  kiosk.reset();
  EXPECT_TRUE(dock_->Mapped());
  ExpectUnlocked();
}

TEST_F(KioskX11Test, CreationFailsCleanlyWhileAnotherClientHoldsTheKeys) {
  {
    testing_support::RootKeyGrab window_manager(server_->display());
    try {
      qv::CreateObject("qvhelper.kiosk");
      ADD_FAILURE() << "a kiosk was created";
    } catch (const qv::Error& e) {
      EXPECT_EQ(e.source(), "qvwinmed.KeyboardHook");
      EXPECT_NE(e.description().find(server_->display()), std::string::npos) << e.description();
    }
    EXPECT_TRUE(dock_->Mapped());  // the taskbar untouched
  }
  ExpectUnlocked();  // and no grab left behind
}

TEST_F(KioskX11Test, AScriptRunByQvHoldsTheKioskUntilItReleasesIt) {
  auto run = StartScript("kiosk_x11.lua");
  EXPECT_FALSE(dock_->Mapped());
  ExpectLocked();
  const ProcessResult r = Release(run);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "released\n");
  EXPECT_TRUE(dock_->Mapped());
  ExpectUnlocked();
}

TEST_F(KioskX11Test, ALuaHandlerAnswersKeysFromTheHooksThread) {
  auto run = StartScript("key_handler.lua");
  keyboard_->Chord({"a"});
  keyboard_->Chord({"b"});
  EXPECT_EQ(WindowKeys(), (Keys{"+b", "-b", "+z"}));
  const ProcessResult r = Release(run);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "65i 66i 90i\n");
}

}  // namespace
