// What the page hands to the program: the keys held on the page and the
// window events it saw (key presses, characters, focus, the close control,
// full screen). The page's handlers run on the browser's main thread and
// write here through the functions the module exports (page_exports.cpp);
// the window thread reads, or the console's key check while no screen is
// open. One writer and one reader at a time, and no lock: the browser's
// main thread must never wait for the program's threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "window/backend.h"
#include "window/scancodes.h"

namespace window {

// The modifier keys held at a press, as the page reports them.
enum PageModifier : int {
  PAGE_SHIFT = 1,
  PAGE_CTRL = 2,
  PAGE_ALT = 4,
  PAGE_META = 8,
};

class PageInput {
 public:
  static constexpr std::size_t EVENT_SLOTS = 256;

  // The page's side, on the browser's main thread.

  // A key pressed (repeat: the browser's auto-repeat of a held key), by its
  // place and by what the layout made of it. Queues what the press yields.
  // True when the browser's own action for the key (scrolling the page,
  // moving the focus) must not happen.
  bool key_down(std::string_view code, std::string_view key, int modifiers, bool repeat);
  void key_up(std::string_view code);
  // The page gained or lost the focus; losing it lets go of every key.
  void focus(bool focused);
  void close_request();
  // The page went into full screen or came out of it other than as the
  // window asked (the browser refused, or the user left it with Escape).
  void full_screen_changed();

  // The reader's side.

  // The oldest waiting event; false when none waits.
  bool take(WindowEvent& event);
  // Forgets every waiting event: a new window takes none from before it.
  void forget_waiting();
  DeviceKeys held_by_place() const;
  KeysDown held_by_layout() const;

 private:
  void push(const WindowEvent& event);

  std::array<WindowEvent, EVENT_SLOTS> events_{};
  std::atomic<std::uint32_t> written_{0};  // events pushed so far
  std::atomic<std::uint32_t> read_{0};     // events taken so far
  // Per device code: 0 while up, else 1 + the key the layout made of it
  // when it went down, so that its release lets go of that same key.
  std::array<std::atomic<std::uint8_t>, DEVICE_CODE_COUNT> held_{};
};

// The one page the program runs in.
PageInput& page_input();

}  // namespace window
