#include "app/main_window.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "app/batch_window.h"
#include "app/file_path.h"
#include "app/frame_dialog.h"
#include "app/frame_readout.h"
#include "app/open_messages.h"
#include "app/straighten_dialog.h"
#include "crop/frame_hit_test.h"
#include "format/fill_text.h"
#include "format/number_format.h"
#include "i18n/interface_texts.h"
#include "output/lossless_crop.h"
#include "ui/application.h"
#include "ui/event.h"

// The crop frame's mouse, wheel and key handlers, its readout, and the output-size option
// handlers.

namespace framix {
namespace {

// How far Shift makes an arrow key move the frame, in photo pixels.
constexpr int kLargeStep = 10;

// The shortest line, in pixels at 96 DPI, that says which way a horizon runs.
constexpr int kHorizonMinLength = 8;

// A passport photo is 35 x 45 mm; a size of its proportion within this part of it asks for
// the passport guide.
constexpr double kPassportProportion = 35.0 / 45.0;
constexpr double kPassportTolerance = 0.005;

ui::Cursor CursorFor(HoverAction action) {
  switch (action) {
    case HoverAction::None:
      return ui::Cursor::Default;
    case HoverAction::ResizeNS:
      return ui::Cursor::SizeNS;
    case HoverAction::ResizeWE:
      return ui::Cursor::SizeWE;
    case HoverAction::ResizeNWSE:
      return ui::Cursor::SizeNWSE;
    case HoverAction::ResizeNESW:
      return ui::Cursor::SizeNESW;
    case HoverAction::Move:
      return ui::Cursor::SizeAll;
  }
  return ui::Cursor::Default;
}

}  // namespace

SizeUnit TfmQvFramix::CheckedUnit() const {
  // Exactly one button is checked; were none, the size would be read as pixels.
  SizeUnit unit = SizeUnit::Pixels;
  if (rbInchs.Checked()) unit = SizeUnit::Inches;
  if (rbCentimetre.Checked()) unit = SizeUnit::Centimetres;
  return unit;
}

ui::RadioButton& TfmQvFramix::UnitButton(SizeUnit unit) {
  switch (unit) {
    case SizeUnit::Inches:
      return rbInchs;
    case SizeUnit::Centimetres:
      return rbCentimetre;
    case SizeUnit::Pixels:
      break;
  }
  return rbPixels;
}

OutputSize TfmQvFramix::CurrentOutputSize() const {
  return {neWidth.Value(),
          neHeight.Value(),
          CheckedUnit(),
          neDPI.Value(),
          chbSaveProporsion.Checked(),
          chbWithoutScaling.Checked()};
}

int64_t TfmQvFramix::SizeToPixels(double Value) {
  const SizeUnit unit = CheckedUnit();
  const double dpi = unit == SizeUnit::Pixels ? 0 : neDPI.AsFloat();
  return framix::SizeToPixels(Value, unit, dpi);
}

void TfmQvFramix::UpdateSizeFieldsVisibility() {
  const SizeFieldsVisibility shown =
      SizeFieldsVisibilityFor(chbSaveProporsion.Checked(), chbWithoutScaling.Checked());
  for (ui::Control* c :
       {static_cast<ui::Control*>(&neWidth), static_cast<ui::Control*>(&neHeight),
        static_cast<ui::Control*>(&lbWidth), static_cast<ui::Control*>(&lbHeight)}) {
    c->SetVisible(shown.Sizes);
  }
  Panel4.SetVisible(shown.UnitPanel);
  // A lossless save keeps the frame's own pixels: it is a choice only without scaling, and
  // takes the unit panel's place.
  chbLossless.SetVisible(chbWithoutScaling.Checked());
}

bool TfmQvFramix::LosslessChosen() const {
  // A straightened photo's pixels are sampled anew: there are no blocks to keep.
  return chbWithoutScaling.Checked() && chbLossless.Checked() && View.Straighten() == 0;
}

void TfmQvFramix::UpdateLosslessGrid() {
  std::optional<BlockGrid> grid;
  if (LosslessChosen() && View.PhotoLoaded) {
    if (const auto g = output::LosslessGridOf(ShownMetadata()))
      grid = BlockGrid{g->left, g->top, g->stepX, g->stepY};
  }
  if (Crop.SetGrid(grid, CurrentProportion(), View.Transform, View.PhotoSize()))
    ShowFrame();
  else
    ShowFrameReadout();
  PrepareLosslessCut();
}

void TfmQvFramix::PrepareLosslessCut() {
  if (!LosslessChosen() || !View.PhotoLoaded) {
    scanAhead_.Clear();
  } else if (!View.PhotoBitmap.Empty() && scanAhead_.Path().empty()) {
    // Started once the whole photo is there, so that it never slows the photo's decode.
    scanAhead_.Prepare(os_.threads, View.PhotoPath);
  }
}

bool TfmQvFramix::WholePhoto() {
  if (View.Loading()) {
    ui::WaitCursor wait(App());
    View.FinishLoad();
  }
  return View.PhotoLoaded && !View.PhotoBitmap.Empty();
}

image::JpegMetadata TfmQvFramix::ShownMetadata() const {
  image::JpegMetadata shown = View.PhotoMetadata;
  shown.orientation = image::Composed(shown.orientation, userTurn_);
  return shown;
}

void TfmQvFramix::TurnPhoto(image::Orientation o) {
  if (!View.PhotoLoaded || Crop.Dragging() || !WholePhoto()) return;
  const geometry::PixelSize before = View.PhotoSize();
  // Where the frame's pixels go, worked out before the photo turns under it.
  std::optional<geometry::PixelRect> turned;
  if (Crop.Frame.Exists) {
    const geometry::PixelRect r = FramePixels(Crop.Frame.PhotoRect, before);
    const image::SourceRect t = image::TurnedRect(
        o, {int(r.Left), int(r.Top), int(r.Width()), int(r.Height())}, before.Width, before.Height);
    turned = geometry::PixelRect{t.x, t.y, t.x + t.width - 1, t.y + t.height - 1};
  }
  const std::optional<geometry::PhotoRectangle> frameBefore =
      Crop.Frame.Exists ? std::optional(Crop.Frame.PhotoRect) : std::nullopt;
  Crop.Clear();
  try {
    ui::WaitCursor wait(App());
    View.TurnPhoto(o);
  } catch (const std::bad_alloc&) {
    // The photo and its view are as they were; so is the frame.
    if (frameBefore) Crop.Begin(*frameBefore, View.Transform, before);
    App().ShowMessageBox(LangTexts.TurnNoMemoryText, App().Title, ui::mb::Ok | ui::mb::IconWarning);
    return;
  }
  userTurn_ = image::Composed(userTurn_, o);
  // A flip turns a straightening the other way.
  if (View.Straighten() != 0 && image::Mirrors(o)) {
    try {
      View.SetStraighten(-View.Straighten());
    } catch (const std::bad_alloc&) {
      View.SetStraighten(0);
    }
  }
  Crop.SetStraighten(View.Straighten(), View.Transform, View.PhotoSize());
  Crop.Turned(turned, image::SwapsAxes(o), CurrentProportion(), View.Transform, View.PhotoSize());
  // The block grid of a lossless crop turns too; the frame keeps to it.
  UpdateLosslessGrid();
  ShowFrame();
}

void TfmQvFramix::StraightenInNumbers() {
  if (!View.PhotoLoaded || Crop.Dragging() || !WholePhoto()) return;
  const double before = View.Straighten();
  TfmStraighten dialog(App(), i18n::TextsFor(UiLanguage));
  App().CreateForm(dialog);
  const std::optional<double> kept =
      dialog.Ask(before, [this](double degrees) { SetStraighten(degrees); });
  SetStraighten(kept.value_or(before));
}

void TfmQvFramix::SetStraighten(double degrees) {
  if (!View.PhotoLoaded || View.PhotoBitmap.Empty() || Crop.Dragging()) return;
  degrees = std::clamp(std::round(degrees * 10) / 10, -45.0, 45.0);
  if (degrees == View.Straighten()) return;
  try {
    View.SetStraighten(degrees);
  } catch (const std::bad_alloc&) {
    App().ShowMessageBox(LangTexts.TurnNoMemoryText, App().Title, ui::mb::Ok | ui::mb::IconWarning);
    return;
  }
  Crop.SetStraighten(degrees, View.Transform, View.PhotoSize());
  UpdateLosslessGrid();
  ShowFrame();
}

output::MetadataKept TfmQvFramix::MetadataChoice() const {
  switch (cbMetadata.ItemIndex()) {
    case 0:
      return output::MetadataKept::All;
    case 2:
      return output::MetadataKept::ProfileOrientationResolution;
    default:
      return output::MetadataKept::AllButPlaceAndSerials;
  }
}

output::SaveOptions TfmQvFramix::CurrentSaveOptions() const {
  return {CurrentOutputSize(), seCompressionQuality.Number(), eSufix.Text(), {}};
}

output::SavePlan TfmQvFramix::CurrentSavePlan() const {
  output::SaveOptions options = CurrentSaveOptions();
  // Save as chose a folder for the photos of this one.
  if (!saveFolder_.empty() && FolderPart(View.PhotoPath) == saveFolderFor_)
    options.folder = saveFolder_;
  return output::PlanSave(Crop.Frame, View.PhotoLoaded ? View.PhotoSize() : geometry::PixelSize{},
                          View.PhotoPath, options);
}

const ui::Label* TfmQvFramix::BoxLabel(output::EmptyBox box) const {
  switch (box) {
    case output::EmptyBox::Width:
      return &lbWidth;
    case output::EmptyBox::Height:
      return &lbHeight;
    case output::EmptyBox::Dpi:
      return &lDPI;
    case output::EmptyBox::Quality:
      return &lbCompressionQuality;
    case output::EmptyBox::None:
      break;
  }
  return nullptr;
}

void TfmQvFramix::TellFieldNeedsNumber(const ui::Label& field) {
  App().ShowMessageBox(format::FillText(LangTexts.FieldNeedsNumberText, {{"field", field.Text()}}),
                       App().Title, ui::mb::Ok | ui::mb::IconWarning);
}

void TfmQvFramix::TellOpenFailed(const std::string& path, const image::JpegError& error) {
  App().ShowMessageBox(OpenFailedText(LangTexts.Open, FileNamePart(path), error), App().Title,
                       ui::mb::Ok | ui::mb::IconWarning);
}

void TfmQvFramix::chbSaveProporsionClick() {
  UpdateSizeFieldsVisibility();
  // The lock decides whether the edge-middle handles are drawn; switched on, it fits the
  // frame to the proportion.
  if (!Crop.Frame.Exists || FitFrameToProportion()) return;
  View.ShowFrame(FrameOverlayNow());
}

void TfmQvFramix::chbWithoutScalingClick() {
  UpdateSizeFieldsVisibility();
  UpdateLosslessGrid();
}

void TfmQvFramix::chbLosslessClick() {
  UpdateLosslessGrid();
}

void TfmQvFramix::UnitClick() {
  const SizeUnit unit = CheckedUnit();
  if (unit != unitShown_ && !settingOptions_) {
    const auto width = neWidth.Value(), height = neHeight.Value(), dpi = neDPI.Value();
    // Without a number in a box, or without pixels per inch, the numbers stay as they are.
    if (width && height && dpi && *dpi > 0) {
      double widthInches = LengthInInches(*width, unitShown_, *dpi);
      double heightInches = LengthInInches(*height, unitShown_, *dpi);
      // The boxes still show what the last conversion put there: its exact lengths, so a
      // way there and back gives the numbers before.
      if (converted_ && converted_->dpi == *dpi && converted_->widthText == neWidth.Text() &&
          converted_->heightText == neHeight.Text()) {
        widthInches = converted_->widthInches;
        heightInches = converted_->heightInches;
      }
      SetSizes(LengthFromInches(widthInches, unit, *dpi),
               LengthFromInches(heightInches, unit, *dpi));
      converted_ = Converted{widthInches, heightInches, *dpi, neWidth.Text(), neHeight.Text()};
    }
  }
  unitShown_ = unit;
  SizeOptionChange();
}

void TfmQvFramix::SetSizes(double width, double height) {
  // One change of the proportion, not two: the boxes' own handlers wait.
  ui::Detached widthOff(neWidth.OnChange), heightOff(neHeight.OnChange);
  neWidth.SetValue(width);
  neHeight.SetValue(height);
}

void TfmQvFramix::sbSwapClick() {
  const std::string width = neWidth.Text(), height = neHeight.Text();
  if (width == height) return;
  {
    ui::Detached widthOff(neWidth.OnChange), heightOff(neHeight.OnChange);
    neWidth.SetText(height);
    neHeight.SetText(width);
  }
  if (converted_) {
    std::swap(converted_->widthInches, converted_->heightInches);
    std::swap(converted_->widthText, converted_->heightText);
  }
  NoteReadableProportion();
  // With the lock on, the frame turns about its centre to the swapped proportion.
  const RequestedProportion proportion = CurrentProportion();
  if (View.PhotoLoaded && proportion.Holds() &&
      Crop.SwapOrientation(proportion, View.Transform, View.PhotoSize())) {
    ShowFrame();
  } else {
    View.ShowFrame(FrameOverlayNow());  // a passport guide may come or go
    ShowFrameReadout();
  }
}

void TfmQvFramix::EditFrameInNumbers() {
  if (!View.PhotoLoaded || Crop.Dragging()) return;
  const geometry::PixelSize photo = View.PhotoSize();
  // Without a frame the boxes start from the whole photo.
  const geometry::PixelRect start =
      Crop.Frame.Exists ? FramePixels(Crop.Frame.PhotoRect, photo)
                        : geometry::PixelRect{0, 0, photo.Width - 1, photo.Height - 1};
  TfmFrame dialog(App(), i18n::TextsFor(UiLanguage));
  App().CreateForm(dialog);
  const std::optional<geometry::PixelRect> typed = dialog.Ask(start, CurrentProportion(), photo);
  if (typed && Crop.PlaceTyped(*typed, CurrentProportion(), View.Transform, photo)) ShowFrame();
}

void TfmQvFramix::StatusBar1PanelDoubleClick(size_t panel) {
  if (panel == 1) EditFrameInNumbers();  // the readout
}

void TfmQvFramix::CycleGuides() {
  Guides = static_cast<view::Guide>((static_cast<int>(Guides) + 1) %
                                    (static_cast<int>(view::Guide::Centre) + 1));
  if (Crop.Frame.Exists) View.ShowFrame(FrameOverlayNow());
}

bool TfmQvFramix::PassportAsked() const {
  const auto width = neWidth.Value(), height = neHeight.Value();
  if (!width || !height) return false;
  return std::abs(*width / *height / kPassportProportion - 1) <= kPassportTolerance;
}

void TfmQvFramix::SizeOptionChange() {
  NoteReadableProportion();
  if (FitFrameToProportion()) return;
  if (Crop.Frame.Exists) View.ShowFrame(FrameOverlayNow());  // a passport guide may come or go
  ShowFrameReadout();
}

void TfmQvFramix::NoteReadableProportion() {
  const auto width = neWidth.Value(), height = neHeight.Value();
  if (!width || !height) return;
  const RequestedProportion read{*width, *height, true};
  if (read.Holds()) lastReadable_ = read;
}

bool TfmQvFramix::FitFrameToProportion() {
  if (!View.PhotoLoaded) return false;
  if (!Crop.FitToProportion(CurrentProportion(), View.Transform, View.PhotoSize())) return false;
  ShowFrame();
  return true;
}

RequestedProportion TfmQvFramix::ReadRequestedProportion() {
  const auto width = neWidth.Value(), height = neHeight.Value();
  if (width && height) return {*width, *height, chbSaveProporsion.Checked()};
  // An error box at every mouse move would keep the user from ever reaching the field: the
  // release tells the user once.
  if (!fieldEmptyInDrag_) fieldEmptyInDrag_ = width ? &lbHeight : &lbWidth;
  return {lastReadable_.Width, lastReadable_.Height, chbSaveProporsion.Checked()};
}

RequestedProportion TfmQvFramix::CurrentProportion() const {
  const auto width = neWidth.Value(), height = neHeight.Value();
  if (!width || !height) return {};
  return {*width, *height, chbSaveProporsion.Checked()};
}

std::optional<view::FrameOverlay> TfmQvFramix::FrameOverlayNow() const {
  if (!Crop.Frame.Exists) return std::nullopt;
  return view::FrameOverlay{Crop.Frame.ViewRect, chbSaveProporsion.Checked(), Guides,
                            PassportAsked()};
}

void TfmQvFramix::ShowFrame() {
  View.ShowFrame(FrameOverlayNow());
  ShowFrameReadout();
}

void TfmQvFramix::ShowFrameReadout() {
  // A photo whose file ended early says so first, whatever the frame.
  std::string text = View.PhotoLoaded && View.PhotoIncomplete ? LangTexts.Open.Incomplete : "";
  std::string readout = FormatReadout(CurrentSavePlan(), LangTexts.Readout);
  if (!readout.empty() && Crop.Grid()) {
    readout += ", " + format::FillText(LangTexts.ReadoutLosslessText,
                                       {{"w", std::to_string(Crop.Grid()->StepX)},
                                        {"h", std::to_string(Crop.Grid()->StepY)}});
  }
  if (!readout.empty() && View.Straighten() != 0) {
    readout += ", " + format::FillText(LangTexts.StraightenedText,
                                       {{"angle", format::FormatGeneral(View.Straighten())}});
  }
  if (!readout.empty()) text += (text.empty() ? "" : "  ") + readout;
  StatusBar1.SetPanelText(1, text);
  // The readout follows every change of the frame and the photo; so does the batch window's
  // offer of the frame.
  if (batchWindow_) batchWindow_->MainFrameChanged();
}

void TfmQvFramix::PaintBox2MouseDown(ui::MouseButton Button, ui::ShiftState Shift, int X, int Y) {
  // The right button alone, released again, opens the photo's shortcut menu.
  menuPress_ = Button == ui::MouseButton::Right && !(Shift & ui::ssLeft) && !Crop.Dragging();
  // Which button went down does not matter; the left one must be among those held.
  if (!View.PhotoLoaded || !(Shift & ui::ssLeft)) return;
  // With Ctrl a line is drawn along what should be level (or upright): the horizon.
  if ((Shift & ui::ssCtrl) && !Crop.Dragging()) {
    horizon_ = view::PhotoView::BoxLine{{X, Y}, {X, Y}};
    return;
  }
  // A press alone changes nothing: the frame changes once the pointer moves away.
  Crop.Press(View.Transform, View.PhotoSize(), chbSaveProporsion.Checked(), X, Y);
}

void TfmQvFramix::PaintBox2MouseMove(ui::ShiftState Shift, int X, int Y) {
  if (horizon_) {
    horizon_->to = {X, Y};
    View.ShowLine(horizon_);
    return;
  }
  if (!Crop.Dragging()) {
    PaintBox2.SetCursor(
        CursorFor(HoverAt(Crop.Frame, chbSaveProporsion.Checked(), X, Y, Crop.HandleReach)));
    return;
  }
  const RequestedProportion proportion =
      Crop.MoveFitsProportion() ? ReadRequestedProportion() : RequestedProportion{};
  // Alt: a handle resizes the frame about its centre.
  if (Crop.Move(X, Y, proportion, Shift & ui::ssAlt)) ShowFrame();
}

void TfmQvFramix::PaintBox2MouseUp(ui::MouseButton Button, ui::ShiftState, int X, int Y) {
  const bool menu = std::exchange(menuPress_, false) && Button == ui::MouseButton::Right;
  if (const auto line = std::exchange(horizon_, std::nullopt)) {
    View.ShowLine(std::nullopt);
    if (Button == ui::MouseButton::Left) HorizonDrawn({line->from, {X, Y}});
    return;
  }
  Crop.Release();
  if (const ui::Label* field = std::exchange(fieldEmptyInDrag_, nullptr))
    TellFieldNeedsNumber(*field);
  if (menu) PaintBox2ContextMenu(X, Y);
}

void TfmQvFramix::HorizonDrawn(const view::PhotoView::BoxLine& line) {
  const double dx = line.to.X - line.from.X, dy = line.to.Y - line.from.Y;
  // A click, or a line too short to say which way it runs, turns nothing.
  if (std::hypot(dx, dy) < Scaled(kHorizonMinLength)) return;
  // The line's slant as seen (clockwise above zero), against the nearer of the level and
  // the upright: a horizon, or the edge of a building.
  double slant = std::atan2(dy, dx) * 180 / std::numbers::pi;
  if (slant > 90) slant -= 180;
  if (slant <= -90) slant += 180;
  if (slant > 45) slant -= 90;
  if (slant < -45) slant += 90;
  // The view shows the canvas unscaled either way: the photo turns back by the slant.
  SetStraighten(View.Straighten() - slant);
}

void TfmQvFramix::PaintBox2MouseWheel(ui::WheelAxis Axis, ui::ShiftState Shift, int Delta, int X,
                                      int Y) {
  // The drag's bounds were taken from the view at the press: it stays as it is until the
  // release.
  if (!View.PhotoLoaded || Crop.Dragging()) return;
  if (Shift & ui::ssCtrl) {
    if (Axis == ui::WheelAxis::Vertical) View.ZoomByWheel(Delta, {X, Y});
  } else if (Axis == ui::WheelAxis::Horizontal) {
    View.ScrollByWheel(view::ScrollAxis::Horizontal, Delta);
  } else {
    // Turned away from the user the wheel shows what lies above, with Shift to the left.
    View.ScrollByWheel(
        Shift & ui::ssShift ? view::ScrollAxis::Horizontal : view::ScrollAxis::Vertical, -Delta);
  }
}

void TfmQvFramix::PaintBox2KeyDown(uint16_t& Key, ui::ShiftState Shift) {
  if (horizon_ && Key == ui::keys::Escape) {
    horizon_.reset();
    View.ShowLine(std::nullopt);
    Key = 0;
    return;
  }
  namespace keys = ui::keys;
  View.FocusMoved();  // the first key after a click shows the focus
  if (Key == keys::Escape) {
    if (!Crop.CancelDrag()) return;
    fieldEmptyInDrag_ = nullptr;  // nothing of that drag is left to tell about
    Key = 0;
    ShowFrame();
    return;
  }
  if (!View.PhotoLoaded || Crop.Dragging()) return;
  const bool ctrl = Shift & ui::ssCtrl;
  const int step = Shift & ui::ssShift ? kLargeStep : 1;
  const geometry::ViewTransform& view = View.Transform;
  const geometry::PixelSize photo = View.PhotoSize();
  bool changed = false;
  switch (Key) {
    case keys::Left:
      changed = ctrl ? Crop.MoveEdge(FrameEdge::Right, -step, CurrentProportion(), view, photo)
                     : Crop.Nudge(-step, 0, view, photo);
      break;
    case keys::Right:
      changed = ctrl ? Crop.MoveEdge(FrameEdge::Right, step, CurrentProportion(), view, photo)
                     : Crop.Nudge(step, 0, view, photo);
      break;
    case keys::Up:
      changed = ctrl ? Crop.MoveEdge(FrameEdge::Bottom, -step, CurrentProportion(), view, photo)
                     : Crop.Nudge(0, -step, view, photo);
      break;
    case keys::Down:
      changed = ctrl ? Crop.MoveEdge(FrameEdge::Bottom, step, CurrentProportion(), view, photo)
                     : Crop.Nudge(0, step, view, photo);
      break;
    case keys::A:
      if (!ctrl) return;
      changed = Crop.FrameWholePhoto(CurrentProportion(), view, photo);
      break;
    default:
      return;
  }
  Key = 0;
  if (changed) ShowFrame();
}

void TfmQvFramix::PaintBox2Enter() {
  View.FocusMoved();
}

void TfmQvFramix::PaintBox2Exit() {
  View.FocusMoved();
}

}  // namespace framix
