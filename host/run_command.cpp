// qv run SCRIPT.lua [ARG...]
#include <lua.hpp>

#include <cstdio>

#include "commands.h"
#include "options.h"
#include "lua_bridge.h"

namespace qvhost {

namespace {

// Prints an uncaught error: a component error like `qv call` does, after
// the script position where it was raised; anything else as Lua gives it.
void ReportUncaught(lua_State* L) {
  if (IsQuorvelError(L, -1)) {
    const qv::Error e = QuorvelErrorAt(L, -1);
    lua_getfield(L, -1, "where");
    const char* where = lua_tostring(L, -1);
    PrintError(where ? where : "", e.number(), e.source(), e.description());
    lua_pop(L, 1);
    return;
  }
  const char* msg = luaL_tolstring(L, -1, nullptr);
  std::fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
  lua_pop(L, 1);
}

constexpr const char* kUsage =
    "usage: qv run SCRIPT.lua [ARG...]\n"
    "Runs a Lua 5.4 script with CreateObject(progid) and the values Null, Empty\n"
    "and Nothing; the script sees its arguments in arg[1..]. An uncaught error\n"
    "is printed after the script position, and the exit status is 1.\n";

}  // namespace

int Run(const Args& args) {
  if (AsksForHelp(args)) return std::printf("%s", kUsage), 0;
  if (args.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  lua_State* L = luaL_newstate();
  if (!L) {
    std::fprintf(stderr, "qv: cannot create a Lua state\n");
    return 1;
  }
  luaL_openlibs(L);
  OpenQuorvel(L);

  // arg[0] is the script, arg[1..] its arguments, as the lua interpreter does.
  lua_createtable(L, static_cast<int>(args.size()), 1);
  for (size_t i = 0; i < args.size(); ++i) {
    lua_pushstring(L, args[i].c_str());
    lua_seti(L, -2, static_cast<lua_Integer>(i));
  }
  lua_setglobal(L, "arg");

  int status = luaL_loadfile(L, args[0].c_str());
  if (status == LUA_OK) {
    for (size_t i = 1; i < args.size(); ++i) lua_pushstring(L, args[i].c_str());
    status = lua_pcall(L, static_cast<int>(args.size() - 1), 0, 0);
  }
  int exit_code = 0;
  if (status != LUA_OK) {
    ReportUncaught(L);
    exit_code = 1;
  }
  CloseQuorvel(L);
  lua_close(L);
  return exit_code;
}

}  // namespace qvhost
