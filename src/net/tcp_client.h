#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "net/socket.h"
#include "net/socket_io_handler.h"
#include "net/tcp_connection.h"

namespace framix::net {

// A TCP connection to Host:Port over the process-wide socket stack, or over the one given.
class TTcpClient : public TTcpConnection {
 public:
  TTcpClient() = default;
  explicit TTcpClient(std::shared_ptr<TSocketStack> stack) : stack_(std::move(stack)) {}
  ~TTcpClient() override { Disconnect(); }

  std::string Host;
  int Port = 80;
  // Bytes asked of the socket by one receive.
  std::size_t RecvBufferSize = 32768;

  // Connects to Host:Port; with a Deadline set, a connection that is not made by then
  // fails with ESocketError 10060. The name lookup is the system's and has no limit.
  void Connect();
  void Disconnect();
  // A socket is open and the reply side can still give bytes.
  bool Connected() const;
  // Sends every byte at once (the caller assembles a whole request first).
  void Write(std::string_view data);

 protected:
  bool Receive(std::string& buffer, bool hasUnread, int timeoutMs) override;

 private:
  // Unless given, taken on the first connect and held while the client lives.
  std::shared_ptr<TSocketStack> stack_;
  std::unique_ptr<TSocketIOHandler> ioHandler_;
};

}  // namespace framix::net
