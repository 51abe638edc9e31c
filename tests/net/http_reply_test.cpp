/*
 * Tests the reply parser: ReadReply over an in-memory connection, and the smaller steps it is
 * built from, namely head parsing, the status code, the decision on what to do with a reply,
 * keeping the connection, and line scanning. ReadAll wraps one ReadReply call and folds the status
 * code, the body or error text, and any exception into an Outcome. Each table case is run with the
 * bytes delivered whole, one at a time and seven at a time, so no result may depend on where the
 * reads split. Passing a TReplyLimits lets one table check the body, error-text and head caps at
 * small sizes.
 */
#include "net/http_reply.h"

#include <gtest/gtest.h>

#include "net/errors.h"
#include "net_test_util.h"

namespace framix::net {
namespace {

using testing::Describe;

// code comes from the head callback or the exception; it stays 0 when the head itself could not be
// read.
struct Outcome {
  int code = 0;
  std::string body;   // the error text for a protocol error
  std::string error;  // empty on success

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{" << o.code << ", \"" << o.body << "\", \"" << o.error << "\"}";
}

// Reads one reply as the client does (redirects not followed), from the bytes fed in
// pieces of `step`.
Outcome ReadAll(const std::string& reply, std::size_t step, const TReplyLimits& limits = {}) {
  // A step of 0 delivers the reply whole, which is the first of the three steps
  // ExpectFedWholeAndByByte uses.
  TMemoryConnection connection(reply, step);
  Outcome outcome;
  try {
    THttpResponse response;
    // false: redirects are not followed. The callback records the code of the head that was read,
    // which survives a later failure such as "headers cut by close".
    ReadReply(connection, limits, false, response, outcome.body,
              [&](const THttpResponse& head) { outcome.code = head.ResponseCode; });
  } catch (const EHttpProtocolException& e) {
    // A protocol error replaces the whole outcome with the exception's code and error text.
    outcome = {e.ErrorCode(), e.ErrorMessage(), Describe(e)};
  } catch (const ENetException& e) {
    // Other failures drop any partial body so only finished bodies are compared; code keeps what
    // the callback saw.
    outcome.body.clear();
    outcome.error = Describe(e);
  }
  return outcome;
}

struct ReplyCase {
  const char* name;
  std::string reply;
  Outcome expected;
};

void ExpectFedWholeAndByByte(const ReplyCase& c, const TReplyLimits& limits = {}) {
  for (const std::size_t step : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
    EXPECT_EQ(ReadAll(c.reply, step, limits), c.expected) << c.name << ", pieces of " << step;
  }
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

// One byte over the 16384-byte line limit.
const std::string kLongText(16385, 'x');
// 26 letters, matching the chunk size 1a.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";

TEST(ReadReply, Table) {
  // Content-Length wins when it is a valid number; otherwise the reply is chunked only if
  // Transfer-Encoding holds the lowercase token chunked; otherwise it is read until close, and a
  // bad or negative length falls back to that. Bytes past a given length are not taken ("hi+"
  // gives "hi"). "HTTP/1.1 200 " is 13 bytes, so 16371 more make a 16384-byte status line, which
  // is accepted, and 16372 make 16385, which is refused.
  const ReplyCase cases[] = {
      {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", {200, "hello", ""}},
      {"bare line feeds, names in any case",
       "HTTP/1.1 200 OK\ncontent-LENGTH:2\n\nhi+",
       {200, "hi", ""}},
      {"100 then 200",
       "HTTP/1.1 100 Continue\r\nX: 1\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n"
       "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
       {200, "ok", ""}},
      {"until close", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nabc\r\ndef", {200, "abc\r\ndef", ""}},
      {"length not a number: until close",
       "HTTP/1.1 200 OK\r\nContent-Length: 12a\r\n\r\nabc",
       {200, "abc", ""}},
      {"negative length: until close",
       "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc",
       {200, "abc", ""}},
      {"length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nabc", {200, "", ""}},
      {"length beyond what arrives",
       "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
       {200, "abc", ""}},
      {"chunked 1a and 0",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + kAlphabet + "\r\n0\r\n\r\n",
       {200, kAlphabet, ""}},
      {"chunk extension, trailers",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
       "3;x=y\r\nabc\r\n2 \r\nde\r\n0\r\nT: 1\r\nU: 2\r\n\r\n",
       {200, "abcde", ""}},
      {"last chunk, then close",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n",
       {200, "a", ""}},
      {"Chunked in other case is not chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n1\r\na\r\n0\r\n\r\n",
       {200, "1\r\na\r\n0\r\n\r\n", ""}},
      {"length wins over chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n1\r\na",
       {200, "1\r\n", ""}},
      {"204 reads no body",
       "HTTP/1.1 204 No Content\r\nContent-Length: 3\r\n\r\nabc",
       {204, "", ""}},
      {"404: status line and body",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
       {404, "gone", "EHttpProtocolException: HTTP/1.1 404 Not Found"}},
      {"302 is a redirect",
       "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\nmoved",
       {302, "moved", "EHttpProtocolException: HTTP/1.1 302 Found"}},
      {"200 with Location is a redirect",
       "HTTP/1.1 200 OK\r\nLocation: /x\r\nContent-Length: 2\r\n\r\nok",
       {200, "ok", "EHttpProtocolException: HTTP/1.1 200 OK"}},
      {"401 without a handler",
       "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=x\r\n"
       "Content-Length: 0\r\n\r\n",
       {401, "", "EHttpProtocolException: HTTP/1.1 401 Unauthorized"}},
      {"status that is not a number",
       "HTTP/1.1 2OO OK\r\n\r\nx",
       {-1, "x", "EHttpProtocolException: HTTP/1.1 2OO OK"}},
      {"status line only, then close",
       "HTTP/1.1 200 OK",
       {200, "", "ENetException: Undefined situation"}},
      {"headers cut by close",
       "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n",
       {200, "", "ENetException: Undefined situation"}},
      {"404 with headers cut by close",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n",
       {404, "", "EHttpProtocolException: HTTP/1.1 404 Not Found"}},
      {"nothing at all", "", {0, "", "EConnClosedGracefully: Connection Closed Gracefully."}},
      {"closed after 100",
       "HTTP/1.1 100 Continue\r\n\r\n",
       {0, "", "EConnClosedGracefully: Connection Closed Gracefully."}},
      {"status line of 16384",
       "HTTP/1.1 200 " + std::string(16371, 'x') + "\r\nContent-Length: 1\r\n\r\nz",
       {200, "z", ""}},
      {"status line of 16385",
       "HTTP/1.1 200 " + std::string(16372, 'x') + "\r\n\r\n",
       {0, "", "EReadLnMaxLineLengthExceeded: Max line length exceeded."}},
      {"header line of 16385",
       "HTTP/1.1 200 OK\r\nX: " + kLongText + "\r\n\r\n",
       {0, "", "EReadLnMaxLineLengthExceeded: Max line length exceeded."}},
      {"until close is no line",
       "HTTP/1.1 200 OK\r\n\r\n1\r\n" + kLongText,
       {200, "1\r\n" + kLongText, ""}},
      {"chunk size line of 16385",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + kLongText + "\r\n",
       {200, "", "EReadLnMaxLineLengthExceeded: Max line length exceeded."}},
      {"Content-Length beyond 64 bits",
       "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\nabc",
       {200, "", "EHttpMalformedReply: Invalid Content-Length."}},
      {"Content-Length at 64 bits: over the default cap before a byte is taken",
       "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\nabc",
       {200, "", "EReplyTooLarge: Reply body too large."}},
      {"chunk size beyond 64 bits",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8000000000000000\r\nabc",
       {200, "", "EHttpMalformedReply: Invalid chunk size."}},
      {"chunk size not hexadecimal",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\nzz\r\n",
       {200, "", "EHttpMalformedReply: Invalid chunk size."}},
      {"chunked body cut by close",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
       {200, "", "EConnClosedGracefully: Connection Closed Gracefully."}},
  };
  // Each row is checked three times, once per delivery step.
  for (const auto& c : cases) ExpectFedWholeAndByByte(c);
}

TEST(ReadReply, Limits) {
  TReplyLimits limits;
  // Small caps. The body may be exactly 4 bytes and a failed reply's text exactly 3; the head cap
  // of 200 is crossed between five and six header lines.
  limits.MaxBodySize = 4;
  limits.MaxErrorBodySize = 3;
  limits.MaxHeadSize = 200;
  const char* tooLarge = "EReplyTooLarge: Reply body too large.";
  // Each over-limit case fails with EReplyTooLarge rather than returning a cut body, whether the
  // length comes from Content-Length, from a chunk size line, or from reading until close.
  const ReplyCase cases[] = {
      {"length at the limit",
       "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd",
       {200, "abcd", ""}},
      {"length over the limit",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde",
       {200, "", tooLarge}},
      {"until close over the limit", "HTTP/1.1 200 OK\r\n\r\nabcde", {200, "", tooLarge}},
      {"chunks over the limit",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
       {200, "", tooLarge}},
      {"huge chunk size",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\nabc",
       {200, "", tooLarge}},
      {"error text at its limit",
       "HTTP/1.1 500 Oops\r\n\r\nabc",
       {500, "abc", "EHttpProtocolException: HTTP/1.1 500 Oops"}},
      {"error text over its limit",
       "HTTP/1.1 500 Oops\r\n\r\nabcd",
       {500, "", "EReplyTooLarge: Reply error text too large."}},
      {"headers within the limit", "HTTP/1.1 200 OK\r\n" + Repeat("a\n", 5) + "\n", {200, "", ""}},
      {"headers over the limit",
       "HTTP/1.1 200 OK\r\n" + Repeat("a\n", 6) + "\n",
       {0, "", "EReplyTooLarge: Reply headers too large."}},
  };
  for (const auto& c : cases) ExpectFedWholeAndByByte(c, limits);
}

TEST(ReadReplyHead, HeaderValuesAndContinuations) {
  // Fed one byte at a time. Continuation lines starting with a tab or spaces join the previous
  // value with one space, values are trimmed, names match in any case, and a line without a colon
  // still counts: the six entries are LOCATION, X-Long, Set-Cookie, Connection, NoColon and
  // Content-Length.
  TMemoryConnection connection(
      "HTTP/1.1 200 OK\r\nLOCATION:  /x \r\nX-Long: a\r\n\tb\r\n  c\r\nSet-Cookie: s=1\r\n"
      "Connection: Keep-Alive\r\nNoColon\r\nContent-Length: 0\r\n\r\n",
      1);
  THttpResponse response;
  ReadReplyHead(connection, {}, response);
  EXPECT_EQ(response.ResponseText, "HTTP/1.1 200 OK");
  EXPECT_EQ(response.Location, "/x");
  EXPECT_EQ(response.RawHeaders.Values("x-long"), "a b c");
  EXPECT_EQ(response.Connection, "Keep-Alive");
  EXPECT_EQ(response.ContentLength, 0);
  EXPECT_EQ(response.RawHeaders.Entries().size(), 6u);
}

TEST(ParseStatusCode, Table) {
  // A code must be digits right after a single space; two spaces, a sign, no code, an empty line
  // or a long digit run like 1234567890 all give -1.
  const std::pair<const char*, int> cases[] = {
      {"HTTP/1.1 200 OK", 200},
      {"HTTP/1.0 404", 404},
      {"HTTP/1.1 1234567890 x", -1},
      {"HTTP/1.1  200 OK", -1},
      {"HTTP/1.1 -200 x", -1},
      {"HTTP/1.1", -1},
      {"", -1},
  };
  for (const auto& [line, code] : cases) EXPECT_EQ(ParseStatusCode(line), code) << line;
}

TEST(DecideReply, Table) {
  struct Case {
    int code;
    const char* location;
    bool open;
    TReplyAction action;
  };
  // open tells whether the connection is still open after the head. Location makes 200 and 304
  // redirects; without it, 3xx except 304 is a redirect even when closed. 2xx reads a body only
  // while open, and 204 reads none. 1xx, 401, 407, -1 and 500 are protocol errors.
  const Case cases[] = {
      {200, "", true, TReplyAction::kReadBody},       {299, "", true, TReplyAction::kReadBody},
      {204, "", true, TReplyAction::kNoBody},         {200, "", false, TReplyAction::kUndefined},
      {204, "", false, TReplyAction::kUndefined},     {200, "/x", true, TReplyAction::kRedirect},
      {301, "", true, TReplyAction::kRedirect},       {399, "", false, TReplyAction::kRedirect},
      {304, "", true, TReplyAction::kProtocolError},  {304, "/x", true, TReplyAction::kRedirect},
      {401, "", true, TReplyAction::kProtocolError},  {407, "", true, TReplyAction::kProtocolError},
      {100, "", true, TReplyAction::kProtocolError},  {-1, "", true, TReplyAction::kProtocolError},
      {500, "", false, TReplyAction::kProtocolError},
  };
  for (const auto& c : cases) {
    THttpResponse response;
    response.ResponseCode = c.code;
    response.Location = c.location;
    EXPECT_EQ(DecideReply(response, c.open), c.action)
        << c.code << " " << c.location << " " << c.open;
  }
}

TEST(KeepConnection, NeedsOpenConnectionInStepAndNoClose) {
  struct Case {
    const char* reply;
    bool keep;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\na", true},
      {"HTTP/1.1 200 OK\r\nConnection:  CLOSE \r\nContent-Length: 1\r\n\r\na", false},
      {"HTTP/1.1 200 OK\r\nProxy-Connection: close\r\nContent-Length: 1\r\n\r\na", false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nab", false},  // bytes beyond the body
      {"HTTP/1.1 200 OK\r\n\r\na", false},                        // read until close
  };
  for (const auto& c : cases) {
    // A connection that never reports the close before it is asked for more.
    TMemoryConnection connection(c.reply, 0);
    THttpResponse response;
    std::string body;
    // Every reply here reads without error. KeepConnection then needs no "close" in Connection or
    // Proxy-Connection (trimmed, any case), no unread bytes left, and a body whose length was
    // known.
    ReadReply(connection, {}, false, response, body);
    EXPECT_EQ(KeepConnection(connection, response), c.keep) << c.reply;
  }
}

TEST(ScanLine, LimitIsProvenAsSoonAsPossible) {
  // The limit of 3 counts the content without the line end. A fourth content byte proves the line
  // too long even before any LF, while a CR at the limit is still incomplete.
  EXPECT_EQ(ScanLine("abc\r\n", 0, 3).status, TLineScan::kLine);
  EXPECT_EQ(ScanLine("abcd\n", 0, 3).status, TLineScan::kTooLong);
  EXPECT_EQ(ScanLine("abc\r", 0, 3).status, TLineScan::kIncomplete);  // the LF may follow
  EXPECT_EQ(ScanLine("abcd", 0, 3).status, TLineScan::kTooLong);
  // The line's length excludes the line end and consumed includes it: "ab" gives 2 and "ab\n"
  // gives 3. Passing 1 does not move the line's start.
  const TLineScan scan = ScanLine("ab\ncd\n", 1, 3);
  EXPECT_EQ(scan.length, 2u);
  EXPECT_EQ(scan.consumed, 3u);
}

}  // namespace
}  // namespace framix::net
