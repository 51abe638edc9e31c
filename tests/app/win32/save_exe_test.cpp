// The whole save as a user makes it: Framix started on a photo in a folder with a Russian
// name, a frame dragged with real mouse messages on its paint box, the save button
// clicked; the cropped photo appears beside the source and the program says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32/exe_test_support.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace {

using framix::platform::Narrow;

using framix::exe_testing::MessageBoxText;
using framix::exe_testing::TestsFolder;
using framix::exe_testing::WaitForWindow;

struct ChildSearch {
  const wchar_t* className;
  const wchar_t* textStart;  // null: any text
  HWND found = nullptr;
};

BOOL CALLBACK MatchChild(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  wchar_t cls[64] = {}, text[256] = {};
  GetClassNameW(w, cls, 64);
  GetWindowTextW(w, text, 256);
  if (_wcsicmp(cls, s->className) == 0 &&
      (!s->textStart || std::wstring(text).rfind(s->textStart, 0) == 0)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* textStart = nullptr) {
  ChildSearch s{className, textStart};
  EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

TEST(SaveExe, ADragAndTheSaveButtonWriteTheCropBesideThePhoto) {
  // Not under the temporary folder: a program started from a path with "Temp" in it is an
  // update handing over, not a user's start.
  const std::wstring folder = TestsFolder() + L"Фрамикс проверка сохранения\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"Framix.exe";
  const std::wstring photo = folder + L"снимок.jpg";
  const std::wstring saved = folder + L"снимок_croped.jpg";
  const std::wstring ini = folder + L"Framix.ini";
  DeleteFileW(saved.c_str());
  DeleteFileW(ini.c_str());
  // The program built for a loopback web host, copied so that its settings file is ours.
  ASSERT_TRUE(CopyFileW(framix::exe_testing::LoopbackExe().c_str(), exe.c_str(), FALSE));
  framix::image::testing::WritePhoto(Narrow(photo), 1600, 1200);

  std::wstring commandLine = L"\"" + exe + L"\" \"" + photo + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi))
      << GetLastError();
  HWND main = WaitForWindow(L"TfmQvFramix", pi.dwProcessId, 20000);
  if (!main) {
    const HWND box = WaitForWindow(L"#32770", pi.dwProcessId, 100);
    TerminateProcess(pi.hProcess, 1);
    FAIL() << "no main window; "
           << (box ? "a message box says: " + Narrow(MessageBoxText(box)) : "no message");
  }
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &ignored))
      << "the program does not answer";

  HWND box = FindChild(main, L"FramixPaintBox");
  HWND save = FindChild(main, L"Button", L"Сохранить");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(save, nullptr);
  // Draw a frame: press, two moves, release.
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 80));
  SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 150));
  SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(340, 260));
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(340, 260));

  PostMessageW(save, BM_CLICK, 0, 0);  // the handler waits in its message box
  HWND message = WaitForWindow(L"#32770", pi.dwProcessId, 20000);
  ASSERT_NE(message, nullptr) << "no message after the save";
  const std::wstring text = MessageBoxText(message);
  EXPECT_EQ(text, L"Сохранено под именем - снимок_croped.jpg") << Narrow(text);
  PostMessageW(message, WM_COMMAND, IDOK, 0);

  // The counter is written after the message box closes.
  UINT counted = 0;
  for (int i = 0; i < 200 && counted == 0; ++i, Sleep(50))
    counted = GetPrivateProfileIntW(L"Info", L"Croped", 0, ini.c_str());
  EXPECT_EQ(counted, 1u);

  framix::image::JpegDecoder decoder;
  ASSERT_TRUE(decoder.ReadFile(Narrow(saved)));
  EXPECT_EQ(decoder.Width(), 1920);
  EXPECT_EQ(decoder.Height(), 1080);
  EXPECT_EQ(decoder.Components(), 3);

  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  for (const std::wstring& f : {saved, photo, ini, exe}) DeleteFileW(f.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
