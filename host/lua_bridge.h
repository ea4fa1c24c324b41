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
#pragma once

#include "qv/error.h"

struct lua_State;

namespace qvhost {

void OpenQuorvel(lua_State* L);

// True when the value at `index` is an error value made by the bridge.
bool IsQuorvelError(lua_State* L, int index);

// The number, source and description of the bridge's error value at
// `index`.
qv::Error QuorvelErrorAt(lua_State* L, int index);

}  // namespace qvhost
