/*
 * Implements the test signer on Windows CNG. A P-256 ECDSA key pair is either generated or
 * imported from a private scalar and public key, and is held in a shared Key that closes its
 * handles when the last signer copy goes. Sign hashes the given parts in order with SHA-256 and
 * signs the digest. The public key is kept as 64 raw bytes, X then Y.
 */
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "update/test_signer.h"

namespace framix::update::testing {
namespace {

// Turns any failing NTSTATUS into an exception naming the step, so a CNG failure stops the test at
// once.
void Check(NTSTATUS status, const char* step) {
  if (!BCRYPT_SUCCESS(status)) throw std::runtime_error(std::string("CNG: ") + step + " failed");
}

BCRYPT_ALG_HANDLE Algorithm(const wchar_t* name) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  Check(BCryptOpenAlgorithmProvider(&algorithm, name, nullptr, 0), "opening a provider");
  return algorithm;
}

}  // namespace

// The provider is opened when Key is built. The key handle is destroyed only if one was made, so a
// throwing constructor still closes the provider.
struct TestSigner::Key {
  BCRYPT_ALG_HANDLE algorithm = Algorithm(BCRYPT_ECDSA_P256_ALGORITHM);
  BCRYPT_KEY_HANDLE key = nullptr;
  ~Key() {
    if (key) BCryptDestroyKey(key);
    BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

TestSigner::TestSigner() : key_(std::make_shared<Key>()) {
  Check(BCryptGenerateKeyPair(key_->algorithm, &key_->key, 256, 0), "making a key");
  Check(BCryptFinalizeKeyPair(key_->key, 0), "making a key");
  // A public ECC blob is its header followed by X and Y, 32 bytes each for P-256.
  std::vector<uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 64);
  ULONG size = 0;
  Check(BCryptExportKey(key_->key, nullptr, BCRYPT_ECCPUBLIC_BLOB, blob.data(),
                        static_cast<ULONG>(blob.size()), &size, 0),
        "exporting the public key");
  // Skips the header and copies X then Y into public_.
  std::copy_n(blob.begin() + sizeof(BCRYPT_ECCKEY_BLOB), 64, public_.begin());
}

TestSigner::TestSigner(std::span<const uint8_t, 32> privateScalar, const PublicKey& publicKey)
    : key_(std::make_shared<Key>()), public_(publicKey) {
  // The private blob is the header (private P-256 magic, 32-byte key length), then X, then Y, then
  // the private scalar.
  std::vector<uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB));
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PRIVATE_P256_MAGIC, 32};
  std::copy_n(reinterpret_cast<const uint8_t*>(&header), sizeof header, blob.begin());
  blob.insert(blob.end(), publicKey.begin(), publicKey.end());
  blob.insert(blob.end(), privateScalar.begin(), privateScalar.end());
  Check(BCryptImportKeyPair(key_->algorithm, nullptr, BCRYPT_ECCPRIVATE_BLOB, &key_->key,
                            blob.data(), static_cast<ULONG>(blob.size()), 0),
        "importing the private key");
}

TestSigner::~TestSigner() = default;

// Hashing the parts one after another equals hashing their concatenation. A prefix and an archive
// passed separately sign the same bytes as one joined buffer.
RawSignature TestSigner::Sign(std::span<const ByteView> parts) const {
  BCRYPT_ALG_HANDLE sha = Algorithm(BCRYPT_SHA256_ALGORITHM);
  BCRYPT_HASH_HANDLE hash = nullptr;
  Check(BCryptCreateHash(sha, &hash, nullptr, 0, nullptr, 0, 0), "hashing");
  for (const ByteView part : parts) {
    // BCryptHashData takes a non-const pointer but only reads the input.
    Check(BCryptHashData(hash, const_cast<PUCHAR>(part.data()), static_cast<ULONG>(part.size()), 0),
          "hashing");
  }
  uint8_t digest[32];
  Check(BCryptFinishHash(hash, digest, sizeof digest, 0), "hashing");
  BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(sha, 0);
  RawSignature signature{};
  ULONG size = 0;
  // CNG writes r then s as fixed-length values into the signature buffer.
  Check(BCryptSignHash(key_->key, nullptr, digest, sizeof digest, signature.data(),
                       static_cast<ULONG>(signature.size()), &size, 0),
        "signing");
  return signature;
}

}  // namespace framix::update::testing
