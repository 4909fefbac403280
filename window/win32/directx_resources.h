// What the "DirectX" back-end holds of the system: the DirectDraw and
// DirectInput libraries, loaded at run time, and the COM objects made from
// them. Each holder releases what it holds exactly once, and a count of what
// is held shows that a failed start or a close leaves nothing behind.
//
// Tests make chosen steps fail through DirectXFaults, so every way a start
// can fail, and the failures of a cycle that Wine never shows (lost surfaces,
// a lost keyboard), can be brought about on purpose.
#pragma once

#include <windows.h>

#include <functional>

namespace window {

// The steps of the back-end that can fail.
enum class DirectXStep {
  load_ddraw,
  create_direct_draw,
  cooperative_level,
  display_mode,
  primary_surface,
  clipper,
  offscreen_surface,
  palette,
  load_dinput,
  create_direct_input,
  keyboard_device,
  data_format,
  keyboard_cooperative_level,
  // In a cycle: a surface found lost, and one that cannot be locked.
  surface_lost,
  lock_surface,
  // The keyboard device reports itself lost when read.
  keyboard_lost,
};

// True: the step fails, without asking the system. Empty: nothing fails.
using DirectXFaults = std::function<bool(DirectXStep)>;

inline bool step_fails(const DirectXFaults& faults, DirectXStep step) {
  return faults && faults(step);
}

// How many libraries and COM objects the DirectX back-ends hold now.
struct DirectXHoldings {
  int libraries = 0;
  int objects = 0;
};
DirectXHoldings directx_holdings();

namespace detail {
void count_library(int change);
void count_object(int change);
}  // namespace detail

// A COM object owned by one holder.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() { reset(); }

  // Takes over the reference raw carries (nullptr holds nothing).
  void reset(T* raw = nullptr) {
    if (object_ != nullptr) {
      object_->Release();
      detail::count_object(-1);
    }
    object_ = raw;
    if (object_ != nullptr) detail::count_object(1);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// A library loaded at run time.
class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  ~LoadedLibrary() { unload(); }

  bool load(const char* name);
  void unload();
  // The named function, or nullptr.
  FARPROC function(const char* name) const;

 private:
  HMODULE module_ = nullptr;
};

}  // namespace window
