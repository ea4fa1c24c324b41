// Per-user folders, after the XDG base directories.
#pragma once

#include <optional>
#include <string>

namespace shell {

// The user's home folder: $HOME when it is an absolute path, else the
// password database's; nullopt when neither gives one.
std::optional<std::string> HomeFolder();

// The per-user local application data folder: $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share. With `create`, the folder and any
// missing parents are created (new ones private to the user, 0700).
// nullopt when there is no home folder or the folder cannot be created.
std::optional<std::string> LocalAppDataFolder(bool create);

}  // namespace shell
