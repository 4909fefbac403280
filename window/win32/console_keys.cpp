/*
 * Turns console input records into the window's key codes, builds the Alt+F4 record that stands
 * for a close request, decides which console control events count as handled, and answers the
 * held-key check for a scancode. A key event's modifiers come from its control-key state. Its code
 * comes first from the shared special-key mapping and otherwise from the typed character converted
 * to code page 437. The held-key check walks the shared scancode table and asks the caller's
 * is_down about each key of the matching row.
 */
#include "window/win32/console_keys.h"

#include <algorithm>
#include <optional>

#include "window/code_page_437.h"
#include "window/key_codes.h"
#include "window/scancodes.h"
#include "window/win32/win32_keys.h"

namespace window {

namespace {

// The console has already folded Num Lock and Shift into the virtual key: a
// keypad key that arrives as a digit acts as one, any other as a cursor key.
bool keypad_gives_digit(WORD virtual_key) {
  return (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) || virtual_key == VK_DECIMAL;
}

std::optional<std::uint32_t> code_of_key(const KEY_EVENT_RECORD& key) {
  const DWORD state = key.dwControlKeyState;
  // Shift is one flag for both sides, while Ctrl and Alt count when either side's key is down.
  const KeyModifiers modifiers{
      .shift = (state & SHIFT_PRESSED) != 0,
      .ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
      .alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0,
      .num_lock = keypad_gives_digit(key.wVirtualKeyCode),
  };
  const Key pressed = key_of_virtual_key(key.wVirtualKeyCode, (state & ENHANCED_KEY) != 0);
  // A key the shared mapping gives a code for keeps that code even when the event also carries a
  // character.
  if (const auto code = key_press_code(pressed, modifiers)) return code;
  if (key.uChar.UnicodeChar == 0) return std::nullopt;
  // A character code page 437 has no byte for is dropped rather than queued as something else.
  if (const auto byte = unicode_to_code_page_437(key.uChar.UnicodeChar)) return *byte;
  return std::nullopt;
}

}  // namespace

std::vector<std::uint32_t> key_codes_of_input(const INPUT_RECORD& input) {
  if (input.EventType != KEY_EVENT || !input.Event.KeyEvent.bKeyDown) return {};
  const auto code = code_of_key(input.Event.KeyEvent);
  if (!code) return {};
  // A repeat count of 0 still counts as one press.
  const WORD repeats = std::max<WORD>(input.Event.KeyEvent.wRepeatCount, 1);
  return std::vector<std::uint32_t>(repeats, *code);
}

INPUT_RECORD close_request_input() {
  INPUT_RECORD input{};
  input.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = input.Event.KeyEvent;
  key.bKeyDown = TRUE;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = VK_F4;
  key.wVirtualScanCode = 0x3E;  // F4's scancode
  key.dwControlKeyState = LEFT_ALT_PRESSED;
  return input;
}

ControlEventAnswer answer_control_event(DWORD control_event) {
  switch (control_event) {
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return {.handled = true, .queue_close_request = true};
    default:  // Ctrl+C and Ctrl+Break end the process the system's way
      return {.handled = false, .queue_close_request = false};
  }
}

int console_held_key(int scancode, bool console_in_front,
                     const std::function<bool(int virtual_key)>& is_down) {
  // With the console behind another window every key reads as up, whatever is_down would say.
  if (scancode < 0 || scancode > 127 || !console_in_front) return 0;
  for (const LayoutRow& row : scancode_table()) {
    if (row.scancode != scancode) continue;
    for (const Key key : {row.first, row.second}) {
      // Key::none marks an empty slot in the row.
      if (key == Key::none) continue;
      const int virtual_key = virtual_key_of(key);
      // A key without a virtual-key code (0) cannot be asked about and is skipped.
      if (virtual_key != 0 && is_down(virtual_key)) return 1;
    }
    // The first row with a matching scancode decides; any later row with the same scancode is
    // never looked at.
    return 0;
  }
  return 0;
}

}  // namespace window
