#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "update/ecdsa_p256.h"
#include "update/update_check.h"

namespace framix::update {

// Far above any update, far below what would strain memory: both are held in memory whole.
inline constexpr uint64_t kMaxUpdateArchiveBytes = uint64_t{256} << 20;
inline constexpr uint64_t kMaxProgramBytes = uint64_t{256} << 20;

// Why an update the user asked for did not start the new program.
enum class UpdateFailure : uint8_t {
  DownloadFailed,  // the archive did not arrive whole, or no worker could be started to fetch it
  NotVerified,     // no signature by the maker's key, or a signed archive without the program
  NotNewer,        // genuinely signed, but not for a release above the running one
  CannotUnpack,    // no update folder could be made, or the program not written there
  CannotStart,     // the system did not start the new program
};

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
  // The system's proxy, as the check uses it.
  bool useProxy = false;
  std::string proxyHost;
  int32_t proxyPort = 0;
  // A transfer ends, as failed, past this many bytes or after this long without a byte.
  uint64_t maxArchiveBytes = kMaxUpdateArchiveBytes;
  int idleLimitMs = kUpdateIdleLimitMs;
  // Runs on the GUI thread while the worker waits, when the update failed.
  std::function<void(UpdateFailure failure)> reportFailure;
};

// What a window shares with the downloads it starts: one runs at a time, and none writes
// anything once the window has closed.
class UpdateDownloads {
 public:
  // The window closes: a download busy writing the new program ends that first (so nothing
  // is left half written when the process ends), and no download writes anything after.
  // A download that has not got so far has nothing on the disk: it is fetched into memory.
  void Close();

 private:
  friend class TMyThread2;
  std::atomic<bool> busy_{false};
  std::mutex diskWork_;
  bool closed_ = false;
};

// The update download. It fetches the archive and its signature over HTTP into memory,
// bounded in size and in time without a byte, and checks the signature over those bytes;
// only then, in a new folder of its own below the temporary folder, it writes the program
// the archive holds (those very bytes, no attributes) and starts it with the hand-off
// arguments (hand_off.h). Every failure is reported through reportFailure and leaves
// nothing of the download behind; after a success the program's folder stays.
class TMyThread2 {
 public:
  enum class StartResult : uint8_t { Started, Busy, NoThread };

  TMyThread2(platform::Services& os, UpdateDownloadJob job,
             std::shared_ptr<UpdateDownloads> downloads);
  // Starts a download on a worker one step below normal priority that frees itself, unless
  // one is still running (Busy) or no worker could be made (NoThread: nothing runs and
  // nothing is reported; the caller tells the user).
  static StartResult Start(platform::Services& os, UpdateDownloadJob job,
                           const std::shared_ptr<UpdateDownloads>& downloads);
  // The thread body.
  void Execute() noexcept;

 private:
  // Nothing when there is nothing to tell: the new program was started, or the window
  // closed meanwhile.
  std::optional<UpdateFailure> Install();
  // Writes the program into a new update folder and starts it.
  std::optional<UpdateFailure> StartProgram(const std::string& program);

  platform::Services& os_;
  UpdateDownloadJob job_;
  std::shared_ptr<UpdateDownloads> downloads_;
};

// The bytes of the one member "Framix/Framix.exe" (letters in any case) of an archive
// held in memory, checked against its CRC-32; nothing when the archive is damaged, has no
// such member or more than one, or it is larger than kMaxProgramBytes.
std::optional<std::string> ProgramFromArchive(std::string_view archive);

}  // namespace framix::update
