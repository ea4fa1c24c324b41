// The kiosk on the in-memory desktop: qvwinmed's in-memory keyboard (the
// component library, created by name as the kiosk creates its hooks) and the
// in-memory key state, sounds and taskbar of this process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kiosk/kiosk.h"
#include "qv/component.h"
#include "qv/dispatch.h"
#include "qvwinmed/memory_keyboard.h"
#include "shell/memory_desktop.h"
#include "testing/errors.h"

namespace qvhelper {
namespace {

using testing_support::ErrorRaisedBy;

constexpr int32_t kVkAlt = 164;

class KioskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QV_DESKTOP", "memory", 1);
    shell::memory::Reset();
    keyboard_ = qv::CreateObject<qvwinmed::_MemoryKeyboard>("qvwinmed.MemoryKeyboard");
    keyboard_->Reset();
  }

  size_t Sounds() { return shell::memory::Sounds().size(); }
  qv::Bool Press(int32_t vk, bool alt = false) {
    return keyboard_->PressKey(vk, 0, qv::False, qv::ToBool(alt), qv::False);
  }

  std::shared_ptr<qvwinmed::_MemoryKeyboard> keyboard_;
};

TEST_F(KioskTest, KeyRules) {
  auto kiosk = std::make_shared<Kiosk>();
  struct Case {
    const char* name;
    int32_t vk;
    bool alt;
    std::vector<int32_t> held;  // keys down at that moment
    bool cancel_in;
    bool swallowed;
  };
  const Case cases[] = {
      {"Alt+Tab", kVkTab, true, {}, false, true},
      {"Alt+Esc", kVkEscape, true, {}, false, true},
      {"left Ctrl+Esc", kVkEscape, false, {kVkLeftControl}, false, true},
      {"right Ctrl+Esc", kVkEscape, false, {kVkRightControl}, false, true},
      {"Esc alone", kVkEscape, false, {}, false, false},
      {"Esc with a Windows key held", kVkEscape, false, {kVkLeftWindows}, false, false},
      {"left Windows key", kVkLeftWindows, false, {}, false, true},
      {"right Windows key", kVkRightWindows, false, {}, false, true},
      {"Windows key with Alt", kVkRightWindows, true, {}, false, true},
      {"D with left Windows held", 'D', false, {kVkLeftWindows}, false, true},
      {"E with right Windows held", 'E', false, {kVkRightWindows}, false, true},
      {"Alt+F", 'F', true, {kVkAlt}, false, false},
      {"Alt+F with a Windows key held", 'F', true, {kVkAlt, kVkLeftWindows}, false, true},
      {"Tab alone", kVkTab, false, {}, false, false},
      {"Ctrl+Tab", kVkTab, false, {kVkLeftControl}, false, false},
      {"a letter", 'A', false, {}, false, false},
      {"Cancel passed in True", 'A', false, {}, true, true},
  };
  for (const Case& c : cases) {
    for (int32_t vk : c.held) shell::memory::SetKeyDown(vk, true);
    // The handler itself, early bound.
    size_t before = Sounds();
    qv::Bool cancel = qv::ToBool(c.cancel_in);
    kiosk->hook_KeyDown(c.vk, 0, qv::False, qv::ToBool(c.alt), qv::False, cancel);
    EXPECT_EQ(cancel, qv::ToBool(c.swallowed)) << c.name;
    EXPECT_EQ(Sounds() - before, c.swallowed ? 2u : 0u) << c.name;
    // The same press on the keyboard, through the hook.
    if (!c.cancel_in) {
      before = Sounds();
      EXPECT_EQ(Press(c.vk, c.alt), qv::ToBool(!c.swallowed)) << c.name;
      EXPECT_EQ(Sounds() - before, c.swallowed ? 2u : 0u) << c.name;
    }
    for (int32_t vk : c.held) shell::memory::SetKeyDown(vk, false);
  }
  const std::vector<std::string> sounds = shell::memory::Sounds();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], "Beep");
  EXPECT_EQ(sounds[1], "MessageBeep(0)");
}

TEST_F(KioskTest, TheLockAndTheHiddenTaskbarLastAsLongAsTheObject) {
  {
    auto kiosk = std::make_shared<Kiosk>();
    EXPECT_EQ(keyboard_->get_HookCount(), 1);
    EXPECT_FALSE(shell::memory::TaskbarVisible());
    // These change nothing, whenever they are called.
    kiosk->DisableSpecialKeys();
    kiosk->EnableSpecialKeys();
    kiosk->EnableSpecialKeys();
    EXPECT_EQ(Press(kVkTab, true), qv::False);
    EXPECT_EQ(keyboard_->get_HookCount(), 1);
    EXPECT_FALSE(shell::memory::TaskbarVisible());
  }
  EXPECT_EQ(keyboard_->get_HookCount(), 0);
  EXPECT_TRUE(shell::memory::TaskbarVisible());
  EXPECT_EQ(Press(kVkTab, true), qv::True);
}

TEST_F(KioskTest, TheTaskbarIsToggledNotHidden) {
  struct Case {
    bool exists, visible_before, visible_during;
  };
  const Case cases[] = {{true, true, false}, {true, false, true}, {false, false, false}};
  for (const Case& c : cases) {
    shell::memory::SetTaskbar(c.exists, c.visible_before);
    {
      Kiosk kiosk;
      EXPECT_EQ(shell::memory::TaskbarVisible(), c.visible_during) << c.exists << c.visible_before;
    }
    EXPECT_EQ(shell::memory::TaskbarVisible(), c.visible_before) << c.exists << c.visible_before;
    EXPECT_EQ(shell::memory::TaskbarExists(), c.exists);
  }
}

TEST_F(KioskTest, StartAndStopHooksSendTheSameToggle) {
  Kiosk kiosk;
  kiosk.StopHooks();
  EXPECT_EQ(keyboard_->get_HookCount(), 0);
  EXPECT_EQ(Press(kVkTab, true), qv::True);
  kiosk.StopHooks();  // the same request again installs
  EXPECT_EQ(keyboard_->get_HookCount(), 1);
  kiosk.StartHooks();
  EXPECT_EQ(keyboard_->get_HookCount(), 0);
  kiosk.StartHooks();
  EXPECT_EQ(Press(kVkTab, true), qv::False);
}

TEST_F(KioskTest, ReleasedAfterStopHooksLeavesNoHook) {
  {
    Kiosk kiosk;
    kiosk.StopHooks();
  }
  EXPECT_EQ(keyboard_->get_HookCount(), 0);
  EXPECT_TRUE(shell::memory::TaskbarVisible());
}

TEST_F(KioskTest, CreationFailuresReachTheCreatorAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    const char* desktop;
    bool grabbed;
    int32_t error;
  };
  const Case cases[] = {
      {"keyboard grabbed by another client", "memory", true, qvwinmed::kErrKeyboardGrabbed},
      {"unknown implementation", "bogus", false, 5},
  };
  for (const Case& c : cases) {
    setenv("QV_DESKTOP", c.desktop, 1);
    keyboard_->put_Grabbed(qv::ToBool(c.grabbed));
    EXPECT_EQ(ErrorRaisedBy([] { Kiosk kiosk; }).number(), c.error) << c.name;
    setenv("QV_DESKTOP", "memory", 1);
    EXPECT_EQ(keyboard_->get_HookCount(), 0) << c.name;
    EXPECT_TRUE(shell::memory::TaskbarVisible()) << c.name;
    EXPECT_TRUE(shell::memory::Sounds().empty()) << c.name;
    keyboard_->put_Grabbed(qv::False);
  }
}

TEST_F(KioskTest, LateBoundMembersKeepTheirSlotsAndCancelFlowsBack) {
  auto kiosk = std::make_shared<Kiosk>();
  const qv::InterfaceInfo& info = kiosk->Interface();
  std::vector<std::string> names;
  for (const qv::MemberInfo& m : info.members()) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"DisableSpecialKeys", "EnableSpecialKeys",
                                             "StartHooks", "StopHooks", "hook_KeyDown"}));
  EXPECT_EQ(info.members()[4].Signature(),
            "Sub hook_KeyDown(ByVal VKey As Long, ByVal scanCode As Long, ByVal ExtendedKey As "
            "Boolean, ByVal AltDown As Boolean, ByVal Injected As Boolean, ByRef Cancel As "
            "Boolean)");
  std::vector<qv::Variant> args{9, 15, false, true, false, false};
  qv::Invoke(*kiosk, "hook_keydown", qv::kMethod, args);
  EXPECT_EQ(args[5], qv::Variant(qv::True));
}

}  // namespace
}  // namespace qvhelper
