#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "update/ecdsa_p256.h"

namespace framix::update::testing {

// A P-256 key pair made for a test, that signs as the maker's key does: natively with
// libcrypto, under Wine with CNG (a signature from one verifies with the other).
class TestSigner {
 public:
  TestSigner();  // a new key pair
  // The pair of a private scalar (32 big-endian bytes) and its public key.
  TestSigner(std::span<const uint8_t, 32> privateScalar, const PublicKey& publicKey);
  ~TestSigner();

  const PublicKey& Public() const { return public_; }
  RawSignature Sign(std::span<const ByteView> parts) const;
  // The signature file (update/update_signature.h) that makes `archive` the update of
  // `release`.
  std::string SignatureFile(uint32_t release, std::string_view archive) const;

 private:
  struct Key;
  std::shared_ptr<Key> key_;
  PublicKey public_{};
};

ByteView Bytes(std::string_view text);

}  // namespace framix::update::testing
