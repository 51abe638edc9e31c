#include "output/save_photo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/jpeg_decoder.h"
#include "platform/file_size_limit.h"
#include "platform/replacing_file.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

using image::Bitmap;
using image::SourceRect;
using platform::FileError;
using platform::testing::ScratchFolder;

struct Rgb {
  int r, g, b;
};
// The four quarters of the synthetic photo: top left, top right, bottom left, bottom right.
constexpr std::array<Rgb, 4> kQuarters{
    {{220, 30, 40}, {30, 200, 60}, {40, 50, 210}, {240, 230, 90}}};

// A 64 x 48 photo of four solid quarters, split at x = 32 and y = 24.
Bitmap QuarteredPhoto() {
  Bitmap b(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgb& c = kQuarters[(y < 24 ? 0 : 2) + (x < 32 ? 0 : 1)];
      uint8_t* p = b.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(c.b), p[1] = static_cast<uint8_t>(c.g),
      p[2] = static_cast<uint8_t>(c.r);
    }
  return b;
}

Bitmap DecodeFile(const std::string& path) {
  image::JpegDecoder decoder;
  EXPECT_NE(decoder.ReadFile(path), image::FileRead::NoJpeg);
  EXPECT_EQ(decoder.Components(), 3);
  Bitmap b;
  decoder.Decode(b);
  return b;
}

void ExpectPixelNear(const Bitmap& b, int x, int y, Rgb want, int tolerance = 6) {
  const uint8_t* p = b.Row(y) + 3 * x;
  EXPECT_NEAR(p[2], want.r, tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(p[1], want.g, tolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(p[0], want.b, tolerance) << "blue at " << x << "," << y;
}

TEST(SaveCroppedPhoto, CutsTheRectangleAndKeepsItsColours) {
  ScratchFolder dir("framix-save");
  const Bitmap photo = QuarteredPhoto();
  // x 16..47 and y 8..39 of the photo: each quarter of the output is one colour. Each case
  // names a column inside the left and the right quarters and a row inside the top and the
  // bottom ones.
  struct Case {
    const char* name;
    int width, height;
    int left, right, top, bottom;
  };
  const Case cases[] = {
      {"same.jpg", 32, 32, 7, 24, 7, 24},   // 16 x 16 quarters
      {"half.jpg", 16, 16, 3, 12, 3, 12},   // halved: 8 x 8
      {"wide.jpg", 64, 16, 15, 48, 3, 12},  // stretched to another proportion: 32 x 8
  };
  for (const Case& c : cases) {
    SaveCroppedPhoto(photo, {16, 8, 32, 32}, c.width, c.height, 100, dir / c.name);
    const Bitmap out = DecodeFile(dir / c.name);
    ASSERT_EQ(out.Width(), c.width) << c.name;
    ASSERT_EQ(out.Height(), c.height) << c.name;
    for (int q = 0; q < 4; ++q)
      ExpectPixelNear(out, q % 2 ? c.right : c.left, q < 2 ? c.top : c.bottom, kQuarters[q]);
  }
}

TEST(SaveCroppedPhoto, ARectOnePastTheEdgeRepeatsTheEdgePixels) {
  ScratchFolder dir("framix-save");
  const Bitmap photo = QuarteredPhoto();
  SaveCroppedPhoto(photo, {48, 32, 17, 17}, 17, 17, 100, dir / "edge.jpg");
  const Bitmap out = DecodeFile(dir / "edge.jpg");
  ASSERT_EQ(out.Width(), 17);
  ASSERT_EQ(out.Height(), 17);
  ExpectPixelNear(out, 16, 16, kQuarters[3]);
}

TEST(SaveCroppedPhoto, AGreyPhotoSavesAsAColourJpegOfItsGrey) {
  ScratchFolder dir("framix-save");
  Bitmap grey(32, 32, image::PixelFormat::Pal8);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    grey.Palette()[static_cast<size_t>(i)] = {v, v, v, 0};
  }
  grey.SetPaletteSize(256);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) grey.Row(y)[x] = x < 16 ? 60 : 190;
  SaveCroppedPhoto(grey, {0, 0, 32, 32}, 32, 32, 100, dir / "grey.jpg");
  const Bitmap out = DecodeFile(dir / "grey.jpg");
  ExpectPixelNear(out, 4, 10, {60, 60, 60}, 2);
  ExpectPixelNear(out, 27, 20, {190, 190, 190}, 2);
}

TEST(SaveCroppedPhoto, AFailedSaveLeavesTheEarlierFileAndNothingElse) {
  ScratchFolder dir("framix-save");
  const std::string target = dir / "фото_croped.jpg";
  const std::vector<uint8_t> earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  ScratchFolder::Write(target, earlier);

  // A size that cannot be made is refused before any file is touched.
  const Bitmap photo = QuarteredPhoto();
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 8, 8}, 0, 10, 85, target), std::invalid_argument);
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 8, 8}, 65501, 1, 85, target), std::invalid_argument);
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 8, 8}, 60000, 60000, 85, target),
               std::invalid_argument);
  EXPECT_EQ(ScratchFolder::Read(target), earlier);

  // A target that is a folder, and a folder that is not there.
  std::filesystem::create_directory(ScratchFolder::Path(dir / "taken.jpg"));
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 8, 8}, 8, 8, 85, dir / "taken.jpg"), FileError);
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 8, 8}, 8, 8, 85, dir / "missing/out.jpg"), FileError);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken.jpg", "фото_croped.jpg"}));
  EXPECT_EQ(ScratchFolder::Read(target), earlier);

  // A read-only target, as Windows refuses it.
  namespace fs = std::filesystem;
  const fs::perms writable =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(ScratchFolder::Path(target), writable, fs::perm_options::remove);
  EXPECT_THROW(SaveCroppedPhoto(photo, {0, 0, 8, 8}, 8, 8, 85, target), FileError);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken.jpg", "фото_croped.jpg"}));
  EXPECT_EQ(ScratchFolder::Read(target), earlier);
  fs::permissions(ScratchFolder::Path(target), fs::perms::owner_write, fs::perm_options::add);

  // And a save that succeeds replaces it.
  SaveCroppedPhoto(photo, {0, 0, 8, 8}, 8, 8, 85, target);
  EXPECT_NE(ScratchFolder::Read(target), earlier);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"taken.jpg", "фото_croped.jpg"}));
}

// The disk fills while the encoder is half way through the file: the save fails and the file
// saved before is still there, whole, with nothing beside it.
TEST(SaveCroppedPhoto, AFileSizeLimitReachedHalfWayKeepsTheEarlierFile) {
  ScratchFolder dir("framix-save");
  const std::string target = dir / "фото_croped.jpg";
  const std::vector<uint8_t> earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
  ScratchFolder::Write(target, earlier);
  const platform::testing::FileSizeLimit limit;
  if (!limit.Bytes()) GTEST_SKIP() << "no file size limit can be set here";

  // Noise at quality 100 takes more than two bytes a pixel: well beyond the limit.
  const int side = 2600;
  ASSERT_GT(2 * uint64_t{side} * side, *limit.Bytes());
  Bitmap noise(side, side);
  uint32_t state = 1;
  for (int y = 0; y < side; ++y) {
    for (int i = 0; i < 3 * side; ++i) {
      state = state * 1664525u + 1013904223u;
      noise.Row(y)[i] = static_cast<uint8_t>(state >> 24);
    }
  }
  EXPECT_ANY_THROW(SaveCroppedPhoto(noise, {0, 0, side, side}, side, side, 100, target));
  EXPECT_EQ(ScratchFolder::Read(target), earlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"фото_croped.jpg"});
}

}  // namespace
}  // namespace framix::output
