// The orientation rule beside libjpeg-turbo's jpegtran, which turns a file losslessly: a
// photo turned the way a camera stores it, with the tag that says so, opens as the photo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"

namespace framix::image {
namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bitmap Load(const std::vector<uint8_t>& file) {
  JpegDecoder decoder;
  EXPECT_NE(decoder.ReadMemory(file.data(), file.size()), FileRead::NoJpeg);
  Bitmap b;
  decoder.Decode(b, {}, ReadJpegMetadata(file).orientation);
  return b;
}

TEST(OrientationBesideJpegtran, EachTagUndoesTheTurnACameraMade) {
  // 64 x 48: whole 16-pixel blocks, so every turn is exact.
  const auto upright = testing::EncodeJpeg({64, 48}, testing::TestPicture(64, 48, 3));
  const Bitmap want = Load(upright);
  const std::string dir =
      std::filesystem::temp_directory_path() / ("framix-jpegtran-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  testing::WriteFile(dir + "/upright.jpg", upright);
  // How the camera stored the picture for each tag: the opposite of the turn that shows it.
  const struct {
    uint16_t tag;
    const char* stored;
  } cases[] = {{2, "-flip horizontal"}, {3, "-rotate 180"}, {4, "-flip vertical"},
               {5, "-transpose"},       {6, "-rotate 270"}, {7, "-transverse"},
               {8, "-rotate 90"}};
  for (const auto& c : cases) {
    const std::string out = dir + "/stored.jpg";
    const std::string command = std::string("jpegtran -perfect ") + c.stored + " -outfile '" + out +
                                "' '" + dir + "/upright.jpg'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto tiff = testing::BuildTiff({false, {{0x0112, 3, {c.tag}}}});
    const Bitmap got = Load(testing::WithExif(ReadAll(out), tiff));
    ASSERT_EQ(got.Width(), want.Width()) << "tag " << c.tag;
    ASSERT_EQ(got.Height(), want.Height()) << "tag " << c.tag;
    // The same coefficients, upsampled the other way round: a trace of difference at most.
    double difference = 0;
    for (int y = 0; y < want.Height(); ++y)
      for (int x = 0; x < want.Width() * 3; ++x)
        difference += std::abs(got.Row(y)[x] - want.Row(y)[x]);
    EXPECT_LT(difference / (want.Width() * want.Height() * 3), 0.5) << "tag " << c.tag;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace framix::image
