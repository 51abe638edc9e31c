#pragma once

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/threads.h"

namespace framix::platform {

// What the behaviour needs from the operating system, handed to the windows at creation:
// the real calls in the product, in-memory fakes in tests.
struct Services {
  Registry& registry;
  Files& files;
  Process& process;
  Shell& shell;
  FileDialogs& dialogs;
  Profile& profile;
  Threads& threads;
};

}  // namespace framix::platform
