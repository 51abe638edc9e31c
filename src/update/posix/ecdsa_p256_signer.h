#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "update/ecdsa_p256.h"
#include "update/posix/openssl_handles.h"

namespace framix::update {

// A P-256 private key that signs, for the signing tool and the native tests: the program
// itself only verifies. Keys are kept as PEM (PKCS #8 for the private key, SubjectPublicKeyInfo
// for the public one), the files OpenSSL's own tools read and write. Failures of libcrypto
// throw std::runtime_error.
class EcdsaP256Signer {
 public:
  static EcdsaP256Signer Generate();
  // Nothing unless the text is a PEM private key of the P-256 curve.
  static std::optional<EcdsaP256Signer> FromPrivatePem(std::string_view pem);

  std::string PrivatePem() const;
  std::string PublicPem() const;
  const PublicKey& Public() const { return public_; }
  // An ECDSA signature over the SHA-256 of the parts taken one after the other.
  RawSignature Sign(std::span<const ByteView> parts) const;

 private:
  explicit EcdsaP256Signer(openssl::Owned<EVP_PKEY> key);

  std::shared_ptr<EVP_PKEY> key_;
  PublicKey public_{};
};

// The key of a PEM public key of the P-256 curve, or nothing.
std::optional<PublicKey> PublicKeyFromPem(std::string_view pem);

// The signature file (update_signature.h) that makes `archive` the update of `release`.
std::string SignUpdateArchive(const EcdsaP256Signer& signer, uint32_t release,
                              std::string_view archive);

}  // namespace framix::update
