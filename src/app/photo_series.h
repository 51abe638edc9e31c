#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framix {

// Where a step through the series goes.
enum class SeriesStep { Previous, Next, First, Last };

// The photos of the open photo's folder, one after another: the files the program opens
// (HasPhotoExtension), in the order Explorer shows them by name, but for the crops made
// of them (a photo's name with the crop suffix before its extension, and the numbered
// copies kept beside such a crop). The folder is read afresh
// for every step and every question, so a photo added meanwhile is reached and one deleted
// or renamed is passed over without a word; the place kept is the last photo a step went
// to, opened or not, so a step goes on past a photo that failed to open.
class PhotoSeries {
 public:
  using ListFolder = std::function<std::vector<std::string>(const std::string& folder)>;
  using CompareNames = std::function<int(std::string_view a, std::string_view b)>;

  PhotoSeries(ListFolder list, CompareNames compare);

  // The suffix of the crops saved beside the photos, which are passed over; unset, none is.
  std::function<std::string()> CropSuffix;

  // The series is now that of this photo's folder, at this photo.
  void SetCurrent(const std::string& path);
  const std::string& Current() const { return current_; }

  // The photo a step leads to, or none: at the end that way, or without a current photo.
  std::optional<std::string> Target(SeriesStep step) const;

  // The current photo's place (from 1) among the folder's photos and their count; none
  // when it is not among them (gone).
  struct Place {
    int index = 0, count = 0;
  };
  std::optional<Place> PlaceNow() const;

 private:
  // The folder's photos, in order.
  std::vector<std::string> Photos() const;

  ListFolder list_;
  CompareNames compare_;
  std::string folder_;   // with its separator
  std::string current_;  // the full path
};

// The photos among a folder's file names, as a series and a batch take them: the files the
// program opens, less the crops made of them under cropSuffix (when given), in Explorer's
// order by name.
std::vector<std::string> FolderPhotos(std::vector<std::string> names,
                                      const std::optional<std::string>& cropSuffix,
                                      const PhotoSeries::CompareNames& compare);

}  // namespace framix
