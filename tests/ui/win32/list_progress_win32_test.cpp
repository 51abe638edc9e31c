// The real list box and progress bar follow their controls, and the user's selection in the
// real list comes back to the control.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/layout.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/win32/real_form.h"
#include "ui/win32/win32_backend.h"

namespace framix::ui {
namespace {

using win32::WindowOf;

// Two real list boxes, one multi-select and one single-select, share a single counter of OnSelect
// calls. A progress bar sits below them, and Notify stands in for the user's click.
struct Fixture : testing::RealForm {
  ListBox many;
  ListBox single;
  ProgressBar bar;
  int selects = 0;
  Fixture() {
    ApplyLayout({
        {&many, "many", &form, {8, 8, 200, 200}, Align::None, 0},
        {&single, "single", &form, {216, 8, 170, 200}, Align::None, 1},
        {&bar, "bar", &form, {8, 220, 380, 16}},
    });
    many.MultiSelect = true;
    many.OnSelect = [this] { ++selects; };
    single.OnSelect = [this] { ++selects; };
    Show();
  }
  static std::wstring Text(HWND list, int i) {
    // LB_GETTEXTLEN gives the length without the terminator, which sizes the string before
    // LB_GETTEXT fills it.
    std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    return text;
  }
  // The user's click as the list reports it to its parent.
  void Notify(ListBox& list) {
    HWND h = WindowOf(list);
    // Sends LBN_SELCHANGE in WM_COMMAND to the parent, with the list's id and handle, as a real
    // list does after a user click.
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(h));
  }
};

TEST(ListProgressWin32, ItemsInOneGoAndAddedAtTheEnd) {
  Fixture f;
  std::vector<std::string> items;
  for (int i = 0; i < 10000; ++i) items.push_back("Фото " + std::to_string(i));
  // SetItems puts in all 10000 items in one call and AddItems appends, so the count is 10001 and
  // the appended item sits last, at index 10000.
  f.many.SetItems(items);
  f.many.AddItems({"последнее"});
  HWND h = WindowOf(f.many);
  ASSERT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 10001);
  EXPECT_EQ(Fixture::Text(h, 0), L"Фото 0");
  EXPECT_EQ(Fixture::Text(h, 9999), L"Фото 9999");
  EXPECT_EQ(Fixture::Text(h, 10000), L"последнее");
  // It scrolls sideways to its widest item, and no further once that has gone.
  const LRESULT narrow = SendMessageW(h, LB_GETHORIZONTALEXTENT, 0, 0);
  f.many.AddItems({std::string(300, 'W')});
  // 300 'W' characters widen the scroll extent by more than 1000 pixels.
  EXPECT_GT(SendMessageW(h, LB_GETHORIZONTALEXTENT, 0, 0), narrow + 1000);
  f.many.SetItems({"один"});
  EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 1);
  // Once SetItems has replaced everything, the extent is no wider than it was before the wide
  // item.
  EXPECT_LE(SendMessageW(h, LB_GETHORIZONTALEXTENT, 0, 0), narrow);
}

TEST(ListProgressWin32, TheUsersSelectionReachesTheControl) {
  Fixture f;
  f.many.SetItems({"a", "b", "c", "d"});
  HWND h = WindowOf(f.many);
  // LB_SETSEL with TRUE selects the item in lParam without any notification; the control reads the
  // selection on Notify.
  SendMessageW(h, LB_SETSEL, TRUE, 1);
  SendMessageW(h, LB_SETSEL, TRUE, 3);
  f.Notify(f.many);
  EXPECT_EQ(f.many.Selected(), (std::vector<size_t>{1, 3}));
  // Two selections and one notification give one OnSelect call.
  EXPECT_EQ(f.selects, 1);
  // Code's selection shows in the real list and fires nothing.
  f.many.ClearSelection();
  f.many.SetSelected(2, true);
  EXPECT_EQ(SendMessageW(h, LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(h, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(f.selects, 1);

  f.single.SetItems({"x", "y"});
  // LB_SETCURSEL selects in the single-select list; Notify then gives index 1 and the second
  // OnSelect.
  SendMessageW(WindowOf(f.single), LB_SETCURSEL, 1, 0);
  f.Notify(f.single);
  EXPECT_EQ(f.single.Selected(), std::vector<size_t>{1});
  EXPECT_EQ(f.selects, 2);
}

TEST(ListProgressWin32, TheProgressBarShowsRangeAndPosition) {
  Fixture f;
  f.bar.SetMax(40);
  f.bar.SetPosition(10);
  HWND h = WindowOf(f.bar);
  // PBM_GETRANGE with FALSE returns the upper limit, here the Max of 40.
  EXPECT_EQ(SendMessageW(h, PBM_GETRANGE, FALSE, 0), 40);
  EXPECT_EQ(SendMessageW(h, PBM_GETPOS, 0, 0), 10);
  f.bar.SetMax(5);
  // Lowering Max below the position of 10 brings the position down to 5.
  EXPECT_EQ(SendMessageW(h, PBM_GETPOS, 0, 0), 5);
}

}  // namespace
}  // namespace framix::ui
