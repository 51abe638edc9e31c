// The series through a folder, over a listing the test changes between steps.
#include "app/photo_series.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "format/logical_order.h"

namespace framix {
namespace {

struct Series : ::testing::Test {
  std::vector<std::string> folder = {"IMG_10.jpg", "notes.txt", "IMG_2.JPG", "IMG_1.jpeg",
                                     "scan.jfif",  "IMG_3.png", "b.jpe"};
  PhotoSeries series{[this](const std::string& f) {
                       EXPECT_EQ(f, "/photos/");
                       return folder;
                     },
                     format::CompareLogically};
  // The folder in order: b.jpe, IMG_1.jpeg, IMG_2.JPG, IMG_10.jpg, scan.jfif.

  std::optional<std::string> Step(SeriesStep step) {
    auto target = series.Target(step);
    if (target) series.SetCurrent(*target);
    return target;
  }
};

TEST_F(Series, StepsThroughThePhotosInExplorersOrderAndStopsAtTheEnds) {
  series.SetCurrent("/photos/IMG_2.JPG");
  EXPECT_EQ(series.PlaceNow()->index, 3);
  EXPECT_EQ(series.PlaceNow()->count, 5);
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/IMG_10.jpg");
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/scan.jfif");
  EXPECT_EQ(Step(SeriesStep::Next), std::nullopt) << "the last";
  EXPECT_EQ(Step(SeriesStep::Last), std::nullopt) << "already the last";
  EXPECT_EQ(Step(SeriesStep::First), "/photos/b.jpe");
  EXPECT_EQ(Step(SeriesStep::Previous), std::nullopt) << "the first";
  EXPECT_EQ(Step(SeriesStep::Last), "/photos/scan.jfif");
  EXPECT_EQ(series.PlaceNow()->index, 5);
}

TEST_F(Series, APhotoAddedIsReachedOneGoneIsPassedOver) {
  series.SetCurrent("/photos/IMG_2.JPG");
  folder.push_back("IMG_5.jpg");
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/IMG_5.jpg");
  // The current photo renamed away, its neighbour deleted: the steps go on from its place.
  std::erase(folder, "IMG_5.jpg");
  std::erase(folder, "IMG_10.jpg");
  EXPECT_EQ(series.PlaceNow(), std::nullopt);
  EXPECT_EQ(series.Target(SeriesStep::Previous), "/photos/IMG_2.JPG");
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/scan.jfif");
  folder.clear();
  EXPECT_EQ(Step(SeriesStep::Next), std::nullopt);
  EXPECT_EQ(Step(SeriesStep::First), std::nullopt);
}

TEST_F(Series, TheCropsOfItsPhotosAreNoPartOfIt) {
  folder = {"IMG_1.jpg",        "IMG_1_croped.jpg", "IMG_1_croped (2).jpg",
            "IMG_2_croped.jpg", "IMG_3.jpg",        "IMG_3-web.jpg"};
  series.CropSuffix = [] { return std::string("_croped"); };
  series.SetCurrent("/photos/IMG_1.jpg");
  // IMG_2_croped.jpg has no photo of its own here: it is one, as IMG_3-web.jpg is.
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/IMG_2_croped.jpg");
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/IMG_3-web.jpg");
  EXPECT_EQ(Step(SeriesStep::Next), "/photos/IMG_3.jpg");
  EXPECT_EQ(series.PlaceNow()->count, 4);
}

TEST_F(Series, NoPhotoNoSeries) {
  EXPECT_EQ(series.Target(SeriesStep::Next), std::nullopt);
  EXPECT_EQ(series.PlaceNow(), std::nullopt);
}

}  // namespace
}  // namespace framix
