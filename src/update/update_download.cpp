#include "update/update_download.h"

#include <utility>
#include <vector>

#include "format/ascii_case.h"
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

const char* UpdateFailureText(const i18n::InterfaceTexts& texts, UpdateFailure failure) {
  switch (failure) {
    case UpdateFailure::DownloadFailed:
      return texts.UpdateDownloadFailed;
    case UpdateFailure::NotVerified:
      return texts.UpdateNotVerified;
    case UpdateFailure::NotNewer:
      return texts.UpdateNotNewer;
    case UpdateFailure::CannotUnpack:
      return texts.UpdateCannotUnpack;
    case UpdateFailure::CannotStart:
      break;
  }
  return texts.UpdateCannotStart;
}

TMyThread2::TMyThread2(platform::Services& os, UpdateDownloadJob job)
    : os_(os), job_(std::move(job)) {}

TMyThread2::StartResult TMyThread2::Start(platform::Services& os, UpdateDownloadJob job,
                                          const DownloadBusyFlag& busy) {
  if (busy->exchange(true)) return StartResult::Busy;
  // Clears the flag when the worker's body goes: after it ran, or unrun when no thread
  // could be made for it.
  auto release = std::shared_ptr<void>(nullptr, [busy](void*) { *busy = false; });
  auto thread = std::make_shared<TMyThread2>(os, std::move(job));
  const bool started = os.threads.StartLowered([thread, release] { thread->Execute(); });
  return started ? StartResult::Started : StartResult::NoThread;
}

void TMyThread2::Execute() noexcept {
  std::optional<UpdateFailure> failure;
  try {
    failure = Install();
  } catch (...) {
    failure = UpdateFailure::CannotUnpack;  // out of memory for the archive, most likely
  }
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
  platform::Files& files = os_.files;
  const std::string folder = CreateUpdateFolder(files, files.TempFolder());
  if (folder.empty()) return UpdateFailure::CannotUnpack;
  const char separator = folder.back();
  Leftovers leftovers(files);
  leftovers.Folder(folder);

  const std::string archivePath = folder + std::string(UpdateArchiveName);
  const std::string signaturePath = archivePath + std::string(kSignatureSuffix);
  leftovers.File(archivePath);
  if (!os_.downloads.DownloadToFile(job_.downloadUrl, archivePath)) {
    return UpdateFailure::DownloadFailed;
  }
  // Read once: the signature is checked over these bytes, and the program is taken from
  // them, never from the file again.
  const std::optional<std::string> archive = files.ReadFile(archivePath, kMaxUpdateArchiveBytes);
  if (!archive) return UpdateFailure::DownloadFailed;
  leftovers.File(signaturePath);
  if (!os_.downloads.DownloadToFile(job_.downloadUrl + std::string(kSignatureSuffix),
                                    signaturePath)) {
    return UpdateFailure::NotVerified;
  }
  // One byte more than a signature file has tells a longer file from one of the right size.
  const std::optional<std::string> signature =
      files.ReadFile(signaturePath, kSignatureFileSize + 1);
  if (!signature) return UpdateFailure::NotVerified;

  switch (VerifyUpdate(*job_.publicKey, AsBytes(*archive), AsBytes(*signature),
                       static_cast<uint32_t>(ReleaseNumber))) {
    case UpdateVerdict::Genuine:
      break;
    case UpdateVerdict::NotSigned:
      return UpdateFailure::NotVerified;
    case UpdateVerdict::NotNewer:
      return UpdateFailure::NotNewer;
  }
  const std::optional<std::string> program = ProgramFromArchive(*archive);
  if (!program) return UpdateFailure::NotVerified;

  const std::string programFolder = folder + std::string(kProgramFolderName);
  const std::string programPath = programFolder + separator + std::string(kProgramFileName);
  if (!files.CreateFolder(programFolder)) return UpdateFailure::CannotUnpack;
  leftovers.Folder(programFolder);
  leftovers.File(programPath);
  if (!files.WriteFile(programPath, *program)) return UpdateFailure::CannotUnpack;

  HandOffRequest request;
  request.installFolder = job_.installFolder;
  request.installedName = job_.installedName;
  request.oldProcessId = job_.processId;
  request.uiLanguage = job_.uiLanguage;
  if (!os_.shell.Start(programPath, FormatHandOffArguments(request))) {
    return UpdateFailure::CannotStart;
  }
  // The program runs from its folder; the archive and its signature have served.
  files.RemoveFile(signaturePath);
  files.RemoveFile(archivePath);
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
