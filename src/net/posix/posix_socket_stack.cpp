/*
 * Implements the socket layer on POSIX. PosixSocketStack creates IPv4 TCP sockets and resolves
 * names, and each PosixSocket owns one descriptor. Every failing system call goes through
 * WinsockError, so the portable code sees Winsock numbers. Accept, send, recv and poll are retried
 * after EINTR, so a signal never shows up as an error. Connect makes the descriptor non-blocking
 * only for the connect and then restores its flags, so later sends and receives block as usual.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "net/errors.h"
#include "net/socket.h"

namespace framix::net {
namespace {

// The first matching row wins; where two errno names share a value on a system, the later row is
// never reached.
struct ErrnoMapping {
  int errnoValue;
  int winsockError;
};

// errno values onto the Winsock numbers, so error texts and the client's special cases
// are the same as on Windows.
constexpr ErrnoMapping kErrnoToWinsock[] = {
    {EINTR, 10004},           {EBADF, 10009},           {EACCES, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},          {EMFILE, 10024},
    {EWOULDBLOCK, 10035},     {EAGAIN, 10035},          {EINPROGRESS, 10036},
    {EALREADY, 10037},        {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},
    {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},
    {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},        {ENETUNREACH, 10051},
    {ENETRESET, 10052},       {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    {ENOBUFS, 10055},         {EISCONN, 10056},         {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},       {EPIPE, 10058},           {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},    {ELOOP, 10062},
    {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
    {ENOTEMPTY, 10066},
};

// An errno with no row is returned unchanged: still non-zero, so still a failure, but not a
// Winsock number.
int WinsockError(int errnoValue) {
  for (const auto& m : kErrnoToWinsock) {
    if (m.errnoValue == errnoValue) return m.winsockError;
  }
  return errnoValue;
}

int LastError() {
  return WinsockError(errno);
}

sockaddr_in MakeAddress(const TIPv4& address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  std::memcpy(&a.sin_addr, address.data(), address.size());
  return a;
}

class PosixSocket final : public TSocketHandle {
 public:
  explicit PosixSocket(int fd) : fd_(fd) {}
  ~PosixSocket() override { Close(); }

  int Bind(const TIPv4& address, std::uint16_t port) override {
    const sockaddr_in a = MakeAddress(address, port);
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : LastError();
  }

  // Non-blocking with a wait for writability: a blocking connect that a signal interrupts
  // cannot be called again (it answers EALREADY), and a time limit needs the wait anyway.
  int Connect(const TIPv4& address, std::uint16_t port, int timeoutMs) override {
    const sockaddr_in a = MakeAddress(address, port);
    // The flags are kept so the blocking mode can be put back whatever the connect gives.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) return LastError();
    int error = 0;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      // EINTR, like EINPROGRESS, leaves the connection being made in the background, so both go on
      // to wait for writability instead of failing.
      error = (errno == EINPROGRESS || errno == EINTR) ? WaitConnected(timeoutMs) : LastError();
    }
    // A failure to restore the flags is reported only when the connect succeeded, so the connect's
    // own error wins.
    if (::fcntl(fd_, F_SETFL, flags) != 0 && error == 0) error = LastError();
    return error;
  }

  int Listen() override { return ::listen(fd_, SOMAXCONN) == 0 ? 0 : LastError(); }

  int Accept(std::unique_ptr<TSocketHandle>& peer) override {
    for (;;) {
      const int fd = ::accept(fd_, nullptr, nullptr);
      if (fd >= 0) {
        peer = std::make_unique<PosixSocket>(fd);
        return 0;
      }
      if (errno != EINTR) return LastError();
    }
  }

  int LocalPort(std::uint16_t& port) override {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) return LastError();
    port = ntohs(a.sin_port);
    return 0;
  }

  int Send(const char* data, std::size_t size, std::size_t& sent) override {
    for (;;) {
      // MSG_NOSIGNAL: a peer that has gone must give an error number, not SIGPIPE.
      const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
      // n may be less than size; the caller sends the rest.
      if (n >= 0) {
        sent = static_cast<std::size_t>(n);
        return 0;
      }
      if (errno != EINTR) return LastError();
    }
  }

  int Receive(char* data, std::size_t size, int timeoutMs, std::size_t& received) override {
    received = 0;
    if (timeoutMs > 0) {
      pollfd p{fd_, POLLIN, 0};
      int ready;
      do ready = ::poll(&p, 1, timeoutMs);
      while (ready < 0 && errno == EINTR);
      if (ready < 0) return LastError();
      // A timed-out poll returns kReceiveTimedOut with received left at 0.
      if (ready == 0) return kReceiveTimedOut;
    }
    for (;;) {
      const ssize_t n = ::recv(fd_, data, size, 0);
      // n == 0 is the peer's orderly close, passed up as success with nothing received.
      if (n >= 0) {
        received = static_cast<std::size_t>(n);
        return 0;
      }
      if (errno != EINTR) return LastError();
    }
  }

  int WaitConnected(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // The end is fixed once, so a retry after EINTR waits only for what is left: with 1000 ms
    // asked and 400 spent, the next poll waits 600.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int wait = -1;
      if (timeoutMs > 0) {
        // Rounded up, so a fraction of a millisecond left still waits 1 ms instead of timing out
        // at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return kWsaETimedOut;
        wait = static_cast<int>(left);
      }
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, wait);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return LastError();
      if (ready == 0) return kWsaETimedOut;
      int result = 0;
      socklen_t size = sizeof result;
      // Writability only says the attempt has ended; SO_ERROR says whether it succeeded, and its
      // errno value is mapped like any other.
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &result, &size) != 0) return LastError();
      return result == 0 ? 0 : WinsockError(result);
    }
  }

  void Close() override {
    // A value of -1 marks a closed socket, so the destructor's Close after an explicit one does
    // nothing.
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class PosixSocketStack final : public TSocketStack {
 public:
  std::unique_ptr<TSocketHandle> CreateSocket(int& error) override {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
      error = LastError();
      return nullptr;
    }
    error = 0;
    return std::make_unique<PosixSocket>(fd);
  }

  int Resolve(const std::string& name, TIPv4& address) override {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // Every failure collapses to the two numbers the header promises.
    if (result != 0 || found == nullptr) {
      if (found) ::freeaddrinfo(found);
      return result == EAI_AGAIN ? kWsaTryAgain : kWsaHostNotFound;
    }
    sockaddr_in a{};
    // The AF_INET hint makes ai_addr a sockaddr_in; only the first result is used.
    std::memcpy(&a, found->ai_addr, sizeof a);
    std::memcpy(address.data(), &a.sin_addr, address.size());
    ::freeaddrinfo(found);
    return 0;
  }
};

}  // namespace

std::unique_ptr<TSocketStack> CreatePlatformSocketStack() {
  return std::make_unique<PosixSocketStack>();
}

}  // namespace framix::net
