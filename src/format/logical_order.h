#pragma once

#include <string_view>

namespace framix::format {

// Compares two file names as Explorer orders them by name: runs of digits by their value
// ("IMG_2" before "IMG_10"), the rest without regard to the case of ASCII letters; names
// that only differ in leading zeros or case are then put in a fixed order, so the order is
// total. Negative, zero or positive, as strcmp. The Windows build asks the shell itself
// (platform::CompareNamesLogically); this is the same order on other systems.
int CompareLogically(std::string_view a, std::string_view b);

}  // namespace framix::format
