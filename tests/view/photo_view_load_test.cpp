// A photo shown while it decodes: the first picture, what works on it, the save that waits
// for the full photo, a second open that cancels the first, and a decode that fails late.
// The full decode is held back by a stand-in, so each step happens while it is still running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/photo_window.h"
#include "image/held_decode.h"
#include "image/jpeg_fixtures.h"
#include "image/overlay.h"
#include "platform/scratch_folder.h"
#include "view/load_pump.h"

namespace framix::view {
namespace {

using image::testing::HeldDecode;
using platform::testing::ScratchFolder;

std::vector<uint8_t> Bytes(const image::Bitmap& bitmap) {
  return {bitmap.Data(), bitmap.Data() + bitmap.SizeInBytes()};
}

// The average difference of two Bgr24 bitmaps of one size, per byte.
double MeanDifference(const image::Bitmap& a, const image::Bitmap& b) {
  int64_t sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int i = 0; i < 3 * a.Width(); ++i) sum += std::abs(int{a.Row(y)[i]} - int{b.Row(y)[i]});
  return double(sum) / (3.0 * a.Width() * a.Height());
}

struct LoadWhileDecoding : window_testing::PhotoWindow {
  ScratchFolder dir{"framix-first-picture"};
  HeldDecode held;

  LoadWhileDecoding() { view.Loader.SingleScanPreviewFrom = 0; }  // the photos here are small

  // 2400 x 1800 fits the 800 x 600 box at a third: a reduced picture comes first. Smooth
  // gradients, as most of a real photo is, so that its first picture, the DC of each block
  // enlarged to the view, stays close to the view of the full photo.
  std::string Photo(const std::string& name, int width = 2400, int height = 1800) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    for (size_t y = 0, i = 0; y < size_t(height); ++y) {
      for (size_t x = 0; x < size_t(width); ++x) {
        pixels[i++] = uint8_t(x * 255 / size_t(width));
        pixels[i++] = uint8_t(y * 255 / size_t(height));
        pixels[i++] = uint8_t((x + y) * 255 / size_t(width + height));
      }
    }
    const std::string path = dir / name;
    image::testing::WriteFile(
        path, image::testing::EncodeJpeg({.width = width, .height = height}, pixels));
    return path;
  }
  void Open(const std::string& path) {
    os.dialogs.answer = path;
    main.btnOpen.UserClick();
  }
  // Plays the message loop until the photo being opened is on screen, whole or not.
  void UntilShown() {
    while (!view.PhotoLoaded) {
      if (!os.threads.WaitAndRunPosted()) {
        ADD_FAILURE() << "no picture comes";
        return;
      }
    }
  }
  // What the save wrote; the file is removed.
  std::vector<uint8_t> TakeSaved(const std::string& path) {
    const auto bytes = ScratchFolder::Read(path);
    std::filesystem::remove(ScratchFolder::Path(path));
    return bytes;
  }
};

TEST_F(LoadWhileDecoding, TheFirstPictureComesFirstAndASavePressedThenWaitsForTheFullPhoto) {
  const std::string photo = Photo("photo.jpg"), saved = dir / "photo_croped.jpg";

  // What a load that decodes at once shows and saves.
  Open(photo);
  testing::FinishLoading(os.threads, view);
  const geometry::ViewTransform fit = view.Transform;
  image::Bitmap fullView;
  image::CopyBitmap(view.ViewBitmap, fullView);
  DrawFrame(100, 80, 500, 380);
  const auto drawn = main.Crop.Frame.PhotoRect;
  main.btnSave.UserClick();
  const auto expected = TakeSaved(saved);
  ASSERT_FALSE(expected.empty());

  // The same photo with its full decode held back.
  view.Loader.FullDecode = held.StandIn();
  const int presents = main.PaintBox2.PresentCount();
  Open(photo);
  UntilShown();
  EXPECT_TRUE(view.Loading());
  EXPECT_TRUE(view.PhotoBitmap.Empty()) << "only a picture of the photo is there";
  EXPECT_EQ(main.Caption(), photo);
  EXPECT_EQ(main.StatusBar1.Panels()[0].text, " 2400x1800");
  EXPECT_EQ(view.PhotoSize().Width, 2400);
  EXPECT_EQ(view.PhotoSize().Height, 1800);
  EXPECT_EQ(view.Transform.Zoom, fit.Zoom);
  EXPECT_EQ(view.Transform.ViewWidth, fit.ViewWidth);
  EXPECT_EQ(view.Transform.ViewHeight, fit.ViewHeight);
  EXPECT_GT(main.PaintBox2.PresentCount(), presents) << "the picture is on screen";
  ASSERT_EQ(view.ViewBitmap.Width(), fullView.Width());
  EXPECT_LT(MeanDifference(view.ViewBitmap, fullView), 8) << "the picture shows the photo";
  EXPECT_FALSE(main.Crop.Frame.Exists) << "a new photo comes without a frame";

  // Zoom and scroll work on the picture, in the photo's coordinates.
  Key(ui::keys::OemPlus, ui::ssCtrl);
  EXPECT_GT(view.Transform.Zoom, fit.Zoom);
  EXPECT_TRUE(main.ScrollBar1.Enabled());
  EXPECT_EQ(view.ViewBitmap.Width(), view.Transform.ViewWidth);
  Wheel(-ui::kWheelNotch, 400, 300);
  Key(ui::keys::Digit0, ui::ssCtrl);
  EXPECT_EQ(view.Transform.Zoom, fit.Zoom);

  // The frame is drawn on the picture as on the photo.
  DrawFrame(100, 80, 500, 380);
  EXPECT_EQ(main.Crop.Frame.PhotoRect, drawn);
  EXPECT_TRUE(view.Loading());

  // The save is pressed while the decode is held: it waits for the photo, then writes what
  // the load that decoded at once wrote.
  boxes.clear();
  held.Open();
  main.btnSave.UserClick();
  EXPECT_FALSE(view.Loading());
  EXPECT_EQ(view.PhotoBitmap.Width(), 2400);
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - photo_croped.jpg"});
  EXPECT_EQ(TakeSaved(saved), expected);
  EXPECT_EQ(Bytes(view.ViewBitmap), Bytes(fullView)) << "the view now shows the full photo";
  EXPECT_FALSE(app.Waiting());
  EXPECT_TRUE(errors.empty());

  // News the workers posted before the save took the photo changes nothing.
  os.threads.RunPosted();
  EXPECT_EQ(main.Crop.Frame.PhotoRect, drawn);
  EXPECT_EQ(Bytes(view.ViewBitmap), Bytes(fullView));
}

// A second open gives the first up at once, whether its picture is shown or nothing of it
// yet, and the window shows the second photo alone.
TEST_F(LoadWhileDecoding, ASecondOpenCancelsTheFirst) {
  const struct {
    const char* name;
    int width, height;  // of the first photo
    bool shown;         // its picture is on screen when the second open comes
  } cases[] = {
      {"after the first picture", 2400, 1800, true},
      {"before any picture", 640, 480, false},
  };
  const std::string second = Photo("second.jpg", 300, 400);
  for (const auto& c : cases) {
    HeldDecode first;
    view.Loader.FullDecode = first.StandIn();
    const std::string firstPath = Photo("first.jpg", c.width, c.height);
    Open(firstPath);
    if (c.shown) {
      UntilShown();
      EXPECT_EQ(main.Caption(), firstPath) << c.name;
    } else {
      EXPECT_FALSE(view.PhotoLoaded) << c.name;
      // Until then the photo before stays on screen, and nothing works on it.
      EXPECT_FALSE(view.ZoomToNextLevel(ZoomDirection::In)) << c.name;
      Wheel(ui::kWheelNotch, 400, 300, ui::ssCtrl);
      main.SetClientSize(900, 700);
      Press(100, 100);
      EXPECT_FALSE(main.Crop.Frame.Exists) << c.name;
    }

    view.Loader.FullDecode = image::DecodeFullPhoto;
    Open(second);
    EXPECT_TRUE(first.GaveUp()) << c.name << ": the first decode is joined before the second";
    testing::FinishLoading(os.threads, view);
    os.threads.RunPosted();
    EXPECT_EQ(main.Caption(), second) << c.name;
    EXPECT_EQ(main.StatusBar1.Panels()[0].text, " 300x400") << c.name;
    EXPECT_EQ(view.PhotoBitmap.Width(), 300) << c.name;
    const auto shown = Bytes(view.ComposedBitmap);
    view.BuildView();
    EXPECT_EQ(Bytes(view.ComposedBitmap), shown) << c.name << ": nothing of the first photo";
    EXPECT_TRUE(errors.empty()) << c.name;
  }
}

// A decode that breaks after the picture was shown clears the view and says why; so it does
// for a save waiting for it.
TEST_F(LoadWhileDecoding, ADecodeThatFailsLateClearsTheView) {
  const std::string photo = Photo("broken.jpg");
  main.SetCaption("Фрамикс");
  for (const bool saving : {false, true}) {
    HeldDecode failing;
    failing.fail = true;
    view.Loader.FullDecode = failing.StandIn();
    boxes.clear();
    Open(photo);
    UntilShown();
    DrawFrame(100, 80, 500, 380);
    failing.Open();
    if (saving) {
      main.btnSave.UserClick();
    } else {
      testing::FinishLoading(os.threads, view);
    }
    EXPECT_FALSE(view.Loading()) << saving;
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Не удалось открыть «broken.jpg»: файл JPEG повреждён."})
        << saving;
    EXPECT_TRUE(errors.empty()) << saving;
    EXPECT_FALSE(view.PhotoLoaded) << saving;
    EXPECT_TRUE(view.ComposedBitmap.Empty()) << saving;
    EXPECT_FALSE(main.Crop.Frame.Exists) << saving;
    EXPECT_EQ(main.Caption(), "Фрамикс") << saving;
    EXPECT_EQ(main.StatusBar1.Panels()[0].text, "") << saving;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"broken.jpg"})) << saving;
  }
}

}  // namespace
}  // namespace framix::view
