#include "app/main_window.h"

// Saving the framed region as a new JPEG beside the source.

namespace framix {

void TfmQvFramix::btnSaveClick() {}

}  // namespace framix
