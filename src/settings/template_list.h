#pragma once

#include <cstdint>
#include <optional>

#include "settings/settings_file.h"
#include "templates/template_item.h"

namespace framix::settings {

// The templates of the first `count` numbered lines of the settings file's list, those that
// convert (a line that does not is passed over).
TTemplateList ReadTemplateLines(const SettingsFile& file, int32_t count);

// The templates a start lists from the file: its first kMaxTemplates lines, or none when the
// file holds no list at all (a first start: the ready templates stand).
std::optional<TTemplateList> ReadTemplateList(const SettingsFile& file);

}  // namespace framix::settings
