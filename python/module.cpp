// The quorvel Python module: component objects created by programmatic name
// and called late bound, with the values of values.h.
//
//   import quorvel
//   guid = quorvel.CreateObject("qvhelper.GUID")
//   guid.Generate()                  # a method
//   reg.ClassKey = -2147483647       # a property written
//   reg.Value                        # read
//   result, a, b = s.Swap(a, b)      # by-reference arguments come back after the result
//
// Member names ignore ASCII case. Reading an attribute reads a property
// that takes no arguments; any other member comes back as a callable
// (quorvel.Member). Keyword arguments are matched to parameter names,
// ignoring case. Calls run with the interpreter lock held: one component
// call at a time, as the components expect of their host.
#include <pybind11/pybind11.h>
#include <pybind11/eval.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qv/component.h"
#include "qv/dispatch.h"
#include "qv/error.h"
#include "qv/text.h"
#include "values.h"

namespace qvpython {

namespace {

// The module's pure-Python part: the error classes, the array types that
// keep a lower bound, and the values Python has no literal for.
constexpr const char* kPrelude = R"PY(
class Error(Exception):
    """A failure raised by a component or by the runtime.

    number, source and description are the error's own; str() gives
    "error NUMBER (SOURCE): DESCRIPTION", as qv prints it. Passed to a
    member, an Error becomes the runtime's error object.
    """

    def __init__(self, number=0, source="", description=""):
        super().__init__(number, source, description)
        self.number = number
        self.source = source
        self.description = description

    def __str__(self):
        return "error %s (%s): %s" % (self.number, self.source, self.description)


class MemberError(Error, AttributeError):
    """Error 438 on reading an attribute that is no member of the object.

    It is an AttributeError as well, so hasattr() and getattr() with a
    default work on component objects.
    """


class Array(list):
    """A variant array: a list that keeps the array's lower bound.

    lbound is None for an array that has no bounds yet (undimensioned);
    an empty plain list goes out as one. Index it as a list (from 0);
    the component's element i is array[i - lbound].
    """

    def __init__(self, items=(), lbound=0):
        super().__init__(items)
        self.lbound = lbound

    @property
    def ubound(self):
        return (self.lbound or 0) + len(self) - 1

    def __repr__(self):
        return "quorvel.Array(%s, lbound=%r)" % (list.__repr__(self), self.lbound)


class ByteArray(bytes):
    """A byte array: bytes that keep the array's lower bound."""

    def __new__(cls, data=b"", lbound=0):
        self = super().__new__(cls, data)
        self.lbound = lbound
        return self

    def __repr__(self):
        return "quorvel.ByteArray(%s, lbound=%r)" % (bytes.__repr__(self), self.lbound)


class _Value:
    __slots__ = ("_name",)

    def __init__(self, name):
        self._name = name

    def __repr__(self):
        return "quorvel." + self._name

    def __bool__(self):
        return False

    def __reduce__(self):
        return self._name


Null = _Value("Null")
Empty = _Value("Empty")
Nothing = _Value("Nothing")
del _Value
)PY";

// A member read as an attribute, to be called.
struct Member {
  qv::ObjectPtr obj;
  std::string name;
};

constexpr uint16_t kCallKinds = qv::kMethod | qv::kPropertyGet;

[[noreturn]] void RaiseMemberError(const qv::Error& e) {
  SetPythonError(e, Types().member_error);
  throw py::error_already_set();
}

// The arguments of a call: positional ones in order, keyword ones at their
// parameter's position, omitted ones Missing, trailing omitted ones dropped
// (so that a member's own count check applies, as for a Lua caller).
std::vector<qv::Variant> Arguments(const qv::MemberInfo* member, const py::args& args,
                                   const py::kwargs& kwargs) {
  std::vector<qv::Variant> values;
  values.reserve(args.size());
  for (py::handle a : args) values.push_back(ToVariant(a));
  for (auto [key, value] : kwargs) {
    const std::string name = py::cast<std::string>(key);
    size_t index = 0;
    while (member && index < member->params.size() &&
           !qv::text::AsciiEqualsIgnoreCase(member->params[index].name, name))
      ++index;
    if (!member || index == member->params.size())
      throw qv::Error(448, "qvrt", "Named argument not found: " + name);
    if (index < args.size()) throw py::type_error("argument " + name + " given by position and by name");
    if (values.size() <= index) values.resize(index + 1, qv::Variant::Missing());
    values[index] = ToVariant(value);
  }
  while (!values.empty() && values.back().is_missing()) values.pop_back();
  return values;
}

py::object Call(const Member& self, const py::args& args, const py::kwargs& kwargs) {
  const qv::MemberInfo* member = self.obj->Interface().Find(self.name, kCallKinds);
  std::vector<qv::Variant> values = Arguments(member, args, kwargs);
  py::object result = FromVariant(qv::Invoke(*self.obj, self.name, kCallKinds, values));
  if (!member || std::none_of(member->params.begin(), member->params.end(),
                              [](const qv::ParamInfo& p) { return p.by_ref; }))
    return result;
  // (result, by-reference arguments in order); None for one not passed.
  py::list out;
  out.append(result);
  for (size_t i = 0; i < member->params.size(); ++i) {
    if (!member->params[i].by_ref) continue;
    out.append(i < values.size() ? FromVariant(values[i]) : py::none());
  }
  return py::tuple(out);
}

bool Dunder(const std::string& name) { return name.size() > 4 && name.rfind("__", 0) == 0; }

py::object GetAttribute(const Object& self, const std::string& name) {
  if (Dunder(name)) throw py::attribute_error(name);
  const qv::InterfaceInfo& info = self.obj->Interface();
  const qv::MemberInfo* get = info.Find(name, qv::kPropertyGet);
  if (get && get->required == 0) return FromVariant(qv::Invoke(*self.obj, name, qv::kPropertyGet));
  if (get || info.Find(name, qv::kMethod)) return py::cast(Member{self.obj, name});
  try {
    qv::Invoke(*self.obj, name, qv::kPropertyGet);  // raises the runtime's error (438)
  } catch (const qv::Error& e) {
    RaiseMemberError(e);
  }
  RaiseMemberError(qv::Error::Runtime(qv::err::kNotSupported));
}

void SetAttribute(const Object& self, const std::string& name, py::handle value) {
  if (Dunder(name)) throw py::attribute_error(name + " cannot be set on a component object");
  qv::Variant v = ToVariant(value);
  if (v.is_missing()) v = qv::Variant();  // assigning None assigns Empty
  qv::Invoke(*self.obj, name, qv::kPropertyPut, {std::move(v)});
}

py::list MemberNames(const Object& self) {
  std::vector<std::string> names;
  for (const qv::MemberInfo& m : self.obj->Interface().members())
    if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
  std::sort(names.begin(), names.end());
  py::list out;
  for (const std::string& n : names) out.append(n);
  return out;
}

PyObject* Keep(py::module_& m, const char* name) { return py::object(m.attr(name)).release().ptr(); }

}  // namespace

}  // namespace qvpython

PYBIND11_MODULE(quorvel, m) {
  namespace py = pybind11;
  using qvpython::Member;
  using qvpython::Object;

  m.doc() =
      "Quorvel components from Python.\n\n"
      "CreateObject(progid) creates a class by its programmatic name (\"qvhelper.GUID\")\n"
      "and returns an Object whose members are called and read as attributes, late\n"
      "bound: obj.Method(args), obj.Prop, obj.Prop = value. Failures raise\n"
      "quorvel.Error with number, source and description.";

  py::class_<Object>(m, "Object",
                     "A component object. Attributes are its members (ASCII case ignored): "
                     "a property without arguments is read, anything else is returned as a "
                     "callable Member; assigning an attribute writes the property.")
      .def("__getattr__", &qvpython::GetAttribute)
      .def("__setattr__", &qvpython::SetAttribute)
      .def("__dir__", &qvpython::MemberNames)
      .def("__repr__",
           [](const Object& self) { return "<quorvel.Object " + self.obj->Interface().name() + ">"; })
      .def("__eq__",
           [](const Object& self, py::handle other) -> py::object {
             if (!py::isinstance<Object>(other)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             return py::bool_(self.obj.get() == other.cast<const Object&>().obj.get());
           })
      .def("__hash__", [](const Object& self) { return std::hash<const void*>()(self.obj.get()); });

  py::class_<Member>(m, "Member", "A member of a component object, to be called.")
      .def("__call__", &qvpython::Call)
      .def("__repr__", [](const Member& self) {
        return "<quorvel.Member " + self.obj->Interface().name() + "." + self.name + ">";
      });

  m.def(
      "CreateObject", [](const std::string& progid) { return Object{qv::CreateObject(progid)}; },
      py::arg("progid"),
      "Creates the class named by progid (\"library.Class\", ASCII case ignored), found\n"
      "through its registration or on the component search path. Raises quorvel.Error\n"
      "429 when it cannot be created.");

  py::exec(qvpython::kPrelude, m.attr("__dict__"));
  qvpython::ModuleTypes& types = qvpython::Types();
  types.error = qvpython::Keep(m, "Error");
  types.member_error = qvpython::Keep(m, "MemberError");
  types.array = qvpython::Keep(m, "Array");
  types.byte_array = qvpython::Keep(m, "ByteArray");
  types.null = qvpython::Keep(m, "Null");
  types.empty = qvpython::Keep(m, "Empty");
  types.nothing = qvpython::Keep(m, "Nothing");

  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const qv::Error& e) {
      qvpython::SetPythonError(e);
    }
  });
  m.attr("__version__") = QV_VERSION;
}
