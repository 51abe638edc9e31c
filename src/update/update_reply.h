#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framix::update {

// The release number of this build, sent with every update check. A release build is told
// its number (FRAMIX_RELEASE_NUMBER, scripts/release), so that it is the number its archive
// is signed for.
#if defined(FRAMIX_RELEASE_NUMBER)
inline constexpr int ReleaseNumber = FRAMIX_RELEASE_NUMBER;
#else
inline constexpr int ReleaseNumber = 6;
#endif
inline constexpr std::string_view kUpdateQueryPrefix = "/_tools/updater2.php?sid=86387&r=";
// Only plain-HTTP addresses are offered, compared with case.
inline constexpr std::string_view kDownloadScheme = "http://";

// The pieces of Text between occurrences of Separator, in order: n separators give n + 1
// pieces, nothing is trimmed, and an empty text gives one empty piece.
std::vector<std::string> SplitBySeparator(std::string_view Separator, std::string_view Text);

// "http://" + host + the update query with ReleaseNumber and the stored SSID. Bytes of the
// SSID that would end or split the request line (controls, blanks, DEL, "#", non-ASCII) or
// reach the server as something else ("%" would start an escape, and the HTTP client
// turns "\" into "/") are percent-encoded; "&" and "=" stay, since the language rides
// inside the SSID.
std::string UpdateCheckUrl(std::string_view host, std::string_view ssid);

// What one reply of the endpoint means.
struct UpdateReply {
  bool storeSsid = false;  // the reply had at least three fields
  std::string ssid;
  std::string downloadUrl;  // empty unless the first field is an http:// address
};

// Appends "&l=" + language to the reply text before splitting it at ";", so with exactly
// three fields the language lands in the SSID that the next check sends back. Line breaks
// at the end of the reply are dropped first; any other byte stays in its field.
UpdateReply ReadUpdateReply(std::string_view reply, std::string_view uiLanguage);

}  // namespace framix::update
