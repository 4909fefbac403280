// What the Windows window tests share: a window system started on the test's
// thread that records the events it hands over, and a game window made on it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string_view>
#include <vector>

#include "window/backend.h"
#include "window/win32/win32_system.h"
#include "window/win32/win32_window.h"

namespace win32_testing {

inline window::WindowSettings game_settings(int width_px = 800, int height_px = 600) {
  return {.title = "paddleball test", .width_px = width_px, .height_px = height_px};
}

// Lets go of every key and lock in the thread's keyboard state, as messages
// sent by hand find it.
inline void release_all_keys() {
  BYTE keys[256] = {};
  SetKeyboardState(keys);
}

// Sets the thread's keyboard state to these virtual keys held (and for lock
// keys, toggled on).
inline void hold_keys(std::initializer_list<int> virtual_keys) {
  BYTE keys[256] = {};
  for (const int virtual_key : virtual_keys) keys[virtual_key] = 0x81;
  SetKeyboardState(keys);
}

// This process's game window, or nullptr: windows of other test programs
// under the same Wine are on the same desktop.
inline HWND find_game_window() {
  struct Search {
    HWND found = nullptr;
  } search;
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (process != GetCurrentProcessId() ||
            std::string_view(name) != window::GAME_WINDOW_CLASS) {
          return TRUE;
        }
        reinterpret_cast<Search*>(found)->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class RecordingSystem {
 public:
  RecordingSystem() {
    started = system.start([this](const window::WindowEvent& event) { events.push_back(event); });
  }
  ~RecordingSystem() { system.stop(); }

  // The events of every message waiting and of those sent since the last take.
  std::vector<window::WindowEvent> take() {
    events.clear();
    system.take_events();
    return events;
  }

  window::Win32WindowSystem system;
  std::vector<window::WindowEvent> events;
  bool started = false;
};

// A game window on the test's thread, its first messages taken.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder.started);
    release_all_keys();
    window = window::open_game_window(game_settings(), {.maximize_control = true});
    ASSERT_NE(window, nullptr);
    recorder.take();
  }
  void TearDown() override {
    window::close_game_window(window);
    release_all_keys();
  }

  RecordingSystem recorder;
  HWND window = nullptr;
};

}  // namespace win32_testing
