// User input arriving through the real windows' own messages reaches the same rules the
// headless tests check.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/number_format.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/paint_box.h"
#include "ui/status_bar.h"
#include "ui/win32/real_form.h"
#include "ui/win32/win32_backend.h"

namespace framix::ui {
namespace {

using win32::WindowOf;

// Lays out one control of each kind that has input rules on a real 400 x 300 form and records each
// handler call as a string in seen. Each test then compares what the real windows' messages
// triggered.
struct Fixture : testing::RealForm {
  Label link;
  SpeedButton speed;
  Edit edit;
  SpinEdit spin;
  NumericEdit number;
  PaintBox box;
  StatusBar bar;
  std::vector<std::string> seen;
  Fixture() {
    ApplyLayout({
        {&link,
         "link",
         &form,
         {8, 8, 100, 13},
         Align::None,
         -1,
         true,
         "Ссылка",
         TextStyle::BlueLink},
        {&speed, "speed", &form, {8, 30, 20, 20}},
        {&edit, "edit", &form, {40, 30, 60, 21}, Align::None, 0},
        {&spin, "spin", &form, {110, 30, 80, 22}, Align::None, 1},
        {&box, "box", &form, {0, 100, 200, 150}},
        {&number, "number", &form, {200, 30, 80, 21}, Align::None, 2},
        {&bar, "bar", &form, {0, 280, 400, 20}},
    });
    // Panels of 100, 100 and a spring panel: on the 400-wide bar they span 0 to 99, 100 to 199,
    // and the rest from 200.
    bar.SetPanels({{100, "one"}, {100, "two"}, {kSpringPanel, "three"}});
    bar.OnPanelDoubleClick = [this](size_t panel) {
      seen.push_back("double-click " + std::to_string(panel));
    };
    edit.MaxLength = 4;
    spin.Min = 1;
    spin.Max = 100;
    // 99 is one step below Max, so one arrow step reaches 100 and the next has nowhere to go.
    spin.SetValue(99);
    number.Min = -10;
    number.Max = 10000;
    number.Decimals = 2;
    link.OnClick = [this] { seen.push_back("link"); };
    speed.OnClick = [this] { seen.push_back("speed"); };
    edit.OnExit = [this] { seen.push_back("exit"); };
    box.OnPaint = [this] { seen.push_back("paint"); };
    box.OnMouseDown = [this](MouseButton, ShiftState s, int x, int y) {
      seen.push_back("down " + std::to_string(s) + " " + std::to_string(x) + "," +
                     std::to_string(y));
    };
    box.OnMouseUp = [this](MouseButton, ShiftState, int x, int y) {
      seen.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    // The controls are all placed before this call, which makes the real windows.
    Show();
  }
};

TEST(ControlInputWin32, ADoubleClickOnAStatusPanelNamesThePanel) {
  Fixture f;
  HWND bar = WindowOf(f.bar);
  // x values of 50, 150 and 350 fall in panel 0, panel 1 and the spring panel 2.
  for (const int x : {50, 150, 350}) {
    SendMessageW(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, 10));
    // Each double-click is followed by its button-up, as a real double-click ends.
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
  }
  EXPECT_EQ(f.seen,
            (std::vector<std::string>{"double-click 0", "double-click 1", "double-click 2"}));
}

TEST(ControlInputWin32, LinkClickAndHandCursor) {
  Fixture f;
  HWND link = WindowOf(f.link);
  // A static control reports its click to its parent as STN_CLICKED in WM_COMMAND, with the
  // control's id and handle; the label's OnClick must run from it.
  SendMessageW(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
               reinterpret_cast<LPARAM>(link));
  EXPECT_EQ(f.seen, (std::vector<std::string>{"link"}));
  // A true result from WM_SETCURSOR means the control set the cursor itself, here to the hand of a
  // link.
  EXPECT_TRUE(SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST(ControlInputWin32, SpeedButtonClicksWithoutTakingTheFocus) {
  Fixture f;
  f.edit.SetFocus();
  ASSERT_EQ(GetFocus(), WindowOf(f.edit));
  HWND speed = WindowOf(f.speed);
  // A press and release inside the 20 x 20 button is one click.
  SendMessageW(speed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(speed, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageW(speed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(speed, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));  // released outside: no click
  // BM_CLICK counts as a click too, giving the second speed in seen.
  SendMessageW(speed, BM_CLICK, 0, 0);
  EXPECT_EQ(f.seen, (std::vector<std::string>{"speed", "speed"}));
  // None of the three inputs moved the focus off the edit box.
  EXPECT_EQ(GetFocus(), WindowOf(f.edit));
  EXPECT_TRUE(f.edit.Focused());
}

TEST(ControlInputWin32, FocusMovesRunExitAndSpinRules) {
  Fixture f;
  SetFocus(WindowOf(f.edit));
  EXPECT_TRUE(f.edit.Focused());
  // Moving the focus from the edit box to the spin edit runs the edit's OnExit once.
  SetFocus(WindowOf(f.spin));
  EXPECT_EQ(f.seen, (std::vector<std::string>{"exit"}));

  // The arrows of the spin edit, and its Up key, step through the rules.
  HWND arrows = GetWindow(WindowOf(f.spin), GW_HWNDNEXT);
  // iPos 1 and iDelta 1 make one step up, as the up-down arrows notify their parent.
  NMUPDOWN up{{arrows, 0, UDN_DELTAPOS}, 1, 1};
  SendMessageW(GetParent(arrows), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  // Sent twice: 99 goes to 100, and the second step stays at Max 100.
  SendMessageW(GetParent(arrows), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(f.spin.Value(), 100);
  // The Down key steps back by one, and the shown text follows at once.
  SendMessageW(WindowOf(f.spin), WM_KEYDOWN, VK_DOWN, 0);
  wchar_t text[16] = {};
  GetWindowTextW(WindowOf(f.spin), text, 16);
  EXPECT_STREQ(text, L"99");

  SendMessageW(WindowOf(f.spin), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"500"));
  // Leaving the box is what clamps 500 to Max 100 and rewrites its text.
  SetFocus(WindowOf(f.edit));
  GetWindowTextW(WindowOf(f.spin), text, 16);
  EXPECT_STREQ(text, L"100") << "brought into range when the box lost the focus";
}

TEST(ControlInputWin32, AnEditBoxTakesNoMoreTypingThanItsLimit) {
  Fixture f;
  HWND edit = WindowOf(f.edit);
  // Each UTF-16 character is typed as its own WM_CHAR; with MaxLength 4, only the first four
  // letters get in.
  for (const wchar_t c : std::wstring(L"Фото-кадр")) SendMessageW(edit, WM_CHAR, c, 0);
  // Text returns the same four letters as a narrow string.
  EXPECT_EQ(f.edit.Text(), "Фото");
  wchar_t text[16] = {};
  GetWindowTextW(edit, text, 16);
  EXPECT_STREQ(text, L"Фото");
}

// The number box's typing rules hold in the real control: a key that would make the text no
// number on its way is refused where it is typed, and a text put in whole (as a paste puts
// it) is taken back.
TEST(ControlInputWin32, ANumberBoxRefusesWhatWouldMakeNoNumber) {
  Fixture f;
  // The separator is fixed to '.' for the test and put back at the end, so the expected texts hold
  // whatever separator the machine's locale uses.
  const char localeSeparator = format::DecimalSeparator();
  format::SetDecimalSeparator('.');
  HWND number = WindowOf(f.number);
  auto shown = [&] {
    wchar_t text[32] = {};
    GetWindowTextW(number, text, 32);
    return std::wstring(text);
  };
  struct Step {
    wchar_t key;
    const wchar_t* text;
  } const steps[] = {
      {L'-', L"-"},   {L'5', L"-5"},  {L'-', L"-5"},  {L',', L"-5."},
      {L',', L"-5."}, {L'.', L"-5."}, {L'x', L"-5."}, {L'2', L"-5.2"},
  };
  // A second minus, a second separator, a '.' after the ',' and a letter are each refused and
  // leave the text as it was; a ',' is taken as the separator and shown as '.'.
  for (const Step& s : steps) {
    SendMessageW(number, WM_CHAR, s.key, 0);
    EXPECT_EQ(shown(), s.text) << static_cast<char>(s.key);
  }
  EXPECT_EQ(f.number.Text(), "-5.2");

  // ",,300" is no number, so the whole new text is refused and -5.2 stays both in the window and
  // in Text.
  SendMessageW(number, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L",,300"));
  EXPECT_EQ(shown(), L"-5.2");
  EXPECT_EQ(f.number.Text(), "-5.2");
  // "300,5" is a number with ',' as separator; it is taken and shown with '.'.
  SendMessageW(number, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"300,5"));
  EXPECT_EQ(f.number.Text(), "300.5");
  EXPECT_EQ(shown(), L"300.5");
  format::SetDecimalSeparator(localeSeparator);
}

TEST(ControlInputWin32, PaintBoxMouseCaptureAndPaint) {
  Fixture f;
  HWND box = WindowOf(f.box);
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, 20));
  // The real window takes the mouse capture on the left press.
  EXPECT_EQ(GetCapture(), box);
  EXPECT_TRUE(f.box.Captured());
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(15, 25));
  EXPECT_NE(GetCapture(), box);
  EXPECT_FALSE(f.box.Captured());
  ASSERT_EQ(f.seen.size(), 2u);
  // Only the prefix and the coordinates are checked, not the recorded shift-state number.
  EXPECT_EQ(f.seen[0].substr(0, 5), "down ");
  EXPECT_NE(f.seen[0].find(" 10,20"), std::string::npos);
  EXPECT_EQ(f.seen[1], "up 15,25");

  f.seen.clear();
  f.box.Invalidate();
  // UpdateWindow runs the pending paint now, so OnPaint is recorded once before the check.
  UpdateWindow(box);
  EXPECT_EQ(f.seen, (std::vector<std::string>{"paint"}));
}

// A present of parts puts those parts of the back buffer on the window and nothing else.
TEST(ControlInputWin32, APresentOfPartsPaintsOnlyThoseParts) {
  Fixture f;
  HWND box = WindowOf(f.box);
  // Any pending paint runs before the buffer is filled.
  UpdateWindow(box);
  image::Bitmap& canvas = f.box.Canvas();
  // Red, then blue with the place in green and red: (x, y) is RGB(x, y, 200).
  auto fill = [&](bool placed) {
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        uint8_t* p = canvas.Row(y) + 3 * x;
        // Bytes go blue, green, red: unplaced pixels are 0, 0, 200, which is red 200. Placed ones
        // put x in red and y in green, and the 200 x 150 box keeps both within a byte.
        p[0] = placed ? 200 : 0, p[1] = placed ? uint8_t(y) : 0, p[2] = placed ? uint8_t(x) : 200;
      }
    }
  };
  fill(false);
  // The whole buffer goes on the window in red first, so any part not presented later stays red.
  f.box.Present();
  fill(true);  // in the buffer, on the window only where presented
  // Two rectangles given as left, top, width, height: x 10 to 39 by y 20 to 59, and x 150 to 199
  // by y 100 to 149.
  f.box.Present({{10, 20, 30, 40}, {150, 100, 50, 50}});
  HDC dc = GetDC(box);
  const auto at = [&](int x, int y) { return GetPixel(dc, x, y); };
  const COLORREF red = RGB(200, 0, 0);
  EXPECT_EQ(at(5, 5), red);
  EXPECT_EQ(at(10, 20), RGB(10, 20, 200));
  EXPECT_EQ(at(39, 59), RGB(39, 59, 200));
  // 40 and 60 are one past the first rectangle's right and bottom edges.
  EXPECT_EQ(at(40, 59), red);
  EXPECT_EQ(at(39, 60), red);
  EXPECT_EQ(at(150, 100), RGB(150, 100, 200));
  // 199,149 is the box's last pixel and the second rectangle's far corner.
  EXPECT_EQ(at(199, 149), RGB(199, 149, 200));
  // One pixel left of the second rectangle.
  EXPECT_EQ(at(149, 100), red);
  ReleaseDC(box, dc);
}

}  // namespace
}  // namespace framix::ui
