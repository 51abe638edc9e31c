// The main window's side of the update: the offer after a check, the new-version link,
// the home-page link and the feedback window.
#include <gtest/gtest.h>

#include <optional>

#include "app/dialog_window.h"
#include "app/feedback_window.h"
#include "app/main_window.h"
#include "app/maker_site.h"
#include "app/test_maker_host.h"
#include "i18n/interface_texts.h"
#include "net/loopback_server.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"
#include "update/test_signer.h"
#include "update/test_update_key.h"
#include "zip/zip_test_support.h"

namespace framix {
namespace {

// Settings file in the same folder as the executable path the harness sets; every Stored read and
// the read-only switch in the dialog test go to this path.
constexpr char kIni[] = "C:\\Program Files\\Framix\\Framix.ini";

// One signer, created on first use and shared by all tests. The harness installs its public key,
// so a freshly made TestSigner, as in the refusal cases, signs with a different key.
const update::testing::TestSigner& Maker() {
  static const update::testing::TestSigner signer;
  return signer;
}

// Whole HTTP reply with the body's byte count as Content-Length; for example, body "abc" gives
// "Content-Length: 3" and then the four header-ending bytes.
std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
const std::string kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

// One-file archive; the hand-over test reads its content, "release 7", back from the fake file
// system.
std::string ReleaseArchive() {
  return ziptest::Archive({{.name = "Framix/Framix.exe", .data = "release 7"}});
}

// Members are built in declaration order, so the update key is in place before the window and
// outlives every other member.
struct Harness {
  update::testing::UpdateKeyForTest key{Maker().Public()};
  ui::Application app;
  platform::FakeServices os;
  std::vector<std::string> messages;  // the message boxes shown, in order
  std::unique_ptr<TfmQvFramix> main;
  TForm2 form2{app};
  TfmDialog dialog{app};
  std::vector<std::string> modal;  // the windows shown modally, in order
  // Default answer to any modal window is No; tests replace it before the window is shown.
  std::function<void(ui::Form&)> user = [](ui::Form& f) { f.SetModalResult(ui::mrNo); };

  // An empty showUpdateDialog leaves that setting absent. SSID starts as "s0" so tests can see
  // whether a check reply replaced it.
  explicit Harness(const std::string& showUpdateDialog = "") {
    os.process.executablePath = "C:\\Program Files\\Framix\\Framix.exe";
    os.profile.Set(kIni, "Info", "SSID", "s0");
    if (!showUpdateDialog.empty())
      os.profile.Set(kIni, "Info", "ShowUpdateDialog", showUpdateDialog);
    // Calls `user` at the time of each modal window, so a test can change the answer after
    // construction; each window's name is recorded first.
    app.OnModal = [this](ui::Form& f) {
      modal.push_back(f.Name);
      user(f);
    };
    // Every message box is recorded in order and answered OK; tests that must act while a message
    // is open replace this handler.
    app.OnMessageBox = [this](const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return ui::mb::IdOk;
    };
    main = std::make_unique<TfmQvFramix>(app, os.services);
    app.CreateForm(*main);
    app.CreateForm(form2);
    app.CreateForm(dialog);
    // The window uses the harness's dialog and feedback form, whose state the tests set and read.
    main->fmDialog = &dialog;
    main->Form2 = &form2;
  }
  // The window goes first, while the fake services and forms it uses still exist; the maker host
  // is then put back to a fixed loopback address so no later test reaches this test's server.
  ~Harness() {
    main.reset();
    testing::TestMakerHost() = "127.0.0.1:9";
  }

  // The archive's host: the signature file for the check, then the archive and the
  // signature file again for a download; a 404 for either that is not given.
  std::unique_ptr<net::testing::TLoopbackServer> archiveHost;
  std::string archiveUrl;
  // Two scripted connections: the first answers the check's signature request, the second the
  // download's archive request and then its signature request. Both signature requests get the
  // same reply, and a missing part gets a 404.
  void HostUpdate(const std::optional<std::string>& archive,
                  const std::optional<std::string>& signature) {
    const std::string signatureReply = signature ? Ok(*signature) : kNotFound;
    archiveHost = std::make_unique<net::testing::TLoopbackServer>(
        std::vector<net::testing::TScriptedConnection>{
            {{signatureReply}}, {{archive ? Ok(*archive) : kNotFound, signatureReply}}});
    archiveUrl = archiveHost->Url("/of.zip");
  }
  // Genuine release: the archive together with the maker's signature for release 7.
  void HostUpdate() {
    const std::string archive = ReleaseArchive();
    HostUpdate(archive, Maker().SignatureFile(7, archive));
  }
  // An endpoint's reply that offers the hosted archive.
  std::string Offer() {
    // Hosts the genuine release only if the test has not hosted its own. The stored SSID becomes
    // "s1" with the language appended, as the tests expect.
    if (!archiveHost) HostUpdate();
    return Ok(archiveUrl + ";7;s1");
  }

  // Shows the window, which starts the check, and runs the check against `reply`.
  void ShowAndCheck(const std::string& reply) {
    // The server answers a single connection with `reply`; the maker host must point at it before
    // Show, because the first show starts the check.
    net::testing::TLoopbackServer server({{{reply}}});
    testing::TestMakerHost() = "127.0.0.1:" + std::to_string(server.Port());
    main->Show();
    ASSERT_EQ(os.threads.pending.size(), 1u) << "the first show starts the check";
    // The queued check is taken off the queue and run on this thread, so any worker it queues,
    // such as the download, is the only thing left pending afterwards.
    auto check = std::move(os.threads.pending.front());
    os.threads.pending.clear();
    check();
    // at(0) throws if the check never connected to the server.
    request = server.Requests().at(0);
  }
  std::string request;
  // nullopt when the key is absent from the settings file.
  std::optional<std::string> Stored(const std::string& name) const {
    return os.profile.Get(kIni, "Info", name);
  }
};

struct MainWindowUpdate : ::testing::Test, Harness {};

TEST_F(MainWindowUpdate, YesStartsTheDownloadAndItsFailureIsTold) {
  main->UiLanguage = "en";
  user = [](ui::Form& f) { f.SetModalResult(ui::mrYes); };
  // No archive is hosted, so the signature check passes but the download gets a 404.
  HostUpdate(std::nullopt, Maker().SignatureFile(7, ReleaseArchive()));
  ShowAndCheck(Offer());
  // The request carries the preset SSID "s0".
  EXPECT_EQ(request.substr(0, request.find("\r\n")),
            "GET /_tools/updater2.php?sid=86387&r=6&ssid=s0 HTTP/1.1");
  EXPECT_EQ(Stored("SSID"), "s1&l=en");
  EXPECT_EQ(modal, std::vector<std::string>{"fmDialog"});
  EXPECT_EQ(main->UpdateOffer.DownloadUrl, archiveUrl);
  EXPECT_FALSE(main->lNewVer.Visible());
  // Yes with the box unticked writes no dialog setting.
  EXPECT_EQ(Stored("ShowUpdateDialog"), std::nullopt);

  ASSERT_EQ(os.threads.pending.size(), 1u) << "the download worker";
  os.threads.RunPending();
  const auto& requests = archiveHost->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /of.zip.sig HTTP/1.1")
      << "the check looked for the signature";
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET /of.zip HTTP/1.1");
  // Every check below runs after the failed download worker has finished.
  EXPECT_TRUE(os.shell.started.empty()) << "the download failed: nothing is started";
  EXPECT_TRUE(os.files.directories.empty()) << "nothing is left of it";
  EXPECT_EQ(messages, std::vector<std::string>{i18n::kEnglishTexts.UpdateDownloadFailed});
  EXPECT_TRUE(main->lNewVer.Visible()) << "the link comes back for another try";
}

// The link comes back with the message, and a click on it starts the next try at once,
// while the worker that failed still waits for the message to be closed.
TEST_F(MainWindowUpdate, TheLinkStartsTheNextTryWhileTheFailureIsShown) {
  user = [](ui::Form& f) { f.SetModalResult(ui::mrYes); };
  HostUpdate(std::nullopt, Maker().SignatureFile(7, ReleaseArchive()));
  size_t nextTries = 0;
  // While the failure message is open, the link is clicked; nextTries counts the workers that the
  // click queues. They are then dropped, so RunPending finishes only the failed worker.
  app.OnMessageBox = [&](const std::string&, const std::string&, unsigned) {
    main->lNewVer.UserClick();
    nextTries = os.threads.pending.size();
    os.threads.pending.clear();
    return ui::mb::IdOk;
  };
  ShowAndCheck(Offer());
  os.threads.RunPending();
  EXPECT_EQ(nextTries, 1u);
}

TEST_F(MainWindowUpdate, AGenuineUpdateStartsTheNewProgramToHandOver) {
  main->UiLanguage = "en";
  user = [](ui::Form& f) { f.SetModalResult(ui::mrYes); };
  ShowAndCheck(Offer());
  os.threads.RunPending();
  ASSERT_EQ(os.shell.started.size(), 1u);
  // The started program is the downloaded file, holding the archive's content.
  EXPECT_EQ(os.files.contents[os.shell.started[0].first], "release 7");
  EXPECT_EQ(os.shell.started[0].second,
            "\"C:\\Program Files\\Framix\\\" --hand-off-from=4242 "
            "\"--installed-name=Framix.exe\" --lang=en");
  // No message box on success.
  EXPECT_TRUE(messages.empty());
}

TEST(MainWindowUpdateRefusal, IsToldInTheInterfaceLanguageAndTheLinkComesBack) {
  const std::string archive = ReleaseArchive();
  std::string tampered = archive;
  // Changes the 'r' of "release 7" to 'R', one byte inside the archive, while the signature stays
  // the one made for the original bytes.
  tampered[tampered.find("release 7")] = 'R';
  struct Case {
    const char* name;
    std::string archive;
    std::string signature;
    std::string language;
    std::string message;
  };
  const Case cases[] = {
      {"a byte changed", tampered, Maker().SignatureFile(7, archive), "ru",
       i18n::kRussianTexts.UpdateNotVerified},
      {"another key", archive, update::testing::TestSigner().SignatureFile(7, archive), "en",
       i18n::kEnglishTexts.UpdateNotVerified},
  };
  for (const Case& c : cases) {
    // A fresh harness for each case, so queues, messages and settings don't carry over.
    Harness h;
    h.main->UiLanguage = c.language;
    h.user = [](ui::Form& f) { f.SetModalResult(ui::mrYes); };
    h.HostUpdate(c.archive, c.signature);
    h.ShowAndCheck(h.Offer());
    h.os.threads.RunPending();
    EXPECT_EQ(h.messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_TRUE(h.main->lNewVer.Visible()) << c.name;
    EXPECT_TRUE(h.os.shell.started.empty()) << c.name;
    EXPECT_TRUE(h.os.files.contents.empty()) << c.name << ": nothing is left of the download";
  }
}

// The download would refuse an archive without its signature, and only after the user said
// Yes: the check looks for the signature file and offers nothing without it.
TEST(MainWindowUpdateOffer, NoOfferWithoutAPublishedSignatureForANewerRelease) {
  const std::string archive = ReleaseArchive();
  const std::string genuine = Maker().SignatureFile(7, archive);
  struct Case {
    const char* name;
    std::optional<std::string> signature;
  };
  // Each case publishes something other than a valid signature for release 7: none, a page, a
  // truncated or extended file, or the maker's signature for release 6.
  const Case cases[] = {
      {"none published", std::nullopt},
      {"a page in its place", std::string("<html>not found</html>")},
      {"cut short", genuine.substr(0, 76)},
      {"longer", genuine + "\n"},
      {"for this release", Maker().SignatureFile(6, archive)},
  };
  for (const Case& c : cases) {
    Harness h;
    h.HostUpdate(archive, c.signature);
    h.ShowAndCheck(h.Offer());
    EXPECT_TRUE(h.modal.empty()) << c.name;
    EXPECT_FALSE(h.main->lNewVer.Visible()) << c.name;
    EXPECT_EQ(h.main->UpdateOffer.DownloadUrl, "") << c.name;
    // The default interface language appears as "ru" in the stored SSID.
    EXPECT_EQ(h.Stored("SSID"), "s1&l=ru") << c.name << ": the reply's SSID is kept all the same";
  }
}

TEST_F(MainWindowUpdate, NoWorkerThreadIsToldAndTheLinkStillWorksAfter) {
  // Threads are refused only from inside the dialog, so the check has already run and only the
  // download worker fails to start.
  user = [&](ui::Form& f) {
    os.threads.refuseThreads = true;
    f.SetModalResult(ui::mrYes);
  };
  ShowAndCheck(Offer());
  EXPECT_EQ(messages, std::vector<std::string>{i18n::kRussianTexts.UpdateDownloadFailed});
  EXPECT_TRUE(main->lNewVer.Visible());

  os.threads.refuseThreads = false;
  main->lNewVer.UserClick();
  // After the refused start, a link click queues exactly one worker.
  EXPECT_EQ(os.threads.pending.size(), 1u) << "no download is taken to be running";
}

// A build without the maker's key could install nothing: it asks no one, keeps its SSID and
// says in the About group that updates are off.
TEST(MainWindowUpdateKey, ABuildWithoutAKeyAsksNoOneAndSaysSo) {
  // The case with the key comes first as the control; the window is rebuilt after the key is
  // reset, so it reads the key's absence when it starts.
  for (const bool withKey : {true, false}) {
    Harness h;
    if (!withKey) update::testing::TestUpdateKey().reset();
    h.main = std::make_unique<TfmQvFramix>(h.app, h.os.services);
    h.app.CreateForm(*h.main);
    h.main->Show();
    EXPECT_EQ(h.os.threads.pending.size(), withKey ? 1u : 0u) << "a check started";
    EXPECT_EQ(h.main->lUpdatesOff.Visible(), !withKey);
    // The label's text is set in both cases, even while it is hidden.
    EXPECT_EQ(h.main->lUpdatesOff.Text(), "Эта сборка не обновляется");
    h.os.threads.pending.clear();
    EXPECT_EQ(h.Stored("SSID"), "s0");
  }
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
  // "the close box" shows that Cancel keeps a setting already stored as "1"; "dialog switched off"
  // skips the dialog and leaves "0".
  const Case cases[] = {
      {"No", "", false, ui::mrNo, true, std::nullopt},
      {"No with the box ticked", "", true, ui::mrNo, true, "0"},
      {"the close box", "1", false, ui::mrCancel, true, "1"},
      {"dialog switched off", "0", false, ui::mrNo, false, "0"},
  };
  for (const Case& c : cases) {
    Harness h(c.showUpdateDialog);
    // Ticks the box before the dialog closes, so the answer is read with the box ticked.
    h.user = [&](ui::Form& f) {
      if (c.tick) h.dialog.CheckBox1.SetChecked(true);
      f.SetModalResult(c.result);
    };
    h.ShowAndCheck(h.Offer());
    EXPECT_EQ(h.modal.size(), c.dialogShown ? 1u : 0u) << c.name;
    EXPECT_TRUE(h.main->lNewVer.Visible()) << c.name;
    EXPECT_EQ(h.Stored("ShowUpdateDialog"), c.written) << c.name;
    EXPECT_TRUE(h.os.threads.pending.empty()) << c.name << ": no download";

    // In every case, including those where the dialog is not shown, the link starts one download.
    h.main->lNewVer.UserClick();
    EXPECT_EQ(h.os.threads.pending.size(), 1u) << c.name << ": the link starts the download";
  }
}

TEST_F(MainWindowUpdate, ARefusedDialogWriteKeepsTheYesAndIsTold) {
  // The settings file becomes read-only while the dialog is open, so writing the ticked box fails;
  // the Yes still starts the download, and a message names the file.
  user = [&](ui::Form& f) {
    os.profile.SetReadOnly(kIni, true);
    dialog.CheckBox1.SetChecked(true);
    f.SetModalResult(ui::mrYes);
  };
  ShowAndCheck(Offer());
  EXPECT_EQ(os.threads.pending.size(), 1u) << "the download runs";
  EXPECT_EQ(messages, std::vector<std::string>{std::string("Unable to write to ") + kIni});
  EXPECT_FALSE(main->lNewVer.Visible());
}

TEST_F(MainWindowUpdate, ACheckThatEndsAfterTheWindowClosedTouchesNothing) {
  net::testing::TLoopbackServer server({{{Offer()}}});
  testing::TestMakerHost() = "127.0.0.1:" + std::to_string(server.Port());
  main->Show();
  // The window is destroyed before the check worker runs; the worker's single synchronized call
  // then shows no dialog, yet the SSID is still stored.
  main.reset();
  os.threads.RunPending();
  EXPECT_TRUE(modal.empty());
  EXPECT_EQ(os.threads.synchronized, 1);
  EXPECT_EQ(Stored("SSID"), "s1&l=ru") << "the SSID is still kept";
}

TEST_F(MainWindowUpdate, HomePageLinkAndFeedbackWindow) {
  // The home-page link opens in the shell; the feedback form is shown modally at its own URL.
  main->lAboutLink.UserClick();
  EXPECT_EQ(os.shell.opened, std::vector<std::string>{MakerUrl("/of.html?of=d")});

  main->btnFeedbackClick();
  EXPECT_EQ(form2.WebBrowser1.LocationURL(), MakerUrl("/feedback/?p=of"));
  EXPECT_EQ(modal, std::vector<std::string>{"Form2"});
}

}  // namespace
}  // namespace framix
