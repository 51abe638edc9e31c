#include "app/dialog_window.h"

namespace framix {

void TfmDialog::FormCreate() {}

}  // namespace framix
