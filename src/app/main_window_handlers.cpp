#include "app/main_window.h"

#include "app/command_line.h"
#include "app/file_path.h"
#include "app/shell_integration.h"

// The main window's event handlers. Each is wired to its control by the layout; the
// behaviour behind them is filled in here.

namespace framix {

void TfmQvFramix::FormCreate() {
  const std::string executable = os_.process.ExecutablePath();
  MyProxy = ReadProxySetting(os_.registry);
  SetAcceptFiles(true);
  SettingsFilePath = FolderPart(executable) + "Framix.ini";
  TemplateList.clear();
  LoadSettings();
  ApplyLanguage();
  RegisterOpenWithVerb(os_.registry, executable, OpenWithVerbText);
  // The photo, view and composed bitmaps start empty with the view itself.
  View.Frame.ViewRect = {20, 20, 300, 100};
  Panel3.DoubleBuffered = true;
}

void TfmQvFramix::LoadSettings() {
  // The settings file's templates and [Info] values come with the settings work; until
  // then the template box offers only "Custom".
  ComboBox1.SetItems({"Custom"});
  ComboBox1.SetItemIndex(0);
}

void TfmQvFramix::ApplyLanguage() { OpenWithVerbText = UiLanguage == "ru" ? "Фрамикс" : "Framix"; }

void TfmQvFramix::FormShow() {
  const auto args = SplitCommandLine(os_.process.CommandLine());
  if (const auto photo = CommandLinePhoto(args, os_.files)) {
    OpenDialog1.FileName = *photo;
    View.LoadPhoto(*photo);
  }
  StartUpdateCheck();
}

void TfmQvFramix::StartUpdateCheck() {
  // The background update check arrives with the update work.
}

void TfmQvFramix::FormDestroy() {
  SetAcceptFiles(false);
  TemplateList.clear();
}

void TfmQvFramix::FormResize() { View.FormResize(); }

void TfmQvFramix::WMDropFiles(const std::vector<std::string>& names) {
  // Only the first file counts, even when a later one is a photo.
  if (names.empty() || !IsDroppablePhoto(names.front())) return;
  OpenDialog1.FileName = names.front();
  View.LoadPhoto(names.front());
}

void TfmQvFramix::btnOpenClick() {
  if (OpenDialog1.Execute()) View.LoadPhoto(OpenDialog1.FileName);
}

void TfmQvFramix::Edit2Exit() { View.Edit2Exit(); }
void TfmQvFramix::Edit2KeyDown(uint16_t& Key, ui::ShiftState) { View.Edit2KeyDown(Key); }
void TfmQvFramix::sbsmClick() { View.sbsmClick(); }
void TfmQvFramix::sbspClick() { View.sbspClick(); }
void TfmQvFramix::TrackBar1Change() { View.TrackBar1Change(); }
void TfmQvFramix::Button3Click() { View.Button3Click(); }
void TfmQvFramix::PaintBox2Paint() { View.PaintBox2Paint(); }
void TfmQvFramix::ScrollBar1Change() { View.ScrollBar1Change(); }
void TfmQvFramix::ScrollBar2Change() { View.ScrollBar2Change(); }

void TfmQvFramix::chbSaveProporsionClick() {
  // The lock decides whether the edge-middle handles are drawn.
  if (View.Frame.Exists) {
    View.ComposeOverlay();
    View.RepaintView(false);
  }
}
void TfmQvFramix::chbWithoutScalingClick() {}
void TfmQvFramix::ComboBox1Change() {}
void TfmQvFramix::SpeedButton1Click() {}
void TfmQvFramix::SpeedButton2Click() {}
void TfmQvFramix::SpeedButton3Click() {}
void TfmQvFramix::btnSaveClick() {}
void TfmQvFramix::lAboutLinkClick() {}
void TfmQvFramix::lNewVerClick() {}
void TfmQvFramix::btnFeedbackClick() {}
void TfmQvFramix::PaintBox2MouseDown(ui::MouseButton, ui::ShiftState, int, int) {}
void TfmQvFramix::PaintBox2MouseMove(ui::ShiftState, int, int) {}
void TfmQvFramix::PaintBox2MouseUp(ui::MouseButton, ui::ShiftState, int, int) {}

}  // namespace framix
