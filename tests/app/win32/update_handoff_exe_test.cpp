// The program's two start modes under Wine: a user's start opens the window wherever the
// program is installed, and only the copy an update started from its folder, with the
// hand-off arguments, hands over: it closes the old instance, replaces the installed
// program, or starts the earlier one again and says why it could not.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/win32/exe_test_support.h"
#include "i18n/interface_texts.h"
#include "platform/win32/wide.h"

namespace {

using namespace framix::exe_testing;
using framix::platform::Widen;

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const std::wstring& path, const std::string& bytes) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void MakeFolders(const std::wstring& path) {
  for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
}

// Runs until the process ends; whether it ever showed a visible window.
bool WaitShowingNoWindow(HANDLE process, DWORD processId) {
  bool shown = false;
  while (WaitForSingleObject(process, 20) == WAIT_TIMEOUT) {
    if (WaitForWindow(L"TfmQvFramix", processId, 1)) shown = true;
  }
  return !shown;
}

TEST(UpdateHandOffExe, AUsersStartOpensTheWindowWhereverTheProgramLies) {
  struct Case {
    std::wstring folder;
    std::wstring arguments;
  };
  const Case cases[] = {
      // Where the path once decided the start mode, and with the argument of the old
      // hand-off.
      {L"C:\\Templates\\Framix\\", L"\"C:\\Program Files\\Framix\\\""},
      {TestsFolder() + L"Tempest\\Temp\\", L""},
      // The place an update puts its copy, but started without the hand-off arguments.
      {TestsFolder() + L"handoff scratch\\FramixUpdate-1\\Framix\\", L""},
      // Where an earlier release's updater puts its copy, given a photo or a folder from
      // which no Framix runs: nothing is handed over, and nothing written there.
      {TestsFolder() + L"handoff scratch\\Framix\\", L"\"C:\\photos\\a.jpg\""},
      {TestsFolder() + L"handoff scratch\\Framix\\",
       L"\"" + TestsFolder() + L"handoff dropped\\\""},
  };
  MakeFolders(TestsFolder() + L"handoff dropped\\");
  for (const Case& c : cases) {
    MakeFolders(c.folder);
    const std::wstring exe = c.folder + L"Framix.exe";
    ASSERT_TRUE(CopyFileW(LoopbackExe().c_str(), exe.c_str(), FALSE));
    ProcessGroup group;
    PROCESS_INFORMATION pi =
        StartProgram(group, exe, c.arguments, TestsFolder() + L"handoff scratch\\");
    ASSERT_NE(pi.hProcess, nullptr);
    HWND window = WaitForWindow(L"TfmQvFramix", pi.dwProcessId, 30000);
    EXPECT_NE(window, nullptr) << framix::platform::Narrow(c.folder) << ": no window";
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    DeleteFileW(exe.c_str());
    DeleteFileW((c.folder + L"Framix.ini").c_str());
  }
  EXPECT_EQ(GetFileAttributesW((TestsFolder() + L"handoff dropped\\Framix.exe").c_str()),
            INVALID_FILE_ATTRIBUTES)
      << "the dropped folder received a program";
}

// Asked by a hand-off to clear its update folder away, the installed program does so once
// the program there is no longer held, shows no window and ends.
TEST(UpdateHandOffExe, ARemovalStartDoesOnlyThat) {
  const std::wstring temp = TestsFolder() + L"removal tmp\\";
  const std::wstring folder = temp + L"FramixUpdate-00c0ffee";
  MakeFolders(folder + L"\\Framix\\");
  ASSERT_TRUE(WriteAll(folder + L"\\Framix\\Framix.exe", "the new program"));
  ProcessGroup group;
  // Stands in for the hand-off the folder's program runs as: it holds the program open.
  HANDLE held = CreateFileW((folder + L"\\Framix\\Framix.exe").c_str(), GENERIC_READ,
                            FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PROCESS_INFORMATION pi =
      StartProgram(group, LoopbackExe(), L"\"--remove-update=" + folder + L"\"", temp);
  ASSERT_NE(pi.hProcess, nullptr);
  Sleep(1000);
  EXPECT_NE(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES)
      << "cleared while the program was held";
  CloseHandle(held);
  EXPECT_TRUE(WaitShowingNoWindow(pi.hProcess, pi.dwProcessId)) << "a window showed";
  EXPECT_EQ(ExitCodeWithin(pi.hProcess, 0), 0u);
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder stays";
  CloseHandles(pi);
}

// The old instance running from the installation folder, and the new copy in its update
// folder below a temporary folder without "Temp" in its name.
struct HandOff : ::testing::Test {
  std::wstring temp = TestsFolder() + L"handoff tmp\\";
  std::wstring install = TestsFolder() + L"handoff install\\";
  std::wstring installed = install + L"Framix.exe";
  std::wstring copy = temp + L"FramixUpdate-0badc0de\\Framix\\Framix.exe";
  std::string program = ReadAll(LoopbackExe());
  std::string earlier = program + "the earlier version";
  ProcessGroup group;
  PROCESS_INFORMATION old{};

  void SetUp() override {
    ASSERT_FALSE(program.empty());
    MakeFolders(copy);
    MakeFolders(install);
    DeleteFileW((install + L"Framix.ini").c_str());
    ASSERT_TRUE(WriteAll(installed, earlier));
    ASSERT_TRUE(WriteAll(copy, program));
    old = StartProgram(group, installed, L"", temp);
    ASSERT_NE(old.hProcess, nullptr);
    ASSERT_NE(WaitForWindow(L"TfmQvFramix", old.dwProcessId, 30000), nullptr);
  }
  void TearDown() override {
    if (old.hProcess) {
      CloseHandle(old.hThread);
      CloseHandle(old.hProcess);
    }
    old = {};
    SetFileAttributesW(installed.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  PROCESS_INFORMATION StartHandOff() {
    return StartProgram(group, copy,
                        L"\"" + install + L"\" --hand-off-from=" +
                            std::to_wstring(old.dwProcessId) +
                            L" \"--installed-name=Framix.exe\" --lang=ru",
                        temp);
  }
};

TEST_F(HandOff, ClosesTheOldInstanceReplacesTheProgramAndStartsIt) {
  PROCESS_INFORMATION pi = StartHandOff();
  ASSERT_NE(pi.hProcess, nullptr);
  EXPECT_TRUE(WaitShowingNoWindow(pi.hProcess, pi.dwProcessId)) << "the hand-off showed a window";
  DWORD exitCode = 2;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(WaitForSingleObject(old.hProcess, 10000), WAIT_OBJECT_0) << "the old instance runs on";
  EXPECT_EQ(ReadAll(installed), program) << "the installed program was not replaced";
  EXPECT_NE(WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000),
            nullptr)
      << "the installed program did not start anew";
  // Once the hand-off has ended, the installed program clears the update folder away.
  const std::wstring updateFolder = temp + L"FramixUpdate-0badc0de";
  for (int i = 0; i < 400 && GetFileAttributesW(updateFolder.c_str()) != INVALID_FILE_ATTRIBUTES;
       ++i) {
    Sleep(50);
  }
  EXPECT_EQ(GetFileAttributesW(updateFolder.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the update folder stays";
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// The copy an earlier release's updater starts: "<temp>Framix\Framix.exe" with the
// installation folder alone. It finds the running installed program by its window.
TEST_F(HandOff, TheCopyAnEarlierUpdaterStartedHandsOverToo) {
  const std::wstring earlierCopy = temp + L"Framix\\Framix.exe";
  MakeFolders(earlierCopy);
  ASSERT_TRUE(WriteAll(earlierCopy, program));
  PROCESS_INFORMATION pi = StartProgram(group, earlierCopy, L"\"" + install + L"\"", temp);
  ASSERT_NE(pi.hProcess, nullptr);
  EXPECT_TRUE(WaitShowingNoWindow(pi.hProcess, pi.dwProcessId)) << "the hand-off showed a window";
  EXPECT_EQ(WaitForSingleObject(old.hProcess, 10000), WAIT_OBJECT_0) << "the old instance runs on";
  EXPECT_EQ(ReadAll(installed), program) << "the installed program was not replaced";
  EXPECT_NE(WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000),
            nullptr)
      << "the installed program did not start anew";
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  DeleteFileW(earlierCopy.c_str());
}

// Whether the update folder is gone, waited for a while: the program that clears it away
// tries again until the hand-off has ended.
bool FolderGoes(const std::wstring& folder) {
  for (int i = 0; i < 400 && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) {
    Sleep(50);
  }
  return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::wstring Caption(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

TEST_F(HandOff, AReadOnlyTargetLeavesARunningFramixAndAMessage) {
  SetFileAttributesW(installed.c_str(), FILE_ATTRIBUTE_READONLY);
  PROCESS_INFORMATION pi = StartHandOff();
  ASSERT_NE(pi.hProcess, nullptr);
  HWND box = WaitForWindow(L"#32770", pi.dwProcessId, 30000);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(MessageBoxText(box), Widen(framix::i18n::kRussianTexts.UpdateNotReplaced));
  EXPECT_EQ(Caption(box), Widen(framix::i18n::kRussianTexts.ApplicationTitle));
  EXPECT_NE(WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000),
            nullptr)
      << "no Framix runs";
  EXPECT_TRUE(ReadAll(installed) == earlier);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ExitCodeWithin(pi.hProcess, 10000), 1u)
      << "a hand-off that failed says so in its exit code too";
  EXPECT_TRUE(FolderGoes(temp + L"FramixUpdate-0badc0de")) << "the update folder stays";
  CloseHandles(pi);
}

// A second instance of the installation holds the program: the hand-off says so, starts no
// further Framix, and the update folder goes once the hand-off has ended.
TEST_F(HandOff, AnotherRunningInstanceIsToldOfAndNoneIsAdded) {
  PROCESS_INFORMATION second = StartProgram(group, installed, L"", temp);
  ASSERT_NE(second.hProcess, nullptr);
  ASSERT_NE(WaitForWindow(L"TfmQvFramix", second.dwProcessId, 30000), nullptr);
  PROCESS_INFORMATION pi = StartHandOff();
  ASSERT_NE(pi.hProcess, nullptr);
  HWND box = WaitForWindow(L"#32770", pi.dwProcessId, 60000);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(MessageBoxText(box), Widen(framix::i18n::kRussianTexts.UpdateNotReplacedInUse));
  EXPECT_EQ(WaitForSingleObject(old.hProcess, 0), WAIT_OBJECT_0) << "the old instance runs on";
  EXPECT_TRUE(ReadAll(installed) == earlier);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ExitCodeWithin(pi.hProcess, 10000), 1u);
  EXPECT_TRUE(FolderGoes(temp + L"FramixUpdate-0badc0de")) << "the update folder stays";
  EXPECT_EQ(WaitForWindowNotOf(L"TfmQvFramix",
                               {GetCurrentProcessId(), old.dwProcessId, second.dwProcessId}, 2000),
            nullptr)
      << "another Framix was started";
  CloseHandles(pi);
  CloseHandles(second);
}

}  // namespace
