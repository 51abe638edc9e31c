/*
 * Verifies an ECDSA P-256 signature over the SHA-256 of several byte parts with libcrypto. The raw
 * 64-byte public key is wrapped as an uncompressed point and imported as an EVP_PKEY, and the raw
 * 64-byte signature (r in the first 32 bytes, s in the last 32) is re-encoded as DER. A
 * digest-verify context then hashes each part in order and checks that DER signature. Every
 * failure along the way gives false rather than an exception.
 */
#include <openssl/core_names.h>
#include <openssl/params.h>

#include <algorithm>
#include <vector>

#include "update/ecdsa_p256.h"
#include "update/posix/openssl_handles.h"

namespace framix::update {
namespace {

using openssl::Owned;

// Decoding the point checks that it lies on the curve; one that does not is no key.
Owned<EVP_PKEY> ImportPublicKey(const PublicKey& key) {
  uint8_t point[1 + 64];
  point[0] = 0x04;  // uncompressed
  std::copy(key.begin(), key.end(), point + 1);
  // A mutable array because the parameter constructor takes char*; the size 0 lets libcrypto
  // measure the name itself.
  char group[] = "prime256v1";
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
      OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point),
      OSSL_PARAM_construct_end(),
  };
  Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  EVP_PKEY* imported = nullptr;
  // The EVP_PKEY_PUBLIC_KEY selection imports only a public key, which is all the parameters hold.
  if (!context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
      EVP_PKEY_fromdata(context.get(), &imported, EVP_PKEY_PUBLIC_KEY, params) != 1) {
    return nullptr;
  }
  return Owned<EVP_PKEY>(imported);
}

// libcrypto takes ECDSA signatures DER-encoded.
std::vector<uint8_t> DerSignature(const RawSignature& signature) {
  Owned<ECDSA_SIG> sig(ECDSA_SIG_new());
  // Each half is read as an unsigned big-endian 32-byte integer.
  BIGNUM* r = BN_bin2bn(signature.data(), 32, nullptr);
  BIGNUM* s = BN_bin2bn(signature.data() + 32, 32, nullptr);
  // ECDSA_SIG_set0 takes r and s only when it succeeds, so they are freed here by hand; BN_free
  // ignores a null.
  if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    return {};
  }
  // The first call, without an output buffer, only measures the encoding; the second call writes
  // it.
  const int size = i2d_ECDSA_SIG(sig.get(), nullptr);
  if (size <= 0) return {};
  std::vector<uint8_t> der(static_cast<size_t>(size));
  uint8_t* out = der.data();
  i2d_ECDSA_SIG(sig.get(), &out);
  return der;
}

}  // namespace

bool VerifyEcdsaP256(const PublicKey& key, std::span<const ByteView> parts,
                     const RawSignature& signature) {
  const Owned<EVP_PKEY> publicKey = ImportPublicKey(key);
  const std::vector<uint8_t> der = DerSignature(signature);
  Owned<EVP_MD_CTX> context(EVP_MD_CTX_new());
  if (!publicKey || der.empty() || !context ||
      EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, publicKey.get()) != 1) {
    return false;
  }
  // Fed in order, so the signature must cover the parts' concatenation, as Sign produces it.
  for (const ByteView part : parts) {
    if (EVP_DigestVerifyUpdate(context.get(), part.data(), part.size()) != 1) return false;
  }
  // Both 0 (a wrong signature) and a negative result (an error) count as not verified.
  return EVP_DigestVerifyFinal(context.get(), der.data(), der.size()) == 1;
}

}  // namespace framix::update
