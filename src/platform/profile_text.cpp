/*
 * Parses settings-file text into named sections of key/value lines, replays profile edits on such
 * a parsed text, and compares the two to tell whether a rewritten file came out whole.
 * ReadProfileText splits the text on line feeds, trims each line with TrimFront and TrimBack, and
 * files each key line under the most recent header. ApplyProfileEdits changes that structure in
 * place, and ProfileWriteIsWhole parses the text before, applies the edits and compares the result
 * with the parsed text after.
 */
#include "platform/profile_text.h"

#include <cstdint>

#include "format/ascii_case.h"

namespace framix::platform {
namespace {

// The length of the UTF-8 sequence of a white-space character (the blanks the profile
// functions strip: the system's wide space class, and Ctrl-Z, an old end-of-file mark) at
// the start of `text`, or 0.
size_t SpaceAt(std::string_view text) {
  if (text.empty()) return 0;
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1A) return 1;
  // Bytes 0x80 to 0xC1 are continuation or overlong lead bytes and never start a space; lead bytes
  // from 0xF0 up are turned away below.
  if (c < 0xC2) return 0;
  uint32_t code = 0;
  size_t length = 0;
  if (c < 0xE0) {
    code = c & 0x1F;
    length = 2;
  } else if (c < 0xF0) {
    code = c & 0x0F;
    length = 3;
  } else {
    return 0;  // nothing beyond the first plane is a space
  }
  // A sequence cut off by the end of the text is not a space; continuation bytes are not checked,
  // only their low six bits used.
  if (text.size() < length) return 0;
  // E3 80 80 gives 3, then 3 << 6 = 0xC0, then 0xC0 << 6 = 0x3000, the ideographic space, of
  // length 3.
  for (size_t i = 1; i < length; ++i)
    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  const bool space = code == 0x85 || code == 0xA0 || code == 0x1680 ||
                     (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
                     code == 0x202F || code == 0x205F || code == 0x3000;
  return space ? length : 0;
}

// The length of the UTF-8 sequence of a white-space character that ends `text`, or 0.
size_t SpaceBefore(std::string_view text) {
  // A suffix counts only when SpaceAt reads exactly that many bytes, so the A0 ending C2 A0 is
  // turned away at length 1 (0xA0 is below 0xC2) and taken at length 2.
  for (size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    const std::string_view last = text.substr(text.size() - length);
    if (SpaceAt(last) == length) return length;
  }
  return 0;
}

std::string_view TrimFront(std::string_view text) {
  while (const size_t n = SpaceAt(text)) text.remove_prefix(n);
  return text;
}

std::string_view TrimBack(std::string_view text) {
  while (const size_t n = SpaceBefore(text)) text.remove_suffix(n);
  return text;
}

// The first section of that name; the one without a name is never meant.
ProfileSection* FindSection(ProfileText& text, std::string_view name) {
  for (ProfileSection& section : text) {
    if (!section.name.empty() && format::SameTextAscii(section.name, name)) return &section;
  }
  return nullptr;
}

}  // namespace

ProfileText ReadProfileText(std::string_view utf8) {
  // The nameless first section holds the lines before any header and is always present, even for
  // empty text.
  ProfileText text{ProfileSection{}};
  while (!utf8.empty()) {
    const size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    // Without a final line feed the rest is the last line; a carriage return before the line feed
    // counts as a space and is trimmed off.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    line = TrimBack(TrimFront(line));
    if (line.empty()) continue;
    if (line.front() == '[') {
      // The name runs up to the last ']', so "[a]b]" names "a]b"; a '[' line without any ']' falls
      // through and is read as a key line.
      const size_t close = line.rfind(']');
      if (close != std::string_view::npos) {
        // Repeated headers make separate sections; FindSection later picks the first of them.
        text.push_back(ProfileSection{std::string(line.substr(1, close - 1)), {}});
        continue;
      }
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The line was already trimmed at its front, so the key needs trimming only at its end; the
    // value keeps any '=' after the first.
    const std::string_view key = TrimBack(line.substr(0, equals));
    if (key.empty()) continue;
    text.back().lines.emplace_back(std::string(key),
                                   std::string(TrimFront(line.substr(equals + 1))));
  }
  return text;
}

void ApplyProfileEdits(ProfileText& text, const std::vector<Profile::Edit>& edits) {
  for (const Profile::Edit& edit : edits) {
    if (edit.wholeSection) {
      // Every section of that name is emptied but kept, so it still matches a reparse that shows
      // its header alone.
      for (ProfileSection& section : text) {
        if (!section.name.empty() && format::SameTextAscii(section.name, edit.section)) {
          section.lines.clear();
        }
      }
      // An edit without lines only clears; it adds no section.
      if (edit.lines.empty()) continue;
      ProfileSection* section = FindSection(text, edit.section);
      // A section not found is appended at the end, named as the edit gives it.
      if (!section) section = &text.emplace_back(ProfileSection{edit.section, {}});
      for (const auto& [key, value] : edit.lines) {
        section->lines.emplace_back(key, std::string(TrimBack(TrimFront(value))));
      }
      continue;
    }
    const std::string value(TrimBack(TrimFront(edit.value)));
    ProfileSection* section = FindSection(text, edit.section);
    if (!section) section = &text.emplace_back(ProfileSection{edit.section, {}});
    bool found = false;
    // Only the first key of that name in the first section changes; later duplicates keep their
    // values.
    for (auto& [key, old] : section->lines) {
      if (format::SameTextAscii(key, edit.key)) {
        old = value;
        found = true;
        break;
      }
    }
    if (!found) section->lines.emplace_back(edit.key, value);
  }
}

bool ProfileWriteIsWhole(std::string_view before, std::string_view after,
                         const std::vector<Profile::Edit>& edits) {
  ProfileText expected = ReadProfileText(before);
  ApplyProfileEdits(expected, edits);
  // Names, order and values compare exactly, so a line lost or cut short by a partial write shows
  // as a difference.
  return ReadProfileText(after) == expected;
}

}  // namespace framix::platform
