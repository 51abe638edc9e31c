// The windows with their real controls on screens of 100 %, 150 % and 200 % scale, in
// both languages. Each window gets the DPI as Windows gives it to a window moved to such a
// screen: WM_DPICHANGED with the bounds the system suggests. Then every control's window
// is its 96-DPI layout scaled, the font is Tahoma at the DPI's size, nothing overlaps (the
// labels at the widths they measured), and every caption fits by the real font's measure.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/batch_window.h"
#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/frame_dialog.h"
#include "app/main_window.h"
#include "app/three_windows.h"
#include "app/win32/real_application.h"
#include "app/window_checks.h"
#include "platform/fake/fake_services.h"
#include "platform/win32/wide.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/label.h"
#include "ui/win32/win32_backend.h"

namespace framix {
namespace {

using ui::ScaleForDpi;
using ui::win32::WindowOf;
using window_testing::CutCaptions;
using window_testing::Overlaps;

// Sends the window what Windows sends when it moves to a screen of another DPI: the new
// DPI and outer bounds that keep its client area's size in inches.
void MoveToScreenOf(ui::Form& form, int dpi) {
  HWND h = WindowOf(form);
  const int old = form.Dpi();
  if (dpi == old) return;
  RECT r{0, 0, MulDiv(form.ClientWidth(), dpi, old), MulDiv(form.ClientHeight(), dpi, old)};
  ui::win32::AdjustWindowRectForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)),
                                    static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE)), dpi);
  RECT suggested{form.Left(), form.Top(), form.Left() + r.right - r.left,
                 form.Top() + r.bottom - r.top};
  SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

struct ScaledRealWindows : win32_testing::RealApplication, window_testing::ThreeWindows {
  // The frame typed in numbers, made when Ctrl+E asks for it, laid out with the others.
  std::unique_ptr<TfmFrame> frame;

  ScaledRealWindows(int dpi, const char* lang) : ThreeWindows(app, lang) {
    frame = std::make_unique<TfmFrame>(app, i18n::TextsFor(main->UiLanguage));
    app.CreateForm(*frame);
    main->Show();
    app.Realize(*feedback);
    app.Realize(*dialog);
    app.Realize(*frame);
    // The batch window, as its button opens it.
    main->OpenBatch({});
    for (ui::Form* f : Forms()) MoveToScreenOf(*f, dpi);
  }
  std::vector<ui::Form*> Forms() {
    std::vector<ui::Form*> forms = ThreeWindows::Forms();
    forms.push_back(frame.get());
    forms.push_back(main->BatchWindow());
    return forms;
  }
};

// The text in the font the control's window draws with.
window_testing::TextSize RealMeasure(const ui::Control& c, const std::string& text, int wrapWidth) {
  HWND h = WindowOf(c);
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
  const std::wstring wide = platform::Widen(text);
  window_testing::TextSize size;
  if (wrapWidth == 0) {
    SIZE s{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &s);
    size = {s.cx, s.cy};
  } else {
    RECT r{0, 0, wrapWidth, 0};
    DrawTextW(dc, wide.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    size = {r.right, r.bottom};
  }
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return size;
}

// The family of the font a control's window really draws with, and its height.
struct DrawnFont {
  std::wstring family;
  LONG height = 0;
};
DrawnFont FontDrawnBy(const ui::Control& c) {
  HWND h = WindowOf(c);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  DrawnFont drawn;
  LOGFONTW lf{};
  GetObjectW(font, sizeof lf, &lf);
  drawn.height = lf.lfHeight;
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<char> buffer(GetOutlineTextMetricsW(dc, 0, nullptr));
  if (!buffer.empty()) {
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    GetOutlineTextMetricsW(dc, static_cast<UINT>(buffer.size()), metrics);
    drawn.family = reinterpret_cast<const wchar_t*>(
        buffer.data() + reinterpret_cast<uintptr_t>(metrics->otmpFamilyName));
  }
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return drawn;
}

// The window's place in its parent's client area.
ui::Rect PlaceOf(const ui::Control& c) {
  HWND h = WindowOf(c);
  RECT r;
  GetWindowRect(h, &r);
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void ForEachControl(ui::Control& parent, const std::function<void(ui::Control&)>& f) {
  for (ui::Control* c : parent.Children()) {
    f(*c);
    ForEachControl(*c, f);
  }
}

TEST(WindowScalingWin32, LayoutFontsAndCaptionsAtEachDpiInBothLanguages) {
  for (const int dpi : {96, 144, 192})
    for (const char* lang : {"ru", "en"}) {
      ScaledRealWindows w(dpi, lang);
      const std::string at = std::string(lang) + " at " + std::to_string(dpi) + " dpi";
      TfmQvFramix& m = *w.main;
      // The size Windows suggests, as far as the screen allows (Wine's headless one is
      // 1024 x 768, and Wine draws the frame at its 96-DPI size, so the client area comes
      // out a little taller); never below the least the window is made for.
      RECT client;
      GetClientRect(WindowOf(m), &client);
      EXPECT_EQ(client.right, m.ClientWidth()) << at;
      EXPECT_EQ(client.bottom, m.ClientHeight()) << at;
      EXPECT_GE(client.right, m.MinClientWidth()) << at;
      EXPECT_GE(client.bottom, m.MinClientHeight()) << at;
      if (dpi == 96) {
        EXPECT_EQ(client.right, 985);
        EXPECT_EQ(client.bottom, 620);
      }

      const DrawnFont font = FontDrawnBy(m.btnOpen);
      EXPECT_EQ(font.family, L"Tahoma") << "fonts-wine's Tahoma in the prefix, " << at;
      EXPECT_EQ(font.height, -MulDiv(8, dpi, 72)) << at;
      EXPECT_EQ(FontDrawnBy(m.lAboutNameR).family, L"Tahoma") << "bold, " << at;

      for (ui::Form* form : w.Forms()) {
        EXPECT_EQ(form->Dpi(), dpi) << form->Name << ", " << at;
        ForEachControl(*form, [&](ui::Control& c) {
          if (!WindowOf(c)) return;
          // A spin edit's box leaves room for its arrows; a combo box is as high as its font.
          ui::Rect place = PlaceOf(c);
          if (c.Kind() == ui::ControlKind::SpinEdit) place.width = c.Width();
          if (c.Kind() == ui::ControlKind::ComboBox) place.height = c.Height();
          EXPECT_EQ(place, c.Bounds()) << c.Name << " follows its control, " << at;
          const auto* label =
              c.Kind() == ui::ControlKind::Label ? static_cast<const ui::Label*>(&c) : nullptr;
          const bool sizesItself = label && label->AutoSize && !label->WordWrap;
          const std::string name = c.Name;
          const bool relaid = name == "PaintBox2" || name == "ScrollBar1" || name == "ScrollBar2";
          if (c.LayoutBounds() && c.GetAlign() == ui::Align::None && !relaid && !sizesItself) {
            EXPECT_EQ(c.Bounds(), ScaleForDpi(*c.LayoutBounds(), dpi)) << c.Name << ", " << at;
          }
        });
        EXPECT_EQ(Overlaps(*form), std::vector<std::string>{}) << form->Name << ", " << at;
        EXPECT_EQ(CutCaptions(*form, RealMeasure), std::vector<std::string>{})
            << form->Name << ", " << at;
      }
      // Without scaling, "Lossless" stands where the unit boxes were.
      m.chbWithoutScaling.UserClick();
      ASSERT_TRUE(m.chbLossless.Visible()) << at;
      EXPECT_EQ(Overlaps(m), std::vector<std::string>{}) << "without scaling, " << at;
      EXPECT_EQ(CutCaptions(m, RealMeasure), std::vector<std::string>{})
          << "without scaling, " << at;
      EXPECT_EQ(w.errors, std::vector<std::string>{}) << at;
    }
}

// The least size the window takes at a DPI: at it nothing overlaps, a pixel less is refused.
TEST(WindowScalingWin32, TheLeastSizeAtEachDpiKeepsTheAboutGroupClear) {
  for (const int dpi : {96, 144, 192}) {
    ScaledRealWindows w(dpi, "ru");
    TfmQvFramix& m = *w.main;
    HWND h = WindowOf(m);
    const std::string at = std::to_string(dpi) + " dpi";
    RECT frame{0, 0, 0, 0};
    ui::win32::AdjustWindowRectForDpi(frame, static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)),
                                      static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE)), dpi);
    const int narrowest = m.MinClientWidth() + frame.right - frame.left;
    const int least = m.MinClientHeight() + frame.bottom - frame.top;
    auto sizeTo = [&](int width, int height) {
      SetWindowPos(h, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
      RECT r;
      GetWindowRect(h, &r);
      return r.right - r.left == width && r.bottom - r.top == height;
    };
    EXPECT_FALSE(sizeTo(narrowest, least - 1)) << at;
    EXPECT_FALSE(sizeTo(narrowest - 1, least)) << at;
    ASSERT_TRUE(sizeTo(narrowest, least)) << at;
    EXPECT_EQ(Overlaps(m), std::vector<std::string>{}) << at;
    EXPECT_GT(m.gbAbout.Top(), m.btnSave.Bounds().Bottom()) << at;
  }
}

}  // namespace
}  // namespace framix
