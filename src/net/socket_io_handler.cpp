/*
 * Turns the socket layer's numeric results into the client's exceptions. Open creates, binds,
 * addresses and connects a socket, and stores it in socket_ only once every step has passed. Write
 * loops until every byte is sent, and Receive appends one read to the caller's buffer.
 * LiteralAddress lets localhost and dotted addresses skip the name lookup.
 */
#include "net/socket_io_handler.h"

#include "format/ascii_case.h"
#include "net/errors.h"
#include "net/header_list.h"

namespace framix::net {

std::optional<TIPv4> LiteralAddress(std::string_view host) {
  if (format::SameTextAscii(host, "localhost")) return TIPv4{127, 0, 0, 1};
  TIPv4 address{};
  std::size_t pos = 0;
  for (std::size_t part = 0; part < address.size(); ++part) {
    if (part > 0) {
      if (pos >= host.size() || host[pos] != '.') return std::nullopt;
      ++pos;
    }
    const std::size_t start = pos;
    unsigned value = 0;
    // At most three digits per part, so "1234.0.0.1" stops after 123 and then fails on the 4 where
    // a dot must stand; leading zeros are accepted ("010" is 10).
    while (pos < host.size() && pos - start < 3 && host[pos] >= '0' && host[pos] <= '9') {
      value = value * 10 + static_cast<unsigned>(host[pos++] - '0');
    }
    if (pos == start || value > 255) return std::nullopt;
    address[part] = static_cast<std::uint8_t>(value);
  }
  if (pos != host.size()) return std::nullopt;
  return address;
}

void TSocketIOHandler::Open(const std::string& host, int port, int connectTimeoutMs) {
  Close();
  int error = 0;
  std::unique_ptr<TSocketHandle> socket = stack_->CreateSocket(error);
  if (!socket) throw EInvalidSocket();
  if (const int e = socket->Bind(TIPv4{0, 0, 0, 0}, 0)) {
    if (e == kWsaEAddrInUse) throw ECouldNotBindSocket();
    throw ESocketError(e);
  }
  TIPv4 address{};
  if (const auto literal = LiteralAddress(host)) {
    address = *literal;
  } else if (host.empty()) {
    throw ESocketError(kWsaHostNotFound);
  } else if (const int e = stack_->Resolve(host, address)) {
    throw ESocketError(e);
  }
  // Windows answers a connect to port 0 with this error; other bad ports mean the same.
  if (port < 1 || port > 65535) throw ESocketError(kWsaEAddrNotAvail);
  if (const int e = socket->Connect(address, static_cast<std::uint16_t>(port), connectTimeoutMs)) {
    throw ESocketError(e);
  }
  socket_ = std::move(socket);
}

void TSocketIOHandler::Close() {
  if (!socket_) return;
  socket_->Close();
  socket_.reset();
}

void TSocketIOHandler::Write(std::string_view data) {
  while (!data.empty()) {
    if (!socket_) throw ENotConnected();
    std::size_t sent = 0;
    if (const int e = socket_->Send(data.data(), data.size(), sent)) {
      // These errors close the socket, so IsOpen is false afterwards and a later call throws
      // ENotConnected.
      if (e == kWsaEShutdown || e == kWsaEConnAborted || e == kWsaEConnReset) Close();
      throw ESocketError(e);
    }
    data.remove_prefix(sent);
  }
}

bool TSocketIOHandler::Receive(std::string& buffer, std::size_t maxBytes, int timeoutMs,
                               bool hasUnread) {
  if (!socket_) throw ENotConnected();
  const std::size_t old = buffer.size();
  // The buffer is grown first so the socket writes in place, then cut back to what arrived; after
  // a failure received is 0 and the buffer is as it was.
  buffer.resize(old + maxBytes);
  std::size_t received = 0;
  const int e = socket_->Receive(buffer.data() + old, maxBytes, timeoutMs, received);
  buffer.resize(old + received);
  if (e == kReceiveTimedOut) throw EReadTimeout();
  if (e != 0) {
    // The reader still has bytes to work on: let it finish them as on a closed connection.
    if (hasUnread && (e == kWsaEShutdown || e == kWsaEConnAborted)) return false;
    throw ESocketError(e);
  }
  return received > 0;
}

}  // namespace framix::net
