#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The few file-system services the ZIP reader needs, with a Win32 implementation
// (wide-char calls, Windows attributes) and a POSIX one (read-only is a permission).
// Paths are UTF-8. A failing call fills `error` with the system's error text.
namespace framix::zipfs {

// The separator joining a folder and the path of a member below it.
char PathDelimiter();

enum class Lookup { Missing, Found, FoundReadOnly };
Lookup LookUpFile(const std::string& path);

class File {
 public:
  enum class Created { Yes, AlreadyExists, Failed };

  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Others may read and write the file while it is open.
  bool OpenExisting(const std::string& path, bool forWriting, std::string& error);
  // Creates a file that did not exist before, for writing.
  Created CreateNew(const std::string& path, std::string& error);
  // False when a buffered write could not be completed.
  bool Close();

  bool IsOpen() const { return handle_ != kNoHandle; }
  uint64_t Size() const { return size_; }  // as it was when opened
  bool ReadAt(uint64_t offset, uint8_t* out, size_t length) const;
  bool Write(const uint8_t* data, size_t length);

 private:
  static constexpr intptr_t kNoHandle = -1;
  intptr_t handle_ = kNoHandle;
  uint64_t size_ = 0;
};

// Creates the folder and every missing parent; failures are left for the next file
// operation to report.
void CreateFolders(const std::string& path);

// Moves `from` over `to`, replacing a file there unless that file is read-only.
bool RenameOver(const std::string& from, const std::string& to, std::string& error);

void RemoveFile(const std::string& path);

// Bytes the current user may still write on the volume of `path`, or of its nearest
// existing parent when `path` does not exist yet; nothing when the system cannot say.
std::optional<uint64_t> FreeSpace(const std::string& path);

// Sets the archive attribute plus read-only, hidden and system as bits 0-2 of
// `dosAttributes` say; natively only read-only has a meaning.
bool ApplyFileAttributes(const std::string& path, uint32_t dosAttributes);

}  // namespace framix::zipfs
