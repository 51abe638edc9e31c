/*
 * Reads one HTTP reply from a TTcpConnection and decides what it means for the request.
 * ReadReplyHead collects the status line and headers within MaxHeadSize and skips 100 replies.
 * DecideReply sorts the head into body, redirect, protocol error or undefined. FinishReply reads
 * the body through one of three framings, bounded by the success cap or the error cap, and raises
 * the protocol error with the body as its text. KeepConnection then tells whether the connection
 * is still in step for reuse.
 */
#include "net/http_reply.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "format/ascii_case.h"
#include "net/errors.h"

namespace framix::net {
namespace {

// What a header line costs beyond its bytes: its entry in the header list.
constexpr std::size_t kLineOverhead = 32;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

[[noreturn]] void HeadTooLarge() {
  throw EReplyTooLarge("Reply headers too large.");
}

// The rules one body is read by: the limits, and which of the two body caps applies.
struct BodyRules {
  // Held by reference, so a BodyRules must not outlive the TReplyLimits it was made from.
  const TReplyLimits& limits;
  std::int64_t maxSize;  // below 0: no limit
  const char* tooLarge;
};

BodyRules SuccessBody(const TReplyLimits& limits) {
  return {limits, limits.MaxBodySize, "Reply body too large."};
}

BodyRules ErrorBody(const TReplyLimits& limits) {
  return {limits, limits.MaxErrorBodySize, "Reply error text too large."};
}

// Throws unless count more bytes still fit the body's cap; checked before anything is
// taken, so a size the peer merely claims is never allocated.
void CheckFits(const std::string& body, std::uint64_t count, const BodyRules& rules) {
  if (rules.maxSize < 0) return;
  const auto limit = static_cast<std::uint64_t>(rules.maxSize);
  // Written so nothing wraps: with a cap of 100 and 90 bytes held, 10 more pass and 11 throw. The
  // first test catches a body already past the cap, for which limit minus size would wrap.
  if (body.size() > limit || count > limit - body.size()) throw EReplyTooLarge(rules.tooLarge);
}

// Takes up to count bytes; stops early when the peer closes.
void ReadExact(TTcpConnection& connection, std::uint64_t count, const BodyRules& rules,
               std::string& body) {
  CheckFits(body, count, rules);
  for (;;) {
    const std::string_view pending = connection.Pending();
    // Takes only what is buffered, up to what is still owed, so bytes of a following reply stay in
    // the buffer.
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(count, pending.size()));
    body.append(pending.substr(0, take));
    connection.Take(take);
    count -= take;
    // A peer that closes early ends the body short, without an error.
    if (count == 0 || connection.PeerClosed()) return;
    connection.ReceiveMore();
  }
}

void ReadUntilClose(TTcpConnection& connection, const BodyRules& rules, std::string& body) {
  for (;;) {
    const std::string_view pending = connection.Pending();
    CheckFits(body, pending.size(), rules);
    body.append(pending);
    connection.Take(pending.size());
    if (connection.PeerClosed()) return;
    connection.ReceiveMore();
  }
}

void ReadChunked(TTcpConnection& connection, const THttpResponse& response, const BodyRules& rules,
                 std::string& body) {
  const TReplyLimits& limits = rules.limits;
  for (;;) {
    const std::string line = connection.ReadLn(limits.MaxLineLength);
    std::int64_t size = 0;
    if (!ParseChunkSize(line, size)) {
      throw EHttpMalformedReply("Invalid chunk size.", response.ResponseCode);
    }
    if (size == 0) break;
    ReadExact(connection, static_cast<std::uint64_t>(size), rules, body);
    connection.ReadLn(limits.MaxLineLength);  // the line end after the data
  }
  // Every trailer line up to the empty line, not just one: otherwise the rest would be
  // read as the next reply on a kept connection. A peer that closes right after the last
  // chunk has still sent the whole body, so that is no failure.
  std::size_t trailerSize = 0;
  std::string line;
  while (connection.TryReadLn(line, limits.MaxLineLength) && !line.empty()) {
    // Trailer lines count against MaxHeadSize just as header lines do, each with kLineOverhead
    // added.
    trailerSize += line.size() + kLineOverhead;
    if (trailerSize > limits.MaxHeadSize) HeadTooLarge();
  }
}

void ReadBody(TTcpConnection& connection, const THttpResponse& response, const BodyRules& rules,
              std::string& body) {
  // Content-Length wins over chunked when both are present. Without chunked, a length of exactly 0
  // reads nothing, while -1 (absent or not a number) reads until close.
  if (response.ContentLength > 0) {
    ReadExact(connection, static_cast<std::uint64_t>(response.ContentLength), rules, body);
  } else if (response.TransferEncoding.find("chunked") != std::string::npos) {
    ReadChunked(connection, response, rules, body);
  } else if (response.ContentLength < 0) {
    ReadUntilClose(connection, rules, body);
  }
}

[[noreturn]] void RaiseProtocolError(TTcpConnection& connection, const THttpResponse& response,
                                     const TReplyLimits& limits) {
  // Puts back the caller's read timeout and deadline on every exit, including the throw that
  // always ends this function, so the shorter limits cover only this body.
  struct RestoreTimeouts {
    TTcpConnection& connection;
    int readTimeout;
    std::optional<TTcpConnection::TClock::time_point> deadline;
    ~RestoreTimeouts() {
      connection.ReadTimeout = readTimeout;
      connection.Deadline = deadline;
    }
  } restore{connection, connection.ReadTimeout, connection.Deadline};
  // One limit for the whole body: a peer that drips a byte now and then must not keep
  // the request alive.
  const auto deadline = connection.Now() + std::chrono::milliseconds(kProtocolErrorReadTimeout);
  connection.ReadTimeout = kProtocolErrorReadTimeout;
  // Takes the earlier of the two: with 500 ms of TotalTimeout left, the error body gets 500 ms,
  // not 2000.
  connection.Deadline = connection.Deadline ? std::min(*connection.Deadline, deadline) : deadline;
  std::string body;
  ReadBody(connection, response, ErrorBody(limits), body);
  throw EHttpProtocolException(response.ResponseText, response.ResponseCode, std::move(body));
}

}  // namespace

int ParseStatusCode(std::string_view statusLine) {
  const std::size_t space = statusLine.find(' ');
  if (space == std::string_view::npos) return -1;
  std::string_view token = statusLine.substr(space + 1);
  // "HTTP/1.1 404 Not Found" gives "404"; "HTTP/1.1 200" without a reason phrase also works,
  // because find returns npos and substr keeps the rest.
  token = token.substr(0, token.find(' '));
  if (token.empty() || token.size() > 9) return -1;
  int code = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return -1;
    code = code * 10 + (c - '0');
  }
  return code;
}

TNumberParse ParseContentLength(std::string_view text, std::int64_t& value) {
  text = Trim(text);
  bool negative = false;
  // One sign is accepted: "-5" parses as -5, which later reads the body until close, just as an
  // absent length does.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return TNumberParse::kNotANumber;
  std::int64_t result = 0;
  bool overflow = false;
  for (const char c : text) {
    if (c < '0' || c > '9') return TNumberParse::kNotANumber;
    const int digit = c - '0';
    // Overflow is only flagged and the loop goes on, so a long run of digits ending in "x" is
    // still reported as not a number.
    if (result > (kInt64Max - digit) / 10) overflow = true;
    if (!overflow) result = result * 10 + digit;
  }
  if (overflow) return TNumberParse::kOverflow;
  value = negative ? -result : result;
  return TNumberParse::kNumber;
}

bool ParseChunkSize(std::string_view line, std::int64_t& size) {
  // Anything from the first space, tab or semicolon on is ignored: "1A;name=v" reads as 26.
  line = line.substr(0, line.find_first_of(" \t;"));
  if (line.empty()) return false;
  std::int64_t result = 0;
  for (const char c : line) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    // Refused before multiplying: sixteen F digits fail, while 7 followed by fifteen F digits is
    // accepted.
    if (result > (kInt64Max - digit) / 16) return false;
    result = result * 16 + digit;
  }
  size = result;
  return true;
}

void ReadReplyHead(TTcpConnection& connection, const TReplyLimits& limits,
                   THttpResponse& response) {
  for (;;) {
    // A fresh reply on each round keeps the headers of a skipped 100 out of the result; response
    // is written only once a full head has been parsed.
    THttpResponse reply;
    reply.ResponseText = connection.ReadLn(limits.MaxLineLength);
    std::size_t headSize = reply.ResponseText.size();
    std::string line;
    while (connection.TryReadLn(line, limits.MaxLineLength) && !line.empty()) {
      headSize += line.size() + kLineOverhead;
      if (headSize > limits.MaxHeadSize) HeadTooLarge();
      reply.RawHeaders.AddLine(line);
    }
    reply.ResponseCode = ParseStatusCode(reply.ResponseText);
    // A 100 restarts the loop to read the reply that follows it. Other 1xx codes go on and later
    // fail as protocol errors, unless they carry a Location.
    if (reply.ResponseCode == 100) continue;

    const THeaderList& headers = reply.RawHeaders;
    reply.Location = headers.Values("Location");
    reply.Connection = headers.Values("Connection");
    reply.ProxyConnection = headers.Values("Proxy-Connection");
    reply.TransferEncoding = headers.Values("Transfer-Encoding");
    std::int64_t length = -1;
    // An absent or non-numeric header leaves -1. Only an overflowing value is fatal.
    switch (ParseContentLength(headers.Values("Content-Length"), length)) {
      case TNumberParse::kNumber:
        reply.ContentLength = length;
        break;
      case TNumberParse::kNotANumber:
        break;
      case TNumberParse::kOverflow:
        throw EHttpMalformedReply("Invalid Content-Length.", reply.ResponseCode);
    }
    response = std::move(reply);
    return;
  }
}

void ReadReplyBody(TTcpConnection& connection, const THttpResponse& response,
                   const TReplyLimits& limits, std::string& body) {
  ReadBody(connection, response, SuccessBody(limits), body);
}

TReplyAction DecideReply(const THttpResponse& response, bool connectionOpen) {
  const int code = response.ResponseCode;
  // Any Location makes a reply a redirect, even a 200. A 304 is excluded here and then fails as a
  // protocol error, since it lies outside 2xx.
  if ((code >= 300 && code <= 399 && code != 304) || !response.Location.empty()) {
    return TReplyAction::kRedirect;
  }
  // 401 and 407 too: there is no authorization handler to answer them.
  if (code < 200 || code > 299) return TReplyAction::kProtocolError;
  // A 2xx, even a 204, on a connection that can no longer give bytes yields kUndefined.
  if (!connectionOpen) return TReplyAction::kUndefined;
  return code == 204 ? TReplyAction::kNoBody : TReplyAction::kReadBody;
}

TReplyEnd FinishReply(TTcpConnection& connection, const THttpResponse& response,
                      const TReplyLimits& limits, bool followRedirect, std::string& body) {
  switch (DecideReply(response, connection.Readable())) {
    case TReplyAction::kReadBody:
      ReadReplyBody(connection, response, limits, body);
      return TReplyEnd::kBody;
    case TReplyAction::kNoBody:
      return TReplyEnd::kBody;
    case TReplyAction::kRedirect:
      // With following off, or without a Location, a redirect raises the protocol error with its
      // body as the text.
      if (followRedirect && !response.Location.empty()) {
        std::string dropped;
        // The redirect's body is read and dropped so that the connection stands at the start of
        // the next reply; it counts against MaxBodySize.
        ReadReplyBody(connection, response, limits, dropped);
        return TReplyEnd::kRedirect;
      }
      // RaiseProtocolError never returns, so control does not fall into the next case.
      RaiseProtocolError(connection, response, limits);
    case TReplyAction::kProtocolError:
      RaiseProtocolError(connection, response, limits);
    case TReplyAction::kUndefined:
      break;
  }
  throw ENetException("Undefined situation");
}

TReplyEnd ReadReply(TTcpConnection& connection, const TReplyLimits& limits, bool followRedirect,
                    THttpResponse& response, std::string& body,
                    const std::function<void(const THttpResponse&)>& onHead) {
  ReadReplyHead(connection, limits, response);
  if (onHead) onHead(response);
  return FinishReply(connection, response, limits, followRedirect, body);
}

bool KeepConnection(const TTcpConnection& connection, const THttpResponse& response) {
  // Bytes beyond the body would be read as the next reply: such a connection is out of step.
  return !connection.PeerClosed() && connection.Pending().empty() &&
         !format::SameTextAscii(response.Connection, "close") &&
         !format::SameTextAscii(response.ProxyConnection, "close");
}

}  // namespace framix::net
