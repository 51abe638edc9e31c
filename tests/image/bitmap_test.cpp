#include "image/bitmap.h"

#include <gtest/gtest.h>

#include <utility>

namespace framix::image {
namespace {

// A picture handed on by a move leaves nothing behind that looks like pixels: the photo's
// buffer goes to a load and back, a reduced picture to the view.
TEST(Bitmap, AMovedFromBitmapIsEmptyAndResetsAfresh) {
  for (const bool byAssignment : {false, true}) {
    Bitmap source(40, 30, PixelFormat::Pal8);
    source.SetPaletteSize(12);
    source.Row(29)[39] = 7;
    Bitmap target(2, 2);
    if (byAssignment) {
      target = std::move(source);
    } else {
      Bitmap moved(std::move(source));
      target = std::move(moved);
    }
    EXPECT_EQ(target.Width(), 40);
    EXPECT_EQ(target.PaletteSize(), 12);
    EXPECT_EQ(target.Row(29)[39], 7);
    EXPECT_TRUE(source.Empty()) << byAssignment;  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.SizeInBytes(), 0u) << byAssignment;
    EXPECT_EQ(source.PaletteSize(), 0) << byAssignment;
    source.Reset(8, 8);
    ASSERT_NE(source.Data(), nullptr) << byAssignment;
    source.Row(7)[23] = 1;  // the whole buffer is there
  }
}

}  // namespace
}  // namespace framix::image
