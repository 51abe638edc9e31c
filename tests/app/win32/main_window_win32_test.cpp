// The windows with their real Win32 controls, seen and driven through window messages as
// another program would.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "app/win32/real_application.h"
#include "format/number_format.h"
#include "platform/fake/fake_services.h"
#include "platform/win32/wide.h"
#include "ui/application.h"
#include "ui/win32/win32_backend.h"

namespace framix {
namespace {

using ui::win32::WindowOf;

// WM_GETTEXT works on any control's window and fills the zeroed 512-character buffer, so a longer
// text comes back cut to 511 characters.
std::wstring TextOf(HWND h) {
  wchar_t buffer[512] = {};
  SendMessageW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// The three windows on the real backend; the main one shown.
struct RealWindows : win32_testing::RealApplication {
  platform::FakeServices os;
  TfmQvFramix* main = nullptr;
  // Held through unique_ptr so the destructor can end the windows in a chosen order; main is a
  // plain alias of mainWindow.
  std::unique_ptr<TfmQvFramix> mainWindow;
  std::unique_ptr<TForm2> feedback;
  std::unique_ptr<TfmDialog> dialog;
  RealWindows() {
    mainWindow = std::make_unique<TfmQvFramix>(app, os.services);
    main = mainWindow.get();
    app.CreateForm(*main);
    feedback = std::make_unique<TForm2>(app);
    app.CreateForm(*feedback);
    dialog = std::make_unique<TfmDialog>(app);
    app.CreateForm(*dialog);
    main->Show();
  }
  // The windows go in reverse of creation, dialog first, and all of them before the base's backend
  // and application, which are destroyed after the derived members.
  ~RealWindows() {
    dialog.reset();
    feedback.reset();
    mainWindow.reset();
  }
  // Sends a notification the way the control would send it to its parent.
  static void Notify(const ui::Control& c, UINT msg, WPARAM code) {
    HWND h = WindowOf(c);
    // A notification carries its code in wParam and the sending control's handle in lParam, and
    // goes to the control's parent.
    SendMessageW(GetParent(h), msg, code, reinterpret_cast<LPARAM>(h));
  }
};

TEST(MainWindowWin32, ControlsReportTheInitialValuesThroughTheirMessages) {
  RealWindows w;
  TfmQvFramix& f = *w.main;
  wchar_t cls[64] = {};
  GetClassNameW(WindowOf(f), cls, 64);
  EXPECT_STREQ(cls, L"TfmQvFramix");
  EXPECT_EQ(FindWindowW(L"TfmQvFramix", nullptr), WindowOf(f));
  EXPECT_TRUE(IsWindowVisible(WindowOf(f)));
  RECT client;
  GetClientRect(WindowOf(f), &client);
  EXPECT_EQ(client.right, 985);
  EXPECT_EQ(client.bottom, 620);

  HWND track = WindowOf(f.TrackBar1);
  EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 62);
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 30);

  struct Text {
    const ui::Control* control;
    const wchar_t* text;
  };
  // Each text is read from the control's own window, so these check what the backend put on the
  // real controls, not only the control objects.
  for (const Text& t : std::vector<Text>{{&f.Edit2, L"100"},
                                         {&f.neWidth, L"1920"},
                                         {&f.neHeight, L"1080"},
                                         {&f.neDPI, L"300"},
                                         {&f.seCompressionQuality, L"85"},
                                         {&f.eSufix, L"_croped"},
                                         {&f.Edit1, L"Шаблон №0"},
                                         {&f.btnOpen, L"Открыть фотографию"},
                                         {&f.gbOptions, L"Параметры обрезки"},
                                         {&f.lAboutLink, L"Перейти на страничку программы"},
                                         {&f.Label6, L"%"},
                                         {&f.SpeedButton3, L"U"},
                                         {&f, L"Фрамикс"}})
    EXPECT_EQ(TextOf(WindowOf(*t.control)), t.text) << t.control->Name;

  struct Check {
    const ui::Control* control;
    LRESULT state;
  };
  for (const Check& c : std::vector<Check>{{&f.chbSaveProporsion, BST_CHECKED},
                                           {&f.chbWithoutScaling, BST_UNCHECKED},
                                           {&f.rbPixels, BST_CHECKED},
                                           {&f.rbInchs, BST_UNCHECKED},
                                           {&f.rbCentimetre, BST_UNCHECKED}})
    EXPECT_EQ(SendMessageW(WindowOf(*c.control), BM_GETCHECK, 0, 0), c.state) << c.control->Name;

  for (const ui::Control* hidden :
       std::vector<const ui::Control*>{&f.btnFeedback, &f.lNewVer, &f.Button3, &f.ListBox1})
    EXPECT_FALSE(IsWindowVisible(WindowOf(*hidden))) << hidden->Name;
  for (const ui::Control* shown :
       std::vector<const ui::Control*>{&f.btnOpen, &f.lAboutLink, &f.PaintBox2, &f.StatusBar1})
    EXPECT_TRUE(IsWindowVisible(WindowOf(*shown))) << shown->Name;
  EXPECT_FALSE(IsWindowVisible(WindowOf(*w.feedback)));
  EXPECT_EQ(WindowOf(*w.dialog), nullptr) << "hidden windows are made when first shown";

  for (const ui::ScrollBar* bar : {&f.ScrollBar1, &f.ScrollBar2}) {
    EXPECT_FALSE(IsWindowEnabled(WindowOf(*bar))) << bar->Name;
    // GetScrollInfo needs cbSize set and fills only the fields the mask names; SIF_ALL asks for
    // all of them.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(WindowOf(*bar), SB_CTL, &si);
    EXPECT_EQ(si.nPage, 0u) << bar->Name;
  }

  // The size, the readout taking the room the series' place (150) leaves, to the edge.
  int edges[4] = {};
  // SB_GETPARTS returns the number of parts and writes their right edges: 70 for the size, the
  // bar's width less 150 for the readout, and -1 for a last part running to the bar's edge; on a
  // 985-wide bar the readout ends at 835.
  EXPECT_EQ(SendMessageW(WindowOf(f.StatusBar1), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)),
            3);
  EXPECT_EQ(edges[0], 70);
  EXPECT_EQ(edges[1], f.StatusBar1.Width() - 150);
  EXPECT_EQ(edges[2], -1);

  // Places relative to the parent's client area.
  struct Place {
    const ui::Control* control;
    RECT r;
  };
  for (const Place& p : std::vector<Place>{{&f.TrackBar1, {84, 35, 184, 61}},
                                           {&f.Panel1, {777, 0, 985, 601}},
                                           {&f.gbAbout, {0, 463, 206, 599}},
                                           {&f.StatusBar1, {0, 601, 985, 620}},
                                           {&f.neWidth, {119, 41, 184, 62}}}) {
    HWND h = WindowOf(*p.control);
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect gives screen coordinates; mapping its two corner points into the parent's
    // client area makes them comparable with the expected places.
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_TRUE(EqualRect(&r, &p.r))
        << p.control->Name << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  }
}

TEST(MainWindowWin32, UserActionsThroughMessagesReachTheHandlers) {
  RealWindows w;
  TfmQvFramix& f = *w.main;
  int clicks = 0, scrolls = 0, picks = 0, slides = 0;
  // Each handler only counts its calls, so the checks below see exactly how many times a message
  // or a call ran it.
  f.chbWithoutScaling.OnClick = [&] { ++clicks; };
  f.ScrollBar1.OnChange = [&] { ++scrolls; };
  f.ComboBox1.OnChange = [&] { ++picks; };
  f.TrackBar1.OnChange = [&] { ++slides; };

  // BM_CLICK acts as a user click: the check box toggles and OnClick runs once.
  SendMessageW(WindowOf(f.chbWithoutScaling), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(f.chbWithoutScaling.Checked());
  EXPECT_EQ(SendMessageW(WindowOf(f.chbWithoutScaling), BM_GETCHECK, 0, 0), BST_CHECKED);

  // The radio buttons form one group: clicking Inches unchecks Pixels.
  SendMessageW(WindowOf(f.rbInchs), BM_CLICK, 0, 0);
  EXPECT_TRUE(f.rbInchs.Checked());
  EXPECT_EQ(SendMessageW(WindowOf(f.rbPixels), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // The bar starts disabled, as the first test shows, so it is enabled before the line-down
  // notification moves it from 0 to 1.
  f.ScrollBar1.SetEnabled(true);
  RealWindows::Notify(f.ScrollBar1, WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(f.ScrollBar1.Position(), 1);
  EXPECT_EQ(GetScrollPos(WindowOf(f.ScrollBar1), SB_CTL), 1);

  // Items and index set by code leave OnChange alone; CB_SETCURSEL changes the selection without a
  // notification, so the test sends CBN_SELCHANGE itself as the list would.
  f.ComboBox1.SetItems({"Custom", "A", "B"});
  f.ComboBox1.SetItemIndex(0);
  HWND combo = WindowOf(f.ComboBox1);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(picks, 0) << "code never runs OnChange";
  SendMessageW(combo, CB_SETCURSEL, 2, 0);  // the user's pick in the list...
  RealWindows::Notify(f.ComboBox1, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE));  // ...and its notice
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(f.ComboBox1.ItemIndex(), 2);

  HWND track = WindowOf(f.TrackBar1);
  // TBM_SETPOS moves the thumb silently; the TB_THUMBPOSITION notification then brings 41 to the
  // control and runs OnChange once. Unlike the combo box, a position set by code runs it too,
  // which makes the count 2.
  SendMessageW(track, TBM_SETPOS, TRUE, 41);
  RealWindows::Notify(f.TrackBar1, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 41));
  EXPECT_EQ(f.TrackBar1.Position(), 41);
  f.TrackBar1.SetPosition(12);  // code: the window follows, the handler runs too
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 12);
  EXPECT_EQ(slides, 2);

  SendMessageW(WindowOf(f.Edit2), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"150"));
  EXPECT_EQ(f.Edit2.Text(), "150") << "typing comes back through the control";

  // The exception thrown while the click is handled does not end the test; its message comes back
  // as the error box text RealApplication keeps.
  f.btnOpen.OnClick = [] { throw std::runtime_error("Ошибка при сохранении"); };
  SendMessageW(WindowOf(f.btnOpen), BM_CLICK, 0, 0);
  EXPECT_EQ(w.errors, (std::vector<std::string>{"Ошибка при сохранении"}));
}

// At least 544 x 620 of client area, in whatever frame this system draws.
TEST(MainWindowWin32, ClientAreaNeverBelow544By620) {
  RealWindows w;
  HWND h = WindowOf(*w.main);
  RECT frame{0, 0, 0, 0};
  // AdjustWindowRectEx on an empty rectangle leaves only the frame: left and top go negative,
  // right and bottom positive, so right - left is the frame's total width.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE)));
  // With a frame 16 wide and 39 high, narrowest is 560 and least is 659.
  const int narrowest = 544 + frame.right - frame.left, least = 620 + frame.bottom - frame.top;
  struct Case {
    int width, height;
    bool accepted;
  };
  // One pixel narrower or one pixel shorter is refused; the exact minimum and a wider window are
  // accepted.
  for (const Case& c :
       {Case{narrowest - 1, least + 80, false}, Case{narrowest + 140, least - 1, false},
        Case{narrowest, least, true}, Case{900, least + 80, true}}) {
    RECT before;
    GetWindowRect(h, &before);
    SetWindowPos(h, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
    RECT after;
    GetWindowRect(h, &after);
    const bool sized = after.right - after.left == c.width && after.bottom - after.top == c.height;
    EXPECT_EQ(sized, c.accepted) << c.width << " x " << c.height;
    // A refused size leaves the width as it was.
    if (!c.accepted) {
      EXPECT_EQ(after.right - after.left, before.right - before.left)
          << c.width << " x " << c.height;
    }
  }
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(w.main->ClientWidth(), client.right);
  // Panel1 is 208 wide, 777 to 985 in the first test, and stays at the right edge of the client
  // area.
  EXPECT_EQ(w.main->Panel1.Left(), client.right - 208) << "the column follows the new size";
}

// An HDROP as the shell makes it: a DROPFILES header and the names, zero-separated.
HGLOBAL MakeDrop(const std::vector<std::wstring>& names) {
  // One character for the empty name that ends the list, and each name with its terminator:
  // {L"C:\\b.txt"} takes 1 + 9 = 10.
  size_t chars = 1;
  for (const auto& n : names) chars += n.size() + 1;
  // GHND gives movable, zeroed memory, so the list's final terminator is already in place.
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
  // pFiles is the names' offset from the start of the block; they follow the header directly, and
  // fWide marks them as UTF-16.
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(df + 1);
  for (const auto& n : names) {
    std::memcpy(out, n.c_str(), (n.size() + 1) * sizeof(wchar_t));
    out += n.size() + 1;
  }
  GlobalUnlock(mem);
  return mem;
}

TEST(MainWindowWin32, DroppedFilesReachTheHandlerWhole) {
  RealWindows w;
  std::vector<std::string> got;
  w.main->OnDropFiles = [&](const std::vector<std::string>& names) { got = names; };
  // 3 + 290 + 9 = 302 characters, longer than MAX_PATH, so a name cut at 260 characters fails the
  // comparison; the Cyrillic part checks the conversion to narrow text.
  const std::wstring longName = L"C:\\" + std::wstring(290, L'd') + L"\\Фото.JPG";
  SendMessageW(WindowOf(*w.main), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDrop({longName, L"C:\\b.txt"})), 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], platform::Narrow(longName));
  EXPECT_EQ(got[1], "C:\\b.txt");
}

TEST(UpdateDialogWin32, ModalResultsFromButtonAndKeys) {
  RealWindows w;
  TfmDialog& d = *w.dialog;
  // Realize makes the dialog's windows now, since the cases post to its buttons before the first
  // ShowModal would create them.
  w.app.Realize(d);
  struct Case {
    const char* name;
    std::function<void()> user;
    int result;
  };
  // 6 and 7 are the Windows IDYES and IDNO values. Each message is posted before ShowModal, so it
  // waits in the queue and is handled by the modal loop.
  const std::vector<Case> cases = {
      {"Yes clicked", [&] { PostMessageW(WindowOf(d.btnYes), BM_CLICK, 0, 0); }, 6},
      {"No clicked", [&] { PostMessageW(WindowOf(d.btnNo), BM_CLICK, 0, 0); }, 7},
      {"Escape", [&] { PostMessageW(WindowOf(d.CheckBox1), WM_KEYDOWN, VK_ESCAPE, 0); }, 7},
      {"Enter", [&] { PostMessageW(WindowOf(d.CheckBox1), WM_KEYDOWN, VK_RETURN, 0); }, 6},
      {"closed", [&] { PostMessageW(WindowOf(d), WM_CLOSE, 0, 0); }, ui::mrCancel},
  };
  for (const Case& c : cases) {
    c.user();
    EXPECT_EQ(d.ShowModal(), c.result) << c.name;
    // After each run the dialog is hidden and the main window enabled again, so the next case
    // shows it afresh.
    EXPECT_FALSE(IsWindowVisible(WindowOf(d))) << c.name;
    EXPECT_TRUE(IsWindowEnabled(WindowOf(*w.main))) << c.name;
  }
  EXPECT_EQ(TextOf(WindowOf(d.btnYes)), L"Да");
  EXPECT_EQ(TextOf(WindowOf(d)), L"Обновление");
  RECT client;
  GetClientRect(WindowOf(d), &client);
  EXPECT_EQ(client.right, 367);
  EXPECT_EQ(client.bottom, 120);
}

TEST(FeedbackWindowWin32, CloseButtonEndsTheModalShowing) {
  RealWindows w;
  w.app.Realize(*w.feedback);
  // Posted before ShowModal, the click is handled inside the modal loop and ends it with mrCancel.
  PostMessageW(WindowOf(w.feedback->BitBtn1), BM_CLICK, 0, 0);
  EXPECT_EQ(w.feedback->ShowModal(), ui::mrCancel);
  RECT r;
  GetWindowRect(WindowOf(*w.feedback), &r);
  // The window rectangle, frame included, is 480 x 414.
  EXPECT_EQ(r.right - r.left, 480);
  EXPECT_EQ(r.bottom - r.top, 414);
}

TEST(NumericEditWin32Locale, ShowsTheUsersDecimalSeparator) {
  RealWindows w;
  wchar_t sep[8] = {};
  // The separator comes from the user's locale, so the test holds on a comma locale as on a dot
  // one.
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8);
  EXPECT_EQ(static_cast<wchar_t>(format::DecimalSeparator()), sep[0]);
  w.main->neWidth.SetValue(12.5);
  EXPECT_EQ(TextOf(WindowOf(w.main->neWidth)), std::wstring(L"12") + sep[0] + L"5");
  // Either key types the separator; letters are refused.
  HWND box = WindowOf(w.main->neHeight);
  SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  // 'x' is refused and '.' is typed as the user's separator, so the box reads 3, separator, 7
  // whichever key the locale uses.
  for (wchar_t c : std::wstring(L"3x.7")) SendMessageW(box, WM_CHAR, c, 0);
  EXPECT_EQ(TextOf(box), std::wstring(L"3") + sep[0] + L"7");
  EXPECT_EQ(w.main->neHeight.Value(), 3.7);
}

}  // namespace
}  // namespace framix
