#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace framix::update {

// A P-256 public key as its two coordinates, X then Y, 32 big-endian bytes each: the
// uncompressed point without its leading 04, as Windows' BCRYPT_ECCPUBLIC_BLOB carries it.
using PublicKey = std::array<uint8_t, 64>;
// An ECDSA signature as r then s, 32 big-endian bytes each.
using RawSignature = std::array<uint8_t, 64>;
using ByteView = std::span<const uint8_t>;

// Whether `signature` is an ECDSA signature by `key` over the SHA-256 of the parts taken
// one after the other. A key that is no point of the curve verifies nothing. Windows:
// CNG (bcrypt.dll); natively: OpenSSL's libcrypto.
bool VerifyEcdsaP256(const PublicKey& key, std::span<const ByteView> parts,
                     const RawSignature& signature);

}  // namespace framix::update
