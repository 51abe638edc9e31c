// The lossless save and the metadata choice on the headless main window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/photo_window.h"
#include "format/fill_text.h"
#include "format/number_format.h"
#include "i18n/interface_texts.h"
#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"
#include "output/lossless_crop.h"
#include "platform/fake/fake_services.h"
#include "platform/scratch_folder.h"
#include "ui/application.h"
#include "view/load_pump.h"

namespace framix {
namespace {

using platform::testing::ScratchFolder;
const i18n::InterfaceTexts& kRu = i18n::kRussianTexts;

struct Lossless : window_testing::FileWindow {
  std::string photo;

  Lossless() : FileWindow("framix-lossless-window") {}

  void SetUp() override {
    FileWindow::SetUp();
    photo = dir / "IMG_0001.JPG";
    // A photo that says where it was taken.
    image::testing::TiffLayout exif(false, {{0x0112, 3, {1}}},
                                    {{0xA002, 4, {400}}, {0xA003, 4, {300}}});
    exif.gps = {{0x0000, 1, {2, 3, 0, 0}}, {0x0002, 5, {48, 1, 51, 1, 30, 1}}};
    image::testing::WritePhoto(photo, 400, 300);
    ScratchFolder::Write(photo, image::testing::WithExif(ScratchFolder::Read(photo),
                                                         image::testing::BuildTiff(exif)));
    OpenWindow();
  }
  void OpenWindow() {
    ShowWindow();
    OpenPhoto(photo);
    ASSERT_TRUE(main->View.PhotoLoaded);
  }
  std::string Saved() const { return dir / "IMG_0001_croped.JPG"; }
  std::string Readout() const { return main->StatusBar1.Panels()[1].text; }
};

TEST_F(Lossless, TheFrameKeepsToTheBlocksAndTheSaveCutsThemUntouched) {
  EXPECT_FALSE(main->chbLossless.Visible()) << "a choice only without scaling";
  main->chbWithoutScaling.UserClick();
  EXPECT_TRUE(main->chbLossless.Visible());
  EXPECT_FALSE(main->Panel4.Visible()) << "it takes the unit panel's place";

  main->chbSaveProporsion.UserClick();  // unlocked: the right and bottom edges stay
  Frame(21, 37, 220, 180);
  main->chbLossless.UserClick();
  EXPECT_EQ(main->Crop.Frame.PhotoRect, (geometry::PhotoRectangle{16, 32, 220, 180}))
      << "the left and top edges snap to the 16-pixel blocks of a 4:2:0 photo";
  EXPECT_NE(Readout().find(format::FillText(kRu.ReadoutLossless, {{"w", "16"}, {"h", "16"}})),
            std::string::npos)
      << Readout();
  uint16_t right = ui::keys::Right;
  main->PaintBox2.UserKeyDown(right, ui::ssNone);
  EXPECT_EQ(main->Crop.Frame.PhotoRect, (geometry::PhotoRectangle{32, 32, 236, 180})) << "a block";

  // No quality applies: the photo's own tables and coefficients are kept.
  main->seCompressionQuality.SetText("10");
  ClickSave();
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - IMG_0001_croped.JPG"});
  const auto saved = ScratchFolder::Read(Saved());
  EXPECT_EQ(image::testing::SegmentBodies(saved, 0xDB),
            image::testing::SegmentBodies(ScratchFolder::Read(photo), 0xDB));
  image::JpegDecoder decoder;
  ASSERT_EQ(decoder.ReadMemory(saved.data(), saved.size()), image::FileRead::Header);
  EXPECT_EQ(decoder.Width(), 205);
  EXPECT_EQ(decoder.Height(), 149);
  EXPECT_EQ(main->InfoSettings.Croped, 1);

  // Turned off, the same frame is saved re-encoded at the quality asked.
  main->chbLossless.UserClick();
  EXPECT_EQ(Readout().find(format::FillText(kRu.ReadoutLossless, {{"w", "16"}, {"h", "16"}})),
            std::string::npos);
  ClickSave();
  EXPECT_NE(image::testing::SegmentBodies(ScratchFolder::Read(Saved()), 0xDB),
            image::testing::SegmentBodies(ScratchFolder::Read(photo), 0xDB));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Lossless, NothingIsWrittenWhenTheFileIsNoLongerThePhotoOrTheCutIsRefused) {
  main->chbWithoutScaling.UserClick();
  main->chbLossless.UserClick();
  main->Crop.FrameWholePhoto({}, main->View.Transform, main->View.PhotoSize());

  image::testing::WritePhoto(photo, 200, 150);  // replaced since it was opened
  ClickSave();
  EXPECT_EQ(boxes, std::vector<std::string>{kRu.PhotoFileChanged});

  // A frame that is not on the grid (set behind the editor's back): the transform refuses.
  OpenWindow();
  main->chbWithoutScaling.UserClick();
  main->chbLossless.UserClick();
  boxes.clear();
  Frame(8, 0, 100, 100);
  ClickSave();
  EXPECT_EQ(boxes, std::vector<std::string>{kRu.LosslessRefused});
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"IMG_0001.JPG"});
  EXPECT_EQ(main->InfoSettings.Croped, 0);
}

// The coded data from the scan header on: what a cut of the same frame writes alike,
// whatever metadata goes before it.
std::vector<uint8_t> FromScan(const std::vector<uint8_t>& jpeg) {
  const size_t sos = image::testing::FindMarker(jpeg, 0xDA);
  return sos == std::string::npos ? std::vector<uint8_t>{}
                                  : std::vector<uint8_t>(jpeg.begin() + ptrdiff_t(sos), jpeg.end());
}

// Chosen, a lossless save has the photo's coded data indexed on a worker, and once a photo
// is whole, each new one's; the save with the index cuts what a save without one cuts.
TEST_F(Lossless, ThePhotosDataIsIndexedAheadOfTheSave) {
  main->chbWithoutScaling.UserClick();
  main->chbSaveProporsion.UserClick();
  const size_t before = os.threads.pending.size();
  main->chbLossless.UserClick();
  ASSERT_EQ(os.threads.pending.size(), before + 1) << "the index is made on a worker";
  os.threads.RunPending();
  Frame(16, 32, 220, 180);
  ClickSave();
  ASSERT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - IMG_0001_croped.JPG"});
  const std::string alone = dir / "alone.jpg";
  output::SaveLosslessCrop(ScratchFolder::Read(photo), {16, 32, 205, 149},
                           output::kDefaultMetadataKept, alone);
  EXPECT_EQ(FromScan(ScratchFolder::Read(Saved())), FromScan(ScratchFolder::Read(alone)));

  // The file replaced since: the save cuts the bytes read when the photo came on screen,
  // the photo shown, as the re-encoding save cuts the pixels shown.
  const std::vector<uint8_t> shown = ScratchFolder::Read(photo);
  image::testing::WritePhoto(photo, 200, 150);
  boxes.clear();
  ClickSave();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0], kRu.PhotoFileChanged);
  EXPECT_EQ(FromScan(ScratchFolder::Read(Saved())), FromScan(ScratchFolder::Read(alone)));
  ScratchFolder::Write(photo, shown);

  const size_t indexed = os.threads.pending.size();
  os.dialogs.answer = photo;
  main->btnOpenClick();
  view::testing::FinishLoading(os.threads, main->View);
  EXPECT_EQ(os.threads.pending.size(), indexed + 1) << "the photo opened again is indexed again";
  main->chbLossless.UserClick();
  os.threads.RunPending();
  EXPECT_TRUE(errors.empty());
}

TEST_F(Lossless, TheMetadataChoiceIsKeptAndDecidesWhatASaveCarries) {
  auto gpsSaved = [&] {
    return image::testing::Ifd0Value(image::ReadJpegMetadata(ScratchFolder::Read(Saved())).exif,
                                     0x8825)
        .has_value();
  };
  EXPECT_EQ(main->cbMetadata.ItemIndex(), 1) << "by default all but the place and serial numbers";
  EXPECT_EQ(main->cbMetadata.Hint(), kRu.MetadataNoPlaceHint);
  main->chbWithoutScaling.UserClick();
  Frame(0, 0, 99, 99);
  ClickSave();
  EXPECT_FALSE(gpsSaved());

  main->cbMetadata.UserSelect(0);
  EXPECT_EQ(os.profile.Get(ini, "Info", "Metadata"), "0");
  EXPECT_EQ(main->cbMetadata.Hint(), kRu.MetadataAllHint);
  ClickSave();
  EXPECT_TRUE(gpsSaved());

  // The next start takes the choice from the settings file; a value it does not know is the
  // default.
  OpenWindow();
  EXPECT_EQ(main->cbMetadata.ItemIndex(), 0);
  os.profile.Set(ini, "Info", "Metadata", "7");
  OpenWindow();
  EXPECT_EQ(main->cbMetadata.ItemIndex(), 1);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace framix
