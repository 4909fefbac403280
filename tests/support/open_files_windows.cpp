// Windows: opening a file for sole use fails with a sharing violation while
// any handle to it is open.
#include <windows.h>

#include "tests/support/open_files.h"

namespace testing_support {

bool held_open(const std::filesystem::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(handle);
  return false;
}

}  // namespace testing_support
