#include "window/program_file.h"

#include <emscripten/em_asm.h>

#include <vector>

namespace window {

// The name the page starts the program by (Module.thisProgram), or under
// Node the path of the program's script.
std::string program_file_path() {
  const int size = MAIN_THREAD_EM_ASM_INT({ return lengthBytesUTF8(thisProgram) + 1; });
  std::vector<char> path(static_cast<std::size_t>(size));
  MAIN_THREAD_EM_ASM({ stringToUTF8(thisProgram, $0, $1); }, path.data(), size);
  return std::string(path.data());
}

}  // namespace window
