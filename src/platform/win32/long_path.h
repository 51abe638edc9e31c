#pragma once

#include <string>
#include <string_view>

namespace framix::platform {

// A UTF-8 path as a Win32 file call takes it. Windows refuses a path of MAX_PATH (260)
// characters or more unless it carries the long-path prefix ("\\?\C:\dir\name",
// "\\?\UNC\server\share\name"), which the system then takes literally: such a path is
// made full first (relative parts resolved, "/" turned into "\", "." and ".." removed),
// then prefixed. Shorter paths and paths that already carry a prefix pass as they are.
std::wstring LongPathForm(std::string_view utf8);

}  // namespace framix::platform
