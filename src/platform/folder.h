#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framix::platform {

// The file system as the series of photos in a folder sees it: the real one on both
// systems (the tests make real folders), as platform::ReplacingFile is. Paths are UTF-8.

// The names of the files (not folders) in a folder, in no particular order; empty when the
// folder cannot be read. The folder path may end with its separator or not.
std::vector<std::string> FileNamesIn(const std::string& folder);

// Whether a file (not a folder) is at the path.
bool IsFile(const std::string& path);

// Whether a folder is at the path.
bool IsFolder(const std::string& path);

// Negative, zero or positive as a comes before, with or after b in the order Explorer shows
// file names in ("IMG_2" before "IMG_10"): the shell's own on Windows,
// format::CompareLogically elsewhere.
int CompareNamesLogically(std::string_view a, std::string_view b);

}  // namespace framix::platform
