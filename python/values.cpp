#include "values.h"

#include <cstdint>
#include <string>
#include <utility>

#include "qv/error.h"
#include "qv/error_object.h"

namespace qvpython {

namespace {

bool IsInstance(PyObject* value, PyObject* type) {
  const int r = PyObject_IsInstance(value, type);
  if (r < 0) throw py::error_already_set();
  return r == 1;
}

// UTF-8 text; bytes that are not UTF-8 travel as lone surrogates, so that
// any text a component returns comes back to it unchanged.
py::object Text(const std::string& s) {
  PyObject* text = PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "surrogateescape");
  if (!text) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(text);
}

std::string Utf8(PyObject* text) {
  PyObject* bytes = PyUnicode_AsEncodedString(text, "utf-8", "surrogateescape");
  if (!bytes) throw py::error_already_set();
  auto owner = py::reinterpret_steal<py::object>(bytes);
  return std::string(PyBytes_AS_STRING(bytes), static_cast<size_t>(PyBytes_GET_SIZE(bytes)));
}

// A lower bound given by the caller: an int that fits 32 bits.
int32_t LowerBound(py::handle value) {
  const qv::Variant v = ToVariant(value);
  if (v.type() != qv::VarType::kInteger && v.type() != qv::VarType::kLong)
    throw qv::Error::Runtime(qv::err::kOverflow);
  return v.ToLong();
}

qv::Variant FromInt(PyObject* value) {
  auto index = py::reinterpret_steal<py::object>(PyNumber_Index(value));
  if (!index) throw py::error_already_set();
  int overflow = 0;
  const long long i = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (i == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow == 0) {
    if (i >= INT16_MIN && i <= INT16_MAX) return qv::Variant(static_cast<int16_t>(i));
    if (i >= INT32_MIN && i <= INT32_MAX) return qv::Variant(static_cast<int32_t>(i));
    return qv::Variant(static_cast<double>(i));
  }
  const double d = PyLong_AsDouble(index.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    throw qv::Error::Runtime(qv::err::kOverflow);
  }
  return qv::Variant(d);
}

qv::Variant FromBuffer(PyObject* value, int32_t lbound) {
  Py_buffer view;
  if (PyObject_GetBuffer(value, &view, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  const auto* data = static_cast<const uint8_t*>(view.buf);
  qv::ByteArray a;
  a.bytes.assign(data, data + view.len);
  a.lbound = lbound;
  PyBuffer_Release(&view);
  return qv::Variant(std::move(a));
}

// Nested lists may refer to themselves: Python's recursion limit stops the
// walk with RecursionError instead of the stack overflowing.
class RecursionGuard {
 public:
  RecursionGuard() {
    if (Py_EnterRecursiveCall(" while converting a list to a variant array")) throw py::error_already_set();
  }
  RecursionGuard(const RecursionGuard&) = delete;
  RecursionGuard& operator=(const RecursionGuard&) = delete;
  ~RecursionGuard() { Py_LeaveRecursiveCall(); }
};

qv::Variant FromSequence(py::handle value, py::handle lbound) {
  RecursionGuard guard;
  auto items = py::reinterpret_steal<py::object>(PySequence_Fast(value.ptr(), "not a sequence"));
  if (!items) throw py::error_already_set();
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(items.ptr());
  qv::VariantArray a;
  if (lbound.is_none()) {
    // An empty list without a lower bound is an array not yet dimensioned.
    a.lbound = 0;
    a.dimensioned = n > 0;
  } else {
    a.lbound = LowerBound(lbound);
  }
  if (n > INT32_MAX) throw qv::Error::Runtime(qv::err::kOverflow);
  a.items.reserve(static_cast<size_t>(n));
  PyObject** elements = PySequence_Fast_ITEMS(items.ptr());
  for (Py_ssize_t i = 0; i < n; ++i) a.items.push_back(ToVariant(elements[i]));
  return qv::Variant(std::move(a));
}

}  // namespace

ModuleTypes& Types() {
  static ModuleTypes types;
  return types;
}

qv::Variant ToVariant(py::handle value) {
  const ModuleTypes& t = Types();
  PyObject* p = value.ptr();
  if (p == Py_None) return qv::Variant::Missing();
  if (p == t.empty) return qv::Variant();
  if (p == t.null) return qv::Variant::Null();
  if (p == t.nothing) return qv::Variant(qv::ObjectPtr());
  if (PyBool_Check(p)) return qv::Variant(qv::ToBool(p == Py_True));
  if (PyFloat_Check(p)) return qv::Variant(PyFloat_AS_DOUBLE(p));
  if (PyUnicode_Check(p)) return qv::Variant(Utf8(p));
  if (IsInstance(p, t.byte_array)) return FromBuffer(p, LowerBound(value.attr("lbound")));
  if (PyBytes_Check(p) || PyByteArray_Check(p) || PyMemoryView_Check(p)) return FromBuffer(p, 0);
  if (IsInstance(p, t.array)) return FromSequence(value, value.attr("lbound"));
  if (PyList_Check(p) || PyTuple_Check(p))
    return FromSequence(value, PySequence_Size(p) == 0 ? py::object(py::none()) : py::object(py::int_(0)));
  if (py::isinstance<Object>(value)) return qv::Variant(value.cast<Object&>().obj);
  if (IsInstance(p, t.error)) {
    // A caught error goes to members as the runtime's error object.
    const qv::Error e(ToVariant(value.attr("number")).ToLong(), ToVariant(value.attr("source")).ToString(),
                      ToVariant(value.attr("description")).ToString());
    return qv::Variant(qv::ObjectPtr(qv::MakeErrorObject(e)));
  }
  // int, and the number types of other libraries (numpy's among them).
  if (PyIndex_Check(p)) return FromInt(p);
  if (Py_TYPE(p)->tp_as_number && Py_TYPE(p)->tp_as_number->nb_float) {
    const double d = PyFloat_AsDouble(p);
    if (d == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return qv::Variant(d);
  }
  throw qv::Error::Runtime(qv::err::kTypeMismatch);
}

py::object FromVariant(const qv::Variant& value) {
  const ModuleTypes& t = Types();
  switch (value.type()) {
    case qv::VarType::kNull: return py::reinterpret_borrow<py::object>(t.null);
    case qv::VarType::kInteger:
    case qv::VarType::kLong: return py::int_(value.ToLong());
    case qv::VarType::kDouble: return py::float_(value.ToDouble());
    case qv::VarType::kBoolean: return py::bool_(qv::IsTrue(value.ToBoolean()));
    case qv::VarType::kString: return Text(*value.AsString());
    case qv::VarType::kObject: {
      qv::ObjectPtr o = value.ToObject();
      if (!o) return py::none();
      return py::cast(Object{std::move(o)});
    }
    case qv::VarType::kByteArray: {
      const qv::ByteArray* a = value.AsByteArray();
      py::bytes data(reinterpret_cast<const char*>(a->bytes.data()), a->bytes.size());
      return py::reinterpret_borrow<py::object>(t.byte_array)(data, a->lbound);
    }
    case qv::VarType::kVariantArray: {
      const qv::VariantArray* a = value.AsVariantArray();
      py::list items(a->items.size());
      for (size_t i = 0; i < a->items.size(); ++i) items[i] = FromVariant(a->items[i]);
      py::object lbound = a->dimensioned ? py::object(py::int_(a->lbound)) : py::none();
      return py::reinterpret_borrow<py::object>(t.array)(items, lbound);
    }
    default: return py::none();  // Empty, an omitted value
  }
}

void SetPythonError(const qv::Error& e, PyObject* type) {
  if (!type) type = Types().error;
  py::object error = py::reinterpret_borrow<py::object>(type)(e.number(), Text(e.source()),
                                                               Text(e.description()));
  PyErr_SetObject(type, error.ptr());
}

}  // namespace qvpython
