// The save button on the headless main window: the photo opened through the open button,
// the frame as the mouse left it, the options as the user set them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/photo_window.h"
#include "app/scenario_window.h"
#include "app/scenarios.h"
#include "format/number_format.h"
#include "image/exif_fixtures.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_encoder.h"
#include "image/jpeg_fixtures.h"
#include "image/jpeg_metadata.h"
#include "platform/fake/fake_services.h"
#include "platform/file_size_limit.h"
#include "platform/scratch_folder.h"
#include "ui/application.h"
#include "view/load_pump.h"

namespace framix {
namespace {

using platform::testing::ScratchFolder;

struct Save : window_testing::FileWindow {
  std::string photo;

  Save() : FileWindow("framix-save-window") {}

  void SetUp() override {
    FileWindow::SetUp();
    answer = [this](unsigned flags) {
      EXPECT_FALSE(app.Waiting()) << "the wait cursor outlives the save";
      // A file in the crop's place is replaced when the save asks.
      return (flags & 0xF) == ui::mb::YesNoCancel ? ui::mb::IdYes : ui::mb::IdOk;
    };
    ShowWindow();
    photo = dir / "IMG_0001.JPG";
    image::testing::WritePhoto(photo, 400, 300);
    OpenPhoto(photo);
    ASSERT_TRUE(main->View.PhotoLoaded);
  }

  image::Bitmap Decode(const std::string& path) {
    image::JpegDecoder decoder;
    EXPECT_NE(decoder.ReadFile(path), image::FileRead::NoJpeg) << path;
    image::Bitmap b;
    decoder.Decode(b);
    return b;
  }
  std::string Saved() const { return dir / "IMG_0001_croped.JPG"; }
  // What a save without scaling of these photo pixels must write: them, encoded at the
  // default quality.
  std::vector<uint8_t> EncodedCrop(int left, int top, int width, int height) const {
    const image::Bitmap& p = main->View.PhotoBitmap;
    image::Bitmap expected(width, height);
    for (int y = 0; y < height; ++y)
      std::memcpy(expected.Row(y), p.Row(top + y) + 3 * left, 3 * size_t(width));
    image::testing::MemorySink want;
    image::EncodeJpeg(expected, 85, want);
    return want.bytes;
  }
};

TEST_F(Save, SavesBesideThePhotoAnnouncesItAndCountsIt) {
  Frame(100, 50, 299.4, 260.6);  // another proportion than 1920 : 1080
  ClickSave();
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - IMG_0001_croped.JPG"});
  const image::Bitmap first = Decode(Saved());
  EXPECT_EQ(first.Width(), 1920);
  EXPECT_EQ(first.Height(), 1080);
  EXPECT_EQ(os.profile.Get(ini, "Info", "Croped"), "1");

  // Again, smaller: the file is replaced, the count goes on, nothing else is left in the folder.
  main->neWidth.SetValue(640);
  main->neHeight.SetValue(480);
  ClickSave();
  EXPECT_EQ(Decode(Saved()).Width(), 640);
  EXPECT_EQ(main->InfoSettings.Croped, 2);
  EXPECT_EQ(os.profile.Get(ini, "Info", "Croped"), "2");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_croped.JPG"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Save, WithoutScalingTheFramedPixelsAreSavedOneToOne) {
  main->chbWithoutScaling.SetChecked(true);
  Frame(10.4, 20.6, 109.5, 119.5);  // (10, 21), 101 x 100
  ClickSave();

  EXPECT_EQ(ScratchFolder::Read(Saved()), EncodedCrop(10, 21, 101, 100));
}

// The keys move the photo rectangle in whole photo pixels: three Right presses save the
// crop three columns further, pixel for pixel.
TEST_F(Save, ThreeRightArrowsSaveTheCropThreeColumnsFurther) {
  window_testing::ScenarioWindow driver(*this, "IMG_0001_croped.JPG", {10.4, 20.6, 109.5, 119.5});
  scenarios::Play(scenarios::ThreeRightArrows(), driver);  // the frame: (10, 21), 101 x 100

  EXPECT_EQ(ScratchFolder::Read(Saved()), EncodedCrop(13, 21, 101, 100));
}

TEST_F(Save, SuffixAndQualityComeFromTheirBoxes) {
  main->chbWithoutScaling.SetChecked(true);
  Frame(0, 0, 63, 47);
  main->seCompressionQuality.SetText("1");
  main->eSufix.SetText("-one");
  ClickSave();
  main->seCompressionQuality.SetText("0");  // brought into range: 1
  main->eSufix.SetText("-zero");
  ClickSave();
  main->seCompressionQuality.SetText("85");
  main->eSufix.SetText("");
  ClickSave();
  const auto one = ScratchFolder::Read(dir / "IMG_0001-one.JPG");
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(one, ScratchFolder::Read(dir / "IMG_0001-zero.JPG"));
  EXPECT_NE(one, ScratchFolder::Read(Saved()));
  EXPECT_EQ(boxes.back(), "Сохранено под именем - IMG_0001_croped.JPG");
}

// A save needs a frame drawn on the photo that is open: right after the start, and after
// a frame on another photo, there is none.
TEST_F(Save, WithoutAFrameOnThisPhotoNothingIsWritten) {
  const std::string second = dir / "IMG_0002.JPG";
  image::testing::WritePhoto(second, 200, 150);
  struct Case {
    const char* what;
    bool withoutScaling;
    std::function<void()> before;
  } const cases[] = {
      {"right after the start", false, [] {}},
      {"right after the start, without scaling", true, [] {}},
      {"a click on the photo, without a drag", false,
       [&] {
         main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, 200, 150);
         main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, 200, 150);
       }},
      {"a frame drawn on the photo before", false,
       [&] {
         main->PaintBox2.UserMouseDown(ui::MouseButton::Left, ui::ssLeft, 200, 150);
         main->PaintBox2.UserMouseMove(ui::ssLeft, 400, 300);
         main->PaintBox2.UserMouseUp(ui::MouseButton::Left, ui::ssNone, 400, 300);
         ASSERT_TRUE(main->Crop.Frame.Exists);
         os.dialogs.answer = second;
         main->btnOpen.UserClick();
         view::testing::FinishLoading(os.threads, main->View);
         ASSERT_EQ(main->View.PhotoPath, second);
       }},
  };
  for (const Case& c : cases) {
    c.before();
    main->chbWithoutScaling.SetChecked(c.withoutScaling);
    boxes.clear();
    main->btnSave.UserClick();
    EXPECT_EQ(boxes, std::vector<std::string>{"Сначала выделите рамкой часть фотографии."})
        << c.what;
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG"}));
  EXPECT_EQ(main->InfoSettings.Croped, 0);
}

TEST_F(Save, SizesThatCannotBeSavedWriteNothing) {
  struct Case {
    const char* what;
    double width;
    bool inches;
  };
  const Case cases[] = {
      {"a width that rounds to no pixel", 0.4, false},
      {"a million inches at 4000 pixels per inch", 1000000, true},
  };
  for (const Case& c : cases) {
    boxes.clear();
    Frame(0, 0, 50, 50);
    main->neWidth.SetValue(c.width);
    main->neDPI.SetValue(4000);
    (c.inches ? main->rbInchs : main->rbPixels).SetChecked(true);
    ClickSave();
    EXPECT_EQ(boxes, std::vector<std::string>{"Фотографию такого размера сохранить нельзя: размер "
                                              "нулевой или слишком большой."})
        << c.what;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"IMG_0001.JPG"}) << c.what;
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(main->InfoSettings.Croped, 0);
  EXPECT_FALSE(os.profile.Get(ini, "Info", "Croped"));
}

// A box a save reads that holds no number is named, and nothing is written: an empty quality
// box would save at quality 1, an empty size or DPI box at no size anyone asked for.
TEST_F(Save, ABoxWithoutANumberIsNamedAndNothingIsWritten) {
  struct Case {
    const char* what;
    ui::Edit& box;
    const char* typed;
    bool inches;
    bool withoutScaling;
    std::string message;  // empty: saved
  };
  const Case cases[] = {
      {"an emptied quality", main->seCompressionQuality, "", false, false,
       "В поле «Качество компресии JPEG» должно быть число."},
      {"an emptied quality, without scaling", main->seCompressionQuality, "", false, true,
       "В поле «Качество компресии JPEG» должно быть число."},
      {"an emptied width", main->neWidth, "", false, false, "В поле «Ширина» должно быть число."},
      {"an emptied height", main->neHeight, "", false, false, "В поле «Высота» должно быть число."},
      {"an emptied DPI for inches", main->neDPI, "", true, false,
       "В поле «Пикс/дюйм» должно быть число."},
      {"an emptied width without scaling: not read", main->neWidth, "", false, true, ""},
      {"an emptied DPI for pixels: not read", main->neDPI, "", false, false, ""},
  };
  Frame(0, 0, 99, 99);
  for (const Case& c : cases) {
    std::filesystem::remove(ScratchFolder::Path(Saved()));
    main->chbWithoutScaling.SetChecked(c.withoutScaling);
    (c.inches ? main->rbInchs : main->rbPixels).UserClick();
    const std::string before = c.box.Text();
    c.box.UserFocus();
    c.box.UserType(c.typed);
    main->btnSave.UserFocus();  // the box is left, as a click on the button leaves it
    boxes.clear();
    main->btnSave.UserClick();
    if (c.message.empty()) {
      EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - IMG_0001_croped.JPG"})
          << c.what;
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.what;
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"IMG_0001.JPG"}) << c.what;
    }
    c.box.UserType(before);
  }
  EXPECT_TRUE(errors.empty());
}

// The DPI box refuses ",,300" as it is typed; the save then reads the number it kept.
TEST_F(Save, ADpiTypedWithTwoSeparatorsIsRefusedAsTyped) {
  Frame(0, 0, 99, 99);
  main->rbInchs.UserClick();
  main->neWidth.UserType("2");
  main->neHeight.UserType("1");
  main->neDPI.UserType(",,300");
  EXPECT_EQ(main->neDPI.Text(), "300");
  ClickSave();
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранено под именем - IMG_0001_croped.JPG"});
  EXPECT_EQ(Decode(Saved()).Width(), 600);
  EXPECT_TRUE(errors.empty());
}

// The quality box takes digits only, typed or pasted: a slip of the finger never saves at
// another quality than the one the box shows.
TEST_F(Save, AQualityTypedWithOtherCharactersIsRefusedAsTyped) {
  main->chbWithoutScaling.SetChecked(true);
  Frame(0, 0, 63, 47);
  ui::SpinEdit& quality = main->seCompressionQuality;
  auto typeKeys = [&](const std::string& keys) {
    quality.UserFocus();
    quality.UserType("");
    for (const char key : keys) quality.UserType(quality.Text() + key);
    main->btnSave.UserFocus();  // left, as a click on the button leaves it
  };
  struct Case {
    const char* keys;
    const char* kept;
  } const cases[] = {{"9o", "9"}, {"92.5", "100"}, {"abc", ""}};
  for (const Case& c : cases) {
    typeKeys(c.keys);
    EXPECT_EQ(quality.Text(), c.kept) << c.keys;
  }
  quality.UserType("abc");  // pasted over the empty box
  EXPECT_EQ(quality.Text(), "");
  boxes.clear();
  ClickSave();
  EXPECT_EQ(boxes, std::vector<std::string>{"В поле «Качество компресии JPEG» должно быть число."});

  typeKeys("9o");
  main->eSufix.SetText("-typed");
  ClickSave();
  quality.SetText("9");
  main->eSufix.SetText("-nine");
  ClickSave();
  EXPECT_EQ(ScratchFolder::Read(dir / "IMG_0001-typed.JPG"),
            ScratchFolder::Read(dir / "IMG_0001-nine.JPG"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Save, ASuffixNoFileNameMayHoldIsRefused) {
  Frame(0, 0, 99, 99);
  for (const char* suffix : {"|x", "\\..\\up", "/x", "a:b", "?", "*", "\"", "<", ">"}) {
    boxes.clear();
    main->eSufix.SetText(suffix);
    ClickSave();
    EXPECT_EQ(boxes, std::vector<std::string>{main->LangTexts.SuffixNotAllowedText}) << suffix;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"IMG_0001.JPG"}) << suffix;
  }
  EXPECT_EQ(main->InfoSettings.Croped, 0);
}

// A save the system refuses says why, in the interface language, and counts nothing; the
// file there stays as it was.
TEST_F(Save, AFailedWriteSaysWhyAndCountsNothing) {
  Frame(0, 0, 99, 99);
  const std::string saved = Saved();
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string message;
  } const cases[] = {
      {"a folder of its name, which no file replaces",
       [&] { std::filesystem::create_directory(ScratchFolder::Path(saved)); },
       "Ошибка при сохранении: на месте файла «IMG_0001_croped.JPG» — папка с тем же именем."},
      {"a read-only file, replaced when asked",
       [&] {
         std::filesystem::remove(ScratchFolder::Path(saved));
         ScratchFolder::Write(saved, {'o', 'l', 'd'});
         std::filesystem::permissions(ScratchFolder::Path(saved),
                                      std::filesystem::perms::owner_read);
       },
       "Ошибка при сохранении: файл «IMG_0001_croped.JPG» только для чтения."},
  };
  for (const Case& c : cases) {
    c.setUp();
    boxes.clear();
    ClickSave();
    ASSERT_FALSE(boxes.empty()) << c.name;
    EXPECT_EQ(boxes.back(), c.message) << c.name;
    EXPECT_EQ(main->InfoSettings.Croped, 0) << c.name;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0001_croped.JPG"}))
        << c.name;
  }
  EXPECT_EQ(ScratchFolder::Read(saved), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// A disk that fills half way through the crop: said so, and nothing is left of it. Under
// Wine the file size limit stands for the full disk (tests named so run under one).
TEST_F(Save, AFullDiskSaysSoFileSizeLimit) {
  // A photo of noise within the limit, saved four times as wide and high at quality 100:
  // more than a byte a pixel, beyond either limit.
  const int side = 1200;
  std::vector<uint8_t> noise(size_t{side} * side * 3);
  uint32_t state = 1;
  for (uint8_t& v : noise) v = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  const std::string noisy = dir / "noise.jpg";
  image::testing::WriteFile(
      noisy, image::testing::EncodeJpeg({.width = side, .height = side, .quality = 75}, noise));
  const platform::testing::FileSizeLimit limit;
  if (!limit.Bytes()) GTEST_SKIP() << "no file size limit can be set here";
  os.dialogs.answer = noisy;
  Open();
  main->neWidth.SetValue(4 * side);
  main->neHeight.SetValue(4 * side);
  main->seCompressionQuality.SetText("100");
  Frame(0, 0, side - 1, side - 1);
  ClickSave();
#ifdef _WIN32
  // Wine reports a write past a file size limit as a general failure (a full disk is
  // ERROR_DISK_FULL there, as on Windows): the system's own words are given.
  EXPECT_EQ(boxes, std::vector<std::string>{"Ошибка при сохранении: General failure."});
#else
  EXPECT_EQ(boxes, std::vector<std::string>{"Ошибка при сохранении: диск заполнен."});
#endif
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"IMG_0001.JPG", "noise.jpg"}));
}

TEST_F(Save, ACounterThatCannotBeWrittenIsNoFailedSave) {
  os.profile.SetReadOnly(ini, true);
  Frame(0, 0, 99, 99);
  ClickSave();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Сохранено под именем - IMG_0001_croped.JPG");
  EXPECT_EQ(boxes[1],
            "Фотография сохранена, но счётчик сохранённых фотографий не удалось записать в файл "
            "настроек.");
  EXPECT_EQ(Decode(Saved()).Width(), 1920);
  EXPECT_TRUE(errors.empty());
}

// An open that is refused leaves the photo on screen usable; what the save writes must still
// be that photo's crop, beside it, and never a file named after the one that was refused.
TEST_F(Save, ARefusedOpenNeverRedirectsTheSave) {
  using Way = window_testing::ScenarioWindow::Way;
  const scenarios::Refused files[] = {scenarios::NotAJpeg("заметки.jpg"),
                                      scenarios::HugeHeader("huge.jpg")};
  const struct {
    const char* what;
    Way way;
  } ways[] = {
      {"open button", Way::OpenButton}, {"drop", Way::Drop}, {"command line", Way::CommandLine}};
  window_testing::ScenarioWindow driver(*this, "IMG_0001_croped.JPG", {10, 10, 109, 109});
  for (const auto& way : ways)
    for (const scenarios::Refused& refused : files) {
      SCOPED_TRACE(std::string(way.what) + ", " + refused.file.name);
      std::filesystem::remove(ScratchFolder::Path(Saved()));
      driver.way = way.way;
      scenarios::Play(scenarios::ARefusedOpen(refused), driver);
      EXPECT_EQ(Decode(Saved()).Width(), 1920);
    }
}

// A 96 x 64 picture of four solid quarters, upright; the colours as blue, green, red. The
// quarters' edges lie on the encoder's 16-pixel blocks however the picture is turned.
constexpr uint8_t kQuarterColours[4][3] = {
    {40, 30, 220}, {60, 200, 30}, {210, 50, 40}, {90, 230, 240}};

image::Bitmap QuarteredPicture() {
  image::Bitmap b(96, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      std::memcpy(b.Row(y) + 3 * x, kQuarterColours[(y < 32 ? 0 : 2) + (x < 48 ? 0 : 1)], 3);
  return b;
}

std::vector<uint8_t> Encoded(const image::Bitmap& b) {
  image::testing::MemorySink sink;
  image::EncodeJpeg(b, 100, sink);
  return sink.bytes;
}

// The pixels of a camera that stored its picture turned, with a real EXIF block whose
// Orientation says how: each opens upright, and a frame on the upper-left quarter saves that
// quarter, upright too.
TEST_F(Save, EachOrientationOpensUprightAndSavesTheQuarterFramed) {
  const image::Bitmap upright = QuarteredPicture();
  main->chbWithoutScaling.SetChecked(true);
  for (uint16_t tag = 1; tag <= 8; ++tag) {
    const auto o = static_cast<image::Orientation>(tag);
    // Turning back: 6 and 8 undo each other, every other orientation undoes itself.
    const auto back = o == image::Orientation::RotatedLeft    ? image::Orientation::RotatedRight
                      : o == image::Orientation::RotatedRight ? image::Orientation::RotatedLeft
                                                              : o;
    image::Bitmap stored;
    image::OrientBitmap(upright, back, stored);
    const std::string name = "turned" + std::to_string(tag);
    ScratchFolder::Write(
        dir / (name + ".jpg"),
        image::testing::WithExif(Encoded(stored), image::testing::WithOrientation(
                                                      image::testing::RealExifBlock(), tag)));
    os.dialogs.answer = dir / (name + ".jpg");
    Open();
    ASSERT_EQ(main->View.PhotoBitmap.Width(), 96) << name;
    ASSERT_EQ(main->View.PhotoBitmap.Height(), 64) << name;
    EXPECT_EQ(main->StatusBar1.Panels()[0].text, " 96x64") << name;

    Frame(0, 0, 47, 31);
    ClickSave();
    const std::string saved = dir / (name + "_croped.jpg");
    const image::Bitmap quarter = Decode(saved);
    ASSERT_EQ(quarter.Width(), 48) << name;
    ASSERT_EQ(quarter.Height(), 32) << name;
    for (const auto& [x, y] : {std::pair{6, 6}, {41, 6}, {6, 25}, {41, 25}, {24, 16}})
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(quarter.Row(y)[3 * x + c], kQuarterColours[0][c], 8)
            << name << " at " << x << "," << y;
    const auto meta = image::ReadJpegMetadata(ScratchFolder::Read(saved));
    EXPECT_EQ(meta.orientation, image::Orientation::Normal) << name;
    EXPECT_EQ(image::testing::ExifIfdValue(meta.exif, 0xA002), 48u) << name;
    EXPECT_EQ(image::testing::ExifIfdValue(meta.exif, 0xA003), 32u) << name;
  }
}

// The JFIF density of a file: units (0 none, 1 per inch) and the two densities.
std::vector<int> Density(const std::vector<uint8_t>& jpeg) {
  const auto app0 = image::testing::SegmentBodies(jpeg, 0xE0);
  if (app0.size() != 1 || app0[0].size() < 12) return {};
  const auto& b = app0[0];
  return {b[7], b[8] << 8 | b[9], b[10] << 8 | b[11]};
}

TEST_F(Save, TheResolutionGoesWithInchesAndCentimetres) {
  ScratchFolder::Write(photo, image::testing::WithExif(Encoded(QuarteredPicture()),
                                                       image::testing::RealExifBlock()));
  os.dialogs.answer = photo;
  Open();
  struct Case {
    const char* name;
    ui::RadioButton& unit;
    double size;
    std::vector<int> density;
    uint32_t exifResolution;
  };
  const Case cases[] = {
      {"pixels", main->rbPixels, 40, {0, 1, 1}, 72},  // as the photo had it
      {"inches", main->rbInchs, 0.5, {1, 96, 96}, 96},
      {"centimetres", main->rbCentimetre, 2.54, {1, 96, 96}, 96},
  };
  for (const Case& c : cases) {
    c.unit.SetChecked(true);
    main->neDPI.SetValue(96);
    main->neWidth.SetValue(c.size);
    main->neHeight.SetValue(c.size);
    Frame(0, 0, 39, 39);
    ClickSave();
    const auto saved = ScratchFolder::Read(Saved());
    EXPECT_EQ(Density(saved), c.density) << c.name;
    const auto meta = image::ReadJpegMetadata(saved);
    EXPECT_EQ(image::testing::Ifd0Value(meta.exif, 0x011A), c.exifResolution) << c.name;
    EXPECT_EQ(image::testing::Ifd0Value(meta.exif, 0x011B), c.exifResolution) << c.name;
    EXPECT_EQ(image::testing::Ifd0Value(meta.exif, 0x0128), 2u) << c.name;
  }
}

// The saved file is always RGB: a profile of another colour space stays behind, the EXIF
// goes along. A CMYK photo opens converted to RGB.
TEST_F(Save, OnlyAnRgbProfileIsCarriedOver) {
  const auto cmyk = image::testing::EncodeJpeg({.width = 40, .height = 30, .components = 4},
                                               image::testing::TestPicture(40, 30, 4));
  const auto rgb = Encoded(QuarteredPicture());
  struct Case {
    const char* name;
    const std::vector<uint8_t>& pixels;
    const char* colourSpace;
    bool carried;
  };
  const Case cases[] = {{"CMYK photo, CMYK profile", cmyk, "CMYK", false},
                        {"RGB photo, grey profile", rgb, "GRAY", false},
                        {"RGB photo, RGB profile", rgb, "RGB ", true}};
  for (const Case& c : cases) {
    const auto profile = image::testing::FakeProfile(3000, c.colourSpace);
    auto file = image::testing::WithSegment(c.pixels, 0xE2, image::IccSegments(profile)[0]);
    ScratchFolder::Write(photo, image::testing::WithExif(file, image::testing::RealExifBlock()));
    os.dialogs.answer = photo;
    Open();
    Frame(0, 0, 19, 19);
    main->chbWithoutScaling.SetChecked(true);
    ClickSave();
    const auto saved = ScratchFolder::Read(Saved());
    const auto meta = image::ReadJpegMetadata(saved);
    EXPECT_EQ(meta.iccProfile, c.carried ? profile : std::vector<uint8_t>{}) << c.name;
    EXPECT_EQ(image::testing::SegmentBodies(saved, 0xE2).size(), c.carried ? 1u : 0u) << c.name;
    EXPECT_EQ(image::testing::ExifIfdValue(meta.exif, 0xA002), 20u) << c.name;
    EXPECT_EQ(Decode(Saved()).Width(), 20) << c.name;
  }
}

TEST(SaveWithoutPhoto, DoesNothing) {
  ui::Application app;
  platform::FakeServices os;
  std::vector<std::string> boxes;
  app.OnMessageBox = [&](const std::string& text, const std::string&, unsigned) {
    boxes.push_back(text);
    return ui::mb::IdOk;
  };
  TfmQvFramix main(app, os.services);
  app.CreateForm(main);
  main.btnSaveClick();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(main.InfoSettings.Croped, 0);
}

}  // namespace
}  // namespace framix
