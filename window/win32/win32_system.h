// Windows as the window system: the window thread's message queue, whose
// messages to the game's windows become WindowEvents, the thread's priority
// and the screen-saver setting.
#pragma once

#include <windows.h>

#include <vector>

#include "window/backend.h"

namespace window {

class Win32WindowSystem final : public WindowSystem {
 public:
  ~Win32WindowSystem() override;

  // Takes the game windows' messages on the calling thread from now on.
  // False when the thread has no desktop to show a window on.
  bool start(WindowEventSink sink) override;
  void stop() override;
  void raise_thread_priority() override;
  bool screen_saver_on() override;
  void set_screen_saver(bool on) override;

  // Dispatches every waiting message, then hands the events they gave to
  // the sink. Events of messages sent to a window at other times (while a
  // back-end opens or closes its window) wait for the next take_events.
  void take_events() override;

  // Keeps an event of the window procedure for the next take_events.
  void keep(const WindowEvent& event) { waiting_.push_back(event); }

 private:
  WindowEventSink sink_;
  std::vector<WindowEvent> waiting_;
};

// The game windows' window procedure: their messages as WindowEvents for the
// Win32WindowSystem started on the window's thread, and which messages get
// Windows' default handling.
LRESULT CALLBACK game_window_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);

}  // namespace window
