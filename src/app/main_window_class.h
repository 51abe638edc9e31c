#pragma once

namespace framix {

// The main window's class name. An update's copy finds the program it replaces by it, and
// an earlier release's copy finds this one the same way, so it stays from release to
// release.
inline constexpr const char* kMainWindowClassName = "TfmQvFramix";

}  // namespace framix
