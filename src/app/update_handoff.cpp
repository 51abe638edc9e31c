#include "app/update_handoff.h"

#include "app/main_window.h"
#include "app/maker_site.h"
#include "i18n/interface_texts.h"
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
  if (!update::IsInUpdateFolder(executablePath, tempFolder)) return std::nullopt;
  return update::ParseHandOffArguments(args);
}

std::optional<std::string> RunUpdateHandOff(platform::Services& os,
                                            const update::HandOffRequest& request) {
  const i18n::InterfaceTexts& texts = i18n::TextsFor(request.uiLanguage);
  os.process.PostQuitToWindowOf(request.oldProcessId, TfmQvFramix::kClassName);
  if (!os.process.WaitForEnd(request.oldProcessId, kOldInstanceTimeoutMs)) {
    return texts.UpdateOldStillRunning;
  }

  const std::string target = WithSeparator(request.installFolder) + request.installedName;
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
  os.shell.Open(target);
  if (!replaced) return texts.UpdateNotReplaced;
  os.shell.Open(MakerUrl("/of.html?of=upd"));
  return std::nullopt;
}

}  // namespace framix
