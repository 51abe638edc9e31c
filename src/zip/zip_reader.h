#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace framix {

// Every byte of an archive is read through this one (offset, length) reader, which
// refuses any range that does not lie wholly inside the archive.
class ZipReader {
 public:
  // Fills exactly `length` bytes at `offset`, or returns false.
  using Source = std::function<bool(uint64_t offset, uint8_t* out, size_t length)>;

  ZipReader() = default;
  ZipReader(uint64_t size, Source source) : size_(size), source_(std::move(source)) {}

  // A reader over bytes the caller keeps alive.
  static ZipReader FromMemory(const uint8_t* data, size_t size);

  uint64_t Size() const { return size_; }
  bool Contains(uint64_t offset, uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  bool Read(uint64_t offset, size_t length, uint8_t* out) const;
  bool ReadString(uint64_t offset, size_t length, std::string& out) const;

 private:
  uint64_t size_ = 0;
  Source source_;
};

inline uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace framix
