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

}  // namespace framix
