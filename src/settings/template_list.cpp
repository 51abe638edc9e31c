/*
 * Reads the numbered template lines of the [Sizes] section. ReadTemplateList checks that the count
 * key exists and caps the count at kMaxTemplates. ReadTemplateLines then reads Size1 up to that
 * count and skips empty or unconvertible lines.
 */
#include "settings/template_list.h"

#include <algorithm>

#include "settings/settings_keys.h"
#include "settings/template_line.h"

namespace framix::settings {

TTemplateList ReadTemplateLines(const SettingsFile& file, int32_t count) {
  TTemplateList list;
  for (int32_t n = 1; n <= count; ++n) {
    const std::string line =
        file.ReadString(keys::kSizes, keys::TemplateKey(static_cast<size_t>(n)), "");
    if (line.empty()) continue;
    if (auto item = ParseTemplateLine(line)) list.push_back(std::move(*item));
  }
  return list;
}

std::optional<TTemplateList> ReadTemplateList(const SettingsFile& file) {
  // The count is first read as a string so that an absent key (nothing) is told apart from a count
  // of 0 (an empty list). A count of 0 or less reads no line.
  if (file.ReadString(keys::kSizes, keys::kSizesCount, "").empty()) return std::nullopt;
  const int32_t count = file.ReadInteger(keys::kSizes, keys::kSizesCount, 0);
  return ReadTemplateLines(file, std::min(count, static_cast<int32_t>(kMaxTemplates)));
}

}  // namespace framix::settings
