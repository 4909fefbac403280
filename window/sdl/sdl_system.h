// SDL as the window system: its video subsystem, started and stopped on the
// window thread for each back-end, and its events.
#pragma once

#include "window/backend.h"

namespace window {

class SdlWindowSystem final : public WindowSystem {
 public:
  bool start(WindowEventSink sink) override;
  void stop() override;
  void raise_thread_priority() override;
  bool screen_saver_on() override;
  void set_screen_saver(bool on) override;
  void take_events() override;

 private:
  WindowEventSink sink_;
};

}  // namespace window
