#include "image/photo_load.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "image/exif_fixtures.h"
#include "image/held_decode.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"
#include "image/orientation.h"
#include "image/resample.h"

namespace framix::image {
namespace {

using testing::EncodeJpeg;
using testing::HeldDecode;
using testing::TestPicture;

std::vector<uint8_t> Bytes(const Bitmap& bitmap) {
  return {bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes()};
}

// The pixels row by row, without the padding at the rows' ends.
std::vector<uint8_t> Pixels(const Bitmap& bitmap) {
  std::vector<uint8_t> pixels;
  const size_t row = size_t(bitmap.Width()) * bitmap.BytesPerPixel();
  for (int y = 0; y < bitmap.Height(); ++y)
    pixels.insert(pixels.end(), bitmap.Row(y), bitmap.Row(y) + row);
  return pixels;
}

Bitmap Decoded(const std::vector<uint8_t>& jpeg, Orientation o = Orientation::Normal) {
  JpegDecoder decoder;
  EXPECT_NE(decoder.ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
  Bitmap bitmap;
  decoder.Decode(bitmap, {}, o);
  return bitmap;
}

TEST(ReducedScale, TheSmallestEighthThatGivesTheSizeAsked) {
  const struct {
    int width, height, minWidth, minHeight, scale;
  } cases[] = {
      {8000, 6000, 1000, 750, 1},  // exactly an eighth
      {8000, 6000, 1001, 750, 2},  {8000, 6000, 1000, 751, 2},
      {8000, 6000, 4000, 3000, 4}, {8000, 6000, 7001, 10, 8},  // only the full size
      {8000, 6000, 9000, 10, 8},                               // not even that
      {8001, 6000, 1001, 750, 1},  // libjpeg rounds up: 1000.125 is 1001
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReducedScale(c.width, c.height, c.minWidth, c.minHeight), c.scale)
        << c.width << "x" << c.height << " for " << c.minWidth << "x" << c.minHeight;
  }
}

TEST(DecodeReduced, AProgressiveFileGivesAPictureOfItsFirstScanAndASharperOneAnyOtherOne) {
  const struct {
    const char* name;
    bool progressive;
    int components;
  } cases[] = {
      {"baseline colour", false, 3},
      {"progressive colour", true, 3},
      {"progressive grey", true, 1},
  };
  for (const auto& c : cases) {
    const auto jpeg = EncodeJpeg(
        {.width = 800, .height = 600, .components = c.components, .progressive = c.progressive},
        TestPicture(800, 600, c.components));
    const std::atomic<bool> cancelled{false};
    std::vector<Bitmap> pictures;
    DecodeReduced(jpeg, 190, 120, cancelled,
                  [&](Bitmap& picture) { pictures.push_back(std::move(picture)); });
    ASSERT_FALSE(pictures.empty()) << c.name;
    if (c.progressive) {
      EXPECT_EQ(pictures.size(), 2u) << c.name;  // the first scan, and half the file
    } else {
      EXPECT_EQ(pictures.size(), 1u) << c.name;
    }
    // 190 wide asks for 2/8; a single scan is decoded at 1/8, the DC alone.
    const int width = c.progressive ? 200 : 100, height = c.progressive ? 150 : 75;
    for (const Bitmap& picture : pictures) {
      EXPECT_EQ(picture.Width(), width) << c.name;
      EXPECT_EQ(picture.Height(), height) << c.name;
      EXPECT_EQ(picture.Format(), PixelFormat::Bgr24) << c.name;
    }
    // The last picture is the whole photo. The reduced IDCT is no box average and the
    // picture has fine detail, but swapped channels, shifted rows or stale pixels would
    // stand far off the full decode averaged to its size.
    Bitmap expected(width, height);
    const Bitmap full = Decoded(jpeg);  // grey: palette indexes, averaged through the palette
    AreaResample(full, {0, 0, 800, 600}, expected);
    const Bitmap& last = pictures.back();
    int64_t difference = 0;
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < 3 * width; ++i)
        difference += std::abs(int{last.Row(y)[i]} - int{expected.Row(y)[i]});
    EXPECT_LE(double(difference) / (height * width * 3), 12.0) << c.name;
  }
}

TEST(DecodeReduced, NothingComesOfACancelledDecodeOrOfBytesThatAreNoPhoto) {
  const auto jpeg = EncodeJpeg({.width = 64, .height = 48}, TestPicture(64, 48, 3));
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    bool cancelled;
    bool picture;  // the decoder fills in what a file cut short lacks
  } cases[] = {
      {"cancelled before the start", jpeg, true, false},
      {"empty", {}, false, false},
      {"text", {'h', 'e', 'l', 'l', 'o'}, false, false},
      {"cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), false,
       true},
  };
  for (const auto& c : cases) {
    const std::atomic<bool> cancelled{c.cancelled};
    int pictures = 0;
    EXPECT_NO_THROW(DecodeReduced(c.file, 8, 6, cancelled, [&](Bitmap&) { ++pictures; })) << c.name;
    EXPECT_EQ(pictures, c.picture ? 1 : 0) << c.name;
  }
}

TEST(DecodeReduced, ASingleScanFileGivesItsDcPictureWhenAnyReducedOneWillDo) {
  const auto jpeg = EncodeJpeg({.width = 800, .height = 600}, TestPicture(800, 600, 3));
  const struct {
    const char* name;
    int minWidth, minHeight;
    int width, height;  // 0: no picture
  } cases[] = {
      {"1/8 asked", 90, 60, 100, 75},
      {"3/8 asked, 1/8 made", 290, 200, 100, 75},
      {"7/8 asked, 1/8 made", 690, 500, 100, 75},
      {"the full size asked: none", 790, 600, 0, 0},
  };
  for (const auto& c : cases) {
    const std::atomic<bool> cancelled{false};
    std::vector<Bitmap> pictures;
    DecodeReduced(jpeg, c.minWidth, c.minHeight, cancelled,
                  [&](Bitmap& picture) { pictures.push_back(std::move(picture)); });
    if (c.width == 0) {
      EXPECT_TRUE(pictures.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(pictures.size(), 1u) << c.name;
    EXPECT_EQ(pictures[0].Width(), c.width) << c.name;
    EXPECT_EQ(pictures[0].Height(), c.height) << c.name;
  }
}

TEST(ThumbnailPicture, OnlyAnUndistortedThumbnailTurnedLikeThePhoto) {
  const auto thumbnail160x120 = EncodeJpeg({.width = 160, .height = 120}, TestPicture(160, 120, 3));
  const auto thumbnail160x90 = EncodeJpeg({.width = 160, .height = 90}, TestPicture(160, 90, 3));
  const struct {
    const char* name;
    const std::vector<uint8_t>& thumbnail;
    int photoWidth, photoHeight;
    Orientation orientation;
    int width, height;  // expected, 0: none
  } cases[] = {
      {"4:3 of a 4:3 photo", thumbnail160x120, 4000, 3000, Orientation::Normal, 160, 120},
      {"turned like the photo", thumbnail160x120, 4000, 3000, Orientation::RotatedLeft, 120, 160},
      {"rounded within a pixel", thumbnail160x90, 4001, 2250, Orientation::Normal, 160, 90},
      {"4:3 with bars of a 16:9 photo", thumbnail160x120, 1920, 1080, Orientation::Normal, 0, 0},
      {"16:9 of a 4:3 photo", thumbnail160x90, 4000, 3000, Orientation::Normal, 0, 0},
  };
  for (const auto& c : cases) {
    const auto picture = ThumbnailPicture(c.thumbnail, {0, c.thumbnail.size()}, c.photoWidth,
                                          c.photoHeight, c.orientation);
    if (c.width == 0) {
      EXPECT_FALSE(picture) << c.name;
      continue;
    }
    ASSERT_TRUE(picture) << c.name;
    EXPECT_EQ(picture->Width(), c.width) << c.name;
    EXPECT_EQ(picture->Height(), c.height) << c.name;
    EXPECT_EQ(Bytes(*picture), Bytes(Decoded(c.thumbnail, c.orientation))) << c.name;
  }

  // Where the block points past the file, or at bytes that are no JPEG.
  const size_t size = thumbnail160x120.size();
  const struct {
    const char* name;
    ByteRange range;
  } broken[] = {
      {"past the end", {1, size}},
      {"offset past the end", {size + 1, 0}},
      {"a length that wraps", {8, SIZE_MAX}},
      {"not at the start", {2, size - 2}},
  };
  for (const auto& b : broken) {
    EXPECT_FALSE(
        ThumbnailPicture(thumbnail160x120, b.range, 4000, 3000, Orientation::Normal).has_value())
        << b.name;
  }
}

PhotoLoadRequest RequestFor(const std::vector<uint8_t>& jpeg, Orientation o) {
  PhotoLoadRequest request;
  request.decoder = std::make_unique<JpegDecoder>();
  EXPECT_NE(request.decoder->ReadMemory(jpeg.data(), jpeg.size()), FileRead::NoJpeg);
  request.orientation = o;
  request.singleScanPreviewFrom = 0;  // the photos here are small
  return request;
}

// The photo and the view averaged on the way are those of a plain decode and AreaResample,
// whatever the photo's orientation, with a picture shown before them or not.
TEST(PhotoLoad, EndsWithThePhotoAndTheViewAPlainDecodeMakes) {
  const auto jpeg = EncodeJpeg({.width = 2400, .height = 1000}, TestPicture(2400, 1000, 3));
  for (const Orientation o : {Orientation::Normal, Orientation::RotatedLeft}) {
    const bool swap = SwapsAxes(o);
    const int width = swap ? 1000 : 2400, height = swap ? 2400 : 1000;
    const SourceRect rect{0, 0, width, height};
    PhotoLoadRequest request = RequestFor(jpeg, o);
    request.fit = FitRequest{rect, width / 4, height / 4};
    request.previewWidth = width / 4;
    request.previewHeight = height / 4;
    // A photo decoded ahead has its view copied too, on the decode's thread.
    const bool copied = o == Orientation::RotatedLeft;
    if (copied) request.viewCopy = Bitmap();
    HeldDecode held;
    request.fullDecode = held.StandIn();
    PhotoLoad load(std::move(request));
    std::mutex mutex;
    std::condition_variable told;
    int news = 0;
    load.Start([&] {
      {
        std::lock_guard lock(mutex);
        ++news;
      }
      told.notify_all();
    });
    {
      // The reduced picture comes while the full decode is held.
      std::unique_lock lock(mutex);
      told.wait(lock, [&] { return news > 0; });
    }
    const auto picture = load.TakePreview();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), width / 8);  // a single scan: the DC alone
    EXPECT_EQ(picture->Height(), height / 8);
    EXPECT_FALSE(load.Finished());

    held.Open();
    load.Wait();
    DecodedPhoto decoded = load.TakePhoto();
    const Bitmap plain = Decoded(jpeg, o);
    EXPECT_EQ(Bytes(decoded.photo), Bytes(plain)) << int(o);
    ASSERT_TRUE(decoded.fit) << int(o);
    EXPECT_EQ(decoded.fit->rect, rect);
    Bitmap expected(width / 4, height / 4);
    AreaResample(plain, rect, expected);
    EXPECT_EQ(Pixels(decoded.fit->view), Pixels(expected)) << int(o);
    if (copied)
      EXPECT_EQ(Pixels(decoded.fit->copy), Pixels(expected));
    else
      EXPECT_TRUE(decoded.fit->copy.Empty());
  }
}

// A thumbnail of the photo's proportion is the first picture, there when Start returns and
// turned like the photo; then the photo follows without a reduced picture between. One of
// another proportion is passed over for the reduced picture.
TEST(PhotoLoad, AFittingThumbnailIsThereAtOnce) {
  const auto pixels = EncodeJpeg({.width = 2400, .height = 1800}, TestPicture(2400, 1800, 3));
  const struct {
    const char* name;
    int thumbnailWidth, thumbnailHeight;
    bool shown;
  } cases[] = {
      {"4:3 of a 4:3 photo", 160, 120, true},
      {"16:9 of a 4:3 photo", 160, 90, false},
  };
  for (const auto& c : cases) {
    const auto thumbnail = EncodeJpeg({.width = c.thumbnailWidth, .height = c.thumbnailHeight},
                                      TestPicture(c.thumbnailWidth, c.thumbnailHeight, 3));
    const auto jpeg =
        testing::WithExif(pixels, testing::BuildTiff({false, {{0x0112, 3, {6}}}, {}, thumbnail}));
    const JpegMetadata meta = ReadJpegMetadata(jpeg);
    ASSERT_TRUE(meta.thumbnail) << c.name;
    PhotoLoadRequest request = RequestFor(jpeg, meta.orientation);
    request.thumbnail = meta.thumbnail;
    request.previewWidth = 450;  // upright: the photo is 1800 x 2400
    request.previewHeight = 600;
    HeldDecode held;
    request.fullDecode = held.StandIn();
    PhotoLoad load(std::move(request));
    load.Start({});
    std::optional<Bitmap> first = load.TakePreview();
    if (!c.shown) {
      // The reduced decode's picture may already be there; the thumbnail is not.
      EXPECT_TRUE(!first || first->Width() == 450) << c.name;
      continue;
    }
    ASSERT_TRUE(first) << c.name;
    EXPECT_EQ(first->Width(), c.thumbnailHeight) << c.name;  // turned: 120 x 160
    EXPECT_EQ(first->Height(), c.thumbnailWidth) << c.name;
    held.Open();
    load.Wait();
    EXPECT_FALSE(load.TakePreview()) << c.name << ": no reduced picture";
    EXPECT_EQ(load.TakePhoto().photo.Width(), 1800) << c.name;
  }
}

TEST(PhotoLoad, AFailedDecodeIsRethrownAndADestroyedLoadGivesUp) {
  const auto jpeg = EncodeJpeg({.width = 64, .height = 48}, TestPicture(64, 48, 3));
  {
    PhotoLoadRequest request = RequestFor(jpeg, Orientation::Normal);
    request.fullDecode = [](JpegDecoder&, Bitmap&, const JpegDecoder::RowSink&, Orientation,
                            const std::atomic<bool>&) { throw JpegError::Library(42); };
    PhotoLoad load(std::move(request));
    load.Start({});
    load.Wait();
    EXPECT_THROW(load.TakePhoto(), JpegError);
  }
  HeldDecode held;
  {
    PhotoLoadRequest request = RequestFor(jpeg, Orientation::Normal);
    request.fullDecode = held.StandIn();
    PhotoLoad load(std::move(request));
    load.Start({});
  }  // never opened: the destructor cancels and joins
  EXPECT_TRUE(held.GaveUp());

  // The real decode gives up too, with a Cancelled error.
  const auto big = EncodeJpeg({.width = 1024, .height = 1024}, TestPicture(1024, 1024, 3));
  JpegDecoder decoder;
  ASSERT_NE(decoder.ReadMemory(big.data(), big.size()), FileRead::NoJpeg);
  const std::atomic<bool> cancelled{true};
  Bitmap photo;
  try {
    DecodeFullPhoto(decoder, photo, {}, Orientation::Normal, cancelled);
    ADD_FAILURE() << "a cancelled decode ends";
  } catch (const JpegError& e) {
    EXPECT_EQ(e.GetKind(), JpegError::Kind::Cancelled);
  }
  EXPECT_TRUE(photo.Empty());
}

}  // namespace
}  // namespace framix::image
