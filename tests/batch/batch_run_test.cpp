/*
 * Tests the batch cropper: where BatchFrame places the frame on each photo, that CropPhoto writes
 * byte for byte what the window's decode, plan and save path writes, how an existing crop is
 * numbered, replaced or skipped, and how a BatchRun over several photos handles shared names,
 * failures and a cancel. The helpers Photo and Options build JPEG inputs and size options,
 * WindowSave replays the window's save for comparison, and Crop runs one photo on its own. Each
 * test works inside its own ScratchFolder, and the BatchRun tests collect results through the
 * Start callback before checking the folder's names.
 */
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"
#include "output/output_path.h"
#include "output/save_photo.h"
#include "platform/scratch_folder.h"

namespace framix::batch {
namespace {

using image::Orientation;
using platform::testing::ScratchFolder;
using Outcome = PhotoResult::Outcome;

// A photo of TestPicture, stored turned when orientation says so.
std::vector<uint8_t> Photo(int width, int height, Orientation orientation = Orientation::Normal,
                           bool progressive = false) {
  // Encodes the test picture at the asked size; progressive selects a progressive JPEG, so both
  // decoder paths get exercised.
  auto jpeg = image::testing::EncodeJpeg({.width = width, .height = height, .progressive = progressive},
                                         image::testing::TestPicture(width, height, 3));
  if (orientation == Orientation::Normal) return jpeg;
  // Adds EXIF whose single entry is tag 0x0112 (the EXIF Orientation tag), type 3, holding the
  // orientation's numeric value; a Normal photo gets no EXIF at all.
  return image::testing::WithExif(
      jpeg, image::testing::BuildTiff({false, {{0x0112, 3, {uint32_t(orientation)}}}}));
}

// Only size and quality are set here; placement, frame, suffix and the existing-file rule keep
// their BatchOptions defaults unless a test sets them.
BatchOptions Options(double width, double height, int quality = 85) {
  BatchOptions o;
  o.save.size.Width = width;
  o.save.size.Height = height;
  o.save.quality = quality;
  return o;
}

// What the main window's save writes for the same frame: the whole photo decoded upright, the
// same plan, the same save.
std::vector<uint8_t> WindowSave(const std::string& photo, const BatchOptions& options,
                                const std::string& path) {
  // The file is read and its header checked before metadata is read from its bytes, so the decode
  // below can turn the pixels upright by the EXIF orientation.
  image::JpegDecoder decoder;
  decoder.ReadFile(photo);
  decoder.CheckHeader();
  const image::JpegMetadata metadata = image::ReadJpegMetadata(decoder.FileBytes());
  image::Bitmap upright;
  decoder.Decode(upright, {}, metadata.orientation);
  // The size is that of the upright bitmap, so on a photo stored turned the frame is placed on the
  // swapped width and height.
  const geometry::PixelSize size{upright.Width(), upright.Height()};
  CropFrame frame;
  frame.Exists = true;
  frame.PhotoRect = BatchFrame(options, size).InPhoto();
  output::SaveOptions save = options.save;
  // The dereferences of source, width and height below assume a plan that saves, which the
  // expectation checks.
  const output::SavePlan plan = output::PlanSave(frame, size, photo, save);
  EXPECT_TRUE(plan.Saves());
  output::CropMetadata crop = output::MetadataOf(metadata, options.metadata);
  // Dots per inch come from the plan, not from the photo's own metadata.
  crop.dotsPerInch = plan.dotsPerInch;
  output::SaveCroppedPhoto(upright, *plan.source, static_cast<int>(*plan.width),
                           static_cast<int>(*plan.height), plan.quality, path, crop);
  // Returns the written bytes so the caller can compare them with the batch crop.
  return ScratchFolder::Read(path);
}

// Runs one photo outside a BatchRun: the name table knows only this photo, and the cancel flag
// stays false throughout.
PhotoResult Crop(const std::string& photo, const BatchOptions& options) {
  OutputNames names({photo});
  std::atomic<bool> cancelled{false};
  return CropPhoto(photo, options, names, cancelled);
}

}  // namespace

// The frame a batch places, on landscape and portrait photos, centred and where the window's
// frame was.
TEST(BatchFrame, CentredOrWhereTheWindowsFrameWas) {
  using geometry::PixelRect;
  // Worked example: a 100 x 100 frame centred on 400 x 300 is 300 x 300, so left is (400 - 300) /
  // 2 = 50 and right 349. Relative cases scale the window's frame: on 800 x 600 its (100,
  // 50)-(299, 199) doubles to (200, 100)-(599, 399).
  struct Case {
    const char* name;
    double width, height;
    Placement placement;
    geometry::PixelSize photo;
    PixelRect expected;
  } cases[] = {
      {"square on landscape", 100, 100, Placement::Centred, {400, 300}, {50, 0, 349, 299}},
      {"16:9 on portrait", 1920, 1080, Placement::Centred, {300, 400}, {0, 115, 299, 283}},
      {"portrait on landscape", 1080, 1350, Placement::Centred, {401, 300}, {80, 0, 319, 299}},
      // The window's frame: 200 x 150 at (100, 50) of a 400 x 300 photo.
      {"same shape, twice the size", 4, 3, Placement::Relative, {800, 600}, {200, 100, 599, 399}},
      {"portrait, proportion held", 4, 3, Placement::Relative, {300, 400}, {75, 111, 224, 222}},
  };
  // Every case shares the same window frame and the photo it was drawn on, so only the size,
  // placement and target photo differ.
  for (const Case& c : cases) {
    BatchOptions o = Options(c.width, c.height);
    o.placement = c.placement;
    o.frame = {100, 50, 299, 199};
    o.framePhoto = {400, 300};
    EXPECT_EQ(BatchFrame(o, c.photo), c.expected) << c.name;
  }
}

// Each crop is what the window's save writes for the same frame on the same photo: stored
// turned, progressive, at the edges, enlarged and reduced.
TEST(CropPhoto, WritesWhatTheWindowsSaveWrites) {
  ScratchFolder dir("framix-batch-same");
  struct PhotoCase {
    const char* name;
    int width, height;
    Orientation orientation;
    bool progressive;
  } photos[] = {
      {"landscape", 517, 389, Orientation::Normal, false},
      {"portrait", 389, 517, Orientation::Normal, false},
      {"stored turned right", 517, 389, Orientation::RotatedRight, false},
      {"stored mirrored and turned", 389, 517, Orientation::Transversed, false},
      {"progressive", 517, 389, Orientation::Normal, true},
  };
  struct SizeCase {
    double width, height;
    Placement placement;
  } sizes[] = {
      {1920, 1080, Placement::Centred},  // enlarged
      {120, 90, Placement::Centred},     // reduced
      {50, 50, Placement::Relative},
      {33, 77, Placement::Relative},
  };
  for (const PhotoCase& p : photos) {
    const std::string photo = dir / (std::string(p.name) + ".jpg");
    ScratchFolder::Write(photo, Photo(p.width, p.height, p.orientation, p.progressive));
    for (const SizeCase& z : sizes) {
      BatchOptions o = Options(z.width, z.height);
      o.save.suffix = "_b";
      o.placement = z.placement;
      // The frame is given against a 389 x 400 photo, so on 517-wide and turned photos Relative
      // placement scales it rather than copying it.
      o.frame = {301, 17, 388, 200};
      o.framePhoto = {389, 400};
      // Replace lets each size case write over the previous crop of the same photo, which has the
      // same name because the suffix is the same.
      o.existing = ExistingFile::Replace;
      const PhotoResult r = Crop(photo, o);
      ASSERT_EQ(r.outcome, Outcome::Saved) << p.name;
      // WindowSave writes to the same window.jpg each time, so each comparison is of the bytes
      // from that photo and size only.
      EXPECT_EQ(ScratchFolder::Read(r.path), WindowSave(photo, o, dir / "window.jpg"))
          << p.name << " to " << z.width << " x " << z.height;
    }
  }
}

TEST(CropPhoto, AnExistingCropIsNumberedReplacedOrSkipped) {
  ScratchFolder dir("framix-batch-rules");
  const std::string photo = dir / "IMG_1.JPG";
  ScratchFolder::Write(photo, Photo(160, 120));
  const std::string there = dir / "IMG_1_c.JPG";
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  struct Case {
    ExistingFile rule;
    Outcome outcome;
    std::vector<std::string> names;
    bool oldKept;
  } cases[] = {
      {ExistingFile::NumberedCopy, Outcome::Saved, {"IMG_1.JPG", "IMG_1_c (2).JPG", "IMG_1_c.JPG"}, true},
      {ExistingFile::Replace, Outcome::Saved, {"IMG_1.JPG", "IMG_1_c.JPG"}, false},
      {ExistingFile::Skip, Outcome::Skipped, {"IMG_1.JPG", "IMG_1_c.JPG"}, true},
  };
  for (const Case& c : cases) {
    // Each case starts from just the photo plus an old three-byte file under the crop's name.
    for (const std::string& name : dir.Names()) {
      if (name != "IMG_1.JPG") std::filesystem::remove(ScratchFolder::Path(dir / name));
    }
    ScratchFolder::Write(there, old);
    BatchOptions o = Options(64, 48);
    o.save.suffix = "_c";
    o.existing = c.rule;
    const PhotoResult r = Crop(photo, o);
    EXPECT_EQ(r.outcome, c.outcome) << int(c.rule);
    EXPECT_EQ(dir.Names(), c.names) << int(c.rule);
    // Only Replace should change the old bytes; NumberedCopy writes beside them and Skip writes
    // nothing.
    EXPECT_EQ(ScratchFolder::Read(there) == old, c.oldKept) << int(c.rule);
  }
}

// Photos of one name from two folders, cropped into one: neither crop is written over the
// other, nor over a photo of the batch.
TEST(BatchRun, CropsOfOneNameIntoOneFolderAreNumbered) {
  ScratchFolder dir("framix-batch-one-folder");
  std::filesystem::create_directories(ScratchFolder::Path(dir / "a"));
  std::filesystem::create_directories(ScratchFolder::Path(dir / "b"));
  // Two photos named P.jpg in folders a and b, and a third named P_x.jpg in the output folder
  // itself, which is also the crop name the first two would get.
  const std::vector<std::string> photos{dir / "a/P.jpg", dir / "b/P.jpg", dir / "P_x.jpg"};
  for (const std::string& p : photos) ScratchFolder::Write(p, Photo(64, 64));
  const auto photoBytes = ScratchFolder::Read(photos[2]);
  BatchOptions o = Options(32, 32);
  o.save.suffix = "_x";
  // All three crops go to the scratch folder itself.
  o.save.folder = dir / "";
  o.existing = ExistingFile::Replace;  // the rule is for files from before; these are ours
  BatchRun run(photos, o);
  std::vector<PhotoResult> results(photos.size());
  // Start reports each photo's index with its result; Wait returns once the run is over, so
  // results are read only after that.
  run.Start([&](size_t i, const PhotoResult& r) { results[i] = r; });
  run.Wait();
  for (const PhotoResult& r : results) EXPECT_EQ(r.outcome, Outcome::Saved) << r.path;
  // The two P.jpg crops become P_x (2) and P_x (3), because P_x.jpg is a photo of the batch; that
  // photo's own crop is P_x_x.jpg. Replace does not apply to names taken within the batch.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"P_x (2).jpg", "P_x (3).jpg", "P_x.jpg",
                                                   "P_x_x.jpg", "a", "b"}));
  EXPECT_EQ(ScratchFolder::Read(photos[2]), photoBytes);
}

// A photo that ends inside the frame, a crop whose name a folder holds and a read-only crop in the middle of a
// batch: each is listed with why, the others are saved, and nothing partial is left.
TEST(BatchRun, FailuresInTheMiddleLeaveTheRestSavedAndNothingPartial) {
  ScratchFolder dir("framix-batch-failures");
  std::vector<std::string> photos;
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"}) {
    photos.push_back(dir / name);
    ScratchFolder::Write(photos.back(), Photo(200, 150));
  }
  auto damaged = Photo(200, 150);
  // Cut to a third of its bytes, so the photo ends before its data does and opening reports
  // Damaged.
  damaged.resize(damaged.size() / 3);
  ScratchFolder::Write(photos[1], damaged);
  // A folder under photo 3's crop name makes that save fail.
  std::filesystem::create_directories(ScratchFolder::Path(dir / "3_c.jpg"));
  ScratchFolder::Write(dir / "4_c.jpg", {'k', 'e', 'e', 'p'});
  // A read-only file under photo 4's crop name: Replace cannot write over it, and its bytes must
  // survive unchanged.
  std::filesystem::permissions(ScratchFolder::Path(dir / "4_c.jpg"),
                               std::filesystem::perms::owner_read);
  BatchOptions o = Options(100, 75);
  o.save.suffix = "_c";
  o.existing = ExistingFile::Replace;
  BatchRun run(photos, o);
  std::vector<PhotoResult> results(photos.size());
  run.Start([&](size_t i, const PhotoResult& r) { results[i] = r; });
  run.Wait();
  EXPECT_EQ(results[0].outcome, Outcome::Saved);
  ASSERT_EQ(results[1].outcome, Outcome::Failed);
  ASSERT_TRUE(results[1].openError.has_value());
  EXPECT_EQ(results[1].openError->GetReason(), image::JpegError::Reason::Damaged);
  for (const size_t i : {size_t{2}, size_t{3}}) {
    ASSERT_EQ(results[i].outcome, Outcome::Failed) << i;
    ASSERT_TRUE(results[i].saveError) << i;
    // A failed save still reports the path it aimed at.
    EXPECT_EQ(results[i].path, dir / (std::to_string(i + 1) + "_c.jpg"));
  }
  EXPECT_EQ(results[4].outcome, Outcome::Saved);
  // The listing shows no temporary or partial file beside the whole crops.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"1.jpg", "1_c.jpg", "2.jpg", "3.jpg",
                                                   "3_c.jpg", "4.jpg", "4_c.jpg", "5.jpg",
                                                   "5_c.jpg"}));
  EXPECT_EQ(ScratchFolder::Read(dir / "4_c.jpg"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

// A cancel mid-way: what was saved is whole, what was not begun is said to be cancelled, and
// no file is left half-written.
TEST(BatchRun, CancelMidWayLeavesWholeCropsOnly) {
  ScratchFolder dir("framix-batch-cancel");
  std::vector<std::string> photos;
  for (int i = 0; i < 16; ++i) {
    photos.push_back(dir / ("p" + std::to_string(i) + ".jpg"));
    // Sixteen 900 x 700 photos, every second one progressive.
    ScratchFolder::Write(photos.back(), Photo(900, 700, Orientation::Normal, i % 2 == 1));
  }
  BatchOptions o = Options(800, 600);
  o.save.suffix = "_c";
  std::vector<PhotoResult> results(photos.size());
  std::mutex mutex;
  std::condition_variable ended;
  bool finished = false;
  BatchRun run(photos, o);
  // The first result cancels the run from inside the callback; the second callback reports the end
  // of the run and wakes the waiting test.
  run.Start(
      [&](size_t i, const PhotoResult& r) {
        results[i] = r;
        run.Cancel();
      },
      [&] {
        std::lock_guard lock(mutex);
        finished = true;
        ended.notify_all();
      });
  {
    std::unique_lock lock(mutex);
    // Waits on the end callback rather than on Wait, so the test also shows that callback fires
    // after a cancel.
    ended.wait(lock, [&] { return finished; });
  }
  int saved = 0, cancelled = 0;
  for (size_t i = 0; i < photos.size(); ++i) {
    const std::string crop = dir / ("p" + std::to_string(i) + "_c.jpg");
    if (results[i].outcome == Outcome::Saved) {
      ++saved;
      image::JpegDecoder decoder;
      decoder.ReadFile(crop);
      image::Bitmap bitmap;
      decoder.Decode(bitmap);
      EXPECT_EQ(bitmap.Width(), 800);
      // A saved crop must decode whole: full width, and no early end of data.
      EXPECT_FALSE(decoder.DataEndedEarly());
    } else {
      EXPECT_EQ(results[i].outcome, Outcome::Cancelled) << i;
      EXPECT_FALSE(std::filesystem::exists(ScratchFolder::Path(crop))) << i;
      ++cancelled;
    }
  }
  EXPECT_GE(saved, 1);
  // Photos already under way when Cancel lands may still be saved, so the bounds ask only for at
  // least one saved and ten cancelled.
  EXPECT_GE(cancelled, 10);
  // The folder holds the photos plus exactly one file per saved crop, so nothing half-written was
  // left behind.
  EXPECT_EQ(dir.Names().size(), photos.size() + size_t(saved));
}

}  // namespace framix::batch
