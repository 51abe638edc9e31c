// The batch window of the real program: photos dropped on the main window, the batch
// started with its button, every photo's line, the progress and the crops on disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/win32/exe_test_support.h"
#include "app/win32/running_framix.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_fixtures.h"
#include "platform/win32/wide.h"

namespace {

using framix::platform::Narrow;
using namespace framix::exe_testing;
namespace image = framix::image;

// The children of a class, in the order the window made them.
std::vector<HWND> Children(HWND parent, const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        wchar_t cls[64] = {};
        GetClassNameW(w, cls, 64);
        if (_wcsicmp(cls, s->className) == 0) s->found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Files dropped on a window of another process, as the shell hands them over: the DROPFILES
// block is written into that process's memory, where its DragQueryFile reads it.
void DropInto(HANDLE process, HWND window, const std::vector<std::wstring>& names) {
  std::vector<uint8_t> block(sizeof(DROPFILES));
  auto* header = reinterpret_cast<DROPFILES*>(block.data());
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  for (const std::wstring& name : names) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.c_str());
    block.insert(block.end(), bytes, bytes + (name.size() + 1) * sizeof(wchar_t));
  }
  block.resize(block.size() + sizeof(wchar_t), 0);
  void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(remote, nullptr);
  ASSERT_TRUE(WriteProcessMemory(process, remote, block.data(), block.size(), nullptr));
  SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

std::pair<int, int> StoredSize(const std::wstring& path) {
  image::JpegDecoder decoder;
  if (decoder.ReadFile(Narrow(path)) != image::FileRead::Header) return {0, 0};
  return {decoder.Width(), decoder.Height()};
}

TEST(BatchExe, DroppedPhotosCroppedByTheBatchWindow) {
  RunningFramix framix(L"Фрамикс проверка пакета");
  const std::vector<std::wstring> photos = {
      framix.folder + L"пакет1.jpg", framix.folder + L"пакет2.jpg", framix.folder + L"пакет3.jpg"};
  const std::wstring damaged = framix.folder + L"пакет_битый.jpg";
  std::vector<std::wstring> crops;
  for (const std::wstring& p : photos) {
    image::testing::WritePhoto(Narrow(p), 1600, 1200);
    crops.push_back(p.substr(0, p.size() - 4) + L"_croped.jpg");
  }
  image::testing::WriteFile(Narrow(damaged), {0xFF, 0xD8, 0xFF, 0xD9});
  framix.photo = photos[0];
  ASSERT_NO_FATAL_FAILURE(framix.Start());

  std::vector<std::wstring> dropped = photos;
  dropped.insert(dropped.begin() + 1, damaged);
  ASSERT_NO_FATAL_FAILURE(DropInto(framix.pi.hProcess, framix.main, dropped));
  const HWND batch = WaitForWindow(L"TfmBatch", framix.pi.dwProcessId, 20000);
  ASSERT_NE(batch, nullptr) << "no batch window";
  EXPECT_TRUE(IsWindowVisible(batch));
  const std::vector<HWND> lists = Children(batch, L"ListBox");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(SendMessageW(lists[0], LB_GETCOUNT, 0, 0), 4);

  const HWND start = FindChild(batch, L"Button", L"Начать");
  ASSERT_NE(start, nullptr);
  PostMessageW(start, BM_CLICK, 0, 0);
  // The run ends when Start can be pressed again with a line for every photo.
  bool ended = false;
  for (int i = 0; i < 600 && !ended; ++i) {
    Sleep(50);
    ended = IsWindowEnabled(start) && SendMessageW(lists[1], LB_GETCOUNT, 0, 0) == 4;
  }
  ASSERT_TRUE(ended) << "the batch did not end";

  for (const std::wstring& crop : crops) {
    EXPECT_EQ(StoredSize(crop), (std::pair{1920, 1080})) << Narrow(crop);
  }
  EXPECT_EQ(GetFileAttributesW((damaged.substr(0, damaged.size() - 4) + L"_croped.jpg").c_str()),
            INVALID_FILE_ATTRIBUTES);
  const HWND bar = FindChild(batch, PROGRESS_CLASSW);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 4);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 4);
  // The folder button comes once something was saved.
  const HWND openFolder = FindChild(batch, L"Button", L"Открыть папку");
  ASSERT_NE(openFolder, nullptr);
  EXPECT_TRUE(IsWindowVisible(openFolder));

  framix.Close();
  for (const std::wstring& f : crops) DeleteFileW(f.c_str());
  for (const std::wstring& f : photos) DeleteFileW(f.c_str());
  DeleteFileW(damaged.c_str());
}

}  // namespace
