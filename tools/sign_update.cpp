// The maker's signing tool (run through scripts/sign-update and scripts/release):
//
//   framix_sign_update keygen PRIVATE.pem PUBLIC.pem
//   framix_sign_update pack PROGRAM ARCHIVE
//   framix_sign_update sign PRIVATE.pem RELEASE ARCHIVE [SIGNATURE]
//   framix_sign_update verify PUBLIC.pem RELEASE ARCHIVE [SIGNATURE]
//
// keygen makes a P-256 key pair; pack writes the update archive that holds PROGRAM as the
// updater takes it; sign writes the signature file (update/update_signature.h) that makes
// ARCHIVE the update of RELEASE, by default as ARCHIVE.sig; verify checks them as the
// program would (the signature, that it is for RELEASE, and the one program in the
// archive). No command overwrites a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "update/posix/ecdsa_p256_signer.h"
#include "update/posix/update_archive_packer.h"
#include "update/update_download.h"
#include "update/update_signature.h"

namespace {

using namespace framix::update;

int Usage() {
  std::fputs(
      "usage: framix_sign_update keygen PRIVATE.pem PUBLIC.pem\n"
      "       framix_sign_update pack PROGRAM ARCHIVE\n"
      "       framix_sign_update sign PRIVATE.pem RELEASE ARCHIVE [SIGNATURE]\n"
      "       framix_sign_update verify PUBLIC.pem RELEASE ARCHIVE [SIGNATURE]\n",
      stderr);
  return 2;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new file only: a key or signature already there is never replaced by accident.
void WriteNew(const std::string& path, const std::string& bytes, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool closed = fsync(fd) == 0 && close(fd) == 0;
  if (!written || !closed) throw std::runtime_error("cannot write " + path);
}

uint32_t ParseRelease(const std::string& text) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error("RELEASE must be a number from 1 to 4294967295: " + text);
  const unsigned long long value = std::stoull(text);
  if (value == 0 || value > UINT32_MAX)
    throw std::runtime_error("RELEASE must be a number from 1 to 4294967295: " + text);
  return static_cast<uint32_t>(value);
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keygen" && argc == 4) {
    const EcdsaP256Signer key = EcdsaP256Signer::Generate();
    WriteNew(argv[2], key.PrivatePem(), 0600);
    WriteNew(argv[3], key.PublicPem(), 0644);
    return 0;
  }
  if (command == "pack" && argc == 4) {
    WriteNew(argv[3], PackUpdateArchive(ReadAll(argv[2])), 0644);
    return 0;
  }
  if ((command == "sign" || command == "verify") && (argc == 5 || argc == 6)) {
    const uint32_t release = ParseRelease(argv[3]);
    const std::string archivePath = argv[4];
    const std::string signaturePath = argc == 6 ? argv[5] : archivePath + ".sig";
    const std::string archive = ReadAll(archivePath);
    if (command == "sign") {
      const std::optional<EcdsaP256Signer> key = EcdsaP256Signer::FromPrivatePem(ReadAll(argv[2]));
      if (!key) throw std::runtime_error(std::string(argv[2]) + " is no P-256 private key");
      WriteNew(signaturePath, SignUpdateArchive(*key, release, archive), 0644);
      return 0;
    }
    const std::optional<PublicKey> key = PublicKeyFromPem(ReadAll(argv[2]));
    if (!key) throw std::runtime_error(std::string(argv[2]) + " is no P-256 public key");
    const std::string signature = ReadAll(signaturePath);
    auto bytes = [](const std::string& s) {
      return ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    const std::optional<UpdateSignature> parsed = ParseSignatureFile(bytes(signature));
    if (!parsed) {
      std::puts("no signature file");
      return 1;
    }
    if (parsed->release != release) {
      std::printf("signed for release %u\n", static_cast<unsigned>(parsed->release));
      return 1;
    }
    if (VerifyUpdate(*key, bytes(archive), bytes(signature), release - 1) !=
        UpdateVerdict::Genuine) {
      std::puts("not signed by this key");
      return 1;
    }
    if (!ProgramFromArchive(archive)) {
      std::puts("signed, but holds no program the updater takes");
      return 1;
    }
    std::puts("genuine");
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "framix_sign_update: %s\n", e.what());
    return 1;
  }
}
