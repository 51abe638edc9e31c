#include "output/scan_index_ahead.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/exif_fixtures.h"
#include "image/jpeg_fixtures.h"
#include "platform/fake/fake_services.h"
#include "platform/scratch_folder.h"

namespace framix::output {
namespace {

using platform::testing::ScratchFolder;

// The worker holds the bytes it read and their index once it has made them: not before,
// not after the photo changed, and what it handed out stays whole.
TEST(ScanIndexAhead, HoldsTheBytesItReadAndTheirIndexOnceReady) {
  ScratchFolder dir("framix-scan-ahead");
  const std::string path = dir / "photo.jpg";
  image::testing::WritePhoto(path, 77, 45);
  const std::vector<uint8_t> bytes = ScratchFolder::Read(path);
  platform::FakeThreads threads;
  ScanIndexAhead ahead;
  EXPECT_FALSE(ahead.Ready()) << "nothing prepared";

  ahead.Prepare(threads, path);
  EXPECT_EQ(ahead.Path(), path);
  EXPECT_FALSE(ahead.Ready()) << "not made yet";
  threads.RunPending();
  const auto held = ahead.Ready();
  ASSERT_TRUE(held);
  EXPECT_EQ(held->bytes, bytes);
  EXPECT_EQ(held->index.rows, held->index.layout.mcusHigh);

  // A new photo's index replaces it; the old one's worker ends into nothing.
  ahead.Prepare(threads, dir / "missing.jpg");
  threads.RunPending();
  EXPECT_FALSE(ahead.Ready());
  ahead.Prepare(threads, path);
  ahead.Clear();
  threads.RunPending();
  EXPECT_FALSE(ahead.Ready());
  EXPECT_TRUE(ahead.Path().empty());
  EXPECT_EQ(held->index.rows, held->index.layout.mcusHigh) << "what was handed out stays whole";
  EXPECT_EQ(held->bytes, bytes);
}

// Photos the cut does not take get no index: stored turned, or progressive.
TEST(ScanIndexAhead, NoneForAPhotoTheCutDoesNotTake) {
  ScratchFolder dir("framix-scan-ahead");
  const auto picture = image::testing::TestPicture(64, 48, 3);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"turned", image::testing::WithExif(
                     image::testing::EncodeJpeg({64, 48, 3, false, true, false, 90}, picture),
                     image::testing::BuildTiff({false, {{0x0112, 3, {6}}}}))},
      {"progressive", image::testing::EncodeJpeg({64, 48, 3, false, true, true, 90}, picture)},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "photo.jpg";
    ScratchFolder::Write(path, c.file);
    platform::FakeThreads threads;
    ScanIndexAhead ahead;
    ahead.Prepare(threads, path);
    threads.RunPending();
    EXPECT_FALSE(ahead.Ready()) << c.name;
  }
}

}  // namespace
}  // namespace framix::output
