/*
 * Makes the keys and signatures that VerifyEcdsaP256 checks. EcdsaP256Signer holds a libcrypto
 * P-256 key, from Generate or FromPrivatePem, and reads its raw 64-byte public point once at
 * construction. It writes PEM, and signs parts by hashing them in order with SHA-256 and turning
 * the DER signature libcrypto returns into the raw r-then-s form. PublicKeyFromPem reduces a PEM
 * public key to the same raw form, and SignUpdateArchive signs a release's prefix followed by the
 * archive. libcrypto failures throw through Fail; unreadable or wrong-curve text gives nothing.
 */
#include "update/posix/ecdsa_p256_signer.h"

#include <openssl/core_names.h>
#include <openssl/pem.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "update/update_signature.h"

namespace framix::update {
namespace {

using openssl::Owned;

[[noreturn]] void Fail(const char* step) {
  throw std::runtime_error(std::string("libcrypto: ") + step + " failed");
}

// The type test comes first, so only an EC key is asked for its group name, and only prime256v1
// passes.
bool IsP256(EVP_PKEY* key) {
  char group[64] = {};
  size_t length = 0;
  return EVP_PKEY_is_a(key, "EC") == 1 &&
         EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                        &length) == 1 &&
         std::strcmp(group, "prime256v1") == 0;
}

std::optional<PublicKey> RawPublicKey(EVP_PKEY* key) {
  uint8_t point[1 + 64] = {};
  size_t length = 0;
  // Only the 65-byte uncompressed encoding (0x04, X, Y) is accepted; a 33-byte compressed point
  // gives nothing.
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &length) !=
          1 ||
      length != sizeof point || point[0] != 0x04) {
    return std::nullopt;
  }
  PublicKey raw;
  // Drops the 0x04 prefix, leaving the X-then-Y form that ImportPublicKey expects.
  std::copy(point + 1, point + sizeof point, raw.begin());
  return raw;
}

Owned<BIO> ReadBio(std::string_view text) {
  // The memory BIO reads the text in place, so the view must outlive the BIO, as it does in each
  // caller here.
  return Owned<BIO>(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  // The written data is not NUL-terminated, so the length returned here bounds the string.
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

}  // namespace

EcdsaP256Signer::EcdsaP256Signer(Owned<EVP_PKEY> key)
    : key_(key.release(), [](EVP_PKEY* p) { EVP_PKEY_free(p); }) {
  // Reads through key_, since key was released into it above.
  const std::optional<PublicKey> raw = RawPublicKey(key_.get());
  if (!raw) Fail("reading the public key");
  public_ = *raw;
}

EcdsaP256Signer EcdsaP256Signer::Generate() {
  Owned<EVP_PKEY> key(EVP_EC_gen("P-256"));
  if (!key) Fail("making a key");
  return EcdsaP256Signer(std::move(key));
}

std::optional<EcdsaP256Signer> EcdsaP256Signer::FromPrivatePem(std::string_view pem) {
  const Owned<BIO> bio = ReadBio(pem);
  Owned<EVP_PKEY> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                          : nullptr);
  if (!key || !IsP256(key.get())) return std::nullopt;
  return EcdsaP256Signer(std::move(key));
}

std::string EcdsaP256Signer::PrivatePem() const {
  Owned<BIO> bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    Fail("writing the private key");
  }
  return BioText(bio.get());
}

std::string EcdsaP256Signer::PublicPem() const {
  Owned<BIO> bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PUBKEY(bio.get(), key_.get()) != 1) Fail("writing the public key");
  return BioText(bio.get());
}

RawSignature EcdsaP256Signer::Sign(std::span<const ByteView> parts) const {
  Owned<EVP_MD_CTX> context(EVP_MD_CTX_new());
  if (!context ||
      EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get()) != 1) {
    Fail("starting a signature");
  }
  for (const ByteView part : parts) {
    if (EVP_DigestSignUpdate(context.get(), part.data(), part.size()) != 1) Fail("hashing");
  }
  size_t size = 0;
  // The first call, with no buffer, gives the largest size a signature can take.
  if (EVP_DigestSignFinal(context.get(), nullptr, &size) != 1) Fail("signing");
  std::vector<uint8_t> der(size);
  // This call also sets size to the actual length, which can be shorter because DER integers drop
  // leading zero bytes.
  if (EVP_DigestSignFinal(context.get(), der.data(), &size) != 1) Fail("signing");
  const uint8_t* in = der.data();
  const Owned<ECDSA_SIG> sig(d2i_ECDSA_SIG(nullptr, &in, static_cast<long>(size)));
  if (!sig) Fail("reading the signature");
  RawSignature raw{};
  // BN_bn2binpad left-pads each integer to 32 bytes, e.g. an r of 31 significant bytes gets one
  // leading zero; it returns -1 for a value that does not fit.
  if (BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), raw.data(), 32) != 32 ||
      BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), raw.data() + 32, 32) != 32) {
    Fail("writing the signature");
  }
  return raw;
}

std::optional<PublicKey> PublicKeyFromPem(std::string_view pem) {
  const Owned<BIO> bio = ReadBio(pem);
  const Owned<EVP_PKEY> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)
                                : nullptr);
  if (!key || !IsP256(key.get())) return std::nullopt;
  return RawPublicKey(key.get());
}

std::string SignUpdateArchive(const EcdsaP256Signer& signer, uint32_t release,
                              std::string_view archive) {
  // The release's prefix is signed before the archive bytes, so the signature binds the archive to
  // that release number.
  const std::string prefix = SignedPrefix(release);
  const std::array<ByteView, 2> parts{
      ByteView(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size()),
      ByteView(reinterpret_cast<const uint8_t*>(archive.data()), archive.size())};
  return FormatSignatureFile({release, signer.Sign(parts)});
}

}  // namespace framix::update
