// The interface language: which code selects which texts, and what they put on the windows.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/dialog_window.h"
#include "app/main_window.h"
#include "i18n/interface_texts.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix {
namespace {

// Builds a headless application on fake OS services, optionally writes the language key, then
// creates the main window and the update dialog. The order matters: the dialog is built from the
// main window's UiLanguage, so the main window's form must exist first.
struct Languages {
  ui::Application app;
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  std::unique_ptr<TfmDialog> dialog;

  explicit Languages(const char* lang) {
    // The Lang key below is written to the ini file beside this executable path, which is where
    // the window is expected to read it.
    os.process.executablePath = "C:\\Framix\\Framix.exe";
    // A null code writes no key at all. That is not the same as an empty value: the case table
    // maps a missing key to Russian and "" to English.
    if (lang) os.profile.Set("C:\\Framix\\Framix.ini", "Info", "Lang", lang);
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    // The dialog takes the language the main window settled on, not the raw key, so both windows
    // always agree.
    dialog = std::make_unique<TfmDialog>(app, main->UiLanguage);
    app.CreateForm(*dialog);
  }
};

// Only a missing key or the exact string "ru" gives Russian. Upper case, a region suffix, a
// leading space, an empty value and any other code all fall to English.
TEST(Languages, OnlyExactlyRuIsRussian) {
  struct Case {
    const char* lang;  // nullptr: no key
    bool russian;
  };
  for (const Case& c :
       {Case{nullptr, true}, Case{"ru", true}, Case{"RU", false}, Case{"ru-RU", false},
        Case{" ru", false}, Case{"", false}, Case{"en", false}, Case{"de", false}}) {
    Languages l(c.lang);
    // A printable name for failure messages, since a null lang cannot be streamed.
    const char* name = c.lang ? c.lang : "(none)";
    // This compares addresses: TextsFor must hand back one of the two shared tables itself, not a
    // copy of it.
    EXPECT_EQ(&i18n::TextsFor(l.main->UiLanguage),
              c.russian ? &i18n::kRussianTexts : &i18n::kEnglishTexts)
        << name;
    // Both windows follow the choice: one control of each is checked here, and every control is
    // checked in the table test below.
    EXPECT_EQ(l.main->btnOpen.Text(), c.russian ? "Открыть фотографию" : "Open Photo") << name;
    EXPECT_EQ(l.dialog->btnYes.Text(), c.russian ? "Да" : "Yes") << name;
  }
}

TEST(Languages, RussianLeavesTheLinkAndGivesNoSuffixHint) {
  Languages l("ru");
  TfmQvFramix& w = *l.main;
  EXPECT_EQ(l.app.Title, "Фрамикс");
  EXPECT_EQ(w.LangTexts.ErrorSavingText, "Ошибка при сохранении");
  EXPECT_EQ(w.LangTexts.OpenWithVerbText, "Фрамикс");
  EXPECT_EQ(w.LangTexts.SavedWithNameText, "Сохранено под именем");
  EXPECT_EQ(w.btnSave.Text(), "Сохранить обрезанную) фотографию");
  EXPECT_EQ(w.Edit1.Text(), "Шаблон №0");
  // In Russian the About link stays shown; in English it is hidden.
  EXPECT_TRUE(w.lAboutLink.Visible());
  // The feedback button is hidden in either language, so its visibility says nothing about the
  // language.
  EXPECT_FALSE(w.btnFeedback.Visible()) << "the layout hides it already";
  // The suffix label carries no hint in Russian. English turns the hint on and gives it text.
  EXPECT_FALSE(w.lSuffix.ShowHint());
  EXPECT_EQ(w.lSuffix.Hint(), "");
  EXPECT_EQ(w.SpeedButton1.Hint(), "Удалить из шаблонов");
  EXPECT_EQ(w.lNewVer.Text(), "Доступна новая версия. Обновить.");
  EXPECT_EQ(w.Caption(), "Фрамикс");
  EXPECT_EQ(l.dialog->Caption(), "Обновление");
  EXPECT_EQ(l.dialog->lDialogText.Text(), "Найдено обновление. Скачать и обновить сейчас?");
}

// Every text a control shows, in both languages, from one table: what the layout gives and
// what the language puts over it.
TEST(Languages, EveryControlsTextInBothLanguages) {
  // One control's text per language, looked up by its name on the window that owns it.
  struct Row {
    bool dialog;  // the update dialog's control, not the main window's
    const char* name;
    const char* russian;
    const char* english;
  };
  const Row rows[] = {
      {false, "btnOpen", "Открыть фотографию", "Open Photo"},
      {false, "gbOptions", "Параметры обрезки", "Cropping options"},
      {false, "chbSaveProporsion", "Сохранять пропорции", "Constrain proportion"},
      {false, "chbWithoutScaling", "Без масштабирования", "Without scaling"},
      {false, "lbWidth", "Ширина", "Width"},
      {false, "lbHeight", "Высота", "Height"},
      {false, "rbPixels", "Пиксели", "pixels"},
      {false, "rbInchs", "Дюймы", "Inches"},
      {false, "rbCentimetre", "См", "Cm"},
      {false, "lDPI", "Пикс/дюйм", "DPI"},
      {false, "lbTemplateName", "Название", "Template name"},
      {false, "Edit1", "Шаблон №0", "Template #0"},
      {false, "gbTemplates", "Шаблоны", "Templates"},
      {false, "lbCompressionQuality", "Качество компресии JPEG", "Compression Quality (JPEG)"},
      {false, "lSuffix", "Суфикс имени рез. файла", "File name suffix"},
      {false, "btnSave", "Сохранить обрезанную) фотографию", "Save croped photo"},
      {false, "gbAbout", "О программе", "About"},
      {false, "lAboutNameL", "Название:", "Name:"},
      {false, "lAboutNameR", "Фрамикс", "Qvx Framix"},
      {false, "lAboutVerL", "Версия:", "Version:"},
      {false, "lAboutDevL", "Разработчик:", "Developer:"},
      {false, "lAboutLink", "Перейти на страничку программы", "Go to the \"Qvx Framix\" webpage"},
      {false, "btnFeedback", "Обратная связь", "Feedback"},
      {false, "lNewVer", "Доступна новая версия. Обновить.", "New version is available. Update."},
      {false, "lUpdatesOff", "Эта сборка не обновляется", "Updates are off in this build"},
      // The same in both languages.
      {false, "Label6", "%", "%"},
      {false, "SpeedButton2", "+", "+"},
      {false, "SpeedButton1", "-", "-"},
      {false, "SpeedButton3", "U", "U"},
      {false, "Label19", "1.1", "1.1"},
      {false, "Label21", "Orvane", "Orvane"},
      {false, "eSufix", "_croped", "_croped"},
      {true, "lDialogText", "Найдено обновление. Скачать и обновить сейчас?",
       "Found new version. Download and update now?"},
      {true, "CheckBox1", "Не показывать это сообщение", "Do not show this message again"},
      {true, "btnYes", "Да", "Yes"},
      {true, "btnNo", "Нет", "No"},
  };
  // Each language gets its own fresh fixture, so nothing carries over from the other pass.
  for (const bool russian : {true, false}) {
    Languages l(russian ? "ru" : "en");
    for (const Row& r : rows) {
      // The cast gives both branches of the conditional the same ui::Form& type, so one lookup
      // serves either window.
      ui::Form& window = r.dialog ? static_cast<ui::Form&>(*l.dialog) : *l.main;
      const ui::Control* control = window.FindControl(r.name);
      // ASSERT stops here on a missing name instead of dereferencing a null control on the next
      // line.
      ASSERT_NE(control, nullptr) << r.name;
      EXPECT_EQ(control->Text(), russian ? r.russian : r.english) << r.name;
    }
    // The caption and hints are checked outside the table, because the table compares only Text().
    EXPECT_EQ(l.dialog->Caption(), russian ? "Обновление" : "Updating");
    EXPECT_EQ(l.main->SpeedButton2.Hint(), russian ? "Добавить в шаблоны" : "Add in templates");
    EXPECT_EQ(l.main->SpeedButton1.Hint(),
              russian ? "Удалить из шаблонов" : "Remove from templates");
    EXPECT_EQ(l.main->SpeedButton3.Hint(),
              russian ? "Сохранить изменения" : "Save changes in template");
  }
}

TEST(Languages, EnglishTextsHideTheRussianOnlyLinks) {
  Languages l("en");
  TfmQvFramix& w = *l.main;
  EXPECT_EQ(l.app.Title, "Qvx Framix");
  EXPECT_EQ(w.LangTexts.ErrorSavingText, "Error saving");
  EXPECT_EQ(w.LangTexts.OpenWithVerbText, "Framix");
  EXPECT_EQ(w.LangTexts.SavedWithNameText, "Saved with name");
  EXPECT_TRUE(w.lSuffix.ShowHint());
  EXPECT_EQ(w.lSuffix.Hint(), "Suffix in the name of the output file");
  EXPECT_FALSE(w.lAboutLink.Visible());
  EXPECT_FALSE(w.btnFeedback.Visible());
  // There are 13 combo entries: the 12 ready templates plus the first entry.
  ASSERT_EQ(w.ComboBox1.Items().size(), 13u) << "the ready templates of a first start";
  EXPECT_EQ(w.ComboBox1.Items()[1], "Print (10x15cm)");
}

// Every text a control shows, hints and choices included, by the control's name.
void CollectTexts(const ui::Control& c, std::vector<std::string>& texts) {
  // One line per control, giving its name, text, hint and visibility, so that any difference names
  // the control it belongs to.
  texts.push_back(c.Name + " text " + c.Text() + " hint " + c.Hint() + " shown " +
                  (c.Visible() ? "1" : "0"));
  // A combo box's choices are not part of its Text(), so each item is listed on a line of its own.
  if (c.Kind() == ui::ControlKind::ComboBox)
    for (const std::string& item : static_cast<const ui::ComboBox&>(c).Items())
      texts.push_back(c.Name + " item " + item);
  // Depth-first in Children() order: two windows with the same layout give lists that line up
  // entry by entry.
  for (const ui::Control* child : c.Children()) CollectTexts(*child, texts);
}
std::vector<std::string> TextsOf(const TfmQvFramix& w) {
  std::vector<std::string> texts;
  CollectTexts(w, texts);
  return texts;
}

TEST(Languages, TheLanguageBoxSwitchesEveryTextAtOnceAndKeepsTheChoice) {
  // Each tuple gives the start language, the target language and the language box index that
  // selects the target (1 for English, 0 for Russian).
  for (const auto& [from, to, index] : {std::tuple{"ru", "en", 1}, std::tuple{"en", "ru", 0}}) {
    // A window started directly in the target language is the reference that the switched window
    // must match.
    Languages switched(from), fresh(to);
    TfmQvFramix& w = *switched.main;
    w.cbLanguage.UserSelect(index);
    EXPECT_EQ(w.UiLanguage, to);
    // The choice is written back to the ini file, so the next start opens in it.
    EXPECT_EQ(switched.os.profile.Get("C:\\Framix\\Framix.ini", "Info", "Lang"), to);
    const std::vector<std::string> got = TextsOf(w), want = TextsOf(*fresh.main);
    // Equal sizes are asserted first, so the loop below never indexes past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << from << " to " << to;
    // LangTexts and the application title are not in the control tree, so they are compared
    // separately.
    EXPECT_EQ(w.LangTexts.NoFrameText, fresh.main->LangTexts.NoFrameText);
    EXPECT_EQ(switched.app.Title, fresh.app.Title);
  }

  // A template name the user typed is theirs, in any language.
  Languages l("ru");
  // A typed template name survives the switch, while the open button's caption does change.
  l.main->Edit1.UserType("Свадьба");
  l.main->cbLanguage.UserSelect(1);
  EXPECT_EQ(l.main->Edit1.Text(), "Свадьба");
  EXPECT_EQ(l.main->btnOpen.Text(), "Open Photo");
}

}  // namespace
}  // namespace framix
