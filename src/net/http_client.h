#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/cookies.h"
#include "net/http_reply.h"
#include "net/http_request.h"
#include "net/tcp_client.h"
#include "net/uri.h"

namespace framix::net {

struct TProxyConnectionInfo {
  std::string ProxyServer;  // empty: connect directly
  int ProxyPort = 0;
  std::string ProxyUsername;
  std::string ProxyPassword;
  bool BasicAuthentication = false;
};

enum THTTPOption : unsigned { hoInProcessAuth = 1, hoForceEncodeParams = 2 };

// An HTTP/1.1 GET client. One object serves any number of requests from one thread at a
// time, keeping its connection and its cookies between them; releasing it closes the
// connection. Every failure is an exception of net/errors.h.
class THttpClient : public TTcpClient {
 public:
  using TTcpClient::TTcpClient;

  // Returns the body of a 2xx reply byte for byte.
  std::string Get(const std::string& url);

  TProtocolVersion ProtocolVersion = TProtocolVersion::pv1_1;
  // Off: every redirect, and any reply with a Location, fails with the protocol error.
  bool HandleRedirects = false;
  int RedirectMaximum = 15;
  // Two of the client's settings that a GET never meets: without an authorization handler
  // nothing retries, and the options only shape requests with parameters.
  int AuthRetries = 3;
  unsigned HTTPOptions = hoForceEncodeParams;
  bool AllowCookies = true;
  std::size_t MaxLineLength = 16384;
  std::size_t MaxHeadSize = TReplyLimits().MaxHeadSize;
  // The longest body Get returns, in bytes (default kDefaultMaxBodySize, 16 MiB); a
  // longer one fails with EReplyTooLarge "Reply body too large.". Below 0: no limit.
  std::int64_t MaxBodySize = kDefaultMaxBodySize;
  // The longest body of a failed reply read as the protocol error's text, in bytes
  // (default kDefaultMaxErrorBodySize, 64 KiB); a longer one fails with EReplyTooLarge
  // "Reply error text too large.". Below 0: no limit.
  std::int64_t MaxErrorBodySize = kDefaultMaxErrorBodySize;
  // Time limit of a whole Get in milliseconds: connecting, sending, and reading every
  // reply including redirects. 0 (the default): none. Running out while connecting fails
  // with ESocketError 10060, while reading with EReadTimeout. The name lookup is the
  // system's and is not bounded by it.
  int TotalTimeout = 0;

  TProxyConnectionInfo ProxyParams;
  THttpRequest Request;
  THttpResponse Response;

  // The URI of the last request, which a relative URL continues from.
  const TUri& URL() const { return uri_; }

 private:
  // One request and its reply; true when the reply redirects and the redirect is followed.
  bool Pass(const std::string& url, bool followRedirect, std::string& body);

  TUri uri_;
  TCookieJar cookies_;
  // Whether the last reply lets its connection serve the next request.
  bool keepAlive_ = true;
};

}  // namespace framix::net
