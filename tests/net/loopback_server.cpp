/*
 * Plays a scripted HTTP exchange on a loopback port in a thread of its own. The constructor binds
 * port 0 so the system chooses a free port, then starts Run. Run accepts one connection per script
 * entry, reads one request per reply, records it and sends the reply, then follows the entry's
 * flags to stream filler or wait for the client to close. Requests and Accepted join the thread
 * before returning requests_ and accepted_, and that join is what lets the test thread read those
 * plain fields. TRefusedPort only binds a socket and never listens.
 */
#include "loopback_server.h"

#include <stdexcept>
#include <string_view>

namespace framix::net::testing {
namespace {

constexpr TIPv4 kLoopback{127, 0, 0, 1};
// No test may hang on a client that never sends or never closes.
constexpr int kServerReadTimeoutMs = 10000;

// Throws with the stack's error number when no socket can be made, so the constructors fail
// instead of keeping a null handle.
std::unique_ptr<TSocketHandle> NewSocket(TSocketStack& stack) {
  int error = 0;
  auto socket = stack.CreateSocket(error);
  if (!socket) throw std::runtime_error("no socket: " + std::to_string(error));
  return socket;
}

// Reads up to the empty line that ends a GET request; false when the client goes first.
bool ReadRequest(TSocketHandle& peer, std::string& request) {
  char chunk[4096];
  // A request may arrive over several chunks, so the loop runs until the blank line has arrived.
  // Any bytes after the blank line stay in request.
  while (request.find("\r\n\r\n") == std::string::npos) {
    std::size_t received = 0;
    // A receive error, the timeout, or zero bytes (the client closed) all end the read with false.
    if (peer.Receive(chunk, sizeof chunk, kServerReadTimeoutMs, received) != 0 || received == 0) {
      return false;
    }
    request.append(chunk, received);
  }
  return true;
}

// False once the client has gone.
bool SendAll(TSocketHandle& peer, std::string_view bytes) {
  std::size_t offset = 0;
  // Send may take fewer bytes than offered, so offset advances by what was taken until the whole
  // view is out.
  while (offset < bytes.size()) {
    std::size_t sent = 0;
    if (peer.Send(bytes.data() + offset, bytes.size() - offset, sent) != 0) return false;
    offset += sent;
  }
  return true;
}

bool SendTail(TSocketHandle& peer, const TScriptedConnection& connection) {
  const std::string filler(65536, 'x');
  // With Endless set, this returns only after a send fails, that is, once the client has gone;
  // otherwise it returns true at once.
  while (connection.Endless) {
    if (!SendAll(peer, filler)) return false;
  }
  return true;
}

void WaitForClose(TSocketHandle& peer) {
  char chunk[4096];
  std::size_t received = 0;
  // Discards whatever the client still sends and returns on close, on an error, or after the
  // timeout passes with nothing arriving.
  while (peer.Receive(chunk, sizeof chunk, kServerReadTimeoutMs, received) == 0 && received > 0) {
  }
}

std::string LoopbackUrl(int port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace

TLoopbackServer::TLoopbackServer(std::vector<TScriptedConnection> script)
    : script_(std::move(script)), stack_(AcquireSocketStack()), listener_(NewSocket(*stack_)) {
  // Binding port 0 lets the system pick the port; LocalPort then reads back the number it chose.
  std::uint16_t port = 0;
  if (listener_->Bind(kLoopback, 0) != 0 || listener_->Listen() != 0 ||
      listener_->LocalPort(port) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = port;
  // The thread starts last, after port_ and listener_ are ready, because Run uses both.
  thread_ = std::thread([this] { Run(); });
}

TLoopbackServer::~TLoopbackServer() {
  Stop();
}

void TLoopbackServer::Stop() {
  if (thread_.joinable()) {
    // stopping_ is set before the poke connects, so that Run, woken by that connection, returns
    // instead of serving it as a scripted client.
    stopping_ = true;
    // Wakes an accept that waits for a client which never came.
    int error = 0;
    if (auto poke = stack_->CreateSocket(error)) {
      poke->Connect(kLoopback, static_cast<std::uint16_t>(port_), 0);
    }
    // The join waits until any connection being served finishes its entry.
    thread_.join();
  }
}

std::string TLoopbackServer::Url(const std::string& path) const {
  return LoopbackUrl(port_, path);
}

void TLoopbackServer::Finish() {
  if (thread_.joinable()) thread_.join();
}

const std::vector<std::string>& TLoopbackServer::Requests() {
  Finish();
  return requests_;
}

int TLoopbackServer::Accepted() {
  Finish();
  return accepted_;
}

void TLoopbackServer::Run() {
  for (const TScriptedConnection& connection : script_) {
    std::unique_ptr<TSocketHandle> peer;
    // An accept error or a stop ends the script here, and any entries left are never played.
    if (listener_->Accept(peer) != 0 || stopping_) return;
    ++accepted_;
    bool open = true;
    for (const std::string& reply : connection.Replies) {
      std::string request;
      // A client that closes before sending its next request ends this connection's replies, and
      // neither the tail nor the wait follows.
      open = ReadRequest(*peer, request);
      if (!open) break;
      requests_.push_back(request);
      // A failed send goes unchecked here; the next ReadRequest sees that the client has gone.
      SendAll(*peer, reply);
    }
    if (open) open = SendTail(*peer, connection);
    if (open && !connection.CloseAfterReplies) WaitForClose(*peer);
    peer->Close();
  }
}

// The port is bound but never listened on, so connects to it are refused for as long as holder_
// holds it.
TRefusedPort::TRefusedPort() : stack_(AcquireSocketStack()), holder_(NewSocket(*stack_)) {
  std::uint16_t port = 0;
  if (holder_->Bind(kLoopback, 0) != 0 || holder_->LocalPort(port) != 0) {
    throw std::runtime_error("no free port");
  }
  port_ = port;
}

std::string TRefusedPort::Url(const std::string& path) const {
  return LoopbackUrl(port_, path);
}

}  // namespace framix::net::testing
