// Reads the input as the reply to one request, as the client does. The first byte says
// how it arrives (in pieces of 1 to 64 bytes), whether tight limits apply and whether a
// redirect is followed. Findings (abort): a result that depends on how the bytes were
// split, a body larger than what arrived or than its limit (the body's, or the error
// text's for a failed reply), any exception other than the client's own; sanitizer
// reports and allocations beyond libFuzzer's limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/ascii_case.h"
#include "net/cookies.h"
#include "net/errors.h"
#include "net/http_reply.h"
#include "net/http_request.h"
#include "net/tcp_connection.h"
#include "net/uri.h"

namespace {

using namespace framix::net;

struct Outcome {
  int code = 0;
  std::string body;
  std::string error;
  std::string cookie;
  std::string redirectRequest;

  bool operator==(const Outcome&) const = default;
};

// A redirect's Location becomes the next request, and Set-Cookie values the next Cookie
// header: both are reply bytes too.
void FollowUp(const THttpResponse& response, Outcome& outcome) {
  TCookieJar jar;
  for (const auto& header : response.RawHeaders.Entries()) {
    if (framix::format::SameTextAscii(header.Name, "Set-Cookie"))
      jar.Store(header.Value, "www.example.org", "/d/x");
  }
  outcome.cookie = jar.CookieHeader("www.example.org", "/d/x");
  if (response.Location.empty()) return;
  TUri kept = TUri::Parse("http://www.example.org/d/x");
  THttpRequest request;
  try {
    PrepareRequest(response.Location, kept, request);
    outcome.redirectRequest =
        BuildRequest(RequestTarget(kept, true), TProtocolVersion::pv1_1, request, outcome.cookie);
  } catch (const EUnknownProtocol&) {
    outcome.redirectRequest = "unknown protocol";
  }
}

Outcome Read(std::string_view reply, std::size_t step, const TReplyLimits& limits, bool follow) {
  TMemoryConnection connection(reply, step);
  Outcome outcome;
  try {
    THttpResponse response;
    ReadReply(connection, limits, follow, response, outcome.body, [&](const THttpResponse& head) {
      outcome.code = head.ResponseCode;
      FollowUp(head, outcome);
    });
    // Whether the connection is kept depends on how far the bytes had arrived, as on a
    // network, so it is exercised but not compared.
    (void)KeepConnection(connection, response);
  } catch (const EHttpProtocolException& e) {
    outcome.code = e.ErrorCode();
    outcome.body = e.ErrorMessage();
    outcome.error = e.what();
  } catch (const ENetException& e) {
    outcome.body.clear();
    outcome.error = e.what();
  }
  return outcome;
}

[[noreturn]] void Finding(const char* what) {
  fprintf(stderr, "finding: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  TReplyLimits limits;
  if (control & 0x80) {
    limits.MaxLineLength = 64;
    limits.MaxHeadSize = 512;
    limits.MaxBodySize = 256;
    limits.MaxErrorBodySize = 128;
  }
  const bool follow = (control & 0x40) != 0;
  const std::size_t step = (control & 0x3F) + 1u;

  const Outcome whole = Read(reply, 0, limits, follow);
  const Outcome pieces = Read(reply, step, limits, follow);
  if (!(whole == pieces)) Finding("the result depends on how the reply was split");
  if (whole.body.size() > reply.size()) Finding("a body larger than the reply");
  if (whole.body.size() > static_cast<std::size_t>(limits.MaxBodySize)) {
    Finding("a body beyond the limit");
  }
  if (!whole.error.empty() &&
      whole.body.size() > static_cast<std::size_t>(limits.MaxErrorBodySize)) {
    Finding("an error text beyond its limit");
  }
  return 0;
}
