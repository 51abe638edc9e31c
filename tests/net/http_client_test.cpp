/*
 * Drives THttpClient::Get end to end in two ways. One is a loopback server that records each
 * request and plays scripted replies. The other is a fake socket stack whose peer keeps its own
 * clock, so timeouts can be measured exactly. Fetch turns each outcome into a Result holding the
 * body, or the exception's description, code and error text, and the tables compare that result
 * and the exact request bytes. TimedPeer is shared by socket, stack and client: the socket logs
 * each wait and moves the peer's clock, and the client reads the time from that clock, so
 * FetchTimed can tell how long a Get waited.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "loopback_server.h"
#include "net/errors.h"
#include "net/socket.h"
#include "net_test_util.h"

namespace framix::net {
namespace {

using testing::Describe;
using testing::TLoopbackServer;
using testing::TScriptedConnection;

// The request the client sends for `target` to the loopback server.
std::string DirectRequest(const TLoopbackServer& server, const std::string& target) {
  // The exact bytes sent with the default request settings, in this header order; Host carries the
  // loopback server's port.
  return "GET " + target + " HTTP/1.1\r\nContent-Type: text/html\r\nHost: 127.0.0.1:" +
         std::to_string(server.Port()) +
         "\r\nAccept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Framix)\r\n\r\n";
}

// What one Get produced, compared field by field. A protocol error fills code and errorText from
// the exception; any other network error fills only error.
struct Result {
  std::string body;
  std::string error;  // "Class: message", empty on success
  int code = 0;       // of a protocol error
  std::string errorText;

  bool operator==(const Result&) const = default;
};

// Lets gtest print both sides of a failed Result comparison.
std::ostream& operator<<(std::ostream& out, const Result& r) {
  return out << "{\"" << r.body << "\", \"" << r.error << "\", " << r.code << ", \"" << r.errorText
             << "\"}";
}

// Fetches url with a fresh client; a time limit turns a client that would wait forever
// into a failing test.
Result Fetch(const std::string& url, void (*setup)(THttpClient&) = nullptr) {
  Result result;
  THttpClient client;
  client.ReadTimeout = 10000;
  // setup runs after the default timeout is set, so a test can override it (for example
  // ReadTimeout = 100).
  if (setup) setup(client);
  try {
    result.body = client.Get(url);
  } catch (const EHttpProtocolException& e) {
    result.error = Describe(e);
    result.code = e.ErrorCode();
    result.errorText = e.ErrorMessage();
  } catch (const ENetException& e) {
    result.error = Describe(e);
  }
  return result;
}

// A peer on a clock of the test's own: every wait the client asks of the socket layer
// passes on that clock at once, so how long the client waited is exact on any machine.
// The peer sends `reply` to the first receive, then `drip` one byte each dripIntervalMs,
// then nothing.
struct TimedPeer {
  // Handed to the first Receive, cut to the caller's buffer size; when empty, even the first
  // receive falls through to drip or timeout.
  std::string reply;
  std::string drip;
  int dripIntervalMs = 0;
  // The peer's clock, starting at the clock's zero point and moved only by TimedSocket::Receive;
  // TimedClient::Now returns it.
  TTcpConnection::TClock::time_point now{};
  // The waits the client asked for, in milliseconds (0: without limit).
  std::vector<int> connectWaits{};
  std::vector<int> receiveWaits{};
};

constexpr int kNotSupported = 10045;  // WSAEOPNOTSUPP

// A socket handle that never touches the network: Connect and Send succeed at once, the listening
// calls are refused, and Receive plays the peer's script while recording each wait.
class TimedSocket final : public TSocketHandle {
 public:
  explicit TimedSocket(TimedPeer& peer) : peer_(peer) {}
  int Bind(const TIPv4&, std::uint16_t) override { return 0; }
  int Connect(const TIPv4&, std::uint16_t, int timeoutMs) override {
    // Recorded so a test can check that connect was given what was left of the total limit.
    peer_.connectWaits.push_back(timeoutMs);
    return 0;
  }
  int Listen() override { return kNotSupported; }
  int Accept(std::unique_ptr<TSocketHandle>&) override { return kNotSupported; }
  int LocalPort(std::uint16_t&) override { return kNotSupported; }
  int Send(const char*, std::size_t size, std::size_t& sent) override {
    sent = size;
    return 0;
  }
  int Receive(char* data, std::size_t size, int timeoutMs, std::size_t& received) override {
    peer_.receiveWaits.push_back(timeoutMs);
    received = 0;
    // Only the first call delivers reply, because replied_ is set whatever size was copied.
    if (!replied_ && !peer_.reply.empty()) {
      replied_ = true;
      received = std::min(size, peer_.reply.size());
      std::copy_n(peer_.reply.data(), received, data);
      return 0;
    }
    // With nothing left to send, a wait without limit would never end, so the test fails and
    // kWsaEConnAborted is returned instead of hanging.
    if (timeoutMs <= 0) {
      ADD_FAILURE() << "a wait without limit on a peer that sends nothing more";
      return kWsaEConnAborted;
    }
    // A drip byte comes only if the client would wait at least one interval, and the clock moves
    // by just that interval: with an interval of 400 and a wait of 2000, one byte arrives and 400
    // ms pass.
    if (dripped_ < peer_.drip.size() && timeoutMs >= peer_.dripIntervalMs) {
      peer_.now += std::chrono::milliseconds(peer_.dripIntervalMs);
      data[0] = peer_.drip[dripped_++];
      received = 1;
      return 0;
    }
    // Otherwise the whole wait passes on the peer's clock and the receive reports a timeout, which
    // is how the client sees its timer expire.
    peer_.now += std::chrono::milliseconds(timeoutMs);
    return kReceiveTimedOut;
  }
  void Close() override {}

 private:
  TimedPeer& peer_;
  // replied_ makes reply a one-time delivery; dripped_ is the index of the next drip byte.
  bool replied_ = false;
  std::size_t dripped_ = 0;
};

// Hands each new socket the same peer. Resolve fails for any name, so FetchTimed uses a numeric
// address.
class TimedStack final : public TSocketStack {
 public:
  explicit TimedStack(TimedPeer& peer) : peer_(peer) {}
  std::unique_ptr<TSocketHandle> CreateSocket(int& error) override {
    error = 0;
    return std::make_unique<TimedSocket>(peer_);
  }
  int Resolve(const std::string&, TIPv4&) override { return kWsaHostNotFound; }

 private:
  TimedPeer& peer_;
};

// Replaces the client's clock with the peer's, so every deadline the client computes runs on the
// same time the socket moves.
class TimedClient final : public THttpClient {
 public:
  explicit TimedClient(TimedPeer& peer)
      : THttpClient(std::make_shared<TimedStack>(peer)), peer_(peer) {}
  TClock::time_point Now() const override { return peer_.now; }

 private:
  TimedPeer& peer_;
};

struct TimedResult {
  std::string error;
  std::chrono::milliseconds waited{};
};

// Unlike Fetch, setup is required. waited is the time that passed on the peer's clock during Get,
// whether Get returned or threw an ENetException.
TimedResult FetchTimed(TimedPeer& peer, void (*setup)(THttpClient&)) {
  TimedClient client(peer);
  setup(client);
  const auto start = peer.now;
  TimedResult result;
  try {
    client.Get("http://127.0.0.1:8080/");
  } catch (const ENetException& e) {
    result.error = Describe(e);
  }
  result.waited = std::chrono::duration_cast<std::chrono::milliseconds>(peer.now - start);
  return result;
}

// 26 letters, so the chunk size 1a (hexadecimal for 26) in the table covers them exactly.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";

TEST(HttpClient, RepliesFromLoopbackServer) {
  struct Case {
    const char* name;
    std::string reply;
    Result expected;
  };
  const std::string tooLong = "EReadLnMaxLineLengthExceeded: Max line length exceeded.";
  // Redirects are not followed here, so a 3xx, or a 200 with Location, becomes a protocol error
  // carrying the body as error text. A short Content-Length body still succeeds.
  // EHttpMalformedReply arrives with code 200, so it reaches Fetch's protocol-error handler.
  const Case cases[] = {
      {"200", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", {"hello", "", 0, ""}},
      {"100 then 200",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
       {"ok", "", 0, ""}},
      {"200 with Location",
       "HTTP/1.1 200 OK\r\nLocation: http://elsewhere/\r\nContent-Length: 2\r\n\r\nok",
       {"", "EHttpProtocolException: HTTP/1.1 200 OK", 200, "ok"}},
      {"301",
       "HTTP/1.1 301 Moved Permanently\r\nLocation: /new\r\nContent-Length: 5\r\n\r\nmoved",
       {"", "EHttpProtocolException: HTTP/1.1 301 Moved Permanently", 301, "moved"}},
      {"302",
       "HTTP/1.1 302 Found\r\nContent-Length: 4\r\n\r\nsee!",
       {"", "EHttpProtocolException: HTTP/1.1 302 Found", 302, "see!"}},
      {"404",
       "HTTP/1.1 404 Not Found\r\n\r\n<h1>No</h1>",
       {"", "EHttpProtocolException: HTTP/1.1 404 Not Found", 404, "<h1>No</h1>"}},
      {"until close",
       "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhttp://x/of.zip;1;s1",
       {"http://x/of.zip;1;s1", "", 0, ""}},
      {"chunked 1a and 0",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + kAlphabet + "\r\n0\r\n\r\n",
       {kAlphabet, "", 0, ""}},
      {"status line over 16384",
       "HTTP/1.1 200 " + std::string(20000, 'x') + "\r\n\r\n",
       {"", tooLong, 0, ""}},
      {"header line over 16384",
       "HTTP/1.1 200 OK\r\nX-Big: " + std::string(16384, 'x') + "\r\n\r\n",
       {"", tooLong, 0, ""}},
      {"Content-Length larger than what arrives",
       "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial",
       {"partial", "", 0, ""}},
      {"headers cut by close",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",
       {"", "ENetException: Undefined situation", 0, ""}},
      {"closed without a reply",
       "",
       {"", "EConnClosedGracefully: Connection Closed Gracefully.", 0, ""}},
      {"chunk size beyond 64 bits",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1ffffffffffffffff\r\n",
       {"", "EHttpMalformedReply: Invalid chunk size.", 200, ""}},
  };
  for (const auto& c : cases) {
    // A fresh server for each case, with one scripted connection holding this single reply.
    TLoopbackServer server({{{c.reply}}});
    const Result result = Fetch(server.Url("/_tools/updater2.php?sid=86387&r=6&ssid="));
    EXPECT_EQ(result, c.expected) << c.name;
    // Exactly one request in every case: nothing was retried or followed, even after an error.
    ASSERT_EQ(server.Requests().size(), 1u) << c.name;
    EXPECT_EQ(server.Requests()[0],
              DirectRequest(server, "/_tools/updater2.php?sid=86387&r=6&ssid="))
        << c.name;
  }
}

TEST(HttpClient, BookmarkIsCutAndBackslashSentAsSlash) {
  TLoopbackServer server({{{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}}});
  const Result result = Fetch(server.Url("/q.php?a=b\\c&d=1#e=2"));
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(server.Requests().at(0), DirectRequest(server, "/q.php?a=b/c&d=1"));
}

TEST(HttpClient, ProxyGetsAbsoluteUrlWithPort) {
  TLoopbackServer proxy({{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}}});
  // static because Fetch takes a plain function pointer, which only a lambda without captures
  // converts to, so the port cannot be captured.
  static int proxyPort;
  proxyPort = proxy.Port();
  const Result result =
      Fetch("http://www.example.org/_tools/updater2.php?sid=1#x", [](THttpClient& c) {
        c.ProxyParams.ProxyServer = "LocalHost";
        c.ProxyParams.ProxyPort = proxyPort;
      });
  EXPECT_EQ(result.body, "ok");
  // To a proxy the request line carries the absolute URL, with the default port 80 spelled out and
  // the fragment cut, while Host keeps the bare name.
  EXPECT_EQ(proxy.Requests().at(0),
            "GET http://www.example.org:80/_tools/updater2.php?sid=1 HTTP/1.1\r\n"
            "Content-Type: text/html\r\nHost: www.example.org\r\nAccept: text/html, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Framix)\r\n\r\n");
}

TEST(HttpClient, ConnectionRefused) {
  const testing::TRefusedPort refusing;
  const Result result = Fetch(refusing.Url("/"));
  EXPECT_EQ(result.error, "ESocketError: Socket Error # 10061\r\nConnection refused.");
}

TEST(HttpClient, HttpsIsRefusedBeforeConnecting) {
  // Nothing listens there: a connect attempt would fail differently.
  const testing::TRefusedPort refusing;
  const std::string port = std::to_string(refusing.Port());
  // The scheme is matched in any case: uppercase HTTPS is refused the same way.
  for (const std::string& url :
       {"https://127.0.0.1:" + port + "/", "HTTPS://127.0.0.1:" + port + "/x"}) {
    EXPECT_EQ(Fetch(url).error, "EIOHandlerPropInvalid: IOHandler value is not valid") << url;
  }
}

TEST(HttpClient, KeepsConnectionAndCookiesBetweenRequests) {
  // Two scripted connections. The first serves /a and /b and then closes, as /b's reply says; the
  // second serves /c's 404 and then /d's HTTP/1.0 reply.
  TLoopbackServer server({
      {{"HTTP/1.1 200 OK\r\nSet-Cookie: sid=42; Path=/\r\nContent-Length: 1\r\n\r\na",
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\nb"}},
      {{"HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\nc", "HTTP/1.0 200 OK\r\n\r\nd"}},
  });
  std::vector<std::string> bodies;
  {
    THttpClient client;
    client.ReadTimeout = 10000;
    bodies.push_back(client.Get(server.Url("/a")));
    bodies.push_back(client.Get(server.Url("/b")));
    try {
      client.Get(server.Url("/c"));  // on a new connection: /b said "close"
    } catch (const EHttpProtocolException& e) {
      bodies.push_back(e.ErrorMessage());
    }
    bodies.push_back(client.Get(server.Url("/d")));  // the 404 left the connection usable
  }
  EXPECT_EQ(bodies, (std::vector<std::string>{"a", "b", "c", "d"}));
  // Two accepts: /a and /b shared one connection, and /d reused the one /c opened.
  EXPECT_EQ(server.Accepted(), 2);
  const auto& requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  // The first request has no cookie yet; each later one, also on the new connection, sends the
  // cookie stored from /a's Set-Cookie.
  EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos);
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_NE(requests[i].find("\r\nCookie: sid=42\r\n\r\n"), std::string::npos) << requests[i];
  }
}

TEST(HttpClient, FollowsRedirectsOnlyWhenAsked) {
  TLoopbackServer server(
      {{{"HTTP/1.1 302 Found\r\nLocation: /next.php\r\nContent-Length: 3\r\n\r\nabc",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nhere"}}});
  const Result result =
      Fetch(server.Url("/first.php"), [](THttpClient& c) { c.HandleRedirects = true; });
  EXPECT_EQ(result.body, "here");
  ASSERT_EQ(server.Requests().size(), 2u);
  // The followed request takes its target from Location and sends the same headers as a direct
  // one.
  EXPECT_EQ(server.Requests()[1], DirectRequest(server, "/next.php"));
}

TEST(HttpClient, RedirectMaximumEndsALoop) {
  const std::string loop = "HTTP/1.1 301 Moved\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n";
  // With RedirectMaximum 2 the client sends the first request and two redirected ones, then
  // surfaces the third 301 as a protocol error instead of following it.
  TLoopbackServer server({{{loop, loop, loop}}});
  const Result result = Fetch(server.Url("/"), [](THttpClient& c) {
    c.HandleRedirects = true;
    c.RedirectMaximum = 2;
  });
  EXPECT_EQ(result.error, "EHttpProtocolException: HTTP/1.1 301 Moved");
  EXPECT_EQ(server.Requests().size(), 3u);
}

// The whole error body has 2 s to arrive: one that never comes, and one dripping a byte
// every 400 ms that would be whole after 4 s.
TEST(HttpClient, ErrorBodyMustArriveWithinTwoSeconds) {
  const std::string head = "HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\n";
  struct Case {
    const char* name;
    std::string reply;
    std::string drip;
  };
  const Case cases[] = {
      {"silent", head + "abc", ""},
      {"dripping", head, "abcdefghij"},
  };
  for (const auto& c : cases) {
    // ReadTimeout 0 sets no per-read limit, so only the 2 s allowance for the error body can end
    // each case; silent gets "abc" with the head and the other 7 bytes never come.
    TimedPeer peer{c.reply, c.drip, 400};
    const TimedResult result =
        FetchTimed(peer, [](THttpClient& client) { client.ReadTimeout = 0; });
    EXPECT_EQ(result.error, "EReadTimeout: Read Timeout") << c.name;
    // Both cases end at exactly 2000 ms on the peer's clock, although the dripping body would need
    // 4000 ms.
    EXPECT_EQ(result.waited, std::chrono::milliseconds(2000)) << c.name;
  }
}

// With nothing but the defaults, a peer that sends without end meets a cap: the body's,
// or the smaller one of a failed reply's text.
TEST(HttpClient, EndlessBodyStopsAtTheDefaultCap) {
  struct Case {
    const char* head;
    const char* error;
  };
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\n", "EReplyTooLarge: Reply body too large."},
      {"HTTP/1.0 404 Not Found\r\n\r\n", "EReplyTooLarge: Reply error text too large."},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffff\r\n",
       "EReplyTooLarge: Reply body too large."},
  };
  for (const auto& c : cases) {
    // Endless keeps the connection sending after the head, so only a size cap can end the read.
    TScriptedConnection endless{{c.head}};
    endless.Endless = true;
    TLoopbackServer server({endless});
    THttpClient client;
    // 16 << 20 is 16777216 bytes and 64 << 10 is 65536. The chunk size 7fffffff (2147483647) is
    // over the first cap.
    EXPECT_EQ(client.MaxBodySize, 16 << 20);
    EXPECT_EQ(client.MaxErrorBodySize, 64 << 10);
    std::string error;
    try {
      client.Get(server.Url("/"));
    } catch (const ENetException& e) {
      error = Describe(e);
    }
    EXPECT_EQ(error, c.error) << c.head;
  }
}

TEST(HttpClient, BodyLimit) {
  TLoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'z')}}});
  // The cap also holds for a body with no length that is read until close: 100000 bytes against
  // 4096.
  const Result result = Fetch(server.Url("/"), [](THttpClient& c) { c.MaxBodySize = 4096; });
  EXPECT_EQ(result.error, "EReplyTooLarge: Reply body too large.");
}

TEST(HttpClient, TotalTimeoutBoundsTheWholeRequest) {
  // A server that takes the request and never answers: connecting and reading are both
  // given what is left of the second.
  TimedPeer silent;
  const TimedResult result = FetchTimed(silent, [](THttpClient& c) {
    c.ReadTimeout = 0;
    c.TotalTimeout = 1000;
  });
  EXPECT_EQ(result.error, "EReadTimeout: Read Timeout");
  // Connecting takes no time on the peer's clock, so both the connect and the single receive were
  // given the full 1000 ms, and the receive's timeout used all of it.
  EXPECT_EQ(result.waited, std::chrono::milliseconds(1000));
  EXPECT_EQ(silent.connectWaits, std::vector<int>{1000});
  EXPECT_EQ(silent.receiveWaits, std::vector<int>{1000});

  // Within the limit, connecting (with its own wait) and reading work as without one;
  // the limit is per Get, not kept for the next.
  TLoopbackServer server({{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
                            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}}});
  THttpClient client;
  client.TotalTimeout = 5000;
  EXPECT_EQ(client.Get(server.Url("/a")), "ok");
  EXPECT_EQ(client.Get(server.Url("/b")), "ok");
  // Deadline is set only during a Get and is cleared again even after a success.
  EXPECT_FALSE(client.Deadline.has_value());
  const testing::TRefusedPort refusing;
  // With a total limit set, a refused connection still reports the socket error, not a timeout.
  const Result refused = Fetch(refusing.Url("/"), [](THttpClient& c) { c.TotalTimeout = 5000; });
  EXPECT_EQ(refused.error, "ESocketError: Socket Error # 10061\r\nConnection refused.");
}

// The waits above pass on the test's clock; the real socket layer must end its own the same
// way. Only the outcome is asserted: a silent peer never sends, however slow the machine.
TEST(HttpClient, ReadTimeoutEndsAWaitOnARealSocket) {
  TLoopbackServer silent({{{""}, false}});
  const Result result = Fetch(silent.Url("/"), [](THttpClient& c) { c.ReadTimeout = 100; });
  EXPECT_EQ(result.error, "EReadTimeout: Read Timeout");
}

TEST(HttpClient, Defaults) {
  THttpClient client;
  EXPECT_EQ(client.Port, 80);
  EXPECT_EQ(client.ProtocolVersion, TProtocolVersion::pv1_1);
  EXPECT_FALSE(client.HandleRedirects);
  EXPECT_EQ(client.RedirectMaximum, 15);
  EXPECT_EQ(client.AuthRetries, 3);
  EXPECT_TRUE(client.AllowCookies);
  // hoForceEncodeParams is the only option flag set by default.
  EXPECT_EQ(client.HTTPOptions, hoForceEncodeParams);
  EXPECT_EQ(client.ReadTimeout, 0);
  // The line limit that the loopback table's over-16384 status and header lines exceed.
  EXPECT_EQ(client.MaxLineLength, 16384u);
  EXPECT_EQ(client.TotalTimeout, 0);
  EXPECT_EQ(client.RecvBufferSize, 32768u);
  EXPECT_EQ(client.ProxyParams.ProxyServer, "");
  EXPECT_EQ(client.ProxyParams.ProxyPort, 0);
  EXPECT_EQ(client.Request.Accept, "text/html, */*");
  EXPECT_EQ(client.Request.UserAgent, "Mozilla/3.0 (compatible; Framix)");
  EXPECT_EQ(client.Request.ContentType, "text/html");
  EXPECT_EQ(client.Request.ContentLength, -1);
}

}  // namespace
}  // namespace framix::net
