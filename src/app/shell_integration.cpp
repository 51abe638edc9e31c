/*
 * Reads the user's proxy setting from the registry, adds an Explorer verb for JPEG files once, and
 * decides which paths count as photos by their extension alone. HasPhotoExtension builds on
 * LowerCaseExtension, and CommandLinePhoto adds to that test a check that the first argument's
 * file exists.
 */
#include "app/shell_integration.h"

#include "format/number_format.h"

namespace framix {
namespace {

constexpr char kInternetSettings[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr char kJpegShell[] = "jpegfile\\shell";
constexpr char kVerbKey[] = "jpegfile\\shell\\OpenWithFramix";
constexpr char kVerbCommandKey[] = "jpegfile\\shell\\OpenWithFramix\\command";

// The proxy's port as people type it into the Internet settings: optional blanks, then an
// integer as format::ParseInteger reads it.
std::optional<int32_t> PortNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::nullopt : format::ParseInteger(text.substr(start));
}

}  // namespace

TMyProxy ReadProxySetting(platform::Registry& registry) {
  using platform::RegistryRoot;
  TMyProxy proxy;
  // With the key missing, or ProxyEnable anything but 1, the default (no proxy, empty host, port
  // 0) is returned.
  if (!registry.KeyExists(RegistryRoot::CurrentUser, kInternetSettings)) return proxy;
  if (registry.ReadDword(RegistryRoot::CurrentUser, kInternetSettings, "ProxyEnable").value_or(0) !=
      1) {
    return proxy;
  }
  proxy.UseProxy = true;
  const std::string server =
      registry.ReadString(RegistryRoot::CurrentUser, kInternetSettings, "ProxyServer").value_or("");
  // "host:8080" gives host "host" and port 8080; a server without a colon leaves the host empty
  // though UseProxy is set, and a port that does not parse leaves ProxyPort at 0.
  const size_t colon = server.find(':');
  if (colon != std::string::npos) {
    proxy.ProxyHost = server.substr(0, colon);
    if (auto port = PortNumber(std::string_view(server).substr(colon + 1))) proxy.ProxyPort = *port;
  }
  return proxy;
}

void RegisterOpenWithVerb(platform::Registry& registry, const std::string& executablePath,
                          const std::string& verbText) {
  using platform::RegistryRoot;
  if (!registry.KeyExists(RegistryRoot::ClassesRoot, kJpegShell)) return;
  if (registry.KeyExists(RegistryRoot::ClassesRoot, kVerbCommandKey)) return;
  // The command is written only after the verb's name was written, so a failed first write leaves
  // no command without its verb.
  if (!registry.WriteString(RegistryRoot::UserClasses, kVerbKey, "", verbText)) return;
  registry.WriteString(RegistryRoot::UserClasses, kVerbCommandKey, "",
                       "\"" + executablePath + "\" \"%1\"");
}

std::string LowerCaseExtension(std::string_view path) {
  // The last dot or path separator decides: in "C:\a.b\photo" it is the backslash, so the name has
  // no extension and the result is empty.
  const size_t dot = path.find_last_of(".\\/:");
  if (dot == std::string_view::npos || path[dot] != '.') return {};
  std::string ext(path.substr(dot));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

bool HasPhotoExtension(std::string_view path) {
  const std::string ext = LowerCaseExtension(path);
  return ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif";
}

std::optional<std::string> CommandLinePhoto(const std::vector<std::string>& args,
                                            platform::Files& files) {
  if (args.empty()) return std::nullopt;
  const std::string& path = args.front();
  if (!HasPhotoExtension(path) || !files.FileExists(path)) return std::nullopt;
  return path;
}

}  // namespace framix
