#pragma once

#include <gtest/gtest.h>

#include "platform/fake/fake_services.h"
#include "view/photo_view.h"

namespace framix::view::testing {

// Plays the GUI thread's message loop, running the calls a load's workers post, until the
// photo being loaded is shown whole or has failed.
inline void FinishLoading(platform::FakeThreads& threads, const PhotoView& view) {
  while (view.Loading()) {
    if (!threads.WaitAndRunPosted()) {
      ADD_FAILURE() << "the load never ends";
      return;
    }
  }
}

}  // namespace framix::view::testing
