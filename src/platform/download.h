#pragma once

#include <string>

namespace framix::platform {

// The system's URL download service: fetches an address into a file, replacing any file
// of that name. Blocks for the whole transfer; true on success.
class Downloads {
 public:
  virtual ~Downloads() = default;
  virtual bool DownloadToFile(const std::string& url, const std::string& path) = 0;
};

}  // namespace framix::platform
