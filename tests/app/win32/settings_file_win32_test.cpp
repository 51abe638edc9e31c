// The main window's templates through the real profile functions, in a folder of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/test_maker_host.h"
#include "net/loopback_server.h"
#include "platform/fake/fake_services.h"
#include "platform/file_size_limit.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_services.h"
#include "ui/application.h"
#include "update/test_update_key.h"

namespace framix {
namespace {

struct SettingsWin32 : ::testing::Test {
  // A build with a key, whose first showing starts the update check.
  update::testing::UpdateKeyForTest key{update::PublicKey{}};
  ui::Application app;
  platform::FakeServices fakes;
  platform::Services services{fakes.registry, fakes.files,   fakes.process,
                              fakes.shell,    fakes.dialogs, platform::Win32Services().profile,
                              fakes.threads};
  std::unique_ptr<TfmQvFramix> main;
  std::vector<std::string> boxes;
  std::string folder;
  std::wstring ini;

  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = platform::Narrow(temp) + "framix_settings_Папка";
    CreateDirectoryW(platform::Widen(folder).c_str(), nullptr);
    ini = platform::Widen(folder + "\\Framix.ini");
    DeleteFileW(ini.c_str());
    fakes.process.executablePath = folder + "\\Framix.exe";
    app.OnMessageBox = [this](const std::string& text, const std::string&, unsigned) {
      boxes.push_back(text);
      return ui::mb::IdOk;
    };
  }
  void TearDown() override {
    main.reset();
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(ini.c_str());
    RemoveDirectoryW(platform::Widen(folder).c_str());
  }
  // A folder without a settings file is a first start, with the ready templates; unless a
  // test asks for that, the file has a list the user emptied (UTF-16, as the program writes).
  bool firstStart = false;
  TfmQvFramix& Start() {
    main.reset();
    if (!firstStart && GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES) {
      const std::wstring text = L"\xFEFF[Sizes]\r\nSizesCount=0\r\n";
      std::ofstream(ini.c_str(), std::ios::binary)
          .write(reinterpret_cast<const char*>(text.data()),
                 static_cast<std::streamsize>(text.size() * sizeof(wchar_t)));
    }
    main = std::make_unique<TfmQvFramix>(app, services);
    app.CreateForm(*main);
    return *main;
  }
  void AddTemplate(const std::string& name) {
    main->Edit1.UserType(name);
    main->SpeedButton2.UserClick();
  }
  std::string Bytes() const {
    std::ifstream in(ini.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Starts the window and lets its update check run against a server that sends `body`.
  void CheckForUpdate(const std::string& body) {
    net::testing::TLoopbackServer server({{{"HTTP/1.1 200 OK\r\nContent-Length: " +
                                            std::to_string(body.size()) + "\r\n\r\n" + body}}});
    testing::TestMakerHost() = "127.0.0.1:" + std::to_string(server.Port());
    Start().Show();
    fakes.threads.RunPending();
    testing::TestMakerHost() = "127.0.0.1:9";
  }
  std::wstring IniText() const {
    const std::string bytes = Bytes();
    if (bytes.size() < 2) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  }
};

// The server's reply reaches the settings file as the SSID; the profile functions would
// write its line breaks as lines of their own.
TEST_F(SettingsWin32, AnUpdateReplyNeverWritesSettingsLines) {
  Start();
  AddTemplate("Mine");
  CheckForUpdate(
      "http://h.example/of.zip;7;s1\r\nLang=en\r\nShowUpdateDialog=0\r\n[Sizes]\r\n"
      "SizesCount=2\r\nSize2=1|1|true|85|_x|Injected|px|300");
  const std::wstring text = IniText();
  EXPECT_EQ(text.find(L"Injected"), std::wstring::npos);
  EXPECT_EQ(text.find(L"Lang=en"), std::wstring::npos);
  EXPECT_EQ(text.find(L"ShowUpdateDialog"), std::wstring::npos);
  EXPECT_EQ(text.find(L"SSID"), std::wstring::npos) << "the hostile SSID is not stored";

  TfmQvFramix& again = Start();
  EXPECT_EQ(again.UiLanguage, "ru");
  EXPECT_TRUE(again.InfoSettings.ShowUpdateDialog);
  ASSERT_EQ(again.TemplateList.size(), 1u);
  EXPECT_EQ(again.TemplateList[0].Name, "Mine");
}

// A reply that merely ends in a line break keeps its SSID whole, start after start, and the
// file does not grow.
TEST_F(SettingsWin32, AReplyEndingInALineBreakStoresItsSsidOnce) {
  CheckForUpdate("https://h.example/of.zip;7;s1\r\n");
  const std::string once = Bytes();
  CheckForUpdate("https://h.example/of.zip;7;s1\r\n");
  EXPECT_EQ(Bytes(), once);
  EXPECT_EQ(Start().InfoSettings.SSID, "s1&l=ru");
  EXPECT_EQ(IniText().find(L"&l=ru\r\n&l=ru"), std::wstring::npos);
}

// More templates than one call of the profile functions may take: all of them come back.
TEST_F(SettingsWin32, ATemplateSectionBeyondTheSystemsLimitSurvivesARestart) {
  TfmQvFramix& w = Start();
  for (int i = 1; i < 1500; ++i) {
    TMyItem item;
    item.Width = 1920;
    item.Height = 1080;
    item.Quality = 85;
    item.Suffix = "_croped";
    item.Name = "Шаблон №" + std::to_string(i);
    item.UnitCode = "px";
    item.Dpi = 300;
    w.TemplateList.push_back(item);
  }
  AddTemplate("Последний");
  ASSERT_TRUE(boxes.empty()) << boxes.front();

  TfmQvFramix& again = Start();
  ASSERT_EQ(again.TemplateList.size(), 1500u);
  EXPECT_EQ(again.TemplateList[0].Name, "Шаблон №1");
  EXPECT_EQ(again.TemplateList[1498].Name, "Шаблон №1499");
  EXPECT_EQ(again.TemplateList[1499].Name, "Последний");
}

// Under Wine only in the test run started under a file size limit. The settings file lies
// just under it, so every write that makes it longer runs into a full disk: the background
// check's SSID goes silently, "+" says so, and the file stays byte for byte with every
// template in it.
TEST_F(SettingsWin32, AWriteOverTheFileSizeLimitLeavesTheSettingsFileWhole) {
  const platform::testing::FileSizeLimit limit;
  if (!limit.Bytes()) GTEST_SKIP() << "no file size limit can be set here";
  std::wstring text = L"[Info]\r\nLang=ru\r\n[Sizes]\r\nSizesCount=399\r\n";
  for (int i = 1; i <= 399; ++i) {
    text += L"Size" + std::to_wstring(i) + L"=1920|1080|true|85|_croped|Шаблон №" +
            std::to_wstring(i) + L"|px|300\r\n";
  }
  text += L"[Padding]\r\n";
  // UTF-16 after its byte-order mark, ending 40 bytes under the limit.
  const size_t characters = (static_cast<size_t>(*limit.Bytes()) - 40 - 2) / 2;
  for (int n = 1; text.size() < characters; ++n) {
    const std::wstring name = L"P" + std::to_wstring(n) + L"=";
    const size_t left = characters - text.size() - name.size() - 2;
    text += name + std::wstring(std::min<size_t>(left, 2000), L'x') + L"\r\n";
  }
  ASSERT_EQ(text.size(), characters);
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  std::ofstream(ini.c_str(), std::ios::binary) << bytes;
  ASSERT_TRUE(Bytes() == bytes);

  CheckForUpdate("https://h.example/of.zip;7;" + std::string(3000, 's'));
  EXPECT_TRUE(boxes.empty()) << "the background write stays silent";
  EXPECT_TRUE(Bytes() == bytes) << "the SSID cut the file";

  ASSERT_EQ(main->TemplateList.size(), 399u);
  AddTemplate("На полный диск");
  EXPECT_EQ(boxes, std::vector<std::string>{"Unable to write to " + folder + "\\Framix.ini"});
  EXPECT_TRUE(Bytes() == bytes) << "the template list cut the file";

  TfmQvFramix& again = Start();
  ASSERT_EQ(again.TemplateList.size(), 399u);
  EXPECT_EQ(again.TemplateList.back().Name, "Шаблон №399");
}

TEST_F(SettingsWin32, TemplatesInAnyScriptSurviveARestart) {
  firstStart = true;
  Start();
  EXPECT_EQ(GetFileAttributesW(ini.c_str()), INVALID_FILE_ATTRIBUTES) << "starting writes nothing";
  AddTemplate("Паспорт");
  AddTemplate("证件照 | 3x4");
  EXPECT_NE(GetFileAttributesW(ini.c_str()), INVALID_FILE_ATTRIBUTES)
      << "created beside the executable";
  EXPECT_EQ(Bytes().substr(0, 2), "\xFF\xFE");
  const std::wstring chinese = L"证件照 | 3x4";
  EXPECT_NE(
      Bytes().find(std::string(reinterpret_cast<const char*>(chinese.data()), chinese.size() * 2)),
      std::string::npos)
      << "the name is in the file as UTF-16";

  TfmQvFramix& again = Start();
  ASSERT_EQ(again.TemplateList.size(), 14u) << "the first start's ready ones, and the two added";
  const std::vector<std::string>& items = again.ComboBox1.Items();
  EXPECT_EQ(std::vector<std::string>(items.end() - 2, items.end()),
            (std::vector<std::string>{"Паспорт (1920x1080px)", "证件照 | 3x4 (1920x1080px)"}));
  EXPECT_EQ(again.UiLanguage, "ru");
}

TEST_F(SettingsWin32, TheOptionsOfTheLastCloseSurviveARestart) {
  TfmQvFramix& w = Start();
  w.rbCentimetre.UserClick();
  w.neWidth.UserType("10");
  w.neHeight.UserType("15");
  w.eSufix.UserType("_печать");
  w.seCompressionQuality.UserType("97");
  w.Close();
  EXPECT_NE(IniText().find(L"[Options]"), std::wstring::npos);

  TfmQvFramix& again = Start();
  EXPECT_TRUE(again.rbCentimetre.Checked());
  EXPECT_EQ(again.neWidth.Value(), 10);
  EXPECT_EQ(again.neHeight.Value(), 15);
  EXPECT_EQ(again.eSufix.Text(), "_печать");
  EXPECT_EQ(again.seCompressionQuality.Value(), 97);
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

TEST_F(SettingsWin32, CodePageFileLoadsUnderEachLocale) {
  // The Russian run (code page 1251) reads Cyrillic bytes; the Western one (1252) its own.
  const bool russian = GetACP() == 1251;
  const std::string ansiName = russian ? "\xCF\xE0\xF1\xEF\xEE\xF0\xF2" : "Caf\xE9";
  const std::string name = russian ? "Паспорт" : "Café";
  std::ofstream(ini.c_str(), std::ios::binary)
      << "[Info]\r\nLang=ru\r\nCroped=12\r\n[Sizes]\r\nSizesCount=1\r\nSize1=3"
      << (russian ? "," : ".") << "5|4,5|true|85|_p|" << ansiName << "|cm|300\r\n";

  TfmQvFramix& w = Start();
  ASSERT_EQ(w.TemplateList.size(), 1u);
  EXPECT_EQ(w.TemplateList[0].Name, name);
  EXPECT_EQ(w.TemplateList[0].Width, 3.5);
  EXPECT_EQ(w.TemplateList[0].Height, 4.5) << "the other separator still loads";
  EXPECT_EQ(w.InfoSettings.Croped, 12);

  AddTemplate("证件照");
  TfmQvFramix& again = Start();
  ASSERT_EQ(again.TemplateList.size(), 2u);
  EXPECT_EQ(again.TemplateList[0].Name, name);
  EXPECT_EQ(again.TemplateList[1].Name, "证件照");
  EXPECT_EQ(again.InfoSettings.Croped, 12);
}

TEST_F(SettingsWin32, ARefusedWriteShowsTheErrorAndTheTemplateStays) {
  TfmQvFramix& w = Start();
  AddTemplate("Kept");
  const std::string before = Bytes();
  // Root ignores folder permissions under Wine; a file held open without sharing is
  // refused to the profile functions just the same.
  HANDLE lock = CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  AddTemplate("Refused");
  CloseHandle(lock);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Unable to write to " + folder + "\\Framix.ini");
  EXPECT_EQ(w.TemplateList.size(), 2u);
  EXPECT_EQ(w.ComboBox1.Items().back(), "Refused (1920x1080px)");
  EXPECT_EQ(w.ComboBox1.ItemIndex(), 2);
  EXPECT_EQ(Bytes(), before) << "the file is as it was";
}

TEST_F(SettingsWin32, AReadOnlyOlderFileIsNeitherConvertedNorWritten) {
  const std::string ansi = "[Info]\r\nLang=en\r\n[Sizes]\r\nSizesCount=0\r\n";
  std::ofstream(ini.c_str(), std::ios::binary) << ansi;
  ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
  TfmQvFramix& w = Start();
  AddTemplate("Refused");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Unable to write to " + folder + "\\Framix.ini");
  EXPECT_EQ(w.TemplateList.size(), 1u) << "kept for this session";
  EXPECT_EQ(Bytes(), ansi);
  EXPECT_EQ(GetFileAttributesW(ini.c_str()) & ~DWORD{FILE_ATTRIBUTE_ARCHIVE},
            DWORD{FILE_ATTRIBUTE_READONLY});
}

}  // namespace
}  // namespace framix
