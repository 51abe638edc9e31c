#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "image/jpeg_encoder.h"

namespace framix::output {

// A file could not be written, or not put in place.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A new file written beside its target under a temporary name and moved over the target
// only when complete, in one rename: a save that fails half way (a full disk, an encoder
// error, a target that is locked or read-only) leaves an earlier file of that name as it
// was and nothing of its own behind. The temporary is "<target>.<n>.tmp", n the first
// number free in the folder. Paths are UTF-8.
class ReplacingFile final : public image::ByteSink {
 public:
  // Creates the temporary; throws WriteError when the folder takes no new file.
  explicit ReplacingFile(std::string target);
  // Removes the temporary unless Commit put it in place.
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool Write(const uint8_t* data, size_t size) override;
  // Closes the temporary and moves it over the target. Throws WriteError; the target is
  // then as it was.
  void Commit();

  const std::string& TemporaryPath() const { return temporary_; }

 private:
  // Platform parts (posix/ and win32/).
  enum class Created : uint8_t { Yes, NameTaken, Refused };
  Created CreateExclusive(const std::string& path);
  bool CloseFile();
  bool MoveOverTarget();
  void RemoveTemporary();

  std::string target_;
  std::string temporary_;
  intptr_t handle_ = -1;
  bool writeFailed_ = false;
  bool committed_ = false;
};

}  // namespace framix::output
