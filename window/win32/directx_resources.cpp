/*
 * Keeps process-wide counts of loaded libraries and held COM objects, which the holders raise and
 * lower through count_library and count_object, and loads and frees LoadedLibrary's module around
 * those counts.
 */
#include "window/win32/directx_resources.h"

#include <atomic>

namespace window {

namespace {
std::atomic<int> libraries_held{0};
std::atomic<int> objects_held{0};
}  // namespace

DirectXHoldings directx_holdings() {
  return {libraries_held.load(), objects_held.load()};
}

namespace detail {
void count_library(int change) {
  libraries_held += change;
}
void count_object(int change) {
  objects_held += change;
}
}  // namespace detail

bool LoadedLibrary::load(const char* name) {
  // Frees any library already held first, so reloading never leaves a count behind; a failed load
  // then holds nothing.
  unload();
  module_ = LoadLibraryA(name);
  if (module_ == nullptr) return false;
  detail::count_library(1);
  return true;
}

void LoadedLibrary::unload() {
  if (module_ == nullptr) return;
  FreeLibrary(module_);
  detail::count_library(-1);
  module_ = nullptr;
}

FARPROC LoadedLibrary::function(const char* name) const {
  return module_ != nullptr ? GetProcAddress(module_, name) : nullptr;
}

}  // namespace window
