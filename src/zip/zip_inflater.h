#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "zip/zip_reader.h"

namespace framix {

// Inflates a member's raw deflate data by handing zlib a zlib stream: two computed
// header bytes, then the data. The stream's trailing checksum is never reached; the
// member's CRC-32 is the caller's check.
class ZipInflater {
 public:
  using Sink = std::function<void(const uint8_t* data, size_t size)>;

  // The header's second byte for general-purpose flags `flags`: level bits from flag
  // bits 1-2, no dictionary, check bits making the pair a multiple of 31.
  static uint8_t FlagByte(uint16_t flags);

  explicit ZipInflater(uint16_t flags) : flags_(flags) {}

  // Inflates the `length` bytes at `offset` and passes at most `wanted` bytes of output
  // to `sink` in pieces, so memory stays small whatever size a member declares.
  // Returns the count that came out before the wanted count or the input ran out.
  // Throws ZipError "Error" on corrupt data.
  uint64_t Inflate(const ZipReader& reader, uint64_t offset, uint64_t length, uint64_t wanted,
                   const Sink& sink);

 private:
  uint16_t flags_;
};

}  // namespace framix
