#pragma once

#include <string>

namespace framix::platform {

// The operating system's own words for one of its error numbers (GetLastError's on Windows,
// errno natively), without the line break Windows ends them with.
std::string SystemErrorText(int code);

}  // namespace framix::platform
