// A folder of photos cropped in one sitting on the headless main window: stepping from photo
// to photo, the frame going on, the frame's history, and no crop replaced unasked. The
// photos are real files in a folder of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/photo_window.h"
#include "format/number_format.h"
#include "geometry/rect_printers.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/fake/fake_services.h"
#include "platform/scratch_folder.h"
#include "ui/application.h"
#include "view/load_pump.h"

namespace framix {
namespace {

using platform::testing::ScratchFolder;
using Photo = geometry::PhotoRectangle;
namespace keys = ui::keys;

struct SeriesWindow : window_testing::FileWindow {
  SeriesWindow() : FileWindow("framix-series") {}

  void SetUp() override {
    FileWindow::SetUp();
    answer = [](unsigned) { return ui::mb::IdYes; };
    ShowWindow();
    main->PaintBox2.SetBounds({0, 0, 800, 600});
    // The folder in Explorer's order: IMG_1, IMG_2 (broken), IMG_3 (portrait), IMG_10.
    Write("IMG_1.jpg", 1600, 1200, 40);
    image::testing::WriteFile(dir / "IMG_2.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
    Write("IMG_3.JPG", 1200, 1600, 120);
    Write("IMG_10.jpeg", 800, 600, 200);
    image::testing::WriteFile(dir / "notes.txt", {'n'});
  }

  // A photo of one grey, so a crop tells which photo it was cut from.
  void Write(const std::string& name, int width, int height, uint8_t grey) {
    image::testing::WriteFile(
        dir / name,
        image::testing::EncodeJpeg({.width = width, .height = height},
                                   std::vector<uint8_t>(size_t(width) * height * 3, grey)));
  }
  void Open(const std::string& name) {
    os.dialogs.answer = dir / name;
    main->btnOpen.UserClick();
    Settle();
  }
  // The message loop until the photo is shown whole and the next is being decoded ahead.
  void Settle() {
    view::testing::FinishLoading(os.threads, main->View);
    os.threads.RunPosted();
  }
  void Key(uint16_t key, ui::ShiftState shift = ui::ssNone) {
    main->PaintBox2.UserFocus();
    main->PaintBox2.UserKeyDown(key, shift);
    Settle();
  }
  void Drag(int x0, int y0, int x1, int y1) {
    main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, x0, y0);
    main->PaintBox2.UserMouseMove(ui::ssLeft, x1, y1);
    main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, x1, y1);
  }
  std::string Shown() const { return main->View.PhotoPath; }
  const Photo& Frame() const { return main->Crop.Frame.PhotoRect; }
  const std::string& Place() const { return main->StatusBar1.Panels()[2].text; }
  // The size and the grey of a saved crop.
  struct Crop {
    int width = 0, height = 0, grey = -1;
  };
  Crop Saved(const std::string& name) {
    image::JpegDecoder decoder;
    if (decoder.ReadFile(dir / name) != image::FileRead::Header) return {};
    image::Bitmap b;
    decoder.Decode(b);
    return {b.Width(), b.Height(), b.Row(b.Height() / 2)[3 * (b.Width() / 2)]};
  }
};

TEST_F(SeriesWindow, StepsThroughTheFolderInExplorersOrderPastABrokenPhotoToTheEnds) {
  Open("IMG_1.jpg");
  EXPECT_EQ(Place(), "1 / 4");
  Key(keys::Next);
  // The broken photo says why and the photo before stays; the place moves on past it.
  EXPECT_EQ(boxes,
            std::vector<std::string>{"Не удалось открыть «IMG_2.jpg»: файл JPEG повреждён."});
  EXPECT_EQ(Shown(), dir / "IMG_1.jpg");
  EXPECT_EQ(Place(), "2 / 4");
  Key(keys::Next);
  EXPECT_EQ(Shown(), dir / "IMG_3.JPG");
  Key(keys::Next);
  EXPECT_EQ(Shown(), dir / "IMG_10.jpeg");
  EXPECT_EQ(Place(), "4 / 4");
  Key(keys::Next);
  EXPECT_EQ(Shown(), dir / "IMG_10.jpeg");
  EXPECT_EQ(Place(), "4 / 4, дальше нет");

  // A photo added meanwhile is reached; one deleted is passed over without a word.
  Write("IMG_20.jpg", 640, 480, 90);
  std::filesystem::remove(ScratchFolder::Path(dir / "IMG_3.JPG"));
  boxes.clear();
  Key(keys::Next);
  EXPECT_EQ(Shown(), dir / "IMG_20.jpg");
  EXPECT_EQ(Place(), "4 / 4");
  Key(keys::Home);
  EXPECT_EQ(Shown(), dir / "IMG_1.jpg");
  Key(keys::Prior);
  EXPECT_EQ(Place(), "1 / 4, раньше нет");
  Key(keys::End);
  EXPECT_EQ(Shown(), dir / "IMG_20.jpg");
  main->sbPrev.UserClick();
  Settle();
  EXPECT_EQ(Shown(), dir / "IMG_10.jpeg");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(errors.empty());
}

// The next photo the way the series goes decodes while this one is framed: the step shows it
// whole at once. Any other open gives it up.
TEST_F(SeriesWindow, TheNextPhotoIsDecodedAheadAndShownWholeAtTheStep) {
  Open("IMG_3.JPG");
  EXPECT_EQ(main->View.Loader.PrefetchPath(), dir / "IMG_10.jpeg");
  for (int i = 0; i < 2000 && !main->View.Loader.PrefetchEnded(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(main->View.Loader.PrefetchEnded());
  main->PaintBox2.UserFocus();
  uint16_t next = keys::Next;
  main->PaintBox2.UserKeyDown(next, ui::ssNone);  // no message loop played
  EXPECT_EQ(Shown(), dir / "IMG_10.jpeg");
  EXPECT_FALSE(main->View.Loading());
  EXPECT_EQ(main->View.PhotoBitmap.Width(), 800) << "the whole photo";
  EXPECT_EQ(main->View.PhotoBitmap.Row(300)[3 * 400], 200);
  // Shown as the view it is (its copy made ahead), and on the box.
  const auto bytes = [](const image::Bitmap& b) {
    return std::vector<uint8_t>(b.Data(), b.Data() + b.SizeInBytes());
  };
  ASSERT_FALSE(main->View.ViewBitmap.Empty());
  EXPECT_EQ(bytes(main->View.ComposedBitmap), bytes(main->View.ViewBitmap));
  const image::Bitmap& canvas = main->PaintBox2.Canvas();
  const int top = (canvas.Height() - main->View.ComposedBitmap.Height()) / 2;
  const int left = (canvas.Width() - main->View.ComposedBitmap.Width()) / 2;
  // The middle of a row (the focus rect may line the box's edges).
  EXPECT_EQ(
      std::memcmp(canvas.Row(top + 5) + 3 * (left + 8), main->View.ComposedBitmap.Row(5) + 3 * 8,
                  3 * size_t(main->View.ComposedBitmap.Width() - 16)),
      0);

  // Back the other way, the photo before would be decoded ahead: a broken one is left to
  // its open, which says why.
  Key(keys::Prior);
  EXPECT_EQ(main->View.Loader.PrefetchPath(), "");
  EXPECT_TRUE(boxes.empty());

  // Another open gives up what was decoded ahead.
  Key(keys::Next);
  ASSERT_EQ(main->View.Loader.PrefetchPath(), "") << "nothing after the last";
  Open("IMG_3.JPG");
  ASSERT_EQ(main->View.Loader.PrefetchPath(), dir / "IMG_10.jpeg");
  Open("IMG_1.jpg");
  EXPECT_EQ(main->View.Loader.PrefetchPath(), "");
}

TEST_F(SeriesWindow, TheKeysOfAFocusedBoxStayTheBoxs) {
  Open("IMG_1.jpg");
  main->Edit1.UserFocus();
  uint16_t end = keys::End;
  main->Edit1.UserKeyDown(end, ui::ssNone);
  EXPECT_EQ(Shown(), dir / "IMG_1.jpg");
  EXPECT_NE(end, 0) << "the box's own End";
}

// The frame goes on to the next photo at the same place relative to it; with the lock on it
// keeps the proportion, without scaling its pixel size; switched off, a step clears it.
TEST_F(SeriesWindow, TheFrameGoesOnToTheNextPhoto) {
  Open("IMG_1.jpg");  // 1600 x 1200 at zoom 0.5
  main->neWidth.UserType("4");
  main->neHeight.UserType("3");
  Drag(100, 100, 500, 400);  // 4 : 3, photo (200, 200) - (1000, 800): 801 x 601
  ASSERT_EQ(Frame(), (Photo{200, 200, 1000, 800}));

  Key(keys::Next);  // past the broken photo to the portrait 1200 x 1600
  Key(keys::Next);
  ASSERT_EQ(Shown(), dir / "IMG_3.JPG");
  // 601 x 801 of room relative to the photo: 4 : 3 within it is 601 x 451, about the same
  // relative centre (450.4, 667.3).
  EXPECT_TRUE(main->Crop.Frame.Exists);
  EXPECT_EQ(Frame(), (Photo{150, 442, 750, 892}));

  main->chbSaveProporsion.UserClick();  // off: the relative size itself, 401 x 169 of 800 x 600
  Key(keys::Next);
  EXPECT_EQ(Frame(), (Photo{100, 166, 500, 334}));

  main->chbWithoutScaling.UserClick();  // the same pixels back on the portrait
  Key(keys::Prior);
  const Photo before = Frame();
  EXPECT_EQ(before.Right - before.Left, 400);
  EXPECT_EQ(before.Bottom - before.Top, 168);

  main->FrameTravels = false;
  Key(keys::Next);
  EXPECT_FALSE(main->Crop.Frame.Exists) << "a step clears it, as an open does";
  Drag(100, 100, 300, 200);
  Open("IMG_1.jpg");
  EXPECT_FALSE(main->Crop.Frame.Exists) << "an open never takes the frame along";
}

TEST_F(SeriesWindow, UndoAndRedoGoThroughDragsKeysAndFits) {
  Open("IMG_1.jpg");
  main->chbSaveProporsion.UserClick();  // free, so every drag is its own shape
  Drag(100, 100, 300, 200);
  const Photo drawn = Frame();
  Key(keys::Right);
  const Photo moved = Frame();
  main->chbSaveProporsion.UserClick();  // on: fitted to 1920 : 1080
  const Photo fitted = Frame();
  ASSERT_NE(fitted, moved);
  Key(keys::A, ui::ssCtrl);
  const Photo whole = Frame();

  for (const Photo& back : {fitted, moved, drawn}) {
    Key(keys::Z, ui::ssCtrl);
    EXPECT_EQ(Frame(), back);
  }
  Key(keys::Z, ui::ssCtrl);
  EXPECT_FALSE(main->Crop.Frame.Exists) << "back to the photo as it opened";
  Key(keys::Z, ui::ssCtrl);
  EXPECT_FALSE(main->Crop.Frame.Exists);
  Key(keys::Y, ui::ssCtrl);
  EXPECT_EQ(Frame(), drawn);
  Key(keys::Z, ui::ssCtrl | ui::ssShift);
  EXPECT_EQ(Frame(), moved);
  // A new change drops what could be redone.
  Key(keys::Down);
  Key(keys::Y, ui::ssCtrl);
  EXPECT_EQ(Frame().Top, moved.Top + 1);
  (void)whole;

  // A click is no change, and the edit boxes keep their own Ctrl+Z.
  main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, 50, 50);
  main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, 50, 50);
  main->Edit1.UserFocus();
  uint16_t z = keys::Z;
  main->Edit1.UserKeyDown(z, ui::ssCtrl);
  EXPECT_EQ(Frame().Top, moved.Top + 1);
  EXPECT_NE(z, 0);

  // A new photo starts a new history.
  Key(keys::Next);
  Key(keys::Next);
  Key(keys::Z, ui::ssCtrl);
  EXPECT_TRUE(main->Crop.Frame.Exists) << "the frame that came along is where its history starts";
}

// A save over a file this run did not write from this photo asks: replace, keep both, or
// nothing; over the crop it wrote from this photo it asks nothing.
TEST_F(SeriesWindow, NoCropIsReplacedUnasked) {
  image::testing::WriteFile(dir / "IMG_1_croped.jpg", {'o', 'l', 'd'});
  Open("IMG_1.jpg");
  Drag(100, 100, 500, 400);
  const std::string question =
      "«IMG_1_croped.jpg» уже есть.\n\nДа — заменить его.\nНет — оставить оба, новая обрезка "
      "сохранится как «IMG_1_croped (2).jpg».\nОтмена — ничего не сохранять.";

  answers = {ui::mb::IdCancel};
  main->btnSave.UserClick();
  EXPECT_EQ(boxes, std::vector<std::string>{question});
  EXPECT_EQ(ScratchFolder::Read(dir / "IMG_1_croped.jpg"), (std::vector<uint8_t>{'o', 'l', 'd'}));

  boxes.clear();
  answers = {ui::mb::IdNo};
  main->btnSave.UserClick();
  EXPECT_EQ(boxes,
            (std::vector<std::string>{question, "Сохранено под именем - IMG_1_croped (2).jpg"}));
  EXPECT_EQ(Saved("IMG_1_croped (2).jpg").grey, 40);
  EXPECT_EQ(ScratchFolder::Read(dir / "IMG_1_croped.jpg"), (std::vector<uint8_t>{'o', 'l', 'd'}));

  // The next copy's number is the first free one.
  boxes.clear();
  answers = {ui::mb::IdYes};
  main->btnSave.UserClick();
  const std::string third =
      question.substr(0, question.find("(2)")) + "(3)" + question.substr(question.find("(2)") + 3);
  EXPECT_EQ(boxes, (std::vector<std::string>{third, "Сохранено под именем - IMG_1_croped.jpg"}));
  EXPECT_EQ(Saved("IMG_1_croped.jpg").grey, 40);

  // Framed again and saved: the crop this run wrote from this photo goes without a word.
  Key(keys::Right);
  boxes.clear();
  main->btnSave.UserClick();
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - IMG_1_croped.jpg"});
  EXPECT_EQ(Place(), "1 / 4, обрезана") << "the crops are no photos of the series";
}

// Ctrl+Enter saves and steps on; Save as takes the series to its folder.
TEST_F(SeriesWindow, SaveAndNextAndSaveAs) {
  ScratchFolder out("framix-series-out");
  Open("IMG_3.JPG");
  Drag(100, 100, 300, 200);
  Key(keys::Return, ui::ssCtrl);
  EXPECT_EQ(Shown(), dir / "IMG_10.jpeg");
  EXPECT_EQ(Saved("IMG_3_croped.JPG").width, 1920);
  EXPECT_EQ(Saved("IMG_3_croped.JPG").grey, 120);

  os.dialogs.saveAnswer = out / "first.jpg";
  Key(keys::S, ui::ssCtrl | ui::ssShift);
  EXPECT_EQ(os.dialogs.saveInitialNames.back(), dir / "IMG_10_croped.jpeg");
  EXPECT_EQ(Saved("IMG_10_croped.jpeg").width, 0) << "nothing beside the photo";
  Key(keys::Return, ui::ssCtrl);  // saved in the folder chosen; the last photo: no step
  EXPECT_EQ(Place(), "4 / 4, дальше нет");
  Key(keys::Prior);  // the photo before, with the frame, saved there too
  Key(keys::S, ui::ssCtrl);
  EXPECT_EQ(out.Names(),
            (std::vector<std::string>{"IMG_10_croped.jpeg", "IMG_3_croped.JPG", "first.jpg"}));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace framix
