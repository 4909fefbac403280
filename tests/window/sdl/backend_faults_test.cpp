// Back-end starts that fail at each SDL step, on SDL's dummy video driver.
// For every step of each back-end: the failed start leaves nothing behind (no
// window, renderer, texture or palette, no window thread, SDL's video stopped),
// the next attempt of the back-end choice runs, and the screen ends up shown by
// the back-end the choice gives, or not open at all when every attempt fails.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "display/screen.h"
#include "tests/window/sdl/sdl_faults.h"
#include "window/backend_choice.h"
#include "window/backends.h"

namespace {

using sdl_faults::Fault;

int thread_count() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// The thread count once a thread just joined has left the task list.
int settled_thread_count() {
  int count = thread_count();
  for (int wait_ms = 0; wait_ms < 2000; wait_ms += 5) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int now = thread_count();
    if (now == count) break;
    count = now;
  }
  return count;
}

// What the attempts of one open_screen did, kept on the test thread.
struct Record {
  std::vector<std::string> attempts;   // in order, each start called
  std::string started;                 // the attempt that started, or ""
  std::vector<std::string> leftovers;  // what a failed attempt left behind
  int threads_before = 0;
};
Record record;

// What is left of window back-ends, or "" when nothing is.
std::string what_is_left() {
  const sdl_faults::Alive alive = sdl_faults::alive();
  std::string left;
  if (alive.windows != 0) left += " windows=" + std::to_string(alive.windows);
  if (alive.renderers != 0) left += " renderers=" + std::to_string(alive.renderers);
  if (alive.textures != 0) left += " textures=" + std::to_string(alive.textures);
  if (alive.palettes != 0) left += " palettes=" + std::to_string(alive.palettes);
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) left += " SDL video";
  // A joined thread may still be listed for a moment while the kernel lets
  // it go; one left running stays.
  int threads = thread_count();
  for (int wait_ms = 0; threads > record.threads_before && wait_ms < 2000; ++wait_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    threads = thread_count();
  }
  if (threads > record.threads_before) left += " threads=" + std::to_string(threads);
  return left;
}

// Starts the real back-end I of the list, under a label that names it and
// its mode, and records the attempt.
template <std::size_t I>
std::unique_ptr<display::DisplayLink> recorded_start(const display::DisplayRequest& request,
                                                     display::ScreenRecord& screen) {
  const window::BackendEntry& real = window::window_backends()[I];
  const bool full = request.flags & display::FLAG_FULL_SCREEN;
  const std::string label = std::string(real.name) + (full ? " full screen" : " window");
  sdl_faults::set_attempt(label);
  record.attempts.push_back(label);
  auto link = real.start(request, screen);
  if (link) {
    record.started = label;
  } else if (const std::string left = what_is_left(); !left.empty()) {
    record.leftovers.push_back(label + ":" + left);
  }
  return link;
}

constexpr window::BackendEntry RECORDED_BACKENDS[] = {
    {"DirectX", recorded_start<0>},
    {"GDI", recorded_start<1>},
    {"OpenGL", recorded_start<2>},
};

struct FaultCase {
  const char* name;
  const char* qzgfx;  // nullptr: unset
  std::vector<Fault> faults;
  bool offer_800x600;                 // the display offers the full-screen mode
  std::vector<std::string> attempts;  // each tried twice: the game's rate, then 0
  const char* outcome;                // the attempt that shows the screen, or nullptr
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

class BackendFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    alarm(60);  // a start that hangs ends the test program
    record = {};
    // A sanitizer's runtime may start a thread of its own at the first thread
    // start of the process: let that happen before counting.
    std::thread([] {}).join();
    record.threads_before = settled_thread_count();
    const FaultCase& c = GetParam();
    sdl_faults::inject(c.faults);
    sdl_faults::offer_800x600(c.offer_800x600);
    display::DisplayPlatform platform;
    platform.start_display = [qzgfx = c.qzgfx](const display::DisplayRequest& request,
                                               display::ScreenRecord& screen) {
      return window::choose_backend(RECORDED_BACKENDS, qzgfx, request, screen);
    };
    display::set_display_platform(std::move(platform));
  }
  void TearDown() override {
    display::close_screen();
    display::set_display_platform({});
    sdl_faults::inject({});
    sdl_faults::offer_800x600(false);
    sdl_faults::set_attempt("");
    alarm(0);
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST(BackendFaultsTable, NamesTheRealBackendsInTheirOrder) {
  const auto real = window::window_backends();
  ASSERT_EQ(real.size(), std::size(RECORDED_BACKENDS));
  for (std::size_t i = 0; i < real.size(); ++i) EXPECT_EQ(real[i].name, RECORDED_BACKENDS[i].name);
}

TEST_P(BackendFaults, ReleaseEachFailedStartAndEndWithTheChosenBackend) {
  const FaultCase& c = GetParam();
  const int result = display::open_screen(display::SCREEN_MODE_800X600, 8, 2, 0, 0);

  EXPECT_GT(sdl_faults::failed_calls(), 0) << "no injected fault was reached";
  std::vector<std::string> expected;
  for (const std::string& attempt : c.attempts) expected.insert(expected.end(), 2, attempt);
  if (c.outcome != nullptr) expected.emplace_back(c.outcome);
  EXPECT_EQ(record.attempts, expected);
  EXPECT_TRUE(record.leftovers.empty()) << ::testing::PrintToString(record.leftovers);

  if (c.outcome == nullptr) {
    EXPECT_NE(result, 0);
    EXPECT_EQ(display::open_screen_record(), nullptr);
    EXPECT_EQ(what_is_left(), "");
    return;
  }
  ASSERT_EQ(result, 0);
  EXPECT_EQ(record.started, c.outcome);
  EXPECT_EQ(sdl_faults::alive().windows, 1);
  display::close_screen();
  EXPECT_EQ(what_is_left(), "") << "after closing the screen";
}

const std::vector<std::string> EVERY_ATTEMPT = {
    "DirectX window",      "GDI window",      "OpenGL window",
    "DirectX full screen", "GDI full screen", "OpenGL full screen",
};
const std::vector<std::string> THE_WINDOWS = {"DirectX window", "GDI window", "OpenGL window"};
const Fault NO_WINDOWS{"SDL_CreateWindow", "window"};

const FaultCase FAULT_CASES[] = {
    // Each step of "DirectX" in a window: "GDI" then shows the screen.
    {"DirectXWindow",
     nullptr,
     {{"SDL_CreateWindow", "DirectX"}},
     false,
     {"DirectX window"},
     "GDI window"},
    {"DirectXRenderer",
     nullptr,
     {{"SDL_CreateRenderer", ""}},
     false,
     {"DirectX window"},
     "GDI window"},
    {"DirectXTexture",
     nullptr,
     {{"SDL_CreateTexture", ""}},
     false,
     {"DirectX window"},
     "GDI window"},
    // Each step of "GDI", chosen first: "DirectX" then shows the screen.
    {"GdiPalette", "gdi", {{"SDL_AllocPalette", ""}}, false, {"GDI window"}, "DirectX window"},
    {"GdiWindow", "gdi", {{"SDL_CreateWindow", "GDI"}}, false, {"GDI window"}, "DirectX window"},
    {"GdiSurface", "gdi", {{"SDL_GetWindowSurface", ""}}, false, {"GDI window"}, "DirectX window"},
    // No window at all: full screen, then nothing.
    {"FullScreenAfterTheWindows", nullptr, {NO_WINDOWS}, true, THE_WINDOWS, "DirectX full screen"},
    {"DirectXFirstThenFullScreen",
     "directx",
     {NO_WINDOWS},
     true,
     {"DirectX window", "DirectX window", "GDI window", "OpenGL window", "DirectX window"},
     "DirectX full screen"},
    {"VideoStart", nullptr, {{"SDL_InitSubSystem", ""}}, true, EVERY_ATTEMPT, nullptr},
    {"NoFullScreenMode", nullptr, {NO_WINDOWS}, false, EVERY_ATTEMPT, nullptr},
    {"FullScreenWindow", nullptr, {{"SDL_CreateWindow", ""}}, true, EVERY_ATTEMPT, nullptr},
    {"DisplayMode",
     nullptr,
     {NO_WINDOWS, {"SDL_SetWindowDisplayMode", ""}},
     true,
     EVERY_ATTEMPT,
     nullptr},
    {"FullScreenSwitch",
     nullptr,
     {NO_WINDOWS, {"SDL_SetWindowFullscreen", ""}},
     true,
     EVERY_ATTEMPT,
     nullptr},
    {"FullScreenRenderer",
     nullptr,
     {NO_WINDOWS, {"SDL_CreateRenderer", ""}},
     true,
     EVERY_ATTEMPT,
     nullptr},
    {"FullScreenTexture",
     nullptr,
     {NO_WINDOWS, {"SDL_CreateTexture", ""}},
     true,
     EVERY_ATTEMPT,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Steps, BackendFaults, ::testing::ValuesIn(FAULT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
