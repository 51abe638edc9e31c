/*
 * Decompresses a deflated member with zlib's zlib-format inflater by putting a two-byte header in
 * front of the raw data. It then reads input and emits output in 64 KiB pieces until the wanted
 * count is reached, the input runs out or the stream ends. Read failures and zlib errors are
 * thrown as ZipError.
 */
#include "zip/zip_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "zip/zip_error.h"

namespace framix {
namespace {

constexpr size_t kPiece = 65536;

// Owns one z_stream so that inflateEnd runs even when Inflate throws.
class InflateStream {
 public:
  InflateStream() {
    if (inflateInit(&z_) != Z_OK) throw ZipError(zip_text::kInflateError);
  }
  ~InflateStream() { inflateEnd(&z_); }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  z_stream* operator->() { return &z_; }
  z_stream* get() { return &z_; }

 private:
  z_stream z_{};
};

}  // namespace

uint8_t ZipInflater::FlagByte(uint16_t flags) {
  // Example: flags 0 give index 0, level value 2 and flag 0x80. 0x7880 is 30848, remainder 3, so
  // the byte becomes 0x80 + 28 = 0x9C.
  static constexpr uint8_t kLevelBits[] = {2, 3, 1, 0};  // flag bits 1-2: 0, 2, 4, 6
  uint8_t flag = static_cast<uint8_t>(kLevelBits[(flags >> 1) & 3] << 6);
  const unsigned remainder = (0x78u * 256u + flag) % 31u;
  if (remainder != 0) flag = static_cast<uint8_t>(flag + 31 - remainder);
  return flag;
}

uint64_t ZipInflater::Inflate(const ZipReader& reader, uint64_t offset, uint64_t length,
                              uint64_t wanted, const Sink& sink) {
  if (wanted == 0) return 0;
  InflateStream z;
  uint8_t header[2] = {0x78, FlagByte(flags_)};
  std::vector<uint8_t> in(kPiece);
  std::vector<uint8_t> out(kPiece);
  z->next_in = header;
  z->avail_in = sizeof header;
  uint64_t consumed = 0;
  uint64_t produced = 0;
  while (produced < wanted) {
    if (z->avail_in == 0) {
      // When all input is consumed before the wanted count, the short count is returned for the
      // caller to check.
      if (consumed == length) break;
      const size_t piece = static_cast<size_t>(std::min<uint64_t>(kPiece, length - consumed));
      if (!reader.Read(offset + consumed, piece, in.data())) {
        throw ZipError(zip_text::kStreamReadError);
      }
      consumed += piece;
      z->next_in = in.data();
      z->avail_in = static_cast<uInt>(piece);
    }
    const size_t room = static_cast<size_t>(std::min<uint64_t>(kPiece, wanted - produced));
    z->next_out = out.data();
    z->avail_out = static_cast<uInt>(room);
    const uInt inBefore = z->avail_in;
    const int result = inflate(z.get(), Z_NO_FLUSH);
    const size_t got = room - z->avail_out;
    if (got > 0) {
      sink(out.data(), got);
      produced += got;
    }
    // Bytes after the deflate data would be taken for the zlib checksum and fail it;
    // the output is complete by then, so that failure does not count.
    if (produced == wanted || result == Z_STREAM_END) break;
    // With no input taken and no output made while input is still waiting, the loop would repeat
    // forever.
    const bool stuck =
        result == Z_BUF_ERROR && z->avail_in == inBefore && got == 0 && z->avail_in > 0;
    if ((result != Z_OK && result != Z_BUF_ERROR) || stuck) {
      throw ZipError(zip_text::kInflateError);
    }
  }
  return produced;
}

}  // namespace framix
