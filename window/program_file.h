// The running program's file, as the platform tells it.
#pragma once

#include <string>

namespace window {

// The full path of the running program's file; empty when it cannot be read.
std::string program_file_path();

}  // namespace window
