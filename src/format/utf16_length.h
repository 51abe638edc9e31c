#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace framix::format {

// How many UTF-16 characters a UTF-8 text takes at the Win32 boundary, where lengths are
// counted: one per character, two for a character beyond the Basic Multilingual Plane.
inline size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // ASCII or the lead byte of a sequence
    if (byte >= 0xF0) ++units;           // a four-byte sequence is a surrogate pair
  }
  return units;
}

// The longest start of a UTF-8 text that takes at most `units` UTF-16 characters, cut
// between characters.
inline std::string CutToUtf16Length(std::string_view utf8, size_t units) {
  size_t used = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;
    used += byte >= 0xF0 ? 2 : 1;
    if (used > units) return std::string(utf8.substr(0, i));
  }
  return std::string(utf8);
}

}  // namespace framix::format
