#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace framix::platform {

// Replacing a file failed. what() names the step and the file and ends with the operating
// system's own text, which SystemText() gives alone (the ZIP reader's messages quote it).
class FileError : public std::runtime_error {
 public:
  enum class Step : uint8_t {
    Create,   // no temporary could be made beside the target
    Write,    // the bytes were not all kept, or not flushed to the disk
    Replace,  // the target is read-only, a folder or held open: it cannot be replaced
  };
  FileError(Step step, const std::string& path, std::string systemText);

  Step FailedStep() const { return step_; }
  const std::string& SystemText() const { return systemText_; }

 private:
  Step step_;
  std::string systemText_;
};

// A new file written beside its target under a temporary name (TemporaryName) and put in
// the target's place, whole, by one rename: work that fails half way (a full disk, an
// encoder error, a target that is read-only or held open) leaves an earlier file of that
// name as it was and nothing of its own behind. The bytes reach the disk before the rename
// (and natively the rename itself after it), so after a power failure the target is the
// earlier file or the new one, never an empty one.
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
  // Flushes and closes the temporary and moves it over the target. Throws FileError
  // (Write, Replace); the target is then as it was.
  void Commit();

 private:
  // Platform parts (posix/ and win32/). An int result is 0 or the system's error number.
  static bool IsPathSeparator(char c);
  static bool IsNameTaken(int error);
  int CreateExclusive(const std::string& path);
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

// The n-th name (n from 1) tried for the temporary beside a target named targetName:
// "~<n>.tmp"; "~<n>" where the target's own name is shorter than that; "~" (n = 1 only) for
// a name of one character. Empty when there is no n-th name. So the temporary's path is
// never longer than the target's and fits wherever the target fits (255 characters a name,
// MAX_PATH without the long-path prefix). Lengths are counted in UTF-16 units, Windows'
// measure, which never exceeds the UTF-8 bytes the native systems count.
std::string TemporaryName(std::string_view targetName, int n);

}  // namespace framix::platform
