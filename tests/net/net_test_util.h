/*
 * Lets tests compare client errors as strings. Is tests the dynamic type of an ENetException, and
 * Describe puts the name of the first matching class in its list in front of the message.
 */
#pragma once

#include <string>

#include "net/errors.h"

namespace framix::net::testing {

template <typename T>
bool Is(const ENetException& e) {
  // Because this is a dynamic_cast, it is also true for any class derived from T.
  return dynamic_cast<const T*>(&e) != nullptr;
}

// "Class: message" of a client error, so a table can name the error it expects.
inline std::string Describe(const ENetException& e) {
  struct Named {
    bool (*is)(const ENetException&);
    const char* name;
  };
  // Derived classes before their bases.
  const Named classes[] = {
      {Is<EHttpMalformedReply>, "EHttpMalformedReply"},
      {Is<EHttpProtocolException>, "EHttpProtocolException"},
      {Is<ESocketError>, "ESocketError"},
      {Is<EConnClosedGracefully>, "EConnClosedGracefully"},
      {Is<EReadLnMaxLineLengthExceeded>, "EReadLnMaxLineLengthExceeded"},
      {Is<EReadTimeout>, "EReadTimeout"},
      {Is<EReplyTooLarge>, "EReplyTooLarge"},
      {Is<EIOHandlerPropInvalid>, "EIOHandlerPropInvalid"},
      {Is<EUnknownProtocol>, "EUnknownProtocol"},
      {Is<ENotConnected>, "ENotConnected"},
      {Is<EInvalidSocket>, "EInvalidSocket"},
      {Is<ECouldNotBindSocket>, "ECouldNotBindSocket"},
      {Is<EWinsockStubError>, "EWinsockStubError"},
      {Is<EStackInitializationFailed>, "EStackInitializationFailed"},
  };
  // Is matches derived classes too, so the first entry that matches decides the name. An error
  // matching none is named by the base class.
  for (const auto& c : classes) {
    if (c.is(e)) return std::string(c.name) + ": " + e.what();
  }
  return std::string("ENetException: ") + e.what();
}

}  // namespace framix::net::testing
