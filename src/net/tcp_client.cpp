/*
 * Joins a TTcpConnection's reading side to a TSocketIOHandler. The stack and the handler are made
 * on the first Connect and kept, and every connect starts with empty input.
 */
#include "net/tcp_client.h"

#include "net/errors.h"

namespace framix::net {

void TTcpClient::Connect() {
  if (!stack_) stack_ = AcquireSocketStack();
  if (!ioHandler_) ioHandler_ = std::make_unique<TSocketIOHandler>(stack_);
  ResetInput();
  int timeoutMs = 0;
  try {
    timeoutMs = MillisecondsLeft();
  } catch (const EReadTimeout&) {
    throw ESocketError(kWsaETimedOut);
  }
  ioHandler_->Open(Host, Port, timeoutMs);
}

void TTcpClient::Disconnect() {
  if (ioHandler_) ioHandler_->Close();
  ResetInput();
}

bool TTcpClient::Connected() const {
  return ioHandler_ && ioHandler_->IsOpen() && Readable();
}

void TTcpClient::Write(std::string_view data) {
  if (!ioHandler_) throw ENotConnected();
  ioHandler_->Write(data);
}

bool TTcpClient::Receive(std::string& buffer, bool hasUnread, int timeoutMs) {
  if (!ioHandler_) throw ENotConnected();
  return ioHandler_->Receive(buffer, RecvBufferSize, timeoutMs, hasUnread);
}

}  // namespace framix::net
