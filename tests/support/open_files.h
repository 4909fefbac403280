// Whether this process still holds a file open, to catch a load that forgets
// to close its file. One source file per platform, chosen by CMake.
#pragma once

#include <filesystem>

namespace testing_support {

// False for a file that does not exist.
bool held_open(const std::filesystem::path& file);

}  // namespace testing_support
