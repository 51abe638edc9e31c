#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace framix::platform {

// Replacing a file failed. what() names the step and the file and ends with the operating
// system's own text, which SystemText() gives alone (the ZIP reader's messages quote it);
// GetCause() says why in a way a message in the user's language can.
class FileError : public std::runtime_error {
 public:
  enum class Step : uint8_t {
    Create,   // no temporary could be made beside the target
    Write,    // the bytes were not all kept, or not flushed to the disk
    Replace,  // the target is read-only, a folder or held open: it cannot be replaced
  };
  enum class Cause : uint8_t {
    ReadOnly,  // the target is a read-only file
    IsFolder,  // a folder has the target's name
    InUse,     // another program holds the target open
    NoAccess,  // the folder takes no new file from this user (or is on read-only media)
    NoFolder,  // the folder is not there
    DiskFull,  // the disk, or the user's share of it, is full
    Other,     // SystemText() says what
  };
  FileError(Step step, const std::string& path, int systemCode, Cause cause);

  Step FailedStep() const { return step_; }
  Cause GetCause() const { return cause_; }
  int SystemCode() const { return systemCode_; }
  const std::string& SystemText() const { return systemText_; }

 private:
  Step step_;
  Cause cause_;
  int systemCode_;
  std::string systemText_;
};

// A new file written beside its target under a temporary name (TemporaryName) and put in
// the target's place, whole, by one rename: work that fails half way (a full disk, an
// encoder error, a target that is read-only or held open) leaves an earlier file of that
// name as it was and nothing of its own behind. The bytes reach the disk before the rename
// (and natively the rename itself after it), so after a power failure the target is the
// earlier file or the new one, never an empty one.
//
// The temporary's name is drawn at random and the file is made only where no file of that
// name is, so names that others put in the folder beforehand (leftovers of a crash, or
// ones laid out to block a save) are passed over, and no one can have opened the new file
// in advance. Natively it is made with the target's permission bits (a new target's:
// those of any new file), so a private file's new content is never readable by more
// people while it is written.
//
// A read-only target is refused, as Windows refuses it: when the file is created and again
// just before the rename. Natively read-only means no owner's write bit, whoever runs the
// program (root may write anything). The new file keeps the target's permission bits
// natively and its hidden and system attributes on Windows (it is marked for archiving, as
// any file just written). Paths are UTF-8; on Windows of any length.
class ReplacingFile {
 public:
  // Creates the temporary. Throws FileError: Create when the folder takes no new file,
  // Replace when the target is read-only.
  explicit ReplacingFile(std::string target);
  // Removes the temporary unless Commit put it in place.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once a write has failed; Commit then throws.
  bool Write(const uint8_t* data, size_t size);
  // Closes the temporary and gives its path, for work that can only name a file (the
  // system's profile functions change a copy of the settings file this way). Write may not
  // be called afterwards; Commit opens the file again.
  const std::string& CloseForEditing();
  // Flushes and closes the temporary and moves it over the target. Throws FileError
  // (Write, Replace); the target is then as it was.
  void Commit();

 private:
  // Platform parts (posix/ and win32/). An int result is 0 or the system's error number.
  static bool IsPathSeparator(char c);
  static bool IsNameTaken(int error);
  // Why a step failed with this error number: the platform's numbers and, where they are
  // ambiguous, what is at the target's path.
  FileError::Cause CauseOf(FileError::Step step, int error) const;
  [[noreturn]] void Fail(FileError::Step step, const std::string& path, int error) const;
  // The most UTF-16 units a temporary's name may take beside a target of this name.
  static size_t TemporaryNameRoom(std::string_view targetName);
  int CreateExclusive(const std::string& path);
  int Reopen();
  int RefuseReadOnlyTarget() const;
  // Refuses a read-only target and gives the temporary the target's mode or attributes.
  int MatchTarget();
  int FlushAndClose();
  int MoveOverTarget();
  void CloseAndRemove();

  std::string target_;
  std::string folder_;  // with its trailing separator; empty for the current folder
  std::string temporary_;
  intptr_t handle_ = -1;
  int writeError_ = 0;
  bool committed_ = false;
};

// The temporary's name made of `random`: "~", hex digits of it, ".tmp" — sixteen digits
// where the room allows. With less room (`room` UTF-16 units, the target's own name's
// length on Windows, so that the temporary fits wherever the target fits) fewer digits,
// and below thirteen units no ".tmp"; a room of one gives "~" alone.
std::string TemporaryName(uint64_t random, size_t room);

}  // namespace framix::platform
