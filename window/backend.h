// What a platform provides to show the screen in a window. The window thread,
// its cycle, its answers to events, the switch between window and full
// screen, key polling, waits, the keyboard tables and the back-end choice are
// written once, in this folder, over the contract below; a window system is
// one folder beside it (sdl/ on Linux, win32/ on Windows, web/ in a browser)
// that implements:
//
// - WindowSystem: starting and stopping the window system on the window
//   thread, that thread's priority, the screen-saver setting, and its events
//   turned into WindowEvents;
// - WindowBackend, once per back-end: its window or full-screen display,
//   taking the marked rows into a picture of its own and sending that to the
//   window, loading colours, sampling the keyboard;
// - start_directx, start_gdi and start_opengl, each making its WindowSystem
//   and WindowBackend and handing them to start_window_thread, or refusing
//   the flags it cannot serve.
//
// The console side (console.h) and the program's file (program_file.h) are
// the platform's too, in a folder of its own (posix/ on Linux, win32/ on
// Windows, web/ in a browser).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display/display_link.h"
#include "display/screen.h"

namespace window {

struct WindowSettings {
  std::string title;
  int width_px = 0;
  int height_px = 0;
  int refresh_hz = 0;  // 0: the display's own
  int flags = 0;       // display::FLAG_FULL_SCREEN and the rest
};

// 256 colours as red, green, blue, handed over from the screen palette.
using PresentationColours = std::array<std::array<std::uint8_t, 3>, 256>;

// A back-end's window. Every call comes from the window thread, so a
// back-end needs no locking of its own. The thread holds the display lock
// for all but open and close at start and end, fetch_keys and send: a
// back-end keeps its own picture, which take fills from the visible page
// under the lock and send hands to the window system after it.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Makes the window, or the full-screen display when settings.flags asks for
  // it. Returns false, with nothing left open, when it cannot.
  virtual bool open(const WindowSettings& settings) = 0;

  // Closes what open made, leaving full screen first.
  virtual void close() = 0;

  // The window system's id of the window open now, 0 when none is; events
  // name the window they are for by it.
  virtual std::uint32_t window_id() const = 0;

  // True while the window shows the full-screen display.
  virtual bool full_screen() const = 0;

  // True when the presentation surface shows palette indices as they are and
  // takes its colours from the presentation colours.
  virtual bool shows_indices() const = 0;
  virtual void load_colours(const PresentationColours& colours) = 0;

  // Takes the rows of the visible page that carry redraw marks into the
  // back-end's own picture, to be shown by the next send. Called under the
  // display lock; touches nothing of the screen after it returns.
  virtual void take(const display::ScreenRecord& screen) = 0;

  // Sends what take took, and any repaint asked for, to the window. Called
  // without the display lock: it reads only the back-end's own picture.
  virtual void send() = 0;

  // The window system asks for the window to be drawn again.
  virtual void repaint(display::ScreenRecord& screen) = 0;

  // True where the window's picture stays on show after close (a page's
  // canvas): the window thread then takes and sends the visible page once
  // more at the close, so that what stays is the page as the program left
  // it, not as the last cycle found it.
  virtual bool keeps_picture_after_close() const { return false; }

  // Asks the window system which keys are held, where that means waiting for
  // it; called without the display lock, just before a cycle that samples.
  virtual void fetch_keys() {}

  // Reads the keyboard's held keys (as fetched, where the back-end fetches
  // them) into the 128-entry key-state table.
  virtual void sample_keys(std::array<std::uint8_t, 128>& key_state) = 0;
};

enum class WindowEventKind {
  activated,      // this program became the active application
  deactivated,    // another application became the active one
  close_request,  // the close control, or the window manager's close
  alt_enter,      // Enter (either one) pressed with Alt held
  maximized,      // the window's maximize control
  key_press,      // a key that yields a key code
  character,      // a character typed, as a code page 437 byte
  repaint,        // the window must be drawn again
  display_lost,   // the connection to the display is gone for good
};

struct WindowEvent {
  WindowEventKind kind;
  // The window the event is for; 0 when it is for none in particular.
  std::uint32_t window_id = 0;
  // key_press: the key code queued; character: the byte.
  std::uint32_t code = 0;
  // key_press, character: how many presses the event stands for.
  int repeat_count = 1;
  // alt_enter: an auto-repeat of a held Alt+Enter.
  bool auto_repeat = false;
  // display_lost: the display's name.
  std::string_view display_name;
};

using WindowEventSink = std::function<void(const WindowEvent&)>;

// The window system, as the window thread uses it. Every call comes from the
// window thread.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Starts the window system for one back-end. False, with nothing left
  // started, when there is no display to show a window on. Events go to sink
  // from then on: those waiting, at each take_events; display_lost whenever
  // the system finds the display gone, from inside any call (the sink does
  // not return from it).
  virtual bool start(WindowEventSink sink) = 0;
  virtual void stop() = 0;

  // Raises the calling thread one step above normal priority; a refusal is
  // ignored.
  virtual void raise_thread_priority() = 0;

  // The system's screen-saver setting.
  virtual bool screen_saver_on() = 0;
  virtual void set_screen_saver(bool on) = 0;

  // Hands every event that is waiting to the sink, oldest first.
  virtual void take_events() = 0;
};

// The window-thread back-ends of this platform. Each returns the screen's
// link to its window thread, or nullptr (with nothing left) when it cannot
// start.
std::unique_ptr<display::DisplayLink> start_directx(const display::DisplayRequest& request,
                                                    display::ScreenRecord& screen);
std::unique_ptr<display::DisplayLink> start_gdi(const display::DisplayRequest& request,
                                                display::ScreenRecord& screen);
std::unique_ptr<display::DisplayLink> start_opengl(const display::DisplayRequest& request,
                                                   display::ScreenRecord& screen);

}  // namespace window
