// Quarter turns and flips of the photo on the headless main window: the photo, the frame,
// the lossless grid and the save go with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/photo_window.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"
#include "image/orientation.h"
#include "platform/scratch_folder.h"
#include "view/load_pump.h"

namespace framix {
namespace {

using geometry::PixelRect;
using image::Orientation;
using platform::testing::ScratchFolder;
using window_testing::PhotoWindow;
namespace keys = ui::keys;

constexpr ui::ShiftState kCtrl = ui::ssCtrl;
const ui::ShiftState kCtrlShift = ui::ssCtrl | ui::ssShift;

struct TurnKey {
  const char* name;
  uint16_t key;
  ui::ShiftState shift;
  Orientation turn;  // what the key does to the photo as shown
};
const TurnKey kTurns[] = {
    {"Ctrl+R turns right", keys::R, kCtrl, Orientation::RotatedLeft},
    {"Ctrl+L turns left", keys::L, kCtrl, Orientation::RotatedRight},
    {"Ctrl+Shift+H flips left to right", keys::H, kCtrlShift, Orientation::Mirrored},
    {"Ctrl+Shift+V flips upside down", keys::V, kCtrlShift, Orientation::Flipped},
};

std::vector<uint8_t> Bytes(const image::Bitmap& b) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < b.Height(); ++y)
    bytes.insert(bytes.end(), b.Row(y), b.Row(y) + size_t(b.Width()) * b.BytesPerPixel());
  return bytes;
}

std::pair<int, int> Size(geometry::PixelSize s) {
  return {s.Width, s.Height};
}

struct Turns : PhotoWindow {
  PixelRect FramePixelsNow() const { return FramePixels(frame.PhotoRect, view.PhotoSize()); }
  void Place(const PixelRect& r) {
    frame.PhotoRect = r.InPhoto();
    frame.Exists = true;
    main.Crop.Begin(frame.PhotoRect, view.Transform, view.PhotoSize());
  }
};

// Each key turns the photo and the frame with its pixels; four quarter turns one way, a turn
// and its opposite, and a flip done twice give back the photo and the frame.
TEST_F(Turns, TheFrameGoesWithItsPixels) {
  main.chbSaveProporsion.UserClick();  // unlocked: the frame keeps its own sides
  ASSERT_FALSE(main.chbSaveProporsion.Checked());
  const PixelRect placed{200, 150, 699, 449};
  for (const TurnKey& k : kTurns) {
    Place(placed);
    image::Bitmap before;
    image::OrientBitmap(view.PhotoBitmap, Orientation::Normal, before);
    EXPECT_EQ(Key(k.key, k.shift), 0) << k.name;
    image::Bitmap expected;
    image::OrientBitmap(before, k.turn, expected);
    EXPECT_EQ(Bytes(view.PhotoBitmap), Bytes(expected)) << k.name;
    const image::SourceRect t = image::TurnedRect(k.turn, {200, 150, 500, 300}, 1600, 1200);
    EXPECT_EQ(FramePixelsNow(), (PixelRect{t.x, t.y, t.x + t.width - 1, t.y + t.height - 1}))
        << k.name;
    EXPECT_EQ(main.UserTurn(), k.turn) << k.name;
    // Back as it was: the opposite turn, or the same flip.
    Key(k.key == keys::R ? keys::L : k.key == keys::L ? keys::R : k.key, k.shift);
    EXPECT_EQ(Bytes(view.PhotoBitmap), Bytes(before)) << k.name;
    EXPECT_EQ(FramePixelsNow(), placed) << k.name;
    EXPECT_EQ(main.UserTurn(), Orientation::Normal) << k.name;
  }
  image::Bitmap before;
  image::OrientBitmap(view.PhotoBitmap, Orientation::Normal, before);
  for (int i = 0; i < 4; ++i) Key(keys::R, kCtrl);
  EXPECT_EQ(Bytes(view.PhotoBitmap), Bytes(before));
  EXPECT_EQ(FramePixelsNow(), placed);
  EXPECT_TRUE(errors.empty());
}

// With the lock, a frame turned across the axes keeps the requested proportion: its own
// sides about the turned centre. Four quarter turns give it back; the history starts anew.
TEST_F(Turns, WithTheLockTheFrameKeepsTheProportion) {
  main.neWidth.UserType("16");
  main.neHeight.UserType("9");
  ASSERT_TRUE(main.chbSaveProporsion.Checked());
  const PixelRect placed{301, 201, 940, 560};  // 640 x 360
  Place(placed);
  Key(keys::R, kCtrl);
  EXPECT_EQ(Size(view.PhotoSize()), std::make_pair(1200, 1600));
  const PixelRect once = FramePixelsNow();
  EXPECT_EQ(once.Width(), 640);
  EXPECT_EQ(once.Height(), 360);
  // The centre of the frame is where the centre of its pixels went.
  const image::SourceRect t =
      image::TurnedRect(Orientation::RotatedLeft, {301, 201, 640, 360}, 1600, 1200);
  EXPECT_EQ(once.Left + once.Right, 2 * t.x + t.width - 1);
  EXPECT_EQ(once.Top + once.Bottom, 2 * t.y + t.height - 1);
  EXPECT_FALSE(main.Crop.Undo(view.Transform, view.PhotoSize())) << "no frame before the turn";
  for (int i = 0; i < 3; ++i) Key(keys::R, kCtrl);
  EXPECT_EQ(FramePixelsNow(), placed);
}

// A turned photo saves turned (Orientation 1), re-encoded or cut losslessly, and the next
// photo opens as it is stored.
struct TurnedSave : window_testing::FileWindow {
  std::string photo;

  TurnedSave() : FileWindow("framix-turn-window") {}

  void SetUp() override {
    FileWindow::SetUp();
    answer = [](unsigned) { return ui::mb::IdYes; };
    photo = dir / "IMG_0001.JPG";
    image::testing::WritePhoto(photo, 400, 304);
    ShowWindow();
    Open(photo);
  }
  void Open(const std::string& path) {
    OpenPhoto(path);
    ASSERT_TRUE(main->View.PhotoLoaded);
  }
  // The mean difference per channel between a saved crop and the window's photo there.
  double Difference(const std::string& saved, const PixelRect& r) {
    image::JpegDecoder decoder;
    decoder.ReadFile(saved);
    image::Bitmap crop;
    decoder.Decode(crop);
    EXPECT_EQ(crop.Width(), r.Width());
    EXPECT_EQ(crop.Height(), r.Height());
    if (crop.Width() != r.Width() || crop.Height() != r.Height()) return 255;
    const image::Bitmap& shown = main->View.PhotoBitmap;
    double sum = 0;
    for (int y = 0; y < crop.Height(); ++y)
      for (int x = 0; x < crop.Width() * 3; ++x)
        sum += std::abs(int(crop.Row(y)[x]) - int(shown.Row(int(r.Top) + y)[int(r.Left) * 3 + x]));
    return sum / (double(crop.Width()) * crop.Height() * 3);
  }
};

TEST_F(TurnedSave, TheSaveWritesThePhotoTurned) {
  main->chbWithoutScaling.UserClick();
  main->chbSaveProporsion.UserClick();
  uint16_t key = keys::R;
  main->PaintBox2.UserKeyDown(key, kCtrl);
  ASSERT_EQ(Size(main->View.PhotoSize()), std::make_pair(304, 400));
  main->Crop.Begin(PixelRect{32, 48, 231, 197}.InPhoto(), main->View.Transform,
                   main->View.PhotoSize());
  main->seCompressionQuality.SetText("100");
  const std::string saved = dir / "IMG_0001_croped.JPG";
  app.Dispatch([this] { main->btnSaveClick(); });
  // A re-encoded crop of the sharp test picture differs by a few levels (4:2:0); one of the
  // wrong pixels, by tens.
  EXPECT_LT(Difference(saved, {32, 48, 231, 197}), 8.0);
  EXPECT_GT(Difference(saved, {33, 49, 232, 198}), 25.0);
  EXPECT_EQ(image::ReadJpegMetadata(ScratchFolder::Read(saved)).orientation, Orientation::Normal);

  // Lossless: the grid is the turned photo's, and the transform turns the blocks.
  main->chbLossless.UserClick();
  const PixelRect onGrid = FramePixels(main->Crop.Frame.PhotoRect, main->View.PhotoSize());
  EXPECT_EQ(onGrid.Left % 16, 0);
  EXPECT_EQ(onGrid.Top % 16, 0);
  app.Dispatch([this] { main->btnSaveClick(); });
  EXPECT_LT(Difference(saved, onGrid), 2.0);
  EXPECT_EQ(image::ReadJpegMetadata(ScratchFolder::Read(saved)).orientation, Orientation::Normal);

  const std::string next = dir / "IMG_0002.JPG";
  image::testing::WritePhoto(next, 400, 304);
  Open(next);
  EXPECT_EQ(main->UserTurn(), Orientation::Normal);
  EXPECT_EQ(Size(main->View.PhotoSize()), std::make_pair(400, 304));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace framix
