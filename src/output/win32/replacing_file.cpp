/*
 * Win32 side of ReplacingFile: it creates the temporary exclusively, writes and closes it, moves
 * it over the target, or deletes it. The handle is kept as an intptr_t, with -1 as none, and
 * AsHandle turns it back into a HANDLE.
 */
#include <windows.h>

#include "output/replacing_file.h"
#include "platform/win32/wide.h"

namespace framix::output {

namespace {

HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

ReplacingFile::Created ReplacingFile::CreateExclusive(const std::string& path) {
  // CREATE_NEW fails instead of opening an existing name, and share mode 0 keeps others out. This
  // lets the caller tell a taken name (NameTaken, so it can try another) from any other refusal.
  const HANDLE h = CreateFileW(platform::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    handle_ = reinterpret_cast<intptr_t>(h);
    return Created::Yes;
  }
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Created::NameTaken
                                                                     : Created::Refused;
}

bool ReplacingFile::Write(const uint8_t* data, size_t size) {
  // Once set, writeFailed_ stays set: later calls write nothing and return false.
  while (size > 0 && !writeFailed_) {
    // WriteFile takes a DWORD count, so large buffers go in pieces of 1 GiB. A partial write
    // advances by the bytes written and loops.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), data, chunk, &written, nullptr) || written == 0) {
      writeFailed_ = true;
      break;
    }
    data += written;
    size -= written;
  }
  return !writeFailed_;
}

bool ReplacingFile::CloseFile() {
  if (handle_ == -1) return true;
  const HANDLE h = AsHandle(handle_);
  // handle_ is cleared before closing, so a second call returns true without closing twice.
  handle_ = -1;
  return CloseHandle(h) != 0;
}

bool ReplacingFile::MoveOverTarget() {
  const std::wstring target = platform::Widen(target_);
  // Windows refuses to replace a read-only file; Wine would replace it, so ask first.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  // Fails, leaving the target alone, when another program holds it open.
  return MoveFileExW(platform::Widen(temporary_).c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

void ReplacingFile::RemoveTemporary() {
  // A temporary that was never named is left alone. DeleteFileW's result is not checked.
  if (!temporary_.empty()) DeleteFileW(platform::Widen(temporary_).c_str());
}

}  // namespace framix::output
