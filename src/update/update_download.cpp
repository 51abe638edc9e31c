#include "update/update_download.h"

#include <new>
#include <utility>
#include <vector>

#include "format/ascii_case.h"
#include "net/http_client.h"
#include "update/hand_off.h"
#include "update/update_reply.h"
#include "update/update_signature.h"
#include "zip/zip_archive.h"
#include "zip/zip_error.h"
#include "zip/zip_name.h"

namespace framix::update {
namespace {

ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Clears the download's files and folders away again, those of a failed download all of
// them, the newest first.
class Leftovers {
 public:
  explicit Leftovers(platform::Files& files) : files_(files) {}
  ~Leftovers() {
    if (!kept_) RemoveAll();
  }
  Leftovers(const Leftovers&) = delete;
  Leftovers& operator=(const Leftovers&) = delete;

  void File(const std::string& path) { items_.push_back({path, false}); }
  void Folder(const std::string& path) { items_.push_back({path, true}); }
  void RemoveAll() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (it->folder) {
        files_.RemoveFolder(it->path);
      } else {
        files_.RemoveFile(it->path);
      }
    }
    items_.clear();
  }
  void Keep() { kept_ = true; }

 private:
  struct Item {
    std::string path;
    bool folder;
  };
  platform::Files& files_;
  std::vector<Item> items_;
  bool kept_ = false;
};

}  // namespace

void UpdateDownloads::Close() {
  std::lock_guard lock(diskWork_);
  closed_ = true;
}

TMyThread2::TMyThread2(platform::Services& os, UpdateDownloadJob job,
                       std::shared_ptr<UpdateDownloads> downloads)
    : os_(os), job_(std::move(job)), downloads_(std::move(downloads)) {}

TMyThread2::StartResult TMyThread2::Start(platform::Services& os, UpdateDownloadJob job,
                                          const std::shared_ptr<UpdateDownloads>& downloads) {
  if (downloads->busy_.exchange(true)) return StartResult::Busy;
  auto thread = std::make_shared<TMyThread2>(os, std::move(job), downloads);
  if (os.threads.StartLowered([thread] { thread->Execute(); })) return StartResult::Started;
  downloads->busy_ = false;  // the body went unrun
  return StartResult::NoThread;
}

void TMyThread2::Execute() noexcept {
  std::optional<UpdateFailure> failure;
  try {
    failure = Install();
  } catch (...) {
    failure = UpdateFailure::CannotUnpack;  // out of memory for the archive, most likely
  }
  // Done before the user hears of it: the link the report shows again must start the next
  // try at once, while this worker still waits for the message to be closed.
  downloads_->busy_ = false;
  if (!failure || !job_.reportFailure) return;
  try {
    os_.threads.Synchronize([&] { job_.reportFailure(*failure); });
  } catch (...) {
    // The window could not tell the user; the worker ends all the same.
  }
}

std::optional<UpdateFailure> TMyThread2::Install() {
  if (!job_.downloadUrl.starts_with(kDownloadScheme)) return UpdateFailure::DownloadFailed;
  if (!job_.publicKey) return UpdateFailure::NotVerified;
  // The project's own client rather than the system's URL download: it stops a transfer
  // that runs past the size or goes quiet (the system's service knows neither bound), and
  // it fetches into memory, where the signature is checked, so nothing reaches the disk
  // before that and a download cut off by the program's end leaves nothing behind.
  net::THttpClient client;
  if (job_.useProxy) {
    client.ProxyParams.ProxyServer = job_.proxyHost;
    client.ProxyParams.ProxyPort = job_.proxyPort;
  }
  client.ReadTimeout = job_.idleLimitMs;
  // Servers hand archives on to a mirror; what arrives is checked by its signature alone.
  client.HandleRedirects = true;
  client.MaxBodySize = static_cast<int64_t>(job_.maxArchiveBytes);
  std::string archive;
  try {
    archive = client.Get(job_.downloadUrl);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return UpdateFailure::DownloadFailed;
  }
  std::string signature;
  try {
    client.MaxBodySize = static_cast<int64_t>(kSignatureFileSize);
    signature = client.Get(job_.downloadUrl + std::string(kSignatureSuffix));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return UpdateFailure::NotVerified;
  }

  switch (VerifyUpdate(*job_.publicKey, AsBytes(archive), AsBytes(signature),
                       static_cast<uint32_t>(ReleaseNumber))) {
    case UpdateVerdict::Genuine:
      break;
    case UpdateVerdict::NotSigned:
      return UpdateFailure::NotVerified;
    case UpdateVerdict::NotNewer:
      return UpdateFailure::NotNewer;
  }
  const std::optional<std::string> program = ProgramFromArchive(archive);
  if (!program) return UpdateFailure::NotVerified;
  archive.clear();
  archive.shrink_to_fit();

  std::lock_guard lock(downloads_->diskWork_);
  if (downloads_->closed_) return std::nullopt;  // no one is left to hand over from
  return StartProgram(*program);
}

std::optional<UpdateFailure> TMyThread2::StartProgram(const std::string& program) {
  platform::Files& files = os_.files;
  const std::string folder = CreateUpdateFolder(files, files.TempFolder());
  if (folder.empty()) return UpdateFailure::CannotUnpack;
  const char separator = folder.back();
  Leftovers leftovers(files);
  leftovers.Folder(folder);
  const std::string programFolder = folder + std::string(kProgramFolderName);
  const std::string programPath = programFolder + separator + std::string(kProgramFileName);
  if (!files.CreateFolder(programFolder)) return UpdateFailure::CannotUnpack;
  leftovers.Folder(programFolder);
  leftovers.File(programPath);
  if (!files.WriteFile(programPath, program)) return UpdateFailure::CannotUnpack;

  HandOffRequest request;
  request.installFolder = job_.installFolder;
  request.installedName = job_.installedName;
  request.oldProcessId = job_.processId;
  request.uiLanguage = job_.uiLanguage;
  if (!os_.shell.Start(programPath, FormatHandOffArguments(request))) {
    return UpdateFailure::CannotStart;
  }
  leftovers.Keep();
  return std::nullopt;
}

std::optional<std::string> ProgramFromArchive(std::string_view archive) {
  try {
    ZipArchive zip;
    zip.OpenMemory(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
    // A directory rebuilt from local headers means a cut or damaged archive.
    if (!zip.IsZipFile() || zip.DamagedEntries()) return std::nullopt;
    const std::string wanted =
        std::string(kProgramFolderName) + "\\" + std::string(kProgramFileName);
    const ZipEntry* program = nullptr;
    for (const ZipEntry& entry : zip.Entries()) {
      if (!format::SameTextAscii(NormaliseMemberName(entry.Name()), wanted)) continue;
      if (program) return std::nullopt;  // which of the two would be the program?
      program = &entry;
    }
    if (!program || program->IsFolder() ||
        program->CentralDirectory.UncompressedSize > kMaxProgramBytes) {
      return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(program->CentralDirectory.UncompressedSize);
    zip.ExtractToStream(*program, [&bytes](const uint8_t* data, size_t size) {
      bytes.append(reinterpret_cast<const char*>(data), size);
    });
    return bytes;
  } catch (const ZipError&) {
    return std::nullopt;
  }
}

}  // namespace framix::update
