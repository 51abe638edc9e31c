// The main window's side of the update: the offer after a check, the new-version link,
// the home-page link and the feedback window.
#include <gtest/gtest.h>

#include <optional>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "app/maker_site.h"
#include "app/test_maker_host.h"
#include "net/loopback_server.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"

namespace framix {
namespace {

constexpr char kIni[] = "C:\\Program Files\\Framix\\Framix.ini";

constexpr char kOffer[] = "http://h.example/of.zip;7;s1";

std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Harness {
  ui::Application app;
  platform::FakeServices os;
  std::unique_ptr<TfmQvFramix> main;
  TForm2 form2{app};
  TfmDialog dialog{app};
  std::vector<std::string> modal;  // the windows shown modally, in order
  std::function<void(ui::Form&)> user = [](ui::Form& f) { f.SetModalResult(ui::mrNo); };

  explicit Harness(const std::string& showUpdateDialog = "") {
    os.process.executablePath = "C:\\Program Files\\Framix\\Framix.exe";
    os.profile.Set(kIni, "Info", "SSID", "s0");
    if (!showUpdateDialog.empty())
      os.profile.Set(kIni, "Info", "ShowUpdateDialog", showUpdateDialog);
    app.OnModal = [this](ui::Form& f) {
      modal.push_back(f.Name);
      user(f);
    };
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    app.CreateForm(form2);
    app.CreateForm(dialog);
    main->fmDialog = &dialog;
    main->Form2 = &form2;
  }
  ~Harness() {
    main.reset();
    testing::TestMakerHost() = "127.0.0.1:9";
  }

  // Shows the window, which starts the check, and runs the check against `reply`.
  void ShowAndCheck(const std::string& reply) {
    net::testing::TLoopbackServer server({{{reply}}});
    testing::TestMakerHost() = "127.0.0.1:" + std::to_string(server.Port());
    main->Show();
    ASSERT_EQ(os.threads.pending.size(), 1u) << "the first show starts the check";
    auto check = std::move(os.threads.pending.front());
    os.threads.pending.clear();
    check();
    request = server.Requests().at(0);
  }
  std::string request;
  std::optional<std::string> Stored(const std::string& key) const {
    return os.profile.Get(kIni, "Info", key);
  }
};

struct MainWindowUpdate : ::testing::Test, Harness {};

TEST_F(MainWindowUpdate, YesStartsTheDownloadAndKeepsTheLinkHidden) {
  main->UiLanguage = "en";
  user = [](ui::Form& f) { f.SetModalResult(ui::mrYes); };
  ShowAndCheck(Ok(kOffer));
  EXPECT_EQ(request.substr(0, request.find("\r\n")),
            "GET /_tools/updater2.php?sid=86387&r=6&ssid=s0 HTTP/1.1");
  EXPECT_EQ(Stored("SSID"), "s1&l=en");
  EXPECT_EQ(modal, std::vector<std::string>{"fmDialog"});
  EXPECT_EQ(main->UpdateOffer.DownloadUrl, "http://h.example/of.zip");
  EXPECT_FALSE(main->lNewVer.Visible());
  EXPECT_EQ(Stored("ShowUpdateDialog"), std::nullopt);

  ASSERT_EQ(os.threads.pending.size(), 1u) << "the download worker";
  os.threads.RunPending();
  ASSERT_EQ(os.downloads.requests.size(), 1u);
  EXPECT_EQ(os.downloads.requests[0].first, "http://h.example/of.zip");
  EXPECT_EQ(os.downloads.requests[0].second, "C:\\users\\me\\Temp\\of.zip");
  EXPECT_TRUE(os.shell.started.empty()) << "the download failed: nothing is started";
}

TEST(MainWindowUpdateDialog, AnswersAndSwitch) {
  struct Case {
    const char* name;
    const char* showUpdateDialog;  // in the settings file at start
    bool tick;
    int result;  // how the dialog closes
    bool dialogShown;
    std::optional<std::string> written;
  };
  const Case cases[] = {
      {"No", "", false, ui::mrNo, true, std::nullopt},
      {"No with the box ticked", "", true, ui::mrNo, true, "0"},
      {"the close box", "1", false, ui::mrCancel, true, "1"},
      {"dialog switched off", "0", false, ui::mrNo, false, "0"},
  };
  for (const Case& c : cases) {
    Harness h(c.showUpdateDialog);
    h.user = [&](ui::Form& f) {
      if (c.tick) h.dialog.CheckBox1.SetChecked(true);
      f.SetModalResult(c.result);
    };
    h.ShowAndCheck(Ok(kOffer));
    EXPECT_EQ(h.modal.size(), c.dialogShown ? 1u : 0u) << c.name;
    EXPECT_TRUE(h.main->lNewVer.Visible()) << c.name;
    EXPECT_EQ(h.Stored("ShowUpdateDialog"), c.written) << c.name;
    EXPECT_TRUE(h.os.threads.pending.empty()) << c.name << ": no download";

    h.main->lNewVer.UserClick();
    EXPECT_EQ(h.os.threads.pending.size(), 1u) << c.name << ": the link starts the download";
  }
}

TEST_F(MainWindowUpdate, RefusedDialogWriteLeavesTheLinkHiddenAndStartsNothing) {
  user = [&](ui::Form& f) {
    os.profile.SetReadOnly(kIni, true);
    dialog.CheckBox1.SetChecked(true);
    f.SetModalResult(ui::mrYes);
  };
  ShowAndCheck(Ok(kOffer));
  EXPECT_FALSE(main->lNewVer.Visible());
  EXPECT_TRUE(os.threads.pending.empty());
}

TEST_F(MainWindowUpdate, ACheckThatEndsAfterTheWindowClosedTouchesNothing) {
  net::testing::TLoopbackServer server({{{Ok(kOffer)}}});
  testing::TestMakerHost() = "127.0.0.1:" + std::to_string(server.Port());
  main->Show();
  main.reset();
  os.threads.RunPending();
  EXPECT_TRUE(modal.empty());
  EXPECT_EQ(os.threads.synchronized, 1);
  EXPECT_EQ(Stored("SSID"), "s1&l=ru") << "the SSID is still kept";
}

TEST_F(MainWindowUpdate, HomePageLinkAndFeedbackWindow) {
  main->lAboutLink.UserClick();
  EXPECT_EQ(os.shell.opened, std::vector<std::string>{MakerUrl("/of.html?of=d")});

  main->btnFeedbackClick();
  EXPECT_EQ(form2.WebBrowser1.LocationURL(), MakerUrl("/feedback/?p=of"));
  EXPECT_EQ(modal, std::vector<std::string>{"Form2"});
}

}  // namespace
}  // namespace framix
