// Places where the client deliberately does the sounder thing rather than the most
// literal reading of its rules; each row shows what a literal reading would give.
#include <gtest/gtest.h>

#include <functional>

#include "net/errors.h"
#include "net/http_reply.h"
#include "net/http_request.h"
#include "net/tcp_connection.h"
#include "net/uri.h"
#include "net_test_util.h"

namespace framix::net {
namespace {

// The port and request target of `url` after a request to `before`.
std::string After(const std::string& before, const std::string& url) {
  TUri kept;
  THttpRequest request;
  PrepareRequest(before, kept, request);
  PrepareRequest(url, kept, request);
  return kept.Host + " " + kept.Port + " " + RequestTarget(kept, false);
}

// The body of a chunked reply, then what is left unread on the connection.
std::string Chunked(const std::string& reply) {
  TMemoryConnection connection(reply, 0);
  THttpResponse response;
  std::string body;
  try {
    ReadReplyHead(connection, {}, response);
    ReadReplyBody(connection, response, {}, body);
  } catch (const ENetException& e) {
    return testing::Describe(e);
  }
  return body + " | " + std::string(connection.Pending());
}

TEST(HttpChoices, Table) {
  const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n";
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::string ours;
    std::string literal;
  };
  const Case cases[] = {
      // A URL that names its host without a port means port 80 (also for a followed
      // redirect); only a relative URL keeps the previous request's port.
      {"absolute URL after port 8080", [] { return After("http://h:8080/a", "http://g/x"); },
       "g 80 /x", "g 8080 /x"},
      {"relative URL after port 8080", [] { return After("http://h:8080/a", "/x"); }, "h 8080 /x",
       "h 8080 /x"},
      // A fragment is never sent, wherever its "#" stands, and the authority ends at
      // "?" or "#" as well as "/" (RFC 3986).
      {"# in the path", [] { return After("http://h/", "http://h/a#b/c"); }, "h 80 /a",
       "h 80 /a#b/c"},
      {"# right after the host", [] { return TUri::Parse("http://h#top").Host; }, "h", "h#top"},
      {"? right after the host", [] { return After("http://h/", "http://h?x=1"); }, "h 80 /?x=1",
       "h?x=1 80 /"},
      // Every trailer line is read, so a kept connection stays in step for the next reply.
      {"two trailer lines", [&] { return Chunked(head + "0\r\nT: 1\r\nU: 2\r\n\r\nNEXT"); },
       "a | NEXT", "a | U: 2\r\n\r\nNEXT"},
      // The last chunk has come: the body is whole even if the final line end has not.
      {"close right after the last chunk", [&] { return Chunked(head + "0\r\n"); }, "a | ",
       "EConnClosedGracefully: Connection Closed Gracefully."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.ours) << c.name << "; literal: " << c.literal;
}

}  // namespace
}  // namespace framix::net
