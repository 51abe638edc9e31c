/*
 * Counts lines against the section limit in UTF-16 units: one line "a=bc" gives 1+1+1+2+1, that is
 * 6.
 */
#include "platform/profile.h"

#include "format/utf16_length.h"

namespace framix::platform {

size_t Profile::SectionLength(const Lines& lines) {
  size_t length = 1;
  for (const auto& [key, value] : lines)
    length += format::Utf16Length(key) + 1 + format::Utf16Length(value) + 1;
  return length;
}

}  // namespace framix::platform
