#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "geometry/rectangles.h"
#include "image/bitmap.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "image/orientation.h"
#include "image/photo_load.h"
#include "platform/threads.h"

namespace framix::view {

// A photo's way from its file to the screen, without the screen: the header read on the
// GUI thread (so a refusal is known at once), then an image::PhotoLoad off it, whose news
// comes back to the GUI thread as calls of the handlers below. One load at a time: a new
// one gives the one before up.
class PhotoLoader {
 public:
  // What the header of the file being opened told: its path, what it says besides its
  // pixels, and the photo's size upright.
  struct Incoming {
    std::string path;
    image::JpegMetadata metadata;
    geometry::PixelSize size;
  };
  // The view the photo is fitted into after its load, known from the header alone: its
  // size, and the averaging of it from the decoded rows when that can be done.
  struct Fit {
    int viewWidth = 0, viewHeight = 0;
    std::optional<image::FitRequest> streamed;
  };
  using FitFor = std::function<Fit(geometry::PixelSize upright, bool streamable)>;
  // Runs a call on the GUI thread the way the window runs its events.
  using Dispatch = std::function<void(const std::function<void()>& call)>;

  PhotoLoader(platform::Threads& threads, Dispatch dispatch);
  PhotoLoader(const PhotoLoader&) = delete;
  PhotoLoader& operator=(const PhotoLoader&) = delete;

  // The header of a new file was taken and the load before it given up: nothing of the
  // photo before may be worked on any more. Comes before any news of the new load.
  std::function<void()> OnStarting;
  // A picture of the photo being loaded, upright: the first one comes with its Incoming,
  // later sharper ones without.
  std::function<void(std::optional<Incoming> first, image::Bitmap picture)> OnPicture;
  // The full photo; with its Incoming when no picture came before.
  std::function<void(std::optional<Incoming> first, image::DecodedPhoto photo)> OnPhoto;
  // The decode failed (an image::JpegError, or memory, or no thread): nothing more comes of
  // the load.
  std::function<void(const std::string& path, std::exception_ptr error)> OnFailed;

  // The full decode each load runs; a test puts a stand-in here to hold it back.
  image::FullDecode FullDecode = image::DecodeFullPhoto;
  // The least single-scan photo shown first from a reduced decode; tests of small photos
  // lower it.
  uint64_t SingleScanPreviewFrom = image::kSingleScanPreviewFrom;

  // Reads the header of the file at path. A file that is not opened throws image::JpegError
  // and changes nothing. Otherwise the load under way, if any, is given up and its photo
  // buffer comes back in photo; then the new load starts, decoding into photo's buffer and
  // averaging its fitted view into view's when fit asks for that (both are taken). A picture
  // that is there at once (a fitting EXIF thumbnail) is told before this returns. Throws
  // std::system_error when no thread can be started; the load is then gone.
  void Start(const std::string& path, const FitFor& fit, image::Bitmap& photo, image::Bitmap& view);
  // Gives the load under way up; its photo buffer comes back in photo.
  void Abandon(image::Bitmap& photo);
  // Starts to decode the photo at path beside the load under way, into buffers of its own,
  // so that a Start of the same path takes it over as it stands (whole, when it has ended)
  // instead of reading the file again. A later Prefetch of another path, or a Start of
  // another, gives it up. A file the header refuses is left to the Start to tell of.
  void Prefetch(const std::string& path, const FitFor& fit);
  // A view copy's buffer back from the owner, for the next photo decoded ahead to copy its
  // view into.
  void KeepCopyBuffer(image::Bitmap buffer) { spareCopy_ = std::move(buffer); }
  // The path being decoded ahead, if any, and whether its decode has ended.
  const std::string& PrefetchPath() const;
  bool PrefetchEnded() const;
  // Whether a photo is still decoding.
  bool Loading() const { return load_ != nullptr; }
  // Waits for the load under way, if any, and tells what came of it.
  void Finish();

 private:
  // Tells the news the load's workers have posted.
  void TakeNews();
  // A decoder with the file read and its header checked, or the refusal thrown.
  struct Opened {
    std::unique_ptr<image::JpegDecoder> decoder;
    Incoming incoming;
    image::Orientation orientation;
    std::optional<image::ByteRange> thumbnail;
  };
  static Opened Open(const std::string& path);
  // Starts a load of the file opened, into these buffers; the news it posts is told while
  // it is load_.
  // A view copy buffer given makes the load copy its view into it as well.
  std::shared_ptr<image::PhotoLoad> Launch(Opened& opened, const Fit& fit, bool pictureFirst,
                                           image::Bitmap& photo, image::Bitmap& view,
                                           image::Bitmap* viewCopy = nullptr);
  void GiveUpAhead();

  platform::Threads& threads_;
  Dispatch dispatch_;
  std::shared_ptr<image::PhotoLoad> load_;
  std::string path_;                  // the file load_ decodes
  std::optional<Incoming> incoming_;  // until its first picture is told
  // The photo decoded ahead, and the buffers it decodes into when none runs.
  struct Ahead {
    std::string path;
    std::shared_ptr<image::PhotoLoad> load;
    Incoming incoming;
  };
  std::optional<Ahead> ahead_;
  image::Bitmap sparePhoto_, spareView_, spareCopy_;
};

}  // namespace framix::view
