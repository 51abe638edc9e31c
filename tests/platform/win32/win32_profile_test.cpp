// The real profile functions under Wine: Unicode files, older ANSI files, whole sections.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "platform/win32/win32_services.h"

namespace framix {
namespace {

// Each test gets Framix.ini in one folder under the temporary path. SetUp deletes any file an
// earlier run left, so every test starts with no file.
struct Win32ProfileTest : ::testing::Test {
  platform::Profile& profile = platform::Win32Services().profile;
  std::string folder;
  std::string path;

  void SetUp() override {
    wchar_t temp[MAX_PATH];
    // GetTempPathW ends the path with a separator, so the folder name is appended directly.
    GetTempPathW(MAX_PATH, temp);
    folder = platform::Narrow(temp) + "framix_profile_test";
    CreateDirectoryW(platform::Widen(folder).c_str(), nullptr);
    path = folder + "\\Framix.ini";
    DeleteFileW(platform::Widen(path).c_str());
  }
  void TearDown() override {
    // Attributes are cleared first because DeleteFileW refuses a read-only file; the folder goes
    // only if it is then empty.
    SetFileAttributesW(platform::Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(platform::Widen(path).c_str());
    RemoveDirectoryW(platform::Widen(folder).c_str());
  }
  std::string Bytes() const {
    std::ifstream in(platform::Widen(path).c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void PutBytes(const std::string& bytes) const {
    std::ofstream(platform::Widen(path).c_str(), std::ios::binary) << bytes;
  }
  DWORD Attributes() const { return GetFileAttributesW(platform::Widen(path).c_str()); }
  // Lists the folder so a test can see that no temporary stayed beside Framix.ini.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(platform::Widen(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = platform::Narrow(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }
};

// A missing file reads as the default. The first write creates a file starting with the UTF-16
// little-endian byte order mark, and lookups ignore case. A value longer than kMaxValueLength
// comes back cut to that length.
TEST_F(Win32ProfileTest, ANewFileIsUnicodeAndKeepsEveryScript) {
  EXPECT_EQ(profile.ReadString(path, "Info", "Lang", "ru"), "ru")
      << "a missing file reads as empty";
  ASSERT_TRUE(profile.WriteString(path, "Sizes", "Size1", "Паспорт 证件照"));
  EXPECT_EQ(Bytes().substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(profile.ReadString(path, "sizes", "SIZE1", ""), "Паспорт 证件照");

  const std::string longValue(3000, 'x');
  ASSERT_TRUE(profile.WriteString(path, "Info", "SSID", longValue));
  EXPECT_EQ(profile.ReadString(path, "Info", "SSID", "").size(),
            platform::Profile::kMaxValueLength);
}

TEST_F(Win32ProfileTest, AnOlderAnsiFileIsConvertedOnTheFirstWrite) {
  // "Caf\xE9" in the Western code page, the Cyrillic "Фото" in the Russian one.
  const bool russian = GetACP() == 1251;
  // The byte form depends on the active ANSI code page, so the read can be compared with the same
  // name in UTF-8.
  const std::string ansiName = russian ? "\xD4\xEE\xF2\xEE" : "Caf\xE9";
  const std::string name = russian ? "Фото" : "Café";
  PutBytes("[Info]\r\nLang=en\r\n[Sizes]\r\nSizesCount=1\r\nSize1=1|1|true|85|_a|" + ansiName +
           "|px|300\r\n");
  EXPECT_EQ(profile.ReadString(path, "Sizes", "Size1", ""), "1|1|true|85|_a|" + name + "|px|300");

  // The first write converts the whole file to Unicode. Values written in ANSI read back
  // unchanged, and nothing is left beside the file.
  ASSERT_TRUE(profile.WriteString(path, "Info", "SSID", "证件照"));
  EXPECT_EQ(Bytes().substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(profile.ReadString(path, "Sizes", "Size1", ""), "1|1|true|85|_a|" + name + "|px|300");
  EXPECT_EQ(profile.ReadString(path, "Info", "Lang", ""), "en");
  EXPECT_EQ(profile.ReadString(path, "Info", "SSID", ""), "证件照");
  EXPECT_EQ(Names(), std::vector<std::string>{"Framix.ini"}) << "no temporary is left";
}

// A read-only file is neither converted nor written, as Windows' profile functions refuse
// it (Wine's, run as root, would write into it); a hidden one is converted and stays hidden.
TEST_F(Win32ProfileTest, AnAnsiFileKeepsItsAttributes) {
  // A read-only file makes both writes return false and keeps its ANSI bytes, while a hidden one
  // is written as Unicode. Attributes are compared without the archive bit, which a write may set.
  struct Case {
    const char* name;
    DWORD attributes;
    bool written;
  };
  const Case cases[] = {
      {"read-only", FILE_ATTRIBUTE_READONLY, false},
      {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
      {"hidden", FILE_ATTRIBUTE_HIDDEN, true},
      {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true},
  };
  const std::string ansi = "[Info]\r\nLang=en\r\n";
  for (const Case& c : cases) {
    // Attributes are cleared first, since a read-only file from the previous case would stop
    // PutBytes from rewriting it.
    SetFileAttributesW(platform::Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    PutBytes(ansi);
    ASSERT_TRUE(SetFileAttributesW(platform::Widen(path).c_str(), c.attributes)) << c.name;
    EXPECT_EQ(profile.WriteString(path, "Info", "SSID", "证件照"), c.written) << c.name;
    EXPECT_EQ(profile.WriteSection(path, "Sizes", {{"SizesCount", "0"}}), c.written) << c.name;
    EXPECT_EQ(Attributes() & ~DWORD{FILE_ATTRIBUTE_ARCHIVE}, c.attributes) << c.name;
    EXPECT_EQ(Names(), std::vector<std::string>{"Framix.ini"}) << c.name;
    if (c.written) {
      EXPECT_EQ(Bytes().substr(0, 2), "\xFF\xFE") << c.name;
      EXPECT_EQ(profile.ReadString(path, "Info", "SSID", ""), "证件照") << c.name;
    } else {
      EXPECT_EQ(Bytes(), ansi) << c.name;
    }
    EXPECT_EQ(profile.ReadString(path, "Info", "Lang", ""), "en") << c.name;
  }
}

// WriteSection drops every line the section had, so Size2 reads as its default, and it leaves
// other sections alone.
TEST_F(Win32ProfileTest, ASectionIsReplacedWhole) {
  ASSERT_TRUE(profile.WriteString(path, "Info", "Lang", "ru"));
  ASSERT_TRUE(profile.WriteSection(path, "Sizes",
                                   {{"SizesCount", "2"}, {"Size1", "a=b|c"}, {"Size2", "d"}}));
  ASSERT_TRUE(profile.WriteSection(path, "Sizes", {{"SizesCount", "1"}, {"Size1", "e"}}));
  EXPECT_EQ(profile.ReadString(path, "Sizes", "SizesCount", ""), "1");
  EXPECT_EQ(profile.ReadString(path, "Sizes", "Size1", ""), "e");
  EXPECT_EQ(profile.ReadString(path, "Sizes", "Size2", "gone"), "gone");
  EXPECT_EQ(profile.ReadString(path, "Info", "Lang", ""), "ru");
}

// Read whole, far beyond the 32,767 characters one call of the profile functions may give,
// with values as written: what the template list keeps beyond the lines a start reads.
TEST_F(Win32ProfileTest, ASectionIsReadWholeAsWritten) {
  // The file is built as UTF-16 with its byte order mark. It holds 2002 lines, one value of over
  // 3000 characters containing quotes and '=', and a later "[sizes]". ReadSection, asked for
  // "SIZES", returns the first section's lines exactly and nothing of the later one.
  EXPECT_TRUE(profile.ReadSection(path, "Sizes").empty()) << "no file";
  platform::Profile::Lines lines{{"SizesCount", "2000"}};
  for (int i = 1; i <= 2000; ++i) {
    lines.emplace_back("Size" + std::to_string(i), "1|1|true|85|_a|Шаблон " + std::to_string(i));
  }
  lines.emplace_back("Size2001", "\"quoted\" = " + std::string(3000, 'x'));
  std::string text = "[Info]\r\nLang=ru\r\n[Sizes]\r\n";
  for (const auto& [key, value] : lines) text += key + "=" + value + "\r\n";
  text += "[sizes]\r\nSize1=a later section of the name\r\n";
  const std::wstring wide = platform::Widen(text);
  // Two bytes are written for each wchar_t, the UTF-16 code unit on Windows.
  PutBytes("\xFF\xFE" + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
  EXPECT_EQ(profile.ReadSection(path, "SIZES"), lines);
  EXPECT_EQ(profile.ReadString(path, "Sizes", "Size2001", "").size(),
            platform::Profile::kMaxValueLength)
      << "a value read alone is cut";
}

TEST_F(Win32ProfileTest, AWriteIntoAMissingFolderIsRefused) {
  // A folder that does not exist makes both kinds of write return false.
  const std::string nowhere = folder + "\\missing\\Framix.ini";
  EXPECT_FALSE(profile.WriteString(nowhere, "Info", "Lang", "ru"));
  EXPECT_FALSE(profile.WriteSection(nowhere, "Sizes", {{"SizesCount", "0"}}));
}

}  // namespace
}  // namespace framix
