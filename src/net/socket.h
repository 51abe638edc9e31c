#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace framix::net {

// An IPv4 address in network byte order.
using TIPv4 = std::array<std::uint8_t, 4>;

// Returned by TSocketHandle::Receive when its wait ran out; every other non-zero result is
// a Winsock error number.
inline constexpr int kReceiveTimedOut = -1;

// One TCP socket of the platform. Calls return 0 or a Winsock error number (the POSIX
// layer maps errno onto the same numbers), so the portable code raises the same errors
// on every system. The listening calls serve the loopback servers of the tests.
class TSocketHandle {
 public:
  virtual ~TSocketHandle() = default;

  virtual int Bind(const TIPv4& address, std::uint16_t port) = 0;
  // Waits at most timeoutMs (0: as long as the system does) for the connection; 10060
  // when that time runs out. A signal arriving meanwhile does not end the wait.
  virtual int Connect(const TIPv4& address, std::uint16_t port, int timeoutMs) = 0;
  virtual int Listen() = 0;
  virtual int Accept(std::unique_ptr<TSocketHandle>& peer) = 0;
  virtual int LocalPort(std::uint16_t& port) = 0;
  // Sends some of the bytes: at least one unless it fails.
  virtual int Send(const char* data, std::size_t size, std::size_t& sent) = 0;
  // Waits up to timeoutMs (0: without limit) for data, then receives at most size bytes;
  // received == 0 means the peer has closed the connection.
  virtual int Receive(char* data, std::size_t size, int timeoutMs, std::size_t& received) = 0;
  // Shuts the sending side down, then closes; later calls fail.
  virtual void Close() = 0;
};

class TSocketStack {
 public:
  virtual ~TSocketStack() = default;

  // Null, with the error number, when no socket can be had.
  virtual std::unique_ptr<TSocketHandle> CreateSocket(int& error) = 0;
  // The first IPv4 address of a host name. Every failure is one of two numbers on every
  // system: kWsaTryAgain when the resolver failed for now, kWsaHostNotFound otherwise
  // (unknown name, a name without an IPv4 address, a name the resolver refuses).
  virtual int Resolve(const std::string& name, TIPv4& address) = 0;
};

// The process-wide stack: created (Windows Sockets loaded and started) with its first user
// and released with its last. Throws EWinsockStubError or EStackInitializationFailed.
std::shared_ptr<TSocketStack> AcquireSocketStack();

// Each platform folder defines this once.
std::unique_ptr<TSocketStack> CreatePlatformSocketStack();

}  // namespace framix::net
