#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/threads.h"

namespace framix::update {

// How long the update's transfers wait for the next byte: the check's reply and signature,
// the archive and its signature alike. A slow line still sends something every few seconds.
inline constexpr int kUpdateIdleLimitMs = 30000;

// The archive address the last update check offered; set at most once per run, on the
// GUI thread.
struct TUpdateOffer {
  std::string DownloadUrl;
};

// Everything the check needs, complete before the worker starts: the worker shares
// nothing else with the GUI thread.
struct UpdateCheckJob {
  std::string host;  // the maker's web host, with a port when it has one
  bool useProxy = false;
  std::string proxyHost;
  int32_t proxyPort = 0;
  std::string ssid;
  std::string uiLanguage;
  // How long the check waits for the next byte.
  int idleLimitMs = kUpdateIdleLimitMs;
  // Writes a new SSID to the settings file at once; a refused write throws and ends the
  // check. Runs on the worker, so it must not reach into a window.
  std::function<void(const std::string& ssid)> storeSsid;
  // Runs on the GUI thread while the worker waits, when a download address came back.
  std::function<void(const std::string& downloadUrl)> showUpdateOffer;
};

// An update reply is one short line; anything longer is not one.
inline constexpr int64_t kMaxUpdateReplyBytes = 4096;

// The background update check: one GET of the update endpoint, the SSID stored, and the
// offer shown on the GUI thread when a download address came back whose signature file
// (the address plus ".sig", update_signature.h) is published for a newer release: a second
// GET, so that no offer is made that the download would have to refuse.
class TMyThread {
 public:
  TMyThread(platform::Threads& threads, UpdateCheckJob job);
  // Runs a check on a worker one step below normal priority that frees itself.
  static void Start(platform::Threads& threads, UpdateCheckJob job);
  // The thread body. Every failure ends it quietly.
  void Execute() noexcept;

 private:
  void SyncShowUpdateOffer(const std::string& downloadUrl);

  platform::Threads& threads_;
  UpdateCheckJob job_;
};

}  // namespace framix::update
