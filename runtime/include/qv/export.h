// Symbol visibility for the component runtime.
//
// Every library is built with -fvisibility=hidden. The runtime exports its
// types (qv::Error, qv::Variant, ...) so that they cross library boundaries;
// a component library exports exactly one function, its class description.
#pragma once

#define QV_EXPORT __attribute__((visibility("default")))
