#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/interface_texts.h"
#include "platform/services.h"
#include "update/ecdsa_p256.h"

namespace framix::update {

// The names of the download and its signature in the update folder (hand_off.h).
inline constexpr std::string_view UpdateArchiveName = "of.zip";
inline constexpr std::string_view kSignatureSuffix = ".sig";
// Far above any update, far below what would strain memory: both are held in memory whole.
inline constexpr uint64_t kMaxUpdateArchiveBytes = uint64_t{256} << 20;
inline constexpr uint64_t kMaxProgramBytes = uint64_t{256} << 20;

// Why an update the user asked for did not start the new program.
enum class UpdateFailure : uint8_t {
  DownloadFailed,  // the archive did not arrive, or no worker could be started to fetch it
  NotVerified,     // no signature by the maker's key, or a signed archive without the program
  NotNewer,        // genuinely signed, but not for a release above the running one
  CannotUnpack,    // no update folder could be made, or the program not written there
  CannotStart,     // the system did not start the new program
};

// The message for a failure, in the language of `texts`.
const char* UpdateFailureText(const i18n::InterfaceTexts& texts, UpdateFailure failure);

struct UpdateDownloadJob {
  std::string downloadUrl;
  // Where the running program is installed, with its trailing separator, and its file name.
  std::string installFolder;
  std::string installedName;
  // The running program, which the new one closes before it replaces the installed file.
  uint32_t processId = 0;
  std::string uiLanguage;
  // The key the archive must be signed with; without one nothing is installed.
  std::optional<PublicKey> publicKey;
  // Runs on the GUI thread while the worker waits, when the update failed.
  std::function<void(UpdateFailure failure)> reportFailure;
};

// Set while a download runs; shared by the worker and the window that starts them.
using DownloadBusyFlag = std::shared_ptr<std::atomic<bool>>;

// The update download. In a new folder of its own below the temporary folder it fetches
// the archive and its signature, checks the signature over the archive's bytes in memory,
// writes the program it holds (those very bytes, no attributes) and starts it with the
// hand-off arguments (hand_off.h). Every failure is reported through reportFailure and
// leaves nothing of the download behind; after a success the program's folder stays.
class TMyThread2 {
 public:
  enum class StartResult : uint8_t { Started, Busy, NoThread };

  TMyThread2(platform::Services& os, UpdateDownloadJob job);
  // Starts a download on a worker one step below normal priority that frees itself, unless
  // one is still running (Busy) or no worker could be made (NoThread: nothing runs and
  // nothing is reported; the caller tells the user).
  static StartResult Start(platform::Services& os, UpdateDownloadJob job,
                           const DownloadBusyFlag& busy);
  // The thread body.
  void Execute() noexcept;

 private:
  // Nothing when the new program was started.
  std::optional<UpdateFailure> Install();

  platform::Services& os_;
  UpdateDownloadJob job_;
};

// The bytes of the one member "Framix/Framix.exe" (letters in any case) of an archive
// held in memory, checked against its CRC-32; nothing when the archive is damaged, has no
// such member or more than one, or it is larger than kMaxProgramBytes.
std::optional<std::string> ProgramFromArchive(std::string_view archive);

}  // namespace framix::update
