#pragma once

#include "platform/services.h"

namespace framix::platform {

// The real operating-system calls; one instance for the process.
Services& Win32Services();

}  // namespace framix::platform
