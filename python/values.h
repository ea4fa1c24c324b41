// Values crossing between Python and components, as the Lua host maps them.
//
//   Python                         variant going out        coming back
//   None                           omitted argument          Empty -> None
//   quorvel.Empty / Null / Nothing Empty / Null / Nothing    Null -> quorvel.Null,
//                                                            Nothing -> None
//   bool                           Boolean (True -1)         bool
//   int                            Integer if it fits 16     int (Integer, Long)
//                                  bits, else Long, else
//                                  Double
//   float                          Double                    float
//   str                            String (UTF-8)            str
//   bytes, bytearray, memoryview,  byte array, lower bound   quorvel.ByteArray
//   quorvel.ByteArray              0 (or the ByteArray's)    (bytes with .lbound)
//   list, tuple, quorvel.Array     variant array, lower      quorvel.Array
//                                  bound 0 (or the Array's); (list with .lbound;
//                                  empty list: undimensioned None: undimensioned)
//   quorvel.Object                 object                    quorvel.Object
//   quorvel.Error                  the runtime's error object
//
// Text is UTF-8 both ways; bytes that are not UTF-8 come back as lone
// surrogates ("surrogateescape") and go out as the same bytes again.
// Anything else going out raises type mismatch (13); an int beyond the
// range of a double raises overflow (6).
#pragma once

#include <pybind11/pybind11.h>

#include "qv/error.h"
#include "qv/object.h"
#include "qv/variant.h"

namespace qvpython {

namespace py = pybind11;

// The Python classes and values the module defines (in Python, at import),
// which the conversions produce and recognise. They live as long as the
// process, so the references are never released.
struct ModuleTypes {
  PyObject* array = nullptr;         // quorvel.Array
  PyObject* byte_array = nullptr;    // quorvel.ByteArray
  PyObject* error = nullptr;         // quorvel.Error
  PyObject* member_error = nullptr;  // quorvel.MemberError (also an AttributeError)
  PyObject* null = nullptr;          // quorvel.Null
  PyObject* empty = nullptr;         // quorvel.Empty
  PyObject* nothing = nullptr;       // quorvel.Nothing
};
ModuleTypes& Types();

// A component object as Python holds it.
struct Object {
  qv::ObjectPtr obj;
};

// Raise qv::Error on a value that does not convert; Python errors (a str
// that cannot be encoded) propagate as py::error_already_set.
qv::Variant ToVariant(py::handle value);
py::object FromVariant(const qv::Variant& value);

// The quorvel.Error (or `type`) instance for `e`, set as the pending Python
// exception.
void SetPythonError(const qv::Error& e, PyObject* type = nullptr);

}  // namespace qvpython
