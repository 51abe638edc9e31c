// The interface language: which code selects which texts, and what they put on the windows.
#include <gtest/gtest.h>

#include <string>

#include "app/dialog_window.h"
#include "app/main_window.h"
#include "i18n/interface_texts.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix {
namespace {

struct Languages {
  ui::Application app;
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  std::unique_ptr<TfmDialog> dialog;

  explicit Languages(const char* lang) {
    os.process.executablePath = "C:\\Framix\\Framix.exe";
    if (lang) os.profile.Set("C:\\Framix\\Framix.ini", "Info", "Lang", lang);
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    dialog = std::make_unique<TfmDialog>(app, main->UiLanguage);
    app.CreateForm(*dialog);
  }
};

TEST(Languages, OnlyExactlyRuIsRussian) {
  struct Case {
    const char* lang;  // nullptr: no key
    bool russian;
  };
  for (const Case& c :
       {Case{nullptr, true}, Case{"ru", true}, Case{"RU", false}, Case{"ru-RU", false},
        Case{" ru", false}, Case{"", false}, Case{"en", false}, Case{"de", false}}) {
    Languages l(c.lang);
    const char* name = c.lang ? c.lang : "(none)";
    EXPECT_EQ(&i18n::TextsFor(l.main->UiLanguage),
              c.russian ? &i18n::kRussianTexts : &i18n::kEnglishTexts)
        << name;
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
  EXPECT_TRUE(w.lAboutLink.Visible());
  EXPECT_FALSE(w.btnFeedback.Visible()) << "the layout hides it already";
  EXPECT_FALSE(w.lSuffix.ShowHint());
  EXPECT_EQ(w.lSuffix.Hint(), "");
  EXPECT_EQ(w.SpeedButton1.Hint(), "Удалить из шаблонов");
  EXPECT_EQ(w.lNewVer.Text(), "Доступна новая версия. Обновить.");
  EXPECT_EQ(w.Caption(), "Фрамикс");
  EXPECT_EQ(l.dialog->Caption(), "Обновление");
  EXPECT_EQ(l.dialog->lDialogText.Text(), "Найдено обновление. Скачать и обновить сейчас?");
}

TEST(Languages, EnglishTextsHideTheRussianOnlyLinks) {
  Languages l("en");
  TfmQvFramix& w = *l.main;
  EXPECT_EQ(l.app.Title, "Qvx Framix");
  EXPECT_EQ(w.LangTexts.ErrorSavingText, "Error saving");
  EXPECT_EQ(w.LangTexts.OpenWithVerbText, "Framix");
  EXPECT_EQ(w.LangTexts.SavedWithNameText, "Saved with name");
  const std::pair<ui::Control*, const char*> texts[] = {
      {&w.gbOptions, "Cropping options"},
      {&w.chbSaveProporsion, "Constrain proportion"},
      {&w.chbWithoutScaling, "Without scaling"},
      {&w.lbWidth, "Width"},
      {&w.lbHeight, "Height"},
      {&w.rbPixels, "pixels"},
      {&w.rbInchs, "Inches"},
      {&w.rbCentimetre, "Cm"},
      {&w.lDPI, "DPI"},
      {&w.lbTemplateName, "Template name"},
      {&w.Edit1, "Template #0"},
      {&w.gbTemplates, "Templates"},
      {&w.lbCompressionQuality, "Compression Quality (JPEG)"},
      {&w.lSuffix, "File name suffix"},
      {&w.btnSave, "Save croped photo"},
      {&w.gbAbout, "About"},
      {&w.lAboutNameL, "Name:"},
      {&w.lAboutNameR, "Qvx Framix"},
      {&w.lAboutVerL, "Version:"},
      {&w.lAboutDevL, "Developer:"},
      {&w.lAboutLink, "Go to the \"Qvx Framix\" webpage"},
      {&w.btnFeedback, "Feedback"},
      {&w.lNewVer, "New version is available. Update."},
      // Kept in both languages.
      {&w.SpeedButton2, "+"},
      {&w.Label19, "1.1"},
      {&w.Label21, "Orvane"},
      {&w.eSufix, "_croped"},
  };
  for (const auto& [control, text] : texts) EXPECT_EQ(control->Text(), text) << control->Name;
  EXPECT_EQ(w.SpeedButton2.Hint(), "Add in templates");
  EXPECT_EQ(w.SpeedButton1.Hint(), "Remove from templates");
  EXPECT_EQ(w.SpeedButton3.Hint(), "Save changes in template");
  EXPECT_TRUE(w.lSuffix.ShowHint());
  EXPECT_EQ(w.lSuffix.Hint(), "Suffix in the name of the output file");
  EXPECT_FALSE(w.lAboutLink.Visible());
  EXPECT_FALSE(w.btnFeedback.Visible());
  EXPECT_EQ(w.ComboBox1.Items(), std::vector<std::string>{"Custom"});

  TfmDialog& d = *l.dialog;
  EXPECT_EQ(d.lDialogText.Text(), "Found new version. Download and update now?");
  EXPECT_EQ(d.Caption(), "Updating");
  EXPECT_EQ(d.CheckBox1.Text(), "Do not show this message again");
  EXPECT_EQ(d.btnYes.Text(), "Yes");
  EXPECT_EQ(d.btnNo.Text(), "No");
}

}  // namespace
}  // namespace framix
