/*
 * Tests how the program reads the user's proxy setting, registers an "open with" verb for JPEG
 * files and tells photo paths apart, each against the fake registry or fake file list. Every proxy
 * case builds its own registry with only the Internet Settings key and the values that case gives.
 * ReadProxySetting is expected to turn them into a TMyProxy. RegisterOpenWithVerb is checked by
 * the values it leaves and by the registry's write count. The path checks compare
 * LowerCaseExtension, HasPhotoExtension and CommandLinePhoto with one table of cases each.
 */
#include "app/shell_integration.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_services.h"

namespace framix {
namespace {

using platform::FakeRegistry;
using platform::RegistryRoot;

// The per-user key both ProxyEnable and ProxyServer are read from; the missing-key test leaves it
// out altogether.
constexpr char kSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

TEST(ReadProxySetting, Cases) {
  struct Case {
    const char* name;
    std::optional<uint32_t> enable;
    std::optional<std::string> server;
    TMyProxy expected;
  };
  // The proxy is on only for ProxyEnable 1. The host is kept only when the server text has a
  // colon, and the port is whatever follows the first colon read as a number, or 0: "p:$1F90"
  // reads $1F90 as hexadecimal, 8080, while "a:1:2" keeps host "a" with port 0.
  const Case cases[] = {
      {"no values", std::nullopt, std::nullopt, {false, "", 0}},
      {"disabled", 0, "proxy.local:8080", {false, "", 0}},
      {"enable 2 is not 1", 2, "proxy.local:8080", {false, "", 0}},
      {"host and port", 1, "proxy.local:8080", {true, "proxy.local", 8080}},
      {"host alone", 1, "proxy.local", {true, "", 0}},
      {"empty server", 1, "", {true, "", 0}},
      {"missing server", 1, std::nullopt, {true, "", 0}},
      {"port not a number keeps host", 1, "proxy.local:80x", {true, "proxy.local", 0}},
      {"split at the first colon only", 1, "a:1:2", {true, "a", 0}},
      {"hexadecimal port", 1, "p:$1F90", {true, "p", 8080}},
      {"per-protocol list is not understood", 1, "http=p:3128;https=q:3129", {true, "http=p", 0}},
  };
  for (const auto& c : cases) {
    // A new registry per case, so no value of an earlier case is read by a later one.
    FakeRegistry registry;
    registry.keys.insert({RegistryRoot::CurrentUser, kSettings});
    if (c.enable) registry.SetDword(RegistryRoot::CurrentUser, kSettings, "ProxyEnable", *c.enable);
    if (c.server)
      registry.values[{RegistryRoot::CurrentUser, kSettings, "ProxyServer"}].text = c.server;
    const TMyProxy proxy = ReadProxySetting(registry);
    EXPECT_EQ(proxy.UseProxy, c.expected.UseProxy) << c.name;
    EXPECT_EQ(proxy.ProxyHost, c.expected.ProxyHost) << c.name;
    EXPECT_EQ(proxy.ProxyPort, c.expected.ProxyPort) << c.name;
  }
}

TEST(ReadProxySetting, MissingKeyMeansNoProxy) {
  FakeRegistry registry;
  EXPECT_FALSE(ReadProxySetting(registry).UseProxy);
}

TEST(RegisterOpenWithVerb, WritesBothKeysOnceAndNeverUpdates) {
  FakeRegistry registry;
  registry.keys.insert({RegistryRoot::ClassesRoot, "jpegfile\\shell"});

  RegisterOpenWithVerb(registry, "C:\\Фото\\Framix.exe", "Фрамикс");
  EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, "jpegfile\\shell\\OpenWithFramix", ""),
            "Фрамикс");
  EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot,
                                "jpegfile\\shell\\OpenWithFramix\\command", ""),
            "\"C:\\Фото\\Framix.exe\" \"%1\"");
  // Two writes: the verb's caption on OpenWithFramix and the quoted command line, with "%1"
  // standing for the file, on its command subkey.
  EXPECT_EQ(registry.writes, 2);

  // A later start, moved and in another language, leaves the registration alone.
  RegisterOpenWithVerb(registry, "D:\\Framix.exe", "Framix");
  // The write count is unchanged, so the second call wrote nothing, not even the same values
  // again.
  EXPECT_EQ(registry.writes, 2);
  EXPECT_EQ(registry.ReadString(RegistryRoot::ClassesRoot, "jpegfile\\shell\\OpenWithFramix", ""),
            "Фрамикс");
}

TEST(RegisterOpenWithVerb, SkippedWithoutJpegShellKeyOrWhenKeysCannotBeCreated) {
  FakeRegistry missingShell;
  RegisterOpenWithVerb(missingShell, "C:\\Framix.exe", "Framix");
  EXPECT_EQ(missingShell.writes, 0);
  EXPECT_TRUE(missingShell.keys.empty());

  FakeRegistry readOnly;
  readOnly.keys.insert({RegistryRoot::ClassesRoot, "jpegfile\\shell"});
  // Key creation fails here, so RegisterOpenWithVerb is expected to write no value at all, though
  // the jpegfile\shell key exists.
  readOnly.failCreate = true;
  RegisterOpenWithVerb(readOnly, "C:\\Framix.exe", "Framix");
  EXPECT_EQ(readOnly.writes, 0);
}

TEST(PhotoPaths, ExtensionRules) {
  struct Case {
    const char* path;
    const char* extension;
    bool photo;
  };
  // The extension is taken from the last dot of the file name, not of the folder: "C:\a.jpg\photo"
  // has none. A name that is only ".jpg" still counts as a photo.
  const Case cases[] = {
      {"C:\\a\\photo.jpg", ".jpg", true},
      {"C:\\a\\PHOTO.JPG", ".jpg", true},
      {"C:\\a\\photo.JpEg", ".jpeg", true},
      {"C:\\a\\photo.jpe", ".jpe", true},
      {"C:\\a\\photo.JFIF", ".jfif", true},
      {"C:\\a\\photo.jp", ".jp", false},
      {"C:\\a\\photo.jfi", ".jfi", false},
      {"C:\\a\\photo.jpgx", ".jpgx", false},
      {"C:\\a\\photo.jpg.txt", ".txt", false},
      {"C:\\a.jpg\\photo", "", false},
      {"C:\\a\\.jpg", ".jpg", true},
      {"photo", "", false},
      {"C:\\Фото.JPG", ".jpg", true},
      {"C:\\a\\photo.ЖПГ", ".ЖПГ", false},  // only ASCII letters are lower-cased
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LowerCaseExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(HasPhotoExtension(c.path), c.photo) << c.path;
  }
}

TEST(PhotoPaths, CommandLineTakesAnExistingPhotoOnly) {
  platform::FakeFiles files;
  files.files = {"C:\\My Photos\\cat.JPG", "C:\\p\\dog.jpeg", "C:\\p\\owl.JPE", "C:\\p\\fox.jfif",
                 "C:\\p\\notes.txt"};
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> photo;
  };
  // The last case gives a text file first, then a photo that exists; the expected result is still
  // none.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"C:\\My Photos\\cat.JPG"}, "C:\\My Photos\\cat.JPG"},
      {{"C:\\p\\dog.jpeg"}, "C:\\p\\dog.jpeg"},
      {{"C:\\p\\owl.JPE"}, "C:\\p\\owl.JPE"},
      {{"C:\\p\\fox.jfif"}, "C:\\p\\fox.jfif"},
      {{"C:\\p\\gone.jfif"}, std::nullopt},
      {{"C:\\p\\notes.txt"}, std::nullopt},
      {{"C:\\p\\gone.jpg"}, std::nullopt},
      {{"C:\\p\\notes.txt", "C:\\My Photos\\cat.JPG"}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandLinePhoto(c.args, files), c.photo) << (c.args.empty() ? "" : c.args[0]);
  }
}

}  // namespace
}  // namespace framix
