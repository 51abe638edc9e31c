#include "update/update_reply.h"

namespace framix::update {

std::vector<std::string> SplitBySeparator(std::string_view Separator, std::string_view Text) {
  std::vector<std::string> pieces;
  if (Separator.empty()) return {std::string(Text)};
  for (size_t at; (at = Text.find(Separator)) != std::string_view::npos;) {
    pieces.emplace_back(Text.substr(0, at));
    Text.remove_prefix(at + Separator.size());
  }
  pieces.emplace_back(Text);
  return pieces;
}

std::string UpdateCheckUrl(std::string_view host, std::string_view ssid) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "http://";
  url += host;
  url += kUpdateQueryPrefix;
  url += std::to_string(ReleaseNumber);
  url += "&ssid=";
  for (const char c : ssid) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#' || c == '%' || c == '\\') {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    } else {
      url += c;
    }
  }
  return url;
}

UpdateReply ReadUpdateReply(std::string_view reply, std::string_view uiLanguage) {
  // A server script commonly ends its output with a line break; it belongs to no field,
  // and the SSID it would end up in is one line of the settings file.
  while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.remove_suffix(1);
  std::string text(reply);
  text += "&l=";
  text += uiLanguage;
  const std::vector<std::string> fields = SplitBySeparator(";", text);
  UpdateReply result;
  if (fields.size() < 3) return result;
  if (fields[0].starts_with(kDownloadScheme)) result.downloadUrl = fields[0];
  result.storeSsid = true;
  result.ssid = fields[2];
  return result;
}

}  // namespace framix::update
