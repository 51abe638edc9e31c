// The batch window headless, driven through its controls on a folder of real photos: the
// list, the choices, a run with its results and progress, a cancel, and the main window's
// ways into it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_texts.h"
#include "app/batch_window.h"
#include "app/file_path.h"
#include "app/main_window.h"
#include "app/photo_window.h"
#include "format/number_format.h"
#include "i18n/interface_texts.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/fake/fake_services.h"
#include "platform/scratch_folder.h"
#include "ui/application.h"
#include "view/load_pump.h"

namespace framix {
namespace {

using platform::testing::ScratchFolder;

struct BatchWindowTest : window_testing::FileWindow {
  BatchWindowTest() : FileWindow("framix-batch") {}

  void SetUp() override {
    FileWindow::SetUp();
    os.profile.Set(ini, "Info", "Lang", "en");
    ShowWindow();
    main->PaintBox2.SetBounds({0, 0, 800, 600});
    // Explorer's order: IMG_1, IMG_2 (damaged), IMG_3 (portrait), IMG_10.
    Write("IMG_1.jpg", 640, 480);
    image::testing::WriteFile(dir / "IMG_2.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
    Write("IMG_3.JPG", 480, 640);
    Write("IMG_10.jpeg", 320, 240);
    image::testing::WriteFile(dir / "notes.txt", {'n'});
  }
  void TearDown() override {
    EXPECT_EQ(errors, std::vector<std::string>{});
    FileWindow::TearDown();
  }

  void Write(const std::string& name, int width, int height) {
    image::testing::WriteFile(
        dir / name, image::testing::EncodeJpeg({.width = width, .height = height},
                                               image::testing::TestPicture(width, height, 3)));
  }
  std::string Folder() const { return FolderOf(dir / "x"); }
  static std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/"));
  }

  TfmBatch& OpenByButton() {
    main->btnBatch.UserClick();
    EXPECT_NE(main->BatchWindow(), nullptr);
    return *main->BatchWindow();
  }
  // The folder's photos in the list, by the folder button.
  TfmBatch& WithFolder() {
    TfmBatch& w = OpenByButton();
    os.dialogs.folderAnswer = Folder();
    w.btnAddFolder.UserClick();
    return w;
  }
  // The message loop until the run has ended.
  void RunToEnd(TfmBatch& w) {
    for (int i = 0; i < 1000 && w.Running(); ++i) os.threads.WaitAndRunPosted();
    ASSERT_FALSE(w.Running());
  }
  struct Size {
    int width = 0, height = 0;
  };
  // The stored size of a JPEG file; nothing for a file that is none.
  static Size SizeOf(const std::string& path) {
    image::JpegDecoder decoder;
    if (decoder.ReadFile(path) != image::FileRead::Header) return {};
    return {decoder.Width(), decoder.Height()};
  }
  BatchResultTexts Texts() const { return BatchResultTextsFor(i18n::kEnglishTexts); }
};

TEST_F(BatchWindowTest, PhotosAreAddedByDialogFolderAndDropAndRemovedBySelection) {
  TfmBatch& w = OpenByButton();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.lPhotos.Text(), "Photos: 0");

  os.dialogs.manyAnswer = std::vector<std::string>{dir / "IMG_10.jpeg"};
  w.btnAddPhotos.UserClick();
  // The folder's photos in Explorer's order; the one listed already is not listed again,
  // and the text file is no photo.
  os.dialogs.folderAnswer = Folder();
  w.btnAddFolder.UserClick();
  const std::vector<std::string> all = {dir / "IMG_10.jpeg", dir / "IMG_1.jpg", dir / "IMG_2.jpg",
                                        dir / "IMG_3.JPG"};
  EXPECT_EQ(w.Photos(), all);
  EXPECT_EQ(w.lbPhotos.Items(), all);
  EXPECT_EQ(w.lPhotos.Text(), "Photos: 4");

  w.lbPhotos.UserSelect({0, 2});
  w.btnRemove.UserClick();
  const std::vector<std::string> kept = {dir / "IMG_1.jpg", dir / "IMG_3.JPG"};
  EXPECT_EQ(w.Photos(), kept);
  EXPECT_EQ(w.lbPhotos.Items(), kept);
  EXPECT_TRUE(w.lbPhotos.Selected().empty());

  w.UserDropFiles({dir / "notes.txt", dir / "IMG_2.jpg", dir / "IMG_1.jpg"});
  EXPECT_EQ(w.Photos(),
            (std::vector<std::string>{dir / "IMG_1.jpg", dir / "IMG_3.JPG", dir / "IMG_2.jpg"}));
  // Cancelled dialogs add nothing.
  os.dialogs.manyAnswer.reset();
  os.dialogs.folderAnswer.reset();
  w.btnAddPhotos.UserClick();
  w.btnAddFolder.UserClick();
  EXPECT_EQ(w.Photos().size(), 3u);
}

// The main window's options; a damaged photo in the middle says why, the others are saved
// beside their photos; the summary, the progress and the folder button at the end.
TEST_F(BatchWindowTest, ARunListsEachPhotosResult) {
  main->neWidth.SetValue(200);
  main->neHeight.SetValue(100);
  TfmBatch& w = WithFolder();
  ASSERT_EQ(w.Photos().size(), 4u);
  EXPECT_FALSE(w.btnCancel.Enabled());
  w.btnStart.UserClick();
  EXPECT_TRUE(w.Running());
  EXPECT_TRUE(w.btnCancel.Enabled());
  EXPECT_FALSE(w.btnStart.Enabled());
  EXPECT_FALSE(w.btnAddPhotos.Enabled());
  // Photos dropped meanwhile are not added to the running list, and the user is told.
  w.Dropped({w.Photos().front()});
  EXPECT_EQ(w.Photos().size(), 4u);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), i18n::kEnglishTexts.BatchBusy);
  boxes.clear();
  RunToEnd(w);

  ASSERT_EQ(w.lbResults.Count(), 4u);
  for (const char* name : {"IMG_1_croped.jpg", "IMG_3_croped.JPG", "IMG_10_croped.jpeg"}) {
    const Size header = SizeOf(dir / name);
    EXPECT_EQ(header.width, 200) << name;
    EXPECT_EQ(header.height, 100) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(ScratchFolder::Path(dir / "IMG_2_croped.jpg")));
  // The damaged photo's line is the engine's words for its failure, in the window's language.
  int failedLines = 0;
  for (const std::string& line : w.lbResults.Items())
    if (line.find("IMG_2.jpg") != std::string::npos) {
      ++failedLines;
      EXPECT_EQ(line.find("IMG_2_croped"), std::string::npos) << line;
    }
  EXPECT_EQ(failedLines, 1);
  EXPECT_EQ(w.lSummary.Text(), BatchSummaryText(Texts(), {.saved = 3, .failed = 1}));
  EXPECT_EQ(w.pbProgress.Max(), 4);
  EXPECT_EQ(w.pbProgress.Position(), 4);
  EXPECT_EQ(w.lProgress.Text(), "4 of 4 done");
  EXPECT_TRUE(w.btnStart.Enabled());
  EXPECT_FALSE(w.btnCancel.Enabled());
  ASSERT_TRUE(w.btnOpenFolder.Visible());
  w.btnOpenFolder.UserClick();
  EXPECT_EQ(os.shell.opened, std::vector<std::string>{WithSeparator(Folder())});
}

// A template, a folder of its own, and files there skipped.
TEST_F(BatchWindowTest, ATemplateToAFolderSkippingFilesThere) {
  ScratchFolder out{"framix-batch-out"};
  TfmBatch& w = WithFolder();
  w.lbPhotos.UserSelect({1});  // the damaged one
  w.btnRemove.UserClick();
  // The ready "1:1" template: the photo's own pixels, square.
  const auto& entries = w.cbTemplate.Items();
  int square = -1;
  for (size_t i = 0; i < main->TemplateList.size(); ++i)
    if (main->TemplateList[i].Suffix == "_1x1") square = static_cast<int>(i);
  ASSERT_GE(square, 0);
  ASSERT_EQ(entries.size(), main->TemplateList.size());
  w.cbTemplate.UserSelect(square);
  // A template the main window adds is offered at once; the choice stays.
  main->SpeedButton2.UserClick();
  EXPECT_EQ(w.cbTemplate.Items().size(), main->TemplateList.size());
  EXPECT_EQ(w.cbTemplate.ItemIndex(), square);
  EXPECT_TRUE(w.rbSizeTemplate.Checked());
  os.dialogs.folderAnswer = FolderOf(out / "x");
  w.btnChooseFolder.UserClick();
  EXPECT_TRUE(w.rbFolder.Checked());
  EXPECT_EQ(w.eFolder.Text(), FolderOf(out / "x"));
  w.cbExisting.UserSelect(2);
  image::testing::WriteFile(out / "IMG_1_1x1.jpg", {'k', 'e', 'e', 'p'});

  w.btnStart.UserClick();
  RunToEnd(w);
  EXPECT_EQ(ScratchFolder::Read(out / "IMG_1_1x1.jpg"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(SizeOf(out / "IMG_3_1x1.JPG").width, 480);
  EXPECT_EQ(SizeOf(out / "IMG_3_1x1.JPG").height, 480);
  EXPECT_EQ(SizeOf(out / "IMG_10_1x1.jpeg").height, 240);
  EXPECT_EQ(w.lSummary.Text(), BatchSummaryText(Texts(), {.saved = 2, .skipped = 1}));
  EXPECT_EQ(out.Names().size(), 3u);
}

// What Start refuses, saying why, and starting nothing.
TEST_F(BatchWindowTest, StartRefusesWhatItCannotRun) {
  TfmBatch& w = OpenByButton();
  w.btnStart.UserClick();
  EXPECT_EQ(boxes, std::vector<std::string>{i18n::kEnglishTexts.BatchNoPhotos});
  os.dialogs.folderAnswer = Folder();
  w.btnAddFolder.UserClick();

  struct Case {
    const char* name;
    std::function<void()> set, undo;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"an emptied quality box", [&] { main->seCompressionQuality.SetText(""); },
       [&] { main->seCompressionQuality.SetValue(85); },
       "The main window's box \"Compression Quality (JPEG)\" must hold a number."},
      {"a folder without its name", [&] { w.rbFolder.UserClick(); },
       [&] { w.rbBeside.UserClick(); }, i18n::kEnglishTexts.BatchNoOutputFolder},
  };
  for (const Case& c : cases) {
    boxes.clear();
    c.set();
    w.btnStart.UserClick();
    EXPECT_FALSE(w.Running()) << c.name;
    EXPECT_EQ(boxes, std::vector<std::string>{c.told}) << c.name;
    c.undo();
  }
  // The main window's frame is offered only while it has one.
  EXPECT_FALSE(w.rbFrameRelative.Enabled());
}

// The main window's frame at the same relative place: half the frame on a photo of half
// the size.
TEST_F(BatchWindowTest, TheMainWindowsFrameAtTheSameRelativePlace) {
  TfmBatch& w = OpenByButton();
  EXPECT_FALSE(w.rbFrameRelative.Enabled()) << "no photo, no frame";
  main->chbSaveProporsion.SetChecked(false);
  main->chbWithoutScaling.SetChecked(true);
  os.dialogs.answer = dir / "IMG_1.jpg";
  main->btnOpen.UserClick();
  view::testing::FinishLoading(os.threads, main->View);
  os.threads.RunPosted();
  // A frame over the photo's right half, drawn with the mouse.
  const auto& t = main->View.Transform;
  auto viewX = [&](double photoX) { return t.PhotoToBoxX(photoX); };
  auto viewY = [&](double photoY) { return t.PhotoToBoxY(photoY); };
  main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, viewX(320), viewY(0));
  main->PaintBox2.UserMouseMove(ui::ssLeft, viewX(640), viewY(480));
  main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, viewX(640), viewY(480));
  ASSERT_TRUE(main->Crop.Frame.Exists);
  // Offered as soon as the main window has a frame, with the window open.
  ASSERT_TRUE(w.rbFrameRelative.Enabled());
  os.dialogs.manyAnswer = std::vector<std::string>{dir / "IMG_10.jpeg"};
  w.btnAddPhotos.UserClick();
  w.rbFrameRelative.UserClick();
  w.btnStart.UserClick();
  RunToEnd(w);
  const Size crop = SizeOf(dir / "IMG_10_croped.jpeg");
  EXPECT_NEAR(crop.width, 160, 1);
  EXPECT_NEAR(crop.height, 240, 1);
}

// A cancel mid-way: the photos not begun are not cropped, every crop written is whole, and
// the window is ready for the next run.
TEST_F(BatchWindowTest, ACancelMidWay) {
  const std::vector<uint8_t> photo = image::testing::EncodeJpeg(
      {.width = 1200, .height = 900}, image::testing::TestPicture(1200, 900, 3));
  std::vector<std::string> many;
  for (int i = 0; i < 60; ++i) {
    many.push_back(dir / ("many_" + std::to_string(i) + ".jpg"));
    image::testing::WriteFile(many.back(), photo);
  }
  TfmBatch& w = OpenByButton();
  w.AddPhotos(many);
  // Cancelled at once, with the workers under way: however fast the machine, most of the
  // sixty are still to begin.
  w.btnStart.UserClick();
  ASSERT_TRUE(w.Running());
  w.btnCancel.UserClick();
  EXPECT_FALSE(w.btnCancel.Enabled());
  EXPECT_EQ(w.lProgress.Text(), i18n::kEnglishTexts.BatchCancelling);
  RunToEnd(w);

  const size_t saved = w.lbResults.Count();
  EXPECT_LT(saved, many.size());
  EXPECT_EQ(w.lSummary.Text(),
            BatchSummaryText(Texts(), {.saved = saved, .cancelled = many.size() - saved}));
  size_t crops = 0;
  for (const std::string& name : dir.Names())
    if (name.find("_croped") != std::string::npos) {
      ++crops;
      EXPECT_EQ(SizeOf(dir / name).width, 1920) << name;
    }
  EXPECT_EQ(crops, saved);
  EXPECT_EQ(w.pbProgress.Position(), static_cast<int>(saved));
  EXPECT_EQ(w.lProgress.Text(), std::to_string(saved) + " of 60 done");
  EXPECT_TRUE(w.btnStart.Enabled());
  EXPECT_TRUE(w.btnAddPhotos.Enabled());
}

// Dropping several photos on the main window opens them in the batch window; one photo
// opens as ever.
TEST_F(BatchWindowTest, ADropOfSeveralPhotosOnTheMainWindowIsABatch) {
  main->UserDropFiles({dir / "notes.txt", dir / "IMG_1.jpg", dir / "IMG_3.JPG"});
  ASSERT_NE(main->BatchWindow(), nullptr);
  EXPECT_TRUE(main->BatchWindow()->Visible());
  EXPECT_EQ(main->BatchWindow()->Photos(),
            (std::vector<std::string>{dir / "IMG_1.jpg", dir / "IMG_3.JPG"}));
  EXPECT_FALSE(main->View.PhotoLoaded);

  // Escape closes it, as Close does; the list stays for the next opening.
  EXPECT_TRUE(main->BatchWindow()->DialogKey(ui::keys::Escape));
  main->UserDropFiles({dir / "IMG_10.jpeg"});
  view::testing::FinishLoading(os.threads, main->View);
  EXPECT_EQ(main->View.PhotoPath, dir / "IMG_10.jpeg");
  EXPECT_FALSE(main->BatchWindow()->Visible());
  EXPECT_EQ(main->BatchWindow()->Photos().size(), 2u);
}

TEST(BatchTimeLeft, FromThePhotosDoneSoFar) {
  using namespace std::chrono;
  struct Case {
    size_t done, count;
    steady_clock::duration elapsed;
    std::optional<seconds> left;
  };
  const std::vector<Case> cases = {
      {0, 10, seconds(5), std::nullopt},  // nothing to measure by yet
      {1, 3, seconds(10), seconds(20)},       {3, 10, seconds(3), seconds(7)},
      {9, 10, milliseconds(900), seconds(1)},  // a part of a second is said as one
      {10, 10, seconds(50), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimeLeft(c.done, c.count, c.elapsed), c.left) << c.done << " of " << c.count;
  struct Shown {
    int64_t seconds;
    const char* text;
  };
  for (const Shown& s : std::vector<Shown>{
           {0, "0:00"}, {59, "0:59"}, {61, "1:01"}, {3599, "59:59"}, {3661, "1:01:01"}})
    EXPECT_EQ(FormatTimeLeft(seconds(s.seconds)), s.text);
}

}  // namespace
}  // namespace framix
