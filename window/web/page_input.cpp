#include "window/web/page_input.h"

#include "display/key_queue.h"
#include "window/code_page_437.h"
#include "window/key_codes.h"
#include "window/web/dom_keys.h"

namespace window {

namespace {

bool is_enter(Key key) {
  return key == Key::enter || key == Key::keypad_enter;
}

// With Num Lock on a keypad key types its digit or point.
bool keypad_typed(std::string_view code, std::string_view key) {
  return code.starts_with("Numpad") && typed_character(key).has_value();
}

// The browser's own action for a key that the game takes: the cursor block,
// Space and the keypad scroll the page, Tab and Enter move or use the focus,
// F10 and Alt open menus. Keys held with Ctrl or Meta, and the other
// function keys, keep theirs (closing the tab, reloading, leaving full
// screen).
bool stops_default(Key key, int modifiers) {
  if (modifiers & (PAGE_CTRL | PAGE_META)) return false;
  return !(key >= Key::f1 && key <= Key::f12) || key == Key::f10;
}

}  // namespace

bool PageInput::key_down(std::string_view code, std::string_view key, int modifiers, bool repeat) {
  const Key layout_key = key_of_layout(code, key);
  // An auto-repeat shows the key down too, as after the page got the focus
  // back with the key still held.
  if (const auto device = device_code_of_place(code)) {
    held_[static_cast<std::size_t>(*device)] = static_cast<std::uint8_t>(1 + int(layout_key));
  }
  const bool alt = (modifiers & PAGE_ALT) != 0;
  if (is_enter(layout_key) && alt) {
    push({.kind = WindowEventKind::alt_enter, .auto_repeat = repeat});
    return true;
  }
  const KeyModifiers pressed{.shift = (modifiers & PAGE_SHIFT) != 0,
                             .ctrl = (modifiers & PAGE_CTRL) != 0,
                             .alt = alt,
                             .num_lock = keypad_typed(code, key)};
  if (const auto code_queued = key_press_code(layout_key, pressed)) {
    push({.kind = WindowEventKind::key_press, .code = *code_queued});
  } else if (!pressed.ctrl && !(modifiers & PAGE_META)) {
    if (const auto character = typed_character(key)) {
      if (const auto byte = unicode_to_code_page_437(*character)) {
        push({.kind = WindowEventKind::character, .code = *byte});
      }
    }
  }
  return stops_default(layout_key, modifiers);
}

void PageInput::key_up(std::string_view code) {
  if (const auto device = device_code_of_place(code)) held_[static_cast<std::size_t>(*device)] = 0;
}

void PageInput::focus(bool focused) {
  if (!focused) {
    for (auto& key : held_) key = 0;
  }
  push({.kind = focused ? WindowEventKind::activated : WindowEventKind::deactivated});
}

void PageInput::close_request() {
  push({.kind = WindowEventKind::close_request});
}

void PageInput::full_screen_changed() {
  push({.kind = WindowEventKind::alt_enter});
}

void PageInput::push(const WindowEvent& event) {
  const std::uint32_t written = written_.load(std::memory_order_relaxed);
  if (written - read_.load(std::memory_order_acquire) >= EVENT_SLOTS) return;  // full: dropped
  events_[written % EVENT_SLOTS] = event;
  written_.store(written + 1, std::memory_order_release);
}

bool PageInput::take(WindowEvent& event) {
  const std::uint32_t read = read_.load(std::memory_order_relaxed);
  if (read == written_.load(std::memory_order_acquire)) return false;
  event = events_[read % EVENT_SLOTS];
  read_.store(read + 1, std::memory_order_release);
  return true;
}

void PageInput::forget_waiting() {
  read_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
}

DeviceKeys PageInput::held_by_place() const {
  DeviceKeys device{};
  for (std::size_t i = 0; i < held_.size(); ++i) device[i] = held_[i] != 0;
  return device;
}

KeysDown PageInput::held_by_layout() const {
  KeysDown keys{};
  for (const auto& held : held_) {
    const int value = held;
    if (value > 1) keys[static_cast<std::size_t>(value - 1)] = 1;
  }
  return keys;
}

PageInput& page_input() {
  static PageInput input;
  return input;
}

}  // namespace window
