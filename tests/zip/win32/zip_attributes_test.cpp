/*
 * Builds an archive whose members carry different DOS attribute bits in their external attributes,
 * extracts it into a temporary folder on Windows, and checks the attributes each extracted file
 * ends up with.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "zip/zip_archive.h"
#include "zip/zip_test_support.h"

namespace framix {
namespace {

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(ziptest::U8Path(path).c_str());
}

TEST(ZipArchiveWin32, MembersGetWindowsAttributes) {
  struct Case {
    const char* name;
    uint32_t external;
    DWORD attributes;
  };
  // Every expected set includes FILE_ATTRIBUTE_ARCHIVE, even for 0x00; 0x27 combines the
  // read-only, hidden, system and archive bits (1, 2, 4 and 0x20), and all four must appear on the
  // file.
  const Case cases[] = {
      {"plain.txt", 0x00, FILE_ATTRIBUTE_ARCHIVE},
      {"hidden.txt", 0x02, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {"system.txt", 0x04, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM},
      {"all.txt", 0x27,
       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
           FILE_ATTRIBUTE_SYSTEM},
  };
  std::vector<ziptest::Member> members;
  for (const Case& c : cases) {
    members.push_back({.name = c.name, .data = "x", .externalAttributes = c.external});
  }
  ziptest::TempFolder temp;
  const std::string archive = temp.WriteFile("of.zip", ziptest::Archive(members));
  ZipArchive zip;
  zip.Open(archive);
  zip.OverwriteAction = TOverwriteAction::oaOverwriteAll;
  zip.ExtractAll(temp.Text());
  for (const Case& c : cases) {
    EXPECT_EQ(AttributesOf(temp.Join(c.name)), c.attributes) << c.name;
  }
}

}  // namespace
}  // namespace framix
