// The main window's settings file and template box, over the in-memory profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "format/number_format.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix {
namespace {

using Lines = platform::Profile::Lines;

// Fixture for the settings file and template box. Each test builds a TfmQvFramix over fake
// platform services whose in-memory profile holds the settings file. Message boxes are recorded in
// boxes instead of shown. The two counters count the runs of the option check boxes' own click
// handlers.
struct Templates : ::testing::Test {
  ui::Application app;
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  // The key of the settings file in the fake profile, in the folder of the executable path set in
  // SetUp; every Get, Set and Section in these tests goes through it.
  const std::string ini = "C:\\Framix\\Framix.ini";
  std::vector<std::string> boxes;
  int withoutScalingClicks = 0;
  int proportionClicks = 0;

  void SetUp() override {
    // Set before any window exists, because Start builds each window afterwards.
    os.process.executablePath = "C:\\Framix\\Framix.exe";
    // Records each text. A box whose flags include YesNo is answered IdYes and any other box IdOk,
    // so a delete that asks first goes ahead unless a test installs its own handler.
    app.OnMessageBox = [this](const std::string& text, const std::string&, unsigned flags) {
      boxes.push_back(text);
      return flags & ui::mb::YesNo ? ui::mb::IdYes : ui::mb::IdOk;  // a question: yes
    };
  }
  // A file without a template count is a first start, with the ready templates; unless a
  // test asks for that, the file has a list the user emptied.
  bool firstStart = false;
  // Each call builds a new window. make_unique constructs it before main's old window is released,
  // so a second Start in one test reads the profile while the earlier window still exists.
  TfmQvFramix& Start() {
    // Writes SizesCount 0 only when the key is missing. A test's own Sizes lines are then kept,
    // and a plain start gets an emptied list instead of the ready templates.
    if (!firstStart && !os.profile.Get(ini, "Sizes", "SizesCount"))
      os.profile.Set(ini, "Sizes", "SizesCount", "0");
    // The window is created, registered with the application and shown before its handlers are
    // wrapped.
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    main->Show();
    // Count the option handlers' runs and still run them.
    auto countWithoutScaling = main->chbWithoutScaling.OnClick;
    main->chbWithoutScaling.OnClick = [this, countWithoutScaling] {
      ++withoutScalingClicks;
      countWithoutScaling();
    };
    auto countProportion = main->chbSaveProporsion.OnClick;
    main->chbSaveProporsion.OnClick = [this, countProportion] {
      ++proportionClicks;
      countProportion();
    };
    return *main;
  }
  // Writes the pairs into [Sizes] one key at a time; call it before Start so the window reads them
  // as its stored list.
  void Sizes(const Lines& lines) {
    for (const auto& [key, value] : lines) os.profile.Set(ini, "Sizes", key, value);
  }
};

// firstStart skips the SizesCount write, so this is a file-less start: 12 ready templates after
// Custom at index 0. Destroying the window with reset, not Close, leaves no file behind.
TEST_F(Templates, WithoutAFileTheDefaultsHoldAndNothingIsWritten) {
  firstStart = true;
  TfmQvFramix& w = Start();
  EXPECT_EQ(w.UiLanguage, "ru");
  EXPECT_EQ(w.InfoSettings.Croped, 0);
  EXPECT_TRUE(w.InfoSettings.ShowUpdateDialog);
  EXPECT_EQ(w.InfoSettings.SSID, "");
  EXPECT_EQ(w.TemplateList.size(), 12u) << "the ready templates";
  EXPECT_EQ(w.ComboBox1.Items().front(), "Custom");
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(w.btnOpen.Text(), "Открыть фотографию");
  main.reset();
  EXPECT_FALSE(os.profile.FileExists(ini));
}

// Only ShowUpdateDialog varies per case. "0" and "$0" turn it off, while "1", "-7" and "off" leave
// it on. The other Info values must load the same way each time.
TEST_F(Templates, InfoValuesLoadWithTheirDefaults) {
  struct Case {
    const char* showUpdateDialog;
    bool shown;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"-7", true}, Case{"$0", false},
                        Case{"off", true}}) {
    os.profile.Set(ini, "Info", "ShowUpdateDialog", c.showUpdateDialog);
    os.profile.Set(ini, "Info", "Croped", "41");
    os.profile.Set(ini, "Info", "SSID", "abc&l=en");
    os.profile.Set(ini, "Info", "Lang", "en");
    // Each pass builds a new window over the profile as the previous pass left it.
    TfmQvFramix& w = Start();
    EXPECT_EQ(w.InfoSettings.ShowUpdateDialog, c.shown) << c.showUpdateDialog;
    EXPECT_EQ(w.InfoSettings.Croped, 41);
    EXPECT_EQ(w.InfoSettings.SSID, "abc&l=en");
    EXPECT_EQ(w.UiLanguage, "en");
  }
}

// Count 4 with Size2 missing and Size4 unreadable: only Size1 and Size3 load. Size3 is the older
// comma form with seven fields, and its pixels per inch default to 300.
TEST_F(Templates, AGapInTheSizesIsSkippedAndRenumberedByTheNextSave) {
  Sizes({{"SizesCount", "4"},
         {"Size1", "1920|1080|true|85|_croped|Full HD|px|300"},
         {"Size3", "800,600,false,70,_s,Old form,inch"},
         {"Size4", "not a template"}});
  TfmQvFramix& w = Start();
  // Two of the four counted keys give templates.
  ASSERT_EQ(w.TemplateList.size(), 2u);
  EXPECT_EQ(w.TemplateList[1].Dpi, 300) << "the older form has no pixels per inch";
  EXPECT_EQ(w.ComboBox1.Items(), (std::vector<std::string>{"Custom", "Full HD (1920x1080px)",
                                                           "Old form (800x600inch)"}));
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 0);

  // An update with nothing edited still saves the whole list. The section is renumbered to Size1
  // and Size2, and every line is written in the bar form with eight fields.
  w.ComboBox1.UserSelect(1);
  w.SpeedButton3.UserClick();
  EXPECT_EQ(os.profile.Section(ini, "Sizes"),
            (Lines{{"SizesCount", "2"},
                   {"Size1", "1920|1080|true|85|_croped|Full HD|px|300"},
                   {"Size2", "800|600|false|70|_s|Old form|inch|300"}}));
}

// Count at int max still loads Size1, while "-1" and "many" load nothing. count[0] == '2' picks
// out the first case.
TEST_F(Templates, AnEditedCountDoesNotHoldUpTheStart) {
  for (const char* count : {"2147483647", "-1", "many"}) {
    Sizes({{"SizesCount", count}, {"Size1", "1|1|true|85|_a|One|px|300"}});
    TfmQvFramix& w = Start();
    EXPECT_EQ(w.TemplateList.size(), count[0] == '2' ? 1u : 0u) << count;
  }
}

// Starting from the emptied list, an add takes the controls' defaults: 1920 x 1080, locked,
// quality 85, suffix _croped, a numbered name, px, 300. It also writes Info Lang when the file has
// none.
TEST_F(Templates, AddWritesTheOptionsAndTheLanguage) {
  TfmQvFramix& w = Start();
  w.SpeedButton2.UserClick();
  EXPECT_EQ(os.profile.Section(ini, "Sizes"),
            (Lines{{"SizesCount", "1"}, {"Size1", "1920|1080|true|85|_croped|Шаблон №0|px|300"}}));
  EXPECT_EQ(os.profile.Get(ini, "Info", "Lang"), "ru") << "a file without Lang gets it";
  EXPECT_EQ(w.ComboBox1.Items(), (std::vector<std::string>{"Custom", "Шаблон №0 (1920x1080px)"}));
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 1);

  // A second add with the controls unchanged stores an identical line as Size2 and selects the new
  // entry at index 2.
  w.SpeedButton2.UserClick();
  ASSERT_EQ(w.TemplateList.size(), 2u);
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "Size2"), os.profile.Get(ini, "Sizes", "Size1"));
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 2);
  EXPECT_TRUE(boxes.empty());
}

// The decimal separator is global state, so it is saved here and restored below. Only EXPECTs come
// before the restore, so a failure does not skip it.
TEST_F(Templates, NumbersFollowTheLocalesSeparator) {
  const char saved = format::DecimalSeparator();
  format::SetDecimalSeparator(',');
  TfmQvFramix& w = Start();
  w.rbCentimetre.UserClick();
  w.neWidth.UserType("3,5");
  // Under the comma locale "4.5" is taken as 4,5, and the stored line holds "3,5|4,5".
  w.neHeight.UserType("4.5");  // a typed point stands for the locale's comma
  w.Edit1.UserType("Passport");
  w.SpeedButton2.UserClick();
  EXPECT_EQ(w.ComboBox1.Items().back(), "Passport (3,5x4,5cm)");
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "Size1"), "3,5|4,5|true|85|_croped|Passport|cm|300");
  format::SetDecimalSeparator(saved);

  // The same file read under a point locale still has its template.
  TfmQvFramix& again = Start();
  // The comma-written line reloads after the separator is restored. The expected "3.5x4.5" takes
  // the restored separator to be a point.
  ASSERT_EQ(again.TemplateList.size(), 1u);
  EXPECT_EQ(again.ComboBox1.Items().back(), "Passport (3.5x4.5cm)");
}

// "U" rewrites the selected entry's text in place: the selection and the other entries stay,
// and the box reports no pick.
TEST_F(Templates, UpdateShowsTheNewTextInItsEntryAtOnce) {
  // Two templates, so that the update of entry 1 can be seen to leave entry 2 as it was.
  Sizes({{"SizesCount", "2"},
         {"Size1", "1920|1080|true|85|_w|Обои|px|300"},
         {"Size2", "10|15|true|85|_p|Фото|cm|300"}});
  TfmQvFramix& w = Start();
  int picks = 0;
  // Wrapped like Start's handlers. picks is captured by reference and lives until the test ends.
  auto pick = w.ComboBox1.OnChange;
  w.ComboBox1.OnChange = [&] {
    ++picks;
    pick();
  };
  w.ComboBox1.UserSelect(1);
  w.Edit1.UserType("Обои 4K");
  w.neWidth.UserType("3840");
  w.neHeight.UserType("2160");
  // The update rewrites the entry's text in place. picks stays 1 from the user's own select, so
  // the rewrite fires no OnChange.
  w.SpeedButton3.UserClick();
  EXPECT_EQ(w.ComboBox1.Items(),
            (std::vector<std::string>{"Custom", "Обои 4K (3840x2160px)", "Фото (10x15cm)"}));
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 1);
  EXPECT_EQ(picks, 1) << "only the user's pick";
  EXPECT_EQ(w.TemplateList[0].Name, "Обои 4K");
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "Size1"), "3840|2160|true|85|_w|Обои 4K|px|300");
}

// Add the default, rename it and set width 640, update, then add again: both entries now read
// "Renamed (640x1080px)".
TEST_F(Templates, RemoveRebuildsTheBoxAndKeepsTheControls) {
  TfmQvFramix& w = Start();
  w.SpeedButton2.UserClick();
  w.Edit1.UserType("Renamed");
  w.neWidth.UserType("640");
  w.SpeedButton3.UserClick();
  w.SpeedButton2.UserClick();
  EXPECT_EQ(w.ComboBox1.Items()[1], "Renamed (640x1080px)");

  w.ComboBox1.UserSelect(1);
  // The fixture answers the delete question Yes. Removing entry 1 leaves the second copy, stored
  // as Size1, and the box falls back to Custom.
  w.SpeedButton1.UserClick();
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(w.ComboBox1.Items().size(), 2u);
  EXPECT_EQ(w.Edit1.Text(), "Renamed") << "the controls keep their values";
  EXPECT_EQ(os.profile.Section(ini, "Sizes"),
            (Lines{{"SizesCount", "1"}, {"Size1", "640|1080|true|85|_croped|Renamed|px|300"}}));
}

// With the list empty, Custom is selected. Remove and update then write nothing at all, as the
// writes counter shows.
TEST_F(Templates, RemoveAndUpdateDoNothingWithCustomSelected) {
  TfmQvFramix& w = Start();
  w.SpeedButton1.UserClick();
  w.SpeedButton3.UserClick();
  EXPECT_EQ(os.profile.writes, 0) << "no templates: nothing to save";
  w.SpeedButton2.UserClick();
  // With Custom reselected after an add, update and remove leave the one template and its name
  // alone.
  w.ComboBox1.UserSelect(0);
  w.Edit1.UserType("changed");
  w.SpeedButton3.UserClick();
  w.SpeedButton1.UserClick();
  EXPECT_EQ(w.TemplateList.size(), 1u);
  EXPECT_EQ(w.TemplateList[0].Name, "Шаблон №0");
}

// Three templates to apply. "au" is a unit no radio button names, Size2 writes its width as "8,5",
// and "mm" is a unit the radio buttons do not have.
TEST_F(Templates, ApplyingSetsTheControlsAndClicksOnlyWhatChanges) {
  Sizes({{"SizesCount", "3"},
         {"Size1", "4|3|false|60|_a|Any size|au|72"},
         {"Size2", "8,5|11|true|95|_l|Letter|inch|600"},
         {"Size3", "5|5|true|90|_q|Odd unit|mm|150"}});
  TfmQvFramix& w = Start();
  w.ComboBox1.UserSelect(1);
  // "au" checks Without scaling and the pixels button.
  EXPECT_TRUE(w.chbWithoutScaling.Checked());
  EXPECT_TRUE(w.rbPixels.Checked());
  EXPECT_FALSE(w.chbSaveProporsion.Checked());
  EXPECT_EQ(w.neWidth.Value(), 4);
  EXPECT_EQ(w.neHeight.Value(), 3);
  EXPECT_EQ(w.seCompressionQuality.Value(), 60);
  EXPECT_EQ(w.eSufix.Text(), "_a");
  EXPECT_EQ(w.Edit1.Text(), "Any size");
  EXPECT_EQ(w.neDPI.Value(), 72);
  // Each check box flipped by the template gets exactly one click, so its handler hides what plays
  // no part, as the Visible checks show.
  EXPECT_EQ(withoutScalingClicks, 1);
  EXPECT_EQ(proportionClicks, 1);
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 1);
  EXPECT_FALSE(w.neWidth.Visible()) << "the click handlers hid what plays no part";
  EXPECT_FALSE(w.Panel4.Visible());

  // The same template again changes no control, so no click handler runs.
  w.ComboBox1.UserSelect(1);  // the same again: nothing changes, nothing is clicked
  EXPECT_EQ(withoutScalingClicks, 1);
  EXPECT_EQ(proportionClicks, 1);

  // The update writes the line back unchanged, keeping "au" rather than the checked radio unit.
  w.SpeedButton3.UserClick();
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "Size1"), "4|3|false|60|_a|Any size|au|72")
      << "U keeps \"au\"";

  // Letter flips both check boxes again, making the counts 2, and its "8,5" reads as 8.5.
  w.ComboBox1.UserSelect(2);
  EXPECT_FALSE(w.chbWithoutScaling.Checked());
  EXPECT_TRUE(w.rbInchs.Checked());
  EXPECT_EQ(w.neWidth.Value(), 8.5);
  EXPECT_EQ(withoutScalingClicks, 2);
  EXPECT_EQ(proportionClicks, 2);
  EXPECT_TRUE(w.neWidth.Visible());
  EXPECT_TRUE(w.Panel4.Visible());

  // Entry 3's check box values match Letter's, so nothing is clicked; only the pixels per inch
  // change, to 150.
  w.ComboBox1.UserSelect(3);  // an unknown unit leaves the radio buttons
  EXPECT_TRUE(w.rbInchs.Checked());
  EXPECT_EQ(w.neDPI.Value(), 150);
  EXPECT_EQ(withoutScalingClicks, 2);
  EXPECT_EQ(proportionClicks, 2);

  w.Edit1.UserType("typed");
  w.ComboBox1.UserSelect(0);
  EXPECT_EQ(w.Edit1.Text(), "typed") << "Custom leaves the controls";
}

// Each number box is emptied in turn. Add and update each show the same message naming the field,
// then the text is put back. The list and section stay as the first add left them.
TEST_F(Templates, ABoxWithoutANumberIsNamedAndAddsOrChangesNothing) {
  TfmQvFramix& w = Start();
  w.SpeedButton2.UserClick();
  const auto saved = os.profile.Section(ini, "Sizes");
  struct Case {
    ui::Edit& box;
    std::string message;
  } const cases[] = {
      {w.neWidth, "В поле «Ширина» должно быть число."},
      {w.neHeight, "В поле «Высота» должно быть число."},
      {w.neDPI, "В поле «Пикс/дюйм» должно быть число."},
      {w.seCompressionQuality, "В поле «Качество компресии JPEG» должно быть число."},
  };
  for (const Case& c : cases) {
    const std::string text = c.box.Text();
    c.box.UserType("");
    boxes.clear();
    w.SpeedButton2.UserClick();
    w.SpeedButton3.UserClick();
    EXPECT_EQ(boxes, (std::vector<std::string>{c.message, c.message}));
    c.box.UserType(text);
  }
  EXPECT_EQ(w.TemplateList.size(), 1u);
  EXPECT_EQ(os.profile.Section(ini, "Sizes"), saved);
}

// A template that would not come back whole at the next start, or could never be saved
// under, is refused with a message instead of stored.
TEST_F(Templates, TextsThatWouldNotReloadWholeAreRefused) {
  // One template is stored first, so any refused add or update would show as a changed section.
  TfmQvFramix& w = Start();
  w.SpeedButton2.UserClick();
  const auto saved = os.profile.Section(ini, "Sizes");
  const std::string longName(kMaxTemplateNameLength + 1, 'n');
  struct Case {
    const char* what;
    std::string suffix, name;
    std::string message;
  };
  const Case cases[] = {
      {"a bar in the suffix", "a|b", "Name", w.LangTexts.SuffixNotAllowedText},
      {"a backslash", "..\\x", "Name", w.LangTexts.SuffixNotAllowedText},
      {"a slash", "/x", "Name", w.LangTexts.SuffixNotAllowedText},
      {"a colon", "x:y", "Name", w.LangTexts.SuffixNotAllowedText},
      {"wildcards", "*?", "Name", w.LangTexts.SuffixNotAllowedText},
      {"quotes and angles", "\"<>", "Name", w.LangTexts.SuffixNotAllowedText},
      {"a tab", "a\tb", "Name", w.LangTexts.SuffixNotAllowedText},
      {"a name too long to reload", "_s", longName, w.LangTexts.TemplateTextTooLongText},
      {"a suffix too long", std::string(kMaxSuffixLength + 1, 's'), "Name",
       w.LangTexts.TemplateTextTooLongText},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // Set by code: a box limits only what the user types.
    w.eSufix.SetText(c.suffix);
    w.Edit1.SetText(c.name);
    w.SpeedButton2.UserClick();
    w.SpeedButton3.UserClick();
    // Add and update both refuse, with the same message each.
    EXPECT_EQ(boxes, (std::vector<std::string>{c.message, c.message})) << c.what;
    EXPECT_EQ(w.TemplateList.size(), 1u) << c.what;
    EXPECT_EQ(os.profile.Section(ini, "Sizes"), saved) << c.what;
  }

  // What the boxes let a user type is always accepted, in any script, and reloads whole.
  w.eSufix.UserType(std::string(2 * kMaxSuffixLength, 's'));
  // The name is typed with kMaxTemplateNameLength + 2 characters. The box keeps the first
  // kMaxTemplateNameLength, counting "Ш" as one character although UTF-8 stores it in two bytes.
  // That leaves "Ш" and kMaxTemplateNameLength - 1 n's, as checked below.
  w.Edit1.UserType("Ш" + longName);
  // The suffix typed at twice the limit is cut to kMaxSuffixLength.
  EXPECT_EQ(w.eSufix.Text().size(), static_cast<size_t>(kMaxSuffixLength));
  boxes.clear();
  w.SpeedButton2.UserClick();
  EXPECT_TRUE(boxes.empty());
  TfmQvFramix& again = Start();
  ASSERT_EQ(again.TemplateList.size(), 2u);
  EXPECT_EQ(again.TemplateList[1].Name, "Ш" + std::string(kMaxTemplateNameLength - 1, 'n'));
  EXPECT_EQ(again.TemplateList[1].Suffix, std::string(kMaxSuffixLength, 's'));
  EXPECT_EQ(again.TemplateList[1].UnitCode, "px");
  EXPECT_EQ(again.TemplateList[1].Dpi, 300);
}

TEST_F(Templates, AddStopsAtTheCountTheNextStartReads) {
  TfmQvFramix& w = Start();
  // Filled in memory only, one short of the limit. The add brings the list to kMaxTemplates and
  // saves the lot.
  w.TemplateList.resize(kMaxTemplates - 1, TMyItem{1, 1, true, 85, "_a", "t", "px", 300});
  w.SpeedButton2.UserClick();
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(w.TemplateList.size(), kMaxTemplates);
  // Past the limit, add refuses with a message and the list keeps its size.
  w.SpeedButton2.UserClick();
  EXPECT_EQ(boxes, std::vector<std::string>{w.LangTexts.TooManyTemplatesText});
  EXPECT_EQ(w.TemplateList.size(), kMaxTemplates);
  EXPECT_EQ(Start().TemplateList.size(), kMaxTemplates) << "every stored template loads again";
}

// A file of more templates than a start reads: the ones beyond stay in it, after the list,
// through every change of the list, and the user hears of them once.
TEST_F(Templates, TemplatesBeyondWhatAStartReadsAreKept) {
  auto line = [](int n) { return "1|1|true|85|_a|T" + std::to_string(n) + "|px|300"; };
  // 10500 templates under a matching count. lines[0] is SizesCount, so lines[n] is Size n.
  Lines lines{{"SizesCount", "10500"}};
  for (int n = 1; n <= 10500; ++n) lines.emplace_back("Size" + std::to_string(n), line(n));
  // lines[10400] is Size10400, a value no template parse reads; it must survive untouched.
  lines[10400].second = "\"written by hand\"";   // Size10400, kept as it is
  // Beyond the count, so it is no template and is dropped by the first save.
  lines.emplace_back("Size10501", line(10501));  // beyond the count: not a template
  Sizes(lines);
  TfmQvFramix& w = Start();
  ASSERT_EQ(w.TemplateList.size(), kMaxTemplates);

  w.ComboBox1.UserSelect(1);
  w.Edit1.UserType("First");
  w.SpeedButton3.UserClick();
  // The first save of the short list tells the user once that the stored templates beyond it are
  // kept.
  EXPECT_EQ(boxes, std::vector<std::string>{w.LangTexts.TemplatesKeptText});
  // Expected section: the input lines without Size10501, with Size1 renamed.
  Lines expected = lines;
  expected.pop_back();
  expected[1].second = "1|1|true|85|_a|First|px|300";
  EXPECT_EQ(os.profile.Section(ini, "Sizes"), expected) << "all 10500, in their order";

  // Removing entry 1 shifts every key down by one. The count becomes 10499, Size10400's
  // hand-written value moves to Size10399, and T10500's line moves to Size10499.
  w.ComboBox1.UserSelect(1);
  w.SpeedButton1.UserClick();
  // The second save shows no second notice.
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), w.LangTexts.TemplatesKeptText), 1)
      << "told once";
  const Lines section = os.profile.Section(ini, "Sizes");
  ASSERT_EQ(section.size(), 10500u);
  EXPECT_EQ(section[0], (Lines::value_type{"SizesCount", "10499"}));
  EXPECT_EQ(section[1].second, line(2));
  EXPECT_EQ(section[10399], (Lines::value_type{"Size10399", "\"written by hand\""}));
  EXPECT_EQ(section.back(), (Lines::value_type{"Size10499", line(10500)}));

  // After the removal the list starts at T2 and ends at T10001, which puts the start's limit at
  // 10000 templates.
  TfmQvFramix& again = Start();
  EXPECT_EQ(again.TemplateList.size(), kMaxTemplates);
  EXPECT_EQ(again.TemplateList.back().Name, "T10001") << "the next one moved up into the list";
}

TEST_F(Templates, ARefusedWriteShowsTheErrorAndKeepsTheOldFile) {
  Sizes({{"SizesCount", "1"}, {"Size1", "1|1|true|85|_a|Kept|px|300"}});
  // Read-only before Start, so every write from this window fails.
  os.profile.SetReadOnly(ini, true);
  TfmQvFramix& w = Start();
  // The add's failed write shows one box with the file's path. The template still stays in the
  // list and the box, selected at index 2.
  w.SpeedButton2.UserClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Unable to write to C:\\Framix\\Framix.ini");
  EXPECT_EQ(w.TemplateList.size(), 2u) << "the template stays in memory";
  EXPECT_EQ(w.ComboBox1.Items().size(), 3u) << "and in the box";
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 2);

  w.ComboBox1.UserSelect(1);
  // The remove also cannot write, so the section keeps its one stored line.
  w.SpeedButton1.UserClick();
  EXPECT_EQ(os.profile.Section(ini, "Sizes"),
            (Lines{{"SizesCount", "1"}, {"Size1", "1|1|true|85|_a|Kept|px|300"}}))
      << "the old section is still whole";
}

TEST_F(Templates, TheUpdateChecksSsidWriteAndATemplateSaveBothLand) {
  TfmQvFramix& w = Start();
  // A worker writes SSID 200 times through its own SettingsFile on the same profile, while this
  // thread adds 20 templates.
  std::thread worker([this] {
    settings::SettingsFile file(os.profile, ini);
    for (int i = 0; i < 200; ++i) file.WriteString("Info", "SSID", "id" + std::to_string(i));
  });
  for (int i = 0; i < 20; ++i) w.SpeedButton2.UserClick();
  worker.join();
  // Both last values land: neither writer's rewrite of the file drops the other's key.
  EXPECT_EQ(os.profile.Get(ini, "Info", "SSID"), "id199");
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "SizesCount"), "20");
}

// Ready lists per language, each with Custom first and twelve templates.
TEST_F(Templates, AFirstStartOffersTheReadySizesInTheInterfaceLanguage) {
  struct Case {
    const char* lang;
    std::vector<std::string> entries;
  } const cases[] = {
      {"ru",
       {"Custom", "Фото (10x15cm)", "Фото (13x18cm)", "Фото (15x21cm)", "Фото (20x30cm)",
        "Паспорт 35 × 45 мм (3.5x4.5cm)", "Экран (1920x1080px)", "Соцсети, портрет (1080x1350px)",
        "Соцсети, квадрат (1080x1080px)", "Без масштабирования (1x1)", "Без масштабирования (4x5)",
        "Без масштабирования (2x3)", "Без масштабирования (16x9)"}},
      {"en",
       {"Custom", "Print (10x15cm)", "Print (13x18cm)", "Print (15x21cm)", "Print (20x30cm)",
        "Passport 35 × 45 mm (3.5x4.5cm)", "Screen (1920x1080px)", "Social, portrait (1080x1350px)",
        "Social, square (1080x1080px)", "Without scaling (1x1)", "Without scaling (4x5)",
        "Without scaling (2x3)", "Without scaling (16x9)"}},
  };
  firstStart = true;
  for (const Case& c : cases) {
    os.profile.Set(ini, "Info", "Lang", c.lang);
    TfmQvFramix& w = Start();
    EXPECT_EQ(w.ComboBox1.Items(), c.entries) << c.lang;
    // A first start shows the ready list but writes no count.
    EXPECT_FALSE(os.profile.Get(ini, "Sizes", "SizesCount")) << "nothing written at a start";

    // The passport template: 600 ppi, locked, in centimetres.
    w.ComboBox1.UserSelect(5);
    EXPECT_TRUE(w.rbCentimetre.Checked());
    EXPECT_EQ(w.neWidth.Value(), 3.5);
    EXPECT_EQ(w.neHeight.Value(), 4.5);
    EXPECT_EQ(w.neDPI.Value(), 600);
    EXPECT_TRUE(w.chbSaveProporsion.Checked());
    // A ratio: without scaling.
    w.ComboBox1.UserSelect(12);
    EXPECT_TRUE(w.chbWithoutScaling.Checked());
    main.reset();
  }

  // Untouched, the list follows a switch of the language; once changed, it is the user's.
  os.profile.Set(ini, "Info", "Lang", "ru");
  // Lang ru without a count is again a first start with the ready list.
  TfmQvFramix& w = Start();
  // While the list is untouched, switching to English swaps it for the English ready list and
  // writes Lang en.
  w.cbLanguage.UserSelect(1);
  EXPECT_EQ(w.ComboBox1.Items(), cases[1].entries);
  EXPECT_EQ(os.profile.Get(ini, "Info", "Lang"), "en");
  w.ComboBox1.UserSelect(1);
  // The delete is answered Yes. Eleven ready templates are stored, the first being the English
  // 13x18 print.
  w.SpeedButton1.UserClick();  // yes, delete
  ASSERT_EQ(os.profile.Get(ini, "Sizes", "SizesCount"), "11");
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "Size1"), "13|18|true|95|_13x18|Print|cm|300");
  // Once stored, the list stays English after switching back, while the interface texts return to
  // Russian.
  w.cbLanguage.UserSelect(0);
  EXPECT_EQ(w.ComboBox1.Items()[1], "Print (13x18cm)");
  EXPECT_EQ(w.btnOpen.Text(), "Открыть фотографию");
}

TEST_F(Templates, DeletingATemplateAsksFirst) {
  Sizes({{"SizesCount", "2"},
         {"Size1", "10|15|true|85|_a|One|cm|300"},
         {"Size2", "20|30|true|85|_b|Two|cm|300"}});
  TfmQvFramix& w = Start();
  int answer = ui::mb::IdNo;
  std::vector<unsigned> asked;
  // Replaces the fixture's handler. answer is captured by reference, so setting it below changes
  // the next reply.
  app.OnMessageBox = [&](const std::string& text, const std::string&, unsigned flags) {
    boxes.push_back(text);
    asked.push_back(flags);
    return answer;
  };
  w.ComboBox1.UserSelect(2);
  // The question names the selected template and asks YesNo; No leaves the list and the file as
  // they were.
  w.SpeedButton1.UserClick();
  ASSERT_EQ(boxes, std::vector<std::string>{"Удалить шаблон «Two»?"});
  EXPECT_TRUE(asked[0] & ui::mb::YesNo);
  EXPECT_EQ(w.TemplateList.size(), 2u) << "no: kept";
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "SizesCount"), "2");

  answer = ui::mb::IdYes;
  // Yes deletes it and saves a count of 1.
  w.SpeedButton1.UserClick();
  EXPECT_EQ(w.TemplateList.size(), 1u);
  EXPECT_EQ(os.profile.Get(ini, "Sizes", "SizesCount"), "1");
  EXPECT_EQ(w.ComboBox1.Items(), (std::vector<std::string>{"Custom", "One (10x15cm)"}));
}

TEST_F(Templates, TheLastOptionsComeBackAtTheNextStart) {
  Sizes({{"SizesCount", "1"}, {"Size1", "10|15|true|85|_a|One|cm|300"}});
  {
    // Controls edited after choosing the template, then the window is closed, which writes
    // [Options].
    TfmQvFramix& w = Start();
    w.ComboBox1.UserSelect(1);
    w.neWidth.UserType("12.5");  // changed after the template was chosen
    w.seCompressionQuality.UserType("93");
    w.eSufix.UserType("_print");
    w.chbSaveProporsion.UserClick();
    w.Guides = view::Guide::Golden;
    w.Close();
  }
  // Last holds the current controls in template form, Template the box index and Guides the guide
  // as a number.
  EXPECT_EQ(os.profile.Section(ini, "Options"),
            (Lines{{"Last", "12.5|15|false|93|_print|One|cm|300"},
                   {"Unit", "cm"},
                   {"Template", "1"},
                   {"Guides", "2"}}));
  main.reset();
  TfmQvFramix& again = Start();
  EXPECT_EQ(again.neWidth.Value(), 12.5);
  EXPECT_EQ(again.neHeight.Value(), 15);
  EXPECT_TRUE(again.rbCentimetre.Checked());
  EXPECT_EQ(again.seCompressionQuality.Value(), 93);
  EXPECT_EQ(again.eSufix.Text(), "_print");
  EXPECT_FALSE(again.chbSaveProporsion.Checked());
  // The start restores the controls and shows entry 1 chosen without applying it, so the width
  // stays 12.5 rather than the template's 10.
  EXPECT_EQ(again.ComboBox1.ItemIndex(), 1) << "shown chosen, not applied again";
  EXPECT_EQ(again.Guides, view::Guide::Golden);
  // Without scaling, the unit buttons are kept apart from the line's "au".
  again.rbInchs.UserClick();
  again.chbWithoutScaling.UserClick();
  again.Close();
  main.reset();
  TfmQvFramix& third = Start();
  EXPECT_TRUE(third.chbWithoutScaling.Checked());
  EXPECT_TRUE(third.rbInchs.Checked());

  // An older file without the section starts as before.
  main.reset();
  // Empties [Options], which this test takes as an older file; the window starts from the
  // defaults.
  os.profile.Write(ini, {platform::Profile::Edit::Section("Options", {})});
  TfmQvFramix& old = Start();
  EXPECT_EQ(old.neWidth.Value(), 1920);
  EXPECT_TRUE(old.rbPixels.Checked());
  EXPECT_EQ(old.Guides, view::Guide::None);
}

TEST_F(Templates, AClosedWindowWhoseOptionsCannotBeWrittenSaysSoAndCloses) {
  TfmQvFramix& w = Start();
  // Read-only only after the start, so only the close's write fails.
  os.profile.SetReadOnly(ini, true);
  w.Close();
  // One box names the file, and the application still terminates.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Framix.ini"), std::string::npos) << boxes[0];
  EXPECT_TRUE(app.Terminated());
}

}  // namespace
}  // namespace framix
