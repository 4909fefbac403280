/*
 * Opens a DirectInput keyboard device from a dinput.dll loaded at run time and samples it into the
 * key-state table. open goes from library to DirectInput object, system keyboard, data format,
 * cooperative level and acquisition, and any failure closes everything. sample reads
 * DEVICE_CODE_COUNT device states, turns them into held flags and hands those to
 * sample_by_position, which fills the 128-entry table.
 */
#include "window/win32/direct_input.h"

#include "window/scancodes.h"

namespace window {

namespace {
using DirectInputCreateFunction = HRESULT(WINAPI*)(HINSTANCE, DWORD, IDirectInputA**, IUnknown*);
}  // namespace

bool DirectInputKeyboard::open(HWND window) {
  close();
  if (step_fails(faults_, DirectXStep::load_dinput) || !library_.load("dinput.dll")) return false;
  const auto create = reinterpret_cast<DirectInputCreateFunction>(
      reinterpret_cast<void (*)()>(library_.function("DirectInputCreateA")));
  IDirectInputA* direct_input = nullptr;
  if (create == nullptr || step_fails(faults_, DirectXStep::create_direct_input) ||
      FAILED(create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, &direct_input, nullptr))) {
    close();
    return false;
  }
  direct_input_.reset(direct_input);
  IDirectInputDeviceA* keyboard = nullptr;
  if (step_fails(faults_, DirectXStep::keyboard_device) ||
      FAILED(direct_input_->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr))) {
    close();
    return false;
  }
  keyboard_.reset(keyboard);
  if (step_fails(faults_, DirectXStep::data_format) ||
      FAILED(keyboard_->SetDataFormat(&c_dfDIKeyboard)) ||
      step_fails(faults_, DirectXStep::keyboard_cooperative_level) ||
      FAILED(keyboard_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
    close();
    return false;
  }
  // Refused while the window is not in the foreground; sampling tries again.
  keyboard_->Acquire();
  return true;
}

void DirectInputKeyboard::close() {
  // The device is unacquired before it and then DirectInput are released.
  if (keyboard_) keyboard_->Unacquire();
  keyboard_.reset();
  direct_input_.reset();
  library_.unload();
}

void DirectInputKeyboard::sample(std::array<std::uint8_t, 128>& key_state) {
  if (!keyboard_) return;
  std::array<std::uint8_t, DEVICE_CODE_COUNT> states{};
  const HRESULT result = step_fails(faults_, DirectXStep::keyboard_lost)
                             ? DIERR_INPUTLOST
                             : keyboard_->GetDeviceState(states.size(), states.data());
  // After a lost or unacquired device the table keeps its last contents for this cycle; the next
  // sample reads again.
  if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
    keyboard_->Acquire();
    return;
  }
  // Any other failure also leaves the table as it was.
  if (FAILED(result)) return;
  DeviceKeys held{};
  // In DirectInput's keyboard format the high bit 0x80 of a state byte means the key is down.
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = (states[i] & 0x80) != 0 ? 1 : 0;
  sample_by_position(held, key_state);
}

}  // namespace window
