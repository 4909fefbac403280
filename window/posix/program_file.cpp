/*
 * Reads the running program's path from the /proc/self/exe link.
 */
#include "window/program_file.h"

#include <unistd.h>

#include <array>

namespace window {

std::string program_file_path() {
  std::array<char, 4096> path{};
  // readlink writes no terminating zero, so the returned length bounds the string; -1 or 0 gives
  // an empty path.
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
}

}  // namespace window
