#include "platform/replacing_file.h"

#include "format/utf16_length.h"
#include "platform/error_text.h"

namespace framix::platform {
namespace {

// Leftovers of earlier crashes are skipped; far fewer than this are ever found.
constexpr int kTemporaryNames = 100;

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

FileError::FileError(Step step, const std::string& path, std::string systemText)
    : std::runtime_error(StepText(step, path) + ". " + systemText),
      step_(step),
      systemText_(std::move(systemText)) {}

std::string TemporaryName(std::string_view targetName, int n) {
  const size_t room = format::Utf16Length(targetName);
  const std::string number = std::to_string(n);
  if (("~" + number + ".tmp").size() <= room) return "~" + number + ".tmp";
  if (("~" + number).size() <= room) return "~" + number;
  return n == 1 ? "~" : "";
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  size_t nameStart = target_.size();
  while (nameStart > 0 && !IsPathSeparator(target_[nameStart - 1])) --nameStart;
  folder_ = target_.substr(0, nameStart);
  const std::string_view name = std::string_view(target_).substr(nameStart);

  if (const int error = RefuseReadOnlyTarget()) {
    throw FileError(FileError::Step::Replace, target_, SystemErrorText(error));
  }
  int error = 0;
  for (int n = 1; n <= kTemporaryNames; ++n) {
    const std::string temporaryName = TemporaryName(name, n);
    if (temporaryName.empty()) break;
    std::string path = folder_ + temporaryName;
    error = CreateExclusive(path);
    if (error == 0) {
      temporary_ = std::move(path);
      return;
    }
    if (!IsNameTaken(error)) break;
  }
  throw FileError(FileError::Step::Create, target_, SystemErrorText(error));
}

ReplacingFile::~ReplacingFile() {
  if (!committed_) CloseAndRemove();
}

void ReplacingFile::Commit() {
  if (committed_) return;
  if (writeError_ != 0) {
    throw FileError(FileError::Step::Write, temporary_, SystemErrorText(writeError_));
  }
  if (const int error = MatchTarget()) {
    throw FileError(FileError::Step::Replace, target_, SystemErrorText(error));
  }
  if (const int error = FlushAndClose()) {
    throw FileError(FileError::Step::Write, temporary_, SystemErrorText(error));
  }
  if (const int error = MoveOverTarget()) {
    throw FileError(FileError::Step::Replace, target_, SystemErrorText(error));
  }
  committed_ = true;
}

}  // namespace framix::platform
