#include "net/tcp_client.h"

#include "net/errors.h"

namespace framix::net {

void TTcpClient::Connect() {
  if (!stack_) stack_ = AcquireSocketStack();
  if (!ioHandler_) ioHandler_ = std::make_unique<TSocketIOHandler>(stack_);
  ResetInput();
  ioHandler_->Open(Host, Port);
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

bool TTcpClient::Receive(std::string& buffer, bool hasUnread) {
  if (!ioHandler_) throw ENotConnected();
  return ioHandler_->Receive(buffer, RecvBufferSize, ReadTimeout, hasUnread);
}

}  // namespace framix::net
