// Runs against the system's own socket layer in both trees: Winsock under Wine and the
// POSIX one natively must report the same numbers and texts. Only outcomes that need no
// name server are asked for: a held port, port 0, and a name the resolver refuses before
// asking anyone (how a name server's answers become texts is scripted in
// socket_io_handler_test.cpp).
#include <gtest/gtest.h>

#include "loopback_server.h"
#include "net/errors.h"
#include "net/socket.h"
#include "net/socket_io_handler.h"
#include "net_test_util.h"

namespace framix::net {
namespace {

TEST(SocketErrors, SameNumbersAndTextsOnEverySystem) {
  const std::string refused = "ESocketError: Socket Error # 10061\r\nConnection refused.";
  const std::string notFound = "ESocketError: Socket Error # 11001\r\nHost not found.";
  const testing::TRefusedPort refusing;
  const int unused = refusing.Port();
  struct Case {
    const char* name;
    std::string host;
    int port;
    int connectTimeoutMs;
    std::string expected;
  };
  const Case cases[] = {
      {"refused", "127.0.0.1", unused, 0, refused},
      {"refused while waiting with a limit", "127.0.0.1", unused, 5000, refused},
      {"a name the resolver refuses", "bad name", 80, 0, notFound},
      {"port 0", "127.0.0.1", 0, 0,
       "ESocketError: Socket Error # 10049\r\nCannot assign requested address."},
  };
  for (const auto& c : cases) {
    TSocketIOHandler handler(AcquireSocketStack());
    std::string outcome;
    try {
      handler.Open(c.host, c.port, c.connectTimeoutMs);
    } catch (const ENetException& e) {
      outcome = testing::Describe(e);
    }
    EXPECT_EQ(outcome, c.expected) << c.name;
  }
}

TEST(SocketErrorText, Table) {
  const std::pair<int, const char*> cases[] = {
      {10035, "Operation would block. "},
      {10053, "Software caused connection abort."},
      {10060, "Connection timed out."},
      {10061, "Connection refused."},
      {10066, "Directory not empty"},
      {11001, "Host not found."},
      {10067, ""},
      {0, ""},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(SocketErrorText(error), text) << error;
  EXPECT_STREQ(ESocketError(kWsaTryAgain).what(), "Socket Error # 11002\r\n");
}

}  // namespace
}  // namespace framix::net
