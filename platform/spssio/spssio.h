// spssio: the SPSS input/output module's writing calls, on our own writer of
// system files (the format PSPP documents).
//
// A file is written in four steps, each refused out of order:
//
//   int fh;
//   spssOpenWrite("/data/out.sav", &fh);          // ".zsav": zlib-compressed
//   spssSetVarName(fh, "age", 0);                 // 0 numeric, 1..32767 string
//   spssSetVarLabel(fh, "age", "Age in years");   // labels, value labels,
//   spssSetVarNValueLabel(fh, "age", 99, "n/a");  // print formats, id string
//   spssCommitHeader(fh);                         // the dictionary is fixed
//   double age;
//   spssGetVarHandle(fh, "age", &age);
//   spssSetValueNumeric(fh, age, 42);             // per case: values, then
//   spssCommitCaseRecord(fh);                     // the case goes to disk
//   spssCloseWrite(fh);                           // the file appears
//
// Every call returns a result code (below): 0 success, a positive number for
// an error (nothing was changed), a negative number for a warning (the call
// took effect with its text cut to fit).
//
// Files. The file is written beside its final name and renamed into place by
// spssCloseWrite, so the final name holds either the previous file or a
// complete new one, never a part: a process that dies, or a file that is
// abandoned or fails to write, leaves the target as it was. Cases stream to
// disk through a fixed buffer; memory does not grow with the number of cases.
// The case count in the header is -1 while writing and the true count after
// spssCloseWrite.
//
// Handles. Each open file gets a small positive number, counted up from 1 and
// never handed out twice in a process, so a closed handle stays invalid (5).
// Calls on different handles may come from different threads; the calls on
// one handle must not overlap.
//
// Names follow the system-file rules: at most 64 bytes of UTF-8; a letter or
// "@" first; then letters, digits, ".", "_", "@", "#", "$"; not ending in
// "."; not a reserved word (ALL AND BY EQ GE GT LE LT NE NOT OR TO WITH).
// Names are compared without regard to case (Unicode case folding).
//
// Text (names, labels, values) is UTF-8 and the file says so (character
// encoding record "UTF-8"); cuts to fit a field never split a character.
#pragma once

#include <string_view>

namespace spssio {

// Result codes. The numbers are the module's own and stable.
enum Result : int {
  SPSS_OK = 0,
  SPSS_FILE_OERROR = 1,       // the file cannot be opened or created
  SPSS_FILE_WERROR = 2,       // a write failed (the file is lost, the target kept)
  SPSS_INVALID_HANDLE = 5,    // 0, never opened, or closed
  SPSS_INVALID_VARNAME = 10,  // not a valid variable name
  SPSS_DICT_EMPTY = 11,       // commit with no variables
  SPSS_VAR_NOTFOUND = 12,     // no variable of that name (or variable handle)
  SPSS_DUP_VAR = 13,          // a variable of that name exists
  SPSS_NUME_EXP = 14,         // numeric value expected: the variable is numeric
  SPSS_STR_EXP = 15,          // string value expected: the variable is a string
  SPSS_INVALID_VARTYPE = 17,  // a length below 0 or above 32767
  SPSS_INVALID_PRFOR = 20,    // a print format the variable cannot take
  SPSS_DICT_COMMIT = 30,      // dictionary call after spssCommitHeader
  SPSS_DICT_NOTCOMMIT = 31,   // value or case call before spssCommitHeader
  SPSS_STR_TOO_LONG = 47,     // a string value longer than its variable

  // Warnings: the call took effect with the text cut to fit its field.
  SPSS_EXC_LEN64 = -1,       // id string cut to 64 bytes
  SPSS_EXC_VARLABEL = -2,    // variable label cut to 255 bytes
  SPSS_EXC_VALLABEL = -4,    // value label cut to 255 bytes
};

// Limits of the fields the warnings speak of, in bytes of UTF-8.
inline constexpr int kMaxIdStringBytes = 64;
inline constexpr int kMaxVarLabelBytes = 255;
inline constexpr int kMaxValueLabelBytes = 255;
inline constexpr int kMaxNameBytes = 64;
inline constexpr int kMaxStringWidth = 32767;

// Print format type codes (the system file's). Widths and decimals follow
// the rules PSPP documents for output formats; A and AHEX go with string
// variables only (A as wide as the variable, AHEX twice as wide), every
// other type with numeric ones.
enum FormatType : int {
  SPSS_FMT_A = 1,
  SPSS_FMT_AHEX = 2,
  SPSS_FMT_COMMA = 3,
  SPSS_FMT_DOLLAR = 4,
  SPSS_FMT_F = 5,
  SPSS_FMT_IB = 6,
  SPSS_FMT_PIBHEX = 7,
  SPSS_FMT_P = 8,
  SPSS_FMT_PIB = 9,
  SPSS_FMT_PK = 10,
  SPSS_FMT_RB = 11,
  SPSS_FMT_RBHEX = 12,
  SPSS_FMT_Z = 15,
  SPSS_FMT_N = 16,
  SPSS_FMT_E = 17,
  SPSS_FMT_DATE = 20,
  SPSS_FMT_TIME = 21,
  SPSS_FMT_DATE_TIME = 22,
  SPSS_FMT_ADATE = 23,
  SPSS_FMT_JDATE = 24,
  SPSS_FMT_DTIME = 25,
  SPSS_FMT_WKDAY = 26,
  SPSS_FMT_MONTH = 27,
  SPSS_FMT_MOYR = 28,
  SPSS_FMT_QYR = 29,
  SPSS_FMT_WKYR = 30,
  SPSS_FMT_PCT = 31,
  SPSS_FMT_DOT = 32,
  SPSS_FMT_CCA = 33,
  SPSS_FMT_CCB = 34,
  SPSS_FMT_CCC = 35,
  SPSS_FMT_CCD = 36,
  SPSS_FMT_CCE = 37,
  SPSS_FMT_EDATE = 38,
  SPSS_FMT_SDATE = 39,
  SPSS_FMT_MTIME = 40,
  SPSS_FMT_YMDHMS = 41,
};

// Creates the file `fileName` for writing (beside it, until closed) and sets
// *handle to its handle; a name ending in ".zsav" (any case) selects zlib
// compression, any other name bytecode compression. On failure *handle is 0.
int spssOpenWrite(std::string_view fileName, int* handle);

// Finishes the file (remaining cases, case count) and renames it into place.
// A file whose dictionary was not committed is committed first. The handle
// is closed whatever the result; on failure (2, or 11 for a file without
// variables) no file is written and the target is kept.
int spssCloseWrite(int handle);

// Drops the file without writing it: the target stays as it was and the
// handle is closed. (Not a call of the original module: what a host that
// releases its writer without closing gets.)
int spssAbandonWrite(int handle);

// The file label (the header's identification text), at most 64 bytes.
int spssSetIdString(int handle, std::string_view id);

// Declares a variable: length 0 numeric (format F8.2), 1 to 32767 a string
// of that many bytes (format A with the width).
int spssSetVarName(int handle, std::string_view varName, int varLength);

// The variable's label, at most 255 bytes ("" removes it).
int spssSetVarLabel(int handle, std::string_view varName, std::string_view varLabel);

// A label for one value of a numeric variable (15 for a string variable),
// at most 255 bytes; a second label for the same value replaces the first.
int spssSetVarNValueLabel(int handle, std::string_view varName, double value,
                          std::string_view valueLabel);

// The variable's print format, which is also used as its write format.
int spssSetVarPrintFormat(int handle, std::string_view varName, int printType, int printDec,
                          int printWid);

// Writes the dictionary; afterwards only value and case calls are taken.
int spssCommitHeader(int handle);

// The handle of the variable called `varName`, for the value calls.
int spssGetVarHandle(int handle, std::string_view varName, double* varHandle);

// Sets a value of the current case. Values not set in a case are
// system-missing (numeric) or blanks (string).
int spssSetValueNumeric(int handle, double varHandle, double value);
int spssSetValueChar(int handle, double varHandle, std::string_view value);

// Writes the current case and starts the next one.
int spssCommitCaseRecord(int handle);

// The module's calls as a table, so that a caller can be pointed at another
// implementation (a test's recorder).
struct Module {
  int (*spssOpenWrite)(std::string_view, int*);
  int (*spssCloseWrite)(int);
  int (*spssAbandonWrite)(int);
  int (*spssSetIdString)(int, std::string_view);
  int (*spssSetVarName)(int, std::string_view, int);
  int (*spssSetVarLabel)(int, std::string_view, std::string_view);
  int (*spssSetVarNValueLabel)(int, std::string_view, double, std::string_view);
  int (*spssSetVarPrintFormat)(int, std::string_view, int, int, int);
  int (*spssCommitHeader)(int);
  int (*spssGetVarHandle)(int, std::string_view, double*);
  int (*spssSetValueNumeric)(int, double, double);
  int (*spssSetValueChar)(int, double, std::string_view);
  int (*spssCommitCaseRecord)(int);
};

// This module's calls.
const Module& TheModule();

}  // namespace spssio
