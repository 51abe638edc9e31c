#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "net/header_list.h"
#include "net/tcp_connection.h"

namespace framix::net {

struct THttpResponse {
  std::string ResponseText;  // the status line
  int ResponseCode = -1;
  THeaderList RawHeaders;
  std::string Location;
  std::string Connection;
  std::string ProxyConnection;
  std::string TransferEncoding;
  // Below 0 when the header is absent, not a number, or negative.
  std::int64_t ContentLength = -1;
};

// Defaults of the reply limits: far above what an update check gets back, far below what
// would strain a desktop's memory.
inline constexpr std::int64_t kDefaultMaxBodySize = std::int64_t{16} << 20;       // 16 MiB
inline constexpr std::int64_t kDefaultMaxErrorBodySize = std::int64_t{64} << 10;  // 64 KiB

struct TReplyLimits {
  std::size_t MaxLineLength = 16384;
  // Status line and header lines of one reply, each line also counted for its list entry.
  std::size_t MaxHeadSize = 1 << 20;
  // Body of a successful reply; a longer one fails with EReplyTooLarge. Below 0: no limit.
  std::int64_t MaxBodySize = kDefaultMaxBodySize;
  // Body of a failed reply, read as the protocol error's text; a longer one fails with
  // EReplyTooLarge. Below 0: no limit.
  std::int64_t MaxErrorBodySize = kDefaultMaxErrorBodySize;
};

// The time the whole body of a failed reply has to arrive in, read for the error text.
inline constexpr int kProtocolErrorReadTimeout = 2000;

// The second space-separated token of a status line as a decimal number, or -1.
int ParseStatusCode(std::string_view statusLine);

enum class TNumberParse { kNumber, kNotANumber, kOverflow };
// A trimmed, optionally signed decimal that fits 64 bits.
TNumberParse ParseContentLength(std::string_view text, std::int64_t& value);
// The hexadecimal size at the start of a chunk-size line, before any space, tab or ";"
// extension; false when there is none or it exceeds 64 bits.
bool ParseChunkSize(std::string_view line, std::int64_t& size);

// Reads a status line and its header block, skipping any "100 Continue" replies, and
// fills response. A peer that closes while headers are read ends the headers there.
void ReadReplyHead(TTcpConnection& connection, const TReplyLimits& limits, THttpResponse& response);

// Reads the body the head announces: Content-Length bytes (fewer when the peer closes
// first), chunked, until the peer closes, or nothing; appends it to body.
void ReadReplyBody(TTcpConnection& connection, const THttpResponse& response,
                   const TReplyLimits& limits, std::string& body);

enum class TReplyAction { kReadBody, kNoBody, kRedirect, kProtocolError, kUndefined };
// What a reply head means for the request. connectionOpen: the connection can still give
// bytes.
TReplyAction DecideReply(const THttpResponse& response, bool connectionOpen);

// How a reply that did not fail ends: its body read into the caller's string, or a redirect
// to follow (its body read and dropped).
enum class TReplyEnd { kBody, kRedirect };

// Acts on a reply whose head has been read. A redirect is followed only when followRedirect
// is set and the reply names a Location. Failures throw: EHttpProtocolException (after
// reading the body for its text, which must arrive whole within kProtocolErrorReadTimeout,
// else EReadTimeout) or "Undefined situation".
TReplyEnd FinishReply(TTcpConnection& connection, const THttpResponse& response,
                      const TReplyLimits& limits, bool followRedirect, std::string& body);

// Reads the reply to the request just sent, as the client does: the head into response,
// then onHead (which keeps cookies, say) before anything of the body is read, then
// FinishReply.
TReplyEnd ReadReply(TTcpConnection& connection, const TReplyLimits& limits, bool followRedirect,
                    THttpResponse& response, std::string& body,
                    const std::function<void(const THttpResponse&)>& onHead = nullptr);

// Whether the connection can serve the next request after this reply has been read.
bool KeepConnection(const TTcpConnection& connection, const THttpResponse& response);

}  // namespace framix::net
