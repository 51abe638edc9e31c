/*
 * Headless tests of Form and Application. Each test builds an Application and a Form as locals and
 * drives them through the calls a user or a backend would make. It then compares the events,
 * bounds and results that come back. Handlers are lambdas that record into local vectors or
 * counters, so both the order and the number of events are checked. A form takes part in the
 * application only after CreateForm; in the closing test, the form registered first is the one
 * whose closing ends the application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/panel.h"
#include "ui/status_bar.h"

namespace framix::ui {
namespace {

TEST(FormLifecycle, CreateShowResizeAndDestroyInOrder) {
  Application app;
  std::vector<std::string> events;
  Form form(app);
  form.SetClientSize(300, 200);
  form.OnCreate = [&] { events.push_back("create"); };
  form.OnShow = [&] { events.push_back("show"); };
  form.OnResize = [&] { events.push_back("resize"); };
  form.OnDestroy = [&] { events.push_back("destroy"); };

  // CreateForm fires create and then one resize, for the 300 x 200 client size set beforehand;
  // show waits for Show.
  app.CreateForm(form);
  EXPECT_FALSE(form.Visible()) << "windows are created hidden";
  form.Show();
  form.Hide();
  // After Hide, a second Show fires OnShow again, so show appears twice in the expected list.
  form.Show();
  form.DoDestroy();
  // The second DoDestroy adds nothing: destroy appears only once in the expected list.
  form.DoDestroy();
  EXPECT_EQ(events, (std::vector<std::string>{"create", "resize", "show", "show", "destroy"}));
  // CreateForm made this form, the only one registered, the application's main form.
  EXPECT_EQ(app.MainForm(), &form);
}

TEST(FormLifecycle, CentredOnTheScreenWhenFirstShown) {
  Application app;
  Form form(app);
  form.SetBounds({0, 0, 1001, 659});
  form.Show();
  // The origin 139, 70 is where the 1001 x 659 window sits when centred on the headless
  // application's screen; width and height stay as set.
  EXPECT_EQ(form.Bounds(), (Rect{139, 70, 1001, 659}));
}

TEST(FormResizeQuery, RefusedSizesKeepTheOldOne) {
  Application app;
  Form form(app);
  form.SetBounds({0, 0, 800, 600});
  app.CreateForm(form);
  // Any size narrower than 560 or shorter than 590 is refused; the handler leaves w and h as
  // proposed.
  form.OnCanResize = [](int& w, int& h, bool& resize) { resize = w >= 560 && h >= 590; };
  int resizes = 0;
  form.OnResize = [&] { ++resizes; };

  // 559 is one short of the minimum width, so the 800 x 600 size stays and OnResize does not fire.
  form.UserResize(559, 700);
  EXPECT_EQ(form.Width(), 800);
  form.SetBounds({10, 10, 700, 589});  // code asks too
  // 589 is one short of 590, so the height stays 600 even though the request came from code.
  EXPECT_EQ(form.Height(), 600);
  EXPECT_EQ(form.Left(), 10) << "a refused size still lets the window move";
  EXPECT_EQ(resizes, 0);
  // Exactly 560 x 590 passes both bounds; the position 10,10 from the earlier SetBounds is kept.
  form.UserResize(560, 590);
  EXPECT_EQ(form.Bounds(), (Rect{10, 10, 560, 590}));
  EXPECT_EQ(resizes, 1);
}

TEST(FormAlign, EdgesThenFill) {
  Application app;
  Form form(app);
  form.SetClientSize(985, 620);
  Panel fill, right, inner;
  StatusBar status;
  fill.SetParent(&form);
  fill.SetAlign(Align::Client);
  right.SetParent(&form);
  right.SetBounds({0, 0, 208, 10});
  right.SetAlign(Align::Right);
  status.SetParent(&form);
  status.SetBounds({0, 0, 50, 19});
  status.SetAlign(Align::Bottom);
  inner.SetParent(&right);
  inner.SetAlign(Align::Client);

  // Edges are laid out before Client: the 19-pixel status bar takes the bottom of the 620-pixel
  // client area, starting at 620 - 19 = 601 and spanning all 985 pixels.
  EXPECT_EQ(status.Bounds(), (Rect{0, 601, 985, 19}));
  // The right panel keeps its width of 208 at 985 - 208 = 777 and gets only the 601 rows above the
  // status bar, so the bottom edge was taken first even though the status bar was attached later.
  EXPECT_EQ(right.Bounds(), (Rect{777, 0, 208, 601}));
  // The Client panel fills what is left: 777 x 601 from the origin.
  EXPECT_EQ(fill.Bounds(), (Rect{0, 0, 777, 601}));
  // One pixel of bevel on each side: 208 - 2 = 206 and 601 - 2 = 599, placed at 1,1 inside the
  // right panel.
  EXPECT_EQ(inner.Bounds(), (Rect{1, 1, 206, 599})) << "inside the raised bevel";

  // Growing the window by 100 x 50 moves the right panel by 100 to 877 and stretches it and its
  // inner panel by 50, to 651 and 649.
  form.UserResize(form.Width() + 100, form.Height() + 50);
  EXPECT_EQ(right.Bounds(), (Rect{877, 0, 208, 651}));
  EXPECT_EQ(inner.Bounds(), (Rect{1, 1, 206, 649}));
}

// A small dialog: Yes is the default button, No the cancel button.
struct YesNo {
  Application app;
  Form form{app};
  Button yes, no, other;
  YesNo() {
    // All three buttons get the form as parent, so keys sent to the form or to any button take
    // part in the same dialog.
    for (Button* b : {&yes, &no, &other}) b->SetParent(&form);
    yes.Default = true;
    yes.ModalResult = mrYes;
    no.Cancel = true;
    no.ModalResult = mrNo;
  }
};

TEST(FormModal, ResultComesFromTheButtonsAndKeys) {
  struct Case {
    const char* name;
    std::function<void(YesNo&)> user;
    int result;
  };
  // Each case gives the user action run while the dialog is modal and the ModalResult expected
  // back; when nothing closes the dialog, ShowModal returns mrCancel.
  const std::vector<Case> cases = {
      {"click Yes", [](YesNo& d) { d.yes.UserClick(); }, mrYes},
      {"click No", [](YesNo& d) { d.no.UserClick(); }, mrNo},
      {"Enter in another control clicks the default",
       [](YesNo& d) { uint16_t k = keys::Return; d.form.UserKeyDown(k, ssNone); }, mrYes},
      {"Enter on a focused button clicks that one",
       [](YesNo& d) { d.no.UserFocus(); uint16_t k = keys::Return; d.no.UserKeyDown(k, ssNone); }, mrNo},
      {"Escape clicks the cancel button",
       [](YesNo& d) { uint16_t k = keys::Escape; d.yes.UserKeyDown(k, ssNone); }, mrNo},
      {"closing the window", [](YesNo& d) { d.form.UserClose(); }, mrCancel},
      {"nothing at all", [](YesNo&) {}, mrCancel},
  };
  for (const Case& c : cases) {
    // A fresh dialog and owner for each case, so no result or disabled state carries over from the
    // case before.
    YesNo d;
    Form owner(d.app);
    d.app.CreateForm(owner);
    owner.Show();
    // OnModal is where the modal call hands control to the test: the dialog is visible and the
    // owner disabled, and the case's action runs there.
    d.app.OnModal = [&](Form& shown) {
      EXPECT_EQ(&shown, &d.form);
      EXPECT_TRUE(shown.Visible());
      EXPECT_FALSE(owner.Enabled()) << "other windows wait";
      c.user(d);
    };
    // Whatever ended it, after ShowModal returns the dialog is hidden and the owner is enabled
    // again.
    EXPECT_EQ(d.form.ShowModal(), c.result) << c.name;
    EXPECT_FALSE(d.form.Visible()) << c.name;
    EXPECT_TRUE(owner.Enabled()) << c.name;
  }
}

TEST(FormClose, MainWindowEndsTheApplicationOthersHide) {
  Application app;
  Form main(app), other(app);
  app.CreateForm(main);
  app.CreateForm(other);
  main.Show();
  other.Show();
  // This form is not the main form, so closing it only hides it.
  other.UserClose();
  EXPECT_FALSE(other.Visible());
  EXPECT_FALSE(app.Terminated());
  // This form was registered first; closing it terminates the application.
  main.UserClose();
  EXPECT_TRUE(app.Terminated());
}

TEST(FormDrop, DroppedNamesReachTheHandlerWhole) {
  Application app;
  Form form(app);
  std::vector<std::string> got;
  form.OnDropFiles = [&](const std::vector<std::string>& names) { got = names; };
  // The name has over 300 characters and ends in non-ASCII letters; it must arrive unchanged.
  const std::string longName = "C:\\" + std::string(300, 'x') + "\\Фото.jpg";
  form.UserDropFiles({longName, "b.txt"});
  EXPECT_EQ(got, (std::vector<std::string>{longName, "b.txt"}));
}

TEST(ApplicationErrorBox, DefaultBoxAndReplacement) {
  Application app;
  app.Title = "T";
  std::string seen;
  app.OnMessageBox = [&](const std::string& text, const std::string& caption, unsigned) {
    seen = caption + "|" + text;
    return mb::IdOk;
  };
  // Dispatch catches what the call throws and shows a box with the application's Title as caption
  // and what() as text.
  app.Dispatch([] { throw std::runtime_error("Unable to write to x"); });
  EXPECT_EQ(seen, "T|Unable to write to x");
  // A thrown value not derived from std::exception has no what(), so the box says Unknown error.
  app.Dispatch([] { throw 42; });
  EXPECT_EQ(seen, "T|Unknown error");
  std::string replaced;
  // Once OnException is set, it receives the std::exception from the next throw.
  app.OnException = [&](const std::exception& e) { replaced = e.what(); };
  app.Dispatch([] { throw std::runtime_error("mine"); });
  EXPECT_EQ(replaced, "mine");
}

}  // namespace
}  // namespace framix::ui
