// The browser page as the window system: the page's events, handed over by
// its script (page_input.h), the screen's wake lock for the screen saver.
// A page has no thread priority to raise.
#pragma once

#include "window/backend.h"

namespace window {

class WebWindowSystem final : public WindowSystem {
 public:
  // False when the page has no canvas to show a window on.
  bool start(WindowEventSink sink) override;
  void stop() override;
  void raise_thread_priority() override {}
  bool screen_saver_on() override { return !keep_awake_; }
  void set_screen_saver(bool on) override;
  void take_events() override;

 private:
  WindowEventSink sink_;
  bool keep_awake_ = false;
};

}  // namespace window
