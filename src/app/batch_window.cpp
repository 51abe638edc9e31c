/*
 * Estimates and formats the time a batch has left, and builds the batch window: where its controls
 * go, the choices it starts with, and which handler each event calls. The constructor lays the
 * controls out and then wires their events, so the starting choices set in Layout cannot trigger
 * any handler. The destructor drops the running batch before the controls are destroyed. The
 * handlers wired here are defined with the run's logic, and they share the window's photo list and
 * run state.
 */
#include "app/batch_window.h"

#include <algorithm>

#include "ui/layout.h"

namespace framix {

using ui::Align;

std::string FormatTimeLeft(std::chrono::seconds left) {
  // A negative duration counts as zero seconds.
  const auto total = std::max<int64_t>(0, left.count());
  // For example, 3725 s gives 1 hour, 2 minutes and 5 seconds, shown as "1:02:05". 125 s gives
  // "2:05".
  const int64_t hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
  // Pads to two digits only below ten. Minutes in the short form are not padded, so 65 s shows as
  // "1:05".
  auto two = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds);
  return std::to_string(minutes) + ":" + two(seconds);
}

std::optional<std::chrono::seconds> TimeLeft(size_t done, size_t count,
                                             std::chrono::steady_clock::duration elapsed) {
  // There is no estimate before any photo has ended, since there is nothing to average yet, and
  // none once all have ended.
  if (done == 0 || done >= count) return std::nullopt;
  // The average time per ended photo so far. For example, 3 photos in 12 s gives 4 s each, and
  // with 10 photos that leaves 7 × 4 = 28 s.
  const double perPhoto = std::chrono::duration<double>(elapsed).count() / double(done);
  // Rounded up: "0:00 left" while photos remain would say they are done.
  const double left = perPhoto * double(count - done);
  // Adding 0.999 before truncating rounds up, and the result is never below one second. So 0.2 s
  // left shows as 1 s.
  return std::chrono::seconds(std::max<int64_t>(1, static_cast<int64_t>(left + 0.999)));
}

TfmBatch::TfmBatch(ui::Application& app, platform::Services& os, const i18n::InterfaceTexts& texts,
                   BatchSource source)
    : ui::Form(app),
      os_(os),
      texts_(texts),
      source_(std::move(source)),
      resultTexts_(BatchResultTextsFor(texts)) {
  // The order matters: the controls get their places and starting states before any handler is
  // attached.
  Layout();
  WireEvents();
}

TfmBatch::~TfmBatch() {
  // Photos being written end whole before the window's controls go.
  run_.reset();
  DoDestroy();
}

void TfmBatch::Layout() {
  Name = "fmBatch";
  ClassName = "TfmBatch";
  Border = ui::BorderStyle::Dialog;
  SetCaption(texts_.BatchCaption);
  SetFont({.name = "MS Sans Serif", .size = 8});
  SetClientSize(480, 581);
  const i18n::InterfaceTexts& t = texts_;

  // clang-format off
  ui::ApplyLayout({
    // control           name               parent    left, top, width, height  alignment    tab  visible  text
    {&lPhotos,           "lPhotos",         this,     {8, 8, 336, 13},          Align::None, -1,  true},
    {&lbPhotos,          "lbPhotos",        this,     {8, 24, 336, 150},        Align::None,  0},
    {&btnAddPhotos,      "btnAddPhotos",    this,     {352, 24, 120, 25},       Align::None,  1,  true,    t.BatchAddPhotos},
    {&btnAddFolder,      "btnAddFolder",    this,     {352, 54, 120, 25},       Align::None,  2,  true,    t.BatchAddFolder},
    {&btnRemove,         "btnRemove",       this,     {352, 84, 120, 25},       Align::None,  3,  true,    t.BatchRemove},
    {&gbSize,            "gbSize",          this,     {8, 182, 228, 70},        Align::None,  4,  true,    t.BatchSize},
    {&rbSizeMain,        "rbSizeMain",      &gbSize,  {8, 18, 212, 17},         Align::None,  0,  true,    t.BatchSizeMain},
    {&rbSizeTemplate,    "rbSizeTemplate",  &gbSize,  {8, 43, 72, 17},          Align::None,  1,  true,    t.BatchSizeTemplate},
    {&cbTemplate,        "cbTemplate",      &gbSize,  {82, 41, 138, 21},        Align::None,  2},
    {&gbFrame,           "gbFrame",         this,     {244, 182, 228, 70},      Align::None,  5,  true,    t.BatchFrame},
    {&rbFrameCentred,    "rbFrameCentred",  &gbFrame, {8, 18, 212, 17},         Align::None,  0,  true,    t.BatchFrameCentred},
    {&rbFrameRelative,   "rbFrameRelative", &gbFrame, {8, 43, 212, 17},         Align::None,  1,  true,    t.BatchFrameRelative},
    {&gbWhere,           "gbWhere",         this,     {8, 258, 464, 96},        Align::None,  6,  true,    t.BatchWhere},
    {&rbBeside,          "rbBeside",        &gbWhere, {8, 18, 448, 17},         Align::None,  0,  true,    t.BatchBeside},
    {&rbFolder,          "rbFolder",        &gbWhere, {8, 44, 76, 17},          Align::None,  1,  true,    t.BatchInFolder},
    {&eFolder,           "eFolder",         &gbWhere, {88, 42, 284, 21},        Align::None,  2},
    {&btnChooseFolder,   "btnChooseFolder", &gbWhere, {378, 41, 78, 23},        Align::None,  3,  true,    t.BatchChooseFolder},
    {&lExisting,         "lExisting",       &gbWhere, {8, 72, 146, 13},         Align::None, -1,  true,    t.BatchExisting},
    {&cbExisting,        "cbExisting",      &gbWhere, {156, 68, 216, 21},       Align::None,  4},
    {&pbProgress,        "pbProgress",      this,     {8, 362, 464, 16},        Align::None, -1},
    {&lProgress,         "lProgress",       this,     {8, 384, 464, 13},        Align::None, -1,  true},
    {&lbResults,         "lbResults",       this,     {8, 402, 464, 120},       Align::None,  7},
    {&lSummary,          "lSummary",        this,     {8, 528, 464, 13},        Align::None, -1,  true},
    {&btnOpenFolder,     "btnOpenFolder",   this,     {8, 548, 190, 25},        Align::None, 11,  false,   t.BatchOpenFolder},
    {&btnStart,          "btnStart",        this,     {232, 548, 76, 25},       Align::None,  8,  true,    t.BatchStart},
    {&btnCancel,         "btnCancel",       this,     {314, 548, 76, 25},       Align::None,  9,  true,    t.BatchCancel},
    {&btnClose,          "btnClose",        this,     {396, 548, 76, 25},       Align::None, 10,  true,    t.BatchClose},
  });
  // clang-format on

  for (ui::Label* l : {&lPhotos, &lExisting, &lProgress, &lSummary}) l->AutoSize = false;
  // Lets btnRemove take out several photos at once.
  lbPhotos.MultiSelect = true;
  rbSizeMain.SetChecked(true);
  rbFrameCentred.SetChecked(true);
  rbBeside.SetChecked(true);
  // The item order is what ChosenOptions relies on: index 1 means replace, index 2 means skip, and
  // any other index means a numbered copy.
  cbExisting.SetItems({t.BatchNumbered, t.BatchReplace, t.BatchSkip});
  cbExisting.SetItemIndex(0);
  // Enter starts the batch.
  btnStart.Default = true;
  // Stays disabled until a run starts; EnableChoices turns it on while a run is under way and not
  // cancelling.
  btnCancel.SetEnabled(false);
  btnClose.ClosesForm = true;
  btnClose.Cancel = true;  // Escape closes the window; a batch under way goes on
  // Fills lPhotos with the count of the still-empty list.
  ShowCount();
}

void TfmBatch::WireEvents() {
  // Dropped files are accepted only once the window exists.
  OnCreate = [this] { SetAcceptFiles(true); };
  // Drops go through Dropped, so during a run the user is told to wait instead of the list
  // changing.
  OnDropFiles = [this](const std::vector<std::string>& names) { Dropped(names); };
  btnAddPhotos.OnClick = [this] { btnAddPhotosClick(); };
  btnAddFolder.OnClick = [this] { btnAddFolderClick(); };
  btnRemove.OnClick = [this] { btnRemoveClick(); };
  btnChooseFolder.OnClick = [this] { btnChooseFolderClick(); };
  btnStart.OnClick = [this] { btnStartClick(); };
  btnCancel.OnClick = [this] { btnCancelClick(); };
  btnOpenFolder.OnClick = [this] { btnOpenFolderClick(); };
  // Choosing a template, or typing a folder, says which way the user means.
  cbTemplate.OnChange = [this] { rbSizeTemplate.SetChecked(true); };
  // Emptying the folder box does not switch back to saving beside the photos.
  eFolder.OnChange = [this] {
    if (!eFolder.Text().empty()) rbFolder.SetChecked(true);
  };
}

}  // namespace framix
