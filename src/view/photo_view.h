#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "geometry/rectangles.h"
#include "geometry/view_transform.h"
#include "image/bitmap.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "image/orientation.h"
#include "image/photo_load.h"
#include "image/resample.h"
#include "platform/threads.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/status_bar.h"
#include "ui/track_bar.h"
#include "view/frame_overlay.h"
#include "view/photo_loader.h"

namespace framix::view {

// The main window's controls that the photo view reads and drives.
struct PhotoViewControls {
  ui::Form& form;
  ui::Panel& Panel1;  // the control column beside the photo area
  ui::PaintBox& PaintBox2;
  ui::ScrollBar& ScrollBar1;
  ui::ScrollBar& ScrollBar2;
  ui::TrackBar& TrackBar1;
  ui::Edit& Edit2;
  ui::StatusBar& StatusBar1;
};

enum class ZoomDirection { Out = -1, In = 1 };
// The zoom ApplyZoom places the view at: the fit of the photo to the paint box, or the
// zoom the view holds.
enum class ZoomChoice { FitToBox, Current };
// Whether a repaint first fills the paint box with the background, for a view that no
// longer covers what the previous one did.
enum class Backdrop { Keep, Clear };
enum class ScrollAxis { Horizontal, Vertical };

// A point on the paint box.
struct BoxPoint {
  int X = 0, Y = 0;
};

// The photo on screen: loading, the zoom control, the scaled and scrolled view, and the
// overlay of a frame over it. The view keeps no frame of its own: it tells the frame's
// owner when the photo changes and when the view is placed anew, and asks it what to draw.
// The main window forwards its events here.
//
// A photo decodes off the GUI thread (image::PhotoLoad), and is shown from its first
// picture on: a reduced decode, its first scans, or its EXIF thumbnail. Until the full
// photo replaces it, zoom, scroll and the frame work on that picture, scaled to the
// photo's own coordinates; PhotoBitmap stays empty meanwhile. The workers' news comes back
// as calls posted through threads, which the GUI thread runs from its message loop.
class PhotoView {
 public:
  PhotoView(PhotoViewControls controls, platform::Threads& threads);

  // A photo was loaded or the view cleared, before the new view is first composed.
  std::function<void()> OnPhotoChanged;
  // The full photo has taken the place of its first picture (PhotoIncomplete is known).
  std::function<void()> OnPhotoComplete;
  // A file was not opened (the photo shown before stays as it was), or a photo failed while
  // it decoded (the view is cleared): the path, and what is wrong with the file. Unset, the
  // error is thrown.
  std::function<void(const std::string& path, const image::JpegError& error)> OnLoadFailed;
  // BuildView has placed the view anew (zoom, scroll, layout), before composing it: the
  // frame's owner places the frame on it and hands it over (SetFrame).
  std::function<void(const geometry::ViewTransform& view)> OnViewPlaced;

  // The full photo, upright; empty while only a picture of it is shown.
  image::Bitmap PhotoBitmap;
  // A photo is shown (its first picture at least).
  bool PhotoLoaded = false;
  // The photo's file ended before its picture did: what is missing is grey.
  bool PhotoIncomplete = false;
  // The file the photo on screen came from, set only by a load that succeeds: the save
  // names its file after it, so an open that was refused can never redirect a save.
  std::string PhotoPath;
  // What the file says besides its pixels (EXIF, colour profile), for the save to carry on.
  // PhotoBitmap is already upright.
  image::JpegMetadata PhotoMetadata;
  geometry::ViewTransform Transform;
  image::Bitmap ViewBitmap;
  image::Bitmap ComposedBitmap;
  int LastZoomPosition = -1;
  bool ResizeInProgress = false;

  // The photo's way from its file: the load runs there, and its news comes here.
  PhotoLoader Loader;

  // Starts to decode the JPEG at path and shows it fitted as soon as there is a picture of
  // it; a load still running is cancelled. A file that is not opened (it cannot be read,
  // is no JPEG, is empty, damaged or refused by its header) goes to OnLoadFailed, and the
  // photo shown (or loading) stays as it is; the result is then false. From then on the
  // photo shown before stays on screen, inert, until the new one's first picture replaces
  // it; caption, status, zoom and frame change with that picture. Pixels that fail to
  // decode (a broken scan) clear the view, caption and status, and go to OnLoadFailed.
  bool LoadPhoto(const std::string& path);
  // Whether a photo is still decoding.
  bool Loading() const { return Loader.Loading(); }
  // Decodes the photo at path ahead, beside the one shown, fitted to the box as it is now,
  // so that a LoadPhoto of it shows it whole at once.
  void Prefetch(const std::string& path);
  // Waits for the photo being decoded, if any, and shows it; a decode that failed clears
  // the view and goes to OnLoadFailed.
  void FinishLoad();
  // The whole photo turned or flipped (o as if it were the photo's own orientation): the
  // view fits the turned photo anew (OnViewPlaced). The photo stays the same photo: no
  // OnPhotoChanged. Throws std::bad_alloc, the photo then as it was; nothing without the
  // whole photo.
  void TurnPhoto(image::Orientation o);
  // The whole photo shown straightened: turned by degrees (clockwise, 0 as it is) about its
  // centre on a canvas of its own size, the corners beyond it background; zoom, scroll and
  // the frame work on the canvas. Drawn from a reduced copy of the photo at small zooms, so a
  // new angle costs a view's worth of sampling. A new photo is shown as it is.
  void SetStraighten(double degrees);
  double Straighten() const { return straighten_; }
  // A line drawn over the photo, from one point of the paint box to another (the horizon
  // being drawn), or none; shown at once.
  struct BoxLine {
    BoxPoint from, to;
  };
  void ShowLine(std::optional<BoxLine> line);
  // The view is placed and built from the photo, or from what is shown of it; a view that
  // the load averaged is used when it is the one asked for.
  void ApplyZoom(ZoomChoice zoom, std::optional<image::FitView> prepared = std::nullopt);
  void SyncZoomSlider();
  void BuildView(std::optional<image::FitView> prepared = std::nullopt);
  // The frame every compose draws from now on, or none.
  void SetFrame(std::optional<FrameOverlay> frame) { frame_ = frame; }
  // The frame the window last handed over to draw.
  const std::optional<FrameOverlay>& Frame() const { return frame_; }
  // The frame changed: kept, composed and put on the box. When the box shows the same view
  // with another frame, only the parts the two frames' drawings differ in are composed
  // and presented.
  void ShowFrame(std::optional<FrameOverlay> frame);
  // Copies the view into the composed bitmap with this frame, if any, drawn over it.
  void ComposeOverlay(const std::optional<FrameOverlay>& frame);
  void RepaintView(Backdrop backdrop);
  geometry::PixelSize PhotoSize() const { return {PhotoWidth(), PhotoHeight()}; }

  // The zoom slider moved, by the user or by code: the view takes its level.
  void SliderMoved();
  // The zoom typed into the percent box (Enter, or the box left).
  void ApplyTypedZoom();
  // The - and + buttons: the slider one step down or up; from a zoom beyond the levels, the
  // next level below or above it, if any.
  void StepZoom(ZoomDirection direction);
  // A scroll bar moved: the view follows its position.
  void Scrolled(ScrollAxis axis);
  // The paint box asks to be painted.
  void Paint();
  // The window's size changed: the photo area is laid out again.
  void Relayout();

  // The next zoom level in or out from the zoom shown, whether or not it is on a level;
  // the slider follows and the focus stays where it is. With an anchor, the photo point
  // under it stays there as far as the photo's edges allow; without, the view keeps its
  // centre. False without a photo or a level further that way.
  bool ZoomToNextLevel(ZoomDirection direction, std::optional<BoxPoint> anchor = std::nullopt);
  // The whole photo fitted into the box, as after a load.
  void ZoomToFit();
  // The wheel over the photo, delta in ui::kWheelNotch parts of a notch. A notch scrolls a
  // tenth of the visible part through the bar's positions (positive towards the end), or
  // zooms one level at the pointer (positive in). Parts of a notch add up.
  void ScrollByWheel(ScrollAxis axis, int delta);
  void ZoomByWheel(int delta, BoxPoint pointer);
  // The paint box gained or lost the keyboard focus, or began to show it: drawn again when
  // what it shows has changed.
  void FocusMoved();

 private:
  // The full photo's size, or, while only a picture of it is shown, the size it will have.
  int PhotoWidth() const { return PhotoBitmap.Empty() ? photoSize_.Width : PhotoBitmap.Width(); }
  int PhotoHeight() const { return PhotoBitmap.Empty() ? photoSize_.Height : PhotoBitmap.Height(); }
  // The full photo, or a picture of it.
  bool HasPicture() const { return !PhotoBitmap.Empty() || !previewBitmap_.Empty(); }
  void Compose();
  void SetPercentText(double percent);
  Backdrop BackdropAfterZoom(double oldZoom) const;
  void PlaceScrollBar(ui::ScrollBar& bar, int barLength, double photoExtent, int viewExtent,
                      double& center, double& origin);
  void ScrollTo(const ui::ScrollBar& bar, double photoExtent, int viewExtent, double& center);
  // Where DrawComposed puts the composed view on the box; empty without one.
  ui::Rect ComposedPlace() const;
  // Paints the backdrop on the box around that place.
  void ClearAroundComposed();
  void DrawComposed();
  // ShowFrame's short way: false, having done nothing, where the box does not show
  // ComposedBitmap as it was last composed with a frame.
  bool ShowFrameChanges();
  OverlayStyle Style() const;
  void ClearPhoto();
  PhotoLoader::Fit FitAfterLoad(geometry::PixelSize upright, bool streamable) const;
  void TellLoadFailed(const std::string& path, const image::JpegError& error);
  // The load's news.
  void ShowPicture(std::optional<PhotoLoader::Incoming> first, image::Bitmap picture);
  void ShowFullPhoto(std::optional<PhotoLoader::Incoming> first, image::DecodedPhoto decoded);
  void LoadFailed(const std::string& path, std::exception_ptr error);
  // The first picture of an incoming photo: the photo changes on screen.
  void ShowIncoming(PhotoLoader::Incoming incoming, std::optional<image::FitView> prepared);
  // The view's pixels made again from what is shown of the photo, placed as they are.
  void RenderView(std::optional<image::FitView> prepared);

  PhotoViewControls c_;
  std::string idleCaption_;  // the window's caption while no photo is shown
  bool captionShowsPhoto_ = false;
  geometry::PixelSize photoSize_;  // upright, of the photo shown
  // A reduced picture of the photo shown, upright, until PhotoBitmap has the photo.
  image::Bitmap previewBitmap_;
  // What the wheel has turned and the view not yet followed: photo pixels per scroll
  // axis, and parts of a notch of zoom.
  double wheelScroll_[2] = {0, 0};
  int wheelZoom_ = 0;
  bool focusShown_ = false;            // the box shows the focus mark
  std::optional<FrameOverlay> frame_;  // what the window handed over to draw
  // The copy of a view decoded ahead, made on the decode's thread, until the compose that
  // follows its RenderView: without a frame it becomes the composed view as it is.
  image::Bitmap viewCopy_;
  // The straightening shown, and the copy of the photo its views are sampled from (scaled
  // by turnSourceScale_; empty until one is drawn).
  double straighten_ = 0;
  image::Bitmap turnSource_;
  double turnSourceScale_ = 0;
  void RenderTurnedView(const image::SourceRect& rect);
  // The status bar's first part: the photo's size in pixels.
  void ShowPhotoSize();
  // What ComposedBitmap was last composed with, and where the box last got all of it;
  // valid only while the view's pixels are those it was composed from.
  struct Composed {
    bool valid = false;
    std::optional<FrameOverlay> frame;
    int offsetX = 0, offsetY = 0;
    OverlayStyle style;
    bool onBox = false;
    ui::Rect place;
    int boxWidth = 0, boxHeight = 0;
    bool line = false;
  } composed_;
  std::optional<BoxLine> line_;
};

}  // namespace framix::view
