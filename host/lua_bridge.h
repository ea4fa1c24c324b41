// Component objects in Lua 5.4, late bound.
//
// OpenQuorvel installs, in the global table:
//   CreateObject(progid)  a late-bound object, or raises the runtime's error
//   Null, Empty, Nothing  the values a script cannot otherwise write
//
// On an object: `obj:Member(args)` calls a method or reads a property that
// takes arguments; `obj.Prop` reads a property (a method of that name comes
// back as a function to call with ':'); `obj.Prop = v` writes it. By-reference
// arguments come back as extra results after the result (nil for a Sub).
//
// Values: nil passes an omitted optional argument; booleans are True (-1) and
// False (0); integers that fit 16 bits go out as Integer, else as Long, else
// as Double; strings as String. A variant array comes in as a table holding
// its elements at their own indices (lower bound to upper bound) with the
// fields `lbound` and `n` (the element count); a byte array is the same with
// `bytes = true`; an undimensioned array is a table with `n = 0` and no
// `lbound`. Going out, a table becomes an array the same way: elements at
// t[lbound] .. t[lbound + n - 1], `lbound` defaulting to 1 (0 with
// `bytes = true`) and `n` to #t; an empty table without `lbound` is an
// undimensioned array.
//
// A raised error becomes a Lua error value: a table with the fields
// `number`, `source`, `description` and `where` (the script position), whose
// tostring is "error NUMBER (SOURCE): DESCRIPTION". Passed to a member, such
// a value becomes the runtime's error object (qv/error_object.h).
//
// Events: see lua_events.h (ConnectEvent, Sleep).
#pragma once

#include <lua.hpp>

#include <new>

#include "qv/error.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qvhost {

// Installs the globals, events included. CloseQuorvel cuts every event
// connection the script made; call it before lua_close.
void OpenQuorvel(lua_State* L);
void CloseQuorvel(lua_State* L);

// The bridge's conversions, for its own parts: a value to Lua, a Lua value
// to a variant (nil: an omitted argument; raises 13 for what has no
// variant), and the object at `index` (nullptr when it is none).
void PushVariant(lua_State* L, const qv::Variant& v);
qv::Variant ToVariant(lua_State* L, int index);
qv::ObjectPtr ObjectAt(lua_State* L, int index);

// Pushes the Lua error value of `e`.
void PushError(lua_State* L, const qv::Error& e);

// Runs `body` (which pushes its results and returns their count) and turns
// a raised qv::Error into a Lua error. lua_error is called only after every
// C++ object of the call is gone, since it unwinds with longjmp.
template <class F>
int Protected(lua_State* L, F&& body) {
  {
    try {
      return body();
    } catch (const qv::Error& e) {
      PushError(L, e);
    } catch (const std::bad_alloc&) {
      PushError(L, qv::Error::Runtime(qv::err::kOutOfMemory));
    } catch (const std::exception& e) {
      PushError(L, qv::Error(static_cast<int32_t>(0x80004005), "qv", e.what()));
    }
  }
  return lua_error(L);
}

// True when the value at `index` is an error value made by the bridge.
bool IsQuorvelError(lua_State* L, int index);

// The number, source and description of the bridge's error value at
// `index`.
qv::Error QuorvelErrorAt(lua_State* L, int index);

}  // namespace qvhost
