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
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/win32/exe_test_support.h"
#include "i18n/interface_texts.h"
#include "platform/win32/wide.h"
#include "update/test_signer.h"
#include "zip/zip_test_support.h"

#if defined(FRAMIX_LOOPBACK_PORT) && defined(FRAMIX_TEST_KEY_PRIVATE)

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

// The maker's server on the loopback port the test build of the program was made for:
// the update endpoint answers from a list, an address ending in ".sig" gets the signature
// (or 404 when there is none), every other one the archive.
class MakerServer {
 public:
  MakerServer(std::vector<std::string> updateReplies, std::string archive,
              std::optional<std::string> signature)
      : replies_(std::move(updateReplies)),
        archive_(std::move(archive)),
        signature_(std::move(signature)) {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(FRAMIX_LOOPBACK_PORT);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                 listen(listener_, 8) == 0;
    if (listening_) thread_ = std::thread([this] { Serve(); });
  }
  ~MakerServer() {
    stopping_ = true;
    closesocket(listener_);  // ends the accept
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
  void Serve() {
    while (!stopping_) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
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
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        if (line.find("/_tools/updater2.php") != std::string::npos) {
          body = next_ < replies_.size() ? replies_[next_++] : ";;";
        } else if (target.ends_with(".sig")) {
          body = signature_;
        } else {
          body = archive_;
        }
      }
      const std::string status = body ? "200 OK" : "404 Not Found";
      const std::string content = body.value_or("");
      const std::string reply =
          "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(content.size()) +
          "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + content;
      for (size_t sent = 0; sent < reply.size();) {
        const int n = send(client, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      shutdown(client, SD_SEND);
      closesocket(client);
    }
  }

  std::vector<std::string> replies_;
  std::string archive_;
  std::optional<std::string> signature_;
  size_t next_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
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
  ProcessGroup group;
  PROCESS_INFORMATION old{};

  void SetUp() override {
    ASSERT_FALSE(newProgram.empty()) << "FramixLoopback.exe is built beside the tests";
    RemoveTree(temp);
    RemoveTree(install);
    CreateDirectoryW(temp.c_str(), nullptr);
    CreateDirectoryW(install.c_str(), nullptr);
    ASSERT_TRUE(WriteAll(installed, earlier));
    // A new address every run: the system's download cache must not answer for the server.
    static int run = 0;
    archiveUrl = "http://127.0.0.1:" + std::to_string(FRAMIX_LOOPBACK_PORT) +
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
  MakerServer server({archiveUrl + ";7;s1", "none;7;s2"}, archive,
                     BuildKey().SignatureFile(7, archive));
  ASSERT_TRUE(server.Listening()) << "port " << FRAMIX_LOOPBACK_PORT << " is taken";
  ShellUrlRecorder shell(TestsFolder() + L"update e2e opened.txt");

  ASSERT_NO_FATAL_FAILURE(StartAndAccept());
  EXPECT_EQ(WaitForSingleObject(old.hProcess, 30000), WAIT_OBJECT_0)
      << "the running instance did not end";
  DWORD exitCode = 1;
  GetExitCodeProcess(old.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);

  HWND fresh = WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000);
  EXPECT_NE(fresh, nullptr) << "the installed copy did not start anew";
  EXPECT_TRUE(server.WaitForRequests(4, 30000));
  EXPECT_TRUE(shell.WaitFor("/of.html?of=upd", 10000)) << shell.Recorded();

  const auto lines = server.RequestLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "GET /_tools/updater2.php?sid=86387&r=6&ssid= HTTP/1.1");
  EXPECT_EQ(lines[1], "GET " + Path(archiveUrl) + " HTTP/1.1");
  EXPECT_EQ(lines[2], "GET " + Path(archiveUrl) + ".sig HTTP/1.1");
  EXPECT_EQ(lines[3], "GET /_tools/updater2.php?sid=86387&r=6&ssid=s1&l=ru HTTP/1.1")
      << "the stored SSID is sent back";

  EXPECT_EQ(ReadAll(installed), newProgram) << "the installed program was replaced";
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
      {"no signature", archive, std::nullopt, framix::i18n::kRussianTexts.UpdateNotVerified},
      {"another key", archive, TestSigner().SignatureFile(7, archive),
       framix::i18n::kRussianTexts.UpdateNotVerified},
      {"a genuine archive of release 6", archive, BuildKey().SignatureFile(6, archive),
       framix::i18n::kRussianTexts.UpdateNotNewer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakerServer server({archiveUrl + ";7;s1"}, c.archive, c.signature);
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
    EXPECT_EQ(ReadAll(installed), earlier);
    EXPECT_EQ(WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 0),
              nullptr)
        << "another Framix was started";
    EXPECT_EQ(WaitForSingleObject(old.hProcess, 0), WAIT_TIMEOUT) << "the program ended";
    const auto lines = server.RequestLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "GET " + Path(archiveUrl) + ".sig HTTP/1.1");
  }
}

}  // namespace

#endif  // FRAMIX_LOOPBACK_PORT && FRAMIX_TEST_KEY_PRIVATE
