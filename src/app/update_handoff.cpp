#include "app/update_handoff.h"

#include "app/file_path.h"
#include "app/main_window_class.h"
#include "app/maker_site.h"
#include "i18n/interface_texts.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "update/update_download.h"

namespace framix {

namespace keys = settings::keys;
namespace {

// The old instance saves its settings as it closes; a minute covers a slow disk.
constexpr uint32_t kOldInstanceTimeoutMs = 60000;
// The ended process's executable may stay held a moment longer (a virus scanner looking at
// the file, a slow process teardown), so the replacement is tried a few times.
constexpr int kReplaceAttempts = 5;
constexpr uint32_t kReplaceRetryDelayMs = 500;

}  // namespace

std::optional<update::HandOffRequest> ReadHandOffRequest(platform::Process& process,
                                                         std::string_view executablePath,
                                                         std::string_view tempFolder,
                                                         const std::vector<std::string>& args) {
  if (update::IsInUpdateFolder(executablePath, tempFolder)) {
    return update::ParseHandOffArguments(args);
  }
  auto request = update::ParseEarlierHandOff(executablePath, tempFolder, args);
  if (!request) return std::nullopt;
  // The earlier updater starts this copy while the program it came from still runs; any
  // other argument (a photo, a folder dropped on the copy) names no running installation.
  const std::optional<uint32_t> installed = process.FindWindowOfProgram(
      kMainWindowClassName, WithSeparator(request->installFolder) + request->installedName);
  if (!installed) return std::nullopt;
  request->oldProcessId = *installed;
  return request;
}

std::optional<HandOffFailure> RunUpdateHandOff(platform::Services& os,
                                               const update::HandOffRequest& request) {
  const std::string target = WithSeparator(request.installFolder) + request.installedName;
  // An earlier release's updater names no language: its settings tell it.
  const std::string language =
      !request.uiLanguage.empty()
          ? request.uiLanguage
          : settings::SettingsFile(os.profile, WithSeparator(request.installFolder) + "Framix.ini")
                .ReadString(keys::kInfo, keys::kLang, "ru");
  const i18n::InterfaceTexts& texts = i18n::TextsFor(language);
  const std::string executable = os.process.ExecutablePath();
  // Empty for an earlier release's copy, which lies where that release's updater keeps it.
  const update::UpdateFolderRemoval removal{
      update::UpdateFolderOf(executable, os.files.TempFolder()), os.process.Id()};
  // This copy cannot remove itself: the installed program does, once this process has ended.
  auto startInstalled = [&](std::string_view option) {
    if (!removal.folder.empty()) {
      os.shell.Start(target, update::FormatUpdateFolderRemoval(option, removal));
    } else if (option == update::kAfterUpdateOption) {
      os.shell.Open(target);
    }
  };
  auto failure = [&](const char* text) { return HandOffFailure{text, texts.ApplicationTitle}; };

  if (request.oldProcessId != 0) {
    os.process.PostQuitToWindowOf(request.oldProcessId, kMainWindowClassName);
    if (!os.process.WaitForEnd(request.oldProcessId, kOldInstanceTimeoutMs)) {
      startInstalled(update::kRemoveUpdateOption);
      return failure(texts.UpdateOldStillRunning);
    }
  }

  const std::optional<std::string> program =
      os.files.ReadFile(executable, update::kMaxProgramBytes);
  bool replaced = false;
  if (program && os.files.DirectoryExists(request.installFolder)) {
    for (int attempt = 0; attempt < kReplaceAttempts && !replaced; ++attempt) {
      if (attempt > 0) os.process.Sleep(kReplaceRetryDelayMs);
      replaced = os.files.WriteFile(target, *program);
    }
  }
  if (!replaced) {
    // Another instance of the installation holds the file: it is the Framix the user has,
    // and no second one is started beside it.
    if (os.process.FindWindowOfProgram(kMainWindowClassName, target)) {
      startInstalled(update::kRemoveUpdateOption);
      return failure(texts.UpdateNotReplacedInUse);
    }
    // The earlier program, so that the user is not left without Framix.
    startInstalled(update::kAfterUpdateOption);
    return failure(texts.UpdateNotReplaced);
  }
  startInstalled(update::kAfterUpdateOption);
  os.shell.Open(MakerUrl("/of.html?of=upd"));
  return std::nullopt;
}

}  // namespace framix
