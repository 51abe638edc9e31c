// The whole update under Wine: the product asks a loopback endpoint, offers the update,
// downloads and unpacks it into the temporary folder, and the started copy replaces the
// installed program, which then starts anew and sends its stored SSID back.
#include <windows.h>
#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/wide.h"
#include "zip/zip_test_support.h"

#ifdef FRAMIX_LOOPBACK_PORT

namespace {

using framix::platform::Narrow;

std::wstring TestFolder() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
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

// The maker's server on the loopback port the test build of the program was made for:
// the update endpoint answers from a list, every other path gets the archive.
class MakerServer {
 public:
  MakerServer(std::vector<std::string> updateReplies, std::string archive)
      : replies_(std::move(updateReplies)), archive_(std::move(archive)) {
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
      std::string body;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        if (line.find("/_tools/updater2.php") != std::string::npos) {
          body = next_ < replies_.size() ? replies_[next_++] : ";;";
        } else {
          body = archive_;
        }
      }
      const std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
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

struct Found {
  const wchar_t* className;
  DWORD notProcess;
  DWORD onlyProcess;
  HWND window = nullptr;
};

BOOL CALLBACK FindTopLevel(HWND w, LPARAM param) {
  auto* f = reinterpret_cast<Found*>(param);
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (std::wstring(name) != f->className || !IsWindowVisible(w)) return TRUE;
  if (pid == f->notProcess || (f->onlyProcess && pid != f->onlyProcess)) return TRUE;
  f->window = w;
  return FALSE;
}

// A visible top-level window of the class in another process (or in the given one).
HWND WaitForWindow(const wchar_t* className, DWORD onlyProcess, DWORD notProcess, DWORD timeoutMs) {
  for (DWORD waited = 0;; waited += 50) {
    Found f{className, notProcess, onlyProcess};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&f));
    if (f.window || waited >= timeoutMs) return f.window;
    Sleep(50);
  }
}

struct ChildSearch {
  std::wstring text;
  HWND found = nullptr;
};

HWND ChildWithText(HWND parent, const std::wstring& text) {
  ChildSearch search{text};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<ChildSearch*>(p);
        wchar_t buffer[256] = {};
        GetWindowTextW(w, buffer, 256);
        if (s->text != buffer) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A job that ends the processes in it, and those they start, when the test is done.
class ProcessGroup {
 public:
  ProcessGroup() : job_(CreateJobObjectW(nullptr, nullptr)) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  ~ProcessGroup() {
    TerminateJobObject(job_, 1);
    CloseHandle(job_);
  }
  void Adopt(HANDLE process) { AssignProcessToJobObject(job_, process); }

 private:
  HANDLE job_;
};

// Closes every main window of the program that the test's processes left open.
void CloseInstances() {
  for (int round = 0; round < 100; ++round) {
    HWND w = WaitForWindow(L"TfmQvFramix", 0, GetCurrentProcessId(), 0);
    HWND d = WaitForWindow(L"TfmDialog", 0, GetCurrentProcessId(), 0);
    if (!w && !d) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(w ? w : d, &pid);
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
      if (w) PostMessageW(w, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(p, 5000) != WAIT_OBJECT_0) TerminateProcess(p, 1);
      WaitForSingleObject(p, 5000);
      CloseHandle(p);
    }
  }
}

TEST(UpdateEndToEnd, OfferDownloadHandOffAndSsidSentBack) {
  const std::wstring base = TestFolder();
  const std::wstring install = base + L"update e2e install\\";
  const std::wstring installed = install + L"Framix.exe";
  const std::string newProgram = ReadAll(base + L"FramixLoopback.exe");
  ASSERT_FALSE(newProgram.empty()) << "FramixLoopback.exe is built beside the tests";
  CreateDirectoryW(install.c_str(), nullptr);
  DeleteFileW((install + L"Framix.ini").c_str());
  // The installed copy differs from the new one by bytes past the end of its image.
  ASSERT_TRUE(WriteAll(installed, newProgram + "installed before the update"));

  wchar_t tempBuffer[MAX_PATH + 1];
  const std::wstring temp(tempBuffer, GetTempPathW(MAX_PATH + 1, tempBuffer));
  ASSERT_NE(temp.find(L"Temp"), std::wstring::npos) << Narrow(temp);
  DeleteFileW((temp + L"Framix\\Framix.exe").c_str());

  const std::string port = std::to_string(FRAMIX_LOOPBACK_PORT);
  const std::string archiveUrl =
      "http://127.0.0.1:" + port + "/of.zip?run=" + std::to_string(GetTickCount());
  const std::string archive = framix::ziptest::Archive(
      {{.name = "Framix/"}, {.name = "Framix/Framix.exe", .data = newProgram}});
  MakerServer server({archiveUrl + ";7;s1", "none;7;s2"}, archive);
  ASSERT_TRUE(server.Listening()) << "port " << port << " is taken";
  ShellUrlRecorder shell(base + L"update e2e opened.txt");

  // Every process of the update (the old instance, the copy it starts from the temporary
  // folder, the installed copy that one starts) stays in this job, which ends them all.
  ProcessGroup group;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION old{};
  std::wstring commandLine = L"\"" + installed + L"\"";
  ASSERT_TRUE(CreateProcessW(installed.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED, nullptr, nullptr, &si, &old));
  group.Adopt(old.hProcess);
  ResumeThread(old.hThread);

  HWND dialog = WaitForWindow(L"TfmDialog", old.dwProcessId, 0, 30000);
  EXPECT_NE(dialog, nullptr) << "no update dialog";
  if (dialog) {
    // The window shows before all its buttons exist.
    HWND yes = nullptr;
    for (int i = 0; i < 200 && !yes; ++i, Sleep(50)) yes = ChildWithText(dialog, L"Да");
    ASSERT_NE(yes, nullptr);
    PostMessageW(yes, BM_CLICK, 0, 0);
  }

  const bool oldEnded = WaitForSingleObject(old.hProcess, 30000) == WAIT_OBJECT_0;
  EXPECT_TRUE(oldEnded) << "the running instance did not end on WM_QUIT";
  DWORD exitCode = 1;
  GetExitCodeProcess(old.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(old.hThread);
  CloseHandle(old.hProcess);

  HWND fresh = WaitForWindow(L"TfmQvFramix", 0, GetCurrentProcessId(), 30000);
  EXPECT_NE(fresh, nullptr) << "the installed copy did not start anew";
  EXPECT_TRUE(server.WaitForRequests(3, 30000));
  EXPECT_TRUE(shell.WaitFor("/of.html?of=upd", 10000)) << shell.Recorded();

  const auto lines = server.RequestLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "GET /_tools/updater2.php?sid=86387&r=6&ssid= HTTP/1.1");
  EXPECT_EQ(lines[1], "GET " + archiveUrl.substr(archiveUrl.find("/of.zip")) + " HTTP/1.1");
  EXPECT_EQ(lines[2], "GET /_tools/updater2.php?sid=86387&r=6&ssid=s1&l=ru HTTP/1.1")
      << "the stored SSID is sent back";
  EXPECT_EQ(ReadAll(temp + L"Framix\\Framix.exe"), newProgram) << "unpacked into the temp folder";
  EXPECT_EQ(ReadAll(installed), newProgram) << "the installed program was replaced";

  if (fresh) {
    HWND link = nullptr;
    for (int i = 0; i < 200 && !link; ++i, Sleep(50))
      link = ChildWithText(fresh, L"Перейти на страничку программы");
    ASSERT_NE(link, nullptr);
    SendMessageW(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
                 reinterpret_cast<LPARAM>(link));
    EXPECT_TRUE(shell.WaitFor("/of.html?of=d", 10000)) << shell.Recorded();
  }
  CloseInstances();
}

}  // namespace

#endif  // FRAMIX_LOOPBACK_PORT
