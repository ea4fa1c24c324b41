// Values crossing between Lua scripts and components, through `qv run` and
// the test component qvsample.Sample.
#include <gtest/gtest.h>

#include "testing/process.h"

namespace {

using testing_support::ProcessResult;

ProcessResult RunLua(const std::string& body) {
  const std::string dir = testing_support::MakeTempDir("lua");
  testing_support::WriteFile(dir + "/t.lua", "local s = CreateObject('qvsample.Sample')\n" + body);
  return testing_support::RunProcess({QV_EXE, "run", dir + "/t.lua"},
                                     {{"QV_COMPONENT_PATH", QV_COMPONENT_DIRS}});
}

TEST(LuaBridgeTest, ConvertsScalarsBothWays) {
  struct Case {
    const char* script;
    const char* out;
  };
  const Case cases[] = {
      {"print(s:Join('a', 5))", "a5"},
      {"print(s:Half(7), s:Half('9'), s:Half(2.5))", "3\t4\t1"},  // text converts; 2.5 -> 2
      {"print(s:Negate(true), s:Negate(false), s:Negate(0))", "false\ttrue\ttrue"},
      {"print(select(2, s:Echo(5, 0)), select(2, s:Echo(40000, 0)), select(2, s:Echo(2.5, 0)))",
       "2\t3\t5"},
      {"print(select(2, s:Echo('x', 0)), select(2, s:Echo(true, 0)), select(2, s:Echo(Null, 0)))",
       "8\t11\t1"},
      {"print(s:Echo(Null, 0) == Null, s:Echo(Empty, 0), select(2, s:Echo(Empty, 0)))", "true\tnil\t0"},
      {"print(s:Pad('ab'), s:Pad('ab', nil, '*'), s:Pad('ab', 3))",
       "ab:8:missing\tab:8:*\tab:3:missing"},
  };
  for (const Case& c : cases) {
    ProcessResult r = RunLua(c.script);
    EXPECT_EQ(r.exit_code, 0) << c.script << "\n" << r.err;
    EXPECT_EQ(r.out, std::string(c.out) + "\n") << c.script;
  }
}

TEST(LuaBridgeTest, ReturnsByReferenceArgumentsAsExtraResults) {
  ProcessResult r = RunLua("print(s:Swap('hello', 42))");
  EXPECT_EQ(r.out, "nil\t42\t5\n") << r.err;
}

TEST(LuaBridgeTest, PropertiesAndObjectsReturnedByMembers) {
  ProcessResult r = RunLua(R"(
    s.Count = 41
    s.Child.Count = s.Count + 1
    print(s.Count, s.Child.Count, s.Child == s.Child, s.Child == s)
    print(tostring(s.Child))
    local ok, e = pcall(function() s.Nope = 1 end)
    print(e.number)
    ok, e = pcall(function() s.Count = 'many' end)
    print(e.number)
  )");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "41\t42\ttrue\tfalse\n[object _Sample]\n438\n13\n");
}

TEST(LuaBridgeTest, ArraysKeepTheirBounds) {
  ProcessResult r = RunLua(R"(
    local l = s:List()
    print(l.lbound, l.n, l[1], l[3])
    local b = s:Bytes()
    print(b.lbound, b.n, b.bytes, b[0], b[2])
    local e, t = s:Echo({lbound = 0, n = 2, [0] = 'x', [1] = 'y'}, 0)
    print(t, e.lbound, e.n, e[0], e[1])
    e, t = s:Echo({7, 8}, 0)
    print(t, e.lbound, e.n, e[1], e[2])
    e, t = s:Echo({bytes = true, [0] = 1, [1] = 2, n = 2}, 0)
    print(t, e.lbound, e.bytes, e[1])
    e, t = s:Echo({}, 0)
    print(t, e.lbound, e.n)
    local ok, err = pcall(s.Echo, s, {bytes = true, n = 1, [0] = 300}, 0)
    print(err.number)
  )");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "1\t3\ta\tc\n"
            "0\t3\ttrue\t0\t255\n"
            "8204\t0\t2\tx\ty\n"
            "8204\t1\t2\t7\t8\n"
            "8209\t0\ttrue\t2\n"
            "8204\tnil\t0\n"
            "6\n");
}

TEST(LuaBridgeTest, ComponentErrorsKeepNumberSourceAndDescription) {
  ProcessResult r = RunLua(R"(
    local ok, e = pcall(s.Fail, s)
    print(e.number, e.source, e.description, tostring(e))
    s:Fail()
  )");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "5\tqvsample.Sample\tasked to fail\terror 5 (qvsample.Sample): asked to fail\n");
  EXPECT_NE(r.err.find("t.lua:5: error 5 (qvsample.Sample): asked to fail"), std::string::npos)
      << r.err;
}

TEST(QvCallConversionTest, ConvertsTextArgumentsToDeclaredTypes) {
  auto qv = [](std::vector<std::string> args) {
    args.insert(args.begin(), QV_EXE);
    return testing_support::RunProcess(args, {{"QV_COMPONENT_PATH", QV_COMPONENT_DIRS}});
  };
  EXPECT_EQ(qv({"call", "qvsample.Sample", "Half", "9"}).out, "4\n");
  EXPECT_EQ(qv({"call", "qvsample.Sample", "Negate", "True"}).out, "False\n");
  EXPECT_EQ(qv({"call", "qvsample.Sample", "List"}).out, "a\nb\nc\n");
  ProcessResult bad = qv({"call", "qvsample.Sample", "Half", "abc"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("error 13 (qvrt): Type mismatch"), std::string::npos) << bad.err;
  ProcessResult big = qv({"call", "qvsample.Sample", "Half", "40000"});
  EXPECT_NE(big.err.find("error 6 (qvrt): Overflow"), std::string::npos) << big.err;
}

}  // namespace

namespace {

TEST(LuaBridgeTest, EventHandlersAnswerThroughTheirResults) {
  const std::string dir = testing_support::MakeTempDir("lua");
  testing_support::WriteFile(dir + "/t.lua", R"(
    local kb = CreateObject('qvwinmed.MemoryKeyboard')
    local hook = CreateObject('qvwinmed.KeyboardHook')
    local seen = {}
    local c = ConnectEvent(hook, 'KeyDown', function(VKey, scanCode, ExtendedKey, AltDown, Injected, Cancel)
      seen[#seen + 1] = string.format('%d/%d/%s/%s/%s/%s', VKey, scanCode, ExtendedKey, AltDown, Injected, Cancel)
      if VKey == 65 then return true end
      if VKey == 66 then error('no B here') end
    end)
    hook:ToggleHook(13, 1)
    print(kb:PressKey(65, 30, true, false, true), kb:PressKey(66, 48, false, false, false))
    print(table.concat(seen, ' '))
    c:Disconnect()
    print(kb:PressKey(65, 30, false, false, false), #seen)
    -- A sink object's member as the handler: the kiosk's.
    local kiosk = CreateObject('qvhelper.kiosk')
    kiosk:StopHooks()
    ConnectEvent(hook, 'KeyDown', kiosk, 'hook_KeyDown')
    print(kb:PressKey(9, 15, false, true, false), kb:PressKey(9, 15, false, false, false))
    Sleep(1)
    print(pcall(ConnectEvent, hook, 'KeyUp', function() end))
    print(select(2, pcall(ConnectEvent, kiosk, 'KeyDown', function() end)).number)
  )");
  ProcessResult r = testing_support::RunProcess({QV_EXE, "run", dir + "/t.lua"},
                                                {{"QV_COMPONENT_PATH", QV_COMPONENT_DIRS},
                                                 {"QV_DESKTOP", "memory"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "false\ttrue\n"
            "65/30/true/false/true/false 66/48/false/false/false/false\n"
            "true\t2\n"
            "false\ttrue\n"
            "false\terror 438 (qvrt): Object doesn't support this property or method: no event "
            "KeyUp\n"
            "438\n");
  EXPECT_NE(r.err.find("error in an event handler"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no B here"), std::string::npos) << r.err;
}

}  // namespace
