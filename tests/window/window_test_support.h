// What the window-thread tests share: a watchdog against hangs, polling
// under the display lock, and a bare 800 by 600 screen to show.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "display/display_link.h"
#include "display/screen.h"

namespace window_testing {

using namespace std::chrono_literals;

// Long enough for any number of 10 ms cycles on a loaded machine; a correct
// window thread needs only a few of them.
constexpr auto PATIENCE = 5s;

// How long a step may take before the watchdog calls it hung: fifty opens
// under ThreadSanitizer on a busy machine take several seconds.
constexpr auto HANG_LIMIT = 60s;

// Ends the process with a message when a step hangs, so that a deadlock shows
// as a failure instead of a test that never ends.
class Watchdog {
 public:
  explicit Watchdog(const char* step) : step_(step), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    woken_.notify_one();
    thread_.join();
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    if (!woken_.wait_for(lock, HANG_LIMIT, [this] { return done_; })) {
      std::fprintf(stderr, "window thread test hung: %s\n", step_);
      std::abort();
    }
  }
  const char* step_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::thread thread_;
};

// Polls condition, under the lock, until it holds or PATIENCE runs out.
template <typename Condition>
bool eventually(display::DisplayLink& link, Condition condition) {
  const auto give_up = std::chrono::steady_clock::now() + PATIENCE;
  while (true) {
    link.lock();
    const bool met = condition();
    link.unlock();
    if (met) return true;
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(1ms);
  }
}

inline bool no_marks(const display::ScreenRecord& screen) {
  return std::none_of(screen.redraw_marks.begin(), screen.redraw_marks.end(),
                      [](std::uint8_t mark) { return mark != 0; });
}

inline bool all_marks(const display::ScreenRecord& screen) {
  return std::all_of(screen.redraw_marks.begin(), screen.redraw_marks.end(),
                     [](std::uint8_t mark) { return mark != 0; });
}

// An 800 by 600 screen of one page, as open_screen makes it, for starting a
// back-end directly.
struct BareScreen {
  BareScreen() {
    screen.width = 800;
    screen.height = 600;
    screen.depth = 8;
    screen.bytes_per_pixel = 1;
    screen.pitch = 800;
    screen.page_count = 1;
    screen.pages.assign(1, std::vector<std::uint8_t>(800 * 600, 0));
    screen.row_start.resize(600);
    for (int y = 0; y < 600; ++y) screen.row_start[y] = screen.page(0) + y * 800;
    screen.visible = screen.page(0);
    screen.redraw_marks.assign(600, 0);
  }
  display::ScreenRecord screen;
};

inline display::DisplayRequest game_request(int flags = 0) {
  return {.width_px = 800, .height_px = 600, .depth_bits = 8, .refresh_hz = 0, .flags = flags};
}

}  // namespace window_testing
