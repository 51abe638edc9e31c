#pragma once

#include <string>
#include <string_view>

namespace framix::output {

// The suffix field's text, or "_croped" when it is empty. Blanks are a suffix like any other.
std::string SuffixOrDefault(const std::string& fieldText);

// Whether a suffix can be part of a file name: none of \\ / : * ? " < > | and no control
// character, which Windows refuses in names (and "\\", "/" would move the file elsewhere).
bool SuffixFitsFileName(std::string_view suffix);

// Where the cropped copy of photoPath is written: the source path with suffix put before the
// extension of its last component (from that component's last "." on; none when it has no
// dot). A dot in a folder name is no extension; the folder and the extension's letter case
// stay as they are. Both separators, "\" and "/", end a folder name.
std::string OutputPathFor(const std::string& photoPath, const std::string& suffix);

// The n-th copy of a file kept beside one of the same name, as Explorer numbers copies:
// "IMG_0001_croped (2).JPG".
std::string NumberedCopyPath(const std::string& path, int n);

}  // namespace framix::output
