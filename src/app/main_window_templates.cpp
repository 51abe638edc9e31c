#include "app/main_window.h"

// The settings file, the crop templates and the interface language of the main window.

namespace framix {

void TfmQvFramix::LoadSettings() {
  // The settings file's templates and [Info] values come with the settings work; until
  // then the template box offers only "Custom".
  ComboBox1.SetItems({"Custom"});
  ComboBox1.SetItemIndex(0);
}

void TfmQvFramix::ApplyLanguage() { OpenWithVerbText = UiLanguage == "ru" ? "Фрамикс" : "Framix"; }

void TfmQvFramix::ComboBox1Change() {}
void TfmQvFramix::SpeedButton1Click() {}
void TfmQvFramix::SpeedButton2Click() {}
void TfmQvFramix::SpeedButton3Click() {}

}  // namespace framix
