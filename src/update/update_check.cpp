#include "update/update_check.h"

#include <memory>
#include <utility>

#include "net/http_client.h"
#include "update/update_reply.h"
#include "update/update_signature.h"

namespace framix::update {
namespace {

// Whether the archive's signature file is published beside it, well formed and for a
// release above this one. The download checks the signature over the archive; without
// such a file it would refuse any archive, and only after the user said Yes.
bool SignatureIsPublished(net::THttpClient& client, const std::string& downloadUrl) {
  client.MaxBodySize = static_cast<int64_t>(kSignatureFileSize);
  const std::string bytes = client.Get(downloadUrl + std::string(kSignatureSuffix));
  const auto signature =
      ParseSignatureFile(ByteView(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return signature && signature->release > static_cast<uint32_t>(ReleaseNumber);
}

}  // namespace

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
      // A peer that stops sending ends the check, as it ends a download.
      client.ReadTimeout = job_.idleLimitMs;
      if (job_.useProxy) {
        client.ProxyParams.ProxyServer = job_.proxyHost;
        client.ProxyParams.ProxyPort = job_.proxyPort;
      }
      const std::string body = client.Get(UpdateCheckUrl(job_.host, job_.ssid));
      const UpdateReply reply = ReadUpdateReply(body, job_.uiLanguage);
      if (reply.storeSsid && job_.storeSsid) job_.storeSsid(reply.ssid);
      if (reply.downloadUrl.starts_with(kDownloadScheme) &&
          SignatureIsPublished(client, reply.downloadUrl)) {
        downloadUrl = reply.downloadUrl;
      }
    }
    if (!downloadUrl.empty()) SyncShowUpdateOffer(downloadUrl);
  } catch (...) {
    // No connection, an error status, a refused write, no signature: the check just ends.
  }
}

void TMyThread::SyncShowUpdateOffer(const std::string& downloadUrl) {
  if (!job_.showUpdateOffer) return;
  threads_.Synchronize([&] { job_.showUpdateOffer(downloadUrl); });
}

}  // namespace framix::update
