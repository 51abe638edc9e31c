#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Eight bytes of a JPEG's coded data at a time: loaded and stored most significant byte
// first, and searched for the 0xFF bytes that stuffing and markers begin with.
namespace framix::image {

inline uint64_t LoadBig64(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

inline void StoreBig64(uint8_t* at, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(at, &word, sizeof word);
}

// Whether any of the low `bytes` bytes of word is 0xFF. The zero-byte test below is exact
// for the lowest zero byte; a borrow only marks bytes above a true one.
inline bool HasFF(uint64_t word, int bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const uint64_t inverse = ~word;
  const uint64_t low = bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * bytes)) - 1;
  return ((inverse - kOnes) & ~inverse & kHighs & low) != 0;
}

}  // namespace framix::image
