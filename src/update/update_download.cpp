#include "update/update_download.h"

#include <utility>

#include "update/update_reply.h"
#include "zip/zip_archive.h"

namespace framix::update {

TMyThread2::TMyThread2(platform::Services& os, UpdateDownloadJob job)
    : os_(os), job_(std::move(job)) {}

bool TMyThread2::Start(platform::Services& os, UpdateDownloadJob job,
                       const DownloadBusyFlag& busy) {
  if (busy->exchange(true)) return false;
  auto thread = std::make_shared<TMyThread2>(os, std::move(job));
  os.threads.StartLowered([thread, busy] {
    thread->Execute();
    *busy = false;
  });
  return true;
}

void TMyThread2::Execute() noexcept {
  try {
    if (!job_.downloadUrl.starts_with(kDownloadScheme)) return;
    const std::string temp = os_.files.TempFolder();
    if (temp.empty()) return;
    const std::string archive = temp + std::string(UpdateArchiveName);
    if (!os_.downloads.DownloadToFile(job_.downloadUrl, archive)) return;

    // An executable left by an earlier update must not pass for this one's.
    const std::string executable = temp + std::string(UpdateMemberPath);
    if (!os_.files.RemoveFile(executable)) return;
    if (!Unpack(archive, temp)) return;
    if (!os_.files.FileExists(executable)) return;
    // Quoted, so that an installation folder with blanks arrives whole.
    os_.shell.Start(executable, "\"" + job_.installFolder + "\"");
  } catch (...) {
    // Workers end silently.
  }
}

bool TMyThread2::Unpack(const std::string& archive, const std::string& folder) {
  try {
    ZipArchive zip;
    zip.Open(archive);
    // A directory rebuilt from local headers means a cut or damaged download.
    if (!zip.IsZipFile() || zip.DamagedEntries()) return false;
    zip.OverwriteAction = TOverwriteAction::oaOverwriteAll;
    zip.ExtractAll(folder);
    zip.Close();
    return true;
  } catch (...) {
    // A damaged or hostile archive is never started, even in part.
    return false;
  }
}

}  // namespace framix::update
