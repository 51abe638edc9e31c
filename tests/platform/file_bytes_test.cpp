// Reading a whole file, on the real file system of either build.
#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scratch_folder.h"

namespace framix::platform {
namespace {

using testing::ScratchFolder;

TEST(ReadWholeFile, SaysWhatItFound) {
  ScratchFolder dir("framix-read");
  const std::vector<uint8_t> bytes(70000, 0xA5);  // more than one read of the size it was told
  ScratchFolder::Write(dir / "photo.jpg", bytes);
  ScratchFolder::Write(dir / "empty.jpg", {});
  std::filesystem::create_directory(ScratchFolder::Path(dir / "folder.jpg"));
  struct Case {
    const char* name;
    uint64_t maxBytes;
    ReadFileResult result;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"photo.jpg", kMaxFileBytes, ReadFileResult::Ok, bytes},
      {"photo.jpg", 70000, ReadFileResult::Ok, bytes},
      {"photo.jpg", 69999, ReadFileResult::TooLarge, {}},
      {"empty.jpg", kMaxFileBytes, ReadFileResult::Ok, {}},
      {"missing.jpg", kMaxFileBytes, ReadFileResult::Missing, {}},
      {"folder.jpg", kMaxFileBytes, ReadFileResult::CannotOpen, {}},
  };
  for (const Case& c : cases) {
    for (const Sharing sharing : {Sharing::WithWriters, Sharing::ReadersOnly}) {
      std::vector<uint8_t> read{1, 2, 3};  // replaced, whatever the outcome
      EXPECT_EQ(ReadWholeFile(dir / c.name, read, c.maxBytes, sharing), c.result) << c.name;
      EXPECT_EQ(read, c.bytes) << c.name << " up to " << c.maxBytes;
    }
  }
}

}  // namespace
}  // namespace framix::platform
