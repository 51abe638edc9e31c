/*
 * Holds the platform-independent part of ReplacingFile: choosing the temporary name, committing,
 * and removing the temporary on destruction unless committed.
 */
#include "output/replacing_file.h"

namespace framix::output {

namespace {

constexpr int kTemporaryNames = 1000;

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  // The loop tries "<target>.1.tmp" through "<target>.1000.tmp"; a taken name moves on to the next
  // number, while any other refusal ends the search.
  for (int n = 1; n <= kTemporaryNames; ++n) {
    std::string name = target_ + "." + std::to_string(n) + ".tmp";
    const Created created = CreateExclusive(name);
    if (created == Created::Yes) {
      temporary_ = std::move(name);
      return;
    }
    if (created == Created::Refused) break;
  }
  throw WriteError("Cannot create a file beside " + target_);
}

ReplacingFile::~ReplacingFile() {
  if (committed_) return;
  CloseFile();
  RemoveTemporary();
}

void ReplacingFile::Commit() {
  const bool closed = CloseFile();
  // The file is closed first even after a failed write. Since committed_ stays false on a throw,
  // the destructor removes the temporary.
  if (writeFailed_ || !closed) throw WriteError("Cannot write " + temporary_);
  if (!MoveOverTarget()) throw WriteError("Cannot replace " + target_);
  committed_ = true;
}

}  // namespace framix::output
