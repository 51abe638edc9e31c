#include <cstring>

#include "platform/error_text.h"

namespace framix::platform {
namespace {

// strerror_r comes in a GNU and an XSI variant; both are handled.
[[maybe_unused]] const char* PickText(const char* gnuResult, const char*) {
  return gnuResult;
}
[[maybe_unused]] const char* PickText(int xsiResult, const char* buffer) {
  return xsiResult == 0 ? buffer : "Unknown error";
}

}  // namespace

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  return PickText(strerror_r(code, buffer, sizeof buffer), buffer);
}

}  // namespace framix::platform
