/*
 * Builds and inspects TIFF and JPEG bytes for tests. BuildTiff writes a header, then IFD0 and
 * optional Exif, GPS and thumbnail directories through PutIfd, patching pointer entries once their
 * targets' offsets are known. The readers take the byte order from the first byte and walk entries
 * with FindEntry and EntryValue. The JPEG helpers insert, list or strip the segments between the
 * start marker and the scan.
 */
#include "image/exif_fixtures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace framix::image::testing {

namespace {

const uint8_t kRealExif[] = {
    0x4d, 0x4d, 0x00, 0x2a, 0x00, 0x00, 0x00, 0x08, 0x00, 0x07, 0x01, 0x12, 0x00, 0x03, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x1a, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x62, 0x01, 0x1b, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x6a, 0x01, 0x28,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01, 0x31, 0x00, 0x02, 0x00, 0x00,
    0x00, 0x22, 0x00, 0x00, 0x00, 0x72, 0x01, 0x32, 0x00, 0x02, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00,
    0x00, 0x94, 0x87, 0x69, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xa8, 0x00, 0x00,
    0x00, 0xd4, 0x00, 0x0a, 0xfc, 0x80, 0x00, 0x00, 0x27, 0x10, 0x00, 0x0a, 0xfc, 0x80, 0x00, 0x00,
    0x27, 0x10, 0x41, 0x64, 0x6f, 0x62, 0x65, 0x20, 0x50, 0x68, 0x6f, 0x74, 0x6f, 0x73, 0x68, 0x6f,
    0x70, 0x20, 0x43, 0x43, 0x20, 0x32, 0x30, 0x31, 0x39, 0x20, 0x28, 0x57, 0x69, 0x6e, 0x64, 0x6f,
    0x77, 0x73, 0x29, 0x00, 0x32, 0x30, 0x32, 0x30, 0x3a, 0x30, 0x31, 0x3a, 0x31, 0x34, 0x20, 0x31,
    0x31, 0x3a, 0x35, 0x33, 0x3a, 0x31, 0x36, 0x00, 0x00, 0x03, 0xa0, 0x01, 0x00, 0x03, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xa0, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x0e, 0x38, 0xa0, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x09, 0x60, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,
};

// Byte order for both writing and reading; when big is set, the most significant byte comes first.
struct Order {
  bool big;
  void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) const {
    b[at + (big ? 0 : 1)] = uint8_t(v >> 8);
    b[at + (big ? 1 : 0)] = uint8_t(v);
  }
  void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) const {
    // The value's i-th byte from the low end lands at at + i, or at at + 3 - i when big.
    for (size_t i = 0; i < 4; ++i) b[at + (big ? 3 - i : i)] = uint8_t(v >> (8 * i));
  }
  uint32_t Get16(const std::vector<uint8_t>& b, size_t at) const {
    return big ? uint32_t(b[at] << 8 | b[at + 1]) : uint32_t(b[at + 1] << 8 | b[at]);
  }
  uint32_t Get32(const std::vector<uint8_t>& b, size_t at) const {
    return big ? (Get16(b, at) << 16 | Get16(b, at + 2)) : (Get16(b, at + 2) << 16 | Get16(b, at));
  }
};

// Bytes a field's values occupy: two each for type 3, four each for types 4 and 5, one otherwise.
// Type 5 lists numerator and denominator as separate values.
size_t ValueBytes(const Field& f) {
  switch (f.type) {
    case 3:
      return 2 * f.values.size();
    case 4:
      return 4 * f.values.size();
    case 5:
      return 4 * f.values.size();  // pairs
    default:
      return f.values.size();
  }
}

// The count stored in the entry: a type 5 pair counts once, so values {72, 1} give a count of 1.
uint32_t Count(const Field& f) {
  return uint32_t(f.type == 5 ? f.values.size() / 2 : f.values.size());
}

// Writes an IFD at the end of b, its values after it; returns its offset.
size_t PutIfd(std::vector<uint8_t>& b, const Order& o, const std::vector<Field>& fields) {
  // Pads to an even offset before the directory, and again before each out-of-line value block.
  if (b.size() % 2) b.push_back(0);
  const size_t at = b.size();
  // Reserves the entry count, twelve bytes per entry and a four-byte next-directory offset, which
  // stays zero unless BuildTiff links a thumbnail directory there.
  b.resize(at + 2 + 12 * fields.size() + 4, 0);
  o.Put16(b, at, uint32_t(fields.size()));
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const size_t e = at + 2 + 12 * i;
    o.Put16(b, e, f.tag);
    o.Put16(b, e + 2, f.type);
    o.Put32(b, e + 4, Count(f));
    const size_t bytes = ValueBytes(f);
    size_t v = e + 8;
    // Values over four bytes go to the end of the buffer, and the entry holds their offset.
    // Smaller values sit in the entry from its eighth byte, so a single type 3 value fills the
    // first two of those four bytes.
    if (bytes > 4) {
      if (b.size() % 2) b.push_back(0);
      v = b.size();
      o.Put32(b, e + 8, uint32_t(v));
      // Offsets are kept as indices, so growing the buffer here leaves at and e valid.
      b.resize(v + bytes, 0);
    }
    // Other types keep only each value's low byte.
    for (size_t k = 0; k < f.values.size(); ++k) {
      if (f.type == 3)
        o.Put16(b, v + 2 * k, f.values[k]);
      else if (f.type == 4 || f.type == 5)
        o.Put32(b, v + 4 * k, f.values[k]);
      else
        b[v + k] = uint8_t(f.values[k]);
    }
  }
  return at;
}

std::optional<size_t> FindEntry(const std::vector<uint8_t>& b, const Order& o, size_t ifd,
                                uint16_t tag) {
  const size_t n = o.Get16(b, ifd);
  // Returns the offset of the first entry with the tag, not its value.
  for (size_t i = 0; i < n; ++i)
    if (o.Get16(b, ifd + 2 + 12 * i) == tag) return ifd + 2 + 12 * i;
  return std::nullopt;
}

std::optional<uint32_t> EntryValue(const std::vector<uint8_t>& b, const Order& o, size_t e) {
  switch (o.Get16(b, e + 2)) {
    case 3:
      return o.Get16(b, e + 8);
    case 4:
      return o.Get32(b, e + 8);
    case 5: {
      const size_t at = o.Get32(b, e + 8);
      const uint32_t denominator = o.Get32(b, at + 4);
      if (denominator == 0) return std::nullopt;
      // Rounds the rational half up, so 3/2 gives 2; a zero denominator gives no value.
      return (o.Get32(b, at) + denominator / 2) / denominator;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<uint8_t> RealExifBlock() {
  return {std::begin(kRealExif), std::end(kRealExif)};
}

std::vector<uint8_t> BuildTiff(const TiffLayout& layout) {
  const Order o{layout.bigEndian};
  // Writes the header: the order letters, 42, and IFD0's offset 8, which is where PutIfd starts
  // because the header fills exactly 8 bytes.
  std::vector<uint8_t> b(8, 0);
  b[0] = b[1] = layout.bigEndian ? 'M' : 'I';
  o.Put16(b, 2, 42);
  o.Put32(b, 4, 8);
  std::vector<Field> ifd0 = layout.ifd0;
  // Pointer entries must join IFD0 before it is written, since PutIfd fixes its entry count; their
  // zero values are patched once the target directories exist.
  if (!layout.exif.empty()) ifd0.push_back({0x8769, 4, {0}});
  if (!layout.gps.empty()) ifd0.push_back({0x8825, 4, {0}});
  const size_t ifd0At = PutIfd(b, o, ifd0);
  auto putThumbnail = [&] {
    const size_t ifd1 = PutIfd(
        b, o,
        {{0x0103, 3, {6}}, {0x0201, 4, {0}}, {0x0202, 4, {uint32_t(layout.thumbnail.size())}}});
    // Links IFD1 through IFD0's next-directory slot, just after IFD0's last entry.
    o.Put32(b, ifd0At + 2 + 12 * ifd0.size(), uint32_t(ifd1));
    // The 0x0201 entry receives the offset where the thumbnail bytes are about to be appended.
    o.Put32(b, *FindEntry(b, o, ifd1, 0x0201) + 8, uint32_t(b.size()));
    b.insert(b.end(), layout.thumbnail.begin(), layout.thumbnail.end());
  };
  if (!layout.thumbnail.empty() && !layout.thumbnailLast) putThumbnail();
  if (!layout.exif.empty()) {
    const size_t exif = PutIfd(b, o, layout.exif);
    o.Put32(b, *FindEntry(b, o, ifd0At, 0x8769) + 8, uint32_t(exif));
  }
  // thumbnailLast moves only IFD1 and its bytes after the Exif directory; the GPS directory is
  // written last either way.
  if (!layout.thumbnail.empty() && layout.thumbnailLast) putThumbnail();
  if (!layout.gps.empty()) {
    const size_t gps = PutIfd(b, o, layout.gps);
    o.Put32(b, *FindEntry(b, o, ifd0At, 0x8825) + 8, uint32_t(gps));
  }
  return b;
}

namespace {
std::vector<uint16_t> TagsAt(const std::vector<uint8_t>& tiff, const Order& o, size_t ifd) {
  std::vector<uint16_t> tags;
  for (size_t i = 0, n = o.Get16(tiff, ifd); i < n; ++i)
    tags.push_back(uint16_t(o.Get16(tiff, ifd + 2 + 12 * i)));
  return tags;
}
}  // namespace

std::vector<uint16_t> Ifd0Tags(const std::vector<uint8_t>& tiff) {
  const Order o{tiff[0] == 'M'};
  return TagsAt(tiff, o, o.Get32(tiff, 4));
}

std::vector<uint16_t> ExifIfdTags(const std::vector<uint8_t>& tiff) {
  const Order o{tiff[0] == 'M'};
  const auto pointer = Ifd0Value(tiff, 0x8769);
  return pointer ? TagsAt(tiff, o, *pointer) : std::vector<uint16_t>{};
}

std::vector<uint32_t> Ifd0Values(const std::vector<uint8_t>& tiff, uint16_t tag) {
  const Order o{tiff[0] == 'M'};
  const size_t ifd = o.Get32(tiff, 4);
  std::vector<uint32_t> values;
  // Collects every IFD0 entry with the tag, so a duplicated field yields each of its values;
  // entries EntryValue cannot read are skipped.
  for (size_t i = 0, n = o.Get16(tiff, ifd); i < n; ++i) {
    const size_t e = ifd + 2 + 12 * i;
    if (o.Get16(tiff, e) == tag)
      if (const auto v = EntryValue(tiff, o, e)) values.push_back(*v);
  }
  return values;
}

bool Holds(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
  // True when part occurs as a contiguous run; an empty part matches any non-empty buffer.
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

std::optional<uint32_t> Ifd0Value(const std::vector<uint8_t>& tiff, uint16_t tag) {
  const Order o{tiff[0] == 'M'};
  const auto e = FindEntry(tiff, o, o.Get32(tiff, 4), tag);
  return e ? EntryValue(tiff, o, *e) : std::nullopt;
}

std::optional<uint32_t> ExifIfdValue(const std::vector<uint8_t>& tiff, uint16_t tag) {
  const Order o{tiff[0] == 'M'};
  const auto pointer = Ifd0Value(tiff, 0x8769);
  // Follows IFD0's pointer entry to the Exif directory before looking up the tag.
  if (!pointer) return std::nullopt;
  const auto e = FindEntry(tiff, o, *pointer, tag);
  return e ? EntryValue(tiff, o, *e) : std::nullopt;
}

std::vector<uint8_t> WithOrientation(std::vector<uint8_t> tiff, uint16_t value) {
  const Order o{tiff[0] == 'M'};
  const auto e = FindEntry(tiff, o, o.Get32(tiff, 4), 0x0112);
  if (!e) throw std::logic_error("no Orientation field");
  // Overwrites the first two bytes of the value slot, where a single type 3 value sits, and
  // returns the modified copy.
  o.Put16(tiff, *e + 8, value);
  return tiff;
}

std::vector<uint8_t> WithSegment(const std::vector<uint8_t>& jpeg, uint8_t marker,
                                 const std::vector<uint8_t>& body) {
  // The length field counts its own two bytes but not the marker, so a 10-byte body gives 12.
  const size_t length = body.size() + 2;
  std::vector<uint8_t> out;
  out.reserve(jpeg.size() + length + 2);
  for (const uint8_t b :
       {uint8_t{0xFF}, uint8_t{0xD8}, uint8_t{0xFF}, marker, uint8_t(length >> 8), uint8_t(length)})
    out.push_back(b);
  out.insert(out.end(), body.begin(), body.end());
  // Drops the input's first two bytes, taken as its start marker, so the new segment becomes the
  // first one after it.
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

std::vector<uint8_t> WithExif(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff) {
  // The body is this six-byte prefix followed by the TIFF block, sent out with marker 0xE1.
  std::vector<uint8_t> body{'E', 'x', 'i', 'f', 0, 0};
  body.insert(body.end(), tiff.begin(), tiff.end());
  return WithSegment(jpeg, 0xE1, body);
}

namespace {
// Calls each(marker, segment start, segment end) for the segments before the scan.
template <typename Each>
void ForSegments(const std::vector<uint8_t>& jpeg, Each each) {
  size_t pos = 2;
  // Stops at a byte that is not 0xFF, at marker 0xDA, or when fewer than four bytes remain for a
  // marker and its length.
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA) {
    // end lies just past the segment: the two marker bytes plus the length, which already counts
    // the length field.
    const size_t end = pos + 2 + (size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3]);
    each(jpeg[pos + 1], pos, end);
    pos = end;
  }
}
}  // namespace

std::vector<std::vector<uint8_t>> SegmentBodies(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  std::vector<std::vector<uint8_t>> bodies;
  ForSegments(jpeg, [&](uint8_t m, size_t start, size_t end) {
    // A body starts four bytes in, after the marker and the length.
    if (m == marker)
      bodies.emplace_back(jpeg.begin() + ptrdiff_t(start + 4), jpeg.begin() + ptrdiff_t(end));
  });
  return bodies;
}

std::vector<uint8_t> WithoutSegments(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  std::vector<uint8_t> out;
  out.reserve(jpeg.size());
  out.push_back(0xFF);
  out.push_back(0xD8);
  size_t copied = 2;
  ForSegments(jpeg, [&](uint8_t m, size_t start, size_t end) {
    if (m != marker)
      out.insert(out.end(), jpeg.begin() + ptrdiff_t(start), jpeg.begin() + ptrdiff_t(end));
    // copied advances past every walked segment, kept or not, so everything after the last one,
    // scan included, is appended unchanged.
    copied = end;
  });
  out.insert(out.end(), jpeg.begin() + ptrdiff_t(copied), jpeg.end());
  return out;
}

std::vector<uint8_t> FakeProfile(size_t size, const char* colourSpace) {
  std::vector<uint8_t> p(size);
  // Fills the buffer with a fixed pattern, then copies four bytes of colourSpace to offset 16, so
  // size must be at least 20.
  for (size_t i = 0; i < size; ++i) p[i] = uint8_t(i * 7 + i / 251);
  std::memcpy(p.data() + 16, colourSpace, 4);
  return p;
}

}  // namespace framix::image::testing
