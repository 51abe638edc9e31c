// A save over a file Windows will not let anyone replace.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/save_photo.h"
#include "platform/replacing_file.h"
#include "platform/scratch_folder.h"
#include "platform/win32/wide.h"

namespace framix::output {
namespace {

using platform::testing::ScratchFolder;

TEST(SaveCroppedPhotoWin32, AReadOnlyHiddenTargetIsRefusedAndStaysAsItWas) {
  ScratchFolder dir("framix-save");
  const std::string target = dir / "фото_croped.jpg";
  const std::vector<uint8_t> earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  ScratchFolder::Write(target, earlier);
  // Both attributes are set, and both must still be there after the refused save.
  const DWORD locked = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  ASSERT_TRUE(SetFileAttributesW(platform::Widen(target).c_str(), locked));

  const image::Bitmap photo(16, 16);
  // An 8 x 8 output is a valid size, so the refusal can come only from the target.
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 16, 16}, 8, 8, 85, target), platform::FileError);
  EXPECT_EQ(ScratchFolder::Read(target), earlier);
  // The archive bit is left out of the comparison; only the read-only and hidden bits must stay as
  // they were set.
  EXPECT_EQ(GetFileAttributesW(platform::Widen(target).c_str()) & ~DWORD{FILE_ATTRIBUTE_ARCHIVE},
            locked);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"фото_croped.jpg"});
  // The file is made writable again before the test ends.
  SetFileAttributesW(platform::Widen(target).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace framix::output
