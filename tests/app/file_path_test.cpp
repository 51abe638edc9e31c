/*
 * Checks that FileNamePart keeps only what follows the last backslash or slash, and returns a bare
 * name unchanged.
 */
#include "app/file_path.h"

#include <gtest/gtest.h>

namespace framix {
namespace {

TEST(FilePath, FileNameIsTheLastComponent) {
  EXPECT_EQ(FileNamePart("D:\\Pics\\IMG_0001_croped.JPG"), "IMG_0001_croped.JPG");
  EXPECT_EQ(FileNamePart("/tmp/фото_croped.jpg"), "фото_croped.jpg");
  EXPECT_EQ(FileNamePart("photo.jpg"), "photo.jpg");
}

}  // namespace
}  // namespace framix
