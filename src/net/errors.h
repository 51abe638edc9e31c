#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace framix::net {

// Base of every failure of the HTTP client; the message is the text the caller receives.
// "Undefined situation" (a 2xx reply on a connection that is already gone) is raised as
// this class itself.
class ENetException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EWinsockStubError : public ENetException {
 public:
  using ENetException::ENetException;
  static EWinsockStubError LibraryNotLoaded(const std::string& library) {
    return EWinsockStubError("Error on loading Winsock2 library (" + library + ")");
  }
  static EWinsockStubError FunctionNotFound(const std::string& function) {
    return EWinsockStubError("Error on call Winsock2 library function " + function);
  }
};

class EStackInitializationFailed : public ENetException {
 public:
  EStackInitializationFailed() : ENetException("Winsock Initialization Error.") {}
};

class EUnknownProtocol : public ENetException {
 public:
  EUnknownProtocol() : ENetException("") {}
};

class EIOHandlerPropInvalid : public ENetException {
 public:
  EIOHandlerPropInvalid() : ENetException("IOHandler value is not valid") {}
};

class EInvalidSocket : public ENetException {
 public:
  EInvalidSocket() : ENetException("Cannot allocate socket.") {}
};

class ECouldNotBindSocket : public ENetException {
 public:
  ECouldNotBindSocket()
      : ENetException("Could not bind socket. Address and port are already in use.") {}
};

// Winsock error numbers the client itself acts on.
inline constexpr int kWsaEAddrInUse = 10048;
inline constexpr int kWsaEAddrNotAvail = 10049;
inline constexpr int kWsaEConnAborted = 10053;
inline constexpr int kWsaEConnReset = 10054;
inline constexpr int kWsaEShutdown = 10058;
inline constexpr int kWsaETimedOut = 10060;
inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaTryAgain = 11002;

// The text of a Winsock error number; empty for numbers without one.
std::string SocketErrorText(int error);

// A failed name lookup, connect, send or receive, carrying the Winsock error number (the
// POSIX layer maps errno onto the same numbers).
class ESocketError : public ENetException {
 public:
  explicit ESocketError(int error);
  int LastError() const { return error_; }

 private:
  int error_;
};

class EConnClosedGracefully : public ENetException {
 public:
  EConnClosedGracefully() : ENetException("Connection Closed Gracefully.") {}
};

class ENotConnected : public ENetException {
 public:
  ENotConnected() : ENetException("Not Connected") {}
};

class EReadLnMaxLineLengthExceeded : public ENetException {
 public:
  EReadLnMaxLineLengthExceeded() : ENetException("Max line length exceeded.") {}
};

class EReadTimeout : public ENetException {
 public:
  EReadTimeout() : ENetException("Read Timeout") {}
};

// A reply the request cannot succeed with: the message is the status line, the error code
// the status code and the error text the reply's body.
class EHttpProtocolException : public ENetException {
 public:
  EHttpProtocolException(const std::string& statusLine, int code, std::string body)
      : ENetException(statusLine), code_(code), body_(std::move(body)) {}
  int ErrorCode() const { return code_; }
  const std::string& ErrorMessage() const { return body_; }

 private:
  int code_;
  std::string body_;
};

// A reply whose framing cannot be trusted (a length beyond 64 bits, a chunk size that is
// not hexadecimal); the error code is the reply's status code.
class EHttpMalformedReply : public EHttpProtocolException {
 public:
  EHttpMalformedReply(const std::string& message, int code)
      : EHttpProtocolException(message, code, "") {}
};

// A reply beyond the caller's size limits.
class EReplyTooLarge : public ENetException {
 public:
  using ENetException::ENetException;
};

}  // namespace framix::net
