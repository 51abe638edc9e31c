// A crop of a real photo with real metadata: Debian's "string" wallpaper (package
// ukui-wallpapers, which scripts/setup installs) carries Adobe Photoshop's EXIF, with a
// thumbnail, and an ICC profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image/exif.h"
#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "output/save_photo.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

constexpr const char* kWallpaper = "/usr/share/backgrounds/string.jpg";

TEST(WallpaperMetadata, ASavedCropKeepsProfileAndExifMadeOverForIt) {
  if (!std::filesystem::exists(kWallpaper))
    GTEST_SKIP() << kWallpaper << " is missing: install ukui-wallpapers (scripts/setup does)";
  image::JpegDecoder decoder;
  // Any read result except NoJpeg lets the test go on.
  ASSERT_NE(decoder.ReadFile(kWallpaper), image::FileRead::NoJpeg);
  // The metadata reader works on this copy of the whole file. The thumbnail offset indexes it
  // directly, and the thumbnail must begin with the JPEG start marker FF D8.
  const std::vector<uint8_t> file(decoder.FileBytes().begin(), decoder.FileBytes().end());
  const image::JpegMetadata source = image::ReadJpegMetadata(file);
  ASSERT_FALSE(source.iccProfile.empty());
  ASSERT_TRUE(image::IsRgbProfile(source.iccProfile));
  ASSERT_TRUE(source.thumbnail) << "the wallpaper's EXIF has a thumbnail";
  EXPECT_EQ(file[source.thumbnail->offset], 0xFF);
  EXPECT_EQ(file[source.thumbnail->offset + 1], 0xD8);
  image::Bitmap photo;
  decoder.Decode(photo);

  platform::testing::ScratchFolder dir("framix-wallpaper");
  const std::string out = dir / "string_croped.jpg";
  CropMetadata metadata = MetadataOf(source, MetadataKept::All);
  metadata.dotsPerInch = 150.0;
  // All metadata is kept, with the resolution set to 150 dots per inch. The 1200 x 800 region at
  // (1000, 500) is halved to 600 x 400 at quality 90.
  SaveCroppedPhoto(photo, {1000, 500, 1200, 800}, 600, 400, 90, out, metadata);
  const std::vector<uint8_t> saved = platform::testing::ScratchFolder::Read(out);
  const image::JpegMetadata meta = image::ReadJpegMetadata(saved);

  EXPECT_EQ(meta.iccProfile, source.iccProfile) << "the same profile bytes";
  EXPECT_EQ(meta.orientation, image::Orientation::Normal);
  EXPECT_FALSE(meta.thumbnail);
  EXPECT_LT(meta.exif.size(), source.exif.size()) << "the thumbnail is cut off";
  // The EXIF pixel width and height tags follow the saved size, not the wallpaper's.
  EXPECT_EQ(image::testing::ExifIfdValue(meta.exif, 0xA002), 600u);
  EXPECT_EQ(image::testing::ExifIfdValue(meta.exif, 0xA003), 400u);
  // X and Y resolution are both 150, and resolution unit 2 means inches in TIFF terms.
  EXPECT_EQ(image::testing::Ifd0Value(meta.exif, 0x011A), 150u);
  EXPECT_EQ(image::testing::Ifd0Value(meta.exif, 0x011B), 150u);
  EXPECT_EQ(image::testing::Ifd0Value(meta.exif, 0x0128), 2u);
  // Photoshop's software name and date are carried as they were.
  const std::string software = "Adobe Photoshop CC 2019 (Windows)";
  EXPECT_NE(std::search(meta.exif.begin(), meta.exif.end(), software.begin(), software.end()),
            meta.exif.end());
  // The JFIF header agrees. Body bytes 7 to 11 are density unit 1 (per inch) and both densities of
  // 150, high byte first.
  const auto app0 = image::testing::SegmentBodies(saved, 0xE0);
  ASSERT_EQ(app0.size(), 1u);
  EXPECT_EQ(std::vector<uint8_t>(app0[0].begin() + 7, app0[0].begin() + 12),
            (std::vector<uint8_t>{1, 0, 150, 0, 150}));

  // Another reader takes it: libjpeg-turbo's djpeg decodes it to the crop's size.
  const std::string ppm = dir / "string.ppm";
  // Both paths are single-quoted for the shell, and djpeg's exit status must be zero.
  const std::string command = "djpeg -outfile '" + ppm + "' '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto decoded = platform::testing::ScratchFolder::Read(ppm);
  // The decoded file's 11-character binary PPM header must carry the crop's 600 x 400 size.
  EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + 11), "P6\n600 400\n");
}

}  // namespace
}  // namespace framix::output
