// Warning boxes.
//
// Components have no user interface of their own; where the documentation
// shows a warning box (exclamation icon, OK button) the runtime hands title
// and text to one process-wide handler. By default it writes
// "TITLE: TEXT" to standard error; a host with a window replaces it.
#pragma once

#include <functional>
#include <string>

#include "qv/export.h"

namespace qv {

using WarningHandler = std::function<void(const std::string& title, const std::string& text)>;

// Shows a warning through the current handler.
QV_EXPORT void ShowWarning(const std::string& title, const std::string& text);

// Replaces the handler; nullptr restores the default. Returns the old one.
QV_EXPORT WarningHandler SetWarningHandler(WarningHandler handler);

}  // namespace qv
