/*
 * Tests ZipInflater, which inflates raw deflate data read through a ZipReader and hands the output
 * to a callback. The tests cover the zlib header byte it derives from member flags, where
 * inflation stops, and the error on corrupt data.
 */
#include "zip/zip_inflater.h"

#include <gtest/gtest.h>

#include <optional>

#include "zip/zip_error.h"
#include "zip/zip_test_support.h"

namespace framix {
namespace {

using ziptest::Bytes;
using ziptest::RawDeflate;

TEST(ZipInflater, HeaderByteFromFlagBits) {
  // Only flag bits 1 and 2 choose the byte, as the last case with bits 0, 3 and 11 set shows. Each
  // byte follows 0x78 to form a zlib header whose 16-bit value is a multiple of 31, with the
  // preset-dictionary bit clear.
  const std::pair<uint16_t, uint8_t> cases[] = {
      {0, 0x9C}, {2, 0xDA}, {4, 0x5E}, {6, 0x01}, {1 | 8 | 0x800, 0x9C}};
  for (const auto& [flags, expected] : cases) {
    const uint8_t flag = ZipInflater::FlagByte(flags);
    EXPECT_EQ(flag, expected) << "flags " << flags;
    EXPECT_EQ((0x78 * 256 + flag) % 31, 0) << "flags " << flags;
    EXPECT_EQ(flag & 0x20, 0) << "no dictionary";
  }
}

struct Inflated {
  uint64_t produced = 0;
  std::string out;
  size_t largestPiece = 0;
};

// Inflates all of raw from offset 0, collecting the output and the largest piece passed in a
// single callback.
Inflated InflateAll(const std::string& raw, uint64_t wanted, uint16_t flags = 0) {
  const ZipReader reader =
      ZipReader::FromMemory(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
  Inflated result;
  result.produced = ZipInflater(flags).Inflate(
      reader, 0, raw.size(), wanted, [&](const uint8_t* data, size_t size) {
        result.out.append(reinterpret_cast<const char*>(data), size);
        result.largestPiece = std::max(result.largestPiece, size);
      });
  return result;
}

TEST(ZipInflater, StopsAtTheWantedCountOrTheEndOfInput) {
  const std::string data = Bytes(200000, 1) + std::string(300000, 'z');
  struct Case {
    const char* name;
    std::string source;  // what the output is a prefix of
    std::string raw;
    uint64_t wanted;
    std::optional<uint64_t> produced;  // none: some, but fewer than wanted
  };
  // Inflation stops at whichever comes first: wanted bytes produced, or the end of the deflate
  // stream or of the input. Bytes after the stream are left unread. In every case, pieces are at
  // most 65536 bytes.
  const Case cases[] = {
      {"whole member", data, RawDeflate(data), data.size(), data.size()},
      {"wanted count reached first", data, RawDeflate(data), 1000, 1000},
      {"4 GiB wanted, little there", "short", RawDeflate("short"), 0xFFFFFFFFu, 5},
      {"input cut short", data, RawDeflate(data).substr(0, 1000), data.size(), std::nullopt},
      {"bytes after the deflate data", "abc", RawDeflate("abc") + "PK\x03\x04 next", 3, 3},
      {"nothing wanted", "abc", RawDeflate("abc"), 0, 0},
  };
  for (const Case& c : cases) {
    const Inflated result = InflateAll(c.raw, c.wanted);
    if (c.produced) {
      EXPECT_EQ(result.produced, *c.produced) << c.name;
    } else {
      EXPECT_LT(result.produced, c.wanted) << c.name;
    }
    EXPECT_EQ(result.out.size(), result.produced) << c.name;
    EXPECT_EQ(result.out, c.source.substr(0, result.out.size())) << c.name;
    EXPECT_LE(result.largestPiece, 65536u) << c.name;
  }
}

TEST(ZipInflater, CorruptDataFailsWithError) {
  std::string raw = RawDeflate(Bytes(5000, 2));
  raw[0] = static_cast<char>(0xFF);  // reserved block type
  try {
    InflateAll(raw, 5000);
    FAIL() << "no error";
  } catch (const ZipError& e) {
    EXPECT_STREQ(e.what(), "Error");
  }
}

}  // namespace
}  // namespace framix
