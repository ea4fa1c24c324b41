// Component events in Lua scripts.
//
// OpenEvents installs, in the global table:
//   ConnectEvent(source, "Event", function(...) ... end)
//       calls the function with the event's arguments in order; the values
//       it returns go, in order, to the arguments the event passes by
//       reference (`return true` sets Cancel), nil leaving one unchanged
//   ConnectEvent(source, "Event", sink, "Member")
//       calls the sink object's member with the arguments, as a WithEvents
//       variable of a host language does (sink_Event members)
//   Sleep(ms)
//       waits, running the handlers of events raised meanwhile
// ConnectEvent returns a connection with a Disconnect method; otherwise a
// connection lasts until the script ends.
//
// A script runs on one thread. An event raised on that thread (by a member
// the script called) runs its Lua handler at once. An event raised on
// another thread (a keyboard hook raises on its own) waits until the script
// sleeps in Sleep, at most kForeignWaitMs; if the script does not sleep by
// then, the event goes on with its arguments unchanged. An error in a Lua
// handler is printed on standard error and the event goes on the same way.
#pragma once

struct lua_State;

namespace qvhost {

inline constexpr int kForeignWaitMs = 250;

void OpenEvents(lua_State* L);
// Cuts every connection the script made, after which no handler runs.
void CloseEvents(lua_State* L);

}  // namespace qvhost
