#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/file_path.h"
#include "app/main_window.h"
#include "app/maker_site.h"
#include "ui/application.h"

// The background update check, the new-version link and the web links of the About group.

namespace framix {

void TfmQvFramix::StartUpdateCheck() {
  update::UpdateCheckJob job;
  job.host = std::string(MakerHost());
  job.useProxy = MyProxy.UseProxy;
  job.proxyHost = MyProxy.ProxyHost;
  job.proxyPort = MyProxy.ProxyPort;
  job.uiLanguage = UiLanguage;
  job.ssid = InfoSettings.SSID;
  // The worker writes through a settings file of its own on the same path, so the write
  // does not depend on this window still being there.
  job.storeSsid = [file = Settings](const std::string& ssid) mutable {
    file.WriteString("Info", "SSID", ssid);
  };
  job.showUpdateOffer = [this, alive = std::weak_ptr<bool>(alive_)](const std::string& url) {
    if (alive.expired()) return;  // the window closed while the check ran
    UpdateOffer.DownloadUrl = url;
    ShowUpdateOffer();
  };
  update::TMyThread::Start(os_.threads, std::move(job));
}

void TfmQvFramix::ShowUpdateOffer() {
  if (InfoSettings.ShowUpdateDialog && fmDialog) {
    const int result = fmDialog->ShowModal();
    // A refused write ends the offer here: no download and no link.
    if (fmDialog->CheckBox1.Checked()) Settings.WriteBool("Info", "ShowUpdateDialog", false);
    if (result == ui::mrYes) {
      lNewVerClick();
      return;
    }
  }
  lNewVer.SetVisible(true);
}

void TfmQvFramix::lNewVerClick() {
  update::TMyThread2::Start(
      os_, {UpdateOffer.DownloadUrl, FolderPart(os_.process.ExecutablePath())}, downloadBusy_);
}

void TfmQvFramix::lAboutLinkClick() {
  os_.shell.Open(MakerUrl("/of.html?of=d"));
}

void TfmQvFramix::btnFeedbackClick() {
  if (!Form2) return;
  // The browser needs its window before it can navigate; a failed navigation throws and
  // the window is not shown.
  Form2->App().Realize(*Form2);
  Form2->WebBrowser1.Navigate(MakerUrl("/feedback/?p=of"));
  Form2->ShowModal();
}

}  // namespace framix
