#include "image/jpeg_scan_index.h"

#include <algorithm>
#include <cstring>

#include "image/coded_words.h"

namespace framix::image {

namespace {

constexpr uint8_t kMarkerStart = 0xFF, kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kDqt = 0xDB,
                  kDht = 0xC4, kDri = 0xDD, kSof0 = 0xC0, kSof1 = 0xC1, kApp0 = 0xE0, kApp14 = 0xEE,
                  kApp15 = 0xEF, kCom = 0xFE, kRst0 = 0xD0;
constexpr int kBlockSize = 8, kCoefficients = 64, kMaxDcCategory = 11, kMaxAcSize = 10;
constexpr int kFastBits = 9, kMaxCodeLength = 16;
// The DC predictors a component's blocks can carry without libjpeg's 16-bit coefficients
// wrapping.
constexpr int kMaxDc = 32767;

// A frame header: precision, height, width, component count, then 3 bytes a component.
namespace sof {
constexpr size_t kPrecision = 0, kHeight = 1, kWidth = 3, kComponents = 5, kFirst = 6,
                 kComponentSize = 3;
}
// A scan header: component count, 2 bytes a component, then Ss, Se and Ah/Al.
namespace sos {
constexpr size_t kComponents = 0, kFirst = 1, kComponentSize = 2, kTrailerSize = 3;
}
// The JFIF segment after its name: version, density unit, densities.
namespace jfif {
constexpr size_t kMajor = 5, kMinor = 6, kUnit = 7, kX = 8, kY = 10, kMinSize = 14;
}
// The Adobe segment: its transform flag.
namespace adobe {
constexpr size_t kTransform = 11, kMinSize = 12;
}

uint16_t Big16(std::span<const uint8_t> b, size_t at) {
  return uint16_t(b[at] << 8 | b[at + 1]);
}

bool BuildTable(std::span<const uint8_t> counts, std::span<const uint8_t> symbols,
                HuffmanTable& t) {
  t = HuffmanTable{};
  t.defined = true;
  std::copy(symbols.begin(), symbols.end(), t.symbols.begin());
  int code = 0, index = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    const int count = counts[size_t(length - 1)];
    t.valueOffset[size_t(length)] = index - code;
    for (int i = 0; i < count; ++i, ++index, ++code) {
      // A code of all ones, or more codes than the length holds, makes the table unusable.
      if (code >= (1 << length) - 1) return false;
      const uint8_t symbol = symbols[size_t(index)];
      if (t.codeLength[symbol] == 0) {
        t.code[symbol] = uint16_t(code);
        t.codeLength[symbol] = uint8_t(length);
      }
      if (length <= kFastBits) {
        const int shift = kFastBits - length;
        const int run = symbol >> 4, size = symbol & 15;
        // A size of 0 ends the block unless it is a run of 16 zeros.
        const int covers = size > 0 ? run + 1 : run == 15 ? 16 : 0;
        const auto skip = size > kMaxAcSize ? 0 : uint16_t(covers << 5 | (length + size));
        for (int fill = 0; fill < (1 << shift); ++fill) {
          t.fast[size_t((code << shift) | fill)] = uint16_t(length << 8 | symbol);
          t.skip[size_t((code << shift) | fill)] = skip;
        }
      }
    }
    t.maxCode[size_t(length)] = count > 0 ? code - 1 : -1;
    code <<= 1;
  }
  return true;
}

bool ReadTables(std::span<const uint8_t> body, std::array<HuffmanTable, 4>& dc,
                std::array<HuffmanTable, 4>& ac) {
  constexpr size_t kCounts = 16;
  size_t at = 0;
  while (at < body.size()) {
    const int kind = body[at] >> 4, slot = body[at] & 15;
    if (kind > 1 || slot > 3 || body.size() - at < 1 + kCounts) return false;
    const auto counts = body.subspan(at + 1, kCounts);
    size_t total = 0;
    for (const uint8_t c : counts) total += c;
    if (total > 256 || body.size() - at - 1 - kCounts < total) return false;
    if (!BuildTable(counts, body.subspan(at + 1 + kCounts, total),
                    kind == 0 ? dc[size_t(slot)] : ac[size_t(slot)]))
      return false;
    at += 1 + kCounts + total;
  }
  return true;
}

bool ReadQuantisation(std::span<const uint8_t> body, std::array<bool, 4>& defined) {
  size_t at = 0;
  while (at < body.size()) {
    const int precision = body[at] >> 4, slot = body[at] & 15;
    const size_t size = precision == 0 ? 64 : 128;
    if (precision > 1 || slot > 3 || body.size() - at < 1 + size) return false;
    defined[size_t(slot)] = true;
    at += 1 + size;
  }
  return true;
}

// The frame's components and size, for the layouts the cut takes.
bool ReadFrame(std::span<const uint8_t> body, JpegScanLayout& l) {
  if (body.size() < sof::kFirst || body[sof::kPrecision] != 8) return false;
  l.height = Big16(body, sof::kHeight);
  l.width = Big16(body, sof::kWidth);
  const size_t n = body[sof::kComponents];
  if (l.width == 0 || l.height == 0 || (n != 1 && n != 3) ||
      body.size() != sof::kFirst + n * sof::kComponentSize)
    return false;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = sof::kFirst + i * sof::kComponentSize;
    JpegScanLayout::Component c;
    c.id = body[at];
    c.h = body[at + 1] >> 4;
    c.v = body[at + 1] & 15;
    c.quantTable = body[at + 2];
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantTable > 3) return false;
    for (const auto& other : l.components)
      if (other.id == c.id) return false;
    l.components.push_back(c);
  }
  if (n == 1) {
    // A single component is coded in blocks of its own, whatever its factors say.
    l.components[0].h = l.components[0].v = 1;
  } else {
    // Luma in 1 or 2 blocks each way, chroma in one: the samplings cameras and encoders
    // write, and those TurboJPEG's own transform takes.
    const auto& y = l.components[0];
    if (y.h > 2 || y.v > 2) return false;
    for (size_t i = 1; i < n; ++i)
      if (l.components[i].h != 1 || l.components[i].v != 1) return false;
  }
  l.mcuWidth = kBlockSize * l.components[0].h;
  l.mcuHeight = kBlockSize * l.components[0].v;
  l.mcusWide = (l.width + l.mcuWidth - 1) / l.mcuWidth;
  l.mcusHigh = (l.height + l.mcuHeight - 1) / l.mcuHeight;
  return true;
}

bool ReadScan(std::span<const uint8_t> body, JpegScanLayout& l) {
  const size_t n = l.components.size();
  if (body.size() != sos::kFirst + n * sos::kComponentSize + sos::kTrailerSize ||
      body[sos::kComponents] != n)
    return false;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = sos::kFirst + i * sos::kComponentSize;
    auto& c = l.components[i];
    // The scan's order is the frame's: the MCU's blocks come in it.
    if (body[at] != c.id) return false;
    c.dcTable = body[at + 1] >> 4;
    c.acTable = body[at + 1] & 15;
    if (c.dcTable > 3 || c.acTable > 3 || !l.dc[size_t(c.dcTable)].defined ||
        !l.ac[size_t(c.acTable)].defined)
      return false;
  }
  const size_t trailer = sos::kFirst + n * sos::kComponentSize;
  return body[trailer] == 0 && body[trailer + 1] == kCoefficients - 1 && body[trailer + 2] == 0;
}

// The coded data, read bit by bit: stuffed zeros dropped, and zeros given past a marker or
// the file's end, which Overran() then tells of.
class ScanBits {
 public:
  ScanBits(std::span<const uint8_t> file, BitPosition at)
      : data_(file.data()), size_(file.size()), next_(size_t(at >> 3)) {
    Fill();
    const int skip = int(at & 7);
    if (skip > 0) Skip(skip);
  }

  // The next symbol of the table's codes; -1 for bits that are no code of it.
  int Decode(const HuffmanTable& t) {
    if (count_ < 32) Fill();
    if (const uint16_t e = t.fast[size_t(acc_ >> (count_ - kFastBits)) & ((1u << kFastBits) - 1)]) {
      count_ -= e >> 8;
      return e & 0xFF;
    }
    for (int length = kFastBits + 1; length <= kMaxCodeLength; ++length) {
      const int32_t code = int32_t((acc_ >> (count_ - length)) & ((1u << length) - 1));
      if (code <= t.maxCode[size_t(length)]) {
        count_ -= length;
        const int32_t index = t.valueOffset[size_t(length)] + code;
        return index >= 0 && index < 256 ? t.symbols[size_t(index)] : -1;
      }
    }
    return -1;
  }
  // The skip table's entry for the next bits (HuffmanTable::skip).
  uint16_t PeekSkip(const HuffmanTable& t) {
    if (count_ < 32) Fill();
    return t.skip[size_t(acc_ >> (count_ - kFastBits)) & ((1u << kFastBits) - 1)];
  }
  // The next n bits (n <= 16), which Decode has left in the buffer.
  int Bits(int n) {
    count_ -= n;
    return int((acc_ >> count_) & ((1u << n) - 1));
  }
  void Skip(int n) { count_ -= n; }
  bool Overran() const { return count_ < 8 * padding_; }

  // The position of the next bit; valid unless Overran.
  BitPosition Position() const {
    const int unread = count_ - 8 * padding_;
    if (loaded_ == 0) return BitPosition(next_) * 8;
    if (unread == 0) {
      const size_t last = ring_[(loaded_ - 1) & kRingMask];
      return BitPosition(last + (data_[last] == kMarkerStart ? 2 : 1)) * 8;
    }
    const size_t back = size_t(unread + 7) / 8;
    return BitPosition(ring_[(loaded_ - back) & kRingMask]) * 8 + BitPosition((8 - unread % 8) % 8);
  }

 private:
  static constexpr size_t kRingMask = 15;

  void Fill() {
    while (count_ <= 56) {
      // Whole bytes at once where none is 0xFF.
      const int room = (63 - count_) / 8;
      if (!ended_ && room > 0 && next_ + 8 <= size_) {
        const uint64_t word = LoadBig64(data_ + next_) >> (64 - 8 * room);
        if (!HasFF(word, room)) {
          acc_ = acc_ << (8 * room) | word;
          count_ += 8 * room;
          for (int i = 0; i < room; ++i) ring_[loaded_++ & kRingMask] = next_++;
          continue;
        }
      }
      uint8_t b = 0;
      if (ended_ || next_ >= size_) {
        ended_ = true;
        ++padding_;
      } else {
        b = data_[next_];
        if (b == kMarkerStart && (next_ + 1 >= size_ || data_[next_ + 1] != 0)) {
          ended_ = true;
          continue;
        }
        ring_[loaded_++ & kRingMask] = next_;
        next_ += b == kMarkerStart ? 2 : 1;
      }
      acc_ = acc_ << 8 | b;
      count_ += 8;
    }
  }

  const uint8_t* data_;
  size_t size_, next_;
  uint64_t acc_ = 0;
  int count_ = 0;    // bits in acc_ not yet read, at its low end
  int padding_ = 0;  // bytes of zeros given past the data's end
  bool ended_ = false;
  // The file offsets of the last coded bytes loaded: Position finds the unread ones there.
  std::array<size_t, kRingMask + 1> ring_{};
  size_t loaded_ = 0;
};

int Extend(int bits, int size) {
  return bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
}

// Reads a DC difference; false for bits that are none.
bool ReadDc(ScanBits& bits, const HuffmanTable& dc, int& difference) {
  const int category = bits.Decode(dc);
  if (category < 0 || category > kMaxDcCategory) return false;
  difference = category > 0 ? Extend(bits.Bits(category), category) : 0;
  return true;
}

// Reads a block's AC codes. False for data that libjpeg would read otherwise or only with a
// warning: a bad code, a run past the block's end, a size beyond 8-bit samples.
bool ReadAc(ScanBits& bits, const HuffmanTable& ac) {
  for (int k = 1; k < kCoefficients;) {
    if (const uint16_t e = bits.PeekSkip(ac)) {
      bits.Skip(e & 31);
      const int covers = e >> 5;
      if (covers == 0) break;  // end of block
      k += covers;
      if (k > kCoefficients) return false;
      continue;
    }
    const int symbol = bits.Decode(ac);
    if (symbol < 0) return false;
    const int run = symbol >> 4, size = symbol & 15;
    if (size == 0) {
      if (run != 15) break;  // end of block
      k += 16;
      if (k > kCoefficients) return false;
      continue;
    }
    if (size > kMaxAcSize) return false;
    k += run;
    if (k >= kCoefficients) return false;
    bits.Skip(size);
    ++k;
  }
  return true;
}

bool ReadBlock(ScanBits& bits, const HuffmanTable& dc, const HuffmanTable& ac, int& difference) {
  return ReadDc(bits, dc, difference) && ReadAc(bits, ac);
}

int BlocksOf(const JpegScanLayout::Component& c) {
  return c.h * c.v;
}

// The byte after the data that ends at end: its last byte's unused bits are padding.
size_t ByteAfter(std::span<const uint8_t> file, BitPosition end) {
  size_t at = size_t(end >> 3);
  if ((end & 7) != 0 && at < file.size()) at += file[at] == kMarkerStart ? 2 : 1;
  return at;
}

// The marker right after the data that ends at end (fill bytes allowed before it), and
// where the bytes after it start; none when anything else comes first.
std::optional<std::pair<uint8_t, size_t>> MarkerAfter(std::span<const uint8_t> file,
                                                      BitPosition end) {
  size_t at = ByteAfter(file, end);
  if (at >= file.size() || file[at] != kMarkerStart) return std::nullopt;
  while (at + 1 < file.size() && file[at + 1] == kMarkerStart) ++at;
  if (at + 1 >= file.size()) return std::nullopt;
  return std::pair{file[at + 1], at + 2};
}

}  // namespace

std::optional<JpegScanLayout> ReadScanLayout(std::span<const uint8_t> file) {
  if (file.size() < 4 || file[0] != kMarkerStart || file[1] != kSoi) return std::nullopt;
  JpegScanLayout l;
  std::array<bool, 4> quantDefined{};
  bool frame = false, adobe = false;
  uint8_t adobeTransform = 0;
  size_t at = 2;
  while (true) {
    if (file.size() - at < 4 || file[at] != kMarkerStart) return std::nullopt;
    const uint8_t marker = file[at + 1];
    if (marker == kMarkerStart) {  // a fill byte
      ++at;
      continue;
    }
    const size_t length = Big16(file, at + 2);
    if (length < 2 || file.size() - at - 2 < length) return std::nullopt;
    const auto body = file.subspan(at + 4, length - 2);
    const ByteRange whole{at, length + 2};
    if (marker == kDqt) {
      if (!ReadQuantisation(body, quantDefined)) return std::nullopt;
      l.tableSegments.push_back(whole);
    } else if (marker == kDht) {
      if (!ReadTables(body, l.dc, l.ac)) return std::nullopt;
      l.tableSegments.push_back(whole);
    } else if (marker == kSof0 || marker == kSof1) {
      if (frame || !ReadFrame(body, l)) return std::nullopt;
      l.frameMarker = marker;
      frame = true;
    } else if (marker == kDri) {
      if (body.size() != 2) return std::nullopt;
      l.restartInterval = Big16(body, 0);
    } else if (marker == kSos) {
      if (!frame || !ReadScan(body, l)) return std::nullopt;
      l.scanHeader = whole;
      l.dataStart = at + 2 + length;
      break;
    } else if (marker == kApp0) {
      if (!l.jfif && body.size() >= jfif::kMinSize && std::memcmp(body.data(), "JFIF", 5) == 0) {
        l.jfif = true;
        l.jfifMajor = body[jfif::kMajor];
        l.jfifMinor = body[jfif::kMinor];
        l.densityUnit = body[jfif::kUnit];
        l.xDensity = Big16(body, jfif::kX);
        l.yDensity = Big16(body, jfif::kY);
      }
    } else if (marker == kApp14) {
      if (!adobe && body.size() >= adobe::kMinSize && std::memcmp(body.data(), "Adobe", 5) == 0) {
        adobe = true;
        adobeTransform = body[adobe::kTransform];
      }
    } else if (!(marker > kApp0 && marker <= kApp15) && marker != kCom) {
      // Other codings, arithmetic conditioning, a second frame, markers out of place.
      return std::nullopt;
    }
    at += 2 + length;
  }
  for (const auto& c : l.components)
    if (!quantDefined[size_t(c.quantTable)]) return std::nullopt;
  // Three components are YCbCr as libjpeg takes them: JFIF says so; otherwise an Adobe
  // transform of 0, or the component names R, G, B, make them RGB.
  if (l.components.size() == 3 && !l.jfif) {
    if (adobe && adobeTransform == 0) return std::nullopt;
    if (!adobe && l.components[0].id == 'R' && l.components[1].id == 'G' &&
        l.components[2].id == 'B')
      return std::nullopt;
  }
  if (l.jfif && l.jfifMajor != 1 && l.jfifMajor != 2) l.jfifMajor = 1, l.jfifMinor = 1;
  return l;
}

std::optional<JpegScanIndex> IndexJpegScan(std::span<const uint8_t> file, JpegScanLayout layout,
                                           int rows) {
  if (layout.components.empty() || layout.mcusWide <= 0 || layout.dataStart > file.size())
    return std::nullopt;
  JpegScanIndex index;
  index.layout = std::move(layout);
  const JpegScanLayout& l = index.layout;
  index.rows = std::clamp(rows, 0, l.mcusHigh);
  const bool whole = index.rows == l.mcusHigh;
  const size_t mcus = size_t(index.rows) * size_t(l.mcusWide);
  const size_t n = l.components.size();
  int blocks = 0;
  for (const auto& c : l.components) blocks += BlocksOf(c);
  // Every block takes 2 bits at least: a claimed size the data cannot hold fails long
  // before this much is reached.
  const size_t plausible = std::min(mcus, file.size() * 4 / size_t(blocks) + 1);
  index.start.reserve(plausible);
  index.dcAfter.reserve(plausible * n);

  ScanBits bits(file, BitPosition(l.dataStart) * 8);
  std::array<int, 4> dc{};
  for (size_t mcu = 0; mcu < mcus; ++mcu) {
    if (mcu > 0 && index.StartsInterval(mcu)) {
      const BitPosition end = bits.Position();
      index.lastEnd.push_back(end);
      const auto marker = MarkerAfter(file, end);
      const size_t interval = index.Interval(mcu);
      if (!marker || marker->first != kRst0 + (interval - 1) % 8) return std::nullopt;
      bits = ScanBits(file, BitPosition(marker->second) * 8);
      dc = {};
    }
    index.start.push_back(bits.Position());
    for (size_t c = 0; c < n; ++c) {
      const auto& comp = l.components[c];
      const HuffmanTable& dcTable = l.dc[size_t(comp.dcTable)];
      const HuffmanTable& acTable = l.ac[size_t(comp.acTable)];
      for (int b = BlocksOf(comp); b > 0; --b) {
        int difference = 0;
        if (!ReadBlock(bits, dcTable, acTable, difference)) return std::nullopt;
        dc[c] += difference;
        if (dc[c] > kMaxDc || dc[c] < -kMaxDc) return std::nullopt;
      }
      index.dcAfter.push_back(int16_t(dc[c]));
    }
    if (bits.Overran()) return std::nullopt;
  }
  const BitPosition end = bits.Position();
  index.lastEnd.push_back(end);
  if (whole) {
    const auto marker = MarkerAfter(file, end);
    if (!marker || marker->first != kEoi) return std::nullopt;
  }
  return index;
}

std::optional<McuDcCodes> ReadMcuDcCodes(std::span<const uint8_t> file,
                                         const JpegScanLayout& layout, BitPosition at) {
  if (at >> 3 >= file.size()) return std::nullopt;
  ScanBits bits(file, at);
  McuDcCodes out;
  for (const auto& comp : layout.components) {
    const HuffmanTable& dcTable = layout.dc[size_t(comp.dcTable)];
    const HuffmanTable& acTable = layout.ac[size_t(comp.acTable)];
    McuDcCodes::FirstBlock first;
    first.dcStart = bits.Position();
    if (!ReadDc(bits, dcTable, first.difference)) return std::nullopt;
    first.dcEnd = bits.Position();
    if (!ReadAc(bits, acTable)) return std::nullopt;
    for (int b = BlocksOf(comp) - 1; b > 0; --b) {
      int difference = 0;
      if (!ReadBlock(bits, dcTable, acTable, difference)) return std::nullopt;
    }
    out.components.push_back(first);
    if (bits.Overran()) return std::nullopt;
  }
  out.end = bits.Position();
  return out;
}

}  // namespace framix::image
