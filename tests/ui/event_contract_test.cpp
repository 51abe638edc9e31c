// The event rules of each control kind, driven headless through the same entry points the
// real windows use (setters for code, User* methods for the user).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "ui/application.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/event.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/progress_bar.h"
#include "ui/track_bar.h"

namespace framix::ui {
namespace {

// The user's selection fires OnSelect when it changes; code and item changes never do, and
// items that go take their selection along.
TEST(ListBoxContract, OnlyTheUsersSelectionFires) {
  // Every list starts with items a to d and item 1 selected; selected is the selection after act,
  // events the count of OnSelect calls.
  struct Case {
    const char* name;
    bool multi;
    std::function<void(ListBox&)> act;
    std::vector<size_t> selected;
    int events;
  };
  const std::vector<Case> cases = {
      {"user selects two",
       true,
       [](ListBox& l) {
         // Both indices are taken in one change, so OnSelect fires once, not once per index.
         l.UserSelect({0, 2});
       },
       {0, 2},
       1},
      {"user selects what is selected", true, [](ListBox& l) { l.UserSelect({1}); }, {1}, 0},
      {"a single list keeps the first",
       false,
       [](ListBox& l) {
         // A single-selection list keeps only the first index given. Index 9 in the next case is
         // dropped, leaving an empty selection; that differs from {1}, so it fires.
         l.UserSelect({2, 3});
       },
       {2},
       1},
      {"user selects beyond the items", true, [](ListBox& l) { l.UserSelect({9}); }, {}, 1},
      {"code selects", true, [](ListBox& l) { l.SetSelected(3, true); }, {1, 3}, 0},
      {"code selects in a single list", false, [](ListBox& l) { l.SetSelected(3, true); }, {3}, 0},
      {"code clears", true, [](ListBox& l) { l.ClearSelection(); }, {}, 0},
      {"items added keep it",
       true,
       [](ListBox& l) {
         // Appending keeps index 1 selected, while SetItems replaces the items and clears it;
         // neither fires.
         l.AddItems({"e", "f"});
       },
       {1},
       0},
      {"items replaced drop it", true, [](ListBox& l) { l.SetItems({"x"}); }, {}, 0},
  };
  for (const Case& c : cases) {
    ListBox list;
    list.MultiSelect = c.multi;
    list.SetItems({"a", "b", "c", "d"});
    // In a single list this makes SetSelected(3, true) below move the selection to 3; in a multi
    // list it adds 3, giving {1, 3}.
    list.SetSelected(1, true);
    int events = 0;
    // Attached after the setup, so only what act does is counted.
    list.OnSelect = [&] { ++events; };
    c.act(list);
    EXPECT_EQ(list.Selected(), c.selected) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
  }
  // AddItems appends in order across calls.
  ListBox list;
  list.AddItems({"a"});
  list.AddItems({"b", "c"});
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ProgressBarContract, PositionStaysInItsRange) {
  ProgressBar bar;
  bar.SetMax(10);
  // 12 above Max 10 becomes 10, and -1 becomes 0.
  bar.SetPosition(12);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetPosition(-1);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(7);
  bar.SetMax(4);  // a shorter range brings the position along
  EXPECT_EQ(bar.Position(), 4);
  bar.SetMax(0);  // an empty job still has a range to show
  EXPECT_EQ(bar.Max(), 1);
  EXPECT_EQ(bar.Position(), 1);
}

// Every bar starts at range 0..62, position 30, LineSize 2, PageSize 5. OnChange fires once
// whenever the position ends up different, by code, range or user, and never when it stays. So 63
// is clamped to 62, SetRange(0, 20) pulls 30 down to 20 and fires, and SetRange(10, 40) keeps 30
// and fires nothing.
TEST(TrackBarContract, ChangesByCodeAndUserFireOnceEach) {
  struct Case {
    const char* name;
    std::function<void(TrackBar&)> act;
    int position;
    int events;
  };
  const std::vector<Case> cases = {
      {"code sets a new position", [](TrackBar& t) { t.SetPosition(40); }, 40, 1},
      {"code sets the same position", [](TrackBar& t) { t.SetPosition(30); }, 30, 0},
      {"code beyond Max is clamped", [](TrackBar& t) { t.SetPosition(63); }, 62, 1},
      {"code below Min is clamped", [](TrackBar& t) { t.SetPosition(-1); }, 0, 1},
      {"range change that moves the position", [](TrackBar& t) { t.SetRange(0, 20); }, 20, 1},
      {"range change that keeps it", [](TrackBar& t) { t.SetRange(10, 40); }, 30, 0},
      {"user drags", [](TrackBar& t) { t.UserSetPosition(41); }, 41, 1},
      {"user drags to where it is", [](TrackBar& t) { t.UserSetPosition(30); }, 30, 0},
      {"Right steps by LineSize",
       [](TrackBar& t) {
         // UserKeyDown takes the key by reference, so it is held in a variable. Right adds
         // LineSize (32), Up subtracts it (28), Next adds PageSize (35), Prior subtracts it (25),
         // End goes to Max 62.
         uint16_t k = keys::Right;
         t.UserKeyDown(k, ssNone);
       },
       32, 1},
      {"Up steps back by LineSize",
       [](TrackBar& t) {
         uint16_t k = keys::Up;
         t.UserKeyDown(k, ssNone);
       },
       28, 1},
      {"Page Down steps by PageSize",
       [](TrackBar& t) {
         uint16_t k = keys::Next;
         t.UserKeyDown(k, ssNone);
       },
       35, 1},
      {"Page Up steps back by PageSize",
       [](TrackBar& t) {
         uint16_t k = keys::Prior;
         t.UserKeyDown(k, ssNone);
       },
       25, 1},
      {"End goes to Max",
       [](TrackBar& t) {
         uint16_t k = keys::End;
         t.UserKeyDown(k, ssNone);
       },
       62, 1},
      {"disabled ignores the user",
       [](TrackBar& t) {
         // Disabling fires nothing itself, and the drag that follows is ignored.
         t.SetEnabled(false);
         t.UserSetPosition(10);
       },
       30, 0},
  };
  for (const Case& c : cases) {
    TrackBar bar;
    // The range comes first so the position 30 is set inside 0..62.
    bar.SetRange(0, 62);
    bar.SetPosition(30);
    bar.SetLineSize(2);
    bar.SetPageSize(5);
    int events = 0;
    bar.OnChange = [&] { ++events; };
    c.act(bar);
    EXPECT_EQ(bar.Position(), c.position) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// OnChange runs after the new position is stored, so the handler reads 41; its SetPosition(40)
// fires OnChange again inside the first call, which sees 40 and stops there.
TEST(TrackBarContract, HandlerSeesTheNewPositionAndMayMoveItAgain) {
  // A handler that moves an odd position one lower runs again, nested, for the even one.
  TrackBar bar;
  bar.SetRange(0, 62);
  std::vector<int> seen;
  bar.OnChange = [&] {
    seen.push_back(bar.Position());
    if (bar.Position() % 2) bar.SetPosition(bar.Position() - 1);
  };
  bar.UserSetPosition(41);
  EXPECT_EQ(bar.Position(), 40);
  EXPECT_EQ(seen, (std::vector<int>{41, 40}));
}

// With Max 100 and PageSize 10, code may put the position anywhere in 0..Max, but the user stops
// at Max - PageSize + 1 = 91. A page size above Max is ignored without an error; changing the page
// size fires nothing. Arrow and page clicks both step by one.
TEST(ScrollBarContract, RangePageAndPositionRules) {
  struct Case {
    const char* name;
    std::function<void(ScrollBar&)> act;
    int max, pageSize, position, events;
  };
  // Every case starts from Max 100, PageSize 10, Position 50.
  const std::vector<Case> cases = {
      {"page size above Max is not applied", [](ScrollBar& s) { s.SetPageSize(101); }, 100, 10, 50,
       0},
      {"page size equal to Max is applied", [](ScrollBar& s) { s.SetPageSize(100); }, 100, 100, 50,
       0},
      {"code position fires", [](ScrollBar& s) { s.SetPosition(70); }, 100, 10, 70, 1},
      {"code position is clamped to Max, not the user's end",
       [](ScrollBar& s) { s.SetPosition(500); }, 100, 10, 100, 1},
      {"code position below 0 is clamped", [](ScrollBar& s) { s.SetPosition(-3); }, 100, 10, 0, 1},
      {"lowering Max below the position moves it",
       [](ScrollBar& s) {
         // PageSize goes to 0 first, or SetMax(40) would throw (see MaxBelowPageSizeIsAnError);
         // the lower Max then pulls position 50 down to 40, which fires.
         s.SetPageSize(0);
         s.SetMax(40);
       },
       40, 0, 40, 1},
      {"user drag stops at Max - PageSize + 1",
       [](ScrollBar& s) { s.UserScroll(ScrollCode::Track, 100); }, 100, 10, 91, 1},
      {"user Bottom goes to Max - PageSize + 1",
       [](ScrollBar& s) { s.UserScroll(ScrollCode::Bottom); }, 100, 10, 91, 1},
      {"with page size 0 the user reaches Max",
       [](ScrollBar& s) {
         s.SetPageSize(0);
         s.UserScroll(ScrollCode::Track, 100);
       },
       100, 0, 100, 1},
      {"arrow steps by 1", [](ScrollBar& s) { s.UserScroll(ScrollCode::LineDown); }, 100, 10, 51,
       1},
      {"page click steps by 1", [](ScrollBar& s) { s.UserScroll(ScrollCode::PageUp); }, 100, 10, 49,
       1},
      {"a step down never pulls back a thumb code put beyond the user's end",
       [](ScrollBar& s) {
         // With OnChange cleared nothing is counted. Code puts the thumb at 95, past the user's
         // end 91; LineDown leaves it at 95 instead of pulling it back to 91.
         s.OnChange = nullptr;
         s.SetPosition(95);
         s.UserScroll(ScrollCode::LineDown);
       },
       100, 10, 95, 0},
      {"disabling fires nothing and stops the user",
       [](ScrollBar& s) {
         s.SetEnabled(false);
         s.UserScroll(ScrollCode::LineDown);
       },
       100, 10, 50, 0},
  };
  for (const Case& c : cases) {
    ScrollBar bar;
    // Max first, since a page size above Max is not applied.
    bar.SetMax(100);
    bar.SetPageSize(10);
    bar.SetPosition(50);
    int events = 0;
    bar.OnChange = [&] { ++events; };
    c.act(bar);
    EXPECT_EQ(bar.Max(), c.max) << c.name;
    EXPECT_EQ(bar.PageSize(), c.pageSize) << c.name;
    EXPECT_EQ(bar.Position(), c.position) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// SetMax below the page size throws out_of_range and leaves Max at 100; clearing the page size
// first lets Max drop.
TEST(ScrollBarContract, MaxBelowPageSizeIsAnError) {
  ScrollBar bar;
  bar.SetMax(100);
  bar.SetPageSize(60);
  EXPECT_THROW(bar.SetMax(50), std::out_of_range);
  EXPECT_EQ(bar.Max(), 100);
  bar.SetPageSize(0);  // the way around it
  bar.SetMax(50);
  EXPECT_EQ(bar.Max(), 50);
}

// OnClick fires on every change of Checked, whether code or a click makes it, and not when code
// sets the state the box already has; a disabled box ignores the click.
TEST(CheckBoxContract, OnClickOnEveryChangeOfState) {
  struct Case {
    const char* name;
    bool start;
    std::function<void(CheckBox&)> act;
    bool checked;
    int events;
  };
  const std::vector<Case> cases = {
      {"code checks", false, [](CheckBox& c) { c.SetChecked(true); }, true, 1},
      {"code unchecks", true, [](CheckBox& c) { c.SetChecked(false); }, false, 1},
      {"code sets the state it has", true, [](CheckBox& c) { c.SetChecked(true); }, true, 0},
      {"user click toggles on", false, [](CheckBox& c) { c.UserClick(); }, true, 1},
      {"user click toggles off", true, [](CheckBox& c) { c.UserClick(); }, false, 1},
      {"disabled box ignores the user", false,
       [](CheckBox& c) {
         c.SetEnabled(false);
         c.UserClick();
       },
       false, 0},
  };
  for (const Case& c : cases) {
    CheckBox box;
    // The start state is set before the handler is attached, so it is not counted.
    box.SetChecked(c.start);
    int events = 0;
    box.OnClick = [&] { ++events; };
    c.act(box);
    EXPECT_EQ(box.Checked(), c.checked) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
  }
}

TEST(RadioButtonContract, ExclusiveWithinTheParentOnly) {
  Panel group, other;
  RadioButton a, b, c, elsewhere;
  // The group is the parent: a, b and c share one panel, elsewhere sits in another.
  for (RadioButton* r : {&a, &b, &c}) r->SetParent(&group);
  elsewhere.SetParent(&other);
  int aClicks = 0, bClicks = 0;
  a.OnClick = [&] { ++aClicks; };
  b.OnClick = [&] { ++bClicks; };

  // Checking by code fires a's OnClick; that is the one click counted for a below, since being
  // unchecked by b's click adds none.
  a.SetChecked(true);
  elsewhere.SetChecked(true);
  b.UserClick();
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_FALSE(c.Checked());
  EXPECT_TRUE(elsewhere.Checked()) << "another parent is another group";
  EXPECT_EQ(aClicks, 1) << "unchecking runs nothing";
  EXPECT_EQ(bClicks, 1);
  // Only the checked button of a group is a tab stop.
  EXPECT_TRUE(b.TabStop());
  EXPECT_FALSE(a.TabStop());

  b.UserClick();  // already checked
  EXPECT_EQ(bClicks, 1);
  EXPECT_TRUE(b.Checked());
}

// OnChange fires only for the user. A pick fires even when the item is already selected, but an
// arrow that cannot move (Up at index 0) fires nothing. By code, an index out of range and
// SetItems both leave -1, and rewriting one item's text keeps the index.
TEST(ComboBoxContract, OnChangeOnlyOnTheUsersPick) {
  struct Case {
    const char* name;
    std::function<void(ComboBox&)> act;
    int index;
    int events;
  };
  const std::vector<Case> cases = {
      {"code sets the index", [](ComboBox& c) { c.SetItemIndex(2); }, 2, 0},
      {"code index out of range selects nothing", [](ComboBox& c) { c.SetItemIndex(7); }, -1, 0},
      {"code replaces the items", [](ComboBox& c) { c.SetItems({"x"}); }, -1, 0},
      {"code rewrites one item's text", [](ComboBox& c) { c.SetItem(0, "Другой"); }, 0, 0},
      {"user picks", [](ComboBox& c) { c.UserSelect(1); }, 1, 1},
      {"user picks the selected item", [](ComboBox& c) { c.UserSelect(0); }, 0, 1},
      {"user arrow down",
       [](ComboBox& c) {
         // Down moves from index 0 to 1 and fires.
         uint16_t k = keys::Down;
         c.UserKeyDown(k, ssNone);
       },
       1, 1},
      {"user arrow up at the top",
       [](ComboBox& c) {
         uint16_t k = keys::Up;
         c.UserKeyDown(k, ssNone);
       },
       0, 0},
  };
  for (const Case& c : cases) {
    ComboBox box;
    box.SetItems({"Custom", "A", "B"});
    // Selected before the handler is attached, so it is not counted.
    box.SetItemIndex(0);
    int events = 0;
    box.OnChange = [&] { ++events; };
    c.act(box);
    EXPECT_EQ(box.ItemIndex(), c.index) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// A window with two edit boxes, to move the focus between.
struct TwoBoxes {
  // Members are built in declaration order, so app exists before form is built from it.
  Application app;
  Form form{app};
  NumericEdit number;
  SpinEdit spin;
  // plain is where the focus goes when another box is left, so the box runs its exit rules.
  Edit plain;
  TwoBoxes() {
    number.SetParent(&form);
    spin.SetParent(&form);
    plain.SetParent(&form);
    // With 2 decimals this minimum rounds to 0 when the box is left, as the "0" case below shows.
    number.Min = 0.00001;
    number.Max = 1000000;
    number.Decimals = 2;
    number.SetValue(1920);
    spin.Min = 1;
    spin.Max = 100;
    spin.SetValue(85);
  }
  // Focus, type, then move the focus to plain, so the box applies its range and rounding on exit.
  void TypeAndLeave(Edit& box, const std::string& text) {
    box.UserFocus();
    box.UserType(text);
    plain.UserFocus();
  }
};

// On exit the text is brought into Min..Max and rounded to Decimals: "12.346" shows "12.35",
// "5000000" shows "1000000", "0" is raised to 0.00001 and shown as "0". An emptied box keeps no
// value, and a lone separator goes back to the last value, 1920.
TEST(NumericEditContract, TypedValuesAreBroughtIntoRangeAndRoundedOnExit) {
  struct Case {
    const char* typed;
    const char* shown;  // after leaving the box
    std::optional<double> value;
  };
  const std::vector<Case> cases = {
      {"1280", "1280", 1280},
      {"12.346", "12.35", 12.35},
      {"12,3", "12.3", 12.3},  // either separator key stands for the locale's
      {"5000000", "1000000", 1000000},
      {"0", "0", 0},           // raised to the minimum, which rounds to 0 at 2 decimals
      {"", "", std::nullopt},  // emptied: no number
      {".", "1920", 1920},     // a separator alone is no number: back to the last value
      {"-", "1920", 1920},     // no sign above a Min of 0: not even typed
  };
  for (const Case& c : cases) {
    TwoBoxes w;
    w.TypeAndLeave(w.number, c.typed);
    EXPECT_EQ(w.number.Text(), c.shown) << c.typed;
    EXPECT_EQ(w.number.Value(), c.value) << c.typed;
  }
}

// Typing that would make the text no number on its way is refused whole: the box keeps its
// text and runs nothing, also in the middle of typing.
TEST(NumericEditContract, TypingThatMakesNoNumberIsRefused) {
  // Each text is typed in one call, without focus or exit; text is what the box holds after it,
  // "1920" meaning the typing was refused. A leading comma is kept as a number on its way and
  // stored as the locale's separator, "." here.
  struct Case {
    const char* typed;
    double min;
    const char* text;
  };
  const std::vector<Case> cases = {
      {",,300", 0, "1920"},   // a second separator
      {"1.2.3", 0, "1920"},   // also written with points
      {"3,5.", 0, "1920"},    // or one of each
      {"12-3", -10, "1920"},  // a sign in the middle
      {"-12", 0, "1920"},     // a sign where Min allows none
      {"abc", 0, "1920"},     // letters
      {"12a", 0, "1920"},     // a pasted text with a letter in it
      {"1e5", 0, "1920"},     // an exponent cannot be typed either
      {" 300", 0, "1920"},    // nor a blank
      {",300", 0, ".300"},    // a separator first is a number on its way
      {"-,5", -10, "-.5"},    // so is a sign with one
      {"300.", 0, "300."},
  };
  for (const Case& c : cases) {
    TwoBoxes w;
    w.number.Min = c.min;
    int changes = 0;
    w.number.OnChange = [&] { ++changes; };
    w.number.UserType(c.typed);
    EXPECT_EQ(w.number.Text(), c.text) << c.typed;
    // An accepted text fires OnChange once; a refused one fires nothing.
    EXPECT_EQ(changes, std::string(c.text) == "1920" ? 0 : 1) << c.typed;
  }

  // Typed key by key, the second separator is refused where it comes.
  TwoBoxes w;
  std::string text;
  // Each call passes the whole text so far, and the next key is added to what the box kept: ","
  // gives ".", the second comma is refused, leaving ".", and the digits follow to give ".300".
  for (const char key : std::string(",,300")) {
    text += key;
    w.number.UserType(text);
    text = w.number.Text();
  }
  EXPECT_EQ(w.number.Text(), ".300");
}

// Value is clamped to Max while typing goes on, yet Text keeps what was typed. An empty box has no
// value, AsFloat throws ConvertError for it, and SetValue(nullopt) empties the text.
TEST(NumericEditContract, ValueBeforeLeavingAndTheNullError) {
  TwoBoxes w;
  w.number.UserFocus();
  w.number.UserType("2000000");
  EXPECT_EQ(w.number.Value(), 1000000) << "the value is in range even before the box is left";
  EXPECT_EQ(w.number.Text(), "2000000");
  w.number.UserType("");
  EXPECT_EQ(w.number.Value(), std::nullopt);
  try {
    w.number.AsFloat();
    FAIL() << "no error from an empty box";
  } catch (const ConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Double)");
  }
  w.number.SetValue(std::nullopt);
  EXPECT_EQ(w.number.Text(), "");
}

// Under a comma separator, SetValue shows "47,5", and "3.25" typed with the point key is shown
// "3,25" on exit but reads as 3.25.
TEST(NumericEditContract, LocaleSeparator) {
  const char saved = format::DecimalSeparator();
  format::SetDecimalSeparator(',');
  TwoBoxes w;
  w.number.SetValue(47.5);
  EXPECT_EQ(w.number.Text(), "47,5");
  w.TypeAndLeave(w.number, "3.25");
  EXPECT_EQ(w.number.Text(), "3,25");
  EXPECT_EQ(w.number.Value(), 3.25);
  format::SetDecimalSeparator(saved);
}

// Digits only: a slip of the finger is refused as typed, never turned into another quality
// when the box is left.
TEST(SpinEditContract, IntegerInRangeTypedAsDigitsOnly) {
  // valueBeforeExit is Value right after typing; shown is the text after the box is left. Digits
  // only are accepted and clamped to 1..100, so "150" gives 100, "0" gives 1 and a digit string
  // past any int range still gives 100. An empty box reads as the minimum 1 but keeps its empty
  // text. Any letter, point, sign or blank refuses the text: the value stays 85.
  struct Case {
    const char* typed;
    int valueBeforeExit;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"50", 50, "50"}, {"150", 100, "100"}, {"0", 1, "1"},
      {"007", 7, "7"},  {"", 1, ""},         {"99999999999999", 100, "100"},
      {"9o", 85, "85"}, {"92.5", 85, "85"},  {"abc", 85, "85"},
      {"-5", 85, "85"}, {" 7 ", 85, "85"},   {"+7", 85, "85"},
  };
  for (const Case& c : cases) {
    TwoBoxes w;
    int changes = 0;
    w.spin.OnChange = [&] { ++changes; };
    w.spin.UserFocus();
    w.spin.UserType(c.typed);
    EXPECT_EQ(w.spin.Value(), c.valueBeforeExit) << c.typed;
    // Zero changes are expected only for the refused texts, which leave both value and text at 85;
    // every accepted text fires once.
    EXPECT_EQ(changes, c.valueBeforeExit == 85 && std::string(c.shown) == "85" ? 0 : 1)
        << c.typed << ": a refused text changes nothing";
    w.plain.UserFocus();
    EXPECT_EQ(w.spin.Text(), c.shown) << c.typed << ": an emptied box stays empty";
  }
  // Number() tells a text that is no integer (set by code) from the minimum.
  TwoBoxes w;
  // Number() gives nullopt for text that is no integer, where Value() reads an empty box as the
  // minimum.
  for (const char* none : {"", "abc", "1.5"}) {
    w.spin.SetText(none);
    EXPECT_EQ(w.spin.Number(), std::nullopt) << none;
  }
  // Number() is clamped like Value: "150" gives 100.
  w.spin.UserType("150");
  EXPECT_EQ(w.spin.Number(), 100);
}

TEST(SpinEditContract, ArrowsStepWithinRange) {
  TwoBoxes w;
  w.spin.SetValue(99);
  // Each spin steps by one and stops at Max: 99, 100, 100.
  w.spin.UserSpin(+1);
  w.spin.UserSpin(+1);
  EXPECT_EQ(w.spin.Value(), 100);
  uint16_t key = keys::Down;
  // The Down arrow is taken by the spin: the key is zeroed and the value steps down to 99.
  w.spin.UserKeyDown(key, ssNone);
  EXPECT_EQ(key, 0) << "the arrow is the spin's, not the box's";
  EXPECT_EQ(w.spin.Text(), "99");
}

// OnChange fires for any change of text, by code or user, and not for the same text. OnKeyDown
// sees each key first and may zero it. OnExit fires only when the focus really leaves, by the user
// or by SetFocus.
TEST(EditContract, ChangeExitAndKeyDown) {
  TwoBoxes w;
  int changes = 0, exits = 0;
  std::vector<uint16_t> keysSeen;
  w.plain.OnChange = [&] { ++changes; };
  w.plain.OnExit = [&] { ++exits; };
  // The key comes by reference; zeroing it keeps it from the box.
  w.plain.OnKeyDown = [&](uint16_t& key, ShiftState) {
    keysSeen.push_back(key);
    if (key == keys::Return) key = 0;
  };

  w.plain.SetText("a");    // code
  w.plain.UserType("ab");  // user
  w.plain.SetText("ab");   // no change
  EXPECT_EQ(changes, 2);

  w.plain.UserFocus();
  uint16_t enter = keys::Return, letter = 'X';
  w.plain.UserKeyDown(enter, ssNone);
  w.plain.UserKeyDown(letter, ssShift);
  EXPECT_EQ(enter, 0) << "the handler kept Enter from the box";
  EXPECT_EQ(letter, 'X');
  EXPECT_EQ(keysSeen, (std::vector<uint16_t>{keys::Return, 'X'}));

  EXPECT_EQ(exits, 0);
  w.plain.UserFocus();  // focus stays: no exit
  EXPECT_EQ(exits, 0);
  // SetFocus from code moves the focus off plain, which counts as an exit.
  w.spin.SetFocus();  // by code
  EXPECT_EQ(exits, 1);
  w.plain.UserFocus();
  // plain got the focus back, so moving it to number is the second exit.
  w.number.UserFocus();
  EXPECT_EQ(exits, 2);
}

// A press takes the focus, and OnEnter comes before OnMouseDown, but the focus is shown only once
// a key is used. Losing the focus hides it again; SetFocus shows it at once.
TEST(PaintBoxContract, APressTakesTheFocusTheKeyboardShowsIt) {
  TwoBoxes w;
  PaintBox box;
  box.SetParent(&w.form);
  std::vector<std::string> seen;
  w.plain.OnExit = [&] { seen.push_back("edit exit"); };
  box.OnEnter = [&] { seen.push_back(box.ShowsFocus() ? "enter, shown" : "enter"); };
  box.OnExit = [&] { seen.push_back("exit"); };
  box.OnMouseDown = [&](MouseButton, ShiftState, int, int) { seen.push_back("down"); };
  box.OnKeyDown = [&](uint16_t&, ShiftState) {
    seen.push_back(box.ShowsFocus() ? "key, shown" : "key");
  };
  // Recorded as "wheel", the axis as 1 for horizontal, the shift state as an integer, the delta,
  // then x,y.
  box.OnMouseWheel = [&](WheelAxis axis, ShiftState shift, int delta, int x, int y) {
    seen.push_back("wheel " + std::to_string(axis == WheelAxis::Horizontal) + " " +
                   std::to_string(shift) + " " + std::to_string(delta) + " " + std::to_string(x) +
                   "," + std::to_string(y));
  };

  w.plain.UserFocus();
  // A right-button press takes the focus too: plain exits, then enter and down.
  box.UserMouseDown(MouseButton::Right, ssRight, 5, 5);
  EXPECT_TRUE(box.Focused());
  EXPECT_FALSE(box.ShowsFocus()) << "a click shows no focus until the keyboard is used";
  uint16_t key = keys::Home;
  box.UserKeyDown(key, ssNone);
  EXPECT_TRUE(box.ShowsFocus());
  box.UserMouseWheel(WheelAxis::Horizontal, ssCtrl, -30, 7, 8);
  w.plain.UserFocus();
  EXPECT_FALSE(box.ShowsFocus());
  // Entered by code, the focus is shown at once. The disabled box then gets no wheel, and
  // disabling it fires no OnExit: nothing follows "enter, shown".
  box.SetFocus();  // by code, as the Tab key comes
  box.SetEnabled(false);
  box.UserMouseWheel(WheelAxis::Vertical, ssNone, 120, 1, 1);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"edit exit", "enter", "down", "key, shown",
                                      "wheel 1 4 -30 7,8", "exit", "edit exit", "enter, shown"}));
}

// The form's OnShortCut sees each key before the focused control and may zero it: Ctrl+Up stops
// there and the spin keeps 85, while a plain Up goes on and steps it to 86. Both keys reach
// OnShortCut.
TEST(FormContract, ShortCutsComeBeforeTheControlAndMayTakeTheKey) {
  TwoBoxes w;
  std::vector<uint16_t> shortcuts;
  w.form.OnShortCut = [&](uint16_t& key, ShiftState shift) {
    shortcuts.push_back(key);
    if (key == keys::Up && (shift & ssCtrl)) key = 0;
  };
  uint16_t up = keys::Up;
  w.spin.UserKeyDown(up, ssCtrl);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(w.spin.Value(), 85) << "the spin box never saw the key";
  up = keys::Up;
  w.spin.UserKeyDown(up, ssNone);
  EXPECT_EQ(w.spin.Value(), 86);
  EXPECT_EQ(shortcuts, (std::vector<uint16_t>{keys::Up, keys::Up}));
}

// Detached clears the handler for its scope and puts it back when the scope ends, also while an
// exception unwinds: positions 5 and 7 fire nothing, 6 and 8 give the two events.
TEST(DetachedGuard, DetachesAndReattachesEvenWhenTheCodeThrows) {
  TrackBar bar;
  int events = 0;
  bar.OnChange = [&] { ++events; };
  {
    Detached off(bar.OnChange);
    bar.SetPosition(5);
  }
  EXPECT_EQ(events, 0);
  bar.SetPosition(6);
  EXPECT_EQ(events, 1);
  try {
    Detached off(bar.OnChange);
    bar.SetPosition(7);
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  bar.SetPosition(8);
  EXPECT_EQ(events, 2);
}

// An exception from a handler run by a User* call is caught and shown through OnMessageBox, with
// the application's Title as caption and the error icon; the same handler run by a code setter
// throws on to the caller.
TEST(ErrorBox, ErrorsOfUserEventsGoToTheBoxErrorsOfCodeToTheCaller) {
  Application app;
  app.Title = "Фрамикс";
  Form form(app);
  CheckBox box;
  box.SetParent(&form);
  box.OnClick = [] { throw std::runtime_error("JPEG error #42"); };
  std::vector<std::string> shown;
  app.OnMessageBox = [&](const std::string& text, const std::string& caption, unsigned flags) {
    shown.push_back(caption + ": " + text);
    EXPECT_EQ(flags & 0xF0, mb::IconError);
    return mb::IdOk;
  };
  box.UserClick();
  EXPECT_EQ(shown, (std::vector<std::string>{"Фрамикс: JPEG error #42"}));
  // The click set Checked before the handler threw, and the error did not undo it.
  EXPECT_TRUE(box.Checked()) << "the state changed before the handler failed";
  EXPECT_THROW(box.SetChecked(false), std::runtime_error);
}

}  // namespace
}  // namespace framix::ui
