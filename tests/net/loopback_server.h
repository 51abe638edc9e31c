#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/socket.h"

namespace framix::net::testing {

// One connection the server accepts and the replies it sends on it, one per request.
struct TScriptedConnection {
  std::vector<std::string> Replies;
  // After the last reply: close at once, or first wait until the client closes.
  bool CloseAfterReplies = true;
  // After the last reply, bytes without end until the client goes.
  bool Endless = false;
};

// An HTTP server on 127.0.0.1 in a thread, over the same socket layer as the client, so
// the suite runs with Winsock under Wine as well. It plays its script once and records
// every request it reads.
class TLoopbackServer {
 public:
  explicit TLoopbackServer(std::vector<TScriptedConnection> script);
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;
  ~TLoopbackServer();

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  // Ends the script where it is once the connection it serves (if any) is done, so that a
  // test whose client stopped early reads what came.
  void Stop();
  // Waits for the script to end (the client must be done by then), then gives the
  // requests read, in order, and the number of connections accepted.
  const std::vector<std::string>& Requests();
  int Accepted();

 private:
  void Run();
  void Finish();

  std::vector<TScriptedConnection> script_;
  std::shared_ptr<TSocketStack> stack_;
  std::unique_ptr<TSocketHandle> listener_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<std::string> requests_;
  int accepted_ = 0;
  std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections while the object lives: a socket holds it
// bound and never listens (a connect to such a port is refused on Linux and under Wine
// alike), and the system hands it to no one else meanwhile. Under Wine, whose sockets allow
// address reuse, only a program that binds that very number with reuse could still take it.
class TRefusedPort {
 public:
  TRefusedPort();
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;

 private:
  std::shared_ptr<TSocketStack> stack_;
  std::unique_ptr<TSocketHandle> holder_;
  int port_ = 0;
};

}  // namespace framix::net::testing
