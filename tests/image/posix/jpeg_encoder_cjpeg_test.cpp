// The encoder beside libjpeg-turbo's own cjpeg, which must make the same file of the same
// pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_encoder.h"
#include "image/jpeg_fixtures.h"

namespace framix::image {
namespace {

using testing::MemorySink;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JpegEncoderBesideCjpeg, SameBytesAsCjpegBaselineAtEveryQuality) {
  const int w = 203, h = 117;
  const auto rgb = testing::TestPicture(w, h, 3);
  const Bitmap bgr = testing::BgrFromRgb(rgb, w, h);

  const std::string dir =
      std::filesystem::temp_directory_path() / ("framix-cjpeg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string ppm = dir + "/in.ppm", out = dir + "/out.jpg";
  {
    std::ofstream f(ppm, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    f.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
  // Markers added for a photo's metadata change nothing else: without them, and with
  // cjpeg's density, the file is cjpeg's.
  JpegMarkers markers{300, testing::RealExifBlock(), testing::FakeProfile(70000, "RGB "), {}};
  for (const int quality : {1, 50, 85, 100}) {
    const std::string command = "cjpeg -quality " + std::to_string(quality) +
                                " -baseline -outfile '" + out + "' '" + ppm + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> theirs = ReadAll(out);
    MemorySink ours;
    EncodeJpeg(bgr, quality, ours);
    EXPECT_EQ(ours.bytes, theirs) << "quality " << quality;

    MemorySink marked;
    EncodeJpeg(bgr, quality, marked, markers);
    EXPECT_EQ(testing::SegmentBodies(marked.bytes, 0xE1).size(), 1u);
    EXPECT_EQ(testing::SegmentBodies(marked.bytes, 0xE2).size(), 2u);
    auto stripped = testing::WithoutSegments(testing::WithoutSegments(marked.bytes, 0xE1), 0xE2);
    // The JFIF density: units at 13, the two densities at 14 and 16 of the file.
    ASSERT_EQ(std::vector<uint8_t>(stripped.begin() + 13, stripped.begin() + 18),
              (std::vector<uint8_t>{1, 1, 44, 1, 44}));
    std::copy_n(theirs.begin() + 13, 5, stripped.begin() + 13);
    EXPECT_EQ(stripped, theirs) << "quality " << quality << " with markers";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace framix::image
