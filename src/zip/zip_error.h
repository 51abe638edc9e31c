#pragma once

#include <stdexcept>
#include <string>

namespace framix {

// The ZIP reader's failures; what() is the exact message text.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace zip_text {

std::string CannotProcessFile(const std::string& memberName);
std::string LocalHeaderMissing(const std::string& memberName);
std::string DataTooShort(const std::string& memberName);
std::string CrcMismatch(const std::string& memberName);

inline constexpr const char* kInflateError = "Error";
inline constexpr const char* kStreamReadError = "Stream read error";

}  // namespace zip_text
}  // namespace framix
