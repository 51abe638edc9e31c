/*
 * Reads and writes the fixed 77-byte signature file and decides whether an archive may be
 * installed. VerifyUpdate parses the file, rebuilds the signed prefix from the release that the
 * file names, and hands prefix and archive to VerifyEcdsaP256 as two parts, so the archive is
 * hashed in place. The release is compared with the running one only after the signature holds.
 */
#include "update/update_signature.h"

#include <algorithm>
#include <array>

namespace framix::update {
namespace {

// Offsets into the layout in the header; the exact-size check in ParseSignatureFile runs before
// any of them is read, which keeps every read in bounds.
constexpr size_t kMagicAt = 0;
constexpr size_t kVersionAt = 8;
constexpr size_t kReleaseAt = 9;
constexpr size_t kSignatureAt = 13;

// Least significant byte first: release 6 gives the bytes 06 00 00 00.
void PutLe32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<UpdateSignature> ParseSignatureFile(ByteView bytes, SignatureFileFault* fault) {
  auto refuse = [fault](SignatureFileFault why) {
    if (fault) *fault = why;
    return std::nullopt;
  };
  if (bytes.size() != kSignatureFileSize) return refuse(SignatureFileFault::WrongSize);
  if (!std::equal(kSignatureMagic.begin(), kSignatureMagic.end(), bytes.begin() + kMagicAt)) {
    return refuse(SignatureFileFault::WrongMagic);
  }
  if (bytes[kVersionAt] != kSignatureVersion) return refuse(SignatureFileFault::UnknownVersion);
  UpdateSignature result;
  // The release is rebuilt little-endian: the bytes 06 00 00 00 give 6.
  for (size_t i = 0; i < 4; ++i) {
    result.release |= static_cast<uint32_t>(bytes[kReleaseAt + i]) << (8 * i);
  }
  std::copy_n(bytes.begin() + kSignatureAt, result.signature.size(), result.signature.begin());
  return result;
}

std::string FormatSignatureFile(const UpdateSignature& signature) {
  std::string file(kSignatureMagic);
  file += static_cast<char>(kSignatureVersion);
  PutLe32(file, signature.release);
  file.append(signature.signature.begin(), signature.signature.end());
  return file;
}

std::string SignedPrefix(uint32_t release) {
  std::string prefix(kSignedDomain);
  PutLe32(prefix, release);
  return prefix;
}

UpdateVerdict VerifyUpdate(const PublicKey& key, ByteView archive, ByteView signatureFile,
                           uint32_t runningRelease) {
  const std::optional<UpdateSignature> signature = ParseSignatureFile(signatureFile);
  if (!signature) return UpdateVerdict::NotSigned;
  const std::string prefix = SignedPrefix(signature->release);
  const std::array<ByteView, 2> parts{AsBytes(prefix), archive};
  if (!VerifyEcdsaP256(key, parts, signature->signature)) return UpdateVerdict::NotSigned;
  // A release strictly above the running one is required: a genuine signature for release 6 on a
  // program of release 6 is NotNewer.
  return signature->release > runningRelease ? UpdateVerdict::Genuine : UpdateVerdict::NotNewer;
}

}  // namespace framix::update
