// Replacing a file through a temporary, on the real file system of either build.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_size_limit.h"
#include "platform/replace_with.h"
#include "platform/scratch_folder.h"

namespace framix::platform {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::kEarlier;
using testing::Replace;
using testing::ScratchFolder;

void SetReadOnly(const std::string& path, bool readOnly) {
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write;
  fs::permissions(ScratchFolder::Path(path), writable,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

bool IsReadOnly(const std::string& path) {
  return (fs::status(ScratchFolder::Path(path)).permissions() & fs::perms::owner_write) ==
         fs::perms::none;
}

TEST(TemporaryName, IsNeverLongerThanTheTargetsName) {
  struct Case {
    const char* target;
    int n;
    const char* name;
  };
  const Case cases[] = {
      {"IMG_0001_croped.JPG", 1, "~1.tmp"},
      {"IMG_0001_croped.JPG", 100, "~100.tmp"},
      {"a.jpg", 1, "~1"},
      {"a.jpg", 1000, "~1000"},
      {"a.jpg", 10000, ""},
      {"фото", 1, "~1"},  // four characters, eight bytes
      {"фото.jpg", 1, "~1.tmp"},
      {"\xF0\x9F\x93\xB7", 1, "~1"},  // one character beyond the first plane: two units
      {"ab", 9, "~9"},
      {"ab", 10, ""},
      {"a", 1, "~"},
      {"a", 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TemporaryName(c.target, c.n), c.name) << c.target << " #" << c.n;
  }
}

TEST(ReplacingFile, WritesTargetsOfEveryLegalNameLength) {
  struct Case {
    std::string name;
    bool earlier;   // a file of that name is there before
    bool leftover;  // and a temporary an earlier crash left, which stays
  };
  const Case cases[] = {
      {"снимок_croped.jpg", true, false},
      {"снимок_croped.jpg", false, true},
      {std::string(251, 'n') + ".jpg", true, false},  // 255 characters, the most a name has
      {std::string(251, 'n') + ".jpg", false, true},
      {"a", true, false},
      {"~1.tmp", true, false},
  };
  for (const Case& c : cases) {
    ScratchFolder dir("framix-replacing");
    const std::string target = dir / c.name;
    std::vector<std::string> names{c.name};
    if (c.earlier) ScratchFolder::Write(target, kEarlier);
    if (c.leftover) {
      const std::string leftover = TemporaryName(c.name, 1);
      ScratchFolder::Write(dir / leftover, kEarlier);
      names.push_back(leftover);
      std::sort(names.begin(), names.end());
    }
    const std::vector<uint8_t> bytes(3000, 0x5A);
    Replace(target, bytes);
    EXPECT_EQ(ScratchFolder::Read(target), bytes) << c.name.size() << " " << c.leftover;
    EXPECT_EQ(dir.Names(), names) << c.name.size() << " " << c.leftover;
  }
}

TEST(ReplacingFile, AReadOnlyTargetIsRefusedAndStaysAsItWas) {
  struct Case {
    const char* name;
    bool beforeCreation;  // else it becomes read-only while the new file is written
  };
  for (const Case& c : {Case{"before creation", true}, Case{"before the rename", false}}) {
    ScratchFolder dir("framix-replacing");
    const std::string target = dir / "locked.jpg";
    ScratchFolder::Write(target, kEarlier);
    if (c.beforeCreation) SetReadOnly(target, true);
    try {
      ReplacingFile file(target);
      const std::vector<uint8_t> bytes(3000, 0x5A);
      EXPECT_TRUE(file.Write(bytes.data(), bytes.size()));
      SetReadOnly(target, true);
      file.Commit();
      ADD_FAILURE() << c.name << ": replaced";
    } catch (const FileError& e) {
      EXPECT_EQ(e.FailedStep(), FileError::Step::Replace) << c.name;
      EXPECT_FALSE(e.SystemText().empty()) << c.name;
    }
    EXPECT_EQ(ScratchFolder::Read(target), kEarlier) << c.name;
    EXPECT_TRUE(IsReadOnly(target)) << c.name;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"locked.jpg"}) << c.name;
    SetReadOnly(target, false);
  }
}

TEST(ReplacingFile, AFileNotCommittedLeavesNothing) {
  ScratchFolder dir("framix-replacing");
  const std::string target = dir / "фото_croped.jpg";
  ScratchFolder::Write(target, kEarlier);
  {  // the encoder stops half way
    ReplacingFile file(target);
    const std::vector<uint8_t> half(5000, 0xAB);
    ASSERT_TRUE(file.Write(half.data(), half.size()));
    EXPECT_EQ(dir.Names().size(), 2u) << "the target and the temporary beside it";
  }
  EXPECT_EQ(ScratchFolder::Read(target), kEarlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"фото_croped.jpg"});
}

// Under Wine only in the test run started under a file size limit.
TEST(ReplacingFile, AWriteOverTheFileSizeLimitKeepsTheEarlierFile) {
  ScratchFolder dir("framix-replacing");
  const std::string target = dir / "full.jpg";
  ScratchFolder::Write(target, kEarlier);
  const FileSizeLimit limit;
  if (!limit.Bytes()) GTEST_SKIP() << "no file size limit can be set here";
  {
    ReplacingFile file(target);
    const std::vector<uint8_t> bytes(static_cast<size_t>(*limit.Bytes()) + 4096, 0x5A);
    EXPECT_FALSE(file.Write(bytes.data(), bytes.size()));
    try {
      file.Commit();
      ADD_FAILURE() << "committed";
    } catch (const FileError& e) {
      EXPECT_EQ(e.FailedStep(), FileError::Step::Write);
      EXPECT_FALSE(e.SystemText().empty());
    }
  }
  EXPECT_EQ(ScratchFolder::Read(target), kEarlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"full.jpg"});
}

TEST(ReplacingFile, AFailureNamesItsStepAndTheSystemsText) {
  struct Case {
    const char* target;
    FileError::Step step;
  };
  const Case cases[] = {
      {"missing/out.jpg", FileError::Step::Create},
      {"folder", FileError::Step::Replace},
  };
  for (const Case& c : cases) {
    ScratchFolder dir("framix-replacing");
    fs::create_directory(ScratchFolder::Path(dir / "folder"));
    try {
      Replace(dir / c.target, kEarlier);
      ADD_FAILURE() << c.target << ": written";
    } catch (const FileError& e) {
      EXPECT_EQ(e.FailedStep(), c.step) << c.target;
      ASSERT_FALSE(e.SystemText().empty()) << c.target;
      EXPECT_TRUE(std::string(e.what()).ends_with(". " + e.SystemText())) << e.what();
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"}) << c.target;
  }
}

}  // namespace
}  // namespace framix::platform
