#pragma once

// The scenarios' steps done on the real Framix.exe: the messages a user's mouse and keys send
// its windows, the real file dialog answered as a user answers it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenarios.h"
#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace framix::exe_testing {

struct ScenarioExe {
  RunningFramix& framix;
  std::vector<std::wstring> opened;   // the names Open put in the folder of its own
  std::vector<std::wstring> written;  // every file this driver wrote, to be cleared away

  explicit ScenarioExe(RunningFramix& running) : framix(running) {}
  ~ScenarioExe() {
    for (const std::wstring& f : written) DeleteFileW(f.c_str());
    RemoveDirectoryW(OpenedFolder().c_str());
  }
  ScenarioExe(const ScenarioExe&) = delete;
  ScenarioExe& operator=(const ScenarioExe&) = delete;

  void Do(const scenarios::Step& step) {
    using scenarios::Act;
    switch (step.act) {
      case Act::StartWith:
        ASSERT_NO_FATAL_FAILURE(framix.Launch(Put(framix.folder, *step.file)));
        break;
      case Act::WithoutScaling: {
        HWND withoutScaling = FindChild(framix.main, L"Button", L"Без масштабирования");
        ASSERT_NE(withoutScaling, nullptr);
        SendMessageW(withoutScaling, BM_CLICK, 0, 0);
        break;
      }
      case Act::DrawFrame:
        ASSERT_NO_FATAL_FAILURE(framix.DragFrame());
        break;
      case Act::PressRight:
        SendMessageW(framix.PhotoBox(), WM_KEYDOWN, VK_RIGHT, 1);
        break;
      case Act::Open:
        ASSERT_NO_FATAL_FAILURE(OpenInTheDialog(Put(OpenedFolder(), *step.file)));
        opened.push_back(platform::Widen(step.file->name));
        break;
      case Act::Save: {
        HWND save = FindChild(framix.main, L"Button", L"Сохранить");
        ASSERT_NE(save, nullptr);
        PostMessageW(save, BM_CLICK, 0, 0);  // the handler waits in its message box
        break;
      }
    }
  }

  std::string Says() { return platform::Narrow(framix.Answer()); }
  std::string CropName() const {
    return platform::Narrow(framix.saved.substr(framix.saved.find_last_of(L'\\') + 1));
  }
  image::Bitmap SavedCrop() const {
    image::Bitmap crop;
    image::JpegDecoder decoder;
    EXPECT_NE(decoder.ReadFile(platform::Narrow(framix.saved)), image::FileRead::NoJpeg);
    decoder.Decode(crop);
    return crop;
  }
  // The caption names the photo on screen.
  bool ShowsThePhoto() const {
    wchar_t caption[1024] = {};
    GetWindowTextW(framix.main, caption, 1024);
    return caption == framix.photo;
  }
  bool RunsOn() {
    if (!framix.main) framix.main = WaitForWindow(L"TfmQvFramix", framix.pi.dwProcessId, 5000);
    return framix.main && WaitForSingleObject(framix.pi.hProcess, 500) == WAIT_TIMEOUT;
  }
  bool OnlyTheOpenedBesideIt() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((OpenedFolder() + L"*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    std::vector<std::wstring> expected = opened;
    for (auto* list : {&names, &expected}) {
      std::sort(list->begin(), list->end());
      list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return names == expected;
  }

 private:
  std::wstring OpenedFolder() const { return framix.folder + L"другое\\"; }

  std::wstring Put(const std::wstring& folder, const scenarios::File& file) {
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + platform::Widen(file.name);
    image::testing::WriteFile(platform::Narrow(path), file.bytes);
    written.push_back(path);
    return path;
  }

  // The open button, and the name typed into the system's open dialog.
  void OpenInTheDialog(const std::wstring& path) {
    HWND open = FindChild(framix.main, L"Button", L"Открыть");
    ASSERT_NE(open, nullptr);
    PostMessageW(open, BM_CLICK, 0, 0);
    HWND dialog = WaitForWindow(L"#32770", framix.pi.dwProcessId, 20000);
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    // The file-name box of the system's open dialog (cmb13), then OK.
    SetDlgItemTextW(dialog, 0x47C, path.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(50);
    ASSERT_FALSE(IsWindow(dialog)) << "the open dialog stays";
  }
};

}  // namespace framix::exe_testing
