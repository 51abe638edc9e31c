/*
 * Builds and wires the main window that shows a photo, frames it for cropping and saves the crop.
 * The constructor gives the view its controls and the worker threads, gives the series its folder
 * listing and name order, and gives the settings the profile. It then lays out the controls,
 * connects the events and routes both file dialogs through the platform's dialogs. Drawing, zoom
 * and scroll events go straight to View. View's own photo events reset the turn and straightening,
 * carry a frame over from the previous photo and start decoding the next photo of the series.
 * Resizing is held to a minimum client size taken from the right-hand column.
 */
#include "app/main_window.h"

#include "app/batch_window.h"
#include "output/output_path.h"
#include "platform/folder.h"
#include "ui/application.h"
#include "ui/glyphs.h"
#include "ui/layout.h"
#include "view/zoom.h"

namespace framix {

using ui::Align;
using ui::TextStyle;

// View receives the form, the side panel, paint box, both scroll bars, zoom slider, zoom box and
// status bar, together with the platform's thread pool.
TfmQvFramix::TfmQvFramix(ui::Application& app, platform::Services& os)
    : ui::Form(app),
      View({*this, Panel1, PaintBox2, ScrollBar1, ScrollBar2, TrackBar1, Edit2, StatusBar1},
           os.threads),
      Series(platform::FileNamesIn, platform::CompareNamesLogically),
      Settings(os.profile, ""),
      os_(os) {
  // Layout comes before WireEvents, so the starting values Layout sets (checked boxes, numbers,
  // slider position) cannot run any handler, because none is connected yet.
  Layout();
  WireEvents();
  // The series asks for the suffix each time it needs one, so an edit to eSufix takes effect at
  // once. What an unusable entry becomes is left to output::SuffixOrDefault.
  Series.CropSuffix = [this] { return output::SuffixOrDefault(eSufix.Text()); };
  NoteReadableProportion();
  // The runner replaces the dialog's own display: the platform dialog gets the filter and the
  // current file name, a choice is written back into FileName, and the result says whether one was
  // made.
  OpenDialog1.Runner = [this](ui::FileDialog& dialog) {
    const auto chosen = os_.dialogs.RunOpenDialog(dialog.Filter, dialog.FileName);
    if (chosen) dialog.FileName = *chosen;
    return chosen.has_value();
  };
  SaveDialog1.Runner = [this](ui::FileDialog& dialog) {
    const auto chosen = os_.dialogs.RunSaveDialog(dialog.Filter, dialog.FileName);
    if (chosen) dialog.FileName = *chosen;
    return chosen.has_value();
  };
}

// The batch window goes first, then the download is closed, and DoDestroy runs only after both.
TfmQvFramix::~TfmQvFramix() {
  // A batch under way is cancelled; the photos being written end whole.
  batchWindow_.reset();
  // The process ends right after the window; a download must not be cut off half way
  // through writing the new program.
  downloads_->Close();
  DoDestroy();
}

// Sets the window's fixed properties, places the controls from one table, then sets what the
// table's columns cannot hold.
void TfmQvFramix::Layout() {
  Name = "fmQvFramix";
  ClassName = kClassName;
  SetCaption("Фрамикс");
  SetFont({.name = "MS Sans Serif", .size = 8});
  SetClientSize(985, 620);

  // clang-format off
  ui::ApplyLayout({
    // control              name                    parent        left, top, width, height  alignment      tab  visible  text                                 looks
    {&Panel3,               "Panel3",               this,         {0, 0, 777, 601},        Align::Client,  2},
    {&PaintBox2,            "PaintBox2",            &Panel3,      {0, 0, 673, 464}},
    {&ScrollBar1,           "ScrollBar1",           &Panel3,      {1, 463, 671, 17},       Align::None,    0},
    {&ScrollBar2,           "ScrollBar2",           &Panel3,      {672, 1, 17, 462},       Align::None,    1},
    {&ListBox1,             "ListBox1",             &Panel3,      {16, 72, 137, 361},      Align::None,   -1, false},
    {&Panel1,               "Panel1",               this,         {777, 0, 208, 601},      Align::Right,   0},
    {&Panel2,               "Panel2",               &Panel1,      {1, 1, 206, 599},        Align::Client,  0},
    {&btnOpen,              "btnOpen",              &Panel2,      {8, 8, 145, 25},         Align::None,    5, true,  "Открыть фотографию"},
    {&sbPrev,               "sbPrev",               &Panel2,      {156, 8, 22, 25}},
    {&sbNext,               "sbNext",               &Panel2,      {179, 8, 22, 25}},
    {&Edit2,                "Edit2",                &Panel2,      {8, 40, 41, 21},         Align::None,    2, true,  "100"},
    {&Label6,               "Label6",               &Panel2,      {49, 44, 14, 13},        Align::None,   -1, true,  "%",                                 TextStyle::NavyBold},
    {&sbsm,                 "sbsm",                 &Panel2,      {64, 40, 20, 20}},
    {&TrackBar1,            "TrackBar1",            &Panel2,      {84, 35, 100, 26},       Align::None,    0},
    {&sbsp,                 "sbsp",                 &Panel2,      {184, 40, 20, 20}},
    {&Button3,              "Button3",              &Panel2,      {128, 57, 49, 25},       Align::None,    3, false, "Button3"},
    {&gbOptions,            "gbOptions",            &Panel2,      {8, 65, 193, 294},       Align::None,    7, true,  "Параметры обрезки"},
    {&chbSaveProporsion,    "chbSaveProporsion",    &gbOptions,   {8, 18, 169, 17},        Align::None,    3, true,  "Сохранять пропорции"},
    {&lbWidth,              "lbWidth",              &gbOptions,   {8, 48, 39, 13},         Align::None,   -1, true,  "Ширина"},
    {&neWidth,              "neWidth",              &gbOptions,   {119, 41, 65, 21},       Align::None,    4},
    {&lbHeight,             "lbHeight",             &gbOptions,   {8, 76, 38, 13},         Align::None,   -1, true,  "Высота"},
    {&neHeight,             "neHeight",             &gbOptions,   {119, 67, 65, 21},       Align::None,    5},
    {&sbSwap,               "sbSwap",               &gbOptions,   {96, 54, 20, 21}},
    {&chbWithoutScaling,    "chbWithoutScaling",    &gbOptions,   {8, 98, 145, 17},        Align::None,    7, true,  "Без масштабирования"},
    {&Panel4,               "Panel4",               &gbOptions,   {2, 115, 189, 51},       Align::None,    6},
    {&rbPixels,             "rbPixels",             &Panel4,      {8, 8, 65, 17},          Align::None,    1, true,  "Пиксели"},
    {&rbInchs,              "rbInchs",              &Panel4,      {80, 8, 61, 17},         Align::None,    2, true,  "Дюймы"},
    {&rbCentimetre,         "rbCentimetre",         &Panel4,      {141, 8, 38, 17},        Align::None,    3, true,  "См"},
    {&lDPI,                 "lDPI",                 &Panel4,      {6, 33, 59, 13},         Align::None,   -1, true,  "Пикс/дюйм"},
    {&neDPI,                "neDPI",                &Panel4,      {115, 29, 65, 21},       Align::None,    0},
    {&chbLossless,          "chbLossless",          &gbOptions,   {8, 120, 169, 17},       Align::None,    8, false, "Без потерь"},
    {&lbCompressionQuality, "lbCompressionQuality", &gbOptions,   {8, 172, 92, 28},        Align::None,   -1, true,  "Качество компресии JPEG"},
    {&seCompressionQuality, "seCompressionQuality", &gbOptions,   {103, 176, 81, 22},      Align::None,    0},
    {&lSuffix,              "lSuffix",              &gbOptions,   {8, 202, 92, 28},        Align::None,   -1, true,  "Суфикс имени рез. файла"},
    {&eSufix,               "eSufix",               &gbOptions,   {103, 205, 81, 21},      Align::None,    1, true,  "_croped"},
    {&lbTemplateName,       "lbTemplateName",       &gbOptions,   {8, 236, 62, 28},        Align::None,   -1, true,  "Название"},
    {&Edit1,                "Edit1",                &gbOptions,   {71, 232, 113, 21},      Align::None,    2, true,  "Шаблон №0"},
    {&lMetadata,            "lMetadata",            &gbOptions,   {8, 266, 72, 13},        Align::None,   -1, true,  "Метаданные"},
    {&cbMetadata,           "cbMetadata",           &gbOptions,   {82, 262, 102, 21},      Align::None,    9},
    {&gbTemplates,          "gbTemplates",          &Panel2,      {9, 362, 193, 68},       Align::None,    1, true,  "Шаблоны"},
    {&ComboBox1,            "ComboBox1",            &gbTemplates, {8, 15, 175, 21},        Align::None,    0},
    {&SpeedButton2,         "SpeedButton2",         &gbTemplates, {8, 40, 23, 22},         Align::None,   -1, true,  "+"},
    {&SpeedButton1,         "SpeedButton1",         &gbTemplates, {33, 40, 23, 22},        Align::None,   -1, true,  "-"},
    {&SpeedButton3,         "SpeedButton3",         &gbTemplates, {58, 40, 23, 22},        Align::None,   -1, true,  "U"},
    {&btnBatch,             "btnBatch",             &gbTemplates, {88, 40, 95, 22},        Align::None,    1, true,  "Пакет фото…"},
    {&btnSave,              "btnSave",              &Panel2,      {1, 432, 204, 25},       Align::None,    4, true,  "Сохранить обрезаную) фотографию"},
    {&gbAbout,              "gbAbout",              &Panel2,      {0, 463, 206, 136},      Align::Bottom,  6, true,  "О программе"},
    {&lAboutNameL,          "lAboutNameL",          &gbAbout,     {8, 18, 53, 13},         Align::None,   -1, true,  "Название:"},
    {&lAboutNameR,          "lAboutNameR",          &gbAbout,     {82, 18, 85, 13},        Align::None,   -1, true,  "Фрамикс",                           TextStyle::NavyBold},
    {&lAboutVerL,           "lAboutVerL",           &gbAbout,     {8, 36, 40, 13},         Align::None,   -1, true,  "Версия:"},
    {&Label19,              "Label19",              &gbAbout,     {82, 36, 19, 13},        Align::None,   -1, true,  "1.1",                               TextStyle::NavyBold},
    {&lAboutDevL,           "lAboutDevL",           &gbAbout,     {8, 54, 68, 13},         Align::None,   -1, true,  "Разработчик:"},
    {&Label21,              "Label21",              &gbAbout,     {82, 54, 49, 13},        Align::None,   -1, true,  "Orvane",                            TextStyle::NavyBold},
    {&lAboutLink,           "lAboutLink",           &gbAbout,     {14, 71, 174, 13},       Align::None,   -1, true,  "Перейти на страничку программы",    TextStyle::BlueLink},
    {&lNewVer,              "lNewVer",              &gbAbout,     {14, 89, 179, 13},      Align::None,   -1, false, "Доступна новая версия. Обновить.",  TextStyle::RedLink},
    {&btnFeedback,          "btnFeedback",          &gbAbout,     {17, 110, 169, 25},      Align::None,    0, false, "Обратная связь",                    TextStyle::RedText},
    {&lUpdatesOff,          "lUpdatesOff",          &gbAbout,     {8, 89, 190, 13},        Align::None,   -1, false, "Эта сборка не обновляется"},
    {&cbLanguage,           "cbLanguage",           &gbAbout,     {120, 32, 78, 21},       Align::None,    1},
    {&StatusBar1,           "StatusBar1",           this,         {0, 601, 985, 19},       Align::Bottom},
  });
  // clang-format on

  // What the table's columns do not say.
  Panel2.SetBevelOuter(ui::Bevel::None);
  Panel4.SetBevelOuter(ui::Bevel::None);
  // Both scroll bars start with no page and disabled, as no photo is loaded yet.
  ScrollBar1.SetPageSize(0);
  ScrollBar1.SetEnabled(false);
  ScrollBar2.SetPageSize(0);
  ScrollBar2.SetEnabled(false);
  ListBox1.ItemHeight = 13;

  sbsm.Flat = true;
  sbsm.SetGlyph([](int dpi) { return ui::ZoomGlyph(ui::ZoomSign::Minus, dpi); });
  sbsp.Flat = true;
  sbsp.SetGlyph([](int dpi) { return ui::ZoomGlyph(ui::ZoomSign::Plus, dpi); });
  for (ui::SpeedButton* b : {&sbPrev, &sbNext, &sbSwap}) b->SetShowHint(true);
  sbSwap.Flat = true;
  sbSwap.SetGlyph([](int dpi) { return ui::SwapGlyph(dpi); });
  sbPrev.SetGlyph([](int dpi) { return ui::ArrowGlyph(ui::ArrowWay::Left, dpi); });
  sbNext.SetGlyph([](int dpi) { return ui::ArrowGlyph(ui::ArrowWay::Right, dpi); });
  // The slider runs from 0 to view::kZoomSliderMax with ticks every 100 positions. Position 30 is
  // a slider position, not the percentage in Edit2, and it is set before the events are wired, so
  // View.SliderMoved does not run for it.
  TrackBar1.SetRange(0, view::kZoomSliderMax);
  TrackBar1.SetPosition(30);
  TrackBar1.Frequency = 100;
  TrackBar1.ThumbLength = 15;
  TrackBar1.TicksOnTop = true;

  // The proportion starts locked, with a 1920 by 1080 size in pixels.
  chbSaveProporsion.SetChecked(true);
  // Width and height take two decimals because they also hold inches and centimetres. The minimum
  // stays just above zero, so a size of zero cannot be entered.
  neWidth.Min = 0.00001;
  neWidth.Max = 1000000;
  neWidth.Decimals = 2;
  neWidth.Alignment = ui::TextAlign::Right;
  neWidth.SetValue(1920);
  neHeight.Min = 0.00001;
  neHeight.Max = 1000000;
  neHeight.Decimals = 2;
  neHeight.SetValue(1080);
  rbPixels.SetChecked(true);
  // Pixels per inch are whole numbers from 0 to 4000, starting at 300.
  neDPI.Min = 0;
  neDPI.Max = 4000;
  neDPI.Decimals = 0;
  neDPI.SetValue(300);
  lbCompressionQuality.WordWrap = true;
  // JPEG quality ranges from 1 to 100 and starts at 85.
  seCompressionQuality.Min = 1;
  seCompressionQuality.Max = 100;
  seCompressionQuality.SetValue(85);
  lSuffix.WordWrap = true;
  // The suffix and template name lengths are capped by the form's constants.
  eSufix.MaxLength = kMaxSuffixLength;
  Edit1.MaxLength = kMaxTemplateNameLength;
  lbTemplateName.WordWrap = true;
  lbTemplateName.AutoSize = false;

  ComboBox1.ItemHeight = 13;
  cbMetadata.ItemHeight = 13;
  cbMetadata.SetShowHint(true);
  cbLanguage.ItemHeight = 13;
  cbLanguage.SetItems({"Русский", "English"});
  cbLanguage.SetShowHint(true);
  for (ui::SpeedButton* b : {&SpeedButton2, &SpeedButton1, &SpeedButton3}) b->SetShowHint(true);
  SpeedButton2.SetHint("Добавить в шаблоны");
  SpeedButton1.SetHint("Удалить из шаблонов");
  SpeedButton3.SetHint("Сохранить изменения");
  btnFeedback.WordWrap = true;

  // The photo's size, the readout of the frame, the place in the series.
  StatusBar1.SetPanels({{70, ""}, {ui::kSpringPanel, ""}, {150, ""}});
  // The save dialog copies the open dialog's JPEG-only filter, so it must be assigned after that
  // filter is set.
  OpenDialog1.Name = "OpenDialog1";
  OpenDialog1.Filter = "JPEG (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif";
  SaveDialog1.Name = "SaveDialog1";
  SaveDialog1.Filter = OpenDialog1.Filter;
}

// Form events and control events are connected here. Zoom, scroll and paint go straight to View;
// the rest go through the form's own methods.
void TfmQvFramix::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnDestroy = [this] { FormDestroy(); };
  // Each resize lets View lay the paint box and scroll bars out again.
  OnResize = [this] { View.Relayout(); };
  OnCanResize = [this](int& w, int& h, bool& resize) { FormCanResize(w, h, resize); };
  OnDpiChanged = [this] { FormDpiChanged(); };
  OnDropFiles = [this](const std::vector<std::string>& names) { WMDropFiles(names); };
  OnShortCut = [this](uint16_t& key, ui::ShiftState shift) { FormShortCut(key, shift); };
  OnClose = [this] { FormClose(); };

  btnOpen.OnClick = [this] { btnOpenClick(); };
  sbPrev.OnClick = [this] { StepSeries(SeriesStep::Previous); };
  sbNext.OnClick = [this] { StepSeries(SeriesStep::Next); };
  // A zoom typed in Edit2 applies when the box loses focus or when Button3 is clicked. Button3 is
  // created hidden.
  Edit2.OnExit = [this] { View.ApplyTypedZoom(); };
  Edit2.OnKeyDown = [this](uint16_t& key, ui::ShiftState shift) { Edit2KeyDown(key, shift); };
  sbsm.OnClick = [this] { View.StepZoom(view::ZoomDirection::Out); };
  sbsp.OnClick = [this] { View.StepZoom(view::ZoomDirection::In); };
  TrackBar1.OnChange = [this] { View.SliderMoved(); };
  Button3.OnClick = [this] { View.ApplyTypedZoom(); };
  chbSaveProporsion.OnClick = [this] { chbSaveProporsionClick(); };
  chbWithoutScaling.OnClick = [this] { chbWithoutScalingClick(); };
  chbLossless.OnClick = [this] { chbLosslessClick(); };
  cbMetadata.OnChange = [this] { cbMetadataChange(); };
  // The three size boxes share one handler, and the three unit buttons share another, so a change
  // in any of them is handled alike.
  for (ui::NumericEdit* size : {&neWidth, &neHeight, &neDPI})
    size->OnChange = [this] { SizeOptionChange(); };
  for (ui::RadioButton* unit : {&rbPixels, &rbInchs, &rbCentimetre})
    unit->OnClick = [this] { UnitClick(); };
  sbSwap.OnClick = [this] { sbSwapClick(); };
  cbLanguage.OnChange = [this] { cbLanguageChange(); };
  StatusBar1.OnPanelDoubleClick = [this](size_t panel) { StatusBar1PanelDoubleClick(panel); };
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
  SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
  btnSave.OnClick = [this] { btnSaveClick(); };
  btnBatch.OnClick = [this] { btnBatchClick(); };
  lAboutLink.OnClick = [this] { lAboutLinkClick(); };
  lNewVer.OnClick = [this] { lNewVerClick(); };
  btnFeedback.OnClick = [this] { btnFeedbackClick(); };
  PaintBox2.OnPaint = [this] { View.Paint(); };
  PaintBox2.OnMouseDown = [this](ui::MouseButton b, ui::ShiftState s, int x, int y) {
    PaintBox2MouseDown(b, s, x, y);
  };
  PaintBox2.OnMouseMove = [this](ui::ShiftState s, int x, int y) { PaintBox2MouseMove(s, x, y); };
  PaintBox2.OnMouseUp = [this](ui::MouseButton b, ui::ShiftState s, int x, int y) {
    PaintBox2MouseUp(b, s, x, y);
  };
  PaintBox2.OnMouseWheel = [this](ui::WheelAxis a, ui::ShiftState s, int delta, int x, int y) {
    PaintBox2MouseWheel(a, s, delta, x, y);
  };
  PaintBox2.OnKeyDown = [this](uint16_t& key, ui::ShiftState s) { PaintBox2KeyDown(key, s); };
  PaintBox2.OnEnter = [this] { PaintBox2Enter(); };
  PaintBox2.OnExit = [this] { PaintBox2Exit(); };
  ScrollBar1.OnChange = [this] { View.Scrolled(view::ScrollAxis::Horizontal); };
  ScrollBar2.OnChange = [this] { View.Scrolled(view::ScrollAxis::Vertical); };

  // Runs when View switches photos. The turn and straightening are reset before a frame is placed.
  // travel_ is consumed whether or not it applied.
  View.OnPhotoChanged = [this] {
    // A photo comes as it is stored: no turn, no straightening.
    userTurn_ = image::Orientation::Normal;
    Crop.SetStraighten(0, View.Transform, View.PhotoSize());
    // A frame goes on from the photo before only to the photo a step opened.
    if (travel_ && View.PhotoLoaded && View.PhotoPath == travel_->toPath) {
      // TravelledFrame receives the old frame, the old photo's size, the new size, the proportion
      // now requested and whether the no-scaling box is ticked.
      const geometry::PixelRect placed =
          TravelledFrame(travel_->frame, travel_->photo, View.PhotoSize(), CurrentProportion(),
                         chbWithoutScaling.Checked());
      Crop.Begin(placed.InPhoto(), View.Transform, View.PhotoSize());
    } else {
      Crop.Clear();
    }
    // Cleared in both branches, so a frame travels at most once.
    travel_.reset();
    // The overlay is refreshed only after the frame is decided, so it never shows the previous
    // photo's frame.
    View.SetFrame(FrameOverlayNow());
    // The grid is the new photo's; a frame that travelled goes onto it.
    scanAhead_.Clear();
    UpdateLosslessGrid();
    ShowSeriesPlace();
  };
  // Runs once the photo is fully on screen. The readout and the lossless cut are prepared before
  // the next photo's prefetch is queued.
  View.OnPhotoComplete = [this] {
    ShowFrameReadout();
    PrepareLosslessCut();
    // While this photo is framed, the next one the way the series goes decodes ahead; it is
    // started once this one is on screen, so its file's reading never delays that.
    os_.threads.Post([this, alive = std::weak_ptr<bool>(alive_)] {
      // The worker task holds only a weak pointer to alive_. If the window is gone, lock() yields
      // nothing and PrefetchNext is not queued. Otherwise PrefetchNext runs through the
      // application's Dispatch rather than on the worker.
      if (alive.lock()) App().Dispatch([this] { PrefetchNext(); });
    });
  };
  // A failed load is reported with the path and the decoder's error.
  View.OnLoadFailed = [this](const std::string& path, const image::JpegError& error) {
    TellOpenFailed(path, error);
  };
  // When View places or moves the picture, the frame follows the new view transform and the
  // overlay is redrawn from it.
  View.OnViewPlaced = [this](const geometry::ViewTransform& view) {
    Crop.FollowView(view, View.PhotoSize());
    View.SetFrame(FrameOverlayNow());
  };
}

int TfmQvFramix::MinClientWidth() const {
  // The minimum width is a design-size constant passed through Scaled, so it grows with the
  // screen's scale.
  return Scaled(kMinClientWidth);
}

int TfmQvFramix::MinClientHeight() const {
  // The height the right-hand column needs runs from its panel's top to the save button's bottom
  // edge (432 + 25 at design size), then the scaled gap, then the About box (136).
  const int column = btnSave.Bounds().Bottom() + Scaled(kMinAboutGap) + gbAbout.Height();
  // Adds Panel1's extra height over Panel2 (601 − 599 = 2 at design size) and the status bar (19),
  // giving 614 plus the scaled gap in design units.
  return column + (Panel1.Height() - Panel2.Height()) + StatusBar1.Height();
}

void TfmQvFramix::FormCanResize(int& NewWidth, int& NewHeight, bool& Resize) {
  // On the client area: the frame the system draws differs between systems and scales.
  const auto frame = App().FrameFor(Border, Dpi());
  // frame.dx and frame.dy are the system border's extra width and height, taken off the proposed
  // size to compare client sizes. Below either minimum, Resize is set false and NewWidth and
  // NewHeight are left as proposed.
  Resize = NewWidth - frame.dx >= MinClientWidth() && NewHeight - frame.dy >= MinClientHeight();
}

}  // namespace framix
