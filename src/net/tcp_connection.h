#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framix::net {

// Where the next line of a buffer ends, if it does. Pure: bytes in, positions out.
struct TLineScan {
  enum Status { kLine, kIncomplete, kTooLong };
  Status status = kIncomplete;
  std::size_t length = 0;    // of the line without its CR LF or LF
  std::size_t consumed = 0;  // with the line end
};

// Looks for a line at the start of data that ends in LF, dropping a CR right before it;
// `from` is where the search resumes (the bytes before it are known to hold no LF). A line
// longer than maxLength is kTooLong as soon as the bytes at hand prove it.
TLineScan ScanLine(std::string_view data, std::size_t from, std::size_t maxLength);

// The reading side of a connection: received bytes not yet taken, and line reading over
// them. Where the bytes come from is the subclass's business (a socket, or a buffer in
// tests and fuzzing), so everything that reads replies runs without a network.
class TTcpConnection {
 public:
  TTcpConnection() = default;
  TTcpConnection(const TTcpConnection&) = delete;
  TTcpConnection& operator=(const TTcpConnection&) = delete;
  virtual ~TTcpConnection() = default;

  using TClock = std::chrono::steady_clock;
  // The clock Deadline is read on; tests put one of their own in, so that a wait can be
  // told without the machine's speed in it.
  virtual TClock::time_point Now() const { return TClock::now(); }

  // How long one receive waits for data, in milliseconds; 0 waits as long as the
  // connection lives.
  int ReadTimeout = 0;
  // No wait for bytes (nor, in a client, for a connection) goes past this point: a read
  // that would wait longer fails with EReadTimeout. Unset: only ReadTimeout limits.
  std::optional<TClock::time_point> Deadline;
  // Milliseconds left until Deadline (at least 1), or 0 when none is set. Throws
  // EReadTimeout once it has passed.
  int MillisecondsLeft() const;

  std::string_view Pending() const { return std::string_view(buffer_).substr(start_); }
  void Take(std::size_t count) { start_ += count; }
  bool PeerClosed() const { return peerClosed_; }
  // Whether bytes can still come: unread ones, or from a peer that has not closed.
  bool Readable() const { return !peerClosed_ || start_ < buffer_.size(); }

  // Waits for more bytes: afterwards Pending() is longer or PeerClosed() is true.
  void ReceiveMore();
  // Reads one line (without its line end). False when the peer has closed and nothing is
  // left; a last line without a line feed is returned as it is. Throws
  // EReadLnMaxLineLengthExceeded for a line longer than maxLength.
  bool TryReadLn(std::string& line, std::size_t maxLength);
  // As TryReadLn, but the peer having closed with nothing left is EConnClosedGracefully.
  std::string ReadLn(std::size_t maxLength);

 protected:
  // Appends the bytes that arrive within timeoutMs (0: no limit; at least one byte) to
  // buffer; false when the peer has closed the connection. hasUnread tells whether buffer
  // still holds bytes not taken.
  virtual bool Receive(std::string& buffer, bool hasUnread, int timeoutMs) = 0;
  // Forgets everything received: a new connection starts empty.
  void ResetInput();

 private:
  std::string buffer_;
  std::size_t start_ = 0;
  bool peerClosed_ = false;
};

// Replays bytes as a peer would send them, in pieces of `step` bytes (0: all at once),
// then closes. Feeds the reply reader in tests and in the fuzzer.
class TMemoryConnection final : public TTcpConnection {
 public:
  TMemoryConnection(std::string_view data, std::size_t step) : data_(data), step_(step) {}

 protected:
  bool Receive(std::string& buffer, bool hasUnread, int timeoutMs) override;

 private:
  std::string data_;
  std::size_t sent_ = 0;
  std::size_t step_;
};

}  // namespace framix::net
