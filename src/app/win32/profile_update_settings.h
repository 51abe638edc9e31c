#pragma once

#include <memory>
#include <string>

#include "update/update_settings.h"

namespace framix {

// The update's [Info] values read and written straight through the profile functions.
std::shared_ptr<update::UpdateSettings> ProfileUpdateSettings(const std::string& iniPath);

}  // namespace framix
