#include "zip/zip_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "zip/zip_error.h"
#include "zip/zip_file_system.h"
#include "zip/zip_test_support.h"

namespace framix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;
using ziptest::Archive;
using ziptest::Bytes;
using ziptest::Filler;
using ziptest::Layout;
using ziptest::Member;
using ziptest::ReadFile;
using ziptest::TempFolder;

// The text of the ZipError `action` throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ZipError& e) {
    return e.what();
  }
  return "";
}

// An archive "of.zip" in a fresh folder, unpacked into its folder "out".
struct Unpacking {
  explicit Unpacking(const std::string& bytes) : archive(temp.WriteFile("of.zip", bytes)) {
    fs::create_directories(temp.Path() / "out");
  }
  std::string Extract(TOverwriteAction action = TOverwriteAction::oaOverwriteAll) {
    return ErrorOf([&] {
      zip.Open(archive);
      zip.OverwriteAction = action;
      zip.ExtractAll(target);
      zip.Close();
    });
  }
  std::string Out(const std::string& relative) const { return temp.Join("out/" + relative); }

  TempFolder temp;
  std::string archive;
  std::string target = temp.Join("out");
  ZipArchive zip;
};

TEST(ZipArchive, CommentFoundByTheFirstWindow) {
  const std::string exe = Bytes(100000, 7);
  const std::string bytes = Archive({{.name = "readme.txt", .data = "stored text"},
                                     {.name = "Framix/Framix.exe", .data = exe, .method = 8}},
                                    {.comment = Filler(30)});
  Unpacking u(bytes);
  u.zip.Open(u.archive);
  ASSERT_TRUE(u.zip.IsZipFile());
  EXPECT_FALSE(u.zip.DamagedEntries());
  EXPECT_EQ(u.zip.FileName(), u.archive);
  EXPECT_EQ(u.zip.EndRecord().EntriesOnDisk, 2);
  EXPECT_EQ(u.zip.EndRecord().CommentLength, 30);
  EXPECT_EQ(u.zip.EndRecordPosition(), bytes.size() - 52);
  EXPECT_EQ(u.zip.CommentPosition(), bytes.size() - 30);
  EXPECT_EQ(u.Extract(), "");
  EXPECT_EQ(ReadFile(u.Out("readme.txt")), "stored text");
  EXPECT_EQ(ReadFile(u.Out("Framix/Framix.exe")), exe);
  EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/", "out/Framix/", "out/Framix/Framix.exe",
                                         "out/readme.txt"));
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
    const std::string bytes =
        Archive({{.name = "Framix/Framix.exe", .data = content}}, {.comment = Filler(2000)});
    ASSERT_EQ(bytes.size() >= 65536, !c.damaged) << c.name;
    Unpacking u(bytes);
    u.zip.Open(u.archive);
    EXPECT_TRUE(u.zip.IsZipFile()) << c.name;
    EXPECT_EQ(u.zip.DamagedEntries(), c.damaged) << c.name;
    EXPECT_EQ(u.zip.Entries().size(), 1u) << c.name;
    if (!c.damaged) {
      EXPECT_EQ(u.zip.EndRecordPosition(), bytes.size() - 2022) << c.name;
    }
    EXPECT_EQ(u.Extract(), "") << c.name;
    EXPECT_EQ(ReadFile(u.Out("Framix/Framix.exe")), content) << c.name;
  }
}

TEST(ZipArchive, FramixExeReplacesAnEarlierOneInItsFolder) {
  const std::string bytes =
      Archive({{.name = "Framix/Framix.exe", .data = "new exe", .method = 8}});
  const std::string suffixes[] = {"",
                                  std::string(1, static_cast<char>(fs::path::preferred_separator))};
  for (const std::string& suffix : suffixes) {
    Unpacking u(bytes);
    u.target += suffix;
    EXPECT_EQ(u.Extract(), "") << "suffix '" << suffix << "'";
    EXPECT_EQ(ReadFile(u.Out("Framix/Framix.exe")), "new exe") << "suffix '" << suffix << "'";
    u.temp.WriteFile("out/Framix/Framix.exe", "earlier exe");
    EXPECT_EQ(u.Extract(), "") << "suffix '" << suffix << "'";
    EXPECT_EQ(ReadFile(u.Out("Framix/Framix.exe")), "new exe") << "suffix '" << suffix << "'";
    EXPECT_THAT(u.temp.List(),
                ElementsAre("of.zip", "out/", "out/Framix/", "out/Framix/Framix.exe"));
  }
}

TEST(ZipArchive, EverydayMembers) {
  Unpacking u(Archive({
      {.name = "C:\\Temp\\drive.txt", .data = "below the target"},
      {.name = "C://slashes/drive2.txt", .data = "also below"},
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
  ASSERT_EQ(u.Extract(), "");
  EXPECT_THAT(u.temp.List(),
              ElementsAre("of.zip", "out/", "out/Temp/", "out/Temp/drive.txt", "out/deep/",
                          "out/deep/er/", "out/deep/er/file.txt", "out/described.bin", "out/empty/",
                          "out/extra.txt", "out/java-style/", "out/slashes/",
                          "out/slashes/drive2.txt", "out/zero-deflated.txt", "out/zero.txt"));
  EXPECT_EQ(ReadFile(u.Out("Temp/drive.txt")), "below the target");
  EXPECT_EQ(ReadFile(u.Out("zero.txt")), "");
  EXPECT_EQ(ReadFile(u.Out("zero-deflated.txt")), "");
  EXPECT_EQ(ReadFile(u.Out("described.bin")), Bytes(5000, 3));
  EXPECT_EQ(ReadFile(u.Out("extra.txt")), "after an extra field");
}

// Not a *Locale* test: the Russian run's LANG names a glibc locale this machine lacks,
// and Wine then cannot put non-ASCII names on the disk at all.
TEST(ZipArchive, CyrillicNames) {
  Unpacking u(Archive({
      {.name = "Фото/кот.txt", .data = "utf-8", .flags = kFlagUtf8Name},
      {.name = "\x8F\xA0\xAF\xAA\xA0/\xE4\xA0\xA9\xAB.txt", .data = "cp866"},
      {.name = "\xE1\xAE\xAA.txt", .data = "juice"},
      {.name = "Яма/рак.txt",
       .data = "unicode path",
       .centralExtra = ziptest::UnicodePathExtra("Яма/рак.txt", "Яма/рак.txt")},
  }));
  ASSERT_EQ(u.Extract(), "");
  EXPECT_EQ(ReadFile(u.Out("Фото/кот.txt")), "utf-8");
  EXPECT_EQ(ReadFile(u.Out("Папка/файл.txt")), "cp866");
  EXPECT_EQ(ReadFile(u.Out("сок.txt")), "juice");
  EXPECT_EQ(ReadFile(u.Out("Яма/рак.txt")), "unicode path");
}

TEST(ZipArchive, ReadOnlyMemberStaysReadOnlyAndBlocksTheNextExtraction) {
  const std::string bytes =
      Archive({{.name = "first.txt", .data = "1"},
               {.name = "locked.txt", .data = "v1", .externalAttributes = 0x21},
               {.name = "last.txt", .data = "3"}});
  Unpacking u(bytes);
  ASSERT_EQ(u.Extract(), "");
  EXPECT_TRUE(ziptest::IsReadOnly(u.Out("locked.txt")));
  EXPECT_FALSE(ziptest::IsReadOnly(u.Out("first.txt")));

  u.temp.WriteFile("out/last.txt", "untouched");
  EXPECT_THAT(u.Extract(), StartsWith("Cannot create file \"" + u.Out("locked.txt") + "\". "));
  EXPECT_GT(u.Extract().size(), ("Cannot create file \"" + u.Out("locked.txt") + "\". ").size())
      << "the system's error text follows";
  EXPECT_EQ(ReadFile(u.Out("locked.txt")), "v1");
  EXPECT_EQ(ReadFile(u.Out("last.txt")), "untouched");
  EXPECT_THAT(u.temp.List(),
              ElementsAre("of.zip", "out/", "out/first.txt", "out/last.txt", "out/locked.txt"));

  Unpacking plain(bytes);
  plain.zip.ApplyAtributes = false;
  ASSERT_EQ(plain.Extract(), "");
  EXPECT_FALSE(ziptest::IsReadOnly(plain.Out("locked.txt")));
}

TEST(ZipArchive, NotAnArchive) {
  const std::string cases[] = {
      "",
      "just some text, not an archive",
      Archive({{.name = "a.txt", .data = "a"}}).substr(0, 25),
      Archive({{.name = "a.txt", .data = "a"}}, {.entryCount = 7}),
  };
  for (const std::string& bytes : cases) {
    Unpacking u(bytes);
    EXPECT_EQ(u.Extract(), "");
    EXPECT_FALSE(u.zip.IsZipFile());
    EXPECT_TRUE(u.zip.Entries().empty());
    EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/")) << bytes.size() << " bytes";
  }
}

TEST(ZipArchive, OpenFailures) {
  TempFolder temp;
  ZipArchive zip;
  const std::string missing = temp.Join("missing.zip");
  EXPECT_EQ(ErrorOf([&] { zip.Open(missing); }), "File \"" + missing + "\" not found!");

  const std::string folder = temp.Join("folder.zip");
  fs::create_directories(ziptest::U8Path(folder));
  const std::string error = ErrorOf([&] { zip.Open(folder); });
  EXPECT_THAT(error, StartsWith("Cannot open file \"" + folder + "\". "));
  EXPECT_GT(error.size(), ("Cannot open file \"" + folder + "\". ").size());
  EXPECT_FALSE(zip.IsZipFile());
}

TEST(ZipArchive, ReadOnlyArchiveFile) {
  Unpacking u(Archive({{.name = "a.txt", .data = "a"}}));
  fs::permissions(ziptest::U8Path(u.archive),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  u.zip.Open(u.archive);
  EXPECT_TRUE(u.zip.ReadOnly());
  EXPECT_TRUE(u.zip.IsZipFile());
  u.zip.ExtractAll(u.target);
  EXPECT_EQ(ReadFile(u.Out("a.txt")), "a");
  u.zip.Close();
  EXPECT_FALSE(u.zip.ReadOnly());
  EXPECT_FALSE(u.zip.IsZipFile());
  EXPECT_TRUE(u.zip.Entries().empty());
}

// A failing member ends the extraction there and leaves no file of its own; a file of
// that name from before stays as it was.
TEST(ZipArchive, MemberFailures) {
  const std::string data = Bytes(3000, 5);
  const std::string deflated = ziptest::RawDeflate(data);
  std::string corrupt = deflated;
  corrupt[0] = static_cast<char>(0xFF);
  struct Case {
    const char* name;
    Member bad;
    std::string error;
  };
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
  };
  for (const Case& c : cases) {
    Member bad = c.bad;
    bad.name = "bad.bin";
    Unpacking u(
        Archive({{.name = "first.txt", .data = "1"}, bad, {.name = "after.txt", .data = "3"}}));
    u.temp.WriteFile("out/bad.bin", "old");
    EXPECT_EQ(u.Extract(), c.error) << c.name;
    EXPECT_EQ(ReadFile(u.Out("first.txt")), "1") << c.name;
    EXPECT_EQ(ReadFile(u.Out("bad.bin")), "old") << c.name;
    EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/", "out/bad.bin", "out/first.txt"))
        << c.name;
  }
}

TEST(ZipArchive, DataRunningPastTheArchive) {
  Unpacking u(Archive({{.name = "first.txt", .data = "1"},
                       {.name = "bad.bin", .data = Bytes(3000, 5), .compressedSize = 0x7FFFFFFF}}));
  EXPECT_EQ(u.Extract(), "Stream read error");
  EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/", "out/first.txt"));
}

// Archives that would write far more than they hold are refused whole, before a folder
// or file is made.
TEST(ZipArchive, RefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::vector<Member> members;
    uint64_t limit;
    std::string error;
  };
  const std::string big = Bytes(50000, 11);
  std::vector<Member> shared = {{.name = "dir/big.bin", .data = big}};
  for (int i = 1; i < 20; ++i) {
    shared.push_back(
        {.name = "copy" + std::to_string(i) + ".bin", .data = big, .localHeaderOffset = 0});
  }
  // A member whose header and data lie inside the stored data of another.
  const std::string inner = Archive({{.name = "inner.bin", .data = big}}, {.directory = false});
  const uint32_t innerOffset = 30 + 9 + 10;  // header and name of outer.bin, 10 bytes in
  const std::vector<Member> overlapping = {
      {.name = "outer.bin", .data = Filler(10) + inner + Filler(10)},
      {.name = "inner.bin", .data = big, .localHeaderOffset = innerOffset}};
  // Enough members of 4 GiB each, in a few bytes of deflate data, to pass the free space.
  const std::optional<uint64_t> free = zipfs::FreeSpace(fs::temp_directory_path().string());
  ASSERT_TRUE(free.has_value());
  std::vector<Member> filling;
  for (uint64_t i = 0; i < *free / 0xFFFFFFFF + 2; ++i) {
    filling.push_back(
        {.name = std::to_string(i), .data = "x", .method = 8, .uncompressedSize = 0xFFFFFFFF});
  }
  const uint64_t fillingTotal = filling.size() * uint64_t{0xFFFFFFFF};
  const uint64_t kDefault = ZipArchive::kDefaultMaxUnpackedSize;
  const Case cases[] = {
      {"20 records sharing one local header", shared, kDefault,
       "Archive members overlap at file: copy1.bin"},
      {"a member inside another's data", overlapping, kDefault,
       "Archive members overlap at file: inner.bin"},
      {"over a set limit",
       {{.name = "a/1.bin", .data = Bytes(3000, 1)}, {.name = "2.bin", .data = Bytes(3000, 2)}},
       5999,
       "Archive unpacks to 6000 bytes, more than the limit of 5999 bytes"},
      {"4 GiB declared in a tiny archive, over the default limit",
       {{.name = "a.txt", .data = "1"},
        {.name = "b.bin", .data = "x", .method = 8, .uncompressedSize = 0xFFFFFFFF}},
       kDefault,
       "Archive unpacks to 4294967296 bytes, more than the limit of 1073741824 bytes"},
      {"more than the free space", filling, ~uint64_t{0},
       "Not enough disk space to unpack " + std::to_string(fillingTotal) + " bytes ("},
  };
  for (const Case& c : cases) {
    Unpacking u(Archive(c.members));
    u.zip.MaxUnpackedSize = c.limit;
    EXPECT_THAT(u.Extract(), StartsWith(c.error)) << c.name;
    EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/")) << c.name;
  }
  // Within the limit, and with every member in its own place, the same archives unpack.
  Unpacking u(Archive(
      {{.name = "a/1.bin", .data = Bytes(3000, 1)}, {.name = "2.bin", .data = Bytes(3000, 2)}}));
  u.zip.MaxUnpackedSize = 6000;
  EXPECT_EQ(u.Extract(), "");
  EXPECT_EQ(ReadFile(u.Out("a/1.bin")), Bytes(3000, 1));
}

TEST(ZipArchive, FolderThatCannotBeCreatedFailsTheFileInIt) {
  Unpacking u(Archive({{.name = "x", .data = "a file"}, {.name = "x/y.txt", .data = "y"}}));
  const std::string error = u.Extract();
  EXPECT_THAT(error, StartsWith("Cannot create file \"" + u.Out("x/y.txt") + "\". "));
  EXPECT_GT(error.size(), ("Cannot create file \"" + u.Out("x/y.txt") + "\". ").size());
  EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/", "out/x"));
}

TEST(ZipArchive, ClimbingNamesRefuseTheWholeArchive) {
  const std::string names[] = {
      "../evil.txt",       "sub/../../evil.txt", "..\\evil.txt",     "C:\\..\\evil.txt",
      "/framix-evil.txt",  "\\framix-evil.txt",  "//server/share/x", "\\\\server\\share\\x",
      "C:framix-evil.txt", "x.txt:stream",       "sub/.. /evil.txt", "sub/../",
  };
  for (const std::string& name : names) {
    Unpacking u(Archive({{.name = "good.txt", .data = "good"}, {.name = name, .data = "evil"}}));
    EXPECT_EQ(u.Extract(), "Member name leads outside the target folder: " + name) << name;
    EXPECT_THAT(u.temp.List(), ElementsAre("of.zip", "out/")) << name;
  }
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "evil.txt"));
  EXPECT_FALSE(fs::exists(fs::path("/framix-evil.txt")));
}

// The skip actions keep files that exist; files that do not exist yet are written under
// every action (a literal "skip does not write" would make the default ExtractAll a
// silent no-op that reports success).
TEST(ZipArchive, OverwriteActions) {
  struct Case {
    const char* name;
    TOverwriteAction action;
    std::optional<TOverwriteAction> hookAnswer;
    const char* existing;  // content of a.txt afterwards
    int hookCalls;
  };
  using A = TOverwriteAction;
  const Case cases[] = {
      {"skip (the default) keeps existing files", A::oaSkip, std::nullopt, "old", 0},
      {"skip all", A::oaSkipAll, std::nullopt, "old", 0},
      {"overwrite", A::oaOverwrite, std::nullopt, "new", 0},
      {"overwrite all", A::oaOverwriteAll, std::nullopt, "new", 0},
      {"hook asked on skip", A::oaSkip, A::oaOverwrite, "new", 1},
      {"hook asked on overwrite", A::oaOverwrite, A::oaSkip, "old", 1},
      {"hook not asked on overwrite all", A::oaOverwriteAll, A::oaSkip, "new", 0},
      {"hook not asked on skip all", A::oaSkipAll, A::oaOverwrite, "old", 0},
  };
  for (const Case& c : cases) {
    Unpacking u(Archive({{.name = "a.txt", .data = "new"}, {.name = "b.txt", .data = "b"}}));
    u.temp.WriteFile("out/a.txt", "old");
    int calls = 0;
    if (c.hookAnswer) {
      u.zip.OnOverwriteFile = [&](const std::string& destination, TOverwriteAction& action) {
        EXPECT_EQ(destination, u.Out("a.txt")) << c.name;
        action = *c.hookAnswer;
        ++calls;
      };
    }
    EXPECT_EQ(u.Extract(c.action), "") << c.name;
    EXPECT_EQ(ReadFile(u.Out("a.txt")), c.existing) << c.name;
    EXPECT_EQ(ReadFile(u.Out("b.txt")), "b") << c.name << ": new files are always written";
    EXPECT_EQ(calls, c.hookCalls) << c.name;
  }
}

TEST(ZipArchive, ExtractToStream) {
  const std::string data = Bytes(200000, 9);
  Unpacking u(Archive({{.name = "a.bin", .data = data, .method = 8, .flags = 4}}));
  u.zip.Open(u.archive);
  ASSERT_EQ(u.zip.Entries().size(), 1u);
  std::string out;
  u.zip.ExtractToStream(u.zip.Entries()[0], [&](const uint8_t* bytes, size_t size) {
    out.append(reinterpret_cast<const char*>(bytes), size);
  });
  EXPECT_EQ(out, data);
  EXPECT_EQ(u.zip.Entries()[0].CompressionLevel(), TCompressionType::ctFast);
}

}  // namespace
}  // namespace framix
