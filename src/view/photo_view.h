#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "crop/crop_frame.h"
#include "image/bitmap.h"
#include "image/jpeg_decoder.h"
#include "image/jpeg_metadata.h"
#include "image/resample.h"
#include "image/upright_view.h"
#include "ui/check_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/status_bar.h"
#include "ui/track_bar.h"
#include "view/view_transform.h"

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
  ui::CheckBox& chbSaveProporsion;
  ui::StatusBar& StatusBar1;
};

// The photo on screen: loading, the zoom control, the scaled and scrolled view, and the
// crop overlay over it. The main window forwards its events here.
class PhotoView {
 public:
  explicit PhotoView(PhotoViewControls controls);

  image::Bitmap PhotoBitmap;
  bool PhotoLoaded = false;
  // The file the photo on screen came from, set only by a load that succeeds: the save
  // names its file after it, so an open that was refused can never redirect a save.
  std::string PhotoPath;
  // What the file says besides its pixels (EXIF, colour profile), for the save to carry on.
  // PhotoBitmap is already upright.
  image::JpegMetadata PhotoMetadata;
  ViewTransform Transform;
  image::Bitmap ViewBitmap;
  image::Bitmap ComposedBitmap;
  CropFrame Frame;
  int LastZoomPosition = -1;
  bool ResizeInProgress = false;

  // Decodes the JPEG at path and shows it fitted. A file that cannot be opened or is no
  // JPEG is ignored without a message, and the photo shown stays. One whose pixels fail to
  // decode clears the view (caption and status too) and throws image::JpegError.
  void LoadPhoto(const std::string& path);
  void ApplyZoom(bool fitToWindow);
  void SyncZoomSlider();
  void BuildView();
  void ComposeOverlay();
  void RepaintView(bool clearFirst);

  void TrackBar1Change();
  void Button3Click();
  void Edit2Exit() { Button3Click(); }
  void Edit2KeyDown(uint16_t& key);
  void sbsmClick();
  void sbspClick();
  void ScrollBar1Change();
  void ScrollBar2Change();
  void PaintBox2Paint();
  void FormResize();

 private:
  int PhotoWidth() const { return PhotoBitmap.Width(); }
  int PhotoHeight() const { return PhotoBitmap.Height(); }
  void SetPercentText(double percent);
  bool ClearNeededAfterZoom(double oldZoom) const;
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
};

}  // namespace framix::view
