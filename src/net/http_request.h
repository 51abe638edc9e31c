#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/header_list.h"
#include "net/uri.h"

namespace framix::net {

enum class TProtocolVersion { pv1_0, pv1_1 };

struct THttpRequest {
  std::string Accept = "text/html, */*";
  std::string UserAgent = "Mozilla/3.0 (compatible; Framix)";
  std::string ContentType = "text/html";
  std::string Host;  // the host text of the last prepared request
  std::string Username;
  std::string Password;
  std::int64_t ContentLength = -1;  // GET has no body
  THeaderList RawHeaders;           // the header lines of the last request
};

// Merges url into kept, the URI of the client's previous request: path (a relative one
// appended to the kept one), document and parameters always; host and protocol ("http" if
// none) when given; the port from the URL, else the protocol's. Sets the request's user
// from the URL and its host text (the host alone for port 80). Throws EUnknownProtocol for
// a protocol other than http and https without a port.
void PrepareRequest(std::string_view url, TUri& kept, THttpRequest& request);

// path + document + parameters; through a proxy the absolute URL with the port always
// written.
std::string RequestTarget(const TUri& uri, bool viaProxy);

// The request line, the header lines that have a value, and the empty line; the header
// lines are also kept in request.RawHeaders. cookie: the Cookie value, or empty.
std::string BuildRequest(std::string_view target, TProtocolVersion version, THttpRequest& request,
                         std::string_view cookie);

// A port number as text, or -1 when it is not one.
int ParsePort(std::string_view text);

}  // namespace framix::net
