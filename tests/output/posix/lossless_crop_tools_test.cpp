// Lossless crops of real photos, checked against libjpeg-turbo's own tools: the crop's
// decode is the photo's decode of the frame, and its coefficients are those jpegtran cuts.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "image/exif_fixtures.h"
#include "image/jpeg_metadata.h"
#include "image/jpeg_scan_index.h"
#include "image/orientation.h"
#include "output/lossless_crop.h"
#include "output/posix/tool_run.h"
#include "output/scan_cut.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

using platform::testing::ScratchFolder;
using testing::ParsePnm;
using testing::Picture;
using testing::Quoted;
using testing::RunTool;

constexpr const char* kWallpaper = "/usr/share/backgrounds/string.jpg";

// Every coefficient of every component, block by block, and the components' sizes in
// blocks; empty when the file does not read.
struct Coefficients {
  std::vector<int> blocksWide, blocksHigh;
  std::vector<JCOEF> values;
  friend bool operator==(const Coefficients&, const Coefficients&) = default;
};

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

Coefficients ReadCoefficients(const std::vector<uint8_t>& file) {
  jpeg_decompress_struct d{};
  ErrorJump error{};
  d.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<ErrorJump*>(c->err)->jump, 1);
  };
  Coefficients out;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&d);
    return {};
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
  for (int c = 0; c < d.num_components; ++c) {
    const jpeg_component_info& comp = d.comp_info[c];
    out.blocksWide.push_back(int(comp.width_in_blocks));
    out.blocksHigh.push_back(int(comp.height_in_blocks));
    for (JDIMENSION row = 0; row < comp.height_in_blocks; ++row) {
      JBLOCKARRAY blocks =
          d.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&d), arrays[c], row, 1, FALSE);
      for (JDIMENSION b = 0; b < comp.width_in_blocks; ++b)
        out.values.insert(out.values.end(), blocks[0][b], blocks[0][b] + DCTSIZE2);
    }
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

// jpegtran's arguments that turn a photo stored this way upright.
const char* JpegtranTurn(image::Orientation o) {
  switch (o) {
    case image::Orientation::Mirrored:
      return "-flip horizontal";
    case image::Orientation::Rotated180:
      return "-rotate 180";
    case image::Orientation::Flipped:
      return "-flip vertical";
    case image::Orientation::Transposed:
      return "-transpose";
    case image::Orientation::RotatedLeft:
      return "-rotate 90";
    case image::Orientation::Transversed:
      return "-transverse";
    case image::Orientation::RotatedRight:
      return "-rotate 270";
    case image::Orientation::Normal:
      break;
  }
  return "";
}

// The photo's decode turned upright, as the program shows it.
Picture Upright(const Picture& stored, image::Orientation o) {
  Picture up = stored;
  if (image::SwapsAxes(o)) std::swap(up.width, up.height);
  for (int y = 0; y < stored.height; ++y)
    for (int x = 0; x < stored.width; ++x) {
      const auto p = image::UprightPosition(o, x, y, stored.width, stored.height);
      std::copy_n(stored.At(x, y), stored.channels,
                  up.pixels.begin() + (ptrdiff_t(p.y) * up.width + p.x) * up.channels);
    }
  return up;
}

struct Photo {
  const char* name;
  const char* cjpeg;  // how the photo was encoded
  bool grey = false;
};

// The pixels of the crop that differ from the frame of the whole photo's decode by more than
// `tolerance` in a channel, leaving out a band of `bandX` x `bandY` pixels along each edge of
// the crop that lies inside the photo.
int PixelsBeyond(const Picture& cut, const Picture& whole, const image::SourceRect& r,
                 int tolerance, int bandX, int bandY) {
  int count = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const bool band = (x < bandX && r.x > 0) || (y < bandY && r.y > 0) ||
                        (x >= r.width - bandX && r.x + r.width < whole.width) ||
                        (y >= r.height - bandY && r.y + r.height < whole.height);
      if (band) continue;
      const uint8_t* a = cut.At(x, y);
      const uint8_t* b = whole.At(r.x + x, r.y + y);
      for (int c = 0; c < cut.channels; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}
// A piece of a real photo, of a size that leaves partial blocks at the right and bottom.
const Photo kPhotos[] = {
    {"420", "-sample 2x2"},
    {"444", "-sample 1x1"},
    {"422", "-sample 2x1"},
    {"progressive", "-sample 2x2 -progressive"},
    {"arithmetic", "-sample 2x2 -arithmetic"},
    {"restarts", "-sample 2x1 -restart 1"},
    {"restarts within rows", "-sample 2x2 -restart 5B"},
    {"grey", "-grayscale", true},
};

// The 333 x 251 piece of the wallpaper the photos are encoded from, as a PPM in dir.
std::string WritePiece(const ScratchFolder& dir) {
  const std::string ppm = dir / "piece.ppm";
  EXPECT_EQ(
      std::system(("djpeg -scale 1/4 " + Quoted(kWallpaper) + " > " + Quoted(dir / "quarter.ppm") +
                   " && convert " + Quoted(dir / "quarter.ppm") + " -crop 333x251+150+90 +repage " +
                   Quoted(ppm))
                      .c_str()),
      0);
  return ppm;
}

std::vector<uint8_t> Encode(const ScratchFolder& dir, const std::string& input,
                            const Photo& photo) {
  const std::string plain = dir / (std::string(photo.name) + ".jpg");
  EXPECT_EQ(std::system(("cjpeg -quality 88 " + std::string(photo.cjpeg) + " -outfile " +
                         Quoted(plain) + " " + Quoted(input))
                            .c_str()),
            0);
  return ScratchFolder::Read(plain);
}

// jpegtran's crop of the file (stored upright) to rect.
Coefficients JpegtranCrop(const ScratchFolder& dir, const std::vector<uint8_t>& file,
                          const image::SourceRect& r) {
  const std::string source = dir / "tran-in.jpg", out = dir / "tran-out.jpg";
  ScratchFolder::Write(source, file);
  EXPECT_EQ(std::system(("jpegtran -copy none -crop " + std::to_string(r.width) + "x" +
                         std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                         std::to_string(r.y) + " -outfile " + Quoted(out) + " " + Quoted(source))
                            .c_str()),
            0);
  return ReadCoefficients(ScratchFolder::Read(out));
}

TEST(LosslessCropBesideTools, DecodesToTheFrameAndCutsTheBlocksJpegtranCuts) {
  if (!std::filesystem::exists(kWallpaper))
    GTEST_SKIP() << kWallpaper << " is missing: install ukui-wallpapers (scripts/setup does)";
  ScratchFolder dir(testing::Unique("framix-lossless"));
  const std::string ppm = WritePiece(dir);
  for (const Photo& photo : kPhotos) {
    const std::vector<uint8_t> plainBytes = Encode(dir, ppm, photo);
    for (int tag = 1; tag <= 8; ++tag) {
      const auto o = *image::OrientationFromTag(uint32_t(tag));
      const std::string name = std::string(photo.name) + " orientation " + std::to_string(tag);
      const std::string source = dir / "source.jpg";
      ScratchFolder::Write(
          source, image::testing::WithExif(
                      plainBytes,
                      image::testing::BuildTiff({tag % 2 == 0, {{0x0112, 3, {uint32_t(tag)}}}})));
      const std::vector<uint8_t> sourceBytes = ScratchFolder::Read(source);
      const auto grid = LosslessGridOf(image::ReadJpegMetadata(sourceBytes));
      ASSERT_TRUE(grid) << name;
      const Picture whole = Upright(ParsePnm(RunTool("djpeg -nosmooth " + Quoted(source))), o);
      const Picture wholeFancy = Upright(ParsePnm(RunTool("djpeg " + Quoted(source))), o);
      ASSERT_EQ(whole.width, image::SwapsAxes(o) ? 251 : 333) << name;

      // A frame inside, one that reaches the grid's far corner, and the whole grid.
      const int insideX = grid->left + 2 * grid->stepX, insideY = grid->top + grid->stepY;
      const int farX = grid->left + (grid->width - 1) / grid->stepX * grid->stepX;
      const image::SourceRect frames[] = {
          {insideX, insideY, 101, 77},
          {farX - grid->stepX, grid->top + grid->stepY * 3,
           grid->left + grid->width - farX + grid->stepX,
           grid->top + grid->height - grid->stepY * 3 - grid->top},
          {grid->left, grid->top, grid->width, grid->height},
      };
      for (const image::SourceRect& r : frames) {
        const std::string where = name + " frame " + std::to_string(r.x) + "," +
                                  std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                                  std::to_string(r.height);
        const std::string crop = dir / "crop.jpg";
        SaveLosslessCrop(sourceBytes, r, MetadataKept::All, crop);

        // The crop's blocks are the photo's, so without fancy upsampling it decodes to the
        // photo's pixels of the frame. A turned crop's blocks are the photo's turned, and
        // libjpeg's integer IDCT, which rounds its column pass and its row pass differently,
        // decodes a transposed block to the transposed pixels within one step of each
        // sample (three of RGB, after the colour conversion); the coefficients, compared
        // below, are exact.
        const bool swapped = image::SwapsAxes(o);
        const int sampleStep = photo.grey ? 1 : 3;
        const Picture cut = ParsePnm(RunTool("djpeg -nosmooth " + Quoted(crop)));
        ASSERT_EQ(cut.width, r.width) << where;
        ASSERT_EQ(cut.height, r.height) << where;
        EXPECT_EQ(PixelsBeyond(cut, whole, r, swapped ? sampleStep : 0, 0, 0), 0)
            << where << ": pixels that differ without fancy upsampling";

        // With fancy upsampling the chroma beside the new edges changes: its neighbours
        // outside the frame are gone. A mirrored crop may also round its chroma the other
        // way: libjpeg's upsampler alternates its rounding along a row.
        const Picture fancy = ParsePnm(RunTool("djpeg " + Quoted(crop)));
        const bool mirrored = o != image::Orientation::Normal && o != image::Orientation::Flipped;
        EXPECT_EQ(PixelsBeyond(fancy, wholeFancy, r, mirrored ? sampleStep : 0, grid->stepX / 8,
                               grid->stepY / 8),
                  0)
            << where << ": pixels away from the new edges that differ";

        const std::string reference = dir / "jpegtran.jpg";
        ASSERT_EQ(
            std::system(("jpegtran -copy none " + std::string(JpegtranTurn(o)) + " -trim -crop " +
                         std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
                         std::to_string(r.x - grid->left) + "+" + std::to_string(r.y - grid->top) +
                         " -outfile " + Quoted(reference) + " " + Quoted(source))
                            .c_str()),
            0);
        const Coefficients ours = ReadCoefficients(ScratchFolder::Read(crop));
        ASSERT_FALSE(ours.values.empty()) << where;
        EXPECT_TRUE(ours == ReadCoefficients(ScratchFolder::Read(reference))) << where;
      }
    }
  }
}

// A photo of one baseline scan, stored upright, is cut from its coded data: the cut holds the
// blocks jpegtran cuts, for frames at the corners, along the edges, of one MCU and of the
// whole photo, whether the index was made ahead for the whole photo or for the frame's rows
// alone. Restart intervals that end within a row split it into runs.
TEST(ScanCutBesideTools, CutsTheBlocksJpegtranCuts) {
  if (!std::filesystem::exists(kWallpaper))
    GTEST_SKIP() << kWallpaper << " is missing: install ukui-wallpapers (scripts/setup does)";
  ScratchFolder dir(testing::Unique("framix-scan-cut"));
  const std::string ppm = WritePiece(dir);
  for (const Photo& photo : kPhotos) {
    const std::vector<uint8_t> file = Encode(dir, ppm, photo);
    const auto layout = image::ReadScanLayout(file);
    const std::string kind = photo.name;
    if (kind == "progressive" || kind == "arithmetic") {
      EXPECT_FALSE(layout) << kind << ": left to TurboJPEG";
      continue;
    }
    ASSERT_TRUE(layout) << kind;
    const auto whole = image::IndexJpegScan(file, *layout);
    ASSERT_TRUE(whole) << kind;
    ASSERT_EQ(whole->rows, layout->mcusHigh) << kind;
    const int mw = layout->mcuWidth, mh = layout->mcuHeight;
    const int farX = (333 - 1) / mw * mw, farY = (251 - 1) / mh * mh;
    const image::SourceRect frames[] = {
        {0, 0, mw, mh},                           // one MCU at the top left corner
        {farX, farY, 333 - farX, 251 - farY},     // the partial MCU at the bottom right
        {0, 0, 333, 251},                         // the whole photo
        {0, 3 * mh, 333, mh + 3},                 // a strip from edge to edge
        {2 * mw, 0, 3 * mw + 5, 251},             // a column from top to bottom
        {farX - mw, 0, 333 - farX + mw, 2 * mh},  // the top right corner
        {mw, mh, 101, 77},                        // inside
    };
    for (const image::SourceRect& r : frames) {
      const std::string where = kind + " frame " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                " " + std::to_string(r.width) + "x" + std::to_string(r.height);
      const Coefficients expected = JpegtranCrop(dir, file, r);
      ASSERT_FALSE(expected.values.empty()) << where;
      const auto rows = image::IndexJpegScan(file, *layout, (r.y + r.height + mh - 1) / mh);
      ASSERT_TRUE(rows) << where;
      for (const image::JpegScanIndex* index : {&*whole, &*rows}) {
        const auto cut = CutIndexedScan(file, *index, r, {});
        ASSERT_TRUE(cut) << where;
        EXPECT_TRUE(ReadCoefficients(*cut) == expected)
            << where << ", index of " << index->rows << " rows";
      }
    }
  }
}

// A new DC difference the photo's table has no code for (an optimised table holds only the
// sizes the photo used) leaves the cut to TurboJPEG, which writes tables of its own.
TEST(ScanCutBesideTools, ADifferenceWithoutACodeFallsBackToTheTransform) {
  ScratchFolder dir(testing::Unique("framix-scan-cut"));
  // Black and white blocks at quality 100: the file codes DC differences of sizes 11 alone
  // (-1024 from 0, then +-2040), a cut that starts on white needs size 10 (+1016).
  std::string pgm = "P5 32 16 255\n";
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pgm += char(x < 16 ? 0 : 255);
  const std::string input = dir / "halves.pgm";
  ScratchFolder::Write(input, std::vector<uint8_t>(pgm.begin(), pgm.end()));
  const Photo grey{"halves", "-grayscale -optimize -quality 100", true};
  const std::vector<uint8_t> file = Encode(dir, input, grey);
  const auto layout = image::ReadScanLayout(file);
  ASSERT_TRUE(layout);
  const auto index = image::IndexJpegScan(file, *layout);
  ASSERT_TRUE(index);
  const image::SourceRect rect{16, 0, 16, 16};
  EXPECT_FALSE(CutIndexedScan(file, *index, rect, {}));
  EXPECT_TRUE(CutIndexedScan(file, *index, {0, 0, 16, 16}, {}));

  const std::string crop = dir / "crop.jpg";
  SaveLosslessCrop(file, rect, MetadataKept::All, crop);
  EXPECT_TRUE(ReadCoefficients(ScratchFolder::Read(crop)) == JpegtranCrop(dir, file, rect));
}

}  // namespace
}  // namespace framix::output
