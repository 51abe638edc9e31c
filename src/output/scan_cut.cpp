#include "output/scan_cut.h"

#include <algorithm>
#include <array>

#include "image/coded_words.h"

namespace framix::output {

namespace {

constexpr uint8_t kMarkerStart = 0xFF, kSoi = 0xD8, kEoi = 0xD9, kApp0 = 0xE0;
constexpr int kMaxDcCategory = 11;

using image::HasFF;
using image::LoadBig64;
using image::StoreBig64;

// Bits written as coded data into out: a 0xFF byte is followed by a stuffed zero.
class StuffingWriter {
 public:
  explicit StuffingWriter(std::vector<uint8_t>& out) : out_(out), used_(out.size()) {}

  // The low n bits of bits, n <= 56.
  void Put(uint64_t bits, int n) {
    acc_ = acc_ << n | (bits & ((uint64_t(1) << n) - 1));
    count_ += n;
    if (count_ < 8) return;
    const int bytes = count_ / 8;
    count_ %= 8;
    const uint64_t word = acc_ >> count_;
    // Room for the bytes and a stuffed zero after each.
    if (out_.size() - used_ < 16)
      out_.resize(std::max({out_.capacity(), out_.size() * 2, size_t{4096}}));
    uint8_t* at = out_.data() + used_;
    if (!HasFF(word, bytes)) {
      StoreBig64(at, word << (64 - 8 * bytes));
      used_ += size_t(bytes);
      return;
    }
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
      const auto b = uint8_t(word >> shift);
      out_[used_++] = b;
      if (b == kMarkerStart) out_[used_++] = 0;
    }
  }
  // Copies the coded bytes [at, end) of the file whole, dropping the zero after each 0xFF.
  // The bits not yet written stay as many, so each byte out is the bits before it and the
  // next byte shifted by that many; seven at a time where no 0xFF is met either way.
  void PutWholeBytes(std::span<const uint8_t> file, size_t at, size_t end) {
    constexpr size_t kRun = 7;
    constexpr uint64_t kRunMask = (uint64_t(1) << 56) - 1;
    // Room for every byte stuffed, at worst.
    if (out_.size() - used_ < 2 * (end - at) + 16)
      out_.resize(std::max({out_.capacity(), out_.size() * 2, used_ + 2 * (end - at) + 16}));
    uint8_t* dst = out_.data() + used_;
    const int r = count_;
    uint64_t pending = acc_;
    // The plain copy reads a whole word: it stops a word short of the file's end.
    const size_t readable = std::min(end, file.size() >= 8 ? file.size() - 7 : 0);
    while (at < end) {
      if (at + kRun <= readable) {
        const uint64_t bits = LoadBig64(file.data() + at) >> 8;
        if (!HasFF(bits, kRun)) {
          const uint64_t made = ((pending << (56 - r)) | (bits >> r)) & kRunMask;
          if (!HasFF(made, kRun)) {
            StoreBig64(dst, made << 8);
            dst += kRun;
          } else {
            for (int shift = 48; shift >= 0; shift -= 8) {
              *dst++ = uint8_t(made >> shift);
              if (dst[-1] == kMarkerStart) *dst++ = 0;
            }
          }
          pending = bits;
          at += kRun;
          continue;
        }
      }
      const uint8_t b = file[at];
      *dst++ = uint8_t((pending << (8 - r)) | (b >> r));
      if (dst[-1] == kMarkerStart) *dst++ = 0;
      pending = b;
      at += b == kMarkerStart ? 2 : 1;
    }
    used_ = size_t(dst - out_.data());
    acc_ = pending;
  }
  // Ends the data on a byte, its last bits ones, and out at the last byte written.
  void Finish() {
    if (count_ > 0) Put(0xFF, 8 - count_);
    out_.resize(used_);
  }

 private:
  std::vector<uint8_t>& out_;
  size_t used_;  // out_ is larger while it is written
  uint64_t acc_ = 0;
  int count_ = 0;  // bits in acc_ not yet written, at its low end; under 8 between calls
};

// Copies the coded bits [from, to) of the file: stuffed zeros are dropped on the way in and
// put back on the way out, wherever the bits now fall. False when the positions do not lie
// in the file's data as the index said.
bool CopyBits(std::span<const uint8_t> file, image::BitPosition from, image::BitPosition to,
              StuffingWriter& out) {
  if (to < from) return false;
  size_t at = size_t(from >> 3);
  const size_t end = size_t(to >> 3);
  const int skip = int(from & 7), tail = int(to & 7);
  if (end >= file.size() && !(end == file.size() && tail == 0)) return false;
  if (at == end) {
    if (tail > skip) out.Put(uint64_t(file[at] >> (8 - tail)), tail - skip);
    return true;
  }
  if (skip > 0) {
    out.Put(file[at], 8 - skip);
    at += file[at] == kMarkerStart ? 2 : 1;
  }
  // The bytes from at must end at end: a 0xFF just before it would take them past it, to a
  // position inside a stuffed pair, which the index never gives.
  if (at > end || (at < end && file[end - 1] == kMarkerStart)) return false;
  out.PutWholeBytes(file, at, end);
  if (tail > 0) out.Put(uint64_t(file[end] >> (8 - tail)), tail);
  return true;
}

int Category(int value) {
  int magnitude = value < 0 ? -value : value, category = 0;
  while (magnitude > 0) magnitude >>= 1, ++category;
  return category;
}

// Writes a DC difference in the table's code; false when it has none for its size.
bool PutDc(const image::HuffmanTable& table, int difference, StuffingWriter& out) {
  const int category = Category(difference);
  if (category > kMaxDcCategory || table.codeLength[size_t(category)] == 0) return false;
  out.Put(table.code[size_t(category)], table.codeLength[size_t(category)]);
  if (category > 0) out.Put(uint32_t(difference < 0 ? difference - 1 : difference), category);
  return true;
}

void PutSegment(std::vector<uint8_t>& out, uint8_t marker, std::span<const uint8_t> body) {
  const size_t length = body.size() + 2;
  out.insert(out.end(), {kMarkerStart, marker, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), body.begin(), body.end());
}

void PutHeaders(std::span<const uint8_t> file, const image::JpegScanLayout& l,
                const image::SourceRect& rect, const std::vector<image::JpegSegment>& segments,
                std::vector<uint8_t>& out) {
  out.insert(out.end(), {kMarkerStart, kSoi});
  // libjpeg's JFIF segment: the photo's version and density when it had one.
  PutSegment(out, kApp0,
             std::array<uint8_t, 14>{'J', 'F', 'I', 'F', 0, l.jfifMajor, l.jfifMinor, l.densityUnit,
                                     uint8_t(l.xDensity >> 8), uint8_t(l.xDensity),
                                     uint8_t(l.yDensity >> 8), uint8_t(l.yDensity), 0, 0});
  for (const image::JpegSegment& s : segments) PutSegment(out, s.marker, s.body);
  for (const image::ByteRange& r : l.tableSegments)
    out.insert(out.end(), file.begin() + ptrdiff_t(r.offset),
               file.begin() + ptrdiff_t(r.offset + r.length));
  std::vector<uint8_t> frame{8,
                             uint8_t(rect.height >> 8),
                             uint8_t(rect.height),
                             uint8_t(rect.width >> 8),
                             uint8_t(rect.width),
                             uint8_t(l.components.size())};
  for (const auto& c : l.components)
    frame.insert(frame.end(), {c.id, uint8_t(c.h << 4 | c.v), uint8_t(c.quantTable)});
  PutSegment(out, l.frameMarker, frame);
  out.insert(out.end(), file.begin() + ptrdiff_t(l.scanHeader.offset),
             file.begin() + ptrdiff_t(l.scanHeader.offset + l.scanHeader.length));
}

}  // namespace

std::optional<std::vector<uint8_t>> CutIndexedScan(
    std::span<const uint8_t> file, const image::JpegScanIndex& index, const image::SourceRect& rect,
    const std::vector<image::JpegSegment>& segments) {
  const image::JpegScanLayout& l = index.layout;
  if (rect.x < 0 || rect.y < 0 || rect.width < 1 || rect.height < 1 || rect.x % l.mcuWidth != 0 ||
      rect.y % l.mcuHeight != 0 || rect.x + rect.width > l.width || rect.y + rect.height > l.height)
    return std::nullopt;
  const int left = rect.x / l.mcuWidth, top = rect.y / l.mcuHeight;
  const int wide = (rect.width + l.mcuWidth - 1) / l.mcuWidth;
  const int high = (rect.height + l.mcuHeight - 1) / l.mcuHeight;
  if (top + high > index.rows || l.scanHeader.offset + l.scanHeader.length > file.size())
    return std::nullopt;
  for (const image::ByteRange& r : l.tableSegments)
    if (r.offset + r.length > file.size()) return std::nullopt;

  std::vector<uint8_t> out;
  // The frame's share of the file, and some room for the stuffing that moves.
  const double share = double(wide) * high / (double(l.mcusWide) * l.mcusHigh);
  out.reserve(size_t(double(file.size()) * share * 1.05) + 65536);
  PutHeaders(file, l, rect, segments, out);

  StuffingWriter data(out);
  const size_t n = l.components.size();
  std::array<int, 4> predictor{};  // the crop's, after the MCU written last
  for (int row = top; row < top + high; ++row) {
    const size_t first = size_t(row) * size_t(l.mcusWide) + size_t(left);
    const size_t last = first + size_t(wide) - 1;
    // The row is written in runs that the photo's data holds unbroken: a restart interval
    // ends a run. A run's first MCU had a predictor of its own, which the crop's replaces.
    for (size_t runStart = first; runStart <= last;) {
      size_t runEnd = runStart;
      while (runEnd < last && !index.StartsInterval(runEnd + 1)) ++runEnd;
      const auto codes = image::ReadMcuDcCodes(file, l, index.start[runStart]);
      if (!codes || codes->end != index.End(runStart)) return std::nullopt;
      const bool reset = index.StartsInterval(runStart);
      for (size_t c = 0; c < n; ++c) {
        const int before = reset ? 0 : index.dcAfter[(runStart - 1) * n + c];
        const auto& block = codes->components[c];
        if (!PutDc(l.dc[size_t(l.components[c].dcTable)], before + block.difference - predictor[c],
                   data))
          return std::nullopt;
        const image::BitPosition next = c + 1 < n ? codes->components[c + 1].dcStart : codes->end;
        if (!CopyBits(file, block.dcEnd, next, data)) return std::nullopt;
      }
      if (runEnd > runStart && !CopyBits(file, index.start[runStart + 1], index.End(runEnd), data))
        return std::nullopt;
      for (size_t c = 0; c < n; ++c) predictor[c] = index.dcAfter[runEnd * n + c];
      runStart = runEnd + 1;
    }
  }
  data.Finish();
  out.insert(out.end(), {kMarkerStart, kEoi});
  return out;
}

}  // namespace framix::output
