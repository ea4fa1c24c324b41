// The keyboard hook on a real X server (Xvfb), with keys injected through
// XTest into a focused window that records what reaches it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <mutex>
#include <string>
#include <vector>

#include "keyboard_hook.h"
#include "qv/events.h"
#include "testing/errors.h"
#include "testing/x11_session.h"

namespace qvwinmed {
namespace {

using testing_support::ErrorRaisedBy;

// The environment variables of a desktop session, set for one test.
class SessionEnv {
 public:
  SessionEnv(const char* display, const char* wayland) {
    Set("DISPLAY", display);
    Set("WAYLAND_DISPLAY", wayland);
    Set("XDG_SESSION_TYPE", nullptr);
    Set("QV_DESKTOP", nullptr);
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
};

TEST(X11HookTest, WithoutAnXDisplayTheRequestFailsNamingWhy) {
  struct Case {
    const char* display;
    const char* wayland;
    int32_t error;
    const char* says;
  };
  const Case cases[] = {
      {nullptr, nullptr, kErrNoDisplay, "DISPLAY is not set"},
      {":917", nullptr, kErrNoDisplay, "\":917\""},
      {nullptr, "wayland-0", kErrWaylandSession, "Wayland"},
  };
  for (const Case& c : cases) {
    SessionEnv env(c.display, c.wayland);
    KeyboardHook hook;
    const qv::Error e = ErrorRaisedBy([&] { hook.ToggleHook(13, 1); });
    EXPECT_EQ(e.number(), c.error) << c.says;
    EXPECT_NE(e.description().find(c.says), std::string::npos) << e.description();
    EXPECT_EQ(hook.get_Installed(), qv::False);
  }
}

struct SeenKey {
  int32_t vk, scan;
  bool extended, alt, injected;
  bool operator==(const SeenKey&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SeenKey& k) {
  return os << "{" << k.vk << ", " << k.scan << ", " << k.extended << ", " << k.alt << ", "
            << k.injected << "}";
}

class X11HookFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = testing_support::XvfbServer::Start();
    env_.emplace(server_->display().c_str(), nullptr);
    window_.emplace(server_->display());
    keyboard_.emplace(server_->display());
  }

  // A hook whose handler records every press and withholds those in
  // `withhold`.
  std::shared_ptr<KeyboardHook> RecordingHook(std::vector<int32_t> withhold = {}) {
    auto hook = std::make_shared<KeyboardHook>();
    connection_ = qv::ConnectEvent(hook, "KeyDown", [this, withhold](std::span<qv::Variant> a) {
      std::lock_guard lock(mu_);  // the hook's own thread
      const int32_t vk = a[0].ToLong();
      seen_.push_back({vk, a[1].ToLong(), qv::IsTrue(a[2].ToBoolean()),
                       qv::IsTrue(a[3].ToBoolean()), qv::IsTrue(a[4].ToBoolean())});
      for (int32_t w : withhold)
        if (w == vk) a[5] = qv::Variant(qv::True);
    });
    return hook;
  }

  std::vector<SeenKey> Seen() {
    std::lock_guard lock(mu_);
    return seen_;
  }

  // Taps `z` and returns what the window got up to it.
  std::vector<std::string> WindowKeys() {
    keyboard_->Chord({"z"});
    return window_->KeysUntil("z");
  }

  std::unique_ptr<testing_support::XvfbServer> server_;
  std::optional<SessionEnv> env_;
  std::optional<testing_support::KeyRecorderWindow> window_;
  std::optional<testing_support::XTestKeyboard> keyboard_;
  qv::EventConnection connection_;
  std::mutex mu_;
  std::vector<SeenKey> seen_;
};

using Keys = std::vector<std::string>;

TEST_F(X11HookFixture, KeyDownReportsWindowsCodesAndPassesKeysOn) {
  auto hook = RecordingHook();
  hook->ToggleHook(13, 1);
  struct Case {
    const char* keysym;
    SeenKey want;
  };
  const Case cases[] = {
      {"a", {65, 30, false, false, true}},        {"1", {49, 2, false, false, true}},
      {"F5", {116, 63, false, false, true}},      {"Tab", {9, 15, false, false, true}},
      {"Escape", {27, 1, false, false, true}},    {"Return", {13, 28, false, false, true}},
      {"space", {32, 57, false, false, true}},    {"Left", {37, 0x4B, true, false, true}},
      {"Super_L", {91, 0x5B, true, false, true}}, {"Control_L", {162, 29, false, false, true}},
      {"Control_R", {163, 0x1D, true, false, true}}, {"Shift_R", {161, 54, false, false, true}},
      {"Alt_L", {164, 56, false, true, true}},
  };
  Keys want_window;
  std::vector<SeenKey> want_seen;
  for (const Case& c : cases) {
    keyboard_->Chord({c.keysym});
    want_window.insert(want_window.end(), {std::string("+") + c.keysym, std::string("-") + c.keysym});
    want_seen.push_back(c.want);
  }
  want_window.push_back("+z");
  EXPECT_EQ(WindowKeys(), want_window);
  want_seen.push_back({90, 44, false, false, true});
  EXPECT_EQ(Seen(), want_seen);

  // Alt held: the next press says so.
  seen_.clear();
  keyboard_->Chord({"Alt_L", "f"});
  EXPECT_EQ(WindowKeys(), (Keys{"+Alt_L", "+f", "-f", "-Alt_L", "+z"}));
  EXPECT_EQ(Seen()[1], (SeenKey{70, 33, false, true, true}));
}

TEST_F(X11HookFixture, CancelWithholdsThePressAndItsRelease) {
  auto hook = RecordingHook({9});  // Tab
  hook->ToggleHook(13, 1);
  keyboard_->Chord({"Alt_L", "Tab"});
  keyboard_->Chord({"a"});
  EXPECT_EQ(WindowKeys(), (Keys{"+Alt_L", "-Alt_L", "+a", "-a", "+z"}));
  // Held down and released after another key: both halves still withheld.
  keyboard_->Press("Tab");
  keyboard_->Press("Tab");  // the key repeats
  keyboard_->Release("Tab");
  EXPECT_EQ(WindowKeys(), (Keys{"+z"}));

  hook->ToggleHook(13, 1);  // removed: Tab goes through again
  EXPECT_EQ(hook->get_Installed(), qv::False);
  keyboard_->Chord({"Tab"});
  EXPECT_EQ(WindowKeys(), (Keys{"+Tab", "-Tab", "+z"}));
}

TEST_F(X11HookFixture, ReleasingTheObjectRemovesAnInstalledHook) {
  auto hook = RecordingHook({9});
  hook->ToggleHook(13, 1);
  keyboard_->Chord({"Tab"});
  EXPECT_EQ(WindowKeys(), (Keys{"+z"}));
  connection_.Disconnect();
  hook.reset();
  keyboard_->Chord({"Tab"});
  EXPECT_EQ(WindowKeys(), (Keys{"+Tab", "-Tab", "+z"}));
  // Nothing of it is left on the server: another hook can take the keyboard.
  KeyboardHook again;
  again.ToggleHook(13, 1);
}

TEST_F(X11HookFixture, ASecondGrabFailsCleanly) {
  for (bool same_process : {false, true}) {
    std::optional<testing_support::RootKeyGrab> other;
    std::optional<KeyboardHook> first;
    if (same_process) {
      first.emplace();
      first->ToggleHook(13, 1);
    } else {
      other.emplace(server_->display());
    }
    auto hook = RecordingHook({9});
    const qv::Error e = ErrorRaisedBy([&] { hook->ToggleHook(13, 1); });
    EXPECT_EQ(e.number(), kErrKeyboardGrabbed) << e.description();
    EXPECT_NE(e.description().find("\"" + server_->display() + "\""), std::string::npos)
        << e.description();
    EXPECT_EQ(hook->get_Installed(), qv::False);
    // Nothing half-installed: keys flow as before.
    other.reset();
    first.reset();
    keyboard_->Chord({"Tab"});
    EXPECT_EQ(WindowKeys(), (Keys{"+Tab", "-Tab", "+z"})) << same_process;
    hook->ToggleHook(13, 1);  // and the keyboard can be hooked once the other lets go
    EXPECT_EQ(hook->get_Installed(), qv::True);
  }
}

}  // namespace
}  // namespace qvwinmed
