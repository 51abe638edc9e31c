/*
 * Keeps header lines in the order they arrive and writes them back out. AddLine either splits a
 * raw line at its first colon or folds a continuation into the previous entry. Values returns the
 * first entry whose name matches, ignoring ASCII case, and Text joins the entries as CR LF lines.
 */
#include "net/header_list.h"

#include "format/ascii_case.h"

namespace framix::net {
namespace {

bool IsBlank(char c) {
  // The cast to unsigned char keeps bytes of 0x80 and above from counting as blank.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

void THeaderList::Add(std::string name, std::string value) {
  entries_.push_back({std::move(name), std::move(value)});
}

void THeaderList::AddLine(std::string_view line) {
  // A leading space or tab folds into the last entry, but on an empty list the line is parsed as a
  // header of its own.
  if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !entries_.empty()) {
    const std::string_view more = Trim(line);
    if (more.empty()) return;
    std::string& value = entries_.back().Value;
    if (!value.empty()) value += ' ';
    value += more;
    return;
  }
  // Only the first colon splits: "Host: a:8080" gives the value "a:8080". A line without a colon
  // becomes a name with an empty value.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    Add(std::string(Trim(line)), "");
  } else {
    Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  }
}

std::string THeaderList::Values(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (format::SameTextAscii(entry.Name, name)) return entry.Value;
  }
  return "";
}

std::string THeaderList::Text() const {
  std::string text;
  for (const auto& entry : entries_) {
    text += entry.Name;
    text += ": ";
    text += entry.Value;
    text += "\r\n";
  }
  return text;
}

}  // namespace framix::net
