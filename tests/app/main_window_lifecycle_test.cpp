// What the main window does when it is created, shown and destroyed, and how photos reach
// it: the open button, a drop, the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/photo_window.h"
#include "app/scenario_window.h"
#include "app/scenarios.h"
#include "image/jpeg_fixtures.h"
#include "platform/fake/fake_services.h"
#include "ui/application.h"
#include "update/test_update_key.h"
#include "view/load_pump.h"

namespace framix {
namespace {

using platform::RegistryRoot;

// Fixture for the main window's start-up and photo entry points, on top of FileWindow's fake
// services and message boxes.
struct Lifecycle : window_testing::FileWindow {
  // A build with a key: every first showing starts the update check.
  update::testing::UpdateKeyForTest key{update::PublicKey{}};
  // Scratch files in the test temp folder; TearDown removes them again.
  std::string photo = ::testing::TempDir() + "framix_lifecycle.jpg";
  std::string textFile = ::testing::TempDir() + "framix_lifecycle.txt";

  Lifecycle() : FileWindow("framix-lifecycle") {}

  void SetUp() override {
    FileWindow::SetUp();
    // The non-ASCII folder name has to come through unchanged into the ini path and into the
    // registered command.
    os.process.executablePath = "C:\\Програмы\\Framix\\Framix.exe";
    // The JPEG file type's shell key exists already, so the window has a place to add its verb
    // under.
    os.registry.keys.insert({RegistryRoot::ClassesRoot, "jpegfile\\shell"});
    os.registry.keys.insert({RegistryRoot::CurrentUser,
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"});
    // A proxy is switched on with host:port in one string; creation splits it into MyProxy's host
    // and numeric port.
    os.registry.SetDword(RegistryRoot::CurrentUser,
                         "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                         "ProxyEnable", 1);
    os.registry
        .values[{RegistryRoot::CurrentUser,
                 "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyServer"}]
        .text = "proxy.local:3128";
    // A 40 by 30 photo, which the status bar later reports as " 40x30".
    image::testing::WritePhoto(photo, 40, 30);
    // Two bytes of text: a file that exists but is no JPEG.
    image::testing::WriteFile(textFile, {'n', 'o'});
  }
  void TearDown() override {
    // The window is destroyed before its files are removed and before the error list is checked,
    // so errors from destruction are counted too.
    main.reset();
    std::remove(photo.c_str());
    std::remove(textFile.c_str());
    EXPECT_EQ(errors, std::vector<std::string>{});
    FileWindow::TearDown();
  }
  // Each call shows a window with the services as they are set at that moment.
  TfmQvFramix& Start() { return ShowWindow(); }
};

TEST_F(Lifecycle, CreationSetsUpTheWindowInOrder) {
  TfmQvFramix& w = Start();
  EXPECT_TRUE(w.MyProxy.UseProxy);
  EXPECT_EQ(w.MyProxy.ProxyHost, "proxy.local");
  EXPECT_EQ(w.MyProxy.ProxyPort, 3128);
  EXPECT_TRUE(w.AcceptFiles());
  EXPECT_EQ(w.Settings.Path(), "C:\\Програмы\\Framix\\Framix.ini");
  EXPECT_EQ(w.TemplateList.size(), 12u) << "the ready templates of a first start";
  EXPECT_EQ(w.ComboBox1.Items().size(), 13u);
  // The verb is registered after the language is applied: it carries the language's text.
  EXPECT_EQ(
      os.registry.ReadString(RegistryRoot::ClassesRoot, "jpegfile\\shell\\OpenWithFramix", ""),
      "Фрамикс");
  // Both the executable path and %1 are quoted, so paths with spaces survive the shell.
  EXPECT_EQ(os.registry.ReadString(RegistryRoot::ClassesRoot,
                                   "jpegfile\\shell\\OpenWithFramix\\command", ""),
            "\"C:\\Програмы\\Framix\\Framix.exe\" \"%1\"");
  EXPECT_TRUE(w.View.PhotoBitmap.Empty());
  EXPECT_FALSE(w.Crop.Frame.Exists);
  // The frame does not exist yet, but it already has a view rectangle from (20, 20) to (300, 100),
  // ready for the first photo.
  EXPECT_EQ(w.Crop.Frame.ViewRect.Left, 20);
  EXPECT_EQ(w.Crop.Frame.ViewRect.Top, 20);
  EXPECT_EQ(w.Crop.Frame.ViewRect.Right, 300);
  EXPECT_EQ(w.Crop.Frame.ViewRect.Bottom, 100);
  EXPECT_TRUE(w.Panel3.DoubleBuffered);

  main.reset();  // destruction stops accepting files and writes nothing
  // The write count stays at two, the verb's text and its command: destruction adds none.
  EXPECT_EQ(os.registry.writes, 2);
}

// Every extension of the JPEG file type, whose "Open with Framix" verb starts the program
// with the photo, in any letter case.
TEST_F(Lifecycle, CommandLineOpensAnExistingPhotoOnly) {
  // The other extensions, one of them in upper case, each holding a real photo.
  const std::string copies[] = {::testing::TempDir() + "framix_lifecycle.jpeg",
                                ::testing::TempDir() + "framix_lifecycle.JPE",
                                ::testing::TempDir() + "framix_lifecycle.jfif"};
  for (const std::string& copy : copies) image::testing::WritePhoto(copy, 40, 30);
  struct Case {
    std::string path;
    bool opens;
  };
  const Case cases[] = {
      {photo, true},     {copies[0], true}, {copies[1], true},
      {copies[2], true}, {textFile, false}, {photo + ".missing.jpg", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The set of existing files is reset before every case.
    os.files.files = {photo, textFile, copies[0], copies[1], copies[2]};
    // An empty path gives a command line with the program name only.
    os.process.commandLine = c.path.empty() ? "Framix.exe" : "Framix.exe \"" + c.path + "\"";
    TfmQvFramix& w = Start();
    // The photo is decoded on the fake worker threads; this runs that load to its end before the
    // results are checked.
    view::testing::FinishLoading(os.threads, w.View);
    EXPECT_EQ(w.View.PhotoLoaded, c.opens) << c.path;
    EXPECT_EQ(w.OpenDialog1.FileName, c.opens ? c.path : "") << c.path;
    // With nothing opened, the caption stays the Russian title.
    EXPECT_EQ(w.Caption(), c.opens ? c.path : "Фрамикс") << c.path;
  }
  for (const std::string& copy : copies) std::remove(copy.c_str());
}

// Started by an update's hand-off, the program clears the update folder away beside the
// update check.
TEST_F(Lifecycle, AfterAnUpdateTheUpdateFolderIsClearedAway) {
  const std::string folder = os.files.tempFolder + "FramixUpdate-0a1b2c3d";
  os.files.directories = {folder, folder + "\\Framix"};
  os.files.contents[folder + "\\Framix\\Framix.exe"] = "program";
  // The hand-off names the update folder in a single quoted argument, and no photo is opened.
  os.process.commandLine = "Framix.exe \"--after-update=" + folder + "\"";
  TfmQvFramix& w = Start();
  EXPECT_FALSE(w.View.PhotoLoaded);
  // Two tasks are queued on the fake workers: one clears the folder, the other is the update
  // check.
  EXPECT_EQ(os.threads.pending.size(), 2u) << "the clearing and the update check";
  // Running them removes the folder, its subfolder and the copied program alike.
  os.threads.RunPending();
  EXPECT_TRUE(os.files.directories.empty());
  EXPECT_TRUE(os.files.contents.empty());
}

TEST_F(Lifecycle, DropOpensTheFirstFileWhenItIsAJpeg) {
  TfmQvFramix& w = Start();
  // Only the first dropped file counts: here it is text, so the photo after it is ignored.
  w.UserDropFiles({textFile, photo});
  EXPECT_FALSE(w.View.PhotoLoaded) << "a text file first: nothing opens";

  for (const char* name : {"FRAMIX_DROP.JPEG", "framix_drop.jpe", "Framix_Drop.JFif"}) {
    const std::string renamed = ::testing::TempDir() + name;
    // The photo is renamed to each extension and case, then renamed back, so the next pass and
    // TearDown find it under its old name.
    std::rename(photo.c_str(), renamed.c_str());
    w.UserDropFiles({renamed, textFile});
    view::testing::FinishLoading(os.threads, w.View);
    EXPECT_TRUE(w.View.PhotoLoaded) << name;
    EXPECT_EQ(w.OpenDialog1.FileName, renamed) << name;
    EXPECT_EQ(w.Caption(), renamed) << name;
    std::rename(renamed.c_str(), photo.c_str());
  }

  // A long path is taken whole, not cut short and then ignored.
  const std::string longName = ::testing::TempDir() + std::string(260, 'x') + ".jpg";
  w.UserDropFiles({longName});
  EXPECT_EQ(w.OpenDialog1.FileName, longName);
}

TEST_F(Lifecycle, OpenButtonLoadsWhatTheDialogReturns) {
  TfmQvFramix& w = Start();
  // The fake dialog has no answer yet, so this click is a cancelled dialog.
  w.btnOpen.UserClick();  // cancelled
  EXPECT_FALSE(w.View.PhotoLoaded);
  ASSERT_EQ(os.dialogs.filters.size(), 1u);
  EXPECT_EQ(os.dialogs.filters[0], "JPEG (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif");

  os.dialogs.answer = photo;
  w.btnOpen.UserClick();
  view::testing::FinishLoading(os.threads, w.View);
  EXPECT_TRUE(w.View.PhotoLoaded);
  EXPECT_EQ(w.OpenDialog1.FileName, photo);
  // Panel 0 shows the photo's size with a leading space.
  EXPECT_EQ(w.StatusBar1.Panels()[0].text, " 40x30");
  w.btnOpen.UserClick();
  // The third click starts the dialog from the name just opened.
  EXPECT_EQ(os.dialogs.initialNames.back(), photo) << "the dialog starts from the last name";
}

TEST_F(Lifecycle, AnEmptyDroppedPhotoSaysSo) {
  TfmQvFramix& w = Start();
  const std::string empty = ::testing::TempDir() + "framix_empty.jpg";
  image::testing::WriteFile(empty, {});
  w.UserDropFiles({empty});
  // The message names only the file, not its folder, and the remembered name is still updated
  // although nothing loads.
  EXPECT_EQ(boxes, std::vector<std::string>{"Не удалось открыть «framix_empty.jpg»: файл пуст."});
  EXPECT_EQ(w.OpenDialog1.FileName, empty);
  EXPECT_FALSE(w.View.PhotoLoaded);
  std::remove(empty.c_str());
}

// "Open with" on a damaged photo: the showing says why, and the update check still starts,
// as on every first showing.
TEST_F(Lifecycle, ABrokenCommandLinePhotoSaysWhyAndTheCheckStillStarts) {
  // Drives scenario scripts through this fixture's window and services.
  window_testing::ScenarioWindow driver(*this);
  for (const scenarios::Refused& damaged :
       {scenarios::EmptyFile("framix empty.jpg"), scenarios::HugeHeader("framix huge.jpg")}) {
    SCOPED_TRACE(damaged.file.name);
    // The queue length before each scenario, so that exactly one new task, the update check, can
    // be counted.
    const size_t started = os.threads.pending.size();
    scenarios::Play(scenarios::ADamagedPhotoOnTheCommandLine(damaged), driver);
    EXPECT_EQ(os.threads.pending.size(), started + 1) << "the update check was started";
  }
}

}  // namespace
}  // namespace framix
