#include <stdexcept>

#include "update/posix/ecdsa_p256_signer.h"
#include "update/test_signer.h"

namespace framix::update::testing {

struct TestSigner::Key {
  EcdsaP256Signer signer;
};

TestSigner::TestSigner() : key_(std::make_shared<Key>(Key{EcdsaP256Signer::Generate()})) {
  public_ = key_->signer.Public();
}

TestSigner::TestSigner(std::span<const uint8_t, 32>, const PublicKey&) {
  // Natively the tests make their keys; only the Windows tests sign with the build's pair.
  throw std::logic_error("not used natively");
}

TestSigner::~TestSigner() = default;

RawSignature TestSigner::Sign(std::span<const ByteView> parts) const {
  return key_->signer.Sign(parts);
}

}  // namespace framix::update::testing
