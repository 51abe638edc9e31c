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
  };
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

TEST_F(HandOff, AReadOnlyTargetLeavesARunningFramixAndAMessage) {
  SetFileAttributesW(installed.c_str(), FILE_ATTRIBUTE_READONLY);
  PROCESS_INFORMATION pi = StartHandOff();
  ASSERT_NE(pi.hProcess, nullptr);
  HWND box = WaitForWindow(L"#32770", pi.dwProcessId, 30000);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(MessageBoxText(box), Widen(framix::i18n::kRussianTexts.UpdateNotReplaced));
  EXPECT_NE(WaitForWindowNotOf(L"TfmQvFramix", {GetCurrentProcessId(), old.dwProcessId}, 30000),
            nullptr)
      << "no Framix runs";
  EXPECT_EQ(ReadAll(installed), earlier);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(ExitCodeWithin(pi.hProcess, 10000), 1u)
      << "a hand-off that failed says so in its exit code too";
  CloseHandles(pi);
}

}  // namespace
