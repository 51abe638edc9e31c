#include "app/update_handoff.h"

#include "app/file_path.h"
#include "app/maker_site.h"

namespace framix {
namespace {

constexpr char kMainWindowClass[] = "TfmQvFramix";

// The old instance gets WM_QUIT and 500 ms; on a slow machine it may still hold its
// executable open after that, so the copy is retried for a few seconds before giving up.
constexpr int kCopyAttempts = 10;
constexpr uint32_t kCopyRetryDelayMs = 500;

}  // namespace

bool IsUpdateHandOffStart(std::string_view executablePath) {
  return executablePath.find("Temp") != std::string_view::npos;
}

void RunUpdateHandOff(platform::Services& os, const std::vector<std::string>& args) {
  os.process.PostQuitToWindowOfClass(kMainWindowClass);
  os.process.Sleep(500);
  if (args.empty()) return;

  const std::string& installFolder = args.front();
  if (!os.files.DirectoryExists(installFolder)) return;

  const std::string self = os.process.ExecutablePath();
  const std::string target = installFolder + FileNamePart(self);
  bool copied = false;
  for (int attempt = 0; attempt < kCopyAttempts && !copied; ++attempt) {
    if (attempt > 0) os.process.Sleep(kCopyRetryDelayMs);
    copied = os.files.CopyFileOver(self, target);
  }
  if (!copied) return;

  os.shell.Open(target);
  os.shell.Open(MakerUrl("/of.html?of=upd"));
}

}  // namespace framix
