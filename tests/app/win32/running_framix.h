#pragma once

// The program started on a photo in a folder of its own, and the user's hands on it: the
// tests that drive the real Framix.exe with the messages a user's mouse and keys send.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <initializer_list>
#include <string>

#include "app/win32/exe_test_support.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace framix::exe_testing {

using platform::Narrow;

struct ChildSearch {
  const wchar_t* className;
  const wchar_t* textStart;  // null: any text
  HWND found = nullptr;
};

inline BOOL CALLBACK MatchChild(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  wchar_t cls[64] = {}, text[256] = {};
  GetClassNameW(w, cls, 64);
  // The control's own text: GetWindowText of another process's edit box reads only the
  // caption the system keeps, which an edit box never sets.
  SendMessageW(w, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  if (_wcsicmp(cls, s->className) == 0 &&
      (!s->textStart || std::wstring(text).rfind(s->textStart, 0) == 0)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

inline HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* textStart = nullptr) {
  ChildSearch s{className, textStart};
  EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The program started on a photo in a folder of its own, with its own settings file.
struct RunningFramix {
  std::wstring folder, exe, photo, saved, ini;
  ProcessGroup group;
  PROCESS_INFORMATION pi{};
  HWND main = nullptr;

  explicit RunningFramix(const std::wstring& folderName) {
    // A folder of its own, so that the copy's settings file and the saved crop are this
    // test's alone.
    folder = TestsFolder() + folderName + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    exe = folder + L"Framix.exe";
    photo = folder + L"снимок.jpg";
    saved = folder + L"снимок_croped.jpg";
    ini = folder + L"Framix.ini";
    for (const std::wstring& f : {saved, photo, ini}) DeleteFileW(f.c_str());
  }
  ~RunningFramix() {
    if (pi.hProcess) {
      TerminateProcess(pi.hProcess, 1);
      CloseHandles(pi);
    }
    for (const std::wstring& f : {saved, photo, ini, exe}) DeleteFileW(f.c_str());
    RemoveDirectoryW(folder.c_str());
  }

  void Start(int photoWidth = 1600, int photoHeight = 1200) {
    // A test that wants a photo of its own has written it already.
    if (GetFileAttributesW(photo.c_str()) == INVALID_FILE_ATTRIBUTES)
      framix::image::testing::WritePhoto(Narrow(photo), photoWidth, photoHeight);
    ASSERT_NO_FATAL_FAILURE(Launch(photo));
    main = WaitForWindow(L"TfmQvFramix", pi.dwProcessId, 20000);
    if (!main) {
      const HWND box = WaitForWindow(L"#32770", pi.dwProcessId, 100);
      FAIL() << "no main window; "
             << (box ? "a message box says: " + Narrow(MessageBoxText(box)) : "no message");
    }
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &ignored))
        << "the program does not answer";
    // The photo decodes off the window's thread: the caption names it once it is shown, and
    // the user drags only then.
    std::wstring caption;
    for (int i = 0; i < 400 && caption != photo; ++i) {
      wchar_t text[1024] = {};
      GetWindowTextW(main, text, 1024);
      caption = text;
      if (caption != photo) Sleep(50);
    }
    ASSERT_EQ(caption, photo) << "the photo is not shown";
  }

  // The program started with a file on its command line, as "Open with" starts it.
  void Launch(const std::wstring& file) {
    // The program built for a loopback web host, copied so that its settings file is ours.
    ASSERT_TRUE(CopyFileW(LoopbackExe().c_str(), exe.c_str(), FALSE));
    pi = StartProgram(group, exe, L"\"" + file + L"\"");
    ASSERT_NE(pi.hProcess, nullptr) << GetLastError();
  }

  // Draws a frame on the paint box: press, two moves, release.
  void DragFrame() {
    HWND box = FindChild(main, L"FramixPaintBox");
    ASSERT_NE(box, nullptr);
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 80));
    SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 150));
    SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(340, 260));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(340, 260));
  }

  // The paint box that shows the photo.
  HWND PhotoBox() const { return FindChild(main, L"FramixPaintBox"); }

  // A press, the moves and a release of the left button on the photo, as the mouse sends
  // them; a press and release alone is a click.
  void Mouse(std::initializer_list<POINT> points) {
    HWND box = PhotoBox();
    ASSERT_NE(box, nullptr);
    const POINT* p = points.begin();
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p->x, p->y));
    for (++p; p != points.end(); ++p)
      SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p->x, p->y));
    const POINT last = *(points.end() - 1);
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
  }

  // Keys typed into an edit box of the main window over its whole text, one character at a
  // time as the keyboard sends them, and the box left for the photo.
  void Type(HWND edit, const std::wstring& keys) {
    SendMessageW(edit, WM_SETFOCUS, 0, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (const wchar_t key : keys) SendMessageW(edit, WM_CHAR, key, 1);
    SendMessageW(PhotoBox(), WM_SETFOCUS, reinterpret_cast<WPARAM>(edit), 0);
  }

  // The text of a part of the status bar, read through memory of the program's own, as
  // the bar's messages carry a pointer that no other process could use.
  std::wstring StatusText(int part) {
    HWND bar = FindChild(main, L"msctls_statusbar32");
    if (!bar) return L"(no status bar)";
    const size_t room = 2048;
    void* remote =
        VirtualAllocEx(pi.hProcess, nullptr, room * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return L"(no memory)";
    std::wstring text(room, L'\0');
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    ReadProcessMemory(pi.hProcess, remote, text.data(), room * sizeof(wchar_t), &read);
    VirtualFreeEx(pi.hProcess, remote, 0, MEM_RELEASE);
    text.resize(wcsnlen(text.c_str(), room));
    return text;
  }

  // Clicks a button of the main window whose handler ends in a message box, and answers the
  // box; its text comes back once the box is gone, so that a later click waits for a box
  // of its own, not for this one still closing.
  std::wstring ClickAndAnswer(HWND button, int answer = IDOK) {
    PostMessageW(button, BM_CLICK, 0, 0);  // the handler waits in its message box
    return Answer(answer);
  }
  // Answers the message box the program shows next, once it is there; its text.
  std::wstring Answer(int answer = IDOK) {
    HWND message = WaitForWindow(L"#32770", pi.dwProcessId, 20000);
    if (!message) return L"(no message)";
    const std::wstring text = MessageBoxText(message);
    PostMessageW(message, WM_COMMAND, answer, 0);
    for (int i = 0; i < 2000 && IsWindow(message); ++i) Sleep(10);
    return text;
  }

  void Close() {
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCodeWithin(pi.hProcess, 20000), 0u);
    CloseHandles(pi);
  }
};

}  // namespace framix::exe_testing
