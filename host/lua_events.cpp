#include "lua_events.h"

#include <lua.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "lua_bridge.h"
#include "qv/events.h"

namespace qvhost {

namespace {

constexpr const char* kPumpKey = "qv.EventPump";
constexpr const char* kConnectionMeta = "qv.Connection";

// An event raised on another thread, waiting for the script's thread.
struct ForeignCall {
  int handler;  // registry reference of the Lua function
  std::vector<size_t> by_ref;
  std::vector<qv::Variant> args;
  bool done = false;
  bool abandoned = false;  // the source stopped waiting: the event is past
};

// The script's side of its event connections: the handlers waiting to run
// on its thread, and the connections themselves.
struct Pump {
  explicit Pump(lua_State* state) : L(state), owner(std::this_thread::get_id()) {}

  // Runs the Lua function `handler` with `args`, storing what it returns
  // into the by-reference arguments. On the script's thread only.
  void RunHandler(int handler, const std::vector<size_t>& by_ref, std::span<qv::Variant> args) {
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    for (const qv::Variant& a : args) PushVariant(L, a);
    if (lua_pcall(L, static_cast<int>(args.size()), static_cast<int>(by_ref.size()), 0) != LUA_OK) {
      std::fprintf(stderr, "qv: error in an event handler: %s\n", luaL_tolstring(L, -1, nullptr));
      lua_settop(L, top);
      return;
    }
    for (size_t i = 0; i < by_ref.size(); ++i) {
      const int at = top + 1 + static_cast<int>(i);
      if (lua_isnil(L, at)) continue;
      try {
        args[by_ref[i]] = ToVariant(L, at);
      } catch (const qv::Error& e) {
        std::fprintf(stderr, "qv: an event handler returned %s: %s\n", luaL_typename(L, at),
                     e.description().c_str());
      }
    }
    lua_settop(L, top);
  }

  // The handler of one connection, as the source calls it.
  void Dispatch(int handler, const std::vector<size_t>& by_ref, std::span<qv::Variant> args) {
    if (std::this_thread::get_id() == owner) {
      RunHandler(handler, by_ref, args);
      return;
    }
    auto call = std::make_shared<ForeignCall>(ForeignCall{handler, by_ref, {args.begin(), args.end()}});
    std::unique_lock lock(mu);
    if (closing) return;
    queue.push_back(call);
    ready.notify_all();
    if (!ready.wait_for(lock, std::chrono::milliseconds(kForeignWaitMs),
                        [&] { return call->done || closing; })) {
      call->abandoned = true;  // the script did not sleep in time
      return;
    }
    if (call->done) std::copy(call->args.begin(), call->args.end(), args.begin());
  }

  // Waits `ms`, running the calls that arrive. On the script's thread.
  void Sleep(long ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(mu);
    for (;;) {
      ready.wait_until(lock, deadline, [&] { return !queue.empty(); });
      if (queue.empty()) return;
      std::shared_ptr<ForeignCall> call = queue.front();
      queue.pop_front();
      if (call->abandoned) continue;
      lock.unlock();
      RunHandler(call->handler, call->by_ref, call->args);
      lock.lock();
      call->done = true;
      ready.notify_all();
    }
  }

  lua_State* L;
  const std::thread::id owner;
  std::mutex mu;
  std::condition_variable ready;
  std::deque<std::shared_ptr<ForeignCall>> queue;
  bool closing = false;
  std::map<int, qv::EventConnection> connections;  // by id
  std::vector<int> handlers;                       // registry references
  int next_id = 1;
};

Pump* PumpOf(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kPumpKey);
  auto* pump = static_cast<Pump*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return pump;
}

struct LuaConnection {
  int id;
};

int ConnectEventFn(lua_State* L) {
  return Protected(L, [L] {
    Pump* pump = PumpOf(L);
    qv::ObjectPtr source = ObjectAt(L, 1);
    const char* event = luaL_checkstring(L, 2);
    qv::EventConnection connection;
    if (lua_isfunction(L, 3)) {
      if (!source) throw qv::Error::Runtime(qv::err::kObjectNotSet);
      qv::EventSource* events = qv::EventsOf(*source);
      if (!events) throw qv::Error::Runtime(qv::err::kNotSupported, ": no event " + std::string(event));
      const qv::MemberInfo& info = events->described().events()[events->EventIndex(event)];
      std::vector<size_t> by_ref;
      for (size_t i = 0; i < info.params.size(); ++i)
        if (info.params[i].by_ref) by_ref.push_back(i);
      lua_pushvalue(L, 3);
      const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
      pump->handlers.push_back(handler);
      connection = qv::ConnectEvent(source, event, [pump, handler, by_ref](std::span<qv::Variant> a) {
        pump->Dispatch(handler, by_ref, a);
      });
    } else {
      qv::ObjectPtr sink = ObjectAt(L, 3);
      if (!sink) throw qv::Error::Runtime(qv::err::kObjectNotSet);
      connection = qv::ConnectEvent(source, event, sink, luaL_checkstring(L, 4));
    }
    const int id = pump->next_id++;
    pump->connections.emplace(id, std::move(connection));
    auto* ud = static_cast<LuaConnection*>(lua_newuserdatauv(L, sizeof(LuaConnection), 0));
    ud->id = id;
    luaL_setmetatable(L, kConnectionMeta);
    return 1;
  });
}

int DisconnectFn(lua_State* L) {
  auto* ud = static_cast<LuaConnection*>(luaL_checkudata(L, 1, kConnectionMeta));
  PumpOf(L)->connections.erase(ud->id);
  return 0;
}

int SleepFn(lua_State* L) {
  const lua_Integer ms = luaL_checkinteger(L, 1);
  PumpOf(L)->Sleep(ms > 0 ? static_cast<long>(ms) : 0);
  return 0;
}

int PumpGc(lua_State* L) {
  static_cast<Pump*>(lua_touserdata(L, 1))->~Pump();
  return 0;
}

}  // namespace

void OpenEvents(lua_State* L) {
  void* mem = lua_newuserdatauv(L, sizeof(Pump), 0);
  new (mem) Pump(L);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, PumpGc);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kPumpKey);

  luaL_newmetatable(L, kConnectionMeta);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, DisconnectFn);
  lua_setfield(L, -2, "Disconnect");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);

  lua_pushcfunction(L, ConnectEventFn);
  lua_setglobal(L, "ConnectEvent");
  lua_pushcfunction(L, SleepFn);
  lua_setglobal(L, "Sleep");
}

void CloseEvents(lua_State* L) {
  Pump* pump = PumpOf(L);
  if (!pump) return;
  {
    std::lock_guard lock(pump->mu);
    pump->closing = true;
    pump->queue.clear();
  }
  pump->ready.notify_all();
  pump->connections.clear();  // waits for handlers running on other threads
  for (int handler : pump->handlers) luaL_unref(L, LUA_REGISTRYINDEX, handler);
  pump->handlers.clear();
}

}  // namespace qvhost
