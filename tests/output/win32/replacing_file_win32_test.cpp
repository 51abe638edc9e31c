// What Windows adds to replacing a file: a target that is read-only or held open by another
// program is not replaced, and stays as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/replacing_file.h"
#include "output/scratch_folder.h"
#include "platform/win32/wide.h"

namespace framix::output {
namespace {

using testing::ScratchFolder;

void WriteThrough(const std::string& target) {
  ReplacingFile file(target);
  const std::vector<uint8_t> bytes(3000, 0x5A);
  ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
  file.Commit();
}

TEST(ReplacingFileWin32, AReadOnlyOrOpenTargetStaysAsItWas) {
  ScratchFolder dir("framix-replace");
  const std::string target = dir / "снимок_croped.jpg";
  const std::wstring wide = platform::Widen(target);
  const std::vector<uint8_t> earlier{'o', 'l', 'd'};

  ScratchFolder::Write(target, earlier);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(WriteThrough(target), WriteError);
  EXPECT_EQ(ScratchFolder::Read(target), earlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"снимок_croped.jpg"});
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);

  // Another program reads it and lets no one delete it meanwhile.
  const HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(WriteThrough(target), WriteError);
  CloseHandle(held);
  EXPECT_EQ(ScratchFolder::Read(target), earlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"снимок_croped.jpg"});

  WriteThrough(target);  // and once it is free, it is replaced
  EXPECT_EQ(ScratchFolder::Read(target).size(), 3000u);
}

}  // namespace
}  // namespace framix::output
