#include "image/exif.h"

#include <algorithm>
#include <array>

namespace framix::image {

namespace {

// The TIFF header at the block's start.
namespace header {
constexpr size_t kByteOrder = 0, kMagic = 2, kIfd0Offset = 4, kSize = 8;
}
// One 12-byte IFD entry; an IFD is a 2-byte count, the entries, and a 4-byte link to the
// next IFD.
namespace entry {
constexpr size_t kTag = 0, kType = 2, kCount = 4, kValue = 8, kSize = 12;
}
constexpr size_t kIfdCountSize = 2, kIfdLinkSize = 4, kInlineValueSize = 4;

namespace tag {
constexpr uint16_t kOrientation = 0x0112, kXResolution = 0x011A, kYResolution = 0x011B,
                   kResolutionUnit = 0x0128, kThumbnailOffset = 0x0201, kThumbnailLength = 0x0202,
                   kExifIfd = 0x8769, kGpsIfd = 0x8825, kMakerNote = 0x927C,
                   kPixelXDimension = 0xA002, kPixelYDimension = 0xA003, kInteropIfd = 0xA005,
                   kBodySerialNumber = 0xA431, kLensSerialNumber = 0xA435,
                   kCameraSerialNumber = 0xC62F;
}
namespace type {
constexpr uint16_t kShort = 3, kLong = 4, kRational = 5, kIfd = 13;
}
constexpr uint16_t kInches = 2;

// Bytes per value of each TIFF type; 0 for a type this reader does not know, whose values
// it cannot place.
uint64_t TypeSize(uint16_t t) {
  static constexpr std::array<uint8_t, 14> kSizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  return t < kSizes.size() ? kSizes[t] : 0;
}

class Block {
 public:
  Block(std::span<const uint8_t> bytes, bool bigEndian) : b_(bytes), big_(bigEndian) {}
  size_t Size() const { return b_.size(); }
  bool Has(uint64_t offset, uint64_t length) const {
    return offset <= b_.size() && length <= b_.size() - offset;
  }
  // Callers check Has first.
  uint16_t U16(size_t at) const {
    return big_ ? uint16_t(b_[at] << 8 | b_[at + 1]) : uint16_t(b_[at + 1] << 8 | b_[at]);
  }
  uint32_t U32(size_t at) const {
    const uint32_t a = b_[at], b = b_[at + 1], c = b_[at + 2], d = b_[at + 3];
    return big_ ? (a << 24 | b << 16 | c << 8 | d) : (d << 24 | c << 16 | b << 8 | a);
  }
  uint8_t At(size_t at) const { return b_[at]; }
  bool BigEndian() const { return big_; }

 private:
  std::span<const uint8_t> b_;
  bool big_;
};

struct Entry {
  size_t at = 0;  // the entry's own offset
  uint16_t tag = 0, type = 0;
  uint32_t count = 0;
  // Where the value lies, when its type is known and it lies inside the block.
  std::optional<ByteRange> value;
  bool Inline() const { return value && value->offset == at + entry::kValue; }
};

struct Ifd {
  size_t offset = 0;
  ByteRange extent;   // count, entries and (when present) the link
  size_t linkAt = 0;  // 0: the block ends before the link
  uint32_t next = 0;
  std::vector<Entry> entries;

  const Entry* Find(uint16_t t) const {
    for (const Entry& e : entries)
      if (e.tag == t) return &e;
    return nullptr;
  }
};

bool Overlap(const ByteRange& a, const ByteRange& b) {
  return a.offset < b.offset + b.length && b.offset < a.offset + a.length;
}

std::optional<Block> OpenBlock(std::span<const uint8_t> tiff, uint32_t& ifd0) {
  if (tiff.size() < header::kSize) return std::nullopt;
  bool big;
  if (tiff[header::kByteOrder] == 'M' && tiff[header::kByteOrder + 1] == 'M') {
    big = true;
  } else if (tiff[header::kByteOrder] == 'I' && tiff[header::kByteOrder + 1] == 'I') {
    big = false;
  } else {
    return std::nullopt;
  }
  Block block(tiff, big);
  if (block.U16(header::kMagic) != 42) return std::nullopt;
  ifd0 = block.U32(header::kIfd0Offset);
  return block;
}

std::optional<Ifd> ReadIfd(const Block& b, uint64_t offset) {
  // Offset 0 means "none"; nothing may start inside the header.
  if (offset < header::kSize || !b.Has(offset, kIfdCountSize)) return std::nullopt;
  Ifd ifd;
  ifd.offset = size_t(offset);
  const size_t count = b.U16(ifd.offset);
  const size_t entries = ifd.offset + kIfdCountSize;
  if (!b.Has(entries, count * entry::kSize)) return std::nullopt;
  const size_t link = entries + count * entry::kSize;
  ifd.extent = {ifd.offset, link - ifd.offset};
  if (b.Has(link, kIfdLinkSize)) {
    ifd.linkAt = link;
    ifd.next = b.U32(link);
    ifd.extent.length += kIfdLinkSize;
  }
  ifd.entries.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Entry e;
    e.at = entries + i * entry::kSize;
    e.tag = b.U16(e.at + entry::kTag);
    e.type = b.U16(e.at + entry::kType);
    e.count = b.U32(e.at + entry::kCount);
    const uint64_t size = TypeSize(e.type) * e.count;  // at most 8 * (2^32 - 1): no overflow
    if (TypeSize(e.type) != 0) {
      if (size <= kInlineValueSize) {
        e.value = ByteRange{e.at + entry::kValue, size_t(size)};
      } else if (const uint32_t at = b.U32(e.at + entry::kValue); b.Has(at, size)) {
        e.value = ByteRange{at, size_t(size)};
      }
    }
    ifd.entries.push_back(e);
  }
  return ifd;
}

// The value of a one-value SHORT or LONG entry.
std::optional<uint32_t> SingleInteger(const Block& b, const Entry* e) {
  if (!e || e->count != 1 || !e->value) return std::nullopt;
  if (e->type == type::kShort) return b.U16(e->value->offset);
  if (e->type == type::kLong || e->type == type::kIfd) return b.U32(e->value->offset);
  return std::nullopt;
}

// An IFD an entry of parent points at; none when it is missing, damaged, or overlaps one of
// the IFDs already taken (a loop or an alias).
std::optional<Ifd> SubIfd(const Block& b, const Ifd& parent, uint16_t pointerTag,
                          std::initializer_list<const Ifd*> taken) {
  const auto offset = SingleInteger(b, parent.Find(pointerTag));
  if (!offset) return std::nullopt;
  auto ifd = ReadIfd(b, *offset);
  if (!ifd) return std::nullopt;
  for (const Ifd* other : taken)
    if (other && Overlap(ifd->extent, other->extent)) return std::nullopt;
  return ifd;
}

// The IFDs this program walks, and which bytes each part of the block uses.
struct Layout {
  Ifd ifd0;
  std::optional<Ifd> exif, gps, interop, ifd1;
  std::optional<ByteRange> thumbnail;
  // Whether the GPS IFD and the maker notes stay with the crop.
  bool keepsPlace = true;

  explicit Layout(const Block& b, Ifd first, ExifDetail detail = ExifDetail::Whole)
      : ifd0(std::move(first)), keepsPlace(detail == ExifDetail::Whole) {
    exif = SubIfd(b, ifd0, tag::kExifIfd, {&ifd0});
    gps = SubIfd(b, ifd0, tag::kGpsIfd, {&ifd0, exif ? &*exif : nullptr});
    if (exif) interop = SubIfd(b, *exif, tag::kInteropIfd, {&ifd0, &*exif});
    if (ifd0.next != 0) {
      ifd1 = ReadIfd(b, ifd0.next);
      for (const Ifd* other : Walked()) {
        if (ifd1 && other && Overlap(ifd1->extent, other->extent)) ifd1.reset();
      }
    }
    if (ifd1) {
      const auto offset = SingleInteger(b, ifd1->Find(tag::kThumbnailOffset));
      const auto length = SingleInteger(b, ifd1->Find(tag::kThumbnailLength));
      // A JPEG of at least its two start bytes, inside the block.
      if (offset && length && *length >= 2 && b.Has(*offset, *length) && b.At(*offset) == 0xFF &&
          b.At(*offset + 1) == 0xD8) {
        thumbnail = ByteRange{*offset, *length};
      }
    }
  }

  static const Ifd* Ptr(const std::optional<Ifd>& ifd) { return ifd ? &*ifd : nullptr; }
  // The IFDs walked, some of them null.
  std::array<const Ifd*, 4> All() const { return {&ifd0, Ptr(exif), Ptr(gps), Ptr(interop)}; }
  // The IFDs that stay, some of them null.
  std::array<const Ifd*, 4> Walked() const {
    return {&ifd0, Ptr(exif), keepsPlace ? Ptr(gps) : nullptr, Ptr(interop)};
  }

  // A part of the block in use: the header or an IFD (tag 0), or the value of a tag.
  struct Use {
    ByteRange range;
    uint16_t tag;
  };
  // What the kept IFDs use: their own bytes and their values' (maker notes among them).
  std::vector<Use> Uses() const {
    std::vector<Use> uses{{{0, header::kSize}, 0}};
    for (const Ifd* ifd : Walked()) {
      if (!ifd) continue;
      uses.push_back({ifd->extent, 0});
      for (const Entry& e : ifd->entries) {
        const bool dropped = !keepsPlace && ifd == Ptr(exif) && e.tag == tag::kMakerNote;
        if (e.value && !e.Inline() && !dropped) uses.push_back({*e.value, e.tag});
      }
    }
    return uses;
  }
  std::vector<ByteRange> Kept() const {
    std::vector<ByteRange> ranges;
    for (const Use& u : Uses()) ranges.push_back(u.range);
    return ranges;
  }

  // What goes: the thumbnail with IFD1, and the place and maker notes when they do not stay.
  std::vector<ByteRange> Dropped() const {
    std::vector<ByteRange> ranges;
    auto ifdWithValues = [&](const Ifd& ifd) {
      ranges.push_back(ifd.extent);
      for (const Entry& e : ifd.entries)
        if (e.value && !e.Inline()) ranges.push_back(*e.value);
    };
    if (ifd1) ifdWithValues(*ifd1);
    if (thumbnail) ranges.push_back(*thumbnail);
    if (!keepsPlace) {
      if (gps) ifdWithValues(*gps);
      for (const Entry* note : MakerNotes())
        if (note->value && !note->Inline()) ranges.push_back(*note->value);
    }
    return ranges;
  }

  std::vector<const Entry*> MakerNotes() const {
    std::vector<const Entry*> notes;
    if (exif)
      for (const Entry& e : exif->entries)
        if (e.tag == tag::kMakerNote) notes.push_back(&e);
    return notes;
  }
};

// Where a JPEG stream that starts at `at` ends (one past its EOI marker), looked for no
// further than `end`: past its segments, then the first FF D9 of its entropy-coded data.
// `end` when it does not end before.
size_t JpegStreamEnd(std::span<const uint8_t> b, size_t at, size_t end) {
  size_t pos = at + 2;
  while (pos + 4 <= end && b[pos] == 0xFF) {
    const uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {
      ++pos;
      continue;
    }
    if (marker == 0xD9) return pos + 2;
    const size_t length = size_t(b[pos + 2]) << 8 | b[pos + 3];
    pos += 2 + length;
    if (marker == 0xDA) break;
  }
  for (; pos + 1 < end; ++pos)
    if (b[pos] == 0xFF && b[pos + 1] == 0xD9) return pos + 2;
  return end;
}

// A value to give a tag: one SHORT, LONG or RATIONAL.
struct NewValue {
  uint16_t tag, type;
  uint32_t a, b = 1;  // a RATIONAL's numerator and denominator; a, for the others
};

class Writer {
 public:
  Writer(std::vector<uint8_t>& out, bool big) : out_(out), big_(big) {}
  void U16(size_t at, uint16_t v) {
    out_[at + (big_ ? 0 : 1)] = uint8_t(v >> 8);
    out_[at + (big_ ? 1 : 0)] = uint8_t(v);
  }
  void U32(size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) out_[at + (big_ ? 3 - i : i)] = uint8_t(v >> (8 * i));
  }
  // The 12 bytes of an entry whose value lies inline.
  void InlineEntry(size_t at, const NewValue& v) {
    U16(at + entry::kTag, v.tag);
    U16(at + entry::kType, v.type);
    U32(at + entry::kCount, 1);
    U32(at + entry::kValue, 0);
    if (v.type == type::kShort)
      U16(at + entry::kValue, uint16_t(v.a));
    else
      U32(at + entry::kValue, v.a);
  }
  void Rational(size_t at, const NewValue& v) {
    U32(at, v.a);
    U32(at + 4, v.b);
  }

 private:
  std::vector<uint8_t>& out_;
  bool big_;
};

class Rewriter {
 public:
  Rewriter(const Block& b, std::span<const uint8_t> tiff, const Layout& layout)
      : layout_(layout), out_(tiff.begin(), tiff.end()), w_(out_, b.BigEndian()) {}

  // Writes each value over the old one where the tag is there with room for it. Returns the
  // values that need the IFD written anew.
  // Every entry of the tag is written: a reader may take any one of them where an IFD
  // repeats a tag.
  std::vector<NewValue> Patch(const Ifd& ifd, const std::vector<NewValue>& values) {
    std::vector<NewValue> left;
    for (const NewValue& v : values) {
      std::vector<const Entry*> found;
      for (const Entry& e : ifd.entries)
        if (e.tag == v.tag) found.push_back(&e);
      const bool fits =
          !found.empty() && std::all_of(found.begin(), found.end(), [&](const Entry* e) {
            return v.type != type::kRational || (e->type == type::kRational && e->count == 1 &&
                                                 e->value && SafeToOverwrite(*e->value));
          });
      if (!fits) {
        left.push_back(v);
        continue;
      }
      for (const Entry* e : found) {
        if (v.type != type::kRational)
          w_.InlineEntry(e->at, v);
        else
          w_.Rational(e->value->offset, v);
      }
    }
    return left;
  }

  // Zeroes the values of the serial numbers of camera and lens where no other part of the
  // block uses their bytes. Returns the tags whose values could not be zeroed so, for their
  // entries to go instead: in IFD0, then in the Exif IFD.
  std::pair<std::vector<uint16_t>, std::vector<uint16_t>> BlankSerials() {
    std::pair<std::vector<uint16_t>, std::vector<uint16_t>> left;
    const std::vector<Layout::Use> uses = layout_.Uses();
    for (const Ifd* ifd : {&layout_.ifd0, Layout::Ptr(layout_.exif)}) {
      if (!ifd) continue;
      for (const Entry& e : ifd->entries) {
        if (e.tag != tag::kBodySerialNumber && e.tag != tag::kLensSerialNumber &&
            e.tag != tag::kCameraSerialNumber)
          continue;
        const bool shared =
            e.value && !e.Inline() &&
            std::any_of(uses.begin(), uses.end(), [&](const Layout::Use& u) {
              return Overlap(u.range, *e.value) && !(u.tag == e.tag && u.range == *e.value);
            });
        if (e.value && !shared) {
          std::fill_n(out_.begin() + ptrdiff_t(e.value->offset), e.value->length, 0);
        } else {
          auto& list = ifd == &layout_.ifd0 ? left.first : left.second;
          if (std::find(list.begin(), list.end(), e.tag) == list.end()) list.push_back(e.tag);
        }
      }
    }
    return left;
  }

  // Zeroes every JPEG stream (from FF D8 FF to its end) in the maker notes and in the bytes
  // below `end` that no kept part uses: cameras keep previews of the whole photo there.
  void BlankPreviews(size_t end) {
    end = std::min(end, out_.size());
    // Everything but the structure and the values of other tags: the maker notes, and the
    // bytes no part uses.
    std::vector<ByteRange> used;
    for (const Layout::Use& u : layout_.Uses())
      if (u.tag != tag::kMakerNote) used.push_back(u.range);
    std::sort(used.begin(), used.end(),
              [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
    std::vector<ByteRange> regions;
    size_t pos = 0;
    for (const ByteRange& u : used) {
      if (u.offset > pos && pos < end) regions.push_back({pos, std::min(u.offset, end) - pos});
      pos = std::max(pos, u.offset + u.length);
    }
    if (pos < end) regions.push_back({pos, end - pos});
    for (const ByteRange& r : regions) {
      const size_t stop = r.offset + r.length;
      for (size_t i = r.offset; i + 3 <= stop; ++i) {
        if (out_[i] != 0xFF || out_[i + 1] != 0xD8 || out_[i + 2] != 0xFF) continue;
        const size_t streamEnd = JpegStreamEnd(out_, i, stop);
        std::fill(out_.begin() + ptrdiff_t(i), out_.begin() + ptrdiff_t(streamEnd), 0);
        i = streamEnd - 1;
      }
    }
  }

  // Drops IFD1 and what else goes: the link to IFD1 is cleared, the bytes are cut off where
  // they end the block (with nothing but zeros between them) and zeroed elsewhere when no
  // kept part uses them.
  void DropUnused() {
    if (layout_.ifd0.linkAt != 0) w_.U32(layout_.ifd0.linkAt, 0);
    std::vector<ByteRange> dropped = layout_.Dropped();
    if (dropped.empty()) return;
    const std::vector<ByteRange> kept = layout_.Kept();
    std::sort(dropped.begin(), dropped.end(),
              [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
    size_t keptEnd = 0;
    for (const ByteRange& r : kept) keptEnd = std::max(keptEnd, r.offset + r.length);
    const size_t cut = dropped.front().offset;
    if (cut >= keptEnd && OnlyZerosOutside(dropped, cut)) {
      out_.resize(cut);
      return;
    }
    for (const ByteRange& r : dropped) {
      if (std::none_of(kept.begin(), kept.end(), [&](const ByteRange& k) { return Overlap(r, k); }))
        std::fill_n(out_.begin() + ptrdiff_t(r.offset), r.length, 0);
    }
  }

  // Writes ifd anew at the end with values in place of its entries of the same tags and
  // without the removed tags, and returns its offset. Old entries are copied as they are,
  // so their values stay where they were.
  size_t Append(const Ifd* ifd, const std::vector<NewValue>& values,
                const std::vector<uint16_t>& removed = {}) {
    if (out_.size() % 2 != 0) out_.push_back(0);
    struct Slot {
      uint16_t tag;
      size_t from;  // an old entry's offset, or
      const NewValue* value;
    };
    std::vector<Slot> slots;
    if (ifd) {
      for (const Entry& e : ifd->entries) {
        const bool replaced = std::any_of(values.begin(), values.end(),
                                          [&](const NewValue& v) { return v.tag == e.tag; });
        const bool gone = std::find(removed.begin(), removed.end(), e.tag) != removed.end();
        if (!replaced && !gone) slots.push_back({e.tag, e.at, nullptr});
      }
    }
    for (const NewValue& v : values) {
      // One entry per tag even where the old IFD repeated one.
      if (std::none_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.tag == v.tag; }))
        slots.push_back({v.tag, 0, &v});
    }
    std::stable_sort(slots.begin(), slots.end(),
                     [](const Slot& x, const Slot& y) { return x.tag < y.tag; });
    const size_t at = out_.size();
    size_t data = at + kIfdCountSize + slots.size() * entry::kSize + kIfdLinkSize;
    size_t rationals = 0;
    for (const Slot& s : slots) rationals += s.value && s.value->type == type::kRational;
    out_.resize(data + rationals * 8, 0);
    w_.U16(at, uint16_t(slots.size()));  // a block of 64 KiB holds fewer entries
    size_t e = at + kIfdCountSize;
    for (const Slot& s : slots) {
      if (!s.value) {
        std::copy_n(out_.begin() + ptrdiff_t(s.from), entry::kSize, out_.begin() + ptrdiff_t(e));
      } else if (s.value->type != type::kRational) {
        w_.InlineEntry(e, *s.value);
      } else {
        w_.U16(e + entry::kTag, s.value->tag);
        w_.U16(e + entry::kType, type::kRational);
        w_.U32(e + entry::kCount, 1);
        w_.U32(e + entry::kValue, uint32_t(data));
        w_.Rational(data, *s.value);
        data += 8;
      }
      e += entry::kSize;
    }
    return at;  // the link after the entries stays 0
  }

  std::vector<uint8_t>& Out() { return out_; }

 private:
  // A resolution may be written over its old value where no other part of the block uses
  // those bytes (the two resolutions may share theirs), and nothing that goes with the
  // thumbnail lies there.
  bool SafeToOverwrite(const ByteRange& r) const {
    for (const ByteRange& x : layout_.Dropped())
      if (Overlap(r, x)) return false;
    for (const Layout::Use& u : layout_.Uses()) {
      const bool resolution = u.tag == tag::kXResolution || u.tag == tag::kYResolution;
      if (Overlap(r, u.range) && !(resolution && u.range == r)) return false;
    }
    return true;
  }

  bool OnlyZerosOutside(const std::vector<ByteRange>& sorted, size_t from) const {
    size_t pos = from;
    auto zeros = [&](size_t end) {
      return std::all_of(out_.begin() + ptrdiff_t(pos), out_.begin() + ptrdiff_t(end),
                         [](uint8_t c) { return c == 0; });
    };
    for (const ByteRange& r : sorted) {
      if (r.offset > pos && !zeros(r.offset)) return false;
      pos = std::max(pos, r.offset + r.length);
    }
    return pos >= out_.size() || zeros(out_.size());
  }

  const Layout& layout_;
  std::vector<uint8_t> out_;
  Writer w_;
};

}  // namespace

ExifInfo ReadExif(std::span<const uint8_t> tiff) {
  ExifInfo info;
  uint32_t ifd0Offset = 0;
  const auto block = OpenBlock(tiff, ifd0Offset);
  if (!block) return info;
  auto ifd0 = ReadIfd(*block, ifd0Offset);
  if (!ifd0) return info;
  const Entry* o = ifd0->Find(tag::kOrientation);
  if (o && o->type == type::kShort && o->count == 1 && o->value)
    info.orientation = OrientationFromTag(block->U16(o->value->offset));
  const Layout layout(*block, std::move(*ifd0));
  info.thumbnail = layout.thumbnail;
  return info;
}

namespace {

// A new block of IFD0 alone, in the photo's byte order: Orientation 1 and the resolution,
// the chosen one or the photo's.
std::optional<std::vector<uint8_t>> OrientationAndResolutionBlock(const Block& b, const Ifd& ifd0,
                                                                  const ExifForCrop& crop) {
  std::vector<NewValue> values{{tag::kOrientation, type::kShort, 1}};
  if (crop.dotsPerInch) {
    values.push_back({tag::kXResolution, type::kRational, *crop.dotsPerInch, 1});
    values.push_back({tag::kYResolution, type::kRational, *crop.dotsPerInch, 1});
    values.push_back({tag::kResolutionUnit, type::kShort, kInches});
  } else {
    for (const uint16_t t : {tag::kXResolution, tag::kYResolution}) {
      const Entry* e = ifd0.Find(t);
      if (e && e->type == type::kRational && e->count == 1 && e->value)
        values.push_back(
            {t, type::kRational, b.U32(e->value->offset), b.U32(e->value->offset + 4)});
    }
    if (const auto unit = SingleInteger(b, ifd0.Find(tag::kResolutionUnit));
        unit && ifd0.Find(tag::kResolutionUnit)->type == type::kShort)
      values.push_back({tag::kResolutionUnit, type::kShort, *unit});
  }
  std::vector<uint8_t> out(header::kSize, 0);
  Writer w(out, b.BigEndian());
  out[0] = out[1] = b.BigEndian() ? 'M' : 'I';
  w.U16(header::kMagic, 42);
  w.U32(header::kIfd0Offset, header::kSize);
  size_t data = header::kSize + kIfdCountSize + values.size() * entry::kSize + kIfdLinkSize;
  out.resize(data + 8 * values.size(), 0);
  w.U16(header::kSize, uint16_t(values.size()));
  size_t e = header::kSize + kIfdCountSize;
  for (const NewValue& v : values) {
    if (v.type == type::kRational) {
      w.U16(e + entry::kTag, v.tag);
      w.U16(e + entry::kType, v.type);
      w.U32(e + entry::kCount, 1);
      w.U32(e + entry::kValue, uint32_t(data));
      w.Rational(data, v);
      data += 8;
    } else {
      w.InlineEntry(e, v);
    }
    e += entry::kSize;
  }
  out.resize(data);
  return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> RewriteExifForCrop(std::span<const uint8_t> tiff,
                                                       const ExifForCrop& crop) {
  uint32_t ifd0Offset = 0;
  auto block = OpenBlock(tiff, ifd0Offset);
  if (!block || tiff.size() > kMaxExifBlock) return std::nullopt;
  auto ifd0 = ReadIfd(*block, ifd0Offset);
  if (!ifd0) return std::nullopt;
  if (crop.detail == ExifDetail::OrientationAndResolution)
    return OrientationAndResolutionBlock(*block, *ifd0, crop);

  // An IFD whose link the block's end cuts off gets a link of 0 of its own: bytes written
  // after the end would otherwise be read as a link to the next IFD.
  std::vector<uint8_t> padded;
  {
    const Layout first(*block, *ifd0);
    size_t need = tiff.size();
    for (const Ifd* ifd : first.All())
      if (ifd && ifd->linkAt == 0)
        need = std::max(need, ifd->extent.offset + ifd->extent.length + kIfdLinkSize);
    if (need > tiff.size()) {
      padded.assign(tiff.begin(), tiff.end());
      for (const Ifd* ifd : first.All()) {
        if (ifd && ifd->linkAt == 0)
          std::fill(padded.begin() + ptrdiff_t(ifd->extent.offset + ifd->extent.length),
                    padded.end(), 0);
      }
      padded.resize(need, 0);
      tiff = padded;
      block = OpenBlock(tiff, ifd0Offset);
      ifd0 = block ? ReadIfd(*block, ifd0Offset) : std::nullopt;
    }
  }
  if (!block || !ifd0) return std::nullopt;
  Ifd first = std::move(*ifd0);
  const Layout layout(*block, std::move(first), crop.detail);
  Rewriter r(*block, tiff, layout);

  std::vector<NewValue> ifd0Values{{tag::kOrientation, type::kShort, 1}};
  if (crop.dotsPerInch) {
    ifd0Values.push_back({tag::kXResolution, type::kRational, *crop.dotsPerInch, 1});
    ifd0Values.push_back({tag::kYResolution, type::kRational, *crop.dotsPerInch, 1});
    ifd0Values.push_back({tag::kResolutionUnit, type::kShort, kInches});
  }
  const std::vector<NewValue> exifValues{{tag::kPixelXDimension, type::kLong, crop.width},
                                         {tag::kPixelYDimension, type::kLong, crop.height}};
  std::vector<uint16_t> ifd0Removed, exifRemoved;
  if (!layout.keepsPlace) {
    if (layout.ifd0.Find(tag::kGpsIfd)) ifd0Removed.push_back(tag::kGpsIfd);
    if (!layout.MakerNotes().empty()) exifRemoved.push_back(tag::kMakerNote);
    const auto [ifd0Serials, exifSerials] = r.BlankSerials();
    ifd0Removed.insert(ifd0Removed.end(), ifd0Serials.begin(), ifd0Serials.end());
    exifRemoved.insert(exifRemoved.end(), exifSerials.begin(), exifSerials.end());
  }
  std::vector<NewValue> exifLeft = layout.exif ? r.Patch(*layout.exif, exifValues) : exifValues;
  std::vector<NewValue> ifd0Left = r.Patch(layout.ifd0, ifd0Values);
  r.DropUnused();
  const size_t originalEnd = r.Out().size();
  r.BlankPreviews(originalEnd);
  bool ifd0Anew = !ifd0Left.empty() || !ifd0Removed.empty();
  if (!exifLeft.empty() || !exifRemoved.empty()) {
    const size_t exifAt = r.Append(layout.exif ? &*layout.exif : nullptr, exifValues, exifRemoved);
    const NewValue pointer{tag::kExifIfd, type::kLong, uint32_t(exifAt)};
    // The pointer entry is written over where IFD0 has one; otherwise IFD0 is written anew.
    if (!r.Patch(layout.ifd0, {pointer}).empty()) {
      ifd0Left.push_back(pointer);
      ifd0Anew = true;
    }
  }
  if (ifd0Anew) {
    std::vector<NewValue> all = ifd0Values;
    for (const NewValue& v : ifd0Left)
      if (v.tag == tag::kExifIfd) all.push_back(v);
    const size_t at = r.Append(&layout.ifd0, all, ifd0Removed);
    Writer(r.Out(), block->BigEndian()).U32(header::kIfd0Offset, uint32_t(at));
  }
  if (r.Out().size() > kMaxExifBlock) return std::nullopt;
  return std::move(r.Out());
}

}  // namespace framix::image
