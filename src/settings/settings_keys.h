#pragma once

#include <string>

// Every section and key of Framix.ini, in one place. The names are those of the files users
// and older versions of the program have: they never change.
namespace framix::settings::keys {

// [Info]: the count of saved photos, the choices (the frame going on through a series, what
// a crop keeps of the photo's metadata), the language and the update's SSID.
inline constexpr const char* kInfo = "Info";
inline constexpr const char* kCroped = "Croped";
inline constexpr const char* kShowUpdateDialog = "ShowUpdateDialog";
inline constexpr const char* kSsid = "SSID";
inline constexpr const char* kLang = "Lang";
inline constexpr const char* kFrameTravels = "FrameTravels";
inline constexpr const char* kMetadata = "Metadata";

// [Options]: the size options as the window was last closed with them: a template line of
// the boxes (as [Sizes] has them), the unit, the template chosen and the guide drawn.
inline constexpr const char* kOptions = "Options";
inline constexpr const char* kLastOptions = "Last";
inline constexpr const char* kUnit = "Unit";
inline constexpr const char* kTemplate = "Template";
inline constexpr const char* kGuides = "Guides";

// [Sizes]: the templates, "SizesCount" of them in "Size1", "Size2" …
inline constexpr const char* kSizes = "Sizes";
inline constexpr const char* kSizesCount = "SizesCount";
inline std::string TemplateKey(size_t n) {
  return "Size" + std::to_string(n);
}

}  // namespace framix::settings::keys
