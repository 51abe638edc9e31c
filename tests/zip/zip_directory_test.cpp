/*
 * Tests the directory layer on its own: the three search windows of FindEndOfCentralDir,
 * ReadEndRecord with ReadCentralDirectory on good and broken directories, and
 * RebuildFromLocalHeaders, which lists members by walking local headers from offset 0. Inputs come
 * from WithSignature, which plants a bare end-record signature, or from the test-support Archive
 * builder.
 */
#include "zip/zip_directory.h"

#include <gtest/gtest.h>

#include "zip/zip_test_support.h"

namespace framix {
namespace {

using ziptest::Archive;
using ziptest::Filler;
using ziptest::Member;

ZipReader Reader(const std::string& bytes) {
  return ZipReader::FromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Bytes of `size` with an end-record signature followed by `comment` bytes up to the end.
std::string WithSignature(size_t size, size_t comment, bool manyP) {
  std::string bytes = Filler(size);
  if (manyP) {
    // 'P's that start no signature make the search step by 4.
    for (size_t i = 0; i < size; ++i) bytes[i] = "PK\x05\x07"[i % 4];
  }
  // When size is below 22 + comment no record fits, so no signature is planted and the search must
  // fail, as in the 21-byte case.
  if (size >= 22 + comment) {
    const size_t at = size - 22 - comment;
    // The 18 bytes after the signature are zero, so the record's comment length reads 0 even when
    // comment bytes follow it; the cases expect the record to be found regardless.
    bytes.replace(at, 22, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  }
  return bytes;
}

TEST(FindEndOfCentralDir, ThreeWindows) {
  struct Case {
    const char* name;
    size_t size;
    size_t comment;
    bool found;
  };
  // Measured from the end of the file to the start of the record, the cases show these limits. The
  // first window reaches 277 bytes (a 255-byte comment). The second needs a file of at least 1024
  // bytes and reaches 1301. The third needs at least 65536 bytes and reaches 66581: at 70000
  // bytes, 70000 - 22 - 66559 = 3419 is found, and one byte earlier is not.
  const Case cases[] = {
      {"shorter than a record", 21, 0, false},
      {"the record alone", 22, 0, true},
      {"30-byte comment", 400, 30, true},
      {"last position of the first window", 300, 255, true},
      {"file under 256 bytes is searched whole", 200, 178, true},
      {"second window larger than the file", 1000, 256, false},
      {"first position of the second window", 1024, 256, true},
      {"last position of the second window", 2000, 1279, true},
      {"2000-byte comment, file under 65536", 65535, 2000, false},
      {"2000-byte comment, file of 65536", 65536, 2000, true},
      {"third window reaches the first byte", 65536, 65514, true},
      {"last position of the third window", 70000, 66559, true},
      {"beyond the third window", 70000, 66560, false},
  };
  for (const Case& c : cases) {
    // Every case is also run over a background of repeated "PK\x05\x07" groups, where the search
    // meets many near-signatures and must still land on the same position.
    for (bool manyP : {false, true}) {
      const std::string bytes = WithSignature(c.size, c.comment, manyP);
      const auto position = FindEndOfCentralDir(Reader(bytes));
      ASSERT_EQ(position.has_value(), c.found) << c.name << (manyP ? " (many P)" : "");
      if (c.found) {
        EXPECT_EQ(*position, c.size - 22 - c.comment) << c.name;
      }
    }
  }
}

TEST(FindEndOfCentralDir, LastRecordWins) {
  // A signature inside the comment is closer to the end and is taken.
  const std::string bytes = WithSignature(100, 40, false).replace(60, 4, "PK\x05\x06");
  // The planted record is at 100 - 22 - 40 = 38; the second signature at 60 is nearer the end and
  // is returned, though only its four signature bytes are written.
  EXPECT_EQ(FindEndOfCentralDir(Reader(bytes)), 60u);
}

TEST(ReadCentralDirectory, ReadsRecordsAndLocalHeaders) {
  const std::string bytes = Archive({
      {.name = "a.txt", .data = "alpha", .localExtra = "xx"},
      {.name = "d/", .externalAttributes = 0x10},
      {.name = "b.bin", .data = "beta", .method = 8, .flags = 2},
  });
  const ZipReader reader = Reader(bytes);
  TEndOfCentralDir end;
  ASSERT_TRUE(ReadEndRecord(reader, *FindEndOfCentralDir(reader), end));
  ZipEntryList entries;
  bool damaged = false;
  ASSERT_TRUE(ReadCentralDirectory(reader, end, entries, damaged));
  EXPECT_FALSE(damaged);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name(), "a.txt");
  EXPECT_EQ(entries[0].LocalHeader.ExtraFieldLength, 2);
  EXPECT_TRUE(entries[1].IsFolder());
  EXPECT_EQ(entries[2].CompressionLevel(), TCompressionType::ctMaximum);
  EXPECT_EQ(entries[2].CentralDirectory.UncompressedSize, 4u);
  const DosDateTime time = entries[0].ModificationDateTime();
  EXPECT_EQ(std::vector<int>({time.Year, time.Month, time.Day, time.Hour, time.Minute}),
            std::vector<int>({2024, 1, 1, 12, 0}));
}

TEST(ReadCentralDirectory, BadDirectories) {
  const Member one{.name = "a.txt", .data = "alpha"};
  struct Case {
    const char* name;
    std::string bytes;
    bool good;
    bool damaged;
  };
  std::string wrongSignature = Archive({one});
  // This changes the third byte of the first central record's signature, so that record no longer
  // starts with a valid signature.
  wrongSignature[wrongSignature.find(std::string("PK\x01\x02", 4)) + 2] = 9;
  // A broken directory fails whole: it returns false, leaves no entries and does not set damaged.
  // A bad local header offset instead keeps the entry, returns true and sets damaged.
  const Case cases[] = {
      {"count larger than the directory", Archive({one}, {.entryCount = 2}), false, false},
      {"directory offset past the end", Archive({one}, {.directoryOffset = 5000}), false, false},
      {"record without its signature", wrongSignature, false, false},
      {"local header missing",
       Archive({{.name = "a.txt", .data = "alpha", .localHeaderOffset = 3}}), true, true},
      {"local header offset past the end",
       Archive({{.name = "a.txt", .data = "alpha", .localHeaderOffset = 0xFFFFFFF0}}), true, true},
  };
  for (const Case& c : cases) {
    const ZipReader reader = Reader(c.bytes);
    TEndOfCentralDir end;
    ASSERT_TRUE(ReadEndRecord(reader, *FindEndOfCentralDir(reader), end)) << c.name;
    ZipEntryList entries;
    bool damaged = false;
    EXPECT_EQ(ReadCentralDirectory(reader, end, entries, damaged), c.good) << c.name;
    EXPECT_EQ(damaged, c.damaged) << c.name;
    EXPECT_EQ(entries.size(), c.good ? 1u : 0u) << c.name;
  }
}

TEST(RebuildFromLocalHeaders, WalksHeadersAndFillsTheEndRecord) {
  const std::string bytes = Archive(
                                {
                                    {.name = "a.txt", .data = "alpha", .localExtra = "xyz"},
                                    {.name = "dir/", .externalAttributes = 0x10},
                                    {.name = "b.txt", .data = Filler(300), .method = 8},
                                },
                                {.directory = false}) +
                            "trailing bytes";
  ZipEntryList entries;
  TEndOfCentralDir end;
  ASSERT_TRUE(RebuildFromLocalHeaders(Reader(bytes), entries, end));
  ASSERT_EQ(entries.size(), 3u);
  // Without a directory no external attributes are written, so these come from the rebuild: 0x20
  // for a file and 0x10 for dir/.
  EXPECT_EQ(entries[0].CentralDirectory.ExternalAttributes, 0x20u);
  EXPECT_EQ(entries[1].CentralDirectory.ExternalAttributes, 0x10u);
  EXPECT_EQ(entries[2].CentralDirectory.VersionMadeBy, 20);
  // a.txt takes 30 header bytes, a 5-byte name, 3 bytes of extra and 5 of data; dir/ takes 30 plus
  // its 4-byte name; so b.txt starts at 77.
  EXPECT_EQ(entries[2].CentralDirectory.LocalHeaderOffset, 30u + 5 + 3 + 5 + 30 + 4);
  EXPECT_EQ(entries[2].LocalHeader.FileName, "b.txt");
  EXPECT_EQ(end.EntriesOnDisk, 3);
  EXPECT_EQ(end.TotalEntries, 3);
  // The size is 46 bytes per record plus the names (5, 4 and 5) and the 3-byte local extra of
  // a.txt, 155 in all.
  EXPECT_EQ(end.CentralDirectorySize, 3u * 46 + 5 + 3 + 4 + 5);
  // The directory offset is where the last member's data ends, before the trailing text.
  EXPECT_EQ(end.CentralDirectoryOffset, bytes.size() - std::string("trailing bytes").size());
  EXPECT_EQ(end.CommentLength, 0);
}

TEST(RebuildFromLocalHeaders, StopsWhereHeadersEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t entries;
  };
  // The rebuild returns true just when it lists at least one member. A member with zeroed local
  // sizes stops the walk before it. A member whose data runs past the end is still listed. A
  // 20-byte input is short of a 30-byte header and yields nothing.
  const Case cases[] = {
      {"no header at offset 0", "not an archive at all, just text", 0},
      {"a data descriptor stops the walk before its member",
       Archive({{.name = "a", .data = "1"},
                {.name = "b", .data = "2", .flags = 8, .zeroLocalSizes = true},
                {.name = "c", .data = "3"}},
               {.directory = false}),
       1},
      {"data running past the end",
       Archive({{.name = "a", .data = "1", .compressedSize = 99999}}, {.directory = false}), 1},
      {"truncated header",
       Archive({{.name = "a", .data = "1"}}, {.directory = false}).substr(0, 20), 0},
  };
  for (const Case& c : cases) {
    ZipEntryList entries;
    TEndOfCentralDir end;
    EXPECT_EQ(RebuildFromLocalHeaders(Reader(c.bytes), entries, end), c.entries > 0) << c.name;
    EXPECT_EQ(entries.size(), c.entries) << c.name;
  }
}

}  // namespace
}  // namespace framix
