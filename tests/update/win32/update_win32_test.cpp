// The real worker threads and the call back onto the GUI thread, and the feedback window's
// browser, under Wine.
#include <windows.h>

#include <exdisp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "app/maker_site.h"
#include "app/win32/real_application.h"
#include "platform/fake/fake_services.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_services.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace framix {
namespace {

TEST(Win32Threads, WorkerRunsLoweredAndCallsBackOnTheGuiThread) {
  platform::Threads& threads = platform::Win32Services().threads;
  const DWORD gui = GetCurrentThreadId();
  std::atomic<bool> done{false};
  std::atomic<int> priority{0};
  std::atomic<DWORD> ranOn{0};
  std::string rethrown;
  threads.StartLowered([&] {
    priority = GetThreadPriority(GetCurrentThread());
    try {
      threads.Synchronize([&] {
        ranOn = GetCurrentThreadId();
        throw std::runtime_error("refused");
      });
    } catch (const std::exception& e) {
      rethrown = e.what();
    }
    done = true;
  });
  for (int i = 0; i < 500 && !done; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(priority, THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(ranOn, gui);
  EXPECT_EQ(rethrown, "refused") << "the GUI call's error comes back to the worker";
}

// A photo load's news: posted from any thread, the caller goes on at once, and the calls run
// in order on the GUI thread when its loop takes messages; one that throws loses only itself.
TEST(Win32Threads, PostedCallsRunInOrderFromTheGuiThreadsLoop) {
  platform::Threads& threads = platform::Win32Services().threads;
  const DWORD gui = GetCurrentThreadId();
  std::vector<int> ran;
  std::vector<DWORD> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      threads.Post([&, i] {
        ran.push_back(i);
        ranOn.push_back(GetCurrentThreadId());
        if (i == 1) throw std::runtime_error("lost");
      });
    }
  });
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the loop takes messages";
  for (int i = 0; i < 500 && ran.size() < 3; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (ran.size() < 3) Sleep(10);
  }
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ranOn, (std::vector<DWORD>{gui, gui, gui}));
}

// Where the browser control says it is, asked through the system's own browser object in
// the host window; empty when there is no browser there.
std::wstring BrowserLocation(HWND host) {
  using GetControl = HRESULT(WINAPI*)(HWND, IUnknown**);
  const HMODULE atl = LoadLibraryW(L"atl.dll");
  const auto getControl = reinterpret_cast<GetControl>(
      reinterpret_cast<void*>(atl ? GetProcAddress(atl, "AtlAxGetControl") : nullptr));
  IUnknown* control = nullptr;
  if (!getControl || FAILED(getControl(host, &control)) || !control) return L"";
  IWebBrowser2* browser = nullptr;
  control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser));
  control->Release();
  if (!browser) return L"";
  BSTR url = nullptr;
  std::wstring location;
  if (SUCCEEDED(browser->get_LocationURL(&url)) && url) location = url;
  SysFreeString(url);
  browser->Release();
  return location;
}

// CI runs Wine without its HTML engine: the browser may navigate (and load nothing) or
// refuse. Exactly one of the two must show, each with its own consequence.
TEST(FeedbackBrowserWin32, NavigatesOrReportsTheFailureWithoutShowing) {
  win32_testing::RealApplication real;
  ui::Application& app = real.app;
  const std::vector<std::string>& errors = real.errors;
  // The main window stays headless: a real one would register its window class in this
  // process, where the hand-off test stands in for a running instance with a class of
  // that name.
  ui::Application headless;
  platform::FakeServices os;
  TfmQvFramix main(headless, os.services);
  headless.CreateForm(main);
  TForm2 form2(app);
  app.CreateForm(form2);
  main.Form2 = &form2;
  app.Realize(form2);
  // The window closes as soon as its modal loop runs.
  PostMessageW(ui::win32::WindowOf(form2), WM_CLOSE, 0, 0);
  main.btnFeedback.UserClick();
  EXPECT_EQ(form2.WebBrowser1.LocationURL(), MakerUrl("/feedback/?p=of"));
  const bool reported = !errors.empty();
  const bool navigated = BrowserLocation(ui::win32::WindowOf(form2.WebBrowser1)) ==
                         platform::Widen(MakerUrl("/feedback/?p=of"));
  const bool shown = form2.ModalResult() == ui::mrCancel;  // the posted close ended its loop
  EXPECT_NE(reported, navigated) << "the browser neither navigated nor reported a failure";
  if (reported) {
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(shown) << "a failed navigation shows no window";
  } else {
    EXPECT_TRUE(shown) << "navigated, and shown modally until closed";
  }
}

}  // namespace
}  // namespace framix
