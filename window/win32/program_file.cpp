#include "window/program_file.h"

#include <windows.h>

namespace window {

namespace {

constexpr std::size_t LONGEST_PATH_CHARS = 32767;

}  // namespace

// The buffer grows until the whole path fits: a path cut short would give
// the window a wrong title.
std::string program_file_path() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() > LONGEST_PATH_CHARS) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace window
