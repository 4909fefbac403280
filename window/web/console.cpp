// The page's text area as the console: the forms of clearing, printing, the
// bell and the key checks in force while no screen is open. Its keys are
// those typed on the page.
#include "window/console.h"

#include <chrono>
#include <thread>

#include "display/key_queue.h"
#include "window/code_page_437.h"
#include "window/web/page.h"
#include "window/web/page_input.h"

namespace window {

namespace {

constexpr int BELL_HZ = 1000;
constexpr int BELL_MS = 250;

display::KeyQueue& console_queue() {
  static display::KeyQueue queue;
  return queue;
}

}  // namespace

void console_clear() {
  page_console_clear();
}

void console_write(std::string_view bytes) {
  page_console_write(code_page_437_to_utf8(bytes));
}

void console_bell() {
  page_tone(BELL_HZ, BELL_MS);
  std::this_thread::sleep_for(std::chrono::milliseconds(BELL_MS));
}

bool console_key_check() {
  WindowEvent event{};
  while (page_input().take(event)) {
    switch (event.kind) {
      case WindowEventKind::key_press:
      case WindowEventKind::character:
        console_queue().add(event.code);
        break;
      case WindowEventKind::close_request:
        console_queue().add(display::KEY_CODE_CLOSE_REQUEST);
        break;
      default:
        break;
    }
  }
  return console_queue().take_pressed();
}

int console_key_down(int scancode) {
  if (scancode < 0 || scancode > 127 || !page_has_focus()) return 0;
  std::array<std::uint8_t, 128> key_state{};
  sample_by_layout(page_input().held_by_layout(), key_state);
  return key_state[static_cast<std::size_t>(scancode)];
}

// The browser keeps its own keys (closing the tab ends the program).
void enable_console_interrupts() {}
void restore_console_mode() {}

}  // namespace window
