// Replacing a file through a temporary, on the real file system of either build.
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Adds or removes the owner and group write bits through std::filesystem; IsReadOnly below judges
// read-only by the owner bit alone.
void SetReadOnly(const std::string& path, bool readOnly) {
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write;
  fs::permissions(ScratchFolder::Path(path), writable,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

bool IsReadOnly(const std::string& path) {
  return (fs::status(ScratchFolder::Path(path)).permissions() & fs::perms::owner_write) ==
         fs::perms::none;
}

// The random value's hex digits are taken from its lowest digit up, so 0x0123456789abcdef gives
// "fedcba9876543210", and as many as fit are placed after "~". ".tmp" stays while eight digits
// still fit beside it: room 13 gives 1 + 8 + 4 characters, room 12 drops the suffix for 11 digits,
// and room 1 leaves "~" alone.
TEST(TemporaryName, TakesAsManyRandomDigitsAsTheRoomAllows) {
  struct Case {
    size_t room;
    const char* name;
  };
  const Case cases[] = {
      {SIZE_MAX, "~fedcba9876543210.tmp"},
      {21, "~fedcba9876543210.tmp"},
      {20, "~fedcba987654321.tmp"},
      {13, "~fedcba98.tmp"},  // "IMG_0001.JPG" and longer names keep ".tmp"
      {12, "~fedcba98765"},
      {10, "~fedcba987"},  // beside "Framix.ini"
      {2, "~f"},
      {1, "~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TemporaryName(0x0123456789abcdefull, c.room), c.name) << c.room;
  }
}

// A target that exists is overwritten and a missing one is created. This holds for a Cyrillic
// name, a name of 255 characters, a single letter and a name that itself looks like a temporary.
// An earlier "~1.tmp" survives, and no new name is left behind.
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
    // The expected listing is the target, plus the leftover when there is one, sorted as Names
    // sorts.
    std::vector<std::string> names{c.name};
    if (c.earlier) ScratchFolder::Write(target, kEarlier);
    if (c.leftover) {
      const std::string leftover = "~1.tmp";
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

// Names laid out beforehand by anyone who may write the folder, in every form a temporary
// once took, neither stop a save nor are touched by it.
TEST(ReplacingFile, AFolderFullOfTemporaryNamesDoesNotStopASave) {
  // 201 names in temporary forms already exist. The save still finds a free name, the listing
  // afterwards equals the listing before, and "~1.tmp" keeps its bytes.
  ScratchFolder dir("framix-replacing");
  std::vector<std::string> names{"IMG_0001_croped.jpg", "~"};
  for (int n = 1; n <= 100; ++n) {
    names.push_back("~" + std::to_string(n) + ".tmp");
    names.push_back("~" + std::to_string(n));
  }
  for (const std::string& name : names) ScratchFolder::Write(dir / name, kEarlier);
  std::sort(names.begin(), names.end());

  const std::vector<uint8_t> bytes(3000, 0x5A);
  Replace(dir / "IMG_0001_croped.jpg", bytes);
  EXPECT_EQ(ScratchFolder::Read(dir / "IMG_0001_croped.jpg"), bytes);
  EXPECT_EQ(dir.Names(), names);
  EXPECT_EQ(ScratchFolder::Read(dir / "~1.tmp"), kEarlier);
}

// Two replacements of one target at once draw names of their own; the later one wins.
TEST(ReplacingFile, TwoAtOnceTakeTwoNames) {
  ScratchFolder dir("framix-replacing");
  const std::string target = dir / "Framix.ini";
  ReplacingFile first(target);
  ReplacingFile second(target);
  // Each ReplacingFile makes its temporary as it is constructed: before any write the folder holds
  // two names, both starting with '~', and no target yet.
  const std::vector<std::string> names = dir.Names();
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& name : names) EXPECT_EQ(name.front(), '~') << name;
  const std::vector<uint8_t> one{'1'}, two{'2'};
  ASSERT_TRUE(first.Write(one.data(), one.size()));
  ASSERT_TRUE(second.Write(two.data(), two.size()));
  first.Commit();
  // The second commit replaces what the first put there, and both temporaries are gone.
  second.Commit();
  EXPECT_EQ(ScratchFolder::Read(target), two);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Framix.ini"});
}

// Work that can only name a file changes the temporary between the writes and the commit.
TEST(ReplacingFile, ATemporaryClosedForEditingIsCommittedWithItsEdits) {
  ScratchFolder dir("framix-replacing");
  const std::string target = dir / "Framix.ini";
  ScratchFolder::Write(target, kEarlier);
  {
    ReplacingFile file(target);
    const std::vector<uint8_t> start{'a', 'b'};
    ASSERT_TRUE(file.Write(start.data(), start.size()));
    // CloseForEditing gives the temporary's path; bytes that other code adds to it there become
    // part of what Commit moves onto the target.
    const std::string temporary = file.CloseForEditing();
    std::ofstream(ScratchFolder::Path(temporary), std::ios::binary | std::ios::app) << "cd";
    file.Commit();
  }
  EXPECT_EQ(ScratchFolder::Read(target), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  {  // not committed: the edited temporary goes too
    ReplacingFile file(target);
    // Destroyed without Commit, the object removes even a temporary edited from outside, and the
    // target keeps its last committed bytes.
    std::ofstream(ScratchFolder::Path(file.CloseForEditing()), std::ios::binary) << "lost";
  }
  EXPECT_EQ(ScratchFolder::Read(target), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Framix.ini"});
}

TEST(ReplacingFile, AReadOnlyTargetIsRefusedAndStaysAsItWas) {
  struct Case {
    const char* name;
    bool beforeCreation;  // else it becomes read-only while the new file is written
  };
  // The target turns read-only either before the ReplacingFile exists or after the bytes are
  // written. In both cases the failure is reported as the Replace step, with the system's text.
  // The old bytes and the read-only bit remain, and no temporary is left.
  for (const Case& c : {Case{"before creation", true}, Case{"before the rename", false}}) {
    ScratchFolder dir("framix-replacing");
    const std::string target = dir / "locked.jpg";
    ScratchFolder::Write(target, kEarlier);
    if (c.beforeCreation) SetReadOnly(target, true);
    try {
      ReplacingFile file(target);
      const std::vector<uint8_t> bytes(3000, 0x5A);
      // The write goes to the temporary, so a read-only target does not stop it.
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

// An object destroyed before Commit, as when encoding stops half way, removes its temporary and
// leaves the target as it was.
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
  // Without a limit the test is skipped, since the oversize write could not fail.
  if (!limit.Bytes()) GTEST_SKIP() << "no file size limit can be set here";
  {
    ReplacingFile file(target);
    // The buffer is 4096 bytes past the limit, so the write into the temporary must fail. Write
    // reports false, and Commit then refuses with the Write step instead of replacing the target.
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
  // A target inside a folder that does not exist fails at Create. A target that is itself a folder
  // gets past creating its temporary and fails at Replace.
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
      // The message ends with ". " followed by the system's text.
      EXPECT_TRUE(std::string(e.what()).ends_with(". " + e.SystemText())) << e.what();
    }
    // Either way, the folder holds nothing but the subfolder made above.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"}) << c.target;
  }
}

}  // namespace
}  // namespace framix::platform
