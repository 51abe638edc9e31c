#include "app/main_window.h"

#include "app/command_line.h"
#include "app/file_path.h"
#include "app/shell_integration.h"
#include "update/hand_off.h"

// The main window's event handlers. Each is wired to its control by the layout; the
// behaviour behind them is filled in here.

namespace framix {

void TfmQvFramix::FormCreate() {
  const std::string executable = os_.process.ExecutablePath();
  MyProxy = ReadProxySetting(os_.registry);
  SetAcceptFiles(true);
  Settings = settings::SettingsFile(os_.profile, FolderPart(executable) + "Framix.ini");
  TemplateList.clear();
  LoadSettings();
  ApplyLanguage();
  RegisterOpenWithVerb(os_.registry, executable, LangTexts.OpenWithVerbText);
  // The photo, view and composed bitmaps start empty with the view itself.
  View.Frame.ViewRect = {20, 20, 300, 100};
  Panel3.DoubleBuffered = true;
}

void TfmQvFramix::FormShow() {
  // The update check starts on every first showing, also when the photo named on the
  // command line fails to open; that error still reaches the error box afterwards.
  try {
    const auto args = SplitCommandLine(os_.process.CommandLine());
    // Started by the hand-off of an update: the folder the new program came in goes.
    if (const auto folder = update::AfterUpdateFolder(args, os_.files.TempFolder())) {
      update::RemoveUpdateFolderLater(os_, *folder);
    }
    if (const auto photo = CommandLinePhoto(args, os_.files)) {
      OpenDialog1.FileName = *photo;
      View.LoadPhoto(*photo);
    }
  } catch (...) {
    StartUpdateCheck();
    throw;
  }
  StartUpdateCheck();
}

void TfmQvFramix::FormDestroy() {
  SetAcceptFiles(false);
  TemplateList.clear();
}

void TfmQvFramix::FormResize() {
  View.FormResize();
}

void TfmQvFramix::WMDropFiles(const std::vector<std::string>& names) {
  // Only the first file counts, even when a later one is a photo.
  if (names.empty() || !IsDroppablePhoto(names.front())) return;
  OpenDialog1.FileName = names.front();
  View.LoadPhoto(names.front());
}

void TfmQvFramix::btnOpenClick() {
  if (OpenDialog1.Execute()) View.LoadPhoto(OpenDialog1.FileName);
}

void TfmQvFramix::Edit2Exit() {
  View.Edit2Exit();
}
void TfmQvFramix::Edit2KeyDown(uint16_t& Key, ui::ShiftState) {
  View.Edit2KeyDown(Key);
}
void TfmQvFramix::sbsmClick() {
  View.sbsmClick();
}
void TfmQvFramix::sbspClick() {
  View.sbspClick();
}
void TfmQvFramix::TrackBar1Change() {
  View.TrackBar1Change();
}
void TfmQvFramix::Button3Click() {
  View.Button3Click();
}
void TfmQvFramix::PaintBox2Paint() {
  View.PaintBox2Paint();
}
void TfmQvFramix::ScrollBar1Change() {
  View.ScrollBar1Change();
}
void TfmQvFramix::ScrollBar2Change() {
  View.ScrollBar2Change();
}

}  // namespace framix
