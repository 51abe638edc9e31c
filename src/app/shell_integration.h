#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/registry.h"

namespace framix {

// The system's web proxy setting, read once when the main window is created; the update
// check connects through it.
struct TMyProxy {
  bool UseProxy = false;
  std::string ProxyHost;
  int32_t ProxyPort = 0;
};

// Reads "ProxyEnable" and "ProxyServer" of the user's Internet Settings. "host:port" is
// split at its first colon; a per-protocol list is not understood.
TMyProxy ReadProxySetting(platform::Registry& registry);

// Adds "OpenWithFramix" under jpegfile\shell, once: an existing registration is left as
// it is, even when the executable has moved. Nothing happens when the JPEG file class has
// no shell key. Written to the user's own classes, which a standard user may change.
void RegisterOpenWithVerb(platform::Registry& registry, const std::string& executablePath,
                          const std::string& verbText);

// The file name's extension from its last "." on, lower-cased over ASCII letters only;
// empty when the file name has no dot.
std::string LowerCaseExtension(std::string_view path);

// Whether the file name has an extension of the JPEG file type, in any letter case: ".jpg",
// ".jpeg", ".jpe" or ".jfif", all of which Windows opens with the "Open with Framix" verb. A
// dropped file is opened on this test alone, without an existence test.
bool HasPhotoExtension(std::string_view path);

// The photo named by the first command-line argument: an existing file with a photo
// extension only.
std::optional<std::string> CommandLinePhoto(const std::vector<std::string>& args,
                                            platform::Files& files);

}  // namespace framix
