#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace framix {

// The batch crop as a script runs it: FramixBatch's arguments (the program's name left
// out), the profile functions its templates are read through, and the folder the program
// lies in (with its separator; its Framix.ini is the settings file unless --settings names
// another). Writes a line per photo to out, then the summary; usage and argument errors to
// err. Returns the exit code: 0 when every photo was saved (or skipped by --existing skip),
// 1 when some failed, 2 for bad arguments.
int RunBatchCommand(const std::vector<std::string>& args, platform::Profile& profile,
                    const std::string& programFolder, std::ostream& out, std::ostream& err);

// The text --help prints.
std::string BatchUsage();

}  // namespace framix
