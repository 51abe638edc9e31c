// The update's signature file and its check, against libcrypto natively and CNG under Wine.
#include "update/update_signature.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "update/test_signer.h"

namespace framix::update {
namespace {

using testing::Bytes;
using testing::TestSigner;

// The release passed to VerifyUpdate as running. A genuine archive of release 6, 5 or 0 gets
// NotNewer, and only 7 and above get Genuine.
constexpr uint32_t kRunning = 6;

// The signers are made once: a key pair takes a while under Wine.
const TestSigner& Maker() {
  static const TestSigner signer;
  return signer;
}
// A second, independent key pair. Its signatures must not verify against Maker's public key.
const TestSigner& Stranger() {
  static const TestSigner signer;
  return signer;
}

TEST(SignatureFile, ReadsOnlyTheExactLayout) {
  UpdateSignature written;
  written.release = 0x01020307;
  // Adjacent bytes differ by 7, so a signature read shifted or reordered fails the comparison.
  for (size_t i = 0; i < written.signature.size(); ++i) written.signature[i] = uint8_t(i * 7 + 1);
  const std::string good = FormatSignatureFile(written);
  ASSERT_EQ(good.size(), kSignatureFileSize);
  // The 13 bytes are 8 of magic, then version 0x01 at offset 8, then the release at 9 to 12. For
  // 0x01020307 these are 07 03 02 01; the signature starts at offset 13.
  EXPECT_EQ(good.substr(0, 13), std::string("FXUPDSIG\x01\x07\x03\x02\x01", 13))
      << "magic, version, release little-endian";

  const std::optional<UpdateSignature> read = ParseSignatureFile(Bytes(good));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->release, written.release);
  EXPECT_EQ(read->signature, written.signature);

  struct Case {
    const char* name;
    std::string file;
    SignatureFileFault fault;
  };
  // Copies the good file with one byte replaced, so each case spoils exactly one field.
  auto with = [&](size_t at, char c) {
    std::string file = good;
    file[at] = c;
    return file;
  };
  // Any length other than kSignatureFileSize is WrongSize, even a correct magic alone. Every magic
  // byte counts, first and last alike, and only version 1 is known.
  const Case cases[] = {
      {"empty", "", SignatureFileFault::WrongSize},
      {"one byte short", good.substr(0, good.size() - 1), SignatureFileFault::WrongSize},
      {"one byte over", good + '\0', SignatureFileFault::WrongSize},
      {"two signatures", good + good, SignatureFileFault::WrongSize},
      {"magic only", "FXUPDSIG", SignatureFileFault::WrongSize},
      {"first magic byte", with(0, 'f'), SignatureFileFault::WrongMagic},
      {"last magic byte", with(7, 'g'), SignatureFileFault::WrongMagic},
      {"version 0", with(8, '\0'), SignatureFileFault::UnknownVersion},
      {"version 2", with(8, '\x02'), SignatureFileFault::UnknownVersion},
  };
  for (const Case& c : cases) {
    SignatureFileFault fault{};
    EXPECT_FALSE(ParseSignatureFile(Bytes(c.file), &fault)) << c.name;
    EXPECT_EQ(fault, c.fault) << c.name;
  }
}

TEST(VerifyUpdate, EveryWayASignatureCanBeWrong) {
  const std::string archive = "PK\x03\x04 the archive's bytes, all of them count";
  const std::string genuine = Maker().SignatureFile(7, archive);
  // Clears or sets the lowest bit of one byte, leaving the length unchanged.
  auto flipped = [](std::string bytes, size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
  };
  // The right layout and release around a signature made some other way.
  auto fileWith = [](uint32_t release, const RawSignature& signature) {
    return FormatSignatureFile({release, signature});
  };
  RawSignature zero{};
  RawSignature ones;
  ones.fill(0xFF);  // r and s above the curve's order
  // The archive alone, without the prefix that ties a signature to its release.
  const std::array<ByteView, 1> bare{Bytes(archive)};
  // Signing prefix8 followed by the archive gives a valid signature for release 8. Filing it as 7
  // must fail, because the release is part of the signed bytes.
  const std::string prefix8 = SignedPrefix(8);

  struct Case {
    const char* name;
    std::string archive;
    std::string signature;
    UpdateVerdict verdict;
  };
  // Offsets follow the layout: 0 is magic, 9 the first release byte, 13 the first byte of r, and
  // the last byte ends s. Flipping byte 9 turns release 7 into 6, yet the verdict is NotSigned,
  // not NotNewer. So the signature decides before the release comparison.
  const Case cases[] = {
      {"genuine, release 7", archive, genuine, UpdateVerdict::Genuine},
      {"genuine, the highest release", archive, Maker().SignatureFile(0xFFFFFFFF, archive),
       UpdateVerdict::Genuine},
      {"genuine, an empty archive", "", Maker().SignatureFile(7, ""), UpdateVerdict::Genuine},
      {"first archive byte flipped", flipped(archive, 0), genuine, UpdateVerdict::NotSigned},
      {"last archive byte flipped", flipped(archive, archive.size() - 1), genuine,
       UpdateVerdict::NotSigned},
      {"archive cut by one byte", archive.substr(0, archive.size() - 1), genuine,
       UpdateVerdict::NotSigned},
      {"archive one byte longer", archive + '\0', genuine, UpdateVerdict::NotSigned},
      {"bit flipped in r", archive, flipped(genuine, 13), UpdateVerdict::NotSigned},
      {"bit flipped in s", archive, flipped(genuine, kSignatureFileSize - 1),
       UpdateVerdict::NotSigned},
      {"release changed in the file", archive, flipped(genuine, 9), UpdateVerdict::NotSigned},
      {"magic changed", archive, flipped(genuine, 0), UpdateVerdict::NotSigned},
      {"no signature", archive, "", UpdateVerdict::NotSigned},
      {"signature cut short", archive, genuine.substr(0, kSignatureFileSize - 1),
       UpdateVerdict::NotSigned},
      {"signature with a byte more", archive, genuine + '\n', UpdateVerdict::NotSigned},
      {"another key", archive, Stranger().SignatureFile(7, archive), UpdateVerdict::NotSigned},
      {"r and s zero", archive, fileWith(7, zero), UpdateVerdict::NotSigned},
      {"r and s beyond the order", archive, fileWith(7, ones), UpdateVerdict::NotSigned},
      {"the archive signed without the prefix", archive, fileWith(7, Maker().Sign(bare)),
       UpdateVerdict::NotSigned},
      {"signed for release 8, filed as 7", archive,
       fileWith(7, Maker().Sign(std::array<ByteView, 2>{Bytes(prefix8), Bytes(archive)})),
       UpdateVerdict::NotSigned},
      {"genuine, release 6 as running", archive, Maker().SignatureFile(6, archive),
       UpdateVerdict::NotNewer},
      {"genuine, release 5", archive, Maker().SignatureFile(5, archive), UpdateVerdict::NotNewer},
      {"genuine, release 0", archive, Maker().SignatureFile(0, archive), UpdateVerdict::NotNewer},
  };
  // Every case is checked against Maker's public key, with release 6 running.
  for (const Case& c : cases) {
    EXPECT_EQ(VerifyUpdate(Maker().Public(), Bytes(c.archive), Bytes(c.signature), kRunning),
              c.verdict)
        << c.name;
  }
}

TEST(VerifyUpdate, AKeyOffTheCurveVerifiesNothing) {
  const std::string archive = "archive";
  const std::string genuine = Maker().SignatureFile(7, archive);
  PublicKey offCurve = Maker().Public();
  // PublicKey holds X then Y, 32 bytes each, so index 63 is Y's last byte.
  offCurve[63] ^= 0x01;  // Y no longer belongs to X
  const PublicKey zero{};
  // With either key even a genuine signature is NotSigned.
  for (const PublicKey& key : {offCurve, zero}) {
    EXPECT_EQ(VerifyUpdate(key, Bytes(archive), Bytes(genuine), kRunning),
              UpdateVerdict::NotSigned);
  }
}

}  // namespace
}  // namespace framix::update
