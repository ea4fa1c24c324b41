// Late binding: interface descriptions and Invoke.
//
// Every interface publishes an InterfaceInfo: its members in documented
// order, each with its kind, parameter names and types, by-reference and
// optional parameters with their defaults, and a thunk that calls the C++
// member. The table is built from member-function pointers, so it cannot
// drift from the interface:
//
//   const qv::InterfaceInfo& _Crypt::Describe() {
//     static const qv::InterfaceInfo info =
//         qv::InterfaceBuilder<_Crypt>("_Crypt")
//             .Method<&_Crypt::EnCrypt>("EnCrypt", {"vstrUnencrypted", "vstrEncryptKey"})
//             .Get<&_Crypt::get_Key>("Key")
//             .Put<&_Crypt::put_Key>("Key", {"vstrKey"})
//             .Build();
//     return info;
//   }
//
// Parameter types come from the C++ signature: int16_t (Integer), int32_t
// (Long), double, qv::Bool, std::string (String), qv::Variant, and
// std::shared_ptr<I> for an object of interface I (qv::ObjectPtr for any
// object). A non-const lvalue reference makes a by-reference parameter: the
// dispatcher converts the caller's value in, calls, and writes the result
// back into the caller's variant.
//
// An interface may also describe the events its objects raise, each with
// its parameters (`.Event<void(int32_t, qv::Bool&)>("KeyDown", {"VKey",
// "Cancel"})`); qv/events.h connects handlers to them.
//
// Invoke matches member names without regard to ASCII case. Errors: unknown
// member 438, wrong number of arguments 450, an omitted argument that is not
// optional 449, and the conversion errors of qv::Variant.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qv/error.h"
#include "qv/export.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qv {

// How a member is called. Callers may combine flags: a host language that
// cannot tell a method from a property read passes kMethod | kPropertyGet.
enum InvokeKind : uint16_t {
  kMethod = 1,
  kPropertyGet = 2,
  kPropertyPut = 4,
  kEvent = 8,  // an event the object raises; never invoked
};

struct ParamInfo {
  std::string name;
  VarType type = VarType::kVariant;
  bool by_ref = false;
  bool optional = false;
  Variant default_value;  // Missing for an optional Variant without a default
};

// Calls the member on `self` (the interface pointer); `args` holds exactly
// one value per parameter, omitted optionals already replaced.
using Thunk = Variant (*)(void* self, Variant* args);

struct QV_EXPORT MemberInfo {
  std::string name;
  InvokeKind kind = kMethod;
  VarType result = VarType::kVoid;
  std::vector<ParamInfo> params;
  size_t required = 0;  // parameters before the first optional one
  Thunk thunk = nullptr;

  // "Function EnCrypt(vstrUnencrypted As String, ...) As Variant";
  // "Event KeyDown(ByVal VKey As Long, ...)" for an event.
  std::string Signature() const;
};

class QV_EXPORT InterfaceInfo {
 public:
  InterfaceInfo() = default;
  InterfaceInfo(std::string name, Guid iid, std::vector<MemberInfo> members,
                std::vector<MemberInfo> events = {});

  const std::string& name() const { return name_; }
  const Guid& iid() const { return iid_; }
  const std::vector<MemberInfo>& members() const { return members_; }
  // The events objects of this interface raise, in declared order.
  const std::vector<MemberInfo>& events() const { return events_; }

  // The member called `name` (ASCII case ignored) whose kind is one of
  // `kinds`; nullptr when there is none.
  const MemberInfo* Find(std::string_view name, uint16_t kinds) const;
  // True when any member is called `name`.
  bool Has(std::string_view name) const;
  // The position of the event called `name` (ASCII case ignored) in
  // events(), or -1.
  int FindEvent(std::string_view name) const;

 private:
  std::string name_;
  Guid iid_;
  std::vector<MemberInfo> members_;
  std::vector<MemberInfo> events_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<size_t>, NameHash, std::equal_to<>>
      by_name_;  // keys in lower case
};

// Calls `member` of `obj` late bound. `args` are the caller's values in
// order (Variant::Missing() for an omitted optional); by-reference
// parameters are written back into them. Any failure is raised as qv::Error;
// C++ exceptions from the implementation are turned into qv::Error too.
QV_EXPORT Variant Invoke(Object& obj, std::string_view member, uint16_t kinds,
                         std::span<Variant> args);
QV_EXPORT Variant Invoke(Object& obj, std::string_view member, uint16_t kinds,
                         std::initializer_list<Variant> args = {});

// --- Building descriptions ------------------------------------------------

// One parameter in a builder call: a name, optionally with a default.
struct ParamSpec {
  ParamSpec(const char* n) : name(n) {}
  ParamSpec(const char* n, bool opt, Variant def, bool has_def)
      : name(n), optional(opt), default_value(std::move(def)), has_default(has_def) {}
  const char* name;
  bool optional = false;
  Variant default_value;
  bool has_default = false;
};

// An optional parameter; without a default a Variant parameter receives
// Variant::Missing() and a typed one its type's zero value.
inline ParamSpec Optional(const char* name) { return ParamSpec(name, true, Variant(), false); }
inline ParamSpec Optional(const char* name, Variant def) {
  return ParamSpec(name, true, std::move(def), true);
}

namespace detail {

// --- argument conversion ---

template <class T>
struct ValueTraits;  // VarType and conversion for a plain value type

template <>
struct ValueTraits<int16_t> {
  static constexpr VarType kType = VarType::kInteger;
  static int16_t From(const Variant& v) { return v.ToInteger(); }
};
template <>
struct ValueTraits<int32_t> {
  static constexpr VarType kType = VarType::kLong;
  static int32_t From(const Variant& v) { return v.ToLong(); }
};
template <>
struct ValueTraits<double> {
  static constexpr VarType kType = VarType::kDouble;
  static double From(const Variant& v) { return v.ToDouble(); }
};
template <>
struct ValueTraits<Bool> {
  static constexpr VarType kType = VarType::kBoolean;
  static Bool From(const Variant& v) { return v.ToBoolean(); }
};
template <>
struct ValueTraits<std::string> {
  static constexpr VarType kType = VarType::kString;
  static std::string From(const Variant& v) { return v.ToString(); }
};
template <>
struct ValueTraits<ObjectPtr> {
  static constexpr VarType kType = VarType::kObject;
  static ObjectPtr From(const Variant& v) { return v.ToObject(); }
};
template <class I>
struct ValueTraits<std::shared_ptr<I>> {
  static constexpr VarType kType = VarType::kObject;
  static std::shared_ptr<I> From(const Variant& v) {
    ObjectPtr o = v.ToObject();
    if (!o) return nullptr;  // Nothing
    auto p = QueryInterface<I>(o);
    if (!p) throw Error::Runtime(err::kTypeMismatch);
    return p;
  }
};

// Argument traits by declared C++ parameter type.
template <class A>
struct ArgTraits {  // by value or const reference
  using T = std::remove_cvref_t<A>;
  static constexpr VarType kType = ValueTraits<T>::kType;
  static constexpr bool kByRef = false;
  using Storage = T;
  static Storage In(Variant& v) { return ValueTraits<T>::From(v); }
  static void Out(Variant&, Storage&) {}
};
template <class T>
struct ArgTraits<const T&> : ArgTraits<T> {};  // by value
template <class T>
struct ArgTraits<T&> {  // by reference: converted in, written back
  static constexpr VarType kType = ValueTraits<T>::kType;
  static constexpr bool kByRef = true;
  using Storage = T;
  static Storage In(Variant& v) { return ValueTraits<T>::From(v); }
  static void Out(Variant& v, Storage& s) { v = Variant(s); }
};
template <>
struct ArgTraits<Variant> {
  static constexpr VarType kType = VarType::kVariant;
  static constexpr bool kByRef = false;
  using Storage = Variant;
  static Storage In(Variant& v) { return v; }
  static void Out(Variant&, Storage&) {}
};
template <>
struct ArgTraits<const Variant&> {
  static constexpr VarType kType = VarType::kVariant;
  static constexpr bool kByRef = false;
  using Storage = std::reference_wrapper<Variant>;
  static Storage In(Variant& v) { return v; }
  static void Out(Variant&, Storage&) {}
};
template <>
struct ArgTraits<Variant&> {  // the caller's own variant, changed in place
  static constexpr VarType kType = VarType::kVariant;
  static constexpr bool kByRef = true;
  using Storage = std::reference_wrapper<Variant>;
  static Storage In(Variant& v) { return v; }
  static void Out(Variant&, Storage&) {}
};

template <class A, class S>
decltype(auto) Pass(S& s) {
  if constexpr (std::is_same_v<S, std::reference_wrapper<Variant>>)
    return s.get();
  else if constexpr (std::is_lvalue_reference_v<A>)
    return (s);
  else
    return std::move(s);
}

// --- results ---

template <class R>
struct ResultTraits {
  static constexpr VarType kType = ValueTraits<std::remove_cvref_t<R>>::kType;
};
template <>
struct ResultTraits<void> {
  static constexpr VarType kType = VarType::kVoid;
};
template <>
struct ResultTraits<Variant> {
  static constexpr VarType kType = VarType::kVariant;
};

// --- member-function pointer introspection ---

template <class F>
struct MemFn;
template <class C, class R, class... A>
struct MemFn<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr size_t kArity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemFn<R (C::*)(A...) const> : MemFn<R (C::*)(A...)> {};

// The parameters of an event, written as a function type: void(A...).
template <class F>
struct EventSig;
template <class... A>
struct EventSig<void(A...)> {
  using Args = std::tuple<A...>;
};

template <auto Fn, class I, class R, class... A, size_t... Is>
Variant CallWith(void* self, Variant* args, std::tuple<A...>*, std::index_sequence<Is...>) {
  // Braced initialisation converts the arguments left to right, so the first
  // bad argument is the one reported.
  std::tuple<typename ArgTraits<A>::Storage...> st{ArgTraits<A>::In(args[Is])...};
  I* obj = static_cast<I*>(self);  // the pointer QueryInterface gave for I
  if constexpr (std::is_void_v<R>) {
    (obj->*Fn)(Pass<A>(std::get<Is>(st))...);
    (ArgTraits<A>::Out(args[Is], std::get<Is>(st)), ...);
    return Variant();
  } else {
    Variant result((obj->*Fn)(Pass<A>(std::get<Is>(st))...));
    (ArgTraits<A>::Out(args[Is], std::get<Is>(st)), ...);
    return result;
  }
}

template <auto Fn, class I>
Variant Call(void* self, Variant* args) {
  using M = MemFn<decltype(Fn)>;
  return CallWith<Fn, I, typename M::Result>(
      self, args, static_cast<typename M::Args*>(nullptr), std::make_index_sequence<M::kArity>{});
}

template <class... A>
std::vector<ParamInfo> ParamsOf(std::tuple<A...>*) {
  return {ParamInfo{std::string(), ArgTraits<A>::kType, ArgTraits<A>::kByRef, false, Variant()}...};
}

// Fills names and defaults from the specs; raises when the count differs
// from the signature (a programming error caught by the first describe).
QV_EXPORT MemberInfo MakeMember(std::string name, InvokeKind kind, VarType result,
                                std::vector<ParamInfo> params,
                                std::initializer_list<ParamSpec> specs, Thunk thunk);

}  // namespace detail

template <class I>
class InterfaceBuilder {
 public:
  explicit InterfaceBuilder(std::string name) : name_(std::move(name)) {}

  template <auto Fn>
  InterfaceBuilder& Method(const char* name, std::initializer_list<ParamSpec> params = {}) {
    return Add<Fn>(name, kMethod, params);
  }
  template <auto Fn>
  InterfaceBuilder& Get(const char* name, std::initializer_list<ParamSpec> params = {}) {
    return Add<Fn>(name, kPropertyGet, params);
  }
  // The last parameter of a put is the value assigned.
  template <auto Fn>
  InterfaceBuilder& Put(const char* name, std::initializer_list<ParamSpec> params) {
    return Add<Fn>(name, kPropertyPut, params);
  }

  // An event objects of the interface raise; `Sig` is its parameter list as
  // a function type returning void, a non-const reference for a parameter
  // the handler may change (`void(int32_t, qv::Bool&)`).
  template <class Sig>
  InterfaceBuilder& Event(const char* name, std::initializer_list<ParamSpec> params) {
    events_.push_back(detail::MakeMember(
        name, kEvent, VarType::kVoid,
        detail::ParamsOf(static_cast<typename detail::EventSig<Sig>::Args*>(nullptr)), params,
        nullptr));
    return *this;
  }

  InterfaceInfo Build() {
    return InterfaceInfo(std::move(name_), I::kIID, std::move(members_), std::move(events_));
  }

 private:
  template <auto Fn>
  InterfaceBuilder& Add(const char* name, InvokeKind kind, std::initializer_list<ParamSpec> specs) {
    using M = detail::MemFn<decltype(Fn)>;
    static_assert(std::is_base_of_v<typename M::Class, I> || std::is_same_v<typename M::Class, I>,
                  "member must belong to the interface");
    members_.push_back(detail::MakeMember(
        name, kind, detail::ResultTraits<typename M::Result>::kType,
        detail::ParamsOf(static_cast<typename M::Args*>(nullptr)), specs, &detail::Call<Fn, I>));
    return *this;
  }

  std::string name_;
  std::vector<MemberInfo> members_;
  std::vector<MemberInfo> events_;
};

}  // namespace qv
