#include "lua_bridge.h"

#include <lua.hpp>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error_object.h"
#include "lua_events.h"

namespace qvhost {

namespace {

constexpr const char* kObjectMeta = "qv.Object";
constexpr const char* kErrorMeta = "qv.Error";

// Sentinels for the values Lua has no literal for. Their addresses identify
// them as light userdata.
char null_tag, empty_tag, nothing_tag;

struct LuaObject {
  qv::ObjectPtr obj;
};

LuaObject* ToObject(lua_State* L, int index) {
  return static_cast<LuaObject*>(luaL_testudata(L, index, kObjectMeta));
}

}  // namespace

// --- errors ---------------------------------------------------------------

void PushError(lua_State* L, const qv::Error& e) {
  lua_createtable(L, 0, 4);
  lua_pushinteger(L, e.number());
  lua_setfield(L, -2, "number");
  lua_pushlstring(L, e.source().data(), e.source().size());
  lua_setfield(L, -2, "source");
  lua_pushlstring(L, e.description().data(), e.description().size());
  lua_setfield(L, -2, "description");
  luaL_where(L, 1);
  lua_setfield(L, -2, "where");
  luaL_setmetatable(L, kErrorMeta);
}

namespace {

int ErrorToString(lua_State* L) {
  lua_getfield(L, 1, "number");
  lua_getfield(L, 1, "source");
  lua_getfield(L, 1, "description");
  lua_pushfstring(L, "error %s (%s): %s", luaL_tolstring(L, 2, nullptr),
                  lua_tostring(L, 3) ? lua_tostring(L, 3) : "",
                  lua_tostring(L, 4) ? lua_tostring(L, 4) : "");
  return 1;
}

// --- values ---------------------------------------------------------------

void PushObject(lua_State* L, qv::ObjectPtr obj) {
  void* mem = lua_newuserdatauv(L, sizeof(LuaObject), 0);
  new (mem) LuaObject{std::move(obj)};
  luaL_setmetatable(L, kObjectMeta);
}

void PushArrayFields(lua_State* L, int32_t lbound, size_t n, bool dimensioned) {
  if (dimensioned) {
    lua_pushinteger(L, lbound);
    lua_setfield(L, -2, "lbound");
  }
  lua_pushinteger(L, static_cast<lua_Integer>(n));
  lua_setfield(L, -2, "n");
}

}  // namespace

void PushVariant(lua_State* L, const qv::Variant& v) {
  switch (v.type()) {
    case qv::VarType::kEmpty:
    case qv::VarType::kError: lua_pushnil(L); return;
    case qv::VarType::kNull: lua_pushlightuserdata(L, &null_tag); return;
    case qv::VarType::kInteger:
    case qv::VarType::kLong: lua_pushinteger(L, v.ToLong()); return;
    case qv::VarType::kDouble: lua_pushnumber(L, v.ToDouble()); return;
    case qv::VarType::kBoolean: lua_pushboolean(L, qv::IsTrue(v.ToBoolean())); return;
    case qv::VarType::kString: {
      const std::string* s = v.AsString();
      lua_pushlstring(L, s->data(), s->size());
      return;
    }
    case qv::VarType::kObject: {
      qv::ObjectPtr o = v.ToObject();
      if (o)
        PushObject(L, std::move(o));
      else
        lua_pushnil(L);
      return;
    }
    case qv::VarType::kByteArray: {
      const qv::ByteArray* a = v.AsByteArray();
      lua_createtable(L, static_cast<int>(a->bytes.size()), 3);
      for (size_t i = 0; i < a->bytes.size(); ++i) {
        lua_pushinteger(L, a->bytes[i]);
        lua_seti(L, -2, a->lbound + static_cast<lua_Integer>(i));
      }
      PushArrayFields(L, a->lbound, a->bytes.size(), true);
      lua_pushboolean(L, 1);
      lua_setfield(L, -2, "bytes");
      return;
    }
    case qv::VarType::kVariantArray: {
      const qv::VariantArray* a = v.AsVariantArray();
      lua_createtable(L, static_cast<int>(a->items.size()), 2);
      for (size_t i = 0; i < a->items.size(); ++i) {
        PushVariant(L, a->items[i]);
        lua_seti(L, -2, a->lbound + static_cast<lua_Integer>(i));
      }
      PushArrayFields(L, a->lbound, a->items.size(), a->dimensioned);
      return;
    }
    default: lua_pushnil(L); return;
  }
}

namespace {

qv::Variant TableToArray(lua_State* L, int index) {
  index = lua_absindex(L, index);
  const bool bytes = lua_getfield(L, index, "bytes") != LUA_TNIL && lua_toboolean(L, -1);
  lua_pop(L, 1);
  const bool has_lbound = lua_getfield(L, index, "lbound") != LUA_TNIL;
  lua_Integer lbound = has_lbound ? lua_tointeger(L, -1) : (bytes ? 0 : 1);
  lua_pop(L, 1);
  lua_Integer n = lua_getfield(L, index, "n") != LUA_TNIL ? lua_tointeger(L, -1) : -1;
  lua_pop(L, 1);
  if (n < 0) {
    n = static_cast<lua_Integer>(luaL_len(L, index));
    if (has_lbound && lbound != 1) {  // count on from the lower bound
      n = 0;
      while (lua_geti(L, index, lbound + n) != LUA_TNIL) {
        lua_pop(L, 1);
        ++n;
      }
      lua_pop(L, 1);
    }
  }
  if (lbound < INT32_MIN || lbound > INT32_MAX || n > INT32_MAX)
    throw qv::Error::Runtime(qv::err::kOverflow);
  if (bytes) {
    qv::ByteArray a;
    a.lbound = static_cast<int32_t>(lbound);
    for (lua_Integer i = 0; i < n; ++i) {
      lua_geti(L, index, lbound + i);
      int ok = 0;
      lua_Integer b = lua_tointegerx(L, -1, &ok);
      lua_pop(L, 1);
      if (!ok || b < 0 || b > 255) throw qv::Error::Runtime(qv::err::kOverflow);
      a.bytes.push_back(static_cast<uint8_t>(b));
    }
    return qv::Variant(std::move(a));
  }
  qv::VariantArray a;
  a.lbound = static_cast<int32_t>(lbound);
  if (n == 0 && !has_lbound) {
    a.dimensioned = false;
    a.lbound = 0;
  }
  for (lua_Integer i = 0; i < n; ++i) {
    lua_geti(L, index, lbound + i);
    a.items.push_back(ToVariant(L, -1));
    lua_pop(L, 1);
  }
  return qv::Variant(std::move(a));
}

}  // namespace

qv::Variant ToVariant(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return qv::Variant::Missing();
    case LUA_TBOOLEAN: return qv::Variant(qv::ToBool(lua_toboolean(L, index)));
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) {
        lua_Integer i = lua_tointeger(L, index);
        if (i >= INT16_MIN && i <= INT16_MAX) return qv::Variant(static_cast<int16_t>(i));
        if (i >= INT32_MIN && i <= INT32_MAX) return qv::Variant(static_cast<int32_t>(i));
        return qv::Variant(static_cast<double>(i));
      }
      return qv::Variant(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
      size_t len;
      const char* s = lua_tolstring(L, index, &len);
      return qv::Variant(std::string(s, len));
    }
    case LUA_TTABLE:
      // A caught error goes to members as the runtime's error object.
      if (IsQuorvelError(L, index))
        return qv::Variant(qv::ObjectPtr(qv::MakeErrorObject(QuorvelErrorAt(L, index))));
      return TableToArray(L, index);
    case LUA_TLIGHTUSERDATA: {
      void* p = lua_touserdata(L, index);
      if (p == &null_tag) return qv::Variant::Null();
      if (p == &empty_tag) return qv::Variant();
      if (p == &nothing_tag) return qv::Variant(qv::ObjectPtr());
      break;
    }
    case LUA_TUSERDATA:
      if (LuaObject* o = ToObject(L, index)) return qv::Variant(o->obj);
      break;
    default: break;
  }
  throw qv::Error::Runtime(qv::err::kTypeMismatch);
}

qv::ObjectPtr ObjectAt(lua_State* L, int index) {
  LuaObject* o = ToObject(L, index);
  return o ? o->obj : nullptr;
}

namespace {

// --- objects --------------------------------------------------------------

// Calls the member named by upvalue 1 with the arguments on the stack (the
// object first when called with ':'). Returns the result, then the values of
// by-reference arguments.
int CallMember(lua_State* L) {
  return Protected(L, [L] {
    LuaObject* self = ToObject(L, 1);
    if (!self || !self->obj) throw qv::Error::Runtime(qv::err::kObjectNotSet);
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    const int top = lua_gettop(L);
    std::vector<qv::Variant> args;
    args.reserve(static_cast<size_t>(top > 1 ? top - 1 : 0));
    for (int i = 2; i <= top; ++i) args.push_back(ToVariant(L, i));
    // Trailing nils are omitted arguments, not extra ones.
    while (!args.empty() && args.back().is_missing()) args.pop_back();

    const uint16_t kinds = qv::kMethod | qv::kPropertyGet;
    qv::Variant result = qv::Invoke(*self->obj, name, kinds, args);
    PushVariant(L, result);
    int count = 1;
    if (const qv::MemberInfo* m = self->obj->Interface().Find(name, kinds)) {
      for (size_t i = 0; i < m->params.size() && i < args.size(); ++i) {
        if (!m->params[i].by_ref) continue;
        PushVariant(L, args[i]);
        ++count;
      }
    }
    return count;
  });
}

int ObjectIndex(lua_State* L) {
  return Protected(L, [L] {
    LuaObject* self = ToObject(L, 1);
    const char* name = luaL_checkstring(L, 2);
    if (!self->obj) throw qv::Error::Runtime(qv::err::kObjectNotSet);
    const qv::InterfaceInfo& info = self->obj->Interface();
    const qv::MemberInfo* get = info.Find(name, qv::kPropertyGet);
    if (get && get->required == 0) {
      std::vector<qv::Variant> none;
      PushVariant(L, qv::Invoke(*self->obj, name, qv::kPropertyGet, none));
      return 1;
    }
    if (get || info.Find(name, qv::kMethod)) {
      lua_pushstring(L, name);
      lua_pushcclosure(L, CallMember, 1);
      return 1;
    }
    std::vector<qv::Variant> none;
    qv::Invoke(*self->obj, name, qv::kPropertyGet, none);  // raises 438 or 450
    return 0;
  });
}

int ObjectNewIndex(lua_State* L) {
  return Protected(L, [L] {
    LuaObject* self = ToObject(L, 1);
    const char* name = luaL_checkstring(L, 2);
    if (!self->obj) throw qv::Error::Runtime(qv::err::kObjectNotSet);
    std::vector<qv::Variant> value{ToVariant(L, 3)};
    if (value[0].is_missing()) value[0] = qv::Variant();  // assigning nil assigns Empty
    qv::Invoke(*self->obj, name, qv::kPropertyPut, value);
    return 0;
  });
}

int ObjectToString(lua_State* L) {
  LuaObject* self = ToObject(L, 1);
  std::string text = self->obj ? "[object " + self->obj->Interface().name() + "]" : "Nothing";
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int ObjectEq(lua_State* L) {
  LuaObject* a = ToObject(L, 1);
  LuaObject* b = ToObject(L, 2);
  lua_pushboolean(L, a && b && a->obj.get() == b->obj.get());
  return 1;
}

int ObjectGc(lua_State* L) {
  if (LuaObject* self = ToObject(L, 1)) self->~LuaObject();
  return 0;
}

int CreateObjectFn(lua_State* L) {
  return Protected(L, [L] {
    const char* progid = luaL_checkstring(L, 1);
    PushObject(L, qv::CreateObject(progid));
    return 1;
  });
}

}  // namespace

bool IsQuorvelError(lua_State* L, int index) {
  if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return false;
  luaL_getmetatable(L, kErrorMeta);
  const bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}

qv::Error QuorvelErrorAt(lua_State* L, int index) {
  index = lua_absindex(L, index);
  lua_getfield(L, index, "number");
  lua_getfield(L, index, "source");
  lua_getfield(L, index, "description");
  qv::Error e(static_cast<int32_t>(lua_tointeger(L, -3)),
              lua_tostring(L, -2) ? lua_tostring(L, -2) : "",
              lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
  lua_pop(L, 3);
  return e;
}

void OpenQuorvel(lua_State* L) {
  luaL_newmetatable(L, kObjectMeta);
  const luaL_Reg object_fns[] = {{"__index", ObjectIndex},       {"__newindex", ObjectNewIndex},
                                 {"__tostring", ObjectToString}, {"__eq", ObjectEq},
                                 {"__gc", ObjectGc},             {nullptr, nullptr}};
  luaL_setfuncs(L, object_fns, 0);
  lua_pop(L, 1);

  luaL_newmetatable(L, kErrorMeta);
  lua_pushcfunction(L, ErrorToString);
  lua_setfield(L, -2, "__tostring");
  lua_pop(L, 1);

  lua_pushcfunction(L, CreateObjectFn);
  lua_setglobal(L, "CreateObject");
  lua_pushlightuserdata(L, &null_tag);
  lua_setglobal(L, "Null");
  lua_pushlightuserdata(L, &empty_tag);
  lua_setglobal(L, "Empty");
  lua_pushlightuserdata(L, &nothing_tag);
  lua_setglobal(L, "Nothing");

  OpenEvents(L);
}

void CloseQuorvel(lua_State* L) { CloseEvents(L); }

}  // namespace qvhost
