#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framix {

// One crop template: a named set of the output options.
struct TMyItem {
  double Width = 0;
  double Height = 0;
  bool KeepProportions = true;
  uint8_t Quality = 85;
  std::string Suffix;
  std::string Name;
  std::string UnitCode = "px";  // "px", "inch", "cm", or "au" for output without scaling
  int32_t Dpi = 300;
};

// The templates in the order they were added.
using TTemplateList = std::vector<TMyItem>;

// A stored template line must come back whole: the settings file yields at most 2047
// characters of a value, and a name and a suffix within these limits keep the line far
// inside that. Counted in UTF-16 characters, as the edit boxes count them.
inline constexpr int kMaxTemplateNameLength = 255;
inline constexpr int kMaxSuffixLength = 64;
// Far more templates than anyone keeps by hand; a count edited to billions would otherwise
// keep the start busy reading keys that are not there.
inline constexpr size_t kMaxTemplates = 10000;

}  // namespace framix
