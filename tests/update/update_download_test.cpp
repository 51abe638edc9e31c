// The update download: the archive and its signature fetched into memory, bounded in size
// and in time without a byte, the program taken from the verified bytes, written to a new
// folder below the temporary folder and started with the hand-off arguments; every failure
// reported, and nothing of it left behind.
#include "update/update_download.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "net/loopback_server.h"
#include "platform/fake/fake_services.h"
#include "update/gui_thread_stand_in.h"
#include "update/hand_off.h"
#include "update/test_signer.h"
#include "zip/zip_test_support.h"

namespace framix::update {
namespace {

using testing::TestSigner;
using ziptest::Archive;

// The temporary folder some tests give the fake. It ends in a separator, which CreateUpdateFolder
// requires.
constexpr char kTemp[] = "C:\\users\\me\\Temp\\";

// Unlike the update check's helper, this adds no "Connection: close", because the archive and its
// signature share one connection.
std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
const std::string kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

// The host of the archive: the archive, then its signature, on one connection; nothing (a
// 404) for either that is not given.
struct ArchiveHost {
  // server must stay declared before url, because url is initialized from it and members
  // initialize in declaration order.
  net::testing::TLoopbackServer server;
  std::string url = server.Url("/of.zip");

  // A missing archive or signature becomes a 404 in the same place in the script, so the order of
  // requests on the connection stays fixed.
  ArchiveHost(const std::optional<std::string>& archive,
              const std::optional<std::string>& signature)
      : server({{{archive ? Ok(*archive) : kNotFound, signature ? Ok(*signature) : kNotFound}}}) {}
  explicit ArchiveHost(std::vector<net::testing::TScriptedConnection> script)
      : server(std::move(script)) {}
  // The request lines the host read; the client must be done.
  std::vector<std::string> Requests() {
    // Stopping the server first makes the list hold every request the client made. Only the
    // request lines are kept.
    server.Stop();
    std::vector<std::string> lines;
    for (const std::string& r : server.Requests()) lines.push_back(r.substr(0, r.find("\r\n")));
    return lines;
  }
};

// One signer for the whole run, so its key pair is made once. Every job carries Maker().Public(),
// so only this signer's signatures verify.
const TestSigner& Maker() {
  static const TestSigner signer;
  return signer;
}

// A release-7 archive holding the program, some other members, and the members' attributes
// read-only, hidden and system: none of it may reach the disk but the program's bytes.
std::string UpdateArchive(const std::string& program = "new program") {
  // Besides the program, the archive holds a directory entry, a readme beside it, an entry
  // reaching up with "..", and an entry with the program's file name at the root. Only the
  // program's bytes may be written, at one path.
  return Archive({{.name = "Framix/"},
                  {.name = "Framix/Framix.exe", .data = program, .externalAttributes = 0x27},
                  {.name = "Framix/readme.txt", .data = "read me"},
                  {.name = "../outside.exe", .data = "never"},
                  {.name = "Framix.exe", .data = "not this one"}});
}

// Fixture with fake services, the failures reported, and a shared UpdateDownloads. The tests below
// show UpdateDownloads admits one started download at a time and can be closed to stop any
// writing.
struct Download : ::testing::Test {
  platform::FakeServices fake;
  std::vector<UpdateFailure> reported;
  std::shared_ptr<UpdateDownloads> downloads = std::make_shared<UpdateDownloads>();

  // A job whose install folder, file name with a space, process 4242 and language the started
  // program's arguments must repeat.
  UpdateDownloadJob Job(const std::string& url) {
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
  void Run(UpdateDownloadJob job) {
    // Execute runs the job without going through Start and its one-at-a-time admission.
    TMyThread2(fake.services, std::move(job), downloads).Execute();
  }
};

// The maker signs the archive as release 7, which every job here accepts as newer.
ArchiveHost SignedHost(const std::string& archive = UpdateArchive()) {
  return ArchiveHost(archive, Maker().SignatureFile(7, archive));
}

TEST_F(Download, StartsTheVerifiedProgramFromAFolderOfItsOwn) {
  fake.files.tempFolder = kTemp;
  ArchiveHost host = SignedHost();
  Run(Job(host.url));

  EXPECT_TRUE(reported.empty());
  ASSERT_EQ(fake.shell.started.size(), 1u);
  const std::string program = fake.shell.started[0].first;
  EXPECT_TRUE(IsInUpdateFolder(program, kTemp)) << program;
  // Cutting the subfolder and file name off the program's path leaves the update folder ending in
  // a backslash. The directories check drops that backslash for the folder itself and appends the
  // subfolder's name.
  const std::string folder =
      program.substr(0, program.size() - std::string("Framix\\Framix.exe").size());
  // Only the install folder and the name holding a space are quoted. The process id and language
  // are passed bare.
  EXPECT_EQ(fake.shell.started[0].second,
            "\"C:\\Program Files\\Framix\\\" --hand-off-from=4242 "
            "\"--installed-name=Фото кадр.exe\" --lang=ru");
  // Exactly two requests are made: the archive, then its path with ".sig" appended.
  EXPECT_EQ(host.Requests(),
            (std::vector<std::string>{"GET /of.zip HTTP/1.1", "GET /of.zip.sig HTTP/1.1"}));
  // The program is all that reaches the disk: neither the archive nor its signature, nor
  // any other member.
  EXPECT_EQ(fake.files.contents, (std::map<std::string, std::string>{{program, "new program"}}));
  // writes records every file written. A single entry therefore means nothing else reached the
  // disk, not even briefly before removal.
  EXPECT_EQ(fake.files.writes, std::vector<std::string>{program});
  EXPECT_EQ(fake.files.directories,
            (std::set<std::string>{folder.substr(0, folder.size() - 1), folder + "Framix"}));
}

// Two runs on the same fake must give two program paths, and both programs stay on disk.
TEST_F(Download, TwoDownloadsNeverShareAFolder) {
  ArchiveHost first = SignedHost();
  ArchiveHost second = SignedHost();
  Run(Job(first.url));
  Run(Job(second.url));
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
  // XOR with 0x20 toggles one bit of one byte of the program inside the archive, so the signature
  // no longer matches the archive.
  tampered[archive.find("new program")] ^= 0x20;
  // Each broken archive below is properly signed for release 7. Its failure must therefore come
  // from checking the archive's contents, and it is still reported as NotVerified.
  auto signedArchive = [](const std::string& bytes) {
    return std::make_pair(bytes, Maker().SignatureFile(7, bytes));
  };
  // noProgram holds the program only one folder too deep. twoPrograms repeats the path with
  // backslashes and other letter case, which also counts as the program, so two are found.
  const auto noProgram =
      signedArchive(Archive({{.name = "update/Framix/Framix.exe", .data = "x"}}));
  const auto twoPrograms = signedArchive(Archive(
      {{.name = "Framix/Framix.exe", .data = "a"}, {.name = "framix\\FRAMIX.EXE", .data = "b"}}));
  const auto badCrc =
      signedArchive(Archive({{.name = "Framix/Framix.exe", .data = "new", .crc = 1234u}}));
  const auto cut = signedArchive(archive.substr(0, 60));
  const auto page = signedArchive("<html>gone</html>");
  // Only the release-6 row reports NotNewer: its signature is genuine, but the release is not
  // newer. Every other bad signature or archive is NotVerified, and a failed fetch is
  // DownloadFailed.
  const Case cases[] = {
      {"a failing download", std::nullopt, genuine, UpdateFailure::DownloadFailed},
      {"no signature", archive, std::nullopt, UpdateFailure::NotVerified},
      {"a byte changed in the archive", tampered, genuine, UpdateFailure::NotVerified},
      {"a signature cut short", archive, genuine.substr(0, 40), UpdateFailure::NotVerified},
      {"a signature file too long", archive, genuine + "x", UpdateFailure::NotVerified},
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
  // Each case gets fresh fake services, so files or folders left by one case cannot hide
  // another's.
  for (const Case& c : cases) {
    platform::FakeServices os;
    ArchiveHost host(c.archive, c.signature);
    reported.clear();
    TMyThread2(os.services, Job(host.url), downloads).Execute();
    EXPECT_EQ(reported, std::vector<UpdateFailure>{c.failure}) << c.name;
    EXPECT_TRUE(os.shell.started.empty()) << c.name;
    EXPECT_TRUE(os.files.contents.empty()) << c.name << ": files left behind";
    EXPECT_TRUE(os.files.directories.empty()) << c.name << ": folders left behind";
  }
}

// requests shows where each failure happens. It is 0 when the job is refused before any network
// traffic, and 2 when the archive and its signature were both fetched first.
TEST_F(Download, ReportsWhatTheSystemRefused) {
  struct Case {
    const char* name;
    std::function<void(platform::FakeServices&, UpdateDownloadJob&)> arrange;
    UpdateFailure failure;
    size_t requests;
  };
  const std::string archive = UpdateArchive();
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
       UpdateFailure::CannotUnpack, 2},
      {"no folder can be made",
       [](platform::FakeServices& os, auto&) { os.files.refuseFolders = true; },
       UpdateFailure::CannotUnpack, 2},
      {"the program cannot be written",
       [](platform::FakeServices& os, auto&) {
         // Only paths ending in ".exe" are refused. Folder creation succeeds, and the folders made
         // must still be gone afterwards.
         os.files.writeRefused = [](const std::string& path) { return path.ends_with(".exe"); };
       },
       UpdateFailure::CannotUnpack, 2},
      {"the program does not start",
       [](platform::FakeServices& os, auto&) { os.shell.startSucceeds = false; },
       UpdateFailure::CannotStart, 2},
  };
  for (const Case& c : cases) {
    platform::FakeServices os;
    ArchiveHost host = SignedHost(archive);
    UpdateDownloadJob job = Job(host.url);
    c.arrange(os, job);
    reported.clear();
    TMyThread2(os.services, std::move(job), downloads).Execute();
    EXPECT_EQ(reported, std::vector<UpdateFailure>{c.failure}) << c.name;
    EXPECT_EQ(host.Requests().size(), c.requests) << c.name;
    EXPECT_TRUE(os.files.contents.empty()) << c.name << ": files left behind";
    EXPECT_TRUE(os.files.directories.empty()) << c.name << ": folders left behind";
  }
}

TEST_F(Download, TheFailureIsToldOnTheGuiThread) {
  testing::GuiThreadStandIn threads;
  platform::Services os{fake.registry, fake.files,   fake.process, fake.shell,
                        fake.dialogs,  fake.profile, threads};
  std::vector<std::thread::id> toldOn;
  const net::testing::TRefusedPort refusing;
  UpdateDownloadJob job = Job(refusing.Url(""));
  job.reportFailure = [&](UpdateFailure) { toldOn.push_back(std::this_thread::get_id()); };
  ASSERT_EQ(TMyThread2::Start(os, std::move(job), downloads), TMyThread2::StartResult::Started);
  threads.RunUntilWorkersEnd();
  EXPECT_EQ(toldOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(Download, OneDownloadAtATimeAndNoneStuckWithoutAThread) {
  ArchiveHost first = SignedHost();
  ArchiveHost second = SignedHost();
  using Result = TMyThread2::StartResult;
  // Start answers Busy while an admitted job has not finished.
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(first.url), downloads), Result::Started);
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(first.url), downloads), Result::Busy)
      << "a second click while it runs";
  fake.threads.RunPending();
  EXPECT_EQ(fake.shell.started.size(), 1u);

  fake.threads.refuseThreads = true;
  // With threads refused, Start answers NoThread. The next Start succeeds, so the refused start
  // left no download admitted.
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(second.url), downloads), Result::NoThread);
  fake.threads.refuseThreads = false;
  EXPECT_EQ(TMyThread2::Start(fake.services, Job(second.url), downloads), Result::Started)
      << "a worker that never ran leaves no download running";
  fake.threads.RunPending();
  EXPECT_EQ(fake.shell.started.size(), 2u);
}

// A forged offer may stream without end or stop sending: the transfer ends at the size cap
// or after the idle limit without a byte, nothing is left, and the next try runs.
TEST_F(Download, ATransferEndsAtTheCapOrWhenItGoesQuiet) {
  using net::testing::TScriptedConnection;
  // There is no Content-Length, and the connection closes only after the body. With Endless the
  // body never stops, so only the size cap can end it.
  const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
  const std::string archive = UpdateArchive();
  const std::string signature = Maker().SignatureFile(7, archive);
  // Announces 77 bytes, sends 40 of the signature, and keeps the connection open, so only the idle
  // limit ends the read.
  const std::string halfSignature =
      "HTTP/1.1 200 OK\r\nContent-Length: 77\r\n\r\n" + signature.substr(0, 40);
  struct Case {
    const char* name;
    std::vector<TScriptedConnection> script;
    UpdateFailure failure;
  };
  std::vector<Case> cases;
  cases.push_back({"an endless archive",
                   {{.Replies = {head}, .Endless = true}},
                   UpdateFailure::DownloadFailed});
  // 1048577 is one more than the 1 << 20 (1048576) cap set below, so the announced length alone
  // exceeds it.
  cases.push_back({"an archive announced beyond the cap",
                   {{.Replies = {"HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\n\r\n"}}},
                   UpdateFailure::DownloadFailed});
  cases.push_back({"an archive that stops coming",
                   {{.Replies = {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nPK"},
                     .CloseAfterReplies = false}},
                   UpdateFailure::DownloadFailed});
  cases.push_back({"a head that stops coming",
                   {{.Replies = {"HTTP/1.1 200 OK\r\n"}, .CloseAfterReplies = false}},
                   UpdateFailure::DownloadFailed});
  cases.push_back({"a signature that stops coming",
                   {{.Replies = {Ok(archive), halfSignature}, .CloseAfterReplies = false}},
                   UpdateFailure::NotVerified});
  for (Case& c : cases) {
    platform::FakeServices os;
    ArchiveHost host(std::move(c.script));
    UpdateDownloadJob job = Job(host.url);
    job.maxArchiveBytes = 1 << 20;
    job.idleLimitMs = 100;  // the server never sends the rest, so any limit is reached
    reported.clear();
    // All cases share the fixture's downloads. Going through Start each time also shows that the
    // previous case's failure freed the slot.
    ASSERT_EQ(TMyThread2::Start(os.services, std::move(job), downloads),
              TMyThread2::StartResult::Started)
        << c.name << ": the last try still runs";
    os.threads.RunPending();
    EXPECT_EQ(reported, std::vector<UpdateFailure>{c.failure}) << c.name;
    EXPECT_TRUE(os.files.writes.empty()) << c.name << ": something was written";
    EXPECT_TRUE(os.files.directories.empty()) << c.name << ": a folder was made";
    EXPECT_TRUE(os.shell.started.empty()) << c.name;
  }
}

// An archive's host may hand it on to a mirror; the signature is looked for beside the
// address the offer gave.
TEST_F(Download, ARedirectedArchiveIsFollowed) {
  const std::string archive = UpdateArchive();
  // All three replies come on one connection, in the order the client is expected to ask.
  ArchiveHost host({{.Replies = {"HTTP/1.1 302 Found\r\nLocation: /mirror/of.zip\r\n"
                                 "Content-Length: 0\r\n\r\n",
                                 Ok(archive), Ok(Maker().SignatureFile(7, archive))}}});
  Run(Job(host.url));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(fake.shell.started.size(), 1u);
  EXPECT_EQ(host.Requests(),
            (std::vector<std::string>{"GET /of.zip HTTP/1.1", "GET /mirror/of.zip HTTP/1.1",
                                      "GET /of.zip.sig HTTP/1.1"}));
}

// A window that closes before the download got to writing: nothing is written after, nothing
// started, and no one told.
TEST_F(Download, NothingIsWrittenOnceTheWindowHasClosed) {
  ArchiveHost host = SignedHost();
  ASSERT_EQ(TMyThread2::Start(fake.services, Job(host.url), downloads),
            TMyThread2::StartResult::Started);
  // Closing between Start and RunPending means the whole job runs only after the window is gone.
  downloads->Close();
  fake.threads.RunPending();
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(fake.files.writes.empty());
  EXPECT_TRUE(fake.files.directories.empty());
  EXPECT_TRUE(fake.shell.started.empty());
}

}  // namespace
}  // namespace framix::update
