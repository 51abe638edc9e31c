// The whole update under Wine: the program asks a loopback endpoint, offers the update,
// downloads the archive and its signature into a new folder below its temporary folder,
// checks them, and the copy it starts replaces the installed program, which then starts
// anew and sends its stored SSID back. An archive that is not the maker's, or not newer,
// is refused: nothing is unpacked or started, the user is told and gets the link back.
#include <windows.h>
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/win32/exe_test_support.h"
#include "i18n/interface_texts.h"
#include "platform/win32/wide.h"
#include "update/test_signer.h"
#include "zip/zip_test_support.h"

#if defined(FRAMIX_LOOPBACK_PORT_VARIABLE) && defined(FRAMIX_TEST_KEY_PRIVATE)

namespace {

using namespace framix::exe_testing;
using framix::platform::Narrow;
using framix::platform::Widen;
using framix::update::testing::TestSigner;

// The pair FramixLoopback.exe was built with (its public key is compiled in).
const TestSigner& BuildKey() {
  static const uint8_t kPrivate[] = {
#include FRAMIX_TEST_KEY_PRIVATE
  };
  static const uint8_t kPublic[] = {
#include FRAMIX_TEST_KEY_PUBLIC
  };
  static const TestSigner signer = [] {
    framix::update::PublicKey key;
    std::copy(std::begin(kPublic), std::end(kPublic), key.begin());
    return TestSigner(std::span<const uint8_t, 32>(kPrivate), key);
  }();
  return signer;
}

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Every file and folder below `folder` (with its trailing separator), relative, "\" between.
std::vector<std::string> Below(const std::wstring& folder, const std::wstring& prefix = L"") {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(Narrow(prefix + name));
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (std::string& inner : Below(folder, prefix + name + L"\\")) names.push_back(inner);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Removes everything below `folder` and the folder itself.
void RemoveTree(const std::wstring& folder) {
  std::vector<std::string> names = Below(folder);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    const std::wstring path = folder + Widen(*it);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
  }
  RemoveDirectoryW(folder.c_str());
}

// A socket listening on 127.0.0.1, on the port given or on one the system picks, and that
// port named in this process's environment, which the programs the test starts inherit:
// FramixLoopback.exe asks it for updates. It is held from before the program starts until
// the server that takes it over ends, so no other program can have the port meanwhile.
class LoopbackListener {
 public:
  explicit LoopbackListener(int port = 0) {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof addr;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(socket_, 8) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
      closesocket(std::exchange(socket_, INVALID_SOCKET));
      return;
    }
    port_ = ntohs(addr.sin_port);
    SetEnvironmentVariableW(Widen(FRAMIX_LOOPBACK_PORT_VARIABLE).c_str(),
                            std::to_wstring(port_).c_str());
  }
  ~LoopbackListener() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    SetEnvironmentVariableW(Widen(FRAMIX_LOOPBACK_PORT_VARIABLE).c_str(), nullptr);
    WSACleanup();
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  int Port() const { return port_; }
  // The listening socket, for the server that serves it; INVALID_SOCKET when the port
  // could not be had.
  SOCKET Release() { return std::exchange(socket_, INVALID_SOCKET); }

 private:
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;
};

// How the server answers one request for the archive.
struct ArchiveAnswer {
  enum Kind { Body, Endless, Stall } kind = Body;
  std::string bytes;  // the archive, for Body
};

// The maker's server on the listener's port: the update endpoint answers from a list, an
// address ending in ".sig" gets the signature (or 404 when there is none), every other one
// the next of the archive answers (the last one again when they run out): the archive, a
// body without end, or a few bytes and then silence until the client goes.
class MakerServer {
 public:
  MakerServer(LoopbackListener& listener, std::vector<std::string> updateReplies,
              std::vector<ArchiveAnswer> archives, std::optional<std::string> signature)
      : replies_(std::move(updateReplies)),
        archives_(std::move(archives)),
        signature_(std::move(signature)),
        listener_(listener.Release()) {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    listening_ = listener_ != INVALID_SOCKET;
    if (listening_) thread_ = std::thread([this] { Serve(); });
  }
  MakerServer(LoopbackListener& listener, std::vector<std::string> updateReplies,
              std::string archive, std::optional<std::string> signature)
      : MakerServer(listener, std::move(updateReplies), {{ArchiveAnswer::Body, std::move(archive)}},
                    std::move(signature)) {}
  ~MakerServer() {
    stopping_ = true;
    if (listener_ != INVALID_SOCKET) closesocket(listener_);  // ends the accept
    closesocket(client_.exchange(INVALID_SOCKET));            // and a stalled or endless answer
    if (thread_.joinable()) thread_.join();
    WSACleanup();
  }
  bool Listening() const { return listening_; }
  std::vector<std::string> RequestLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  bool WaitForRequests(size_t count, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
      if (RequestLines().size() >= count) return true;
      Sleep(50);
    }
    return false;
  }

 private:
  static bool SendAll(SOCKET client, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const int n = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void Serve() {
    while (!stopping_) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      client_ = client;
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos) {
        const int n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
      }
      const std::string line = head.substr(0, head.find("\r\n"));
      const std::string target = line.substr(0, line.rfind(' '));
      std::optional<std::string> body;
      ArchiveAnswer answer;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        if (line.find("/_tools/updater2.php") != std::string::npos) {
          body = next_ < replies_.size() ? replies_[next_++] : ";;";
        } else if (target.ends_with(".sig")) {
          body = signature_;
        } else {
          answer = archives_[std::min(nextArchive_++, archives_.size() - 1)];
          body = answer.bytes;
        }
      }
      if (answer.kind == ArchiveAnswer::Endless) {
        const std::string chunk(1 << 16, 'x');
        if (SendAll(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) {
          while (!stopping_ && SendAll(client, chunk)) {
          }
        }
      } else if (answer.kind == ArchiveAnswer::Stall) {
        // Promises more than it sends, then waits for the client to give up.
        SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nPK\x03\x04");
        while (!stopping_ && recv(client, buffer, sizeof buffer, 0) > 0) {
        }
      } else {
        const std::string status = body ? "200 OK" : "404 Not Found";
        const std::string content = body.value_or("");
        SendAll(client, "HTTP/1.1 " + status +
                            "\r\nContent-Length: " + std::to_string(content.size()) +
                            "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + content);
        shutdown(client, SD_SEND);
      }
      closesocket(client_.exchange(INVALID_SOCKET));
    }
  }

  std::vector<std::string> replies_;
  std::vector<ArchiveAnswer> archives_;
  std::optional<std::string> signature_;
  size_t next_ = 0;
  size_t nextArchive_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
  std::atomic<SOCKET> client_{INVALID_SOCKET};
  bool listening_ = false;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

// Sends the shell's http addresses to a file instead of a browser, and puts the old
// command back afterwards.
class ShellUrlRecorder {
 public:
  explicit ShellUrlRecorder(std::wstring file) : file_(std::move(file)) {
    DeleteFileW(file_.c_str());
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key_, nullptr);
    wchar_t old[1024] = {};
    DWORD size = sizeof old;
    DWORD type = 0;
    hadOld_ = RegQueryValueExW(key_, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(old),
                               &size) == ERROR_SUCCESS;
    old_ = old;
    const std::wstring command = L"C:\\windows\\system32\\cmd.exe /c echo %1>>\"" + file_ + L"\"";
    Set(command);
  }
  ~ShellUrlRecorder() {
    if (hadOld_)
      Set(old_);
    else
      RegDeleteValueW(key_, nullptr);
    RegCloseKey(key_);
    DeleteFileW(file_.c_str());
  }
  bool WaitFor(const std::string& text, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
      if (Recorded().find(text) != std::string::npos) return true;
      Sleep(100);
    }
    return false;
  }
  std::string Recorded() { return ReadAll(file_); }

 private:
  void Set(const std::wstring& value) {
    RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  std::wstring file_;
  HKEY key_ = nullptr;
  bool hadOld_ = false;
  std::wstring old_;
};

// An installation of the program and its temporary folder (whose name holds no "Temp"),
// both fresh; the program's first run answers the update offer with Yes.
struct Update : ::testing::Test {
  std::wstring install = TestsFolder() + L"update e2e install\\";
  std::wstring installed = install + L"Framix.exe";
  std::wstring temp = TestsFolder() + L"update e2e tmp\\";
  std::string newProgram = ReadAll(TestsFolder() + L"FramixLoopback.exe");
  // The installed copy differs from the new one by bytes past the end of its image.
  std::string earlier = newProgram + "installed before the update";
  std::string archiveUrl;
  std::optional<LoopbackListener> listener;
  ProcessGroup group;
  PROCESS_INFORMATION old{};

  void SetUp() override {
    ASSERT_FALSE(newProgram.empty()) << "FramixLoopback.exe is built beside the tests";
    RemoveTree(temp);
    RemoveTree(install);
    CreateDirectoryW(temp.c_str(), nullptr);
    CreateDirectoryW(install.c_str(), nullptr);
    ASSERT_TRUE(WriteAll(installed, earlier));
    listener.emplace();
    ASSERT_NE(listener->Port(), 0) << "no port to listen on";
    // A new address every run: the system's download cache must not answer for the server.
    static int run = 0;
    archiveUrl = "http://127.0.0.1:" + std::to_string(listener->Port()) +
                 "/of.zip?run=" + std::to_string(GetTickCount()) + "-" + std::to_string(++run);
  }
  void TearDown() override {
    if (old.hProcess) {
      TerminateProcess(old.hProcess, 1);
      CloseHandle(old.hThread);
      CloseHandle(old.hProcess);
    }
    old = {};
  }

  // Starts the installed program and says Yes to the update dialog.
  void StartAndAccept() {
    old = StartProgram(group, installed, L"", temp);
    ASSERT_NE(old.hProcess, nullptr);
    HWND dialog = WaitForWindow(L"TfmDialog", old.dwProcessId, 30000);
    ASSERT_NE(dialog, nullptr) << "no update dialog";
    HWND yes = WaitForChildWithText(dialog, L"Да", 10000);
    ASSERT_NE(yes, nullptr);
    PostMessageW(yes, BM_CLICK, 0, 0);
  }
  std::string Path(const std::string& url) const { return url.substr(url.find("/of.zip")); }
};

TEST_F(Update, ASignedArchiveOfANewerReleaseInstallsAndTheNewCopyStarts) {
  // Read-only, hidden and system in the archive: none of it reaches the installed program.
  const std::string archive = framix::ziptest::Archive(
      {{.name = "Framix/"},
       {.name = "Framix/Framix.exe", .data = newProgram, .externalAttributes = 0x27},
       {.name = "Framix/readme.txt", .data = "not unpacked"}});
  MakerServer server(*listener, {archiveUrl + ";7;s1", "none;7;s2"}, archive,
                     BuildKey().SignatureFile(7, archive));
  ASSERT_TRUE(server.Listening());
  ShellUrlRecorder shell(TestsFolder() + L"update e2e opened.txt");

  ASSERT_NO_FATAL_FAILURE(StartAndAccept());
  EXPECT_EQ(WaitForSingleObject(old.hProcess, 30000), WAIT_OBJECT_0)
      << "the running instance did not end";
  DWORD exitCode = 1;
  GetExitCodeProcess(old.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);

  HWND fresh = WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000);
  EXPECT_NE(fresh, nullptr) << "the installed copy did not start anew";
  EXPECT_TRUE(server.WaitForRequests(5, 30000));
  EXPECT_TRUE(shell.WaitFor("/of.html?of=upd", 10000)) << shell.Recorded();

  const auto lines = server.RequestLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "GET /_tools/updater2.php?sid=86387&r=6&ssid= HTTP/1.1");
  EXPECT_EQ(lines[1], "GET " + Path(archiveUrl) + ".sig HTTP/1.1") << "before the offer";
  EXPECT_EQ(lines[2], "GET " + Path(archiveUrl) + " HTTP/1.1");
  EXPECT_EQ(lines[3], "GET " + Path(archiveUrl) + ".sig HTTP/1.1");
  EXPECT_EQ(lines[4], "GET /_tools/updater2.php?sid=86387&r=6&ssid=s1&l=ru HTTP/1.1")
      << "the stored SSID is sent back";

  EXPECT_TRUE(ReadAll(installed) == newProgram) << "the installed program was replaced";
  const DWORD attributes = GetFileAttributesW(installed.c_str());
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            0u);
  // The download's folder held only the program (what it holds is checked natively); once
  // the hand-off has ended, the installed program clears it away.
  std::vector<std::string> below = Below(temp);
  for (int i = 0; i < 400 && !below.empty(); ++i, Sleep(50)) below = Below(temp);
  EXPECT_TRUE(below.empty()) << ::testing::PrintToString(below);

  if (fresh) {
    HWND link = WaitForChildWithText(fresh, L"Перейти на страничку программы", 10000);
    ASSERT_NE(link, nullptr);
    SendMessageW(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
                 reinterpret_cast<LPARAM>(link));
    EXPECT_TRUE(shell.WaitFor("/of.html?of=d", 10000)) << shell.Recorded();
  }
}

TEST_F(Update, AnArchiveThatIsNotTheMakersNewerOneIsRefusedAndTold) {
  const std::string archive = framix::ziptest::Archive(
      {{.name = "Framix/"}, {.name = "Framix/Framix.exe", .data = newProgram}});
  std::string flipped = archive;
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    const char* name;
    std::string archive;
    std::optional<std::string> signature;
    const char* message;
  };
  const Case cases[] = {
      {"a flipped byte", flipped, BuildKey().SignatureFile(7, archive),
       framix::i18n::kRussianTexts.UpdateNotVerified},
      {"another key", archive, TestSigner().SignatureFile(7, archive),
       framix::i18n::kRussianTexts.UpdateNotVerified},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakerServer server(*listener, {archiveUrl + ";7;s1"}, c.archive, c.signature);
    ASSERT_TRUE(server.Listening());
    ASSERT_NO_FATAL_FAILURE(StartAndAccept());

    HWND box = WaitForWindow(L"#32770", old.dwProcessId, 30000);
    ASSERT_NE(box, nullptr) << "nothing was said";
    EXPECT_EQ(MessageBoxText(box), Widen(c.message));
    HWND main = WaitForWindow(L"TfmQvFramix", old.dwProcessId, 5000);
    ASSERT_NE(main, nullptr);
    HWND link = WaitForChildWithText(main, L"Доступна новая версия. Обновить.", 0);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(IsWindowVisible(link)) << "the link did not come back";

    EXPECT_EQ(Below(temp), std::vector<std::string>{}) << "something of the download is left";
    EXPECT_TRUE(ReadAll(installed) == earlier);
    EXPECT_EQ(WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 0),
              nullptr)
        << "another Framix was started";
    EXPECT_EQ(WaitForSingleObject(old.hProcess, 0), WAIT_TIMEOUT) << "the program ended";
    const auto lines = server.RequestLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "GET " + Path(archiveUrl) + ".sig HTTP/1.1");
  }
}

// The check looks for the signature file before it offers anything: without one published
// for a newer release, the download would refuse the archive after the user said Yes.
TEST_F(Update, NoSignaturePublishedForANewerReleaseMakesNoOffer) {
  const std::string archive = framix::ziptest::Archive(
      {{.name = "Framix/"}, {.name = "Framix/Framix.exe", .data = newProgram}});
  struct Case {
    const char* name;
    std::optional<std::string> signature;
  };
  const Case cases[] = {
      {"no signature", std::nullopt},
      {"a genuine signature of release 6", BuildKey().SignatureFile(6, archive)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakerServer server(*listener, {archiveUrl + ";7;s1"}, archive, c.signature);
    ASSERT_TRUE(server.Listening());
    old = StartProgram(group, installed, L"", temp);
    ASSERT_NE(old.hProcess, nullptr);
    HWND main = WaitForWindow(L"TfmQvFramix", old.dwProcessId, 30000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(server.WaitForRequests(2, 30000));
    EXPECT_EQ(server.RequestLines()[1], "GET " + Path(archiveUrl) + ".sig HTTP/1.1");
    // The check ends with the signature's answer; an offer would show within moments.
    EXPECT_EQ(WaitForWindow(L"TfmDialog", old.dwProcessId, 3000), nullptr) << "an offer";
    HWND link = WaitForChildWithText(main, L"Доступна новая версия. Обновить.", 0);
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(IsWindowVisible(link));
    EXPECT_EQ(server.RequestLines().size(), 2u) << "no archive was fetched";
  }
}

// A forged offer whose archive streams without end or stops coming: the download ends at
// the size cap or after the idle limit, says so, leaves nothing in the temporary folder, and
// the link's next try installs the genuine update.
TEST_F(Update, ADownloadThatRunsOnOrStallsEndsAndTheNextTryInstalls) {
  const std::string archive = framix::ziptest::Archive(
      {{.name = "Framix/"}, {.name = "Framix/Framix.exe", .data = newProgram}});
  for (const ArchiveAnswer::Kind kind : {ArchiveAnswer::Endless, ArchiveAnswer::Stall}) {
    SCOPED_TRACE(kind == ArchiveAnswer::Endless ? "endless" : "stalled");
    TearDown();
    SetUp();
    MakerServer server(*listener, {archiveUrl + ";7;s1"},
                       {{kind, ""}, {ArchiveAnswer::Body, archive}},
                       BuildKey().SignatureFile(7, archive));
    ASSERT_TRUE(server.Listening());
    ASSERT_NO_FATAL_FAILURE(StartAndAccept());
    // The idle limit is half a minute.
    HWND box = WaitForWindow(L"#32770", old.dwProcessId, 90000);
    ASSERT_NE(box, nullptr) << "the download did not end";
    EXPECT_EQ(MessageBoxText(box), Widen(framix::i18n::kRussianTexts.UpdateDownloadFailed));
    EXPECT_EQ(Below(temp), std::vector<std::string>{}) << "something of the download is left";
    PostMessageW(box, WM_COMMAND, IDOK, 0);

    HWND main = WaitForWindow(L"TfmQvFramix", old.dwProcessId, 5000);
    ASSERT_NE(main, nullptr);
    HWND link = WaitForChildWithText(main, L"Доступна новая версия. Обновить.", 5000);
    ASSERT_NE(link, nullptr);
    for (int i = 0; i < 100 && !IsWindowVisible(link); ++i) Sleep(50);
    ASSERT_TRUE(IsWindowVisible(link)) << "the link did not come back";
    SendMessageW(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
                 reinterpret_cast<LPARAM>(link));
    EXPECT_EQ(WaitForSingleObject(old.hProcess, 30000), WAIT_OBJECT_0)
        << "the next try did not hand over";
    for (int i = 0; i < 200 && ReadAll(installed) != newProgram; ++i) Sleep(50);
    EXPECT_TRUE(ReadAll(installed) == newProgram) << "the next try did not install";
    HWND fresh =
        WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000);
    ASSERT_NE(fresh, nullptr);
    PostMessageW(fresh, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && IsWindow(fresh); ++i) Sleep(50);
  }
}

// Closing the program while the archive is on its way leaves nothing in the temporary folder.
TEST_F(Update, QuittingDuringADownloadLeavesNothing) {
  MakerServer server(*listener, {archiveUrl + ";7;s1"}, {{ArchiveAnswer::Stall, ""}},
                     BuildKey().SignatureFile(7, "any"));
  ASSERT_TRUE(server.Listening());
  ASSERT_NO_FATAL_FAILURE(StartAndAccept());
  ASSERT_TRUE(server.WaitForRequests(3, 30000)) << "the download did not start";
  HWND main = WaitForWindow(L"TfmQvFramix", old.dwProcessId, 5000);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(ExitCodeWithin(old.hProcess, 10000), 0u) << "the program did not end at once";
  EXPECT_EQ(Below(temp), std::vector<std::string>{}) << "something of the download is left";
}

// Run by the test windows_release once scripts/release has made release 7 with this tree's
// key and the loopback host: the program of release 6 installs it from the reply line the
// script printed, and the program that then starts is release 7.
TEST_F(Update, AReleaseMadeByTheReleaseScriptIsInstalled) {
  if (!std::getenv("FRAMIX_RELEASE_TEST")) GTEST_SKIP() << "run by the test windows_release";
  const std::wstring made = TestsFolder() + L"release-test\\";
  const std::string archive = ReadAll(made + L"of.zip");
  const std::string signature = ReadAll(made + L"of.zip.sig");
  const std::string program = ReadAll(made + L"Framix.exe");
  std::string reply = ReadAll(made + L"update-reply.txt");
  ASSERT_FALSE(archive.empty() || signature.empty() || program.empty() || reply.empty());
  reply = reply.substr(0, reply.find_first_of("\r\n"));
  ASSERT_TRUE(reply.ends_with(";7;<SSID>")) << reply;
  reply.replace(reply.size() - 6, 6, "s1");

  // The release has its host compiled in: the port the test was given.
  const char* host = std::getenv("FRAMIX_WEB_HOST");
  ASSERT_NE(host, nullptr);
  const std::string hostText = host;
  listener.emplace(std::atoi(hostText.substr(hostText.rfind(':') + 1).c_str()));
  ASSERT_NE(listener->Port(), 0) << hostText << " is taken";
  MakerServer server(*listener, {reply}, archive, signature);
  ASSERT_TRUE(server.Listening());
  ASSERT_NO_FATAL_FAILURE(StartAndAccept());
  EXPECT_EQ(WaitForSingleObject(old.hProcess, 30000), WAIT_OBJECT_0) << "no hand-off";
  for (int i = 0; i < 200 && ReadAll(installed) != program; ++i) Sleep(50);
  EXPECT_TRUE(ReadAll(installed) == program) << "the release was not installed";
  ASSERT_TRUE(server.WaitForRequests(5, 30000));
  EXPECT_EQ(server.RequestLines()[2], "GET /release/of.zip HTTP/1.1");
  EXPECT_EQ(server.RequestLines()[4],
            "GET /_tools/updater2.php?sid=86387&r=7&ssid=s1&l=ru HTTP/1.1")
      << "the program that started is not release 7 of this host";
}

}  // namespace

#endif  // FRAMIX_LOOPBACK_PORT_VARIABLE && FRAMIX_TEST_KEY_PRIVATE
