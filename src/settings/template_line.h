#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "templates/template_item.h"

namespace framix::settings {

// Splits text at separator into at most maxFields fields, from fields[0] on. The last
// field takes everything that remains, separators included; fields after the last one
// assigned keep what the caller put there. fields must hold at least maxFields entries.
void SplitFields(std::string_view text, char separator, size_t maxFields,
                 std::vector<std::string>& fields);

// The line of one template in the settings file:
// width|height|true or false|quality|suffix|name|unit code|pixels per inch, the numbers in
// the general format with the locale's decimal separator.
std::string FormatTemplateLine(const TMyItem& item);

// Reads a line in that form or in the older one (the first seven fields separated by ",",
// 300 pixels per inch). Nothing when a number does not convert. Beyond what older versions
// read: a name containing "|" is kept whole (the numeric fields are taken from both ends),
// numbers written with either decimal separator load, and the quality is brought into
// 1..100.
std::optional<TMyItem> ParseTemplateLine(std::string_view line);

}  // namespace framix::settings
