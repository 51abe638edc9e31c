#include "update/update_check.h"

#include <memory>
#include <utility>

#include "net/http_client.h"
#include "update/update_reply.h"

namespace framix::update {

TMyThread::TMyThread(platform::Threads& threads, UpdateCheckJob job)
    : threads_(threads), job_(std::move(job)) {}

void TMyThread::Start(platform::Threads& threads, UpdateCheckJob job) {
  auto thread = std::make_shared<TMyThread>(threads, std::move(job));
  threads.StartLowered([thread] { thread->Execute(); });
}

void TMyThread::Execute() noexcept {
  try {
    std::string downloadUrl;
    {
      net::THttpClient client;
      client.MaxBodySize = kMaxUpdateReplyBytes;
      if (job_.useProxy) {
        client.ProxyParams.ProxyServer = job_.proxyHost;
        client.ProxyParams.ProxyPort = job_.proxyPort;
      }
      const std::string body = client.Get(UpdateCheckUrl(job_.host, job_.ssid));
      const UpdateReply reply = ReadUpdateReply(body, job_.uiLanguage);
      if (reply.storeSsid && job_.storeSsid) job_.storeSsid(reply.ssid);
      downloadUrl = reply.downloadUrl;
    }
    if (downloadUrl.starts_with(kDownloadScheme)) SyncShowUpdateOffer(downloadUrl);
  } catch (...) {
    // No connection, an error status, a refused write: the check just ends.
  }
}

void TMyThread::SyncShowUpdateOffer(const std::string& downloadUrl) {
  if (!job_.showUpdateOffer) return;
  threads_.Synchronize([&] { job_.showUpdateOffer(downloadUrl); });
}

}  // namespace framix::update
