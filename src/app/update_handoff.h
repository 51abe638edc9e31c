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
// (update::ParseEarlierHandOff) and its one argument names a folder from which the
// installed program runs, found by its window. Nothing for every other start, which is a
// normal one, wherever the program is installed and whatever its path holds: a photo or a
// folder handed to that copy opens the window as for any other start.
std::optional<update::HandOffRequest> ReadHandOffRequest(platform::Process& process,
                                                         std::string_view executablePath,
                                                         std::string_view tempFolder,
                                                         const std::vector<std::string>& args);

// What a hand-off that could not complete tells the user, caption and text in one language.
struct HandOffFailure {
  std::string text;
  std::string caption;
};

// Closes the running old instance and waits until its process has ended, replaces the
// installed executable with this one in one step (platform::ReplacingFile), starts the
// installed program (told the update folder to clear away) and opens the
// update-confirmation page. Shows no window itself.
// Returns nothing when the update is complete, else what to tell the user in the request's
// language (the installation's settings file has it for an earlier release's copy): the
// installed program could not be replaced (it is started again, in its earlier version,
// unless another instance of it still runs), or the old instance did not end (it still
// runs). Either way the update folder this copy runs from is handed to the installed
// program to clear away once this process has ended.
std::optional<HandOffFailure> RunUpdateHandOff(platform::Services& os,
                                               const update::HandOffRequest& request);

}  // namespace framix
