#include "window/web/web_system.h"

#include "window/web/page.h"
#include "window/web/page_input.h"

namespace window {

bool WebWindowSystem::start(WindowEventSink sink) {
  if (!page_has_canvas()) return false;
  sink_ = std::move(sink);
  page_input().forget_waiting();
  // The window comes up active; a page without the focus says so at once.
  if (!page_has_focus()) page_input().focus(false);
  return true;
}

void WebWindowSystem::stop() {
  sink_ = nullptr;
}

void WebWindowSystem::set_screen_saver(bool on) {
  keep_awake_ = !on;
  page_keep_awake(keep_awake_);
}

void WebWindowSystem::take_events() {
  WindowEvent event{};
  while (page_input().take(event)) {
    if (sink_) sink_(event);
  }
}

}  // namespace window
