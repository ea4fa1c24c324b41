#include "qv/dispatch.h"

#include <new>

#include "qv/text.h"

namespace qv {

namespace {

using text::AsciiLower;

// The zero value of a declared type, given to an omitted optional parameter
// that has no default of its own.
Variant ZeroOf(VarType type) {
  switch (type) {
    case VarType::kInteger: return Variant(int16_t{0});
    case VarType::kLong: return Variant(int32_t{0});
    case VarType::kDouble: return Variant(0.0);
    case VarType::kBoolean: return Variant(False);
    case VarType::kString: return Variant(std::string());
    case VarType::kObject: return Variant(ObjectPtr());
    default: return Variant::Missing();
  }
}

Variant CallMember(void* self, const MemberInfo& m, std::span<Variant> args) {
  const size_t n = m.params.size();
  if (args.size() > n || args.size() < m.required) throw Error::Runtime(err::kWrongArgumentCount);

  bool needs_fill = args.size() < n;
  for (size_t i = 0; i < args.size() && !needs_fill; ++i) needs_fill = args[i].is_missing();
  if (!needs_fill) return m.thunk(self, args.data());

  // An omitted argument that is not optional raises before any argument
  // has been moved out of the caller's variants.
  for (size_t i = 0; i < n; ++i)
    if ((i >= args.size() || args[i].is_missing()) && !m.params[i].optional)
      throw Error::Runtime(err::kArgumentNotOptional);
  // Copy in, filling omitted optionals with their defaults; copy by-reference
  // values back afterwards.
  std::vector<Variant> full(n);
  for (size_t i = 0; i < n; ++i) {
    if (i < args.size() && !args[i].is_missing())
      full[i] = std::move(args[i]);
    else
      full[i] = m.params[i].default_value;
  }
  struct WriteBack {  // also restores moved-from arguments when the call raises
    std::span<Variant> args;
    std::vector<Variant>& full;
    ~WriteBack() {
      for (size_t i = 0; i < args.size(); ++i)
        if (!args[i].is_missing()) args[i] = std::move(full[i]);
    }
  } write_back{args, full};
  return m.thunk(self, full.data());
}

}  // namespace

std::string MemberInfo::Signature() const {
  std::string s;
  switch (kind) {
    case kMethod: s = result == VarType::kVoid ? "Sub " : "Function "; break;
    case kPropertyGet: s = "Property Get "; break;
    case kPropertyPut: s = "Property Let "; break;
    case kEvent: s = "Event "; break;
  }
  s += name;
  s += '(';
  for (size_t i = 0; i < params.size(); ++i) {
    const ParamInfo& p = params[i];
    if (i) s += ", ";
    if (p.optional) s += "Optional ";
    s += p.by_ref ? "ByRef " : "ByVal ";
    s += p.name;
    s += " As ";
    s += VarTypeName(p.type);
    if (p.optional && !p.default_value.is_missing()) {
      s += " = ";
      s += p.default_value.is_string() ? "\"" + p.default_value.ToString() + "\""
                                       : p.default_value.Display();
    }
  }
  s += ')';
  if (result != VarType::kVoid) {
    s += " As ";
    s += VarTypeName(result);
  }
  return s;
}

InterfaceInfo::InterfaceInfo(std::string name, Guid iid, std::vector<MemberInfo> members,
                             std::vector<MemberInfo> events)
    : name_(std::move(name)), iid_(iid), members_(std::move(members)), events_(std::move(events)) {
  for (size_t i = 0; i < members_.size(); ++i) by_name_[AsciiLower(members_[i].name)].push_back(i);
}

const MemberInfo* InterfaceInfo::Find(std::string_view name, uint16_t kinds) const {
  // Names are short: lower-case on the stack when possible.
  char buf[64];
  std::string heap;
  std::string_view key;
  if (name.size() < sizeof buf) {
    for (size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      buf[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    key = std::string_view(buf, name.size());
  } else {
    heap = AsciiLower(name);
    key = heap;
  }
  auto it = by_name_.find(key);
  if (it == by_name_.end()) return nullptr;
  for (size_t i : it->second)
    if (members_[i].kind & kinds) return &members_[i];
  return nullptr;
}

bool InterfaceInfo::Has(std::string_view name) const {
  return by_name_.count(AsciiLower(name)) != 0;
}

int InterfaceInfo::FindEvent(std::string_view name) const {
  for (size_t i = 0; i < events_.size(); ++i)
    if (text::AsciiEqualsIgnoreCase(events_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Variant Invoke(Object& obj, std::string_view member, uint16_t kinds, std::span<Variant> args) {
  const InterfaceInfo& info = obj.Interface();
  const MemberInfo* m = info.Find(member, kinds);
  if (!m) {
    // A property written with a name that only reads (or the reverse) is an
    // invalid property assignment; an unknown name is unsupported.
    if (info.Has(member)) throw Error::Runtime(err::kWrongArgumentCount);
    throw Error::Runtime(err::kNotSupported);
  }
  void* self = obj.QueryInterface(info.iid());
  if (!self) throw Error::Runtime(err::kNotSupported);
  try {
    return CallMember(self, *m, args);
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw Error::Runtime(err::kOutOfMemory);
  } catch (const std::exception& e) {
    // E_FAIL: an implementation failed in a way it did not describe itself.
    throw Error(static_cast<int32_t>(0x80004005), info.name(), e.what());
  }
}

Variant Invoke(Object& obj, std::string_view member, uint16_t kinds,
               std::initializer_list<Variant> args) {
  std::vector<Variant> copy(args);
  return Invoke(obj, member, kinds, std::span<Variant>(copy));
}

namespace detail {

MemberInfo MakeMember(std::string name, InvokeKind kind, VarType result,
                      std::vector<ParamInfo> params, std::initializer_list<ParamSpec> specs,
                      Thunk thunk) {
  if (specs.size() != params.size())
    throw Error(err::kInvalidProcedureCall, "qvrt",
                "interface description of " + name + " names " + std::to_string(specs.size()) +
                    " parameters, the member takes " + std::to_string(params.size()));
  MemberInfo m;
  m.name = std::move(name);
  m.kind = kind;
  m.result = result;
  m.thunk = thunk;
  size_t i = 0;
  bool seen_optional = false;
  for (const ParamSpec& spec : specs) {
    ParamInfo& p = params[i++];
    p.name = spec.name;
    p.optional = spec.optional;
    if (spec.optional) {
      seen_optional = true;
      p.default_value = spec.has_default ? spec.default_value : ZeroOf(p.type);
    } else if (!seen_optional) {
      ++m.required;
    }
  }
  m.params = std::move(params);
  return m;
}

}  // namespace detail

}  // namespace qv
