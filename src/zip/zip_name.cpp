/*
 * Turns a member's raw name bytes into UTF-8 and then into a backslash path. DecodeMemberName
 * tries the UTF-8 flag first, then the Unicode Path extra field (tied to the raw name by its CRC),
 * then a byte-by-byte table lookup. NormaliseMemberName works on the decoded text.
 */
#include "zip/zip_name.h"

#include <zlib.h>

#include <array>

#include "zip/zip_entry.h"
#include "zip/zip_reader.h"

namespace framix {
namespace {

// Indexed by byte - 0x80 for bytes 0x80 to 0xFF; bytes below 0x80 are not looked up.
constexpr std::array<uint16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Writes one to three bytes, enough for every value it receives here: bytes below 0x80 and table
// entries, which are all below 0x10000. Example: 0x0410 becomes D0 90.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t count = 0;
    uint32_t min = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      count = 1, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      count = 2, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      count = 3, min = 0x10000, code = lead & 0x07;
    } else {
      return false;
    }
    // The lead byte needs `count` continuation bytes after it, so E1 AE at the end of the string
    // has only one and fails.
    if (s.size() - i <= count) return false;
    for (size_t k = 1; k <= count; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // `min` rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += count + 1;
  }
  return true;
}

std::string DecodeCp866(std::string_view raw) {
  std::string out;
  out.reserve(raw.size() * 3);
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte < 0x80 ? byte : kCp866High[byte - 0x80]);
  }
  return out;
}

}  // namespace

std::optional<std::string> UnicodePathField(std::string_view extraField, std::string_view raw) {
  constexpr size_t kBlockHeader = 4;  // id, size
  constexpr size_t kFieldStart = 5;   // version, CRC-32 of the raw name
  size_t pos = 0;
  // A block header needs 4 bytes, and a block whose size runs past the field ends the search.
  while (extraField.size() - pos >= kBlockHeader) {
    const auto* block = reinterpret_cast<const uint8_t*>(extraField.data() + pos);
    const uint16_t id = Le16(block);
    const size_t size = Le16(block + 2);
    pos += kBlockHeader;
    if (size > extraField.size() - pos) break;
    if (id == kExtraUnicodePath && size >= kFieldStart && block[kBlockHeader] == 1) {
      // CRC-32 of the raw name bytes, compared with the one stored after the version byte.
      const uLong crc =
          crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.data()), raw.size());
      const std::string_view name = extraField.substr(pos + kFieldStart, size - kFieldStart);
      // A name changed by a tool that did not know the field no longer matches its CRC.
      if (Le32(block + kBlockHeader + 1) == crc && IsValidUtf8(name)) return std::string(name);
    }
    // Skips the block's data, so a Unicode block that fails its checks is passed over and a later
    // one may still be used.
    pos += size;
  }
  return std::nullopt;
}

std::string DecodeMemberName(std::string_view raw, uint16_t flags, std::string_view extraField) {
  if ((flags & kFlagUtf8Name) != 0 && IsValidUtf8(raw)) return std::string(raw);
  if (auto unicode = UnicodePathField(extraField, raw)) return *std::move(unicode);
  return DecodeCp866(raw);
}

std::string NormaliseMemberName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '/') {
      // Only one following slash is skipped, so "a///b" yields two backslashes between a and b.
      if (i + 1 < name.size() && name[i + 1] == '/') ++i;
      out += '\\';
    } else {
      out += name[i];
    }
  }
  // The first ":\" found anywhere is taken together with everything before it: "C:/x/y" ends as
  // "x\y", and "a/b:/c" as "c".
  const size_t drive = out.find(":\\");
  if (drive != std::string::npos) out.erase(0, drive + 2);
  return out;
}

}  // namespace framix
