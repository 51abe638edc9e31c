/*
 * Tests NormaliseMemberName, which turns member names into backslash paths without a drive prefix,
 * and DecodeMemberName, which chooses how to read a raw name from its flags and extra field.
 */
#include "zip/zip_name.h"

#include <gtest/gtest.h>

#include "zip/zip_entry.h"
#include "zip/zip_test_support.h"

namespace framix {
namespace {

TEST(MemberName, Normalise) {
  // Forward slashes become backslashes, a trailing one included. A leading letter and colon, of
  // either case, is dropped together with the separator after it.
  const std::pair<const char*, const char*> cases[] = {
      {"Framix/Framix.exe", "Framix\\Framix.exe"},
      {"plain.txt", "plain.txt"},
      {"a//b///c", "a\\b\\\\c"},
      {"C:\\Temp\\x.txt", "Temp\\x.txt"},
      {"C:/dir/x.txt", "dir\\x.txt"},
      {"d:\\x.txt", "x.txt"},
      {"folder/", "folder\\"},
      {"a\\b", "a\\b"},
  };
  for (const auto& [name, normalised] : cases)
    EXPECT_EQ(NormaliseMemberName(name), normalised) << name;
}

TEST(MemberName, Decoding) {
  using ziptest::UnicodePathExtra;
  struct Case {
    const char* name;
    std::string raw;
    uint16_t flags;
    std::string extra;
    std::string decoded;
  };
  const std::string kot866 = "\x94\xAE\xE2\xAE/\xAA\xAE\xE2.txt";
  const std::string otherField = std::string("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9);
  // A flagged name is read as UTF-8 unless its bytes are invalid UTF-8, overlong forms and
  // surrogates included; such names, like every unflagged name, fall back to code page 866. A
  // Unicode Path field replaces the name only when it is complete and its CRC matches the raw
  // name. It is still found when it follows another extra field.
  const Case cases[] = {
      {"ascii", "Framix/Framix.exe", 0, "", "Framix/Framix.exe"},
      {"flagged utf-8", "Фото/кот.txt", kFlagUtf8Name, "", "Фото/кот.txt"},
      {"code page 866", kot866, 0, "", "Фото/кот.txt"},
      {"866 upper half", "\xF0\xF1\xFC\xFF", 0, "", "Ёё№\u00A0"},
      // Valid UTF-8 byte sequences, yet ordinary Russian words in 866.
      {"сок.txt in 866", "\xE1\xAE\xAA.txt", 0, "", "сок.txt"},
      {"рак in 866", "\xE0\xA0\xAA", 0, "", "рак"},
      {"яма in 866", "\xEF\xAC\xA0", 0, "", "яма"},
      {"unflagged utf-8 is read as 866", "кот", 0, "", "╨║╨╛╤В"},
      {"utf-8 with the Unicode Path field", "Фото/кот.txt", 0,
       UnicodePathExtra("Фото/кот.txt", "Фото/кот.txt"), "Фото/кот.txt"},
      {"866 with the Unicode Path field after another field", kot866, 0,
       otherField + UnicodePathExtra(kot866, "Фото/кот.txt"), "Фото/кот.txt"},
      {"Unicode Path field of another name", "\xE0\xA0\xAA", 0,
       UnicodePathExtra("renamed", "other"), "рак"},
      {"Unicode Path field cut short", "\xE0\xA0\xAA", 0,
       UnicodePathExtra("\xE0\xA0\xAA", "other").substr(0, 8), "рак"},
      {"flagged but not utf-8", "\xE1\xAE", kFlagUtf8Name, "", "со"},
      {"overlong form", "\xC0\xAF", kFlagUtf8Name, "", "└п"},
      {"utf-16 surrogate", "\xED\xA0\x80", kFlagUtf8Name, "", "эаА"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeMemberName(c.raw, c.flags, c.extra), c.decoded) << c.name;
  }
}

}  // namespace
}  // namespace framix
