/*
 * Tests ZipArchive against archives assembled in memory by the test-support builder. The tests
 * cover finding the end record behind comments of several lengths, listing and extracting ordinary
 * and unusual members, decoding Cyrillic names, rejecting non-archives, and per-member failures
 * that leave neighbouring members readable. Each test goes through Reading, which opens the bytes
 * with OpenMemory and extracts one member by name through ExtractToStream. Reading turns a thrown
 * ZipError into text, so expected errors compare as strings.
 */
#include "zip/zip_archive.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "zip/zip_error.h"
#include "zip/zip_test_support.h"

namespace framix {
namespace {

using ziptest::Archive;
using ziptest::Bytes;
using ziptest::Filler;
using ziptest::Member;

// An archive read from memory, as the update reads the one it downloaded.
struct Reading {
  explicit Reading(std::string archive) : bytes(std::move(archive)) {
    zip.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // The bytes of the member of that name, or the text of the ZipError reading them threw.
  std::string Unpack(const std::string& name) {
    // Names are compared with Name() as it stands: decoded, as CyrillicNames shows, but not
    // path-normalised, as the drive-letter member in EverydayMembers shows. The first entry that
    // matches is used.
    for (const ZipEntry& entry : zip.Entries()) {
      if (entry.Name() != name) continue;
      std::string out;
      // Only ZipError is turned into text; any other exception escapes and fails the test.
      try {
        zip.ExtractToStream(entry, [&](const uint8_t* data, size_t size) {
          out.append(reinterpret_cast<const char*>(data), size);
        });
      } catch (const ZipError& e) {
        return std::string("ZipError: ") + e.what();
      }
      return out;
    }
    return "no member " + name;
  }

  // bytes is declared before zip, so it is built before OpenMemory is called on its buffer and is
  // destroyed only after zip.
  std::string bytes;
  ZipArchive zip;
};

TEST(ZipArchive, CommentFoundByTheFirstWindow) {
  const std::string exe = Bytes(100000, 7);
  Reading r(Archive({{.name = "readme.txt", .data = "stored text"},
                     {.name = "Framix/Framix.exe", .data = exe, .method = 8}},
                    {.comment = Filler(30)}));
  ASSERT_TRUE(r.zip.IsZipFile());
  EXPECT_FALSE(r.zip.DamagedEntries());
  EXPECT_EQ(r.zip.EndRecord().EntriesOnDisk, 2);
  EXPECT_EQ(r.zip.EndRecord().CommentLength, 30);
  // The end record is 22 bytes and the 30-byte comment follows it, so the record starts 52 bytes
  // before the end and the comment starts 30 bytes before it.
  EXPECT_EQ(r.zip.EndRecordPosition(), r.bytes.size() - 52);
  EXPECT_EQ(r.zip.CommentPosition(), r.bytes.size() - 30);
  EXPECT_EQ(r.Unpack("readme.txt"), "stored text");
  EXPECT_EQ(r.Unpack("Framix/Framix.exe"), exe);
  r.zip.Close();
  EXPECT_FALSE(r.zip.IsZipFile());
  EXPECT_TRUE(r.zip.Entries().empty());
}

TEST(ZipArchive, LongCommentNeedsTheThirdWindowOrTheLocalHeaders) {
  struct Case {
    const char* name;
    size_t memberSize;
    bool damaged;
  };
  const Case cases[] = {
      {"archive of at least 65536 bytes: third window", 70000, false},
      {"smaller archive: rebuilt from the local headers", 1000, true},
  };
  for (const Case& c : cases) {
    const std::string content = Filler(c.memberSize);
    Reading r(Archive({{.name = "Framix/Framix.exe", .data = content}}, {.comment = Filler(2000)}));
    // With a 2000-byte comment, the size of the archive decides the path. From 65536 bytes up, the
    // end record is found. Below that, the entries come from the local headers and DamagedEntries
    // is set. This assert checks that each case falls on its intended side of that bound.
    ASSERT_EQ(r.bytes.size() >= 65536, !c.damaged) << c.name;
    EXPECT_TRUE(r.zip.IsZipFile()) << c.name;
    EXPECT_EQ(r.zip.DamagedEntries(), c.damaged) << c.name;
    EXPECT_EQ(r.zip.Entries().size(), 1u) << c.name;
    if (!c.damaged) {
      // 22 bytes of end record plus the 2000-byte comment.
      EXPECT_EQ(r.zip.EndRecordPosition(), r.bytes.size() - 2022) << c.name;
    }
    EXPECT_EQ(r.Unpack("Framix/Framix.exe"), content) << c.name;
  }
}

TEST(ZipArchive, EverydayMembers) {
  // The members cover a drive-letter name, two kinds of folder, empty stored and deflated files,
  // and a nested path. One deflated member has flag bit 3 with its local CRC and sizes zeroed, so
  // only the directory gives them. Another has a local extra field that must be skipped to reach
  // its data.
  Reading r(Archive({
      {.name = "C:\\Temp\\drive.txt", .data = "drive name"},
      {.name = "empty/", .externalAttributes = 0x10},
      {.name = "java-style/", .externalAttributes = 0},
      {.name = "zero.txt"},
      {.name = "zero-deflated.txt", .method = 8},
      {.name = "deep/er/file.txt", .data = "deep", .method = 8},
      {.name = "described.bin",
       .data = Bytes(5000, 3),
       .method = 8,
       .flags = 8,
       .zeroLocalSizes = true},
      {.name = "extra.txt", .data = "after an extra field", .localExtra = Bytes(40, 4)},
  }));
  ASSERT_TRUE(r.zip.IsZipFile());
  EXPECT_FALSE(r.zip.DamagedEntries());
  // java-style/ has attributes 0 and still counts as a folder, so the trailing slash alone is
  // enough; empty/ also has the 0x10 attribute.
  std::map<std::string, bool> folders;
  for (const ZipEntry& entry : r.zip.Entries()) folders[entry.Name()] = entry.IsFolder();
  EXPECT_EQ(folders, (std::map<std::string, bool>{{"C:\\Temp\\drive.txt", false},
                                                  {"empty/", true},
                                                  {"java-style/", true},
                                                  {"zero.txt", false},
                                                  {"zero-deflated.txt", false},
                                                  {"deep/er/file.txt", false},
                                                  {"described.bin", false},
                                                  {"extra.txt", false}}));
  EXPECT_EQ(r.Unpack("C:\\Temp\\drive.txt"), "drive name");
  EXPECT_EQ(r.Unpack("empty/"), "");
  EXPECT_EQ(r.Unpack("zero.txt"), "");
  EXPECT_EQ(r.Unpack("zero-deflated.txt"), "");
  EXPECT_EQ(r.Unpack("deep/er/file.txt"), "deep");
  EXPECT_EQ(r.Unpack("described.bin"), Bytes(5000, 3));
  EXPECT_EQ(r.Unpack("extra.txt"), "after an extra field");
}

TEST(ZipArchive, CyrillicNames) {
  // The second and third names are raw code page 866 bytes without the UTF-8 flag, and the lookups
  // below use their decoded forms. The fourth name is taken from the Unicode Path field in its
  // central record.
  Reading r(Archive({
      {.name = "Фото/кот.txt", .data = "utf-8", .flags = kFlagUtf8Name},
      {.name = "\x8F\xA0\xAF\xAA\xA0/\xE4\xA0\xA9\xAB.txt", .data = "cp866"},
      {.name = "\xE1\xAE\xAA.txt", .data = "juice"},
      {.name = "Яма/рак.txt",
       .data = "unicode path",
       .centralExtra = ziptest::UnicodePathExtra("Яма/рак.txt", "Яма/рак.txt")},
  }));
  EXPECT_EQ(r.Unpack("Фото/кот.txt"), "utf-8");
  EXPECT_EQ(r.Unpack("Папка/файл.txt"), "cp866");
  EXPECT_EQ(r.Unpack("сок.txt"), "juice");
  EXPECT_EQ(r.Unpack("Яма/рак.txt"), "unicode path");
}

TEST(ZipArchive, NotAnArchive) {
  // The cases are no bytes, plain text, the first 25 bytes of an archive, and a whole archive
  // whose end record claims 7 entries though its directory holds one. The last is rejected even
  // though its local header is intact.
  const std::string cases[] = {
      "",
      "just some text, not an archive",
      Archive({{.name = "a.txt", .data = "a"}}).substr(0, 25),
      Archive({{.name = "a.txt", .data = "a"}}, {.entryCount = 7}),
  };
  for (const std::string& bytes : cases) {
    Reading r(bytes);
    EXPECT_FALSE(r.zip.IsZipFile()) << bytes.size() << " bytes";
    EXPECT_TRUE(r.zip.Entries().empty()) << bytes.size() << " bytes";
  }
}

// A failing member says why; the members beside it still read.
TEST(ZipArchive, MemberFailures) {
  const std::string data = Bytes(3000, 5);
  const std::string deflated = ziptest::RawDeflate(data);
  std::string corrupt = deflated;
  // Replacing the first byte of the deflate stream makes its first block header invalid, so
  // inflating fails at once.
  corrupt[0] = static_cast<char>(0xFF);
  struct Case {
    const char* name;
    Member bad;
    std::string error;
  };
  // Messages must match exactly, including the trailing space in the first two. With a declared
  // size of 100, inflation stops after 100 bytes, which do not match the CRC written for all 3000.
  // The short stored case keeps the default compressed size of 1000, the raw length, while
  // claiming 3000 uncompressed bytes.
  const Case cases[] = {
      {"unsupported method", {.data = data, .method = 12}, "Cannot process this file: bad.bin "},
      {"encrypted", {.data = data, .flags = 1}, "Cannot process this file: bad.bin "},
      {"corrupt deflate data", {.data = data, .method = 8, .rawData = corrupt}, "Error"},
      {"stored data shorter than its size",
       {.data = data, .rawData = data.substr(0, 1000), .uncompressedSize = 3000},
       "Stream read error"},
      {"stored, CRC mismatch", {.data = data, .crc = 1234}, "CRC error in file: bad.bin"},
      {"deflated, CRC mismatch",
       {.data = data, .method = 8, .crc = 1234},
       "CRC error in file: bad.bin"},
      {"deflated, declared size smaller than the data",
       {.data = data, .method = 8, .uncompressedSize = 100},
       "CRC error in file: bad.bin"},
      {"deflated, nearly 1 GiB declared in a tiny archive",
       {.data = data, .method = 8, .uncompressedSize = 0x3FFF0000},
       "Unexpected end of data in file: bad.bin"},
      {"deflated data cut short",
       {.data = data, .method = 8, .rawData = deflated.substr(0, 500)},
       "Unexpected end of data in file: bad.bin"},
      {"local header missing",
       {.data = data, .localHeaderOffset = 0xFFFFFF00},
       "Local header missing for file: bad.bin"},
      {"data running past the archive",
       {.data = data, .compressedSize = 0x7FFFFFFF},
       "Stream read error"},
  };
  for (const Case& c : cases) {
    // The cases are const, so each bad member is copied before it gets its name.
    Member bad = c.bad;
    bad.name = "bad.bin";
    Reading r(
        Archive({{.name = "first.txt", .data = "1"}, bad, {.name = "after.txt", .data = "3"}}));
    EXPECT_EQ(r.Unpack("bad.bin"), "ZipError: " + c.error) << c.name;
    EXPECT_EQ(r.Unpack("first.txt"), "1") << c.name;
    EXPECT_EQ(r.Unpack("after.txt"), "3") << c.name;
  }
}

TEST(ZipArchive, ExtractToStream) {
  const std::string data = Bytes(200000, 9);
  // Flag bit 2 (value 4) is read back by CompressionLevel as fast compression.
  Reading r(Archive({{.name = "a.bin", .data = data, .method = 8, .flags = 4}}));
  ASSERT_EQ(r.zip.Entries().size(), 1u);
  EXPECT_EQ(r.Unpack("a.bin"), data);
  EXPECT_EQ(r.zip.Entries()[0].CompressionLevel(), TCompressionType::ctFast);
}

}  // namespace
}  // namespace framix
