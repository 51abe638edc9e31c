/*
 * Collects the Windows implementations into one Services object, built on the first call, which
 * every later call returns.
 */
#include "platform/win32/win32_services.h"

namespace framix::platform {

Registry& Win32Registry();
Files& Win32Files();
Process& Win32Process();
Shell& Win32Shell();
FileDialogs& Win32FileDialogs();
Profile& Win32Profile();
Threads& Win32Threads();

Services& Win32Services() {
  static Services services{Win32Registry(),    Win32Files(),   Win32Process(), Win32Shell(),
                           Win32FileDialogs(), Win32Profile(), Win32Threads()};
  return services;
}

}  // namespace framix::platform
