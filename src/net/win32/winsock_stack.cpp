// winsock2.h first: windows.h would otherwise bring in the old winsock.h, unless
// WIN32_LEAN_AND_MEAN happens to be defined.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <ws2tcpip.h>
// clang-format on

#include <climits>
#include <cstring>

#include "net/errors.h"
#include "net/socket.h"
#include "platform/win32/wide.h"

namespace framix::net {
namespace {

constexpr const char* kLibraryName = "WS2_32.DLL";

// Loaded once and kept for the life of the process: Wine's ws2_32 hands out sockets that
// bind fails on ("not a socket") after the library has been freed and loaded again.
// Called only while the stack lock is held, so no second thread races for it.
HMODULE KeptLibrary() {
  static HMODULE library = nullptr;
  if (!library) library = LoadLibraryW(L"WS2_32.DLL");
  return library;
}

// Windows Sockets loaded at run time: the product asks for the library by name and
// reports a missing one, or a missing function, with its own error. Started with the first
// client and cleaned up after the last.
class WinsockApi {
 public:
  WinsockApi() = default;
  WinsockApi(const WinsockApi&) = delete;
  WinsockApi& operator=(const WinsockApi&) = delete;
  ~WinsockApi() {
    if (started_) cleanup();
  }

  void Load() {
    library_ = KeptLibrary();
    if (!library_) throw EWinsockStubError::LibraryNotLoaded(kLibraryName);
    Find("WSAStartup", startup);
    Find("WSACleanup", cleanup);
    Find("WSAGetLastError", lastError);
    Find("socket", socketFn);
    Find("bind", bindFn);
    Find("connect", connectFn);
    Find("listen", listenFn);
    Find("accept", acceptFn);
    Find("getsockname", getsocknameFn);
    Find("send", sendFn);
    Find("recv", recvFn);
    Find("select", selectFn);
    Find("ioctlsocket", ioctlsocketFn);
    Find("getsockopt", getsockoptFn);
    Find("shutdown", shutdownFn);
    Find("closesocket", closesocketFn);
    Find("GetAddrInfoW", getAddrInfoFn);
    Find("FreeAddrInfoW", freeAddrInfoFn);
    WSADATA data{};
    if (startup(MAKEWORD(2, 2), &data) != 0) throw EStackInitializationFailed();
    started_ = true;
    if (data.wVersion != MAKEWORD(2, 2)) throw EStackInitializationFailed();
  }

  decltype(&::WSAStartup) startup = nullptr;
  decltype(&::WSACleanup) cleanup = nullptr;
  decltype(&::WSAGetLastError) lastError = nullptr;
  decltype(&::socket) socketFn = nullptr;
  decltype(&::bind) bindFn = nullptr;
  decltype(&::connect) connectFn = nullptr;
  decltype(&::listen) listenFn = nullptr;
  decltype(&::accept) acceptFn = nullptr;
  decltype(&::getsockname) getsocknameFn = nullptr;
  decltype(&::send) sendFn = nullptr;
  decltype(&::recv) recvFn = nullptr;
  decltype(&::select) selectFn = nullptr;
  decltype(&::ioctlsocket) ioctlsocketFn = nullptr;
  decltype(&::getsockopt) getsockoptFn = nullptr;
  decltype(&::shutdown) shutdownFn = nullptr;
  decltype(&::closesocket) closesocketFn = nullptr;
  decltype(&::GetAddrInfoW) getAddrInfoFn = nullptr;
  decltype(&::FreeAddrInfoW) freeAddrInfoFn = nullptr;

 private:
  template <typename Fn>
  void Find(const char* name, Fn& fn) {
    // Through void (*)(): the one function pointer type every other converts from cleanly.
    fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library_, name)));
    if (!fn) throw EWinsockStubError::FunctionNotFound(name);
  }

  HMODULE library_ = nullptr;
  bool started_ = false;
};

using Api = std::shared_ptr<const WinsockApi>;

sockaddr_in MakeAddress(const TIPv4& address, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  const std::uint8_t portBytes[2] = {static_cast<std::uint8_t>(port >> 8),
                                     static_cast<std::uint8_t>(port & 0xFF)};
  std::memcpy(&a.sin_port, portBytes, sizeof portBytes);
  std::memcpy(&a.sin_addr, address.data(), address.size());
  return a;
}

class WinsockSocket final : public TSocketHandle {
 public:
  // Each socket holds the library, so it can be closed even after its stack is gone.
  WinsockSocket(Api api, SOCKET s) : api_(std::move(api)), s_(s) {}
  ~WinsockSocket() override { Close(); }

  int Bind(const TIPv4& address, std::uint16_t port) override {
    const sockaddr_in a = MakeAddress(address, port);
    return Check(api_->bindFn(s_, reinterpret_cast<const sockaddr*>(&a), sizeof a));
  }

  int Connect(const TIPv4& address, std::uint16_t port, int timeoutMs) override {
    const sockaddr_in a = MakeAddress(address, port);
    if (timeoutMs <= 0) {
      return Check(api_->connectFn(s_, reinterpret_cast<const sockaddr*>(&a), sizeof a));
    }
    u_long nonBlocking = 1;
    if (api_->ioctlsocketFn(s_, FIONBIO, &nonBlocking) == SOCKET_ERROR) return api_->lastError();
    int error = Check(api_->connectFn(s_, reinterpret_cast<const sockaddr*>(&a), sizeof a));
    if (error == WSAEWOULDBLOCK) error = WaitConnected(timeoutMs);
    nonBlocking = 0;
    if (api_->ioctlsocketFn(s_, FIONBIO, &nonBlocking) == SOCKET_ERROR && error == 0) {
      error = api_->lastError();
    }
    return error;
  }

  int Listen() override { return Check(api_->listenFn(s_, SOMAXCONN)); }

  int Accept(std::unique_ptr<TSocketHandle>& peer) override {
    const SOCKET s = api_->acceptFn(s_, nullptr, nullptr);
    if (s == INVALID_SOCKET) return api_->lastError();
    peer = std::make_unique<WinsockSocket>(api_, s);
    return 0;
  }

  int LocalPort(std::uint16_t& port) override {
    sockaddr_in a{};
    int size = sizeof a;
    if (api_->getsocknameFn(s_, reinterpret_cast<sockaddr*>(&a), &size) == SOCKET_ERROR) {
      return api_->lastError();
    }
    std::uint8_t portBytes[2];
    std::memcpy(portBytes, &a.sin_port, sizeof portBytes);
    port = static_cast<std::uint16_t>(portBytes[0] << 8 | portBytes[1]);
    return 0;
  }

  int Send(const char* data, std::size_t size, std::size_t& sent) override {
    const int n = api_->sendFn(s_, data, static_cast<int>(size > INT_MAX ? INT_MAX : size), 0);
    if (n == SOCKET_ERROR) return api_->lastError();
    sent = static_cast<std::size_t>(n);
    return 0;
  }

  int Receive(char* data, std::size_t size, int timeoutMs, std::size_t& received) override {
    received = 0;
    if (timeoutMs > 0) {
      fd_set readable;
      readable.fd_count = 1;
      readable.fd_array[0] = s_;
      timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
      const int ready = api_->selectFn(0, &readable, nullptr, nullptr, &limit);
      if (ready == SOCKET_ERROR) return api_->lastError();
      if (ready == 0) return kReceiveTimedOut;
    }
    const int n = api_->recvFn(s_, data, static_cast<int>(size > INT_MAX ? INT_MAX : size), 0);
    if (n == SOCKET_ERROR) return api_->lastError();
    received = static_cast<std::size_t>(n);
    return 0;
  }

  void Close() override {
    if (s_ == INVALID_SOCKET) return;
    api_->shutdownFn(s_, SD_SEND);
    api_->closesocketFn(s_);
    s_ = INVALID_SOCKET;
  }

 private:
  int Check(int result) const { return result == SOCKET_ERROR ? api_->lastError() : 0; }

  // A refused connection shows in the exception set, not the writable one.
  int WaitConnected(int timeoutMs) {
    fd_set writable;
    writable.fd_count = 1;
    writable.fd_array[0] = s_;
    fd_set failed = writable;
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int ready = api_->selectFn(0, nullptr, &writable, &failed, &limit);
    if (ready == SOCKET_ERROR) return api_->lastError();
    if (ready == 0) return kWsaETimedOut;
    int result = 0;
    int size = sizeof result;
    if (api_->getsockoptFn(s_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&result), &size) ==
        SOCKET_ERROR) {
      return api_->lastError();
    }
    return result;
  }

  Api api_;
  SOCKET s_;
};

class WinsockStack final : public TSocketStack {
 public:
  explicit WinsockStack(Api api) : api_(std::move(api)) {}

  std::unique_ptr<TSocketHandle> CreateSocket(int& error) override {
    const SOCKET s = api_->socketFn(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      error = api_->lastError();
      return nullptr;
    }
    error = 0;
    return std::make_unique<WinsockSocket>(api_, s);
  }

  int Resolve(const std::string& name, TIPv4& address) override {
    const std::wstring wide = platform::Widen(name);
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    const int result = api_->getAddrInfoFn(wide.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
      if (found) api_->freeAddrInfoFn(found);
      // Windows tells more cases apart (11004 for a name without an IPv4 address, which
      // has no text); they all mean the same to the client, as on every other system.
      return result == WSATRY_AGAIN ? kWsaTryAgain : kWsaHostNotFound;
    }
    sockaddr_in a{};
    std::memcpy(&a, found->ai_addr, sizeof a);
    std::memcpy(address.data(), &a.sin_addr, address.size());
    api_->freeAddrInfoFn(found);
    return 0;
  }

 private:
  Api api_;
};

}  // namespace

std::unique_ptr<TSocketStack> CreatePlatformSocketStack() {
  auto api = std::make_shared<WinsockApi>();
  api->Load();
  return std::make_unique<WinsockStack>(std::move(api));
}

}  // namespace framix::net
