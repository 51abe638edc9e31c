#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace framix {

// A copy running from a path that contains "Temp" (exactly, with case) is a freshly
// downloaded version: it hands over instead of starting normally. The test is a plain
// substring search, not a comparison with the system's temporary folder.
bool IsUpdateHandOffStart(std::string_view executablePath);

// Closes the running instance, copies this executable over the installed one in the
// folder named by the first argument (which carries its trailing separator), starts the
// installed copy and opens the update-confirmation page. Never shows a window; every
// failure simply ends the hand-off.
void RunUpdateHandOff(platform::Services& os, const std::vector<std::string>& args);

}  // namespace framix
