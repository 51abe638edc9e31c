#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/file_path.h"
#include "app/main_window.h"
#include "app/maker_site.h"
#include "i18n/interface_texts.h"
#include "settings/settings_keys.h"
#include "ui/application.h"
#include "update/update_download.h"
#include "update/update_key.h"

// The background update check, the new-version link and the web links of the About group.

namespace framix {

namespace keys = settings::keys;

namespace {

// What the user is told of an update that did not start the new program.
const char* UpdateFailureText(const i18n::InterfaceTexts& texts, update::UpdateFailure failure) {
  switch (failure) {
    case update::UpdateFailure::DownloadFailed:
      return texts.UpdateDownloadFailed;
    case update::UpdateFailure::NotVerified:
      return texts.UpdateNotVerified;
    case update::UpdateFailure::NotNewer:
      return texts.UpdateNotNewer;
    case update::UpdateFailure::CannotUnpack:
      return texts.UpdateCannotUnpack;
    case update::UpdateFailure::CannotStart:
      break;
  }
  return texts.UpdateCannotStart;
}

}  // namespace

void TfmQvFramix::StartUpdateCheck() {
  // A build without the maker's key can install no update, so it asks no one: the check
  // would only tell the maker's host of every start and store what it answers. The About
  // group says that updates are off (ApplyLanguage).
  if (!update::UpdatePublicKey()) return;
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
    file.WriteString(keys::kInfo, keys::kSsid, ssid);
  };
  job.showUpdateOffer = [this, alive = std::weak_ptr<bool>(alive_)](const std::string& url) {
    if (alive.expired()) return;  // the window closed while the check ran
    UpdateOffer.DownloadUrl = url;
    ShowUpdateOffer();
  };
  update::TMyThread::Start(os_.threads, std::move(job));
}

void TfmQvFramix::ShowUpdateOffer() {
  if (!InfoSettings.ShowUpdateDialog || !fmDialog) {
    lNewVer.SetVisible(true);
    return;
  }
  const int result = fmDialog->ShowModal();
  // The answer stands even when the tick cannot be kept; the user hears of that after.
  std::optional<settings::SettingsError> notKept;
  if (fmDialog->CheckBox1.Checked()) {
    try {
      Settings.WriteBool(keys::kInfo, keys::kShowUpdateDialog, false);
    } catch (const settings::SettingsError& e) {
      notKept = e;
    }
  }
  if (result == ui::mrYes) {
    lNewVerClick();
  } else {
    lNewVer.SetVisible(true);
  }
  if (notKept) App().ShowException(*notKept);
}

void TfmQvFramix::lNewVerClick() {
  const std::string executable = os_.process.ExecutablePath();
  update::UpdateDownloadJob job;
  job.downloadUrl = UpdateOffer.DownloadUrl;
  job.installFolder = FolderPart(executable);
  job.installedName = FileNamePart(executable);
  job.processId = os_.process.Id();
  job.uiLanguage = UiLanguage;
  job.publicKey = update::UpdatePublicKey();
  job.useProxy = MyProxy.UseProxy;
  job.proxyHost = MyProxy.ProxyHost;
  job.proxyPort = MyProxy.ProxyPort;
  job.reportFailure = [this, alive = std::weak_ptr<bool>(alive_)](update::UpdateFailure failure) {
    if (alive.expired()) return;
    ShowUpdateFailure(failure);
  };
  using Result = update::TMyThread2::StartResult;
  if (update::TMyThread2::Start(os_, std::move(job), downloads_) == Result::NoThread) {
    ShowUpdateFailure(update::UpdateFailure::DownloadFailed);
  }
}

void TfmQvFramix::ShowUpdateFailure(update::UpdateFailure failure) {
  lNewVer.SetVisible(true);
  App().ShowMessageBox(UpdateFailureText(i18n::TextsFor(UiLanguage), failure), App().Title,
                       ui::mb::Ok | ui::mb::IconWarning);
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
