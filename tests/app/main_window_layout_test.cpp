// The three windows as laid out, driven headless.
#include <gtest/gtest.h>

#include <string>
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
  EXPECT_EQ(f.ClientWidth(), 985);
  EXPECT_EQ(f.ClientHeight(), 620);
  EXPECT_EQ(f.sbsm.Glyph().Width(), 16);
  EXPECT_EQ(f.sbsp.Glyph().Height(), 15);
  EXPECT_TRUE(f.sbsm.Text().empty());
}

TEST(MainWindowLayout, TextsBoundsAndParents) {
  struct Row {
    const char* name;
    const char* parent;
    ui::Rect bounds;
    const char* text;
  };
  // Straight from the window's description; aligned controls at their aligned places.
  const std::vector<Row> rows = {
      {"Panel3", "fmQvFramix", {0, 0, 777, 601}, ""},
      {"PaintBox2", "Panel3", {0, 0, 673, 464}, ""},
      {"ScrollBar1", "Panel3", {1, 463, 671, 17}, ""},
      {"ScrollBar2", "Panel3", {672, 1, 17, 462}, ""},
      {"Panel1", "fmQvFramix", {777, 0, 208, 601}, ""},
      {"Panel2", "Panel1", {1, 1, 206, 599}, ""},
      {"btnOpen", "Panel2", {8, 8, 145, 25}, "Открыть фотографию"},
      {"sbPrev", "Panel2", {156, 8, 22, 25}, ""},
      {"sbNext", "Panel2", {179, 8, 22, 25}, ""},
      // The bold "%" of Tahoma, the system's dialog face, is 14 pixels wide.
      {"Edit2", "Panel2", {8, 40, 41, 21}, "100"},
      {"Label6", "Panel2", {49, 44, 14, 13}, "%"},
      {"TrackBar1", "Panel2", {84, 35, 100, 26}, ""},
      {"gbOptions", "Panel2", {8, 65, 193, 294}, "Параметры обрезки"},
      {"chbSaveProporsion", "gbOptions", {8, 18, 169, 17}, "Сохранять пропорции"},
      {"neWidth", "gbOptions", {119, 41, 65, 21}, "1920"},
      {"neHeight", "gbOptions", {119, 67, 65, 21}, "1080"},
      {"chbWithoutScaling", "gbOptions", {8, 98, 145, 17}, "Без масштабирования"},
      {"rbPixels", "Panel4", {8, 8, 65, 17}, "Пиксели"},
      {"rbInchs", "Panel4", {80, 8, 61, 17}, "Дюймы"},
      {"rbCentimetre", "Panel4", {141, 8, 38, 17}, "См"},
      {"lDPI", "Panel4", {6, 33, 59, 13}, "Пикс/дюйм"},
      {"neDPI", "Panel4", {115, 29, 65, 21}, "300"},
      // Two lines of Tahoma, which these labels break their texts to, take 26 pixels.
      {"lbCompressionQuality", "gbOptions", {8, 172, 92, 28}, "Качество компресии JPEG"},
      {"seCompressionQuality", "gbOptions", {103, 176, 81, 22}, "85"},
      {"lSuffix", "gbOptions", {8, 202, 92, 28}, "Суфикс имени рез. файла"},
      {"eSufix", "gbOptions", {103, 205, 81, 21}, "_croped"},
      {"Edit1", "gbOptions", {71, 232, 113, 21}, "Шаблон №0"},
      {"chbLossless", "gbOptions", {8, 120, 169, 17}, "Без потерь"},
      {"lMetadata", "gbOptions", {8, 266, 72, 13}, "Метаданные"},
      {"cbMetadata", "gbOptions", {82, 262, 102, 21}, ""},
      {"gbTemplates", "Panel2", {9, 362, 193, 68}, "Шаблоны"},
      {"ComboBox1", "gbTemplates", {8, 15, 175, 21}, ""},
      {"SpeedButton2", "gbTemplates", {8, 40, 23, 22}, "+"},
      {"SpeedButton1", "gbTemplates", {33, 40, 23, 22}, "-"},
      {"SpeedButton3", "gbTemplates", {58, 40, 23, 22}, "U"},
      // The language's text, which creation puts over the layout's "обрезаную"; 197 pixels
      // of Tahoma, so the button takes the column's width.
      {"btnSave", "Panel2", {1, 432, 204, 25}, "Сохранить обрезанную) фотографию"},
      {"gbAbout", "Panel2", {0, 463, 206, 136}, "О программе"},
      {"lAboutNameR", "gbAbout", {82, 18, 85, 13}, "Фрамикс"},
      {"Label19", "gbAbout", {82, 36, 19, 13}, "1.1"},
      {"Label21", "gbAbout", {82, 54, 49, 13}, "Orvane"},
      {"lAboutLink", "gbAbout", {14, 71, 174, 13}, "Перейти на страничку программы"},
      {"lNewVer", "gbAbout", {14, 89, 179, 13}, "Доступна новая версия. Обновить."},
      {"btnFeedback", "gbAbout", {17, 110, 169, 25}, "Обратная связь"},
      {"lUpdatesOff", "gbAbout", {8, 89, 190, 13}, "Эта сборка не обновляется"},
      {"StatusBar1", "fmQvFramix", {0, 601, 985, 19}, ""},
  };
  Windows w;
  for (const Row& r : rows) {
    ui::Control* c = w.main.FindControl(r.name);
    ASSERT_NE(c, nullptr) << r.name;
    ASSERT_NE(c->Parent(), nullptr) << r.name;
    EXPECT_EQ(c->Parent()->Name, r.parent) << r.name;
    // The photo area's box and bars are placed again by the resize handler.
    const std::string name = r.name;
    if (name != "PaintBox2" && name != "ScrollBar1" && name != "ScrollBar2") {
      EXPECT_EQ(c->Bounds(), r.bounds) << r.name;
    }
    EXPECT_EQ(c->Text(), r.text) << r.name;
  }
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

TEST(UpdateDialog, LayoutAndModalResults) {
  Windows w;
  TfmDialog& d = w.dialog;
  EXPECT_EQ(d.Caption(), "Обновление");
  EXPECT_EQ(d.ClientWidth(), 367);
  EXPECT_EQ(d.ClientHeight(), 120);
  EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
  EXPECT_EQ(d.lDialogText.Text(), "Найдено обновление. Скачать и обновить сейчас?");
  EXPECT_EQ(d.CheckBox1.Text(), "Не показывать это сообщение");
  EXPECT_FALSE(d.CheckBox1.Checked());
  // Creation puts the language's texts over the layout's "&Да" and "&Нет".
  EXPECT_EQ(d.btnYes.Text(), "Да");
  EXPECT_EQ(d.btnNo.Text(), "Нет");
  EXPECT_EQ(d.btnYes.Bounds(), (ui::Rect{102, 78, 75, 25}));
  EXPECT_EQ(d.btnNo.Bounds(), (ui::Rect{190, 78, 75, 25}));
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

TEST(FeedbackWindow, LayoutAndCloseButton) {
  Windows w;
  TForm2& f = w.feedback;
  EXPECT_EQ(f.Caption(), "Обратная связь");
  EXPECT_EQ(f.Width(), 480);
  EXPECT_EQ(f.Height(), 414);
  EXPECT_EQ(f.Panel1.Bounds(), (ui::Rect{0, 0, 464, 41}));
  EXPECT_EQ(f.BitBtn1.Bounds(), (ui::Rect{384, 8, 75, 25}));
  EXPECT_EQ(f.BitBtn1.Text(), "Выход");
  EXPECT_EQ(f.WebBrowser1.Bounds(), (ui::Rect{0, 41, 464, 334}));
  w.app.OnModal = [&](ui::Form&) { f.BitBtn1.UserClick(); };
  EXPECT_EQ(f.ShowModal(), ui::mrCancel);
  EXPECT_FALSE(f.Visible());
}

}  // namespace
}  // namespace framix
