/*
 * Reads lines over received bytes. ScanLine finds a line end in the pending bytes, and TryReadLn
 * calls ReceiveMore until it finds one or the peer closes. ReceiveMore fetches through the
 * subclass's Receive, waiting for the tighter of ReadTimeout and Deadline. TMemoryConnection
 * supplies the bytes from a string.
 */
#include "net/tcp_connection.h"

#include <algorithm>
#include <limits>

#include "net/errors.h"

namespace framix::net {

TLineScan ScanLine(std::string_view data, std::size_t from, std::size_t maxLength) {
  const std::size_t lf = data.find('\n', from);
  if (lf == std::string_view::npos) {
    // One byte more than the limit may be the CR of a line that is just long enough.
    const bool tooLong =
        data.size() > maxLength + 1 || (data.size() == maxLength + 1 && data.back() != '\r');
    return {tooLong ? TLineScan::kTooLong : TLineScan::kIncomplete, 0, 0};
  }
  const std::size_t length = (lf > 0 && data[lf - 1] == '\r') ? lf - 1 : lf;
  if (length > maxLength) return {TLineScan::kTooLong, 0, 0};
  return {TLineScan::kLine, length, lf + 1};
}

int TTcpConnection::MillisecondsLeft() const {
  if (!Deadline) return 0;
  // Rounded up, so 0.3 ms left gives 1, not 0, which would mean no limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*Deadline - Now()).count();
  if (left <= 0) throw EReadTimeout();
  return static_cast<int>(std::min<decltype(left)>(left, std::numeric_limits<int>::max()));
}

void TTcpConnection::ReceiveMore() {
  if (peerClosed_) return;
  // Dropping taken bytes before each receive keeps the buffer from growing with the whole reply.
  buffer_.erase(0, start_);
  start_ = 0;
  int timeout = ReadTimeout;
  // With ReadTimeout 0 and 500 ms left it waits 500; with ReadTimeout 200 and 500 left it waits
  // 200.
  if (const int left = MillisecondsLeft(); left > 0 && (timeout <= 0 || left < timeout)) {
    timeout = left;
  }
  if (!Receive(buffer_, !buffer_.empty(), timeout)) peerClosed_ = true;
}

bool TTcpConnection::TryReadLn(std::string& line, std::size_t maxLength) {
  std::size_t from = 0;
  for (;;) {
    const std::string_view pending = Pending();
    const TLineScan scan = ScanLine(pending, from, maxLength);
    if (scan.status == TLineScan::kTooLong) throw EReadLnMaxLineLengthExceeded();
    if (scan.status == TLineScan::kLine) {
      line.assign(pending.substr(0, scan.length));
      Take(scan.consumed);
      return true;
    }
    if (peerClosed_) {
      if (pending.empty()) return false;
      if (pending.size() > maxLength) throw EReadLnMaxLineLengthExceeded();
      line.assign(pending);
      Take(pending.size());
      return true;
    }
    // ReceiveMore only erases bytes already taken, so the pending ones keep their positions and
    // the search resumes after them.
    from = pending.size();
    ReceiveMore();
  }
}

std::string TTcpConnection::ReadLn(std::size_t maxLength) {
  std::string line;
  if (!TryReadLn(line, maxLength)) throw EConnClosedGracefully();
  return line;
}

void TTcpConnection::ResetInput() {
  buffer_.clear();
  start_ = 0;
  peerClosed_ = false;
}

bool TMemoryConnection::Receive(std::string& buffer, bool /*hasUnread*/, int /*timeoutMs*/) {
  if (sent_ == data_.size()) return false;
  // For example, 10 bytes in steps of 4 arrive as 4, 4, 2, then the close.
  const std::size_t count =
      step_ == 0 ? data_.size() - sent_ : std::min(step_, data_.size() - sent_);
  buffer.append(data_, sent_, count);
  sent_ += count;
  return true;
}

}  // namespace framix::net
