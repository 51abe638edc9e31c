#pragma once

#include <string>

namespace framix::bench {

// BM_LoadPhoto/<path>: the window's LoadPhoto of one file, again and again.
void RegisterLoadPhoto(const std::string& path);

// Loads the photo once through the window and prints the process' peak memory.
int PeakLoad(const char* path);

}  // namespace framix::bench
