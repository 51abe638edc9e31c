/*
 * Turns a URL into the next GET request. PrepareRequest merges the URL into the URI kept from the
 * previous request, so a relative URL keeps the host and port and extends the path. RequestTarget
 * forms the request line's target, and BuildRequest rebuilds the header list and writes out the
 * request bytes.
 */
#include "net/http_request.h"

#include "format/ascii_case.h"
#include "net/errors.h"

namespace framix::net {

void PrepareRequest(std::string_view url, TUri& kept, THttpRequest& request) {
  const TUri uri = TUri::Parse(url);
  if (!uri.Username.empty()) {
    request.Username = uri.Username;
    request.Password = uri.Password;
  }
  // An absolute path replaces the kept one and a relative path is appended: kept "/a/" plus "b/"
  // gives "/a/b/".
  if (!uri.Path.empty() && uri.Path[0] == '/') {
    kept.Path = uri.Path;
  } else {
    kept.Path += uri.Path;
  }
  kept.Document = uri.Document;
  kept.Params = uri.Params;
  kept.Bookmark = uri.Bookmark;
  if (!uri.Host.empty()) kept.Host = uri.Host;
  kept.Protocol = uri.Protocol.empty() ? "http" : uri.Protocol;

  if (!uri.Port.empty()) {
    kept.Port = uri.Port;
  } else if (!uri.Host.empty() || kept.Port.empty() || kept.Port == "0" || kept.Port == "80" ||
             kept.Port == "443") {
    // A URL that names its host without a port means the protocol's port, whatever the
    // previous request used; a relative one keeps any other port.
    if (format::SameTextAscii(kept.Protocol, "http")) {
      kept.Port = "80";
    } else if (format::SameTextAscii(kept.Protocol, "https")) {
      kept.Port = "443";
    } else {
      throw EUnknownProtocol();
    }
  }
  // Only port 80 is left out of Host, so an https URL sends "host:443".
  request.Host = kept.Port == "80" ? kept.Host : kept.Host + ":" + kept.Port;
}

std::string RequestTarget(const TUri& uri, bool viaProxy) {
  std::string target = uri.Path + uri.Document + uri.Params;
  if (viaProxy) target = uri.Protocol + "://" + uri.Host + ":" + uri.Port + target;
  return target;
}

std::string BuildRequest(std::string_view target, TProtocolVersion version, THttpRequest& request,
                         std::string_view cookie) {
  THeaderList& headers = request.RawHeaders;
  // Cleared on every build so the previous request's headers do not repeat; empty values are left
  // out altogether.
  headers.Clear();
  const auto add = [&headers](const char* name, std::string_view value) {
    if (!value.empty()) headers.Add(name, std::string(value));
  };
  add("Content-Type", request.ContentType);
  add("Host", request.Host);
  add("Accept", request.Accept);
  add("User-Agent", request.UserAgent);
  add("Cookie", cookie);

  std::string bytes = "GET ";
  bytes += target;
  bytes += version == TProtocolVersion::pv1_0 ? " HTTP/1.0\r\n" : " HTTP/1.1\r\n";
  bytes += headers.Text();
  bytes += "\r\n";
  return bytes;
}

int ParsePort(std::string_view text) {
  if (text.empty()) return -1;
  int port = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    port = port * 10 + (c - '0');
    // Checked after each digit, so a long run of digits is refused before int can overflow;
    // "65536" gives -1.
    if (port > 65535) return -1;
  }
  return port;
}

}  // namespace framix::net
