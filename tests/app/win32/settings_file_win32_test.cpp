// The main window's templates through the real profile functions, in a folder of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/fake/fake_services.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_services.h"
#include "ui/application.h"

namespace framix {
namespace {

struct SettingsWin32 : ::testing::Test {
  ui::Application app;
  platform::FakeServices fakes;
  platform::Services services{fakes.registry, fakes.files,    fakes.process,
                              fakes.shell,    fakes.dialogs,  platform::Win32Services().profile,
                              fakes.threads,  fakes.downloads};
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
  TfmQvFramix& Start() {
    main.reset();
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
};

TEST_F(SettingsWin32, TemplatesInAnyScriptSurviveARestart) {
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
  ASSERT_EQ(again.TemplateList.size(), 2u);
  EXPECT_EQ(again.ComboBox1.Items(), (std::vector<std::string>{"Custom", "Паспорт (1920x1080px)",
                                                               "证件照 | 3x4 (1920x1080px)"}));
  EXPECT_EQ(again.UiLanguage, "ru");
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
