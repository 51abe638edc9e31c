#pragma once

#include <string>

namespace framix::platform {

// File-system queries and the few changes the update makes. Paths are UTF-8.
class Files {
 public:
  virtual ~Files() = default;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  // Overwrites an existing target. False when the copy failed (for example because the
  // target is still held open by the running old version).
  virtual bool CopyFileOver(const std::string& from, const std::string& to) = 0;
  // Removes a file, read-only or not. True when no file is left at the path.
  virtual bool RemoveFile(const std::string& path) = 0;
  // The user's temporary folder with its trailing separator, however long; empty when the
  // system reports none.
  virtual std::string TempFolder() = 0;
};

}  // namespace framix::platform
