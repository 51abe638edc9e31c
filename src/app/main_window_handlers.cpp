#include "app/main_window.h"

#include <functional>

#include "app/batch_window.h"
#include "app/command_line.h"
#include "app/file_path.h"
#include "app/shell_integration.h"
#include "crop/frame_hit_test.h"
#include "i18n/interface_texts.h"
#include "output/output_path.h"
#include "ui/application.h"
#include "update/hand_off.h"
#include "update/update_key.h"

// The main window's own events (creation, showing, shortcuts, dropped files), the open
// button and the zoom box's keys. WireEvents (main_window.cpp) attaches them to their
// controls.

namespace framix {

void TfmQvFramix::FormCreate() {
  const std::string executable = os_.process.ExecutablePath();
  MyProxy = ReadProxySetting(os_.registry);
  SetAcceptFiles(true);
  Settings = settings::SettingsFile(os_.profile, FolderPart(executable) + "Framix.ini");
  TemplateList.clear();
  LoadSettings();
  ApplyLanguage();
  LoadLastOptions();
  lUpdatesOff.SetVisible(!update::UpdatePublicKey());
  RegisterOpenWithVerb(os_.registry, executable, LangTexts.OpenWithVerbText);
  // Where a frame stands before any is drawn; it does not exist (Crop.Frame.Exists is
  // false), so nothing shows it or saves it.
  Crop.Frame.ViewRect = {20, 20, 300, 100};
  Panel3.DoubleBuffered = true;
}

void TfmQvFramix::FormShow() {
  // The update check starts on every first showing, also when the photo named on the
  // command line fails to open; that error still reaches the error box afterwards.
  try {
    const auto args = SplitCommandLine(os_.process.CommandLine());
    // Started by the hand-off of an update: the folder the new program came in goes.
    if (const auto removal = update::ReadUpdateFolderRemoval(args, update::kAfterUpdateOption,
                                                             os_.files.TempFolder())) {
      update::RemoveUpdateFolderLater(os_, *removal);
    }
    if (const auto photo = CommandLinePhoto(args, os_.files)) OpenPhoto(*photo);
  } catch (...) {
    StartUpdateCheck();
    throw;
  }
  StartUpdateCheck();
}

void TfmQvFramix::FormClose() {
  try {
    SaveLastOptions();
  } catch (const settings::SettingsError& e) {
    // The window closes all the same; the options of the close before stay in the file.
    App().ShowMessageBox(e.what(), App().Title, ui::mb::Ok | ui::mb::IconError);
  }
}

void TfmQvFramix::FormDestroy() {
  SetAcceptFiles(false);
  TemplateList.clear();
}

void TfmQvFramix::FormDpiChanged() {
  Crop.HandleReach = Scaled(kHandleReach);
  Crop.DragThreshold = Scaled(kDragThreshold);
}

void TfmQvFramix::FormShortCut(uint16_t& Key, ui::ShiftState Shift) {
  namespace keys = ui::keys;
  // Ctrl with Alt is AltGr on many keyboards, which types characters into the edit boxes.
  if (Shift & ui::ssAlt) return;
  const bool ctrl = Shift & ui::ssCtrl, shift = Shift & ui::ssShift;
  // The focused box keeps the keys it has a use for itself (Home, PgDn, its own Ctrl+Z).
  const bool boxKeys = ActiveControlTakesKeys();
  std::function<void()> action;
  switch (Key) {
    case keys::O:
      if (ctrl) action = [this] { btnOpenClick(); };
      break;
    case keys::S:
      if (ctrl && shift) {
        action = [this] { SaveAs(); };
      } else if (ctrl) {
        action = [this] { btnSaveClick(); };
      }
      break;
    case keys::Return:
      if (ctrl) action = [this] { SaveAndNext(); };
      break;
    case keys::OemPlus:
    case keys::Add:
      if (ctrl) action = [this] { View.ZoomToNextLevel(view::ZoomDirection::In); };
      break;
    case keys::OemMinus:
    case keys::Subtract:
      if (ctrl) action = [this] { View.ZoomToNextLevel(view::ZoomDirection::Out); };
      break;
    case keys::Digit0:
    case keys::Numpad0:
      if (ctrl) action = [this] { View.ZoomToFit(); };
      break;
    case keys::Z:
      if (ctrl && !boxKeys)
        action = shift ? std::function<void()>([this] { RedoFrame(); })
                       : std::function<void()>([this] { UndoFrame(); });
      break;
    case keys::Y:
      if (ctrl && !boxKeys) action = [this] { RedoFrame(); };
      break;
    case keys::E:
      if (ctrl && !shift) action = [this] { EditFrameInNumbers(); };
      break;
    case keys::T:
      if (ctrl && !shift) action = [this] { StraightenInNumbers(); };
      break;
    case keys::L:
      if (ctrl && !shift) action = [this] { TurnPhoto(image::Orientation::RotatedRight); };
      break;
    case keys::R:
      if (ctrl && !shift) action = [this] { TurnPhoto(image::Orientation::RotatedLeft); };
      break;
    case keys::H:
      if (ctrl && shift) action = [this] { TurnPhoto(image::Orientation::Mirrored); };
      break;
    case keys::V:
      if (ctrl && shift) action = [this] { TurnPhoto(image::Orientation::Flipped); };
      break;
    case keys::G:
      if (!ctrl && !shift && !boxKeys) action = [this] { CycleGuides(); };
      break;
    case keys::X:
      if (!ctrl && !shift && !boxKeys) action = [this] { sbSwapClick(); };
      break;
    case keys::Next:
    case keys::Prior:
    case keys::Home:
    case keys::End:
      if (!ctrl && !shift && !boxKeys) {
        const SeriesStep step = Key == keys::Next    ? SeriesStep::Next
                                : Key == keys::Prior ? SeriesStep::Previous
                                : Key == keys::Home  ? SeriesStep::First
                                                     : SeriesStep::Last;
        action = [this, step] { StepSeries(step); };
      }
      break;
    default:
      break;
  }
  if (!action) return;
  Key = 0;
  // A frame being dragged keeps the photo and the view it started on.
  if (!Crop.Dragging()) action();
}

void TfmQvFramix::WMDropFiles(const std::vector<std::string>& names) {
  // Several photos are a batch; otherwise only the first file counts, even when a later one
  // is a photo.
  std::vector<std::string> photos;
  for (const std::string& name : names)
    if (HasPhotoExtension(name)) photos.push_back(name);
  if (photos.size() >= 2) return OpenBatch(photos);
  if (names.empty() || !HasPhotoExtension(names.front())) return;
  OpenPhoto(names.front());
}

void TfmQvFramix::btnBatchClick() {
  OpenBatch({});
}

void TfmQvFramix::OpenBatch(const std::vector<std::string>& photos) {
  BatchWindowMade().Open(photos);
}

TfmBatch& TfmQvFramix::BatchWindowMade() {
  if (!batchWindow_) {
    BatchSource source;
    source.options = [this] {
      batch::BatchOptions options;
      options.save = CurrentSaveOptions();
      options.lossless = LosslessChosen();
      options.metadata = MetadataChoice();
      return options;
    };
    source.frame = [this]() -> std::optional<BatchSource::Frame> {
      if (!View.PhotoLoaded || !Crop.Frame.Exists) return std::nullopt;
      const geometry::PixelSize photo = View.PhotoSize();
      return BatchSource::Frame{FramePixels(Crop.Frame.PhotoRect, photo), photo};
    };
    source.templates = [this] { return TemplateList; };
    source.cropSuffix = [this] { return output::SuffixOrDefault(eSufix.Text()); };
    batchWindow_ =
        std::make_unique<TfmBatch>(App(), os_, i18n::TextsFor(UiLanguage), std::move(source));
    App().CreateForm(*batchWindow_);
  }
  return *batchWindow_;
}

void TfmQvFramix::btnOpenClick() {
  if (OpenDialog1.Execute()) OpenPhoto(OpenDialog1.FileName);
}

void TfmQvFramix::Edit2KeyDown(uint16_t& Key, ui::ShiftState) {
  if (Key == ui::keys::Return) View.ApplyTypedZoom();
}

}  // namespace framix
