#include "zip/zip_error.h"

namespace framix::zip_text {

// The trailing space is part of the text callers have always seen.
std::string CannotProcessFile(const std::string& memberName) {
  return "Cannot process this file: " + memberName + " ";
}

std::string LocalHeaderMissing(const std::string& memberName) {
  return "Local header missing for file: " + memberName;
}

std::string DataTooShort(const std::string& memberName) {
  return "Unexpected end of data in file: " + memberName;
}

std::string CrcMismatch(const std::string& memberName) {
  return "CRC error in file: " + memberName;
}

}  // namespace framix::zip_text
