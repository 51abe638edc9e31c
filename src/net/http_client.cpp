/*
 * Runs a GET as a chain of passes, each one request and its reply, following redirects and sharing
 * one TotalTimeout deadline across all of them. Pass picks the target (the proxy when one is set),
 * reuses or reopens the connection, and sends the request with the jar's cookies. It stores
 * Set-Cookie headers as soon as the head arrives and records in keepAlive_ whether the next pass
 * may reuse the connection.
 */
#include "net/http_client.h"

#include <chrono>

#include "format/ascii_case.h"
#include "net/errors.h"

namespace framix::net {

std::string THttpClient::Get(const std::string& url) {
  // Clears the deadline on every exit, normal or thrown, so that later reads on this connection
  // are not cut short by this Get's limit.
  struct ClearDeadline {
    TTcpConnection& connection;
    ~ClearDeadline() { connection.Deadline.reset(); }
  } clear{*this};
  Deadline.reset();
  if (TotalTimeout > 0) Deadline = Now() + std::chrono::milliseconds(TotalTimeout);
  std::string next = url;
  for (int redirects = 0;; ++redirects) {
    try {
      std::string body;
      // After RedirectMaximum followed redirects, the next redirecting reply is not followed and
      // fails as a protocol error instead of looping.
      if (!Pass(next, HandleRedirects && redirects < RedirectMaximum, body)) return body;
      next = Response.Location;
    } catch (const EHttpMalformedReply&) {
      Disconnect();
      throw;
    } catch (const EHttpProtocolException&) {
      // The failed reply's body has been read whole: the connection may still be good.
      keepAlive_ = KeepConnection(*this, Response);
      if (!keepAlive_) Disconnect();
      throw;
    } catch (...) {
      Disconnect();
      throw;
    }
  }
}

bool THttpClient::Pass(const std::string& url, bool followRedirect, std::string& body) {
  PrepareRequest(url, uri_, Request);
  // No secure-socket handler is ever configured, so https cannot be served; going through
  // a proxy in clear text instead would give away what https was meant to protect.
  if (format::SameTextAscii(uri_.Protocol, "https")) throw EIOHandlerPropInvalid();
  const bool viaProxy = !ProxyParams.ProxyServer.empty();
  const std::string host = viaProxy ? ProxyParams.ProxyServer : uri_.Host;
  const int port = viaProxy ? ProxyParams.ProxyPort : ParsePort(uri_.Port);
  // A change of host or port drops the old connection before Host and Port are overwritten, so a
  // kept connection is reused only for the same endpoint.
  if (host != Host || port != Port) Disconnect();
  Host = host;
  Port = port;
  if (!keepAlive_) Disconnect();
  if (!Connected()) Connect();

  const std::string cookie =
      AllowCookies ? cookies_.CookieHeader(uri_.Host, uri_.Path + uri_.Document) : "";
  keepAlive_ = false;
  Write(BuildRequest(RequestTarget(uri_, viaProxy), ProtocolVersion, Request, cookie));

  const TReplyLimits limits{MaxLineLength, MaxHeadSize, MaxBodySize, MaxErrorBodySize};
  const TReplyEnd end =
      ReadReply(*this, limits, followRedirect, Response, body, [this](const THttpResponse& head) {
        if (!AllowCookies) return;
        for (const auto& header : head.RawHeaders.Entries()) {
          if (format::SameTextAscii(header.Name, "Set-Cookie") ||
              format::SameTextAscii(header.Name, "Set-Cookie2")) {
            cookies_.Store(header.Value, uri_.Host, uri_.Path + uri_.Document);
          }
        }
      });
  keepAlive_ = KeepConnection(*this, Response);
  if (!keepAlive_) Disconnect();
  return end == TReplyEnd::kRedirect;
}

}  // namespace framix::net
