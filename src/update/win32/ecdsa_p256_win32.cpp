/*
 * Checks an ECDSA P-256 signature with Windows CNG. VerifyEcdsaP256 first hashes every part in
 * order with SHA-256. It then imports the public key into a fresh algorithm provider and verifies
 * the digest against that key. Provider, Key and Hash each own one CNG handle and release it when
 * they go out of scope, so every early return frees what was opened, and since they cannot be
 * copied no handle is released twice. Any failing CNG call makes the result false.
 */
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "update/ecdsa_p256.h"

namespace framix::update {
namespace {

class Provider {
 public:
  // A failed open leaves handle_ null, which callers test through get() before using it.
  explicit Provider(const wchar_t* algorithm) {
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, 0))) {
      handle_ = nullptr;
    }
  }
  ~Provider() {
    if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

class Key {
 public:
  Key() = default;
  ~Key() {
    if (handle_) BCryptDestroyKey(handle_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // out() lets a CNG create or import call fill the handle, which the destructor then destroys.
  BCRYPT_KEY_HANDLE* out() { return &handle_; }
  BCRYPT_KEY_HANDLE get() const { return handle_; }

 private:
  BCRYPT_KEY_HANDLE handle_ = nullptr;
};

class Hash {
 public:
  Hash() = default;
  ~Hash() {
    if (handle_) BCryptDestroyHash(handle_);
  }
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  BCRYPT_HASH_HANDLE* out() { return &handle_; }
  BCRYPT_HASH_HANDLE get() const { return handle_; }

 private:
  BCRYPT_HASH_HANDLE handle_ = nullptr;
};

bool Sha256(std::span<const ByteView> parts, std::array<uint8_t, 32>& digest) {
  Provider sha(BCRYPT_SHA256_ALGORITHM);
  Hash hash;
  // Since Windows 7 the system keeps the hash object itself when given no buffer.
  if (!sha.get() ||
      !BCRYPT_SUCCESS(BCryptCreateHash(sha.get(), hash.out(), nullptr, 0, nullptr, 0, 0))) {
    return false;
  }
  for (ByteView part : parts) {
    while (!part.empty()) {
      // BCryptHashData takes a ULONG length, so each part is fed at most 2^30 bytes at a time: a 3
      // GiB part goes in as three chunks.
      const ULONG chunk = static_cast<ULONG>(std::min<size_t>(part.size(), 1u << 30));
      if (!BCRYPT_SUCCESS(BCryptHashData(hash.get(), const_cast<PUCHAR>(part.data()), chunk, 0))) {
        return false;
      }
      part = part.subspan(chunk);
    }
  }
  return BCRYPT_SUCCESS(BCryptFinishHash(hash.get(), digest.data(), digest.size(), 0));
}

}  // namespace

bool VerifyEcdsaP256(const PublicKey& key, std::span<const ByteView> parts,
                     const RawSignature& signature) {
  std::array<uint8_t, 32> digest{};
  if (!Sha256(parts, digest)) return false;

  Provider ecdsa(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!ecdsa.get()) return false;
  // The public blob is the BCRYPT_ECCKEY_BLOB header, with its magic and cbKey 32 (the byte length
  // of one coordinate), followed by the key's bytes.
  std::vector<uint8_t> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key.size());
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
  std::copy_n(reinterpret_cast<const uint8_t*>(&header), sizeof header, blob.begin());
  std::copy(key.begin(), key.end(), blob.begin() + sizeof header);
  Key imported;
  if (!BCRYPT_SUCCESS(BCryptImportKeyPair(ecdsa.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB,
                                          imported.out(), blob.data(),
                                          static_cast<ULONG>(blob.size()), 0))) {
    return false;
  }
  // CNG takes ECDSA signatures as r then s, each the size of the curve's order.
  return BCRYPT_SUCCESS(BCryptVerifySignature(imported.get(), nullptr, digest.data(), digest.size(),
                                              const_cast<PUCHAR>(signature.data()),
                                              signature.size(), 0));
}

}  // namespace framix::update
