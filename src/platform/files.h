#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framix::platform {

// File-system queries and the few changes the update makes. Paths are UTF-8.
class Files {
 public:
  virtual ~Files() = default;
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  // Makes a new folder. False when anything of that name exists already (or the folder
  // cannot be made), so a folder made here is the caller's alone.
  virtual bool CreateFolder(const std::string& path) = 0;
  // Removes an empty folder. True when no folder is left at the path.
  virtual bool RemoveFolder(const std::string& path) = 0;
  // Removes a file, read-only or not. True when no file is left at the path.
  virtual bool RemoveFile(const std::string& path) = 0;
  // The whole file, read through one handle that lets no one write to the file meanwhile;
  // nothing when it cannot be read or holds more than maxBytes.
  virtual std::optional<std::string> ReadFile(const std::string& path, uint64_t maxBytes) = 0;
  // Puts a file of exactly these bytes at the path through platform::ReplacingFile: the
  // earlier file stays whole when this fails (a read-only or held-open target, a full disk).
  // The new file gets no attributes from anywhere but the earlier file.
  virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
  // The user's temporary folder with its trailing separator, however long; empty when the
  // system reports none.
  virtual std::string TempFolder() = 0;
};

}  // namespace framix::platform
