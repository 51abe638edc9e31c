#include "platform/profile.h"

namespace framix::platform {
namespace {

// UTF-16 code units of a UTF-8 text: one per character, two for those beyond the BMP.
size_t Utf16Length(const std::string& utf8) {
  size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;  // a lead byte or ASCII
    if (byte >= 0xF0) ++units;           // a four-byte sequence is a surrogate pair
  }
  return units;
}

}  // namespace

size_t Profile::SectionLength(const Lines& lines) {
  size_t length = 1;
  for (const auto& [key, value] : lines) length += Utf16Length(key) + 1 + Utf16Length(value) + 1;
  return length;
}

}  // namespace framix::platform
