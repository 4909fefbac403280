/*
 * Applies one window event to the WindowState and the screen record. It returns any mode switch or
 * repaint that the caller has to carry out itself.
 */
#include "window/window_events.h"

#include "display/key_queue.h"
#include "window/display_lost.h"

namespace window {

namespace {

EventAction switch_request(const WindowState& state) {
  // There is no switching while another program is active, or when the flags forbid it.
  if (!state.active || (state.flags & display::FLAG_NO_SWITCH)) return EventAction::none;
  return EventAction::switch_mode;
}

void queue(display::ScreenRecord& screen, std::uint32_t code, int times) {
  for (int i = 0; i < times; ++i) screen.key_queue.add(code);
}

}  // namespace

EventAction handle_event(const WindowEvent& event, WindowState& state,
                         display::ScreenRecord& screen) {
  // This is acted on before the window-id check, so a lost display ends the program whichever
  // window reported it.
  if (event.kind == WindowEventKind::display_lost) end_for_lost_display(event.display_name);
  // Only a known id that differs from a known current id is dropped; a 0 on either side lets the
  // event through.
  if (state.window_id != 0 && event.window_id != 0 && event.window_id != state.window_id) {
    return EventAction::none;
  }
  switch (event.kind) {
    case WindowEventKind::activated:
    case WindowEventKind::deactivated:
      state.active = event.kind == WindowEventKind::activated;
      // Clearing the table keeps keys released while focus was elsewhere from staying down, and
      // marking every row redraws the whole page.
      screen.key_state.fill(0);
      display::mark_all_rows(screen);
      return EventAction::none;
    case WindowEventKind::close_request:
      screen.key_queue.add(display::KEY_CODE_CLOSE_REQUEST);  // the window stays open
      return EventAction::none;
    case WindowEventKind::alt_enter:
      // Holding Alt+Enter switches once, not again at every repeat.
      return event.auto_repeat ? EventAction::none : switch_request(state);
    case WindowEventKind::maximized:
      return switch_request(state);
    case WindowEventKind::key_press:
    case WindowEventKind::character:
      // A repeat count of 3 queues the code three times, while 0 or less queues nothing.
      queue(screen, event.code, event.repeat_count);
      return EventAction::none;
    case WindowEventKind::repaint:
      return EventAction::repaint;
    case WindowEventKind::display_lost:
      break;
  }
  return EventAction::none;
}

}  // namespace window
