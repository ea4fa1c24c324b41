// Key state, beeps and the taskbar window, in memory and on Xvfb.
#include "shell/desktop.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "shell/memory_desktop.h"
#include "testing/x11_session.h"

namespace shell {
namespace {

TEST(MemoryDesktopTest, KeysSoundsAndTheTaskbar) {
  setenv("QV_DESKTOP", "memory", 1);
  memory::Reset();
  memory::SetKeyDown(162, true);
  EXPECT_LT(GetKeyState(162), 0);
  EXPECT_EQ(GetKeyState(163), 0);
  Beep();
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_EQ(memory::Sounds(), (std::vector<std::string>{"Beep", "MessageBeep(0)"}));

  const Hwnd taskbar = FindWindowA("shell_traywnd", nullptr);
  ASSERT_NE(taskbar, 0u);
  EXPECT_EQ(FindWindowA("Shell_TrayWnd", ""), taskbar);
  EXPECT_EQ(FindWindowA("Shell_TrayWnd", "Start"), 0u);
  EXPECT_EQ(FindWindowA("Notepad", nullptr), 0u);
  EXPECT_TRUE(IsWindowVisible(taskbar));
  EXPECT_TRUE(ShowWindow(taskbar, kSwHide));  // it was visible
  EXPECT_FALSE(IsWindowVisible(taskbar));
  EXPECT_FALSE(ShowWindow(taskbar, kSwShow));
  EXPECT_TRUE(IsWindowVisible(taskbar));
  EXPECT_FALSE(ShowWindow(0, kSwHide));

  memory::SetTaskbar(false, false);
  EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), 0u);
}

TEST(X11DesktopTest, WithoutADisplayNothingHappens) {
  unsetenv("QV_DESKTOP");
  unsetenv("DISPLAY");
  EXPECT_EQ(GetKeyState(65), 0);
  Beep();
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), 0u);
}

class X11DesktopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = testing_support::XvfbServer::Start();
    setenv("DISPLAY", server_->display().c_str(), 1);
    unsetenv("QV_DESKTOP");
  }
  std::unique_ptr<testing_support::XvfbServer> server_;
};

TEST_F(X11DesktopFixture, TheTaskbarIsTheDocksAndShowingRestoresOnlyWhatWasHidden) {
  EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), 0u);  // no dock yet
  testing_support::DockWindow top(server_->display(), 0), bottom(server_->display(), 728);
  testing_support::DockWindow withdrawn(server_->display(), 300);
  withdrawn.Unmap();  // its program hid it
  const Hwnd taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  ASSERT_NE(taskbar, 0u);
  EXPECT_TRUE(IsWindowVisible(taskbar));

  EXPECT_TRUE(ShowWindow(taskbar, kSwHide));
  EXPECT_FALSE(IsWindowVisible(taskbar));
  EXPECT_FALSE(top.Mapped());
  EXPECT_FALSE(bottom.Mapped());

  EXPECT_FALSE(ShowWindow(taskbar, kSwShow));
  EXPECT_TRUE(top.Mapped());
  EXPECT_TRUE(bottom.Mapped());
  EXPECT_FALSE(withdrawn.Mapped());  // not ours to show

  // Hidden before anyone here hid them: showing maps every dock.
  top.Unmap();
  bottom.Unmap();
  EXPECT_FALSE(IsWindowVisible(taskbar));
  ShowWindow(taskbar, kSwShow);
  EXPECT_TRUE(top.Mapped());
  EXPECT_TRUE(bottom.Mapped());
  EXPECT_TRUE(withdrawn.Mapped());
}

TEST_F(X11DesktopFixture, KeyStateIsTheServersKeymap) {
  testing_support::XTestKeyboard keyboard(server_->display());
  DesktopSession session;
  keyboard.Press("Control_R");
  keyboard.Press("Super_L");
  keyboard.Sync();
  EXPECT_LT(GetKeyState(163), 0);
  EXPECT_LT(GetKeyState(91), 0);
  EXPECT_EQ(GetKeyState(162), 0);
  EXPECT_EQ(GetKeyState(92), 0);
  keyboard.Release("Control_R");
  keyboard.Release("Super_L");
  keyboard.Sync();
  EXPECT_EQ(GetKeyState(163), 0);
  EXPECT_EQ(GetKeyState(91), 0);
}

}  // namespace
}  // namespace shell
