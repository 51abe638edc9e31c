#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace framix {

// The ZIP reader's failures; what() is the exact message text.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace zip_text {

std::string FileNotFound(const std::string& fileName);
std::string CannotOpenFile(const std::string& fileName, const std::string& systemText);
std::string CannotCreateFile(const std::string& path, const std::string& systemText);
std::string CannotProcessFile(const std::string& memberName);
std::string UnsafeMemberName(const std::string& memberName);
std::string LocalHeaderMissing(const std::string& memberName);
std::string DataTooShort(const std::string& memberName);
std::string CrcMismatch(const std::string& memberName);
std::string OverlappingMembers(const std::string& memberName);
std::string TooLargeToUnpack(uint64_t total, uint64_t limit);
std::string NotEnoughSpace(uint64_t total, uint64_t free);

inline constexpr const char* kInflateError = "Error";
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";

}  // namespace zip_text
}  // namespace framix
