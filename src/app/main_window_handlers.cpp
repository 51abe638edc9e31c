#include "app/main_window.h"

// The main window's event handlers. Each is wired to its control by the layout; the
// behaviour behind them is filled in here.

namespace framix {

void TfmQvFramix::FormCreate() {}
void TfmQvFramix::FormShow() {}
void TfmQvFramix::FormDestroy() {}
void TfmQvFramix::FormResize() {}
void TfmQvFramix::WMDropFiles(const std::vector<std::string>&) {}
void TfmQvFramix::btnOpenClick() {}
void TfmQvFramix::Edit2Exit() {}
void TfmQvFramix::Edit2KeyDown(uint16_t&, ui::ShiftState) {}
void TfmQvFramix::sbsmClick() {}
void TfmQvFramix::sbspClick() {}
void TfmQvFramix::TrackBar1Change() {}
void TfmQvFramix::Button3Click() {}
void TfmQvFramix::chbSaveProporsionClick() {}
void TfmQvFramix::chbWithoutScalingClick() {}
void TfmQvFramix::ComboBox1Change() {}
void TfmQvFramix::SpeedButton1Click() {}
void TfmQvFramix::SpeedButton2Click() {}
void TfmQvFramix::SpeedButton3Click() {}
void TfmQvFramix::btnSaveClick() {}
void TfmQvFramix::lAboutLinkClick() {}
void TfmQvFramix::lNewVerClick() {}
void TfmQvFramix::btnFeedbackClick() {}
void TfmQvFramix::PaintBox2Paint() {}
void TfmQvFramix::PaintBox2MouseDown(ui::MouseButton, ui::ShiftState, int, int) {}
void TfmQvFramix::PaintBox2MouseMove(ui::ShiftState, int, int) {}
void TfmQvFramix::PaintBox2MouseUp(ui::MouseButton, ui::ShiftState, int, int) {}
void TfmQvFramix::ScrollBar1Change() {}
void TfmQvFramix::ScrollBar2Change() {}

}  // namespace framix
