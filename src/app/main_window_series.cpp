#include "app/file_path.h"
#include "app/main_window.h"
#include "format/fill_text.h"
#include "output/output_path.h"
#include "platform/folder.h"
#include "settings/settings_keys.h"
#include "ui/application.h"

// The series of photos in a folder: opening, stepping from photo to photo with the frame
// going on, the photo's shortcut menu, and the frame's history.

namespace framix {

namespace keys = settings::keys;

bool TfmQvFramix::OpenPhoto(const std::string& path) {
  OpenDialog1.FileName = path;  // the dialog starts from the last name
  travel_.reset();
  travelForward_ = true;  // from a photo opened, the way on is forward
  if (!View.LoadPhoto(path)) return false;
  Series.SetCurrent(path);
  ShowSeriesPlace();
  return true;
}

void TfmQvFramix::StepSeries(SeriesStep step) {
  // A frame being dragged keeps the photo it started on.
  if (Crop.Dragging()) return;
  const std::optional<std::string> target = Series.Target(step);
  if (!target) {
    ShowSeriesPlace(step);
    return;
  }
  travel_.reset();
  travelForward_ = step == SeriesStep::Next || step == SeriesStep::First;
  if (FrameTravels && View.PhotoLoaded && Crop.Frame.Exists) {
    const geometry::PixelSize photo = View.PhotoSize();
    travel_ = Travel{*target, FramePixels(Crop.Frame.PhotoRect, photo), photo};
  }
  // The series goes on past a photo that fails to open: the step after starts from it.
  Series.SetCurrent(*target);
  OpenDialog1.FileName = *target;
  // A photo opened shows its place as it shows (OnPhotoChanged); one refused, here.
  if (!View.LoadPhoto(*target)) {
    travel_.reset();
    ShowSeriesPlace();
  }
}

void TfmQvFramix::PrefetchNext() {
  if (!View.PhotoLoaded || View.Loading() || View.PhotoPath != Series.Current()) return;
  if (const auto next = Series.Target(travelForward_ ? SeriesStep::Next : SeriesStep::Previous))
    View.Prefetch(*next);
}

void TfmQvFramix::ShowSeriesPlace(std::optional<SeriesStep> stoppedAt) {
  const SeriesTexts& t = LangTexts.Series;
  std::string text;
  if (const auto place = Series.PlaceNow()) {
    text = format::FillText(t.Place, {{"index", std::to_string(place->index)},
                                      {"count", std::to_string(place->count)}});
    const std::string* note = nullptr;
    if (stoppedAt == SeriesStep::Previous || stoppedAt == SeriesStep::First) {
      note = &t.NoPrevious;
    } else if (stoppedAt == SeriesStep::Next || stoppedAt == SeriesStep::Last) {
      note = &t.NoNext;
    } else if (View.PhotoLoaded && View.PhotoPath == Series.Current()) {
      const output::SavePlan plan = CurrentSavePlan();
      if (platform::IsFile(plan.path)) note = &t.Cropped;
    }
    if (note) text = format::FillText(*note, {{"place", text}});
  }
  StatusBar1.SetPanelText(2, text);
}

void TfmQvFramix::SaveAndNext() {
  if (SaveCrop()) StepSeries(SeriesStep::Next);
}

void TfmQvFramix::SaveAs() {
  if (Crop.Dragging() || !View.PhotoLoaded || View.PhotoPath.empty()) return;
  const output::SavePlan plan = CurrentSavePlan();
  SaveDialog1.FileName = plan.path;
  if (!SaveDialog1.Execute()) return;
  const std::string chosen = SaveDialog1.FileName;
  if (!SaveCrop(chosen)) return;
  // The rest of the series goes where this crop went, under the suffix.
  saveFolder_ = FolderPart(chosen);
  saveFolderFor_ = FolderPart(View.PhotoPath);
  ShowSeriesPlace();
}

void TfmQvFramix::UndoFrame() {
  if (View.PhotoLoaded && Crop.Undo(View.Transform, View.PhotoSize())) ShowFrame();
}

void TfmQvFramix::RedoFrame() {
  if (View.PhotoLoaded && Crop.Redo(View.Transform, View.PhotoSize())) ShowFrame();
}

bool TfmQvFramix::ActiveControlTakesKeys() const {
  const ui::Control* active = ActiveControl();
  if (!active) return false;
  switch (active->Kind()) {
    case ui::ControlKind::Edit:
    case ui::ControlKind::NumericEdit:
    case ui::ControlKind::SpinEdit:
    case ui::ControlKind::ComboBox:
    case ui::ControlKind::TrackBar:
    case ui::ControlKind::ScrollBar:
      return true;
    default:
      return false;
  }
}

void TfmQvFramix::PaintBox2ContextMenu(int X, int Y) {
  if (Crop.Dragging()) return;
  const SeriesTexts& t = LangTexts.Series;
  const bool photo = View.PhotoLoaded;
  const bool series = !Series.Current().empty();
  const ui::Menu menu = {
      {t.MenuPrevious, false, series, [this] { StepSeries(SeriesStep::Previous); }},
      {t.MenuNext, false, series, [this] { StepSeries(SeriesStep::Next); }},
      {t.MenuFirst, false, series, [this] { StepSeries(SeriesStep::First); }},
      {t.MenuLast, false, series, [this] { StepSeries(SeriesStep::Last); }},
      {},
      {t.MenuSaveAndNext, false, photo, [this] { SaveAndNext(); }},
      {t.MenuSaveAs, false, photo, [this] { SaveAs(); }},
      {},
      {t.MenuUndo, false, photo, [this] { UndoFrame(); }},
      {t.MenuRedo, false, photo, [this] { RedoFrame(); }},
      {LangTexts.TypedFrameMenuText, false, photo, [this] { EditFrameInNumbers(); }},
      {LangTexts.TurnLeftMenuText, false, photo,
       [this] { TurnPhoto(image::Orientation::RotatedRight); }},
      {LangTexts.TurnRightMenuText, false, photo,
       [this] { TurnPhoto(image::Orientation::RotatedLeft); }},
      {LangTexts.FlipHorizontalMenuText, false, photo,
       [this] { TurnPhoto(image::Orientation::Mirrored); }},
      {LangTexts.FlipVerticalMenuText, false, photo,
       [this] { TurnPhoto(image::Orientation::Flipped); }},
      {LangTexts.StraightenMenuText, false, photo, [this] { StraightenInNumbers(); }},
      {format::FillText(LangTexts.GuideMenuText,
                        {{"guide", LangTexts.GuideNames[static_cast<int>(Guides)]}}),
       false, true, [this] { CycleGuides(); }},
      {},
      {t.MenuFrameTravels, FrameTravels, true,
       [this] {
         FrameTravels = !FrameTravels;
         // A write the system refuses goes to the error box: the choice holds until the end.
         Settings.WriteBool(keys::kInfo, keys::kFrameTravels, FrameTravels);
       }},
  };
  App().PopupMenu(PaintBox2, X, Y, menu);
}

}  // namespace framix
