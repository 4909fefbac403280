// The console's keys in the window's terms: the key codes of console input
// events, the answer to the console's control events, and the console form
// of the held-key check, each over the system's answers so that it can be
// checked without a console.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace window {

// The key codes one console input event adds to the console key queue: none
// for anything but a key going down; otherwise the key's code (a special key,
// a control character, or the typed character in code page 437) as many
// times as the event repeats it.
std::vector<std::uint32_t> key_codes_of_input(const INPUT_RECORD& input);

// The Alt+F4 key press that stands for a close request in the console input.
INPUT_RECORD close_request_input();

// What the console control handler does with an event: whether it reports it
// handled, and whether it first queues the close request.
struct ControlEventAnswer {
  bool handled;
  bool queue_close_request;
};
ControlEventAnswer answer_control_event(DWORD control_event);

// 1 when the console is in front and one of the keys of the scancode's row is
// held down, as is_down answers for a virtual-key code; 0 otherwise and for a
// scancode outside 0 to 127 or without a row.
int console_held_key(int scancode, bool console_in_front,
                     const std::function<bool(int virtual_key)>& is_down);

}  // namespace window
