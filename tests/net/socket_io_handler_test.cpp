/*
 * Drives TSocketIOHandler over a fake socket stack whose answers come from a Script. Each case
 * checks which exception and text a failed step of Open, Receive or Write produces, and whether
 * the handler closes its socket afterwards. FakeStack and every FakeSocket it creates share one
 * Script by reference, so a test sets its errors before the call and reads back what was resolved,
 * connected and closed after it. The Script must therefore outlive the handler and its sockets.
 */
#include "net/socket_io_handler.h"

#include <gtest/gtest.h>

#include <deque>

#include "net/errors.h"
#include "net_test_util.h"

namespace framix::net {
namespace {

using testing::Describe;

// What the fake socket layer answers, and what it saw.
struct Script {
  // A nonzero value makes that step fail with that number; zero lets it succeed.
  int createError = 0;
  int bindError = 0;
  int resolveError = 0;
  int connectError = 0;
  std::deque<int> sendErrors;     // one per send; 0 sends everything
  std::deque<int> receiveErrors;  // one per receive; 0 receives "x"
  // Names are appended in the order they are looked up, so an empty string means no lookup
  // happened.
  std::string resolved;           // names looked up
  TIPv4 connectedTo{};
  int connectedPort = 0;
  bool closed = false;
};

class FakeSocket final : public TSocketHandle {
 public:
  explicit FakeSocket(Script& script) : s_(script) {}
  // Like the real handles: released means closed.
  ~FakeSocket() override { Close(); }
  int Bind(const TIPv4&, std::uint16_t) override { return s_.bindError; }
  int Connect(const TIPv4& address, std::uint16_t port, int) override {
    s_.connectedTo = address;
    s_.connectedPort = port;
    return s_.connectError;
  }
  int Listen() override { return 0; }
  // Both always fail with 10045, because the handler under test only connects.
  int Accept(std::unique_ptr<TSocketHandle>&) override { return 10045; }
  int LocalPort(std::uint16_t&) override { return 10045; }
  // A send takes either everything or, on a scripted error, nothing at all.
  int Send(const char*, std::size_t size, std::size_t& sent) override {
    const int error = Next(s_.sendErrors);
    sent = error ? 0 : size;
    return error;
  }
  // Each successful receive returns exactly one byte, 'x', whatever the buffer size or timeout.
  int Receive(char* data, std::size_t, int, std::size_t& received) override {
    const int error = Next(s_.receiveErrors);
    received = error ? 0 : 1;
    if (!error) data[0] = 'x';
    return error;
  }
  void Close() override { s_.closed = true; }

 private:
  // An empty queue means success, so a case lists only the failures it needs.
  static int Next(std::deque<int>& errors) {
    if (errors.empty()) return 0;
    const int error = errors.front();
    errors.pop_front();
    return error;
  }
  Script& s_;
};

class FakeStack final : public TSocketStack {
 public:
  explicit FakeStack(Script& script) : s_(script) {}
  // A failed creation returns nullptr, so closed stays false; that is why the check in
  // OpenFailures excuses kCreate.
  std::unique_ptr<TSocketHandle> CreateSocket(int& error) override {
    error = s_.createError;
    return error ? nullptr : std::make_unique<FakeSocket>(s_);
  }
  int Resolve(const std::string& name, TIPv4& address) override {
    s_.resolved += name;
    address = {192, 0, 2, 7};
    return s_.resolveError;
  }

 private:
  Script& s_;
};

// Bind error 10048 gets its own class, while any other bind error becomes a generic ESocketError.
// An empty host, port 0 and port 65536 fail with no scripted error at all, with 11001 and 10049.
// The message for 11002 has no text after the line break.
TEST(TSocketIOHandler, OpenFailures) {
  enum Step { kNone, kCreate, kBind, kResolve, kConnect };
  struct Case {
    const char* name;
    Step failing;
    int error;
    const char* host;
    int port;
    const char* expected;
  };
  const Case cases[] = {
      {"no socket", kCreate, 10024, "h", 80, "EInvalidSocket: Cannot allocate socket."},
      {"address in use", kBind, 10048, "h", 80,
       "ECouldNotBindSocket: Could not bind socket. Address and port are already in use."},
      {"other bind error", kBind, 10013, "h", 80,
       "ESocketError: Socket Error # 10013\r\nAccess denied."},
      {"unknown host", kResolve, 11001, "framix-no-such-host.invalid", 80,
       "ESocketError: Socket Error # 11001\r\nHost not found."},
      {"resolver failing for now", kResolve, 11002, "framix-no-such-host.invalid", 80,
       "ESocketError: Socket Error # 11002\r\n"},
      {"empty host", kNone, 0, "", 80, "ESocketError: Socket Error # 11001\r\nHost not found."},
      {"refused", kConnect, 10061, "h", 80,
       "ESocketError: Socket Error # 10061\r\nConnection refused."},
      {"port 0", kNone, 0, "h", 0,
       "ESocketError: Socket Error # 10049\r\nCannot assign requested address."},
      {"port beyond 65535", kNone, 0, "h", 65536,
       "ESocketError: Socket Error # 10049\r\nCannot assign requested address."},
  };
  for (const auto& c : cases) {
    Script script;
    (c.failing == kCreate    ? script.createError
     : c.failing == kBind    ? script.bindError
     : c.failing == kResolve ? script.resolveError
                             : script.connectError) = c.error;
    // Each case gets a fresh Script, so queued errors and the closed flag never leak into the next
    // case.
    TSocketIOHandler handler(std::make_shared<FakeStack>(script));
    std::string outcome;
    try {
      handler.Open(c.host, c.port);
    } catch (const ENetException& e) {
      outcome = Describe(e);
    }
    EXPECT_EQ(outcome, c.expected) << c.name;
    // After any failure the handler reports itself closed, and any socket it created has been
    // closed; only a failed creation leaves nothing to close.
    EXPECT_FALSE(handler.IsOpen()) << c.name;
    EXPECT_TRUE(script.closed || c.failing == kCreate) << c.name << ": socket left open";
  }
}

// A four-part dotted quad with every part in 0..255, or "LocalHost" in any case, connects without
// Resolve. Three parts, a 256 or a trailing dot fall back to a lookup and so reach the fake
// address.
TEST(TSocketIOHandler, LiteralAddressesNeedNoLookup) {
  const std::pair<const char*, TIPv4> cases[] = {
      {"LocalHost", {127, 0, 0, 1}},   {"10.0.255.3", {10, 0, 255, 3}},
      {"example.org", {192, 0, 2, 7}},  // looked up
      {"1.2.3", {192, 0, 2, 7}},       {"1.2.3.256", {192, 0, 2, 7}},
      {"1.2.3.4.", {192, 0, 2, 7}},
  };
  for (const auto& [host, address] : cases) {
    Script script;
    TSocketIOHandler handler(std::make_shared<FakeStack>(script));
    handler.Open(host, 8080);
    EXPECT_EQ(script.connectedTo, address) << host;
    EXPECT_EQ(script.connectedPort, 8080) << host;
    // resolved stays empty exactly when the connected address differs from the fake lookup's
    // result.
    EXPECT_EQ(script.resolved.empty(), (address != TIPv4{192, 0, 2, 7})) << host;
  }
}

// 10053 and 10058 count as an orderly close only while unread bytes remain. Without unread bytes
// 10053 is an error, 10054 is an error either way, and kReceiveTimedOut becomes EReadTimeout.
TEST(TSocketIOHandler, ReceiveErrors) {
  struct Case {
    int error;
    bool hasUnread;
    const char* outcome;  // "closed", "data" or the error
  };
  const Case cases[] = {
      {0, false, "data"},
      {10053, true, "closed"},
      {10058, true, "closed"},
      {10053, false, "ESocketError: Socket Error # 10053\r\nSoftware caused connection abort."},
      {10054, true, "ESocketError: Socket Error # 10054\r\nConnection reset by peer."},
      {kReceiveTimedOut, true, "EReadTimeout: Read Timeout"},
  };
  for (const auto& c : cases) {
    Script script;
    script.receiveErrors = {c.error};
    TSocketIOHandler handler(std::make_shared<FakeStack>(script));
    handler.Open("h", 80);
    std::string outcome;
    try {
      std::string buffer;
      // A true result means data arrived, and the inner check confirms the single fake byte landed
      // in buffer.
      outcome =
          handler.Receive(buffer, 32768, 0, c.hasUnread) ? buffer == "x" ? "data" : "?" : "closed";
    } catch (const ENetException& e) {
      outcome = Describe(e);
    }
    EXPECT_EQ(outcome, c.outcome) << c.error << (c.hasUnread ? " with unread bytes" : "");
  }
}

// 10054, 10053 and 10058 make the handler close its socket; 10055 throws but leaves the connection
// open. A handler that was never opened throws ENotConnected.
TEST(TSocketIOHandler, SendErrorsThatEndTheConnectionClose) {
  const std::pair<int, bool> cases[] = {
      {10054, false}, {10053, false}, {10058, false}, {10055, true}};
  for (const auto& [error, staysOpen] : cases) {
    Script script;
    script.sendErrors = {error};
    TSocketIOHandler handler(std::make_shared<FakeStack>(script));
    handler.Open("h", 80);
    try {
      handler.Write("GET / HTTP/1.1\r\n\r\n");
      ADD_FAILURE() << error << ": no error";
    } catch (const ESocketError& e) {
      // LastError keeps the scripted number exactly as it was given.
      EXPECT_EQ(e.LastError(), error);
    }
    EXPECT_EQ(handler.IsOpen(), staysOpen) << error;
  }
  Script script;
  TSocketIOHandler closed(std::make_shared<FakeStack>(script));
  EXPECT_THROW(closed.Write("x"), ENotConnected);
}

}  // namespace
}  // namespace framix::net
