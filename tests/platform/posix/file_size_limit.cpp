/*
 * Lowers this process's soft file size limit to 64 KiB for the life of a FileSizeLimit, keeping
 * the hard limit. On destruction it restores the saved limit and SIGXFSZ handler.
 */
#include "platform/file_size_limit.h"

#include <sys/resource.h>

#include <csignal>

namespace framix::platform::testing {
namespace {

constexpr rlim_t kLimit = 64 * 1024;
rlimit savedLimit{};
void (*savedHandler)(int) = SIG_DFL;

}  // namespace

FileSizeLimit::FileSizeLimit() {
  if (getrlimit(RLIMIT_FSIZE, &savedLimit) != 0) return;
  const rlimit limited{kLimit, savedLimit.rlim_max};
  savedHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write beyond fails instead of ending us
  // If the limit cannot be set, the handler goes back and Bytes() stays empty.
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
    std::signal(SIGXFSZ, savedHandler);
    return;
  }
  bytes_ = kLimit;
}

FileSizeLimit::~FileSizeLimit() {
  if (!bytes_) return;
  setrlimit(RLIMIT_FSIZE, &savedLimit);
  std::signal(SIGXFSZ, savedHandler);
}

}  // namespace framix::platform::testing
