#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace framix::platform {

enum class ReadFileResult : uint8_t { Ok, Missing, CannotOpen, TooLarge };

// Files above this are refused rather than read into memory: no photo this program can
// decode comes near it, and a huge file of anything else must not exhaust memory.
inline constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

// Who else may have the file open while it is read. A photo another program still has open
// must load all the same; a file whose bytes are checked before they are used is read with
// nobody writing to it.
enum class Sharing : uint8_t { WithWriters, ReadersOnly };

// Reads the whole file named by a UTF-8 path into bytes (replacing their contents). Missing:
// the file is not there; a folder, a file held open without sharing, or an
// error while reading is CannotOpen. On anything but Ok the bytes are empty.
ReadFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes = kMaxFileBytes,
                             Sharing sharing = Sharing::WithWriters);

// The reading loop both systems share. The size is a hint only: a file that grows while it
// is read is read to its end, up to the cap. read(buffer, room) returns the bytes it read,
// 0 at the end of the file, or a negative number on an error.
ReadFileResult ReadToEnd(uint64_t sizeHint, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                         const std::function<int64_t(uint8_t* buffer, size_t room)>& read);

}  // namespace framix::platform
