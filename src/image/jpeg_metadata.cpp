/*
 * Reads the metadata of a JPEG file and splits or joins ICC profiles for APP2 segments.
 * ReadJpegMetadata walks the marker segments from SOI to the first SOS or EOI and sorts each by
 * its marker and leading name into JpegMetadata. It collects the ICC chunks as spans into the file
 * and joins them through AssembleIccProfile at the end, and it parses the EXIF block with ReadExif
 * only after the walk. A truncated or damaged segment stops the walk, which keeps what it had
 * already gathered. IccSegments does the reverse for writing.
 */
#include "image/jpeg_metadata.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace framix::image {

namespace {

// The SOF0..SOF15 range also holds DHT, JPG and DAC, which are no frame headers and are excluded
// where frames are read.
constexpr uint8_t kMarkerStart = 0xFF, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kApp1 = 0xE1,
                  kApp2 = 0xE2, kApp13 = 0xED, kCom = 0xFE, kTem = 0x01, kRst0 = 0xD0, kRst7 = 0xD7,
                  kSof0 = 0xC0, kSof15 = 0xCF, kDht = 0xC4, kJpg = 0xC8, kDac = 0xCC;
// A segment's length counts its own two bytes, so its body is length minus 2.
constexpr size_t kLengthSize = 2;

constexpr std::array<uint8_t, 6> kExifName{'E', 'x', 'i', 'f', 0, 0};
constexpr std::string_view kXmpName("http://ns.adobe.com/xap/1.0/\0", kXmpNameSize);
// Explicit sizes keep the trailing NUL as part of the name: 34 characters plus NUL gives 35, and
// "Photoshop 3.0" plus NUL gives 14.
constexpr std::string_view kExtendedXmpName("http://ns.adobe.com/xmp/extension/\0", 35);
constexpr std::string_view kPhotoshopName("Photoshop 3.0\0", 14);
// An extended XMP chunk after its name: the digest, the full length and the offset.
namespace extended {
// Offsets in the body: the digest at 35, the full length at 67, the offset at 71, the data from
// 75.
constexpr size_t kGuid = kExtendedXmpName.size(), kGuidSize = 32, kLength = kGuid + kGuidSize,
                 kOffset = kLength + 4, kBytes = kOffset + 4;
}
// A frame header: precision, height, width, component count, then 3 bytes a component
// (id, sampling factors, table).
namespace sof {
constexpr size_t kHeight = 1, kWidth = 3, kComponents = 5, kFirst = 6, kComponentSize = 3;
}
constexpr std::array<uint8_t, 12> kIccName{'I', 'C', 'C', '_', 'P', 'R',
                                           'O', 'F', 'I', 'L', 'E', 0};
// An APP2 ICC segment: the name, the chunk's number and the count of chunks.
namespace icc {
// The number sits at 12, the count at 13, and the data starts at 14, which is the 14-byte header
// in kMaxIccChunk.
constexpr size_t kNumber = kIccName.size(), kCount = kNumber + 1, kBytes = kCount + 1;
}
// The ICC profile header.
namespace profile {
// The colour space signature sits at byte 16 of the 128-byte header.
constexpr size_t kColourSpace = 16, kHeaderSize = 128;
}

template <size_t N>
bool StartsWith(std::span<const uint8_t> body, const std::array<uint8_t, N>& name) {
  // The size test comes first, so equal never reads past a short body.
  return body.size() >= N && std::equal(name.begin(), name.end(), body.begin());
}
bool StartsWith(std::span<const uint8_t> body, std::string_view name) {
  return body.size() >= name.size() &&
         std::equal(name.begin(), name.end(), body.begin(),
                    [](char a, uint8_t b) { return uint8_t(a) == b; });
}

uint32_t Big32(std::span<const uint8_t> b, size_t at) {
  // Big-endian read; the caller ensures bytes at to at+3 exist.
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::optional<JpegMetadata::Frame> ReadFrame(uint8_t marker, std::span<const uint8_t> body) {
  // Too short for the component count gives none.
  if (body.size() < sof::kFirst) return std::nullopt;
  JpegMetadata::Frame f;
  f.marker = marker;
  // Height and width are big-endian 16-bit values.
  f.height = body[sof::kHeight] << 8 | body[sof::kHeight + 1];
  f.width = body[sof::kWidth] << 8 | body[sof::kWidth + 1];
  f.components = body[sof::kComponents];
  // The count byte may claim up to 255 components, so the whole list must fit in the body.
  if (body.size() < sof::kFirst + size_t(f.components) * sof::kComponentSize) return std::nullopt;
  for (int c = 0; c < f.components; ++c) {
    const uint8_t factors = body[sof::kFirst + size_t(c) * sof::kComponentSize + 1];
    // High nibble is horizontal, low is vertical: 0x21 gives 2 and 1; the maxima start at 1.
    f.maxHorizontal = std::max(f.maxHorizontal, factors >> 4);
    f.maxVertical = std::max(f.maxVertical, factors & 15);
  }
  return f;
}

}  // namespace

std::optional<std::vector<uint8_t>> AssembleIccProfile(std::span<const IccChunk> chunks) {
  if (chunks.empty()) return std::nullopt;
  const uint8_t count = chunks.front().count;
  // With every number unique and in 1..count, a chunk total equal to count means each number is
  // present, so every slot read below is filled.
  if (count == 0 || chunks.size() != count) return std::nullopt;
  // Indexed by chunk number 1..255; slot 0 stays unused, and a filled slot marks a duplicate.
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
  // Ceiling division: a 70000-byte profile with 65519 bytes a chunk gives 2 chunks, of 65519 and
  // 4481 bytes.
  const size_t count = (profile.size() + kMaxIccChunk - 1) / kMaxIccChunk;
  // Empty gives 0; more than 255 chunks cannot be numbered in one byte.
  if (count == 0 || count > 255) return {};
  std::vector<std::vector<uint8_t>> segments;
  for (size_t i = 0; i < count; ++i) {
    const auto part = profile.subspan(i * kMaxIccChunk,
                                      std::min(kMaxIccChunk, profile.size() - i * kMaxIccChunk));
    std::vector<uint8_t>& s = segments.emplace_back(kIccName.begin(), kIccName.end());
    // Chunks are numbered from 1, as AssembleIccProfile expects.
    s.push_back(uint8_t(i + 1));
    s.push_back(uint8_t(count));
    s.insert(s.end(), part.begin(), part.end());
  }
  return segments;
}

bool IsRgbProfile(std::span<const uint8_t> p) {
  // memcmp only runs once the header is known to be present.
  return p.size() >= profile::kHeaderSize &&
         std::memcmp(p.data() + profile::kColourSpace, "RGB ", 4) == 0;
}

JpegMetadata ReadJpegMetadata(std::span<const uint8_t> file) {
  JpegMetadata meta;
  // A file not starting with SOI yields empty metadata.
  if (file.size() < 2 || file[0] != kMarkerStart || file[1] != kSoi) return meta;
  std::vector<IccChunk> chunks;
  bool haveExif = false, haveXmp = false;
  size_t pos = 2;
  while (pos + 2 <= file.size()) {
    if (file[pos] != kMarkerStart) break;  // not a marker where one must be: damaged
    const uint8_t marker = file[pos + 1];
    // In 0xFF 0xFF, the first byte is fill; one step on, the second is taken as the marker start.
    if (marker == kMarkerStart) {  // a fill byte
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == kSos || marker == kEoi) break;
    // TEM and RST0..RST7 carry no length or body.
    if (marker == kTem || (marker >= kRst0 && marker <= kRst7)) continue;  // no length
    if (pos + kLengthSize > file.size()) break;
    const size_t length = size_t(file[pos]) << 8 | file[pos + 1];
    // After the check above, pos + 2 <= size, so the subtraction cannot wrap; a length past the
    // end means truncation.
    if (length < kLengthSize || length > file.size() - pos) break;
    const auto body = file.subspan(pos + kLengthSize, length - kLengthSize);
    // Only the first EXIF segment is kept; later ones match no branch and are skipped.
    if (marker == kApp1 && !haveExif && StartsWith(body, kExifName)) {
      haveExif = true;
      meta.exif.assign(body.begin() + kExifName.size(), body.end());
      // pos is at the length bytes, so this is the TIFF block's offset in the file.
      meta.exifOffset = pos + kLengthSize + kExifName.size();
    } else if (marker == kApp1 && !haveXmp && StartsWith(body, kXmpName)) {
      haveXmp = true;
      meta.xmp.assign(body.begin() + kXmpName.size(), body.end());
    } else if (marker == kApp1 && StartsWith(body, kExtendedXmpName) &&
               body.size() >= extended::kBytes) {
      ExtendedXmpChunk chunk;
      chunk.guid.assign(body.begin() + extended::kGuid,
                        body.begin() + extended::kGuid + extended::kGuidSize);
      chunk.fullLength = Big32(body, extended::kLength);
      chunk.offset = Big32(body, extended::kOffset);
      chunk.bytes.assign(body.begin() + extended::kBytes, body.end());
      meta.extendedXmp.push_back(std::move(chunk));
    } else if (marker == kApp2 && StartsWith(body, kIccName) && body.size() >= icc::kBytes) {
      // The span points into file; it is joined below, before the function returns.
      chunks.push_back({body[icc::kNumber], body[icc::kCount], body.subspan(icc::kBytes)});
    } else if (marker == kApp13 && StartsWith(body, kPhotoshopName)) {
      meta.photoshop.insert(meta.photoshop.end(), body.begin() + kPhotoshopName.size(), body.end());
    } else if (marker == kCom) {
      meta.comments.emplace_back(body.begin(), body.end());
    } else if (marker >= kSof0 && marker <= kSof15 && marker != kDht && marker != kJpg &&
               marker != kDac && !meta.frame) {
      meta.frame = ReadFrame(marker, body);
    }
    // Skips the length bytes and the body together.
    pos += length;
  }
  if (!meta.exif.empty()) {
    const ExifInfo info = ReadExif(meta.exif);
    if (info.orientation) meta.orientation = *info.orientation;
    if (info.thumbnail) {
      // Shifted by exifOffset so the range is in file bytes, e.g. 30 plus 1000 gives 1030.
      meta.thumbnail = ByteRange{meta.exifOffset + info.thumbnail->offset, info.thumbnail->length};
    }
  }
  // Incomplete or inconsistent chunks leave iccProfile empty.
  if (auto profileBytes = AssembleIccProfile(chunks)) meta.iccProfile = std::move(*profileBytes);
  return meta;
}

}  // namespace framix::image
