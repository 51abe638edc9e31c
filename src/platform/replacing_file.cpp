/*
 * Holds the platform-independent part of ReplacingFile and its errors. The constructor refuses a
 * read-only target, then draws random temporary names beside the target until CreateExclusive
 * makes a file. Commit checks for an earlier write failure, reopens a closed temporary, matches
 * the target's attributes, then flushes and moves the temporary over the target. The platform
 * parts return 0 or a system error number, which Fail throws as a FileError with a cause. The
 * destructor removes the temporary whenever Commit has not finished.
 */
#include "platform/replacing_file.h"

#include <algorithm>
#include <random>

#include "platform/error_text.h"

namespace framix::platform {
namespace {

// A name drawn at random is taken only by chance (or, beside a short name on Windows,
// where few digits fit, by one of few others): this many draws find a free one.
constexpr int kTemporaryNameDraws = 100;
constexpr size_t kMostDigits = 16;
constexpr std::string_view kTemporaryExtension = ".tmp";
// ".tmp" only where at least this many digits fit beside it.
constexpr size_t kLeastDigitsWithExtension = 8;

uint64_t RandomBits() {
  std::random_device random;
  // Each call gives an unsigned int, so two draws are combined to fill 64 bits.
  return (uint64_t{random()} << 32) ^ random();
}

std::string StepText(FileError::Step step, const std::string& path) {
  switch (step) {
    case FileError::Step::Create:
      return "Cannot create a file beside " + path;
    case FileError::Step::Write:
      return "Cannot write " + path;
    case FileError::Step::Replace:
      break;
  }
  return "Cannot replace " + path;
}

}  // namespace

FileError::FileError(Step step, const std::string& path, int systemCode, Cause cause)
    : std::runtime_error(StepText(step, path) + ". " + SystemErrorText(systemCode)),
      step_(step),
      cause_(cause),
      systemCode_(systemCode),
      systemText_(SystemErrorText(systemCode)) {}

void ReplacingFile::Fail(FileError::Step step, const std::string& path, int error) const {
  throw FileError(step, path, error, CauseOf(step, error));
}

std::string TemporaryName(uint64_t random, size_t room) {
  static constexpr char kHex[] = "0123456789abcdef";
  // A room of 13 (1 + 8 + 4) gives "~", eight digits and ".tmp"; a room of 12 gives no extension
  // and eleven digits.
  const bool extension = room >= 1 + kLeastDigitsWithExtension + kTemporaryExtension.size();
  // A room of 0 leaves no digits, so the name is "~" alone.
  const size_t fit = room > 0 ? room - 1 - (extension ? kTemporaryExtension.size() : 0) : 0;
  const size_t digits = std::min(fit, kMostDigits);
  std::string name = "~";
  // Digits come from the low end of `random`, four bits each.
  for (size_t i = 0; i < digits; ++i, random >>= 4) name += kHex[random & 0xF];
  if (extension) name += kTemporaryExtension;
  return name;
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  size_t nameStart = target_.size();
  while (nameStart > 0 && !IsPathSeparator(target_[nameStart - 1])) --nameStart;
  folder_ = target_.substr(0, nameStart);
  const std::string_view name = std::string_view(target_).substr(nameStart);

  if (const int error = RefuseReadOnlyTarget()) {
    Fail(FileError::Step::Replace, target_, error);
  }
  int error = 0;
  const size_t room = TemporaryNameRoom(name);
  // Only a taken name is drawn again; any other error ends the loop at once and is reported as
  // Create.
  for (int draw = 0; draw < kTemporaryNameDraws; ++draw) {
    std::string path = folder_ + TemporaryName(RandomBits(), room);
    error = CreateExclusive(path);
    if (error == 0) {
      temporary_ = std::move(path);
      return;
    }
    if (!IsNameTaken(error)) break;
  }
  Fail(FileError::Step::Create, target_, error);
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) CloseAndRemove();
}

const std::string& ReplacingFile::CloseForEditing() {
  // A write error already kept is not overwritten by the close, so Commit reports the first
  // failure.
  if (handle_ != -1 && writeError_ == 0) writeError_ = FlushAndClose();
  return temporary_;
}

void ReplacingFile::Commit() {
  if (committed_) return;
  // After CloseForEditing the handle is -1, so the temporary is opened again for MatchTarget and
  // the flush.
  if (writeError_ == 0 && handle_ == -1) writeError_ = Reopen();
  if (writeError_ != 0) {
    Fail(FileError::Step::Write, temporary_, writeError_);
  }
  if (const int error = MatchTarget()) {
    Fail(FileError::Step::Replace, target_, error);
  }
  if (const int error = FlushAndClose()) {
    Fail(FileError::Step::Write, temporary_, error);
  }
  // The rename comes only after the bytes are flushed and the handle closed; on any earlier throw
  // committed_ stays false and the destructor deletes the temporary.
  if (const int error = MoveOverTarget()) {
    Fail(FileError::Step::Replace, target_, error);
  }
  committed_ = true;
}

}  // namespace framix::platform
