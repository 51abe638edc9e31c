/*
 * Shared read loop: fills bytes through the read callback, doubling the buffer whenever a file
 * outgrows its size hint, and refuses anything over maxBytes.
 */
#include "platform/file_bytes.h"

namespace framix::platform {

ReadFileResult ReadToEnd(uint64_t sizeHint, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                         const std::function<int64_t(uint8_t* buffer, size_t room)>& read) {
  if (sizeHint > maxBytes) return ReadFileResult::TooLarge;
  // The spare byte lets a file of exactly the hinted size end on a read of 0 without doubling
  // first: a hint of 100 gives room 101, a read of 100, then 0.
  size_t capacity = static_cast<size_t>(sizeHint) + 1;
  bytes.resize(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      if (capacity > maxBytes) {
        bytes.clear();
        return ReadFileResult::TooLarge;
      }
      capacity *= 2;
      bytes.resize(capacity);
    }
    const int64_t got = read(bytes.data() + used, capacity - used);
    if (got < 0) {
      bytes.clear();
      return ReadFileResult::CannotOpen;
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  // Doubling can overshoot the cap, so the bytes actually read are checked against it again.
  if (used > maxBytes) {
    bytes.clear();
    return ReadFileResult::TooLarge;
  }
  bytes.resize(used);
  return ReadFileResult::Ok;
}

}  // namespace framix::platform
