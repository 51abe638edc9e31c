// The three windows as they open, driven headless: what a user sees before doing anything,
// and the few places users know the windows by. Every other control is where its window's
// layout table puts it: WindowScaling checks that at every DPI, with nothing overlapping,
// nothing leaving its parent and every caption fitting; Languages checks every text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix {
namespace {

struct Windows {
  ui::Application app;
  platform::FakeServices os;
  TfmQvFramix main{app, os.services};
  TForm2 feedback{app};
  TfmDialog dialog{app};
  Windows() {
    app.CreateForm(main);
    app.CreateForm(feedback);
    app.CreateForm(dialog);
    main.Show();
  }
};

TEST(MainWindowLayout, InitialValues) {
  Windows w;
  TfmQvFramix& f = w.main;
  EXPECT_EQ(f.TrackBar1.Min(), 0);
  EXPECT_EQ(f.TrackBar1.Max(), 62);
  EXPECT_EQ(f.TrackBar1.Position(), 30);
  EXPECT_EQ(f.TrackBar1.Frequency, 100);
  EXPECT_EQ(f.TrackBar1.ThumbLength, 15);
  EXPECT_TRUE(f.TrackBar1.TicksOnTop);
  EXPECT_TRUE(f.chbSaveProporsion.Checked());
  EXPECT_FALSE(f.chbWithoutScaling.Checked());
  EXPECT_TRUE(f.rbPixels.Checked());
  EXPECT_FALSE(f.rbInchs.Checked());
  EXPECT_FALSE(f.rbCentimetre.Checked());
  EXPECT_EQ(f.neWidth.Value(), 1920);
  EXPECT_EQ(f.neHeight.Value(), 1080);
  EXPECT_EQ(f.neDPI.Value(), 300);
  EXPECT_EQ(f.neWidth.Decimals, 2);
  EXPECT_EQ(f.neWidth.Min, 0.00001);
  EXPECT_EQ(f.neWidth.Max, 1000000);
  EXPECT_EQ(f.neWidth.Alignment, ui::TextAlign::Right);
  EXPECT_EQ(f.neHeight.Alignment, ui::TextAlign::Left);
  EXPECT_EQ(f.neDPI.Decimals, 0);
  EXPECT_EQ(f.neDPI.Max, 4000);
  EXPECT_EQ(f.seCompressionQuality.Value(), 85);
  EXPECT_EQ(f.seCompressionQuality.Min, 1);
  EXPECT_EQ(f.seCompressionQuality.Max, 100);
  EXPECT_FALSE(f.ScrollBar1.Enabled());
  EXPECT_FALSE(f.ScrollBar2.Enabled());
  EXPECT_EQ(f.ScrollBar1.PageSize(), 0);
  EXPECT_FALSE(f.ScrollBar1.Vertical());
  EXPECT_TRUE(f.ScrollBar2.Vertical());
  ASSERT_EQ(f.ComboBox1.Items().size(), 13u) << "the ready templates of a first start";
  EXPECT_EQ(f.ComboBox1.Items()[0], "Custom");
  EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
  // The photo's size, the readout taking the room left, the place in the series.
  EXPECT_EQ(f.StatusBar1.Panels().size(), 3u);
  EXPECT_EQ(f.StatusBar1.Panels()[0].width, 70);
  EXPECT_EQ(f.StatusBar1.Panels()[1].width, ui::kSpringPanel);
  EXPECT_EQ(f.StatusBar1.Panels()[2].width, 150);
  EXPECT_EQ(f.OpenDialog1.Filter, "JPEG (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif");
  EXPECT_EQ(f.ClassName, "TfmQvFramix");
  EXPECT_EQ(f.sbsm.Glyph().Width(), 16);
  EXPECT_EQ(f.sbsp.Glyph().Height(), 15);
  // The numbers the boxes show, and the controls that show no caption.
  const std::pair<const ui::Control*, const char*> texts[] = {
      {&f.Edit2, "100"},
      {&f.neWidth, "1920"},
      {&f.neHeight, "1080"},
      {&f.neDPI, "300"},
      {&f.seCompressionQuality, "85"},
  };
  for (const auto& [control, text] : texts) EXPECT_EQ(control->Text(), text) << control->Name;
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &f.Panel3, &f.PaintBox2, &f.ScrollBar1, &f.ScrollBar2, &f.Panel1, &f.Panel2, &f.sbPrev,
           &f.sbNext, &f.sbsm, &f.ComboBox1, &f.cbMetadata, &f.StatusBar1})
    EXPECT_EQ(c->Text(), "") << c->Name;
}

// The places a user knows the windows by: the main window's size, its photo area with the
// control column to the right and the status bar below, the About group at the column's foot;
// the size of the other two windows.
TEST(MainWindowLayout, FixedPlaces) {
  Windows w;
  auto area = [](const ui::Form& f) { return ui::Rect{0, 0, f.ClientWidth(), f.ClientHeight()}; };
  const struct {
    const char* what;
    ui::Rect got, want;
  } places[] = {
      {"the main window's client area", area(w.main), {0, 0, 985, 620}},
      {"the photo area", w.main.Panel3.Bounds(), {0, 0, 777, 601}},
      {"the control column", w.main.Panel1.Bounds(), {777, 0, 208, 601}},
      {"the status bar", w.main.StatusBar1.Bounds(), {0, 601, 985, 19}},
      {"the About group", w.main.gbAbout.Bounds(), {0, 463, 206, 136}},
      {"the update dialog's client area", area(w.dialog), {0, 0, 367, 120}},
      {"the feedback window", {0, 0, w.feedback.Width(), w.feedback.Height()}, {0, 0, 480, 414}},
  };
  for (const auto& p : places) EXPECT_EQ(p.got, p.want) << p.what;

  // The photo box and its bars are the photo area's; the unit buttons share a panel of their
  // own, which makes them one group.
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &w.main.PaintBox2, &w.main.ScrollBar1, &w.main.ScrollBar2})
    EXPECT_EQ(c->Parent(), &w.main.Panel3) << c->Name;
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &w.main.rbPixels, &w.main.rbInchs, &w.main.rbCentimetre})
    EXPECT_EQ(c->Parent(), &w.main.Panel4) << c->Name;
}

TEST(MainWindowLayout, HiddenControlsAndLooks) {
  Windows w;
  TfmQvFramix& f = w.main;
  for (ui::Control* hidden :
       std::initializer_list<ui::Control*>{&f.btnFeedback, &f.lNewVer, &f.Button3, &f.ListBox1})
    EXPECT_FALSE(hidden->Visible()) << hidden->Name;
  EXPECT_TRUE(f.lAboutLink.Visible());
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(w.feedback.Visible());
  EXPECT_FALSE(w.dialog.Visible());

  EXPECT_EQ(f.GetFont(), (ui::Font{"MS Sans Serif", 8, ui::clWindowText, false, false}));
  EXPECT_EQ(f.Label6.GetFont().color, ui::clNavy);
  EXPECT_TRUE(f.lAboutNameR.GetFont().bold);
  EXPECT_TRUE(f.lAboutLink.GetFont().underline);
  EXPECT_EQ(f.lAboutLink.GetFont().color, ui::clBlue);
  EXPECT_EQ(f.lAboutLink.GetCursor(), ui::Cursor::HandPoint);
  EXPECT_EQ(f.lNewVer.GetFont().color, ui::clRed);
  EXPECT_EQ(f.lNewVer.GetCursor(), ui::Cursor::HandPoint);
  EXPECT_EQ(f.btnFeedback.GetFont().color, ui::clRed);
  EXPECT_FALSE(f.lbWidth.GetFont().bold);
  EXPECT_EQ(f.SpeedButton2.Hint(), "Добавить в шаблоны");
  EXPECT_TRUE(f.SpeedButton1.ShowHint());
  EXPECT_EQ(f.SpeedButton3.Hint(), "Сохранить изменения");
  EXPECT_EQ(f.btnSave.Hint(),
            "Ctrl+S; Ctrl+Enter — сохранить и открыть следующую фотографию папки");
  EXPECT_EQ(f.sbNext.Hint(), "Следующая фотография папки (PgDn)");
  EXPECT_EQ(f.Panel2.BevelOuter(), ui::Bevel::None);
  EXPECT_EQ(f.Panel1.BevelOuter(), ui::Bevel::Raised);
}

// At least 544 x 620 of client area (560 x 659 with the 16 x 39 frame): any lower, and the
// About group, hanging from the column's bottom, would lie over the Save button.
TEST(MainWindowLayout, OuterSizeNeverBelow560By659) {
  struct Case {
    int width, height;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {559, 700, false}, {700, 658, false}, {560, 590, false}, {560, 659, true}, {1200, 900, true},
  };
  for (const Case& c : cases) {
    Windows w;
    w.main.UserResize(c.width, c.height);
    const bool accepted = w.main.Width() == c.width && w.main.Height() == c.height;
    EXPECT_EQ(accepted, c.accepted) << c.width << " x " << c.height;
  }
}

TEST(MainWindowLayout, ColumnStaysRightAndStatusBarBottomWhenResized) {
  Windows w;
  w.main.UserResize(800, 700);
  const int cw = w.main.ClientWidth(), ch = w.main.ClientHeight();
  EXPECT_EQ(w.main.Panel1.Bounds(), (ui::Rect{cw - 208, 0, 208, ch - 19}));
  EXPECT_EQ(w.main.StatusBar1.Bounds(), (ui::Rect{0, ch - 19, cw, 19}));
  EXPECT_EQ(w.main.Panel3.Bounds(), (ui::Rect{0, 0, cw - 208, ch - 19}));
  EXPECT_EQ(w.main.gbAbout.Top(), ch - 19 - 2 - 136);
}

TEST(UpdateDialog, FixedFrameAndModalResults) {
  Windows w;
  TfmDialog& d = w.dialog;
  EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
  EXPECT_FALSE(d.CheckBox1.Checked());
  EXPECT_FALSE(d.btnYes.Glyph().Empty());

  struct Case {
    uint16_t key;
    int result;
  };
  for (const Case& c : {Case{ui::keys::Return, ui::mrYes}, Case{ui::keys::Escape, ui::mrNo}}) {
    w.app.OnModal = [&](ui::Form&) {
      d.CheckBox1.UserFocus();
      uint16_t key = c.key;
      d.CheckBox1.UserKeyDown(key, ui::ssNone);
    };
    EXPECT_EQ(d.ShowModal(), c.result);
  }
  w.app.OnModal = [&](ui::Form&) { d.btnNo.UserClick(); };
  EXPECT_EQ(d.ShowModal(), 7);
}

// A bar along the top holds the close button; the browser takes the rest.
TEST(FeedbackWindow, LayoutAndCloseButton) {
  Windows w;
  TForm2& f = w.feedback;
  EXPECT_EQ(f.Caption(), "Обратная связь");
  EXPECT_EQ(f.BitBtn1.Text(), "Выход");
  const int bar = f.Panel1.Height();
  EXPECT_EQ(f.Panel1.Bounds(), (ui::Rect{0, 0, f.ClientWidth(), bar}));
  EXPECT_EQ(f.WebBrowser1.Bounds(), (ui::Rect{0, bar, f.ClientWidth(), f.ClientHeight() - bar}));
  EXPECT_EQ(f.BitBtn1.Parent(), &f.Panel1);
  w.app.OnModal = [&](ui::Form&) { f.BitBtn1.UserClick(); };
  EXPECT_EQ(f.ShowModal(), ui::mrCancel);
  EXPECT_FALSE(f.Visible());
}

}  // namespace
}  // namespace framix
