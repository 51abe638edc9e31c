#pragma once

#include <cstdint>
#include <optional>

namespace framix::platform::testing {

// Holds this process to files of at most Bytes() while it lives, so that a write beyond
// fails as on a full disk; one at a time. Natively setrlimit(RLIMIT_FSIZE) with SIGXFSZ
// ignored, both put back afterwards. A Windows program cannot set that limit on itself under
// Wine: it has the limit the test "windows_file_size_limit" starts it with (ulimit -f,
// announced in FRAMIX_FILE_SIZE_LIMIT), or none.
class FileSizeLimit {
 public:
  FileSizeLimit();
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  std::optional<uint64_t> Bytes() const { return bytes_; }

 private:
  std::optional<uint64_t> bytes_;
};

}  // namespace framix::platform::testing
