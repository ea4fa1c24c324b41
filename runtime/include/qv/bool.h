// qv::Bool: the automation Boolean.
//
// A 16-bit integer where True is -1 and False is 0. It is a distinct type (not
// a typedef of int16_t) so that the late-bound dispatcher can tell a Boolean
// parameter from a 16-bit integer one. Any 16-bit value can be held: several
// members test "any nonzero value" while others compare with -1 exactly, so a
// 1 must survive a round trip.
#pragma once

#include <cstdint>

namespace qv {

enum class Bool : int16_t {};

inline constexpr Bool True{-1};
inline constexpr Bool False{0};

// True when `b` holds any nonzero value (the automation test of a condition).
constexpr bool IsTrue(Bool b) { return static_cast<int16_t>(b) != 0; }

// Converts a C++ bool to the automation Boolean (-1 / 0).
constexpr Bool ToBool(bool b) { return b ? True : False; }

}  // namespace qv
