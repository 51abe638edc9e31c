/*
 * Checks how the HTTP client builds requests. PrepareRequest turns a URL into a kept TUri and
 * fills in the THttpRequest's host and credentials. RequestTarget then picks the path or, through
 * a proxy, the absolute URL, and BuildRequest writes the request line and headers byte for byte.
 * The kept TUri carries over from one PrepareRequest call to the next, so a relative URL continues
 * from the one before it. ParsePort is checked on its own.
 */
#include "net/http_request.h"

#include <gtest/gtest.h>

#include "net/errors.h"

namespace framix::net {
namespace {

// These are the default header lines that follow Host, plus the empty line that ends the head;
// every expected byte string in the table ends with them.
constexpr const char* kHeaders =
    "Accept: text/html, */*\r\n"
    "User-Agent: Mozilla/3.0 (compatible; Framix)\r\n"
    "\r\n";

// Runs the client's three steps in order on a fresh kept URI, so no case continues from an earlier
// host; the empty cookie means no Cookie line.
std::string RequestFor(const std::string& url, bool viaProxy) {
  TUri kept;
  THttpRequest request;
  PrepareRequest(url, kept, request);
  return BuildRequest(RequestTarget(kept, viaProxy), TProtocolVersion::pv1_1, request, "");
}

TEST(BuildRequest, ExactBytes) {
  struct Case {
    const char* url;
    bool viaProxy;
    std::string bytes;
  };
  // Through a proxy, the target writes the port out (80 when the URL named none) while Host leaves
  // 80 off. Credentials and the bookmark appear in neither. A backslash in the query becomes a
  // slash, and a bare host gets "/".
  const Case cases[] = {
      {"http://www.example.org/_tools/updater2.php?sid=86387&r=6&ssid=", false,
       std::string("GET /_tools/updater2.php?sid=86387&r=6&ssid= HTTP/1.1\r\n"
                   "Content-Type: text/html\r\nHost: www.example.org\r\n") +
           kHeaders},
      {"http://www.example.org:8080/a.php", false,
       std::string("GET /a.php HTTP/1.1\r\n"
                   "Content-Type: text/html\r\nHost: www.example.org:8080\r\n") +
           kHeaders},
      {"http://www.example.org/a.php?q=1", true,
       std::string("GET http://www.example.org:80/a.php?q=1 HTTP/1.1\r\n"
                   "Content-Type: text/html\r\nHost: www.example.org\r\n") +
           kHeaders},
      {"http://user:pw@www.example.org:8080/a.php#top", true,
       std::string("GET http://www.example.org:8080/a.php HTTP/1.1\r\n"
                   "Content-Type: text/html\r\nHost: www.example.org:8080\r\n") +
           kHeaders},
      {"http://h/q.php?a=b\\c#frag", false,
       std::string("GET /q.php?a=b/c HTTP/1.1\r\nContent-Type: text/html\r\nHost: h\r\n") +
           kHeaders},
      {"http://h", false,
       std::string("GET / HTTP/1.1\r\nContent-Type: text/html\r\nHost: h\r\n") + kHeaders},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RequestFor(c.url, c.viaProxy), c.bytes) << c.url;
  }
}

// An empty ContentType or Accept drops the whole line rather than writing an empty value.
// User-Agent keeps its default, and the cookie is written after every other header and also
// recorded in RawHeaders under the lowercase name.
TEST(BuildRequest, OmitsEmptyHeadersAddsCookieLast) {
  THttpRequest request;
  request.ContentType = "";
  request.Accept = "";
  request.Host = "h";
  EXPECT_EQ(BuildRequest("/", TProtocolVersion::pv1_0, request, "a=1; b=2"),
            "GET / HTTP/1.0\r\nHost: h\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Framix)\r\nCookie: a=1; b=2\r\n\r\n");
  EXPECT_EQ(request.RawHeaders.Values("cookie"), "a=1; b=2");
}

TEST(PrepareRequest, PortRulesAndKeptUri) {
  TUri kept;
  THttpRequest request;
  PrepareRequest("http://user:pw@h:8080/dir/a.php?x", kept, request);
  // An explicit port that is not the default stays in Host, and the credentials are split out of
  // the URL.
  EXPECT_EQ(request.Host, "h:8080");
  EXPECT_EQ(request.Username, "user");
  EXPECT_EQ(request.Password, "pw");

  // A relative URL continues from the kept host, port and directory.
  PrepareRequest("sub/b.php", kept, request);
  // "sub/b.php" joins the kept directory "/dir/", while a leading slash replaces the directory.
  EXPECT_EQ(RequestTarget(kept, false), "/dir/sub/b.php");
  EXPECT_EQ(request.Host, "h:8080");
  PrepareRequest("/c.php", kept, request);
  EXPECT_EQ(RequestTarget(kept, false), "/c.php");

  // A URL naming its host without a port gets the protocol's port back (see
  // HttpChoices.Table for why a kept 8080 does not stay).
  PrepareRequest("http://other/x", kept, request);
  // A new host without a port resets the kept port to the protocol's, so 8080 from the earlier URL
  // does not carry over.
  EXPECT_EQ(kept.Port, "80");
  EXPECT_EQ(request.Host, "other");

  PrepareRequest("HTTPS://h/x", kept, request);
  // The scheme is matched whatever its case, and Host keeps ":443" for https even though that is
  // its default port.
  EXPECT_EQ(kept.Port, "443");
  EXPECT_EQ(request.Host, "h:443");

  PrepareRequest("ftp://h:21/x", kept, request);
  EXPECT_EQ(request.Host, "h:21");
  // ftp works only with an explicit port; without one no default applies and PrepareRequest
  // throws.
  EXPECT_THROW(PrepareRequest("ftp://h/x", kept, request), EUnknownProtocol);
}

TEST(PrepareRequest, UnknownProtocolHasNoText) {
  TUri kept;
  THttpRequest request;
  try {
    PrepareRequest("gopher://h/x", kept, request);
    FAIL() << "no error";
  } catch (const EUnknownProtocol& e) {
    // The error carries an empty message, so it does not name the scheme it refused.
    EXPECT_STREQ(e.what(), "");
  }
}

TEST(ParsePort, Table) {
  const std::pair<const char*, int> cases[] = {
      {"80", 80}, {"65535", 65535}, {"0", 0},   {"65536", -1},
      {"", -1},   {"8o", -1},       {"-1", -1}, {"000080", 80},
  };
  // Only digits within 0..65535 parse, and leading zeros are allowed. Empty text, a sign, a letter
  // or an overflow all give -1.
  for (const auto& [text, port] : cases) EXPECT_EQ(ParsePort(text), port) << text;
}

}  // namespace
}  // namespace framix::net
