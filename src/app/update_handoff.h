#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "update/hand_off.h"

namespace framix {

// The request of a copy that an update started to hand over: it runs from an update
// folder below the system's temporary folder (update/hand_off.h) and was given the
// hand-off arguments, or it is the copy an earlier release's updater started
// (update::ParseEarlierHandOff). Nothing for every other start, which is a normal one,
// wherever the program is installed and whatever its path holds.
std::optional<update::HandOffRequest> ReadHandOffRequest(std::string_view executablePath,
                                                         std::string_view tempFolder,
                                                         const std::vector<std::string>& args);

// Closes the running old instance and waits until its process has ended, replaces the
// installed executable with this one in one step (platform::ReplacingFile), starts the
// installed program (told the update folder to clear away) and opens the
// update-confirmation page. Shows no window itself.
// Returns nothing when the update is complete, else the message for the user in the
// request's language: the installed program could not be replaced (it is started again,
// in its earlier version), or the old instance did not end (it still runs).
std::optional<std::string> RunUpdateHandOff(platform::Services& os,
                                            const update::HandOffRequest& request);

}  // namespace framix
