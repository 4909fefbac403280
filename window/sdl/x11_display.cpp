#include "window/sdl/x11_display.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <pthread.h>

#include <algorithm>
#include <csignal>

#include "window/display_lost.h"
#include "window/sdl/sdl_keys.h"

namespace window {

namespace {

WindowEventSink display_lost_sink;  // the window thread's, while video runs

// Xlib calls this when the connection to the X server breaks, on whichever
// thread found it out: here always the window thread, the only one that
// speaks to the server. Xlib's own handler would print its message and call
// exit(), which runs the program's static destructors on this thread; one of
// them waits for this very thread to end and aborts the process. Xlib does
// not let the handler return into a working connection, so it ends the
// program itself, at once.
int on_x_connection_broken(Display* display) {
  const char* name = DisplayString(display);
  const std::string_view display_name = name != nullptr ? name : "";
  if (display_lost_sink) {
    display_lost_sink({.kind = WindowEventKind::display_lost, .display_name = display_name});
  }
  end_for_lost_display(display_name);  // in case the sink returned
}

XIOErrorHandler previous_handler = nullptr;
bool watching = false;

// Whether the connection's server has evdev key codes: asked once per
// connection, and forgotten when SDL video starts anew.
Display* checked_display = nullptr;
bool evdev_codes = false;

bool on_x11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

// Keys that set 1 sends with the E0 prefix have Linux input codes of their
// own; every other key up to F12 has its set-1 code as its Linux code.
struct ExtendedKey {
  int linux_code;
  int set1_code;
};
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {96, 28},   // keypad Enter
    {97, 29},   // right Ctrl
    {98, 53},   // keypad slash
    {99, 55},   // Print Screen
    {100, 56},  // right Alt
    {102, 71},  // Home
    {103, 72},  // cursor up
    {104, 73},  // Page Up
    {105, 75},  // cursor left
    {106, 77},  // cursor right
    {107, 79},  // End
    {108, 80},  // cursor down
    {109, 81},  // Page Down
    {110, 82},  // Insert
    {111, 83},  // Delete
    {113, 32},  // mute
    {114, 46},  // volume down
    {115, 48},  // volume up
    {116, 94},  // power
    {119, 69},  // Pause
    {125, 91},  // left Windows key
    {126, 92},  // right Windows key
    {127, 93},  // menu
    {140, 33},  // calculator
    {142, 95},  // sleep
    {163, 25},  // next track
    {164, 34},  // play
    {165, 16},  // previous track
    {166, 36},  // stop
    {172, 50},  // home page
};

// Plain keys whose Linux code differs from their set-1 code.
struct MovedKey {
  int linux_code;
  int set1_code;
};
constexpr MovedKey MOVED_KEYS[] = {
    {89, 115},   // Ro
    {92, 121},   // Henkan
    {93, 112},   // Katakana/Hiragana
    {94, 123},   // Muhenkan
    {124, 125},  // Yen
    {183, 100},  // F13
    {184, 101},  // F14
    {185, 102},  // F15
};

constexpr int X_KEYCODE_OFFSET = 8;  // evdev key codes are the Linux code plus 8
constexpr int X_KEYCODE_OF_UP = 103 + X_KEYCODE_OFFSET;

}  // namespace

void watch_x_connection(const WindowEventSink& on_display_lost) {
  checked_display = nullptr;
  if (!on_x11()) return;
  watching = true;
  display_lost_sink = on_display_lost;
  previous_handler = XSetIOErrorHandler(on_x_connection_broken);
  // A write to a server that is gone raises SIGPIPE on the writing thread;
  // blocked here, the write fails and Xlib reports the broken connection.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
}

void stop_watching_x_connection() {
  if (!watching) return;
  watching = false;
  XSetIOErrorHandler(previous_handler);
  previous_handler = nullptr;
  display_lost_sink = nullptr;
}

SDL_Scancode scancode_of_x_keycode(int keycode) {
  const int linux_code = keycode - X_KEYCODE_OFFSET;
  const auto& positions = SCANCODES_BY_POSITION;
  for (const ExtendedKey& key : EXTENDED_KEYS) {
    if (key.linux_code == linux_code) return positions[key.set1_code].extended;
  }
  for (const MovedKey& key : MOVED_KEYS) {
    if (key.linux_code == linux_code) return positions[key.set1_code].plain;
  }
  if (linux_code >= 1 && linux_code <= 88 && linux_code != 84) return positions[linux_code].plain;
  return SDL_SCANCODE_UNKNOWN;
}

bool read_x_held_keys(SDL_Window* window, SdlKeyboard& keyboard) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  // A server with other key codes (an old keyboard driver) leaves the keys to
  // SDL's own state.
  if (display != checked_display) {
    evdev_codes = XKeysymToKeycode(display, XK_Up) == X_KEYCODE_OF_UP;
    checked_display = display;
  }
  if (!evdev_codes) return false;
  char held[32];
  XQueryKeymap(display, held);
  keyboard.fill(0);
  for (int keycode = 0; keycode < 256; ++keycode) {
    if (!(held[keycode / 8] & (1 << (keycode % 8)))) continue;
    const SDL_Scancode scancode = scancode_of_x_keycode(keycode);
    if (scancode != SDL_SCANCODE_UNKNOWN) keyboard[scancode] = 1;
  }
  return true;
}

void HeldKeys::watch(SDL_Window* window) {
  stop_watching();
  window_ = window;
  ask_x_ = true;
  SDL_AddEventWatch(on_event, this);
}

void HeldKeys::stop_watching() {
  if (window_ == nullptr) return;
  SDL_DelEventWatch(on_event, this);
  window_ = nullptr;
  from_x_ = false;
  ask_x_ = false;
}

// Runs on the window thread, inside SDL's event pump.
int SDLCALL HeldKeys::on_event(void* self, SDL_Event* event) {
  auto* keys = static_cast<HeldKeys*>(self);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED &&
      event->window.windowID == SDL_GetWindowID(keys->window_)) {
    keys->ask_x_ = true;
  }
  return 0;
}

void HeldKeys::fetch() {
  from_x_ = ask_x_ && read_x_held_keys(window_, keys_);
  // Without an X server to ask, SDL's state is all there is.
  ask_x_ =
      from_x_ && std::any_of(keys_.begin(), keys_.end(), [](std::uint8_t key) { return key != 0; });
}

std::span<const std::uint8_t> HeldKeys::keyboard() const {
  if (from_x_) return keys_;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return {state, static_cast<std::size_t>(count)};
}

}  // namespace window
