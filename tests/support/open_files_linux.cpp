// Linux: the process's open descriptors are links in /proc/self/fd to the
// files they stand for.
#include <system_error>

#include "tests/support/open_files.h"

namespace testing_support {

bool held_open(const std::filesystem::path& file) {
  std::error_code missing;
  const std::filesystem::path wanted = std::filesystem::canonical(file, missing);
  if (missing) return false;
  for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code closed;  // the iterator's own descriptor is gone by now
    if (std::filesystem::read_symlink(descriptor.path(), closed) == wanted) return true;
  }
  return false;
}

}  // namespace testing_support
