// The "DirectX" back-end's keyboard: a DirectInput keyboard device, shared
// with other programs and read only while the window is in the foreground.
// Its 256 key states are the keyboard's own scan codes, so keys count by
// their position whatever the layout.
#pragma once

// DirectInput 7, the newest that dinput.dll serves.
#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>
#include <windows.h>

#include <array>
#include <cstdint>

#include "window/win32/directx_resources.h"

namespace window {

class DirectInputKeyboard {
 public:
  explicit DirectInputKeyboard(DirectXFaults faults) : faults_(std::move(faults)) {}
  DirectInputKeyboard(const DirectInputKeyboard&) = delete;
  DirectInputKeyboard& operator=(const DirectInputKeyboard&) = delete;
  ~DirectInputKeyboard() { close(); }

  // Sets up the keyboard device for window. False, with nothing held, when
  // DirectInput cannot be set up.
  bool open(HWND window);
  void close();

  // Reads the held keys into the key-state table. A device that was lost or
  // is not acquired is acquired again and the table kept as it is.
  void sample(std::array<std::uint8_t, 128>& key_state);

 private:
  DirectXFaults faults_;
  LoadedLibrary library_;
  ComRef<IDirectInputA> direct_input_;
  ComRef<IDirectInputDeviceA> keyboard_;
};

}  // namespace window
