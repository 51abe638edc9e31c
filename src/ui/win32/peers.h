#pragma once

#include <memory>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/panel.h"

namespace framix::ui::win32 {

// One maker per kind of window; the backend picks by the control's kind.
std::unique_ptr<Peer> MakeFormPeer(Form& form);
std::unique_ptr<Peer> MakeContainerPeer(Control& control);  // panel, group box
std::unique_ptr<Peer> MakeStaticPeer(Control& control);     // label, status bar, web browser
std::unique_ptr<Peer> MakeButtonPeer(Control& control);     // button, speed button, check, radio
std::unique_ptr<Peer> MakeEditPeer(Control& control);       // edit, numeric edit, spin edit
std::unique_ptr<Peer> MakeListPeer(Control& control);       // combo box, list box
std::unique_ptr<Peer> MakeRangePeer(Control& control);      // track bar, scroll bar, progress bar
std::unique_ptr<Peer> MakePaintBoxPeer(Control& control);
std::unique_ptr<Peer> MakeWebBrowserPeer(WebBrowser& browser);

}  // namespace framix::ui::win32
