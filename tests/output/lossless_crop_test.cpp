#include "output/lossless_crop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

using platform::testing::ScratchFolder;

image::JpegMetadata Header(int width, int height, int components, int h, int v, uint8_t marker,
                           image::Orientation o) {
  image::JpegMetadata m;
  m.orientation = o;
  m.frame = image::JpegMetadata::Frame{marker, width, height, components, h, v};
  return m;
}

// Turning moves the partial blocks of the right and bottom edges (333 % 16 = 13, 251 % 16 =
// 11) to the left or top, where they are trimmed.
TEST(LosslessGridOf, TrimsWhatTurningWouldMoveAndKeepsTheBlocks) {
  using O = image::Orientation;
  const struct {
    O o;
    LosslessGrid grid;
  } cases[] = {
      {O::Normal, {0, 0, 333, 251, 16, 16}},        {O::Mirrored, {13, 0, 320, 251, 16, 16}},
      {O::Rotated180, {13, 11, 320, 240, 16, 16}},  {O::Flipped, {0, 11, 333, 240, 16, 16}},
      {O::Transposed, {0, 0, 251, 333, 16, 16}},    {O::RotatedLeft, {11, 0, 240, 333, 16, 16}},
      {O::Transversed, {11, 13, 240, 320, 16, 16}}, {O::RotatedRight, {0, 13, 251, 320, 16, 16}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LosslessGridOf(Header(333, 251, 3, 2, 2, 0xC0, c.o)), c.grid) << int(c.o);

  // 4:2:2 stored 16 x 8; turned, TurboJPEG still asks for the stored blocks, so both steps
  // are 16. A grey photo is coded in blocks of 8 whatever its sampling factors say.
  EXPECT_EQ(LosslessGridOf(Header(333, 251, 3, 2, 1, 0xC2, O::Normal)),
            (LosslessGrid{0, 0, 333, 251, 16, 8}));
  EXPECT_EQ(LosslessGridOf(Header(333, 251, 3, 2, 1, 0xC9, O::RotatedLeft)),
            (LosslessGrid{3, 0, 248, 333, 16, 16}));
  EXPECT_EQ(LosslessGridOf(Header(333, 251, 1, 2, 2, 0xC0, O::Rotated180)),
            (LosslessGrid{5, 3, 328, 248, 8, 8}));

  // Lossless and hierarchical coding, no frame, nothing left after trimming.
  EXPECT_FALSE(LosslessGridOf(Header(333, 251, 3, 1, 1, 0xC3, O::Normal)));
  EXPECT_FALSE(LosslessGridOf(Header(333, 251, 3, 1, 1, 0xC5, O::Normal)));
  EXPECT_FALSE(LosslessGridOf(image::JpegMetadata{}));
  EXPECT_FALSE(LosslessGridOf(Header(12, 40, 3, 2, 2, 0xC0, O::Mirrored)));
}

TEST(LosslessRect, TheCornerOnTheGridAndTheFarEdgesWithinIt) {
  const LosslessGrid grid{13, 0, 320, 251, 16, 16};
  EXPECT_EQ(LosslessRect({29, 32, 50, 60}, grid), (image::SourceRect{29, 32, 50, 60}));
  EXPECT_EQ(LosslessRect({317, 240, 20, 20}, grid), (image::SourceRect{317, 240, 16, 11}));
  for (const image::SourceRect r : {image::SourceRect{30, 32, 5, 5},
                                    {29, 33, 5, 5},
                                    {0, 0, 5, 5},
                                    {333, 0, 1, 1},
                                    {29, 32, 0, 5}})
    EXPECT_FALSE(LosslessRect(r, grid)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

// The crop's pixels are the photo's, also under Windows, where the program links its own
// static TurboJPEG.
TEST(SaveLosslessCrop, GivesThePhotosPixelsOfTheFrame) {
  ScratchFolder dir("framix-lossless");
  const int width = 77, height = 45;
  const auto plain = image::testing::EncodeJpeg({width, height, 3, false, true, false, 90},
                                                image::testing::TestPicture(width, height, 3));
  for (const auto o : {image::Orientation::Normal, image::Orientation::RotatedRight}) {
    const auto file = image::testing::WithExif(
        plain, image::testing::BuildTiff({false, {{0x0112, 3, {uint32_t(o)}}}}));
    const auto grid = LosslessGridOf(image::ReadJpegMetadata(file));
    ASSERT_TRUE(grid);
    const image::SourceRect rect{grid->left + 16, grid->top + 16, 21, 19};
    SaveLosslessCrop(file, rect, MetadataKept::All, dir / "crop.jpg");

    image::JpegDecoder whole, crop;
    ASSERT_EQ(whole.ReadMemory(file.data(), file.size()), image::FileRead::Header);
    ASSERT_EQ(crop.ReadFile(dir / "crop.jpg"), image::FileRead::Header);
    EXPECT_EQ(image::ReadJpegMetadata(crop.FileBytes()).orientation, image::Orientation::Normal);
    image::Bitmap photo, cut;
    whole.Decode(photo, {}, o);
    crop.Decode(cut);
    ASSERT_EQ(cut.Width(), rect.width);
    ASSERT_EQ(cut.Height(), rect.height);
    // Away from the new edges, where fancy upsampling and block smoothing see other
    // neighbours, and within the IDCT's rounding of a turned block.
    int worst = 0;
    for (int y = 2; y < rect.height - 2; ++y)
      for (int x = 3 * 2; x < 3 * (rect.width - 2); ++x)
        worst = std::max(worst, std::abs(cut.Row(y)[x] - photo.Row(rect.y + y)[3 * rect.x + x]));
    EXPECT_LE(worst, o == image::Orientation::Normal ? 0 : 3) << int(o);
  }
}

// A file the transform will not take: a clear error, and the file there before is as it was.
TEST(SaveLosslessCrop, AFileTheTransformRefusesWritesNothing) {
  ScratchFolder dir("framix-lossless");
  const auto good = image::testing::EncodeJpeg({64, 48, 3, false, true, false, 90},
                                               image::testing::TestPicture(64, 48, 3));
  const size_t sof = image::testing::FindMarker(good, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  auto oddSampling = good;
  oddSampling[sof + 2 + 6 + 1] = 0x31;  // luma 3 x 1: no layout TurboJPEG knows
  const size_t tables = image::testing::FindMarker(good, 0xC4);
  const std::vector<uint8_t> cutInTheTables(good.begin(), good.begin() + ptrdiff_t(tables + 10));
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    image::SourceRect rect;
  } cases[] = {
      {"odd sampling", oddSampling, {0, 0, 16, 16}},
      {"cut in the tables", cutInTheTables, {0, 0, 16, 16}},
      {"off the grid", good, {8, 0, 16, 16}},
      {"no JPEG", {'n', 'o'}, {0, 0, 16, 16}},
  };
  const std::string target = dir / "crop.jpg";
  const std::vector<uint8_t> earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  ScratchFolder::Write(target, earlier);
  for (const auto& c : cases) {
    EXPECT_THROW(SaveLosslessCrop(c.file, c.rect, MetadataKept::All, target), LosslessCropError)
        << c.name;
    EXPECT_EQ(ScratchFolder::Read(target), earlier) << c.name;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"crop.jpg"}) << c.name;
  }
}

}  // namespace
}  // namespace framix::output
