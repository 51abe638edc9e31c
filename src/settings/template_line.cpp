/*
 * Converts one template to and from its line in the settings file. FormatTemplateLine joins the
 * eight fields with "|". ParseTemplateLine splits a line with SplitAll when it holds a "|" and
 * with SplitFields on "," when it does not. It then converts the width, height, quality and pixels
 * per inch, and returns nothing as soon as one of them fails.
 */
#include "settings/template_line.h"

#include <algorithm>

#include "format/number_format.h"
#include "settings/settings_file.h"

namespace framix::settings {
namespace {

constexpr size_t kLineFields = 8;
constexpr size_t kOldLineFields = 7;

// A file written under the other locale holds the other separator; either reads.
std::optional<double> ParseDecimal(std::string_view text) {
  // The locale's own separator is tried first, and the other one only when that yields nothing.
  const char own = format::DecimalSeparator();
  if (auto value = format::ParseNumber(text, own)) return value;
  return format::ParseNumber(text, own == ',' ? '.' : ',');
}

// Every separator splits, so n separators give n+1 fields; text without one, empty text included,
// gives a single field.
std::vector<std::string> SplitAll(std::string_view text, char separator) {
  std::vector<std::string> fields;
  for (;;) {
    const size_t at = text.find(separator);
    fields.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return fields;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

void SplitFields(std::string_view text, char separator, size_t maxFields,
                 std::vector<std::string>& fields) {
  // Without this return, maxFields - 1 would wrap around to the largest size_t and the loop would
  // index past fields.
  if (maxFields == 0) return;
  size_t index = 0;
  for (size_t at; index < maxFields - 1 && (at = text.find(separator)) != std::string_view::npos;
       ++index) {
    fields[index] = std::string(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  fields[index] = std::string(text);
}

std::string FormatTemplateLine(const TMyItem& item) {
  return format::FormatGeneral(item.Width) + "|" + format::FormatGeneral(item.Height) + "|" +
         (item.KeepProportions ? "true" : "false") + "|" + std::to_string(item.Quality) + "|" +
         item.Suffix + "|" + item.Name + "|" + item.UnitCode + "|" + std::to_string(item.Dpi);
}

std::optional<TMyItem> ParseTemplateLine(std::string_view line) {
  std::vector<std::string> fields(kLineFields);
  // A line without a pixels-per-inch field keeps "300" here; any other field a short line lacks
  // stays empty.
  fields[7] = "300";
  if (line.find('|') != std::string_view::npos) {
    std::vector<std::string> all = SplitAll(line, '|');
    if (all.size() > kLineFields) {
      // A "|" typed into the name: the unit code and pixels per inch are the last two
      // fields, the suffix (part of a file name, where "|" cannot occur) the fifth, and
      // the name everything between.
      std::string name = all[5];
      // Example: "10|15|true|90|_s|a|b|cm|300" gives nine fields; the loop runs once (i = 6), the
      // name becomes "a|b", and fields 6 and 7 become "cm" and "300".
      for (size_t i = 6; i + 2 < all.size(); ++i) name += "|" + all[i];
      all[5] = std::move(name);
      all[6] = all[all.size() - 2];
      all[7] = all.back();
      all.resize(kLineFields);
    }
    // After the resize above, at most eight fields are copied, so a line with more never writes
    // past fields.
    std::copy(all.begin(), all.end(), fields.begin());
  } else {
    SplitFields(line, ',', kOldLineFields, fields);
  }

  TMyItem item;
  const auto width = ParseDecimal(fields[0]);
  const auto height = ParseDecimal(fields[1]);
  const auto quality = format::ParseInteger(fields[3]);
  const auto dpi = format::ParseInteger(fields[7]);
  if (!width || !height || !quality || !dpi) return std::nullopt;
  item.Width = *width;
  item.Height = *height;
  // Anything but exactly "true" reads as false.
  item.KeepProportions = fields[2] == "true";
  // Example: a stored quality of 0 loads as 1, and 150 loads as 100.
  item.Quality = static_cast<uint8_t>(std::clamp(*quality, 1, 100));
  item.Suffix = fields[4];
  item.Name = fields[5];
  item.UnitCode = fields[6];
  item.Dpi = *dpi;
  return item;
}

}  // namespace framix::settings
