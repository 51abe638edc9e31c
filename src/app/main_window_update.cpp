#include "app/main_window.h"

// The background update check, the new-version link and the web links of the About group.

namespace framix {

void TfmQvFramix::StartUpdateCheck() {
  // The background update check arrives with the update work.
}

void TfmQvFramix::lAboutLinkClick() {}
void TfmQvFramix::lNewVerClick() {}
void TfmQvFramix::btnFeedbackClick() {}

}  // namespace framix
