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
#include "image/resample.h"
#include "image/upright_view.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/status_bar.h"
#include "ui/track_bar.h"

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

// The crop frame as the overlay draws it: its corners on the paint box, in any order, and
// whether the proportion lock leaves it only the corner handles.
struct FrameOverlay {
  geometry::ViewRectangle Rect;
  bool Locked = false;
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
class PhotoView {
 public:
  explicit PhotoView(PhotoViewControls controls);

  // A photo was loaded or the view cleared, before the new view is first composed.
  std::function<void()> OnPhotoChanged;
  // BuildView has placed the view anew (zoom, scroll, layout), before composing it.
  std::function<void(const geometry::ViewTransform& view)> OnViewPlaced;
  // The frame to draw whenever the view composes itself; unset, no frame is drawn.
  std::function<std::optional<FrameOverlay>()> FrameToDraw;

  image::Bitmap PhotoBitmap;
  bool PhotoLoaded = false;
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

  // Decodes the JPEG at path and shows it fitted. A file that cannot be opened or is no
  // JPEG is ignored without a message, and the photo shown stays. One whose pixels fail to
  // decode clears the view (caption and status too) and throws image::JpegError.
  void LoadPhoto(const std::string& path);
  void ApplyZoom(ZoomChoice zoom);
  void SyncZoomSlider();
  void BuildView();
  // Copies the view into the composed bitmap with the frame, if any, drawn over it.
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
  int PhotoWidth() const { return PhotoBitmap.Width(); }
  int PhotoHeight() const { return PhotoBitmap.Height(); }
  void Compose();
  void SetPercentText(double percent);
  Backdrop BackdropAfterZoom(double oldZoom) const;
  void PlaceScrollBar(ui::ScrollBar& bar, int barLength, double photoExtent, int viewExtent,
                      double& center, double& origin);
  void ScrollTo(const ui::ScrollBar& bar, double photoExtent, int viewExtent, double& center);
  void DrawComposed();
  void ClearPhoto();
  std::unique_ptr<image::StreamingUprightView> PrepareFitView(const image::JpegDecoder& decoder,
                                                              image::Orientation orientation);

  PhotoViewControls c_;
  std::string idleCaption_;  // the window's caption while no photo is shown
  // The source rect of a view averaged during the load, which the fit may keep.
  std::optional<image::SourceRect> preparedSource_;
  // What the wheel has turned and the view not yet followed: photo pixels per scroll
  // axis, and parts of a notch of zoom.
  double wheelScroll_[2] = {0, 0};
  int wheelZoom_ = 0;
  bool focusShown_ = false;  // the box shows the focus mark
};

}  // namespace framix::view
