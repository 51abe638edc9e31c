#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace framix::update {

// Names below the temporary folder; the forward slash is taken as a separator by Windows.
inline constexpr std::string_view UpdateArchiveName = "of.zip";
inline constexpr std::string_view UpdateMemberPath = "Framix/Framix.exe";

struct UpdateDownloadJob {
  std::string downloadUrl;
  // Where the running program is installed, with its trailing separator.
  std::string installFolder;
};

// Set while a download runs; shared by the worker and the window that starts them.
using DownloadBusyFlag = std::shared_ptr<std::atomic<bool>>;

// The update download: fetches the archive into the temporary folder, unpacks it there
// and starts the new executable with the installation folder, which hands over (see
// update_handoff.h). Nothing is reported to the user.
class TMyThread2 {
 public:
  TMyThread2(platform::Services& os, UpdateDownloadJob job);
  // Starts a download on a worker one step below normal priority that frees itself,
  // unless one is still running (then false: both would write the same files).
  static bool Start(platform::Services& os, UpdateDownloadJob job, const DownloadBusyFlag& busy);
  // The thread body. Every failure ends it quietly.
  void Execute() noexcept;

 private:
  bool Unpack(const std::string& archive, const std::string& folder);

  platform::Services& os_;
  UpdateDownloadJob job_;
};

}  // namespace framix::update
