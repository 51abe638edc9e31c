/*
 * Takes the limit in bytes from the FRAMIX_FILE_SIZE_LIMIT environment variable and sets nothing
 * when it is absent.
 */
#include "platform/file_size_limit.h"

#include <cstdlib>
#include <string>

namespace framix::platform::testing {

FileSizeLimit::FileSizeLimit() {
  if (const char* announced = std::getenv("FRAMIX_FILE_SIZE_LIMIT")) {
    bytes_ = std::stoull(announced);
  }
}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace framix::platform::testing
