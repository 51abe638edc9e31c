/*
 * Parses XMP packets with a small tokenizer that records element and attribute positions in the
 * text, and edits them by splicing byte ranges. EditXmpForCrop resolves each name to a namespace
 * and local part and lets Decide keep, set or remove it. It collects the resulting Edits, sorts
 * them and copies the packet around them. Extended XMP is split into segments and reassembled,
 * named by the packet's upper-case hex MD5. Document keeps only a view, so the packet bytes must
 * outlive it.
 */
#include "image/xmp.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "image/md5.h"

namespace framix::image {

namespace {

// The explicit length 35 keeps the trailing NUL that the segment name includes; a string_view
// built from the literal alone would stop before it.
constexpr std::string_view kExtensionName("http://ns.adobe.com/xmp/extension/\0", 35);

namespace ns {
constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
                           kXmp = "http://ns.adobe.com/xap/1.0/",
                           kTiff = "http://ns.adobe.com/tiff/1.0/",
                           kExif = "http://ns.adobe.com/exif/1.0/",
                           kAux = "http://ns.adobe.com/exif/1.0/aux/",
                           kExifEx = "http://cipa.jp/exif/1.0/",
                           kNote = "http://ns.adobe.com/xmp/note/";
}

// The base64 starts of the pictures a packet may hold: a JPEG (FF D8 FF) and a PNG.
constexpr std::string_view kPictureStarts[] = {"/9j/", "iVBORw0KGgo"};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Anything that is not a blank, a quote or markup counts, so a qualified name runs on through its
// colon up to the next blank, '>', '/', '=' or quote.
bool IsNameChar(char c) {
  return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

struct Range {
  size_t begin = 0, end = 0;
};

struct Attribute {
  Range name, value;
  Range whole;  // from the blank before it to its closing quote
};

struct Element {
  Range name;
  size_t start = 0;         // its '<'
  size_t contentBegin = 0;  // after its start tag
  size_t contentEnd = 0;    // its end tag's '<'; contentBegin for an empty element
  size_t end = 0;           // after its end
  std::vector<Attribute> attributes;
  // Set when any element starts inside this one; such an element's content is never read as a
  // value.
  bool hasChildren = false;
  // Index in the element list of the enclosing element; -1 at top level.
  int parent = -1;
};

// The elements of a packet, in document order. Comments, processing instructions (the
// xpacket wrapper), CDATA and declarations are passed over; nothing is expanded.
class Document {
 public:
  // Every Range and string_view this hands out points into text.
  explicit Document(std::string_view text) : t_(text) {}

  // Scans from '<' to '<', keeping a stack of open element indices. It refuses the packet on any
  // unterminated construct, a mismatched end tag or an element left open. Text between tags is not
  // tokenized; callers reach it through contentBegin and contentEnd.
  bool Parse() {
    std::vector<int> open;
    size_t pos = 0;
    while ((pos = t_.find('<', pos)) != std::string_view::npos) {
      if (Starts(pos, "<?")) {
        if (!Skip(pos, "?>")) return false;
      } else if (Starts(pos, "<!--")) {
        if (!Skip(pos, "-->")) return false;
      } else if (Starts(pos, "<![CDATA[")) {
        if (!Skip(pos, "]]>")) return false;
      } else if (Starts(pos, "<!")) {
        if (!Skip(pos, ">")) return false;
      } else if (Starts(pos, "</")) {
        // An end tag with nothing open, or one naming other than the innermost open element,
        // refuses the whole packet.
        if (open.empty()) return false;
        size_t p = pos + 2;
        const size_t nameBegin = p;
        while (p < t_.size() && IsNameChar(t_[p])) ++p;
        Element& e = elements_[size_t(open.back())];
        if (t_.substr(nameBegin, p - nameBegin) != Name(e.name)) return false;
        while (p < t_.size() && IsSpace(t_[p])) ++p;
        if (p >= t_.size() || t_[p] != '>') return false;
        // An element's contentEnd and end become final only here; a self-closed element keeps
        // contentEnd equal to contentBegin.
        e.contentEnd = pos;
        e.end = p + 1;
        open.pop_back();
        pos = p + 1;
      } else {
        Element e;
        e.start = pos;
        size_t p = pos + 1;
        e.name.begin = p;
        while (p < t_.size() && IsNameChar(t_[p])) ++p;
        e.name.end = p;
        if (e.name.begin == e.name.end) return false;
        bool empty = false;
        for (;;) {
          // Marks where the blanks before a possible attribute start, so that the attribute's
          // whole range includes them and removing it leaves no doubled blank.
          const size_t blank = p;
          while (p < t_.size() && IsSpace(t_[p])) ++p;
          if (p >= t_.size()) return false;
          if (t_[p] == '>') {
            ++p;
            break;
          }
          if (Starts(p, "/>")) {
            p += 2;
            empty = true;
            break;
          }
          if (p == blank) return false;  // attributes are set apart by blanks
          Attribute a;
          a.whole.begin = blank;
          a.name.begin = p;
          while (p < t_.size() && IsNameChar(t_[p])) ++p;
          a.name.end = p;
          while (p < t_.size() && IsSpace(t_[p])) ++p;
          if (a.name.begin == a.name.end || p >= t_.size() || t_[p] != '=') return false;
          ++p;
          while (p < t_.size() && IsSpace(t_[p])) ++p;
          if (p >= t_.size() || (t_[p] != '"' && t_[p] != '\'')) return false;
          // The value runs to the next quote of the same kind, so the other kind may appear
          // inside; entities are left unexpanded.
          const size_t close = t_.find(t_[p], p + 1);
          if (close == std::string_view::npos) return false;
          a.value = {p + 1, close};
          a.whole.end = close + 1;
          p = close + 1;
          e.attributes.push_back(a);
        }
        // Until an end tag fills in contentEnd and end, the element reads as empty and ends after
        // its start tag.
        e.contentBegin = e.contentEnd = p;
        e.end = p;
        e.parent = open.empty() ? -1 : open.back();
        if (e.parent >= 0) elements_[size_t(e.parent)].hasChildren = true;
        elements_.push_back(std::move(e));
        // A self-closed element is complete at once and never goes on the stack.
        if (!empty) open.push_back(int(elements_.size() - 1));
        pos = p;
      }
    }
    if (!open.empty()) return false;
    // Namespaces by prefix; a packet declares each prefix once in practice.
    for (const Element& e : elements_) {
      for (const Attribute& a : e.attributes) {
        const std::string_view n = Name(a.name);
        // All xmlns: attributes in the packet share one map; emplace keeps the first declaration,
        // so a prefix declared again resolves to its first namespace.
        if (n.substr(0, 6) == "xmlns:") prefixes_.emplace(std::string(n.substr(6)), Text(a.value));
      }
    }
    return true;
  }

  std::string_view Name(Range r) const { return t_.substr(r.begin, r.end - r.begin); }
  std::string_view Text(Range r) const { return t_.substr(r.begin, r.end - r.begin); }

  // The namespace and local part of a qualified name.
  std::pair<std::string_view, std::string_view> Resolve(std::string_view qualified) const {
    // An unprefixed name resolves to an empty namespace, because a default xmlns= declaration is
    // never recorded.
    const size_t colon = qualified.find(':');
    if (colon == std::string_view::npos) return {{}, qualified};
    const auto it = prefixes_.find(std::string(qualified.substr(0, colon)));
    // An undeclared prefix also gives an empty namespace, which matches none that Decide knows.
    if (it == prefixes_.end()) return {{}, qualified.substr(colon + 1)};
    return {it->second, qualified.substr(colon + 1)};
  }

  const std::vector<Element>& Elements() const { return elements_; }

 private:
  // substr clamps at the text's end, so a test near the end compares a shorter piece and fails
  // rather than overrunning.
  bool Starts(size_t at, std::string_view s) const { return t_.substr(at, s.size()) == s; }
  // Moves pos past the first end marker found from pos on; false when there is none, which refuses
  // the packet.
  bool Skip(size_t& pos, std::string_view end) {
    const size_t at = t_.find(end, pos);
    if (at == std::string_view::npos) return false;
    pos = at + end.size();
    return true;
  }

  std::string_view t_;
  std::vector<Element> elements_;
  // Maps a prefix to its namespace URI; the URI views point into t_.
  std::map<std::string, std::string_view, std::less<>> prefixes_;
};

// Replaces range with text; an empty text deletes the range.
struct Edit {
  Range range;
  std::string text;
};

// What becomes of one property.
enum class Change { Keep, Set, Remove };

struct Property {
  Change change = Change::Keep;
  std::string value;
};

// Only the start is checked: after leading blanks, a value beginning with one of kPictureStarts
// counts as a picture.
bool IsPicture(std::string_view value) {
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  return std::any_of(
      std::begin(kPictureStarts), std::end(kPictureStarts),
      [&](std::string_view start) { return value.substr(0, start.size()) == start; });
}

// Chooses by namespace and local name; anything not listed, including names in no known namespace,
// is kept. With dotsPerInch 300, X/YResolution become "300/1" and ResolutionUnit becomes 2, which
// is inches in TIFF.
Property Decide(std::string_view space, std::string_view local, const XmpForCrop& crop) {
  auto set = [](std::string value) { return Property{Change::Set, std::move(value)}; };
  if (space == ns::kTiff) {
    if (local == "Orientation") return set("1");
    if (local == "ImageWidth") return set(std::to_string(crop.width));
    if (local == "ImageLength") return set(std::to_string(crop.height));
    if (crop.dotsPerInch) {
      if (local == "XResolution" || local == "YResolution")
        return set(std::to_string(*crop.dotsPerInch) + "/1");
      if (local == "ResolutionUnit") return set("2");
    }
  } else if (space == ns::kExif) {
    if (local == "PixelXDimension") return set(std::to_string(crop.width));
    if (local == "PixelYDimension") return set(std::to_string(crop.height));
    // Every exif property whose local name starts with GPS goes, not only the coordinates.
    if (crop.withoutPlaceAndSerials && local.substr(0, 3) == "GPS") return {Change::Remove, {}};
  } else if (space == ns::kXmp) {
    if (local == "Thumbnails") return {Change::Remove, {}};
  } else if (space == ns::kNote) {
    // An extendedGuid that is set but empty removes the property; an unset one leaves it as it is.
    if (local == "HasExtendedXMP" && crop.extendedGuid)
      return crop.extendedGuid->empty() ? Property{Change::Remove, {}} : set(*crop.extendedGuid);
  } else if (crop.withoutPlaceAndSerials) {
    // This branch is reached only for namespaces other than tiff, exif, xmp and note.
    if ((space == ns::kAux && (local == "SerialNumber" || local == "LensSerialNumber")) ||
        (space == ns::kExifEx && (local == "BodySerialNumber" || local == "LensSerialNumber")))
      return {Change::Remove, {}};
    if (space == ns::kExifEx && local.substr(0, 3) == "GPS") return {Change::Remove, {}};
  }
  return {};
}

// The blanks before position `at`, back to the previous non-blank.
size_t BlanksBefore(std::string_view t, size_t at) {
  while (at > 0 && IsSpace(t[at - 1])) --at;
  // Returns where those blanks start: for "<a>\n  <b/>" and at 6 it gives 3, so a removal also
  // takes the line break and indent.
  return at;
}

// The property an element is part of: the ancestor (or itself) whose parent is an
// rdf:Description, or the element itself where there is none.
size_t PropertyOf(const Document& d, size_t index) {
  // Walks up the parent links. Anything nested inside a property (an rdf:Alt, its rdf:li, their
  // fields) resolves to that property, so one picture removes the whole property. With no
  // rdf:Description above, the element itself is returned, not its topmost ancestor.
  const auto& elements = d.Elements();
  for (size_t i = index;;) {
    const int parent = elements[i].parent;
    if (parent < 0) return index;
    const auto [space, local] = d.Resolve(d.Name(elements[size_t(parent)].name));
    if (space == ns::kRdf && local == "Description") return i;
    i = size_t(parent);
  }
}

// Two upper-case hex digits per MD5 byte, high nibble first: byte 0xA7 gives "A7", and 16 bytes
// give 32 digits.
std::string HexDigest(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const uint8_t b : Md5(bytes)) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

// A view over the same bytes, not a copy; it lives only as long as their storage.
std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// Chunks of other GUIDs are ignored. After sorting by offset, each chunk must start where the
// previous one ended and state the first chunk's fullLength. Chunks at 0 (100 bytes) and 100 (50
// bytes) with fullLength 150 assemble; a gap, an overlap or a repeated offset refuses.
std::optional<std::vector<uint8_t>> AssembleExtendedXmp(std::span<const ExtendedXmpChunk> chunks,
                                                        const std::string& guid) {
  std::vector<const ExtendedXmpChunk*> mine;
  for (const ExtendedXmpChunk& c : chunks)
    if (c.guid == guid) mine.push_back(&c);
  if (mine.empty()) return std::nullopt;
  const uint32_t full = mine.front()->fullLength;
  std::sort(mine.begin(), mine.end(), [](const ExtendedXmpChunk* a, const ExtendedXmpChunk* b) {
    return a->offset < b->offset;
  });
  uint64_t covered = 0;
  for (const ExtendedXmpChunk* c : mine) {
    if (c->fullLength != full || c->offset != covered) return std::nullopt;
    covered += c->bytes.size();
  }
  // The chunks are in memory already, so the length they cover is no unchecked allocation.
  if (covered != full) return std::nullopt;
  std::vector<uint8_t> packet;
  packet.reserve(full);
  for (const ExtendedXmpChunk* c : mine)
    packet.insert(packet.end(), c->bytes.begin(), c->bytes.end());
  return packet;
}

std::string ExtendedXmpGuid(std::span<const uint8_t> packet) {
  return HexDigest(packet);
}

std::vector<std::vector<uint8_t>> ExtendedXmpSegments(std::span<const uint8_t> packet) {
  std::vector<std::vector<uint8_t>> segments;
  // Empty packets and those over 4 GiB give no segments, since the length and offsets are written
  // as 32-bit values.
  if (packet.empty() || packet.size() > UINT32_MAX) return segments;
  const std::string guid = ExtendedXmpGuid(packet);
  // Each segment holds the 35-byte name, the 32-digit GUID, the length and the offset (75 bytes),
  // then at most 65458 packet bytes. A 100000-byte packet gives chunks at 0 (65458 bytes) and
  // 65458 (34542 bytes).
  for (size_t offset = 0; offset < packet.size(); offset += kMaxExtendedXmpChunk) {
    const size_t size = std::min(kMaxExtendedXmpChunk, packet.size() - offset);
    std::vector<uint8_t>& s = segments.emplace_back(kExtensionName.begin(), kExtensionName.end());
    s.insert(s.end(), guid.begin(), guid.end());
    // Big-endian: shifts 24, 16, 8, 0 write the most significant byte first.
    for (const uint32_t v : {uint32_t(packet.size()), uint32_t(offset)})
      for (int shift = 24; shift >= 0; shift -= 8) s.push_back(uint8_t(v >> shift));
    s.insert(s.end(), packet.begin() + ptrdiff_t(offset),
             packet.begin() + ptrdiff_t(offset + size));
  }
  return segments;
}

// Returns the first HasExtendedXMP in document order, whether written as a leaf element's text or
// as an attribute. An element holding child elements is passed over, and the text comes back as it
// stands, neither trimmed nor unescaped.
std::optional<std::string> NamedExtendedXmp(std::span<const uint8_t> packet) {
  Document d(AsText(packet));
  if (!d.Parse()) return std::nullopt;
  for (const Element& e : d.Elements()) {
    const auto [space, local] = d.Resolve(d.Name(e.name));
    if (space == ns::kNote && local == "HasExtendedXMP" && !e.hasChildren)
      return std::string(d.Text({e.contentBegin, e.contentEnd}));
    for (const Attribute& a : e.attributes) {
      const auto [aspace, alocal] = d.Resolve(d.Name(a.name));
      if (aspace == ns::kNote && alocal == "HasExtendedXMP") return std::string(d.Text(a.value));
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> EditXmpForCrop(std::span<const uint8_t> packet,
                                                   const XmpForCrop& crop) {
  const std::string_view t = AsText(packet);
  Document d(t);
  if (!d.Parse()) return std::nullopt;
  const auto& elements = d.Elements();
  std::vector<Edit> edits;
  // Indexed by element; marks properties already queued for removal, so a property holding several
  // pictures is removed once.
  std::vector<bool> removed(elements.size(), false);
  auto removeElement = [&](size_t index) {
    const size_t property = PropertyOf(d, index);
    if (removed[property]) return;
    removed[property] = true;
    const Element& p = elements[property];
    edits.push_back({{BlanksBefore(t, p.start), p.end}, {}});
  };
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const auto [space, local] = d.Resolve(d.Name(e.name));
    const Range content{e.contentBegin, e.contentEnd};
    const Property p = Decide(space, local, crop);
    // A leaf whose text is a picture goes like a Remove. An element with children is not tested
    // itself, but any picture leaf inside it is, and through PropertyOf that takes the whole
    // property.
    if (p.change == Change::Remove || (!e.hasChildren && IsPicture(d.Text(content)))) {
      removeElement(i);
    } else if (p.change == Change::Set && !e.hasChildren && e.contentEnd > e.contentBegin) {
      edits.push_back({content, p.value});
    }
    for (const Attribute& a : e.attributes) {
      const auto [aspace, alocal] = d.Resolve(d.Name(a.name));
      const Property ap = Decide(aspace, alocal, crop);
      // Attributes bypass PropertyOf: a removed one loses its whole range, leading blanks
      // included, while a set one changes only the text between its quotes.
      if (ap.change == Change::Remove || IsPicture(d.Text(a.value)))
        edits.push_back({a.whole, {}});
      else if (ap.change == Change::Set)
        edits.push_back({a.value, ap.value});
    }
  }
  // Edits inside a removed property go with it.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    // Sorts by start and, for equal starts, puts the longer range first, so an enclosing removal
    // comes before anything it contains.
    return a.range.begin != b.range.begin ? a.range.begin < b.range.begin
                                          : a.range.end > b.range.end;
  });
  std::vector<uint8_t> out;
  out.reserve(packet.size());
  size_t pos = 0;
  for (const Edit& e : edits) {
    // An edit starting inside text already replaced is nested in it and dropped: a removal of
    // 100..400 swallows a Set of 250..251.
    if (e.range.begin < pos) continue;
    out.insert(out.end(), packet.begin() + ptrdiff_t(pos),
               packet.begin() + ptrdiff_t(e.range.begin));
    out.insert(out.end(), e.text.begin(), e.text.end());
    pos = e.range.end;
  }
  // Copies everything after the last edit unchanged.
  out.insert(out.end(), packet.begin() + ptrdiff_t(pos), packet.end());
  return out;
}

// Takes the excess from just before the last "<?xpacket end", and all of it must be blanks. A
// packet 70 bytes over with 100 blanks there loses the last 70 of them and keeps 30.
std::optional<std::vector<uint8_t>> FitXmpPacket(std::vector<uint8_t> packet, size_t maxSize) {
  if (packet.size() <= maxSize) return packet;
  const std::string_view t = AsText(packet);
  const size_t trailer = t.rfind("<?xpacket end");
  if (trailer == std::string_view::npos) return std::nullopt;
  const size_t blanks = BlanksBefore(t, trailer);
  const size_t excess = packet.size() - maxSize;
  // Fewer blanks than the excess would mean cutting content, so the packet is refused instead.
  if (trailer - blanks < excess) return std::nullopt;
  packet.erase(packet.begin() + ptrdiff_t(trailer - excess), packet.begin() + ptrdiff_t(trailer));
  return packet;
}

}  // namespace framix::image
