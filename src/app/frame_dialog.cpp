/*
 * Asks for the crop frame as four numbers and keeps width and height in the locked proportion
 * while the user types. Ask fills the boxes from the current frame, sets the proportion, shows the
 * form modally and turns the four boxes back into an inclusive pixel rectangle. SideTyped is
 * hooked to the width and height boxes' change events and writes the other side through
 * FollowingSide. The following_ flag keeps that write from running the other box's handler back
 * into this one.
 */
#include "app/frame_dialog.h"

#include "ui/layout.h"

namespace framix {

using ui::Align;

TfmFrame::TfmFrame(ui::Application& app, const i18n::InterfaceTexts& texts) : ui::Form(app) {
  Name = "fmFrame";
  ClassName = "TfmFrame";
  Border = ui::BorderStyle::Dialog;
  SetCaption(texts.FrameDialogCaption);
  SetFont({.name = "MS Sans Serif", .size = 8});
  SetClientSize(204, 180);

  // clang-format off
  ui::ApplyLayout({
    // control     name         parent  left, top, width, height  alignment    tab  visible  text
    {&lExplain,    "lExplain",  this,   {12, 10, 180, 13},        Align::None, -1,  true,    texts.FrameDialogExplain},
    {&lLeft,       "lLeft",     this,   {12, 38, 84, 13},         Align::None, -1,  true,    texts.FrameLeft},
    {&neLeft,      "neLeft",    this,   {108, 34, 84, 21},        Align::None,  0},
    {&lTop,        "lTop",      this,   {12, 64, 84, 13},         Align::None, -1,  true,    texts.FrameTop},
    {&neTop,       "neTop",     this,   {108, 60, 84, 21},        Align::None,  1},
    {&lWidth,      "lWidth",    this,   {12, 90, 84, 13},         Align::None, -1,  true,    texts.lbWidth},
    {&neWidth,     "neWidth",   this,   {108, 86, 84, 21},        Align::None,  2},
    {&lHeight,     "lHeight",   this,   {12, 116, 84, 13},        Align::None, -1,  true,    texts.lbHeight},
    {&neHeight,    "neHeight",  this,   {108, 112, 84, 21},       Align::None,  3},
    {&btnOk,       "btnOk",     this,   {12, 146, 86, 25},        Align::None,  4,  true,    texts.FrameOk},
    {&btnCancel,   "btnCancel", this,   {106, 146, 86, 25},       Align::None,  5,  true,    texts.FrameCancel},
  });
  // clang-format on

  for (ui::NumericEdit* box : {&neLeft, &neTop, &neWidth, &neHeight}) {
    box->Decimals = 0;
    box->Alignment = ui::TextAlign::Right;
  }
  btnOk.Default = true;
  btnOk.ModalResult = ui::mrOk;
  btnCancel.Cancel = true;
  btnCancel.ModalResult = ui::mrCancel;
  neWidth.OnChange = [this] { SideTyped(neWidth, neHeight, true); };
  neHeight.OnChange = [this] { SideTyped(neHeight, neWidth, false); };
}

TfmFrame::~TfmFrame() {
  DoDestroy();
}

void TfmFrame::SideTyped(ui::NumericEdit& typed, ui::NumericEdit& other, bool typedWidth) {
  // While following_ is set, the change comes from this method's own SetValue on the other box, so
  // it returns at once instead of bouncing between the two boxes.
  if (following_ || !proportion_.Holds()) return;
  const std::optional<double> side = typed.Value();
  // An empty or unreadable box leaves the other side as it is.
  if (!side) return;
  const double lead = typedWidth ? proportion_.Width : proportion_.Height;
  const double follow = typedWidth ? proportion_.Height : proportion_.Width;
  following_ = true;
  // The typed value is truncated to whole pixels before FollowingSide scales it from the leading
  // side of the proportion to the following one.
  other.SetValue(static_cast<double>(FollowingSide(static_cast<int64_t>(*side), lead, follow)));
  following_ = false;
}

std::optional<geometry::PixelRect> TfmFrame::Ask(const geometry::PixelRect& frame,
                                                 const RequestedProportion& proportion,
                                                 geometry::PixelSize photo) {
  proportion_ = {};  // the boxes are filled as the frame is, not fitted
  // Bounds come from the photo: left and width up to its width, top and height up to its height.
  // Width and height must be at least one pixel.
  neLeft.Max = neWidth.Max = photo.Width;
  neTop.Max = neHeight.Max = photo.Height;
  neLeft.Min = neTop.Min = 0;
  neWidth.Min = neHeight.Min = 1;
  neLeft.SetValue(static_cast<double>(frame.Left));
  neTop.SetValue(static_cast<double>(frame.Top));
  neWidth.SetValue(static_cast<double>(frame.Width()));
  neHeight.SetValue(static_cast<double>(frame.Height()));
  // The proportion is set only after the four values are in, so the boxes show the frame exactly
  // rather than a fitted height.
  proportion_ = proportion;
  neLeft.SetFocus();
  // Any close other than Ok, Escape included, returns nothing.
  if (ShowModal() != ui::mrOk) return std::nullopt;
  const auto left = neLeft.Value(), top = neTop.Value(), width = neWidth.Value(),
             height = neHeight.Value();
  // A box left empty counts as no answer rather than as zero.
  if (!left || !top || !width || !height) return std::nullopt;
  const auto l = static_cast<int64_t>(*left), t = static_cast<int64_t>(*top);
  // Right and bottom are inclusive: left 10 with width 100 gives right 10 + 100 − 1 = 109.
  return geometry::PixelRect{l, t, l + static_cast<int64_t>(*width) - 1,
                             t + static_cast<int64_t>(*height) - 1};
}

}  // namespace framix
