#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/socket.h"

namespace framix::net {

// "LOCALHOST" in any case and dotted IPv4 addresses, which need no name lookup.
std::optional<TIPv4> LiteralAddress(std::string_view host);

// The connection's TCP socket: turns the socket layer's error numbers into the client's
// errors.
class TSocketIOHandler {
 public:
  explicit TSocketIOHandler(std::shared_ptr<TSocketStack> stack) : stack_(std::move(stack)) {}
  TSocketIOHandler(const TSocketIOHandler&) = delete;
  TSocketIOHandler& operator=(const TSocketIOHandler&) = delete;
  ~TSocketIOHandler() { Close(); }

  // Creates a socket, binds it to any local address, resolves host and connects, waiting
  // at most connectTimeoutMs for the connection (0: as long as the system does); a
  // failure closes the new socket before it leaves.
  void Open(const std::string& host, int port, int connectTimeoutMs = 0);
  bool IsOpen() const { return socket_ != nullptr; }
  // Shuts the sending side down and closes.
  void Close();

  // Sends every byte.
  void Write(std::string_view data);
  // Appends at most maxBytes that arrive within timeoutMs (0: no limit) to buffer; false
  // when the peer has closed. hasUnread: buffer holds bytes the reader has not taken yet.
  bool Receive(std::string& buffer, std::size_t maxBytes, int timeoutMs, bool hasUnread);

 private:
  std::shared_ptr<TSocketStack> stack_;
  std::unique_ptr<TSocketHandle> socket_;
};

}  // namespace framix::net
