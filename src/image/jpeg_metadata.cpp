#include "image/jpeg_metadata.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace framix::image {

namespace {

constexpr uint8_t kMarkerStart = 0xFF, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kApp1 = 0xE1,
                  kApp2 = 0xE2, kTem = 0x01, kRst0 = 0xD0, kRst7 = 0xD7;
constexpr size_t kLengthSize = 2;

constexpr std::array<uint8_t, 6> kExifName{'E', 'x', 'i', 'f', 0, 0};
constexpr std::array<uint8_t, 12> kIccName{'I', 'C', 'C', '_', 'P', 'R',
                                           'O', 'F', 'I', 'L', 'E', 0};
// An APP2 ICC segment: the name, the chunk's number and the count of chunks.
namespace icc {
constexpr size_t kNumber = kIccName.size(), kCount = kNumber + 1, kBytes = kCount + 1;
}
// The ICC profile header.
namespace profile {
constexpr size_t kColourSpace = 16, kHeaderSize = 128;
}

template <size_t N>
bool StartsWith(std::span<const uint8_t> body, const std::array<uint8_t, N>& name) {
  return body.size() >= N && std::equal(name.begin(), name.end(), body.begin());
}

}  // namespace

std::optional<std::vector<uint8_t>> AssembleIccProfile(std::span<const IccChunk> chunks) {
  if (chunks.empty()) return std::nullopt;
  const uint8_t count = chunks.front().count;
  if (count == 0 || chunks.size() != count) return std::nullopt;
  std::array<const IccChunk*, 256> byNumber{};
  for (const IccChunk& c : chunks) {
    if (c.count != count || c.number < 1 || c.number > count || byNumber[c.number])
      return std::nullopt;
    byNumber[c.number] = &c;
  }
  std::vector<uint8_t> out;
  for (int n = 1; n <= count; ++n)
    out.insert(out.end(), byNumber[n]->bytes.begin(), byNumber[n]->bytes.end());
  return out;
}

std::vector<std::vector<uint8_t>> IccSegments(std::span<const uint8_t> profile) {
  const size_t count = (profile.size() + kMaxIccChunk - 1) / kMaxIccChunk;
  if (count == 0 || count > 255) return {};
  std::vector<std::vector<uint8_t>> segments;
  for (size_t i = 0; i < count; ++i) {
    const auto part = profile.subspan(i * kMaxIccChunk,
                                      std::min(kMaxIccChunk, profile.size() - i * kMaxIccChunk));
    std::vector<uint8_t>& s = segments.emplace_back(kIccName.begin(), kIccName.end());
    s.push_back(uint8_t(i + 1));
    s.push_back(uint8_t(count));
    s.insert(s.end(), part.begin(), part.end());
  }
  return segments;
}

bool IsRgbProfile(std::span<const uint8_t> p) {
  return p.size() >= profile::kHeaderSize &&
         std::memcmp(p.data() + profile::kColourSpace, "RGB ", 4) == 0;
}

JpegMetadata ReadJpegMetadata(std::span<const uint8_t> file) {
  JpegMetadata meta;
  if (file.size() < 2 || file[0] != kMarkerStart || file[1] != kSoi) return meta;
  std::vector<IccChunk> chunks;
  bool haveExif = false;
  size_t pos = 2;
  while (pos + 2 <= file.size()) {
    if (file[pos] != kMarkerStart) break;  // not a marker where one must be: damaged
    const uint8_t marker = file[pos + 1];
    if (marker == kMarkerStart) {  // a fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == kSos || marker == kEoi) break;
    if (marker == kTem || (marker >= kRst0 && marker <= kRst7)) continue;  // no length
    if (pos + kLengthSize > file.size()) break;
    const size_t length = size_t(file[pos]) << 8 | file[pos + 1];
    if (length < kLengthSize || length > file.size() - pos) break;
    const auto body = file.subspan(pos + kLengthSize, length - kLengthSize);
    if (marker == kApp1 && !haveExif && StartsWith(body, kExifName)) {
      haveExif = true;
      meta.exif.assign(body.begin() + kExifName.size(), body.end());
      meta.exifOffset = pos + kLengthSize + kExifName.size();
    } else if (marker == kApp2 && StartsWith(body, kIccName) && body.size() >= icc::kBytes) {
      chunks.push_back({body[icc::kNumber], body[icc::kCount], body.subspan(icc::kBytes)});
    }
    pos += length;
  }
  if (!meta.exif.empty()) {
    const ExifInfo info = ReadExif(meta.exif);
    if (info.orientation) meta.orientation = *info.orientation;
    if (info.thumbnail) {
      meta.thumbnail = ByteRange{meta.exifOffset + info.thumbnail->offset, info.thumbnail->length};
    }
  }
  if (auto profileBytes = AssembleIccProfile(chunks)) meta.iccProfile = std::move(*profileBytes);
  return meta;
}

}  // namespace framix::image
