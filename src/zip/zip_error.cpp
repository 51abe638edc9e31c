#include "zip/zip_error.h"

namespace framix::zip_text {

std::string FileNotFound(const std::string& fileName) {
  return "File \"" + fileName + "\" not found!";
}

std::string CannotOpenFile(const std::string& fileName, const std::string& systemText) {
  return "Cannot open file \"" + fileName + "\". " + systemText;
}

std::string CannotCreateFile(const std::string& path, const std::string& systemText) {
  return "Cannot create file \"" + path + "\". " + systemText;
}

// The trailing space is part of the text callers have always seen.
std::string CannotProcessFile(const std::string& memberName) {
  return "Cannot process this file: " + memberName + " ";
}

std::string UnsafeMemberName(const std::string& memberName) {
  return "Member name leads outside the target folder: " + memberName;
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

std::string OverlappingMembers(const std::string& memberName) {
  return "Archive members overlap at file: " + memberName;
}

std::string TooLargeToUnpack(uint64_t total, uint64_t limit) {
  return "Archive unpacks to " + std::to_string(total) + " bytes, more than the limit of " +
         std::to_string(limit) + " bytes";
}

std::string NotEnoughSpace(uint64_t total, uint64_t free) {
  return "Not enough disk space to unpack " + std::to_string(total) + " bytes (" +
         std::to_string(free) + " bytes free)";
}

}  // namespace framix::zip_text
