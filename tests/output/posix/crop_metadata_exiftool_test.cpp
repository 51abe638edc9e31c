// What crops carry of their photos' metadata, read by another program: exiftool (Debian's
// libimage-exiftool-perl, which scripts/setup installs). The photos' metadata is written by
// exiftool itself and by Photoshop, in the layouts real files have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "output/lossless_crop.h"
#include "output/posix/tool_run.h"
#include "output/save_photo.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

using platform::testing::ScratchFolder;
using testing::Quoted;
using testing::RunTool;

// Source of every picture in the test; SetUp skips the test when it is missing.
constexpr const char* kWallpaper = "/usr/share/backgrounds/string.jpg";

// One file as exiftool reads it: "Group:Tag" to value (-n, every group), and its warnings.
struct Reading {
  // Keyed "Group:Tag"; with -a exiftool may print a tag twice, and the later value replaces the
  // earlier one.
  std::map<std::string, std::string> tags;
  std::set<std::string> warnings;
  bool Has(const std::string& tag) const { return tags.count(tag) != 0; }
  std::string Get(const std::string& tag) const {
    const auto it = tags.find(tag);
    // A missing tag reads as "(none)", so a tag absent from both crop and source compares equal.
    return it == tags.end() ? "(none)" : it->second;
  }
  // Prefix match on the key, so "XMP" covers "XMP-dc", "XMP-tiff" and the rest, while "GPS:"
  // covers only that group.
  bool HasGroup(const std::string& prefix) const {
    return std::any_of(tags.begin(), tags.end(),
                       [&](const auto& t) { return t.first.rfind(prefix, 0) == 0; });
  }
};

// Every file read in one run of exiftool, which takes a while to start: every tag, and the
// warnings of its validation (what -validate -warning reports).
std::map<std::string, Reading> ReadAll(const std::vector<std::string>& paths) {
  // The parser below expects "[Group] Tag : value" lines, which -G1 and -s give; -n keeps values
  // numeric, so orientation reads as "1".
  std::string command = "exiftool -api validate -a -G1 -s -n";
  for (const auto& p : paths) command += " " + Quoted(p);
  // Stderr is merged so warnings and errors land in the same stream, and "; true" keeps the
  // command's status zero even when exiftool fails on some file.
  std::istringstream out(RunTool("cd / && " + command + " 2>&1; true"));
  std::map<std::string, Reading> readings;
  // With a single file exiftool prints no "======== " header, so its lines go straight to that
  // path; with several, lines before the first header are dropped.
  Reading* current = paths.size() == 1 ? &readings[paths[0]] : nullptr;
  std::string line;
  while (std::getline(out, line)) {
    if (line.rfind("======== ", 0) == 0) {
      // The key is the path as exiftool prints it after the nine-character prefix, which must
      // match the strings later passed to readings.at.
      current = &readings[line.substr(9)];
      continue;
    }
    // Skips headers, blank lines and summary lines, which do not start with a bracketed group.
    if (!current || line.empty() || line[0] != '[') continue;
    const size_t close = line.find(']'), colon = line.find(" : ");
    if (close == std::string::npos || colon == std::string::npos) continue;
    const std::string group = line.substr(1, close - 1);
    // The tag name sits between the bracket and " : ", padded with spaces for alignment, hence the
    // trimming.
    std::string tag = line.substr(close + 1, colon - close - 1);
    tag.erase(0, tag.find_first_not_of(' '));
    tag.erase(tag.find_last_not_of(' ') + 1);
    const std::string value = line.substr(colon + 3);
    // Warnings are kept apart so that a crop's warnings can be checked against its source's.
    if (tag == "Warning")
      current->warnings.insert(value);
    else
      current->tags[group + ":" + tag] = value;
  }
  return readings;
}

// Whether any segment before the image data holds the start of a JPEG stream.
bool MetadataHoldsJpeg(const std::vector<uint8_t>& file) {
  // Skips the two bytes of the start-of-image marker.
  size_t pos = 2;
  // Walks marker segments until the one whose second byte is 0xDA starts the image data, or until
  // fewer than four bytes remain.
  while (pos + 4 <= file.size() && file[pos] == 0xFF && file[pos + 1] != 0xDA) {
    // The big-endian length counts its own two bytes: a segment at 2 with length 16 has payload 6
    // to 17, and the next marker is at 20.
    const size_t length = size_t(file[pos + 2]) << 8 | file[pos + 3];
    const auto begin = file.begin() + ptrdiff_t(pos + 4),
               end = file.begin() + ptrdiff_t(pos + 2 + length);
    const uint8_t start[] = {0xFF, 0xD8, 0xFF};
    if (std::search(begin, end, std::begin(start), std::end(start)) != end) return true;
    pos += 2 + length;
  }
  return false;
}

// One way of writing metadata onto a source; placeAndSerials tells whether GPS and serial numbers
// were written, which gates their checks.
struct Layout {
  const char* name;
  std::string exiftool;  // arguments that write it, {thumb} and {big} naming pictures
  bool placeAndSerials;
};

class CropMetadataBesideExiftool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kWallpaper) || std::system("exiftool -ver >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "needs " << kWallpaper << " and exiftool (scripts/setup installs both)";
  }
};

TEST_F(CropMetadataBesideExiftool, CropsKeepThePhotographersFieldsAndNoPictureOfTheWhole) {
  ScratchFolder dir(testing::Unique("framix-exiftool"));
  const std::string piece = dir / "piece.jpg", thumb = dir / "thumb.jpg", big = dir / "big.jpg";
  // Cuts a 333 x 251 piece that keeps all of the wallpaper's markers, then makes a 1/8-scale
  // thumbnail of the piece and a 1/4-scale picture of the whole wallpaper, to embed as previews.
  ASSERT_EQ(std::system(("jpegtran -copy all -crop 333x251+96+64 -outfile " + Quoted(piece) + " " +
                         Quoted(kWallpaper) + " && djpeg -scale 1/8 " + Quoted(piece) +
                         " | cjpeg -quality 60 > " + Quoted(thumb) + " && djpeg -scale 1/4 " +
                         Quoted(kWallpaper) + " | cjpeg -quality 90 > " + Quoted(big))
                            .c_str()),
            0);
  // Fields a crop must carry unchanged unless only profile, orientation and resolution are kept.
  const std::string photographer =
      " -Artist='Ann Photog' -Copyright='(c) Ann' -XMP-dc:Title='Harbour' -XMP-dc:Rights='(c) Ann'"
      " -IPTC:Keywords=harbour -IPTC:Keywords=boats -IPTC:By-line=Ann -Comment='taken at dawn'";
  // Location and serials, which only MetadataKept::All may keep.
  const std::string place =
      " -GPSLatitude=48.85 -GPSLatitudeRef=N -GPSLongitude=2.35 -GPSLongitudeRef=E"
      " -SerialNumber=BODY12345 -LensSerialNumber=LENS987";
  // The first layout writes nothing: its source is the piece with the metadata jpegtran copied
  // from the wallpaper.
  const Layout layouts[] = {
      {"photoshop", "", false},
      {"II, thumbnails everywhere, XMP orientation",
       "-ExifByteOrder=II -Orientation#=6 -XMP-tiff:Orientation#=6 -XMP-exif:ExifImageWidth=251" +
           photographer + place +
           " '-ThumbnailImage<={thumb}' '-XMP-xmp:ThumbnailImage<={thumb}' "
           "'-Photoshop:PhotoshopThumbnail<={thumb}'",
       true},
      {"MM, extended XMP with a picture",
       "-ExifByteOrder=MM -Orientation#=3" + photographer + place +
           " '-XMP-GImage:ImageData<={big}' -XMP-GImage:ImageMimeType=image/jpeg "
           "'-ThumbnailImage<={thumb}'",
       true},
  };
  std::vector<std::string> sources;
  for (size_t i = 0; i < std::size(layouts); ++i) {
    const std::string source = dir / ("source" + std::to_string(i) + ".jpg");
    std::filesystem::copy_file(piece, source);
    std::string args = layouts[i].exiftool;
    // Finds again from the start after each replacement, so every occurrence of a placeholder
    // becomes the picture's path.
    for (const auto& [key, value] : {std::pair{std::string("{thumb}"), thumb}, {"{big}", big}})
      for (size_t at; (at = args.find(key)) != std::string::npos;)
        args.replace(at, key.size(), value);
    // Rewrites the source in place; an empty argument list leaves the copy untouched.
    if (!args.empty()) {
      ASSERT_EQ(
          std::system(("exiftool -q -overwrite_original " + args + " " + Quoted(source)).c_str()),
          0)
          << layouts[i].name;
    }
    sources.push_back(source);
  }
  // Previews where cameras put them: a multi-picture (MPF) segment with a second JPEG after
  // the image, and a JPEG inside the maker notes.
  {
    // Builds a fifth source by hand, with no Layout, so the checks name it "previews" and skip the
    // place and serial checks.
    const std::vector<uint8_t> thumbBytes = ScratchFolder::Read(thumb);
    std::vector<uint32_t> note{'N', 'i', 'k', 'o', 'n', 0};
    note.insert(note.end(), thumbBytes.begin(), thumbBytes.end());
    auto file = image::testing::WithExif(
        image::testing::WithoutSegments(ScratchFolder::Read(piece), 0xE1),
        image::testing::BuildTiff({false,
                                   {{0x0112, 3, {8}}, {0x010F, 2, {'N', 'i', 'k', 'o', 'n', 0}}},
                                   {{0xA002, 4, {333}}, {0xA003, 4, {251}}, {0x927C, 7, note}}}));
    std::vector<uint8_t> mpf{'M', 'P', 'F', 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    file = image::testing::WithSegment(file, 0xE2, mpf);
    // Bytes appended after the end of the coded image, where a multi-picture file keeps its second
    // picture.
    file.insert(file.end(), thumbBytes.begin(), thumbBytes.end());
    sources.push_back(dir / "source_previews.jpg");
    ScratchFolder::Write(sources.back(), file);
  }

  // Expected pixel size: 120 x 90 for the re-encoded crop, 112 x 80 for the lossless one.
  struct Crop {
    std::string path;
    size_t source;
    MetadataKept kept;
    bool lossless;
    int width, height;
  };
  std::vector<Crop> crops;
  // Each source is decoded once with its orientation, then cut both ways under each of the three
  // MetadataKept modes: six crops per source.
  for (size_t s = 0; s < sources.size(); ++s) {
    const std::vector<uint8_t> bytes = ScratchFolder::Read(sources[s]);
    const image::JpegMetadata meta = image::ReadJpegMetadata(bytes);
    image::JpegDecoder decoder;
    ASSERT_NE(decoder.ReadMemory(bytes.data(), bytes.size()), image::FileRead::NoJpeg);
    image::Bitmap photo;
    decoder.Decode(photo, {}, meta.orientation);
    const auto grid = LosslessGridOf(meta);
    // The lossless frame starts one grid step right and down from the grid's origin, so it lies on
    // the grid.
    ASSERT_TRUE(grid);
    for (const auto kept : {MetadataKept::All, MetadataKept::AllButPlaceAndSerials,
                            MetadataKept::ProfileOrientationResolution}) {
      // The mode's number goes into the name, keeping every crop's file distinct.
      const std::string stem = dir / ("crop" + std::to_string(s) + "_" + std::to_string(int(kept)));
      crops.push_back({stem + ".jpg", s, kept, false, 120, 90});
      SaveCroppedPhoto(photo, {20, 30, 120, 90}, 120, 90, 90, crops.back().path,
                       MetadataOf(meta, kept));
      crops.push_back({stem + "_lossless.jpg", s, kept, true, 112, 80});
      SaveLosslessCrop(bytes, {grid->left + grid->stepX, grid->top + grid->stepY, 112, 80}, kept,
                       crops.back().path);
    }
  }
  std::vector<std::string> all = sources;
  for (const Crop& c : crops) all.push_back(c.path);
  // A single exiftool run reads sources and crops together, since each start is slow.
  const auto readings = ReadAll(all);

  const std::vector<std::string> photographersFields{
      "IFD0:Artist",  "IFD0:Copyright", "XMP-dc:Title",        "XMP-dc:Rights", "IPTC:Keywords",
      "IPTC:By-line", "File:Comment",   "XMP-xmp:CreatorTool", "IFD0:Software"};
  // No embedded picture of the whole photo may survive in any crop.
  const std::vector<std::string> pictures{"IFD1:ThumbnailImage", "Photoshop:PhotoshopThumbnail",
                                          "XMP-xmp:ThumbnailImage", "XMP-GImage:ImageData",
                                          "MPF0:MPImage2"};
  for (const Crop& c : crops) {
    const std::string name =
        std::string(c.source < std::size(layouts) ? layouts[c.source].name : "previews") +
        ", kept " + std::to_string(int(c.kept)) + (c.lossless ? ", lossless" : "");
    ASSERT_TRUE(readings.count(sources[c.source]) && readings.count(c.path)) << name;
    const Reading& source = readings.at(sources[c.source]);
    const Reading& crop = readings.at(c.path);
    // A crop may repeat its source's validation warnings but add none.
    for (const std::string& w : crop.warnings)
      EXPECT_TRUE(source.warnings.count(w)) << name << ": a new warning: " << w;
    // Catches previews held in segments under tags exiftool does not name.
    EXPECT_FALSE(MetadataHoldsJpeg(ScratchFolder::Read(c.path))) << name;
    for (const std::string& p : pictures) EXPECT_FALSE(crop.Has(p)) << name << ": " << p;
    // Every crop is stored upright, whatever the source's orientation.
    EXPECT_EQ(crop.Get("IFD0:Orientation"), "1") << name;
    EXPECT_EQ(crop.Get("File:ImageWidth"), std::to_string(c.width)) << name;
    // The narrowest mode must drop every descriptive group while still carrying resolution.
    if (c.kept == MetadataKept::ProfileOrientationResolution) {
      for (const char* group : {"XMP", "IPTC", "Photoshop", "GPS", "ExifIFD"})
        EXPECT_FALSE(crop.HasGroup(group)) << name << ": " << group;
      EXPECT_FALSE(crop.Has("File:Comment") || crop.Has("IFD0:Artist")) << name;
      EXPECT_EQ(crop.Get("IFD0:XResolution"), source.Get("IFD0:XResolution")) << name;
    } else {
      for (const std::string& f : photographersFields)
        EXPECT_EQ(crop.Get(f), source.Get(f)) << name << ": " << f;
      // XMP copies of orientation and width must follow the crop, not the source.
      if (source.Has("XMP-tiff:Orientation")) {
        EXPECT_EQ(crop.Get("XMP-tiff:Orientation"), "1") << name;
      }
      if (source.Has("XMP-exif:ExifImageWidth")) {
        EXPECT_EQ(crop.Get("XMP-exif:ExifImageWidth"), std::to_string(c.width)) << name;
      }
      EXPECT_EQ(crop.Get("ExifIFD:ExifImageWidth"), std::to_string(c.width)) << name;
      // AllButPlaceAndSerials keeps the photographer's fields but not location.
      const bool keepsPlace = c.kept == MetadataKept::All;
      if (c.source < std::size(layouts) && layouts[c.source].placeAndSerials) {
        ASSERT_TRUE(source.Has("GPS:GPSLatitude") && source.Has("ExifIFD:SerialNumber")) << name;
        EXPECT_EQ(crop.HasGroup("GPS:"), keepsPlace) << name;
        // Blanked in place: the tags may stay, empty.
        for (const char* serial : {"ExifIFD:SerialNumber", "ExifIFD:LensSerialNumber"}) {
          const std::string value = crop.Get(serial);
          if (keepsPlace)
            EXPECT_EQ(value, source.Get(serial)) << name;
          else
            EXPECT_TRUE(value.empty() || value == "(none)") << name << ": " << value;
        }
        if (keepsPlace) {
          EXPECT_EQ(crop.Get("GPS:GPSLatitude"), source.Get("GPS:GPSLatitude")) << name;
        }
      }
    }
    // The colour profile is kept under every mode.
    if (source.Has("ICC_Profile:ProfileDescription")) {
      EXPECT_EQ(crop.Get("ICC_Profile:ProfileDescription"),
                source.Get("ICC_Profile:ProfileDescription"))
          << name;
    }
  }
}

}  // namespace
}  // namespace framix::output
