// The update download: a new folder below the temporary folder, the archive and its
// signature fetched into it, the program taken from the verified bytes and started with
// the hand-off arguments; every failure reported, and nothing of it left behind.
#include "update/update_download.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/fake/fake_services.h"
#include "update/gui_thread_stand_in.h"
#include "update/hand_off.h"
#include "update/test_signer.h"
#include "zip/zip_test_support.h"

namespace framix::update {
namespace {

using testing::TestSigner;
using ziptest::Archive;

constexpr char kUrl[] = "http://h.example/of.zip";
constexpr char kTemp[] = "C:\\users\\me\\Temp\\";

const TestSigner& Maker() {
  static const TestSigner signer;
  return signer;
}

// A release-7 archive holding the program, some other members, and the members' attributes
// read-only, hidden and system: none of it may reach the disk but the program's bytes.
std::string UpdateArchive(const std::string& program = "new program") {
  return Archive({{.name = "Framix/"},
                  {.name = "Framix/Framix.exe", .data = program, .externalAttributes = 0x27},
                  {.name = "Framix/readme.txt", .data = "read me"},
                  {.name = "../outside.exe", .data = "never"},
                  {.name = "Framix.exe", .data = "not this one"}});
}

struct Download : ::testing::Test {
  platform::FakeServices fake;
  std::vector<UpdateFailure> reported;

  UpdateDownloadJob Job(const std::string& url = kUrl) {
    UpdateDownloadJob job;
    job.downloadUrl = url;
    job.installFolder = "C:\\Program Files\\Framix\\";
    job.installedName = "Фото кадр.exe";
    job.processId = 4242;
    job.uiLanguage = "ru";
    job.publicKey = Maker().Public();
    job.reportFailure = [this](UpdateFailure failure) { reported.push_back(failure); };
    return job;
  }
  void Serve(const std::string& archive, std::optional<std::string> signature) {
    fake.downloads.content[kUrl] = archive;
    if (signature) fake.downloads.content[std::string(kUrl) + ".sig"] = *signature;
  }
  void ServeSigned(const std::string& archive, uint32_t release = 7) {
    Serve(archive, Maker().SignatureFile(release, archive));
  }
  void Run(UpdateDownloadJob job) { TMyThread2(fake.services, std::move(job)).Execute(); }
};

TEST_F(Download, StartsTheVerifiedProgramFromAFolderOfItsOwn) {
  fake.files.tempFolder = kTemp;
  ServeSigned(UpdateArchive());
  Run(Job());

  EXPECT_TRUE(reported.empty());
  ASSERT_EQ(fake.shell.started.size(), 1u);
  const std::string program = fake.shell.started[0].first;
  EXPECT_TRUE(IsInUpdateFolder(program, kTemp)) << program;
  const std::string folder =
      program.substr(0, program.size() - std::string("Framix\\Framix.exe").size());
  EXPECT_EQ(fake.shell.started[0].second,
            "\"C:\\Program Files\\Framix\\\" --hand-off-from=4242 "
            "\"--installed-name=Фото кадр.exe\" --lang=ru");
  ASSERT_EQ(fake.downloads.requests.size(), 2u);
  EXPECT_EQ(fake.downloads.requests[0], std::make_pair(std::string(kUrl), folder + "of.zip"));
  EXPECT_EQ(fake.downloads.requests[1],
            std::make_pair(std::string(kUrl) + ".sig", folder + "of.zip.sig"));
  // Only the program is left: the archive and its signature have gone, no other member
  // was written anywhere.
  EXPECT_EQ(fake.files.contents, (std::map<std::string, std::string>{{program, "new program"}}));
  EXPECT_EQ(fake.files.writes,
            (std::vector<std::string>{folder + "of.zip", folder + "of.zip.sig", program}));
}

TEST_F(Download, TwoDownloadsNeverShareAFolder) {
  ServeSigned(UpdateArchive());
  Run(Job());
  Run(Job());
  ASSERT_EQ(fake.shell.started.size(), 2u);
  EXPECT_NE(fake.shell.started[0].first, fake.shell.started[1].first);
  EXPECT_EQ(fake.files.contents.size(), 2u);
}

TEST_F(Download, RefusesReportsAndLeavesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> archive;  // nothing: the download fails
    std::optional<std::string> signature;
    UpdateFailure failure;
  };
  const std::string archive = UpdateArchive();
  const std::string genuine = Maker().SignatureFile(7, archive);
  std::string tampered = archive;
  tampered[archive.find("new program")] ^= 0x20;
  auto signedArchive = [](const std::string& bytes) {
    return std::make_pair(bytes, Maker().SignatureFile(7, bytes));
  };
  const auto noProgram =
      signedArchive(Archive({{.name = "update/Framix/Framix.exe", .data = "x"}}));
  const auto twoPrograms = signedArchive(Archive(
      {{.name = "Framix/Framix.exe", .data = "a"}, {.name = "framix\\FRAMIX.EXE", .data = "b"}}));
  const auto badCrc =
      signedArchive(Archive({{.name = "Framix/Framix.exe", .data = "new", .crc = 1234u}}));
  const auto cut = signedArchive(archive.substr(0, 60));
  const auto page = signedArchive("<html>gone</html>");
  const Case cases[] = {
      {"a failing download", std::nullopt, genuine, UpdateFailure::DownloadFailed},
      {"no signature", archive, std::nullopt, UpdateFailure::NotVerified},
      {"a byte changed in the archive", tampered, genuine, UpdateFailure::NotVerified},
      {"a signature cut short", archive, genuine.substr(0, 40), UpdateFailure::NotVerified},
      {"a signature by another key", archive, TestSigner().SignatureFile(7, archive),
       UpdateFailure::NotVerified},
      {"a genuine archive of this release", archive, Maker().SignatureFile(6, archive),
       UpdateFailure::NotNewer},
      {"a signed page, no archive", page.first, page.second, UpdateFailure::NotVerified},
      {"a signed archive without the program", noProgram.first, noProgram.second,
       UpdateFailure::NotVerified},
      {"a signed archive with two programs", twoPrograms.first, twoPrograms.second,
       UpdateFailure::NotVerified},
      {"a signed archive with a CRC mismatch", badCrc.first, badCrc.second,
       UpdateFailure::NotVerified},
      {"a signed archive cut short", cut.first, cut.second, UpdateFailure::NotVerified},
  };
  for (const Case& c : cases) {
    platform::FakeServices os;
    if (c.archive) os.downloads.content[kUrl] = *c.archive;
    if (c.signature) os.downloads.content[std::string(kUrl) + ".sig"] = *c.signature;
    reported.clear();
    TMyThread2(os.services, Job()).Execute();
    EXPECT_EQ(reported, std::vector<UpdateFailure>{c.failure}) << c.name;
    EXPECT_TRUE(os.shell.started.empty()) << c.name;
    EXPECT_TRUE(os.files.contents.empty()) << c.name << ": files left behind";
    EXPECT_TRUE(os.files.directories.empty()) << c.name << ": folders left behind";
  }
}

TEST_F(Download, ReportsWhatTheSystemRefused) {
  struct Case {
    const char* name;
    std::function<void(platform::FakeServices&, UpdateDownloadJob&)> arrange;
    UpdateFailure failure;
    size_t requests;
  };
  const Case cases[] = {
      {"no address yet", [](auto&, UpdateDownloadJob& job) { job.downloadUrl.clear(); },
       UpdateFailure::DownloadFailed, 0},
      {"an https address",
       [](auto&, UpdateDownloadJob& job) { job.downloadUrl = "https://h.example/of.zip"; },
       UpdateFailure::DownloadFailed, 0},
      {"a build without a key", [](auto&, UpdateDownloadJob& job) { job.publicKey.reset(); },
       UpdateFailure::NotVerified, 0},
      {"no temporary folder",
       [](platform::FakeServices& os, auto&) { os.files.tempFolder.clear(); },
       UpdateFailure::CannotUnpack, 0},
      {"no folder can be made",
       [](platform::FakeServices& os, auto&) { os.files.refuseFolders = true; },
       UpdateFailure::CannotUnpack, 0},
      {"the program cannot be written",
       [](platform::FakeServices& os, auto&) {
         os.files.writeRefused = [](const std::string& path) { return path.ends_with(".exe"); };
       },
       UpdateFailure::CannotUnpack, 2},
      {"the program does not start",
       [](platform::FakeServices& os, auto&) { os.shell.startSucceeds = false; },
       UpdateFailure::CannotStart, 2},
  };
  const std::string archive = UpdateArchive();
  for (const Case& c : cases) {
    platform::FakeServices os;
    os.downloads.content[kUrl] = archive;
    os.downloads.content[std::string(kUrl) + ".sig"] = Maker().SignatureFile(7, archive);
    UpdateDownloadJob job = Job();
    c.arrange(os, job);
    reported.clear();
    TMyThread2(os.services, std::move(job)).Execute();
    EXPECT_EQ(reported, std::vector<UpdateFailure>{c.failure}) << c.name;
    EXPECT_EQ(os.downloads.requests.size(), c.requests) << c.name;
    EXPECT_TRUE(os.files.contents.empty()) << c.name << ": files left behind";
    EXPECT_TRUE(os.files.directories.empty()) << c.name << ": folders left behind";
  }
}

TEST_F(Download, TheFailureIsToldOnTheGuiThread) {
  testing::GuiThreadStandIn threads;
  platform::Services os{fake.registry, fake.files,   fake.process, fake.shell,
                        fake.dialogs,  fake.profile, threads,      fake.downloads};
  std::vector<std::thread::id> toldOn;
  UpdateDownloadJob job = Job();
  job.reportFailure = [&](UpdateFailure) { toldOn.push_back(std::this_thread::get_id()); };
  DownloadBusyFlag busy = std::make_shared<std::atomic<bool>>(false);
  ASSERT_EQ(TMyThread2::Start(os, std::move(job), busy), TMyThread2::StartResult::Started);
  threads.RunUntilWorkersEnd();
  EXPECT_EQ(toldOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(Download, OneDownloadAtATimeAndNoneStuckWithoutAThread) {
  ServeSigned(UpdateArchive());
  DownloadBusyFlag busy = std::make_shared<std::atomic<bool>>(false);
  using Result = TMyThread2::StartResult;
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(), busy), Result::Started);
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(), busy), Result::Busy)
      << "a second click while it runs";
  fake.threads.RunPending();
  EXPECT_EQ(fake.shell.started.size(), 1u);

  fake.threads.refuseThreads = true;
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(), busy), Result::NoThread);
  EXPECT_FALSE(*busy) << "a worker that never ran leaves no download running";
  fake.threads.refuseThreads = false;
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(), busy), Result::Started);
  fake.threads.RunPending();
  EXPECT_EQ(fake.shell.started.size(), 2u);
}

}  // namespace
}  // namespace framix::update
