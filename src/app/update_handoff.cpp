#include "app/update_handoff.h"

#include "app/main_window.h"
#include "app/maker_site.h"
#include "i18n/interface_texts.h"
#include "settings/settings_file.h"
#include "update/update_download.h"

namespace framix {
namespace {

// The old instance saves its settings as it closes; a minute covers a slow disk.
constexpr uint32_t kOldInstanceTimeoutMs = 60000;
// The ended process's executable may stay held a moment longer (a virus scanner looking at
// the file, a slow process teardown), so the replacement is tried a few times.
constexpr int kReplaceAttempts = 5;
constexpr uint32_t kReplaceRetryDelayMs = 500;

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

std::optional<update::HandOffRequest> ReadHandOffRequest(std::string_view executablePath,
                                                         std::string_view tempFolder,
                                                         const std::vector<std::string>& args) {
  if (update::IsInUpdateFolder(executablePath, tempFolder)) {
    return update::ParseHandOffArguments(args);
  }
  return update::ParseEarlierHandOff(executablePath, tempFolder, args);
}

std::optional<std::string> RunUpdateHandOff(platform::Services& os,
                                            const update::HandOffRequest& request) {
  const std::string target = WithSeparator(request.installFolder) + request.installedName;
  // An earlier release's updater names neither: its window and its settings tell them.
  const std::string language =
      !request.uiLanguage.empty()
          ? request.uiLanguage
          : settings::SettingsFile(os.profile, WithSeparator(request.installFolder) + "Framix.ini")
                .ReadString("Info", "Lang", "ru");
  const std::optional<uint32_t> oldProcess =
      request.oldProcessId != 0 ? std::optional(request.oldProcessId)
                                : os.process.FindWindowOfProgram(TfmQvFramix::kClassName, target);
  const i18n::InterfaceTexts& texts = i18n::TextsFor(language);
  if (oldProcess) {
    os.process.PostQuitToWindowOf(*oldProcess, TfmQvFramix::kClassName);
    if (!os.process.WaitForEnd(*oldProcess, kOldInstanceTimeoutMs)) {
      return texts.UpdateOldStillRunning;
    }
  }

  const std::optional<std::string> program =
      os.files.ReadFile(os.process.ExecutablePath(), update::kMaxProgramBytes);
  bool replaced = false;
  if (program && os.files.DirectoryExists(request.installFolder)) {
    for (int attempt = 0; attempt < kReplaceAttempts && !replaced; ++attempt) {
      if (attempt > 0) os.process.Sleep(kReplaceRetryDelayMs);
      replaced = os.files.WriteFile(target, *program);
    }
  }
  // The new program, or the earlier one where it could not be replaced: either way the
  // user is not left without Framix.
  if (!replaced) {
    os.shell.Open(target);
    return texts.UpdateNotReplaced;
  }
  // Told where it came from, the installed program clears the update folder away.
  const std::string updateFolder =
      update::UpdateFolderOf(os.process.ExecutablePath(), os.files.TempFolder());
  if (updateFolder.empty()) {
    os.shell.Open(target);
  } else {
    os.shell.Start(target, "\"" + std::string(update::kAfterUpdateOption) + updateFolder + "\"");
  }
  os.shell.Open(MakerUrl("/of.html?of=upd"));
  return std::nullopt;
}

}  // namespace framix
