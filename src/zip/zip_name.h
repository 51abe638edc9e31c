#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace framix {

// Member names are UTF-8 when the archive says so (flag bit 11) or when the bytes are
// valid UTF-8 anyway (Info-ZIP and most tools on Linux write them unflagged); anything
// else is taken as code page 866, the OEM code page Russian Windows archivers write.
std::string DecodeMemberName(std::string_view raw, uint16_t flags);

// Every "//" and "/" becomes "\", and a drive part up to and including ":\" is dropped.
std::string NormaliseMemberName(std::string_view name);

// Whether a normalised name stays below the folder it is unpacked into: no leading
// backslash (root, UNC), no ":" left (drive-relative paths, alternate data streams),
// no ".." component, no Windows device name (CON, NUL, COM1 ...), no control
// characters.
bool IsSafeMemberName(std::string_view normalised);

// Splits a normalised name after the last "\" or ":" into folder part and file part.
struct MemberPath {
  std::string Folder;
  std::string File;
};
MemberPath SplitMemberName(std::string_view normalised);

}  // namespace framix
