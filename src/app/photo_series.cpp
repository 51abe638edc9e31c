/*
 * Keeps the photo now shown and its folder, and finds the folder's other photos through the
 * injected folder-listing and name-comparing functions. Each query lists the folder anew, keeps
 * only photo names, hides crops whose source is present when CropSuffix is set, and sorts by the
 * comparer. Target and PlaceNow both use that list to find a neighbour, or the 1-based position
 * and the count. They give none until SetCurrent has been called.
 */
#include "app/photo_series.h"

#include <algorithm>
#include <set>

#include "app/file_path.h"
#include "app/shell_integration.h"

namespace framix {

PhotoSeries::PhotoSeries(ListFolder list, CompareNames compare)
    : list_(std::move(list)), compare_(std::move(compare)) {}

void PhotoSeries::SetCurrent(const std::string& path) {
  current_ = path;
  folder_ = FolderPart(path);
}

namespace {

// The name a crop's name was made from: its stem without a copy's " (n)" and without the
// suffix, and its extension; none when the stem does not end with the suffix.
std::optional<std::string> CroppedFrom(const std::string& name, const std::string& suffix) {
  // For "beach_crop (2).jpg" with suffix "_crop", the copy number is dropped to give "beach_crop",
  // then the suffix to give "beach", and the result is "beach.jpg".
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || suffix.empty()) return std::nullopt;
  std::string stem = name.substr(0, dot);
  if (stem.size() > 4 && stem.back() == ')') {
    const size_t open = stem.rfind(" (");
    // open + 3 < size requires at least one digit between " (" and ")", so a stem ending in "()"
    // keeps its brackets.
    if (open != std::string::npos && open + 3 < stem.size() &&
        std::all_of(stem.begin() + static_cast<ptrdiff_t>(open) + 2, stem.end() - 1,
                    [](char c) { return c >= '0' && c <= '9'; }))
      stem.resize(open);
  }
  // A stem that is only the suffix has no source name and gives none.
  if (stem.size() <= suffix.size() ||
      stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  return stem.substr(0, stem.size() - suffix.size()) + name.substr(dot);
}

}  // namespace

std::vector<std::string> FolderPhotos(std::vector<std::string> names,
                                      const std::optional<std::string>& cropSuffix,
                                      const PhotoSeries::CompareNames& compare) {
  std::erase_if(names, [](const std::string& name) { return !HasPhotoExtension(name); });
  if (cropSuffix) {
    // Sources are looked up by exact spelling in the unfiltered list, so a crop whose source was
    // deleted stays in the series.
    const std::set<std::string> all(names.begin(), names.end());
    std::erase_if(names, [&](const std::string& name) {
      const auto source = CroppedFrom(name, *cropSuffix);
      return source && all.count(*source) != 0;
    });
  }
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  return names;
}

std::vector<std::string> PhotoSeries::Photos() const {
  // CropSuffix is asked on every listing, so a changed suffix takes effect at the next query.
  return FolderPhotos(list_(folder_), CropSuffix ? std::optional(CropSuffix()) : std::nullopt,
                      compare_);
}

std::optional<std::string> PhotoSeries::Target(SeriesStep step) const {
  if (current_.empty()) return std::nullopt;
  const std::vector<std::string> photos = Photos();
  if (photos.empty()) return std::nullopt;
  const std::string name = FileNamePart(current_);
  auto before = [this](const std::string& a, const std::string& b) { return compare_(a, b) < 0; };
  // Where the current photo is, or would be were it still there.
  const auto at = std::lower_bound(photos.begin(), photos.end(), name, before);
  const bool there = at != photos.end() && compare_(*at, name) == 0;
  auto path = [this](const std::string& photo) { return folder_ + photo; };
  switch (step) {
    case SeriesStep::First:
      // First and Last give none when the current photo is already at that end.
      return compare_(photos.front(), name) == 0 ? std::nullopt
                                                 : std::optional(path(photos.front()));
    case SeriesStep::Last:
      return compare_(photos.back(), name) == 0 ? std::nullopt : std::optional(path(photos.back()));
    case SeriesStep::Next: {
      // When the current photo has left the folder, at already points to the photo after its
      // place, so Next takes at itself.
      const auto next = there ? at + 1 : at;
      return next == photos.end() ? std::nullopt : std::optional(path(*next));
    }
    case SeriesStep::Previous:
      return at == photos.begin() ? std::nullopt : std::optional(path(*(at - 1)));
  }
  return std::nullopt;
}

std::optional<PhotoSeries::Place> PhotoSeries::PlaceNow() const {
  if (current_.empty()) return std::nullopt;
  const std::vector<std::string> photos = Photos();
  const std::string name = FileNamePart(current_);
  // A photo that has been removed or is hidden as a crop is not found, and then the series has no
  // place to show.
  const auto at = std::find_if(photos.begin(), photos.end(),
                               [&](const std::string& p) { return compare_(p, name) == 0; });
  if (at == photos.end()) return std::nullopt;
  return Place{static_cast<int>(at - photos.begin()) + 1, static_cast<int>(photos.size())};
}

}  // namespace framix
