/*
 * Polls for keys and runs waits that a key press can cut short. Each check goes to the open screen
 * record under its lock when there is one, and to the console forms otherwise. run_wait does the
 * timing with whatever check and pause it is given, and sleep_ms passes the real ones.
 */
#include "window/keys.h"

#include <chrono>
#include <thread>

#include "display/lock_scope.h"
#include "display/screen.h"
#include "window/console.h"

namespace window {

namespace {

constexpr int WAIT_STEP_MS = 50;
constexpr int SHORTEST_CHECKED_WAIT_MS = 100;
constexpr int WAIT_FOR_KEY = -1;

void pause_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool key_check() {
  display::ScreenRecord* screen = display::open_screen_record();
  if (screen == nullptr) return console_key_check();
  display::LockScope lock(*screen);
  return screen->key_queue.take_pressed();
}

}  // namespace

int key_down(int scancode) {
  // Scancodes outside 0..127 report not held instead of indexing key_state.
  if (scancode < 0 || scancode > 127) return 0;
  display::ScreenRecord* screen = display::open_screen_record();
  if (screen == nullptr) return console_key_down(scancode);
  display::LockScope lock(*screen);
  return screen->key_state[scancode] ? 1 : 0;
}

void run_wait(int ms, const std::function<bool()>& check, const std::function<void(int)>& pause) {
  // A wait of -1 checks every 50 ms until a key comes.
  if (ms == WAIT_FOR_KEY) {
    while (!check()) pause(WAIT_STEP_MS);
    return;
  }
  // Waits under 100 ms just sleep. A 230 ms wait checks at 230, 180, 130 and 80 ms left, pausing
  // 50 ms after each, then sleeps the last 30. Negative values other than -1 do nothing.
  if (ms >= SHORTEST_CHECKED_WAIT_MS) {
    for (; ms > WAIT_STEP_MS; ms -= WAIT_STEP_MS) {
      if (check()) return;
      pause(WAIT_STEP_MS);
    }
  }
  if (ms > 0) pause(ms);
}

void sleep_ms(int ms) {
  run_wait(ms, key_check, pause_ms);
}

}  // namespace window
