#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "update/ecdsa_p256.h"

namespace framix::update {

// The signature file published beside an update archive (its address plus ".sig"),
// always exactly kSignatureFileSize bytes:
//
//   offset  size  field
//        0     8  magic "FXUPDSIG"
//        8     1  format version, 1
//        9     4  release number of the archive, unsigned, little-endian
//       13    32  r, big-endian
//       45    32  s, big-endian
//
// r and s are an ECDSA P-256 signature over the SHA-256 of SignedPrefix(release)
// followed by every byte of the archive. The prefix ties the signature to this use and to
// the release, so neither a signature made for something else nor an older archive with
// its own genuine signature passes for a newer release.
inline constexpr std::string_view kSignatureMagic = "FXUPDSIG";
// The signature file's address is the archive's with this added.
inline constexpr std::string_view kSignatureSuffix = ".sig";
inline constexpr uint8_t kSignatureVersion = 1;
inline constexpr size_t kSignatureFileSize = 8 + 1 + 4 + 64;
// The domain-separation text that starts what is signed, its terminating NUL included.
inline constexpr std::string_view kSignedDomain{"Framix update archive\0", 22};

struct UpdateSignature {
  uint32_t release = 0;
  RawSignature signature{};
};

enum class SignatureFileFault : uint8_t { WrongSize, WrongMagic, UnknownVersion };

// Reads a signature file. Anything but exactly the layout above, byte for byte, is
// refused (`fault` says why when given).
std::optional<UpdateSignature> ParseSignatureFile(ByteView bytes,
                                                  SignatureFileFault* fault = nullptr);
// The file for a signature: what the signing tool writes.
std::string FormatSignatureFile(const UpdateSignature& signature);
// kSignedDomain, then the release as 4 little-endian bytes: what is hashed before the
// archive.
std::string SignedPrefix(uint32_t release);

enum class UpdateVerdict : uint8_t {
  Genuine,
  NotSigned,  // no readable signature file, or a signature that does not match the key
  NotNewer,   // genuinely signed, but for a release not above the running one
};

// Whether `archive` may be installed over a program of release `runningRelease`: signed by
// `key` for a release above it.
UpdateVerdict VerifyUpdate(const PublicKey& key, ByteView archive, ByteView signatureFile,
                           uint32_t runningRelease);

}  // namespace framix::update
