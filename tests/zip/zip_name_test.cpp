#include "zip/zip_name.h"

#include <gtest/gtest.h>

namespace framix {
namespace {

TEST(MemberName, NormaliseAndSplit) {
  struct Case {
    const char* name;
    const char* folder;
    const char* file;
  };
  const Case cases[] = {
      {"Framix/Framix.exe", "Framix\\", "Framix.exe"},
      {"plain.txt", "", "plain.txt"},
      {"a//b///c", "a\\b\\\\", "c"},
      {"C:\\Temp\\x.txt", "Temp\\", "x.txt"},
      {"C:/dir/x.txt", "dir\\", "x.txt"},
      {"d:\\x.txt", "", "x.txt"},
      {"folder/", "folder\\", ""},
      {"a\\b", "a\\", "b"},
  };
  for (const Case& c : cases) {
    const MemberPath path = SplitMemberName(NormaliseMemberName(c.name));
    EXPECT_EQ(path.Folder, c.folder) << c.name;
    EXPECT_EQ(path.File, c.file) << c.name;
  }
}

TEST(MemberName, OnlyNamesBelowTheTargetAreSafe) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {
      {"Framix/Framix.exe", true},
      {"C:\\Temp\\x.txt", true},
      {"./a/./b", true},
      {"a..b/..c/d..", true},
      {"...x/y", true},
      {"\\\\?\\C:\\x.txt", true},  // all up to ":\" is dropped
      {"../evil.txt", false},
      {"a/../../evil.txt", false},
      {"a\\..\\..\\evil.txt", false},
      {"..", false},
      {"a/..", false},
      {"C:\\..\\evil.txt", false},
      {"C:/../evil.txt", false},
      {"/etc/passwd", false},
      {"\\Windows\\evil.dll", false},
      {"//server/share/evil.txt", false},
      {"\\\\server\\share\\evil.txt", false},
      {"C:\\\\evil.txt", false},
      {"C:evil.txt", false},
      {"x.txt:stream", false},
      {"a/... /b", false},
      {"a/.. /b", false},
      {"a/..../b", false},
      {"evil\x01.txt", false},
      {"CON", false},
      {"dir/nul.txt", false},
      {"Com1 .log", false},
      {"lpt9/x", false},
      {"COM\u00B9", false},
      {"conout$", false},
      {"CONSOLE.txt", true},
      {"COM10", true},
      {"my.nul", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeMemberName(NormaliseMemberName(c.name)), c.safe) << c.name;
  }
  EXPECT_FALSE(IsSafeMemberName(NormaliseMemberName(std::string("a/..\0/b", 7))));
}

TEST(MemberName, Decoding) {
  struct Case {
    const char* name;
    std::string raw;
    uint16_t flags;
    std::string decoded;
  };
  const Case cases[] = {
      {"ascii", "Framix/Framix.exe", 0, "Framix/Framix.exe"},
      {"flagged utf-8", "Фото/кот.txt", 0x0800, "Фото/кот.txt"},
      {"unflagged valid utf-8", "Фото/кот.txt", 0, "Фото/кот.txt"},
      {"code page 866", "\x94\xAE\xE2\xAE/\xAA\xAE\xE2.txt", 0, "Фото/кот.txt"},
      {"866 upper half", "\xF0\xF1\xFC\xFF", 0, "Ёё№\u00A0"},
      {"overlong utf-8 is not utf-8", "\xC0\xAF", 0, "└п"},
      {"utf-16 surrogate is not utf-8", "\xED\xA0\x80", 0, "эаА"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeMemberName(c.raw, c.flags), c.decoded) << c.name;
  }
}

}  // namespace
}  // namespace framix
