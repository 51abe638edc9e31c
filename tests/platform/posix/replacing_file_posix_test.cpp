// What the native systems add to replacing a file: modes, and paths up to PATH_MAX.
#include <limits.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/replace_with.h"
#include "platform/replacing_file.h"
#include "platform/scratch_folder.h"

namespace framix::platform {
namespace {

using testing::kEarlier;
using testing::Replace;
using testing::ScratchFolder;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The tests run as root, who may write anything: only the owner's write bit says read-only.
TEST(ReplacingFilePosix, TheTargetKeepsItsModeAndWithoutTheOwnersWriteBitIsRefused) {
  struct Case {
    mode_t mode;
    bool refused;
  };
  const Case cases[] = {
      {0644, false}, {0600, false}, {0640, false}, {0755, false}, {0666, false},
      {0200, false}, {0444, true},  {0400, true},  {0555, true},  {0044, true},
  };
  for (const Case& c : cases) {
    ScratchFolder dir("framix-replacing");
    const std::string target = dir / "photo.jpg";
    ScratchFolder::Write(target, kEarlier);
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    const std::vector<uint8_t> bytes(3000, 0x5A);
    if (c.refused) {
      EXPECT_THROW(Replace(target, bytes), FileError) << std::oct << c.mode;
      EXPECT_EQ(ScratchFolder::Read(target), kEarlier) << std::oct << c.mode;
    } else {
      Replace(target, bytes);
      EXPECT_EQ(ScratchFolder::Read(target), bytes) << std::oct << c.mode;
    }
    EXPECT_EQ(ModeOf(target), c.mode) << std::oct << c.mode;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"photo.jpg"}) << std::oct << c.mode;
  }
}

// While it is written, the new content of a private file is as private as the old, and
// its name is sixteen random digits, never one of the few a short name would allow.
TEST(ReplacingFilePosix, TheTemporaryHasTheTargetsModeAndARandomName) {
  const mode_t umaskNow = umask(022);
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0644}}) {
    ScratchFolder dir("framix-replacing");
    const std::string target = dir / "a.jpg";
    ScratchFolder::Write(target, kEarlier);
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ReplacingFile file(target);
    std::vector<std::string> names = dir.Names();
    ASSERT_EQ(names.size(), 2u);
    const std::string temporary = names[0] == "a.jpg" ? names[1] : names[0];
    EXPECT_EQ(ModeOf(dir / temporary), mode & ~mode_t{022}) << std::oct << mode;
    ASSERT_EQ(temporary.size(), std::string("~0123456789abcdef.tmp").size()) << temporary;
    EXPECT_EQ(temporary.find_first_not_of("0123456789abcdef", 1), 17u) << temporary;
    EXPECT_TRUE(temporary.starts_with("~") && temporary.ends_with(".tmp")) << temporary;
  }
  umask(umaskNow);
}

TEST(ReplacingFilePosix, APathJustUnderPathMaxIsWritten) {
  ScratchFolder dir("framix-replacing");
  // Folders of 200 characters, deep enough that a name of at most 255 makes PATH_MAX - 1.
  std::string folder = dir / "";
  while (folder.size() + 255 < PATH_MAX - 1) folder += std::string(200, 'f') + "/";
  std::filesystem::create_directories(folder);
  const std::string target = folder + std::string(PATH_MAX - 1 - folder.size(), 'n');
  ASSERT_EQ(target.size(), size_t{PATH_MAX - 1});
  ASSERT_LE(target.size() - folder.size(), 255u);

  for (int round = 0; round < 2; ++round) {  // a new file, then one replaced
    const std::vector<uint8_t> bytes(1000 + round, 0x5A);
    Replace(target, bytes);
    EXPECT_EQ(ScratchFolder::Read(target), bytes) << round;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{target.substr(folder.size())});
}

}  // namespace
}  // namespace framix::platform
