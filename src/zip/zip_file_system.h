#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The few file-system services the ZIP reader needs, with a Win32 implementation
// (wide-char calls, Windows attributes) and a POSIX one (read-only is a permission).
// Paths are UTF-8. A failing call fills `error` with the system's error text. Members are
// written through platform::ReplacingFile.
namespace framix::zipfs {

// The separator joining a folder and the path of a member below it.
char PathDelimiter();

enum class Lookup { Missing, Found, FoundReadOnly };
Lookup LookUpFile(const std::string& path);

// An archive open for reading.
class File {
 public:
  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Others may read and write the file while it is open.
  bool OpenExisting(const std::string& path, bool forWriting, std::string& error);
  bool Close();

  bool IsOpen() const { return handle_ != kNoHandle; }
  uint64_t Size() const { return size_; }  // as it was when opened
  bool ReadAt(uint64_t offset, uint8_t* out, size_t length) const;

 private:
  static constexpr intptr_t kNoHandle = -1;
  intptr_t handle_ = kNoHandle;
  uint64_t size_ = 0;
};

// Creates the folder and every missing parent; failures are left for the next file
// operation to report.
void CreateFolders(const std::string& path);

// Bytes the current user may still write on the volume of `path`, or of its nearest
// existing parent when `path` does not exist yet; nothing when the system cannot say.
std::optional<uint64_t> FreeSpace(const std::string& path);

// Sets the archive attribute plus read-only, hidden and system as bits 0-2 of
// `dosAttributes` say; natively only read-only has a meaning.
bool ApplyFileAttributes(const std::string& path, uint32_t dosAttributes);

}  // namespace framix::zipfs
