/*
 * Checks two registry uses against Wine's registry. RegisterOpenWithVerb adds an OpenWithFramix
 * verb under the user's jpegfile class only once that class has a shell key, and it keeps an
 * existing command. ReadProxySetting turns ProxyEnable and ProxyServer into a TMyProxy with the
 * host and port apart. The fixture deletes the user's jpegfile tree in SetUp and TearDown.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "app/shell_integration.h"
#include "platform/win32/win32_services.h"

namespace framix {
namespace {

// Runs against Wine's real registry. Each test removes what it made, before and after.
struct Win32RegistryTest : ::testing::Test {
  platform::Registry& registry = platform::Win32Services().registry;
  static void DeleteUserJpegFile() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\jpegfile"); }
  void SetUp() override { DeleteUserJpegFile(); }
  void TearDown() override { DeleteUserJpegFile(); }
};

std::wstring ReadDefault(HKEY root, const wchar_t* path) {
  wchar_t value[512] = {};
  DWORD size = sizeof(value);
  if (RegGetValueW(root, path, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"<none>";
  return value;
}

TEST_F(Win32RegistryTest, VerbIsRegisteredOnceWhereTheUserCanWrite) {
  // HKEY_CLASSES_ROOT also shows machine-wide classes, so a jpegfile\shell there would make the
  // first check meaningless; the test is skipped instead.
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"jpegfile\\shell", 0, KEY_READ, nullptr) == ERROR_SUCCESS) {
    GTEST_SKIP() << "this prefix already has a machine-wide jpegfile\\shell";
  }
  RegisterOpenWithVerb(registry, "C:\\Програмы\\Framix.exe", "Фрамикс");
  EXPECT_EQ(ReadDefault(HKEY_CURRENT_USER, L"Software\\Classes\\jpegfile\\shell\\OpenWithFramix"), L"<none>")
      << "nothing is written without the JPEG class's shell key";

  HKEY shell;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\jpegfile\\shell", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &shell, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(shell);

  RegisterOpenWithVerb(registry, "C:\\Програмы\\Framix.exe", "Фрамикс");
  EXPECT_EQ(ReadDefault(HKEY_CURRENT_USER, L"Software\\Classes\\jpegfile\\shell\\OpenWithFramix"), L"Фрамикс");
  EXPECT_EQ(ReadDefault(HKEY_CURRENT_USER, L"Software\\Classes\\jpegfile\\shell\\OpenWithFramix\\command"),
            L"\"C:\\Програмы\\Framix.exe\" \"%1\"");

  // A second registration with another path and name leaves the command already there.
  RegisterOpenWithVerb(registry, "D:\\Framix.exe", "Framix");
  EXPECT_EQ(ReadDefault(HKEY_CURRENT_USER, L"Software\\Classes\\jpegfile\\shell\\OpenWithFramix\\command"),
            L"\"C:\\Програмы\\Framix.exe\" \"%1\"");
}

TEST_F(Win32RegistryTest, ProxySettingIsReadFromInternetSettings) {
  const wchar_t* path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Keep whatever the prefix had, and put it back.
  DWORD oldEnable = 0, size = sizeof(oldEnable);
  // The prefix's own ProxyEnable is kept so it can be restored.
  const bool hadEnable = RegQueryValueExW(key, L"ProxyEnable", nullptr, nullptr,
                                          reinterpret_cast<BYTE*>(&oldEnable), &size) == ERROR_SUCCESS;
  DWORD enable = 1;
  RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<BYTE*>(&enable), sizeof(enable));
  const wchar_t server[] = L"proxy.example:8080";
  // sizeof counts the terminating null, which REG_SZ data includes.
  RegSetValueExW(key, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server), sizeof(server));

  const TMyProxy proxy = ReadProxySetting(registry);

  // Cleanup runs before the checks, which look only at the copy already read.
  RegDeleteValueW(key, L"ProxyServer");
  if (hadEnable) {
    RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<BYTE*>(&oldEnable), sizeof(oldEnable));
  } else {
    RegDeleteValueW(key, L"ProxyEnable");
  }
  RegCloseKey(key);

  EXPECT_TRUE(proxy.UseProxy);
  EXPECT_EQ(proxy.ProxyHost, "proxy.example");
  EXPECT_EQ(proxy.ProxyPort, 8080);
}

}  // namespace
}  // namespace framix
