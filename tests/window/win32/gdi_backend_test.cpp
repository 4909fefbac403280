// "GDI" on a real window under the window system: the marked band reaches the
// window through the presentation colours, pixel for pixel; the back-end's
// refusals; whole window threads started by start_gdi, shown, typed into
// and stopped; and the window system's own settings.
#include "window/win32/gdi_backend.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/display_link.h"
#include "display/screen.h"
#include "tests/window/win32/win32_test_window.h"
#include "tests/window/window_test_support.h"
#include "window/backend.h"
#include "window/win32/win32_system.h"
#include "window/win32/win32_window.h"

namespace {

using window_testing::BareScreen;
using window_testing::game_request;
using window_testing::Watchdog;

// Distinct values in every channel, so that a swapped channel shows.
window::PresentationColours test_colours(int seed) {
  window::PresentationColours colours{};
  // Each channel takes a different function of i, and each covers all 256 values once. Red is i +
  // seed and green 255 - i, both wrapping. Blue is i * 37 + seed mod 256, which hits every value
  // because 37 is odd. With seed 7, entry 255 is {6, 0, 226}.
  for (int i = 0; i < 256; ++i) {
    colours[i] = {static_cast<std::uint8_t>(i + seed), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i * 37 + seed)};
  }
  return colours;
}

std::uint32_t rgb_of(const std::array<std::uint8_t, 3>& colour) {
  // Channel 0 becomes the high byte, matching the 0xRRGGBB form that capture returns: {1, 2, 3}
  // gives 0x010203.
  return (std::uint32_t{colour[0]} << 16) | (std::uint32_t{colour[1]} << 8) | colour[2];
}

void fill_pattern(display::ScreenRecord& screen) {
  for (int y = 0; y < screen.height; ++y) {
    // Rows are addressed by pitch, which may exceed width. The index x + 3y keeps only its low
    // byte, so x = 10, y = 100 gives 310, stored as 54.
    for (int x = 0; x < screen.width; ++x) {
      screen.visible[static_cast<std::size_t>(y) * screen.pitch + x] =
          static_cast<std::uint8_t>(x + 3 * y);
    }
  }
}

// The window's drawing area as 0xRRGGBB pixels, top row first.
std::vector<std::uint32_t> capture(HWND window, int width, int height) {
  // Pre-filled with a value above 0xFFFFFF, which no expected pixel can be, so if the bitmap
  // cannot be made every comparison in shows_band fails.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xDEADBEEF);
  HDC window_dc = GetDC(window);
  HDC memory_dc = CreateCompatibleDC(window_dc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so the first row in memory is the window's top
  // row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory_dc, bitmap);
    BitBlt(memory_dc, 0, 0, width, height, window_dc, 0, 0, SRCCOPY);
    // Flushes the blit so the pixel bits are complete before they are read directly.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    // The top byte of each 32-bit pixel is not part of the colour and is masked off.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = source[i] & 0xFFFFFF;
    SelectObject(memory_dc, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory_dc);
  ReleaseDC(window, window_dc);
  return pixels;
}

// Rows first to last show the page through the colours; every other row is
// still the window's black background. Reports the first wrong pixel.
::testing::AssertionResult shows_band(HWND window, const display::ScreenRecord& screen,
                                      const window::PresentationColours& colours, int first,
                                      int last) {
  const std::vector<std::uint32_t> pixels = capture(window, screen.width, screen.height);
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const std::uint8_t index = screen.visible[static_cast<std::size_t>(y) * screen.pitch + x];
      // A row outside first..last must be black. Passing a first row beyond the screen, as 600 for
      // a 600-row screen, expects the whole window black.
      const std::uint32_t expected = (y >= first && y <= last) ? rgb_of(colours[index]) : 0;
      const std::uint32_t got = pixels[static_cast<std::size_t>(y) * screen.width + x];
      if (got != expected) {
        char message[64];
        std::snprintf(message, sizeof message, "pixel %d,%d is %06X, expected %06X", x, y,
                      static_cast<unsigned>(got), static_cast<unsigned>(expected));
        return ::testing::AssertionFailure() << message;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class GdiBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder.started);
    ASSERT_TRUE(backend.open(win32_testing::game_settings()));
    window = win32_testing::find_game_window();
    ASSERT_NE(window, nullptr);
    recorder.take();  // the first paint clears the window to black
    // The page is filled after the window opens and with no row marked, so each test decides which
    // rows go out.
    fill_pattern(bare.screen);
  }

  // Declared before backend, so it is constructed first and destroyed last, outliving the backend.
  win32_testing::RecordingSystem recorder;
  window::GdiBackend backend;
  HWND window = nullptr;
  BareScreen bare;
};

TEST_F(GdiBackendTest, SendsTheBandFromTheFirstToTheLastMarkedRow) {
  const window::PresentationColours colours = test_colours(0);
  backend.load_colours(colours);
  display::ScreenRecord& screen = bare.screen;
  screen.redraw_marks[100] = 1;
  screen.redraw_marks[140] = 1;  // the rows between go too
  // take reads the marks and the page, and send draws them. The band spans the lowest to the
  // highest marked row, here 100 to 140.
  backend.take(screen);
  backend.send();
  EXPECT_TRUE(shows_band(window, screen, colours, 100, 140));
}

TEST_F(GdiBackendTest, ShowsEdgeRowsAndNothingWithoutMarks) {
  const window::PresentationColours colours = test_colours(0);
  backend.load_colours(colours);
  display::ScreenRecord& screen = bare.screen;
  backend.take(screen);  // no mark: nothing sent
  backend.send();
  EXPECT_TRUE(shows_band(window, screen, colours, 600, 600));
  screen.redraw_marks[0] = 1;
  backend.take(screen);
  backend.send();
  EXPECT_TRUE(shows_band(window, screen, colours, 0, 0));
  // With row 599 now marked too, every row from 0 to 599 must show the page, rows 1 to 598
  // included.
  screen.redraw_marks[599] = 1;
  backend.take(screen);
  backend.send();
  EXPECT_TRUE(shows_band(window, screen, colours, 0, 599));
}

TEST_F(GdiBackendTest, NewColoursShowAtTheNextPresentation) {
  backend.load_colours(test_colours(0));
  display::mark_all_rows(bare.screen);
  // The first presentation uses the old colours, so the final check passes only if the new colours
  // replace them on screen.
  backend.take(bare.screen);
  backend.send();
  const window::PresentationColours changed = test_colours(101);
  backend.load_colours(changed);
  backend.repaint(bare.screen);  // marks every row
  EXPECT_TRUE(window_testing::all_marks(bare.screen));
  backend.take(bare.screen);
  backend.send();
  EXPECT_TRUE(shows_band(window, bare.screen, changed, 0, 599));
}

TEST_F(GdiBackendTest, NamesItsWindowWhileOpen) {
  EXPECT_EQ(backend.window_id(), window::window_id_of(window));
  EXPECT_TRUE(backend.shows_indices());
  EXPECT_FALSE(backend.full_screen());
  // The backend opens its window without a maximize control.
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZEBOX, 0) << "no maximize control";
  backend.close();
  // close destroys the window, and the id falls back to 0.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(backend.window_id(), 0u);
  backend.take(bare.screen);  // nothing to show on: no harm
  backend.send();
}

TEST(GdiBackend, RefusesFullScreenAndOpenGL) {
  win32_testing::RecordingSystem recorder;
  // Full screen, OpenGL, and full screen even with FLAG_NO_SWITCH are each refused, and a refusal
  // must leave no window behind.
  for (const int flags : {display::FLAG_FULL_SCREEN, display::FLAG_OPENGL,
                          display::FLAG_FULL_SCREEN | display::FLAG_NO_SWITCH}) {
    window::GdiBackend backend;
    window::WindowSettings settings = win32_testing::game_settings();
    settings.flags = flags;
    EXPECT_FALSE(backend.open(settings)) << flags;
    EXPECT_EQ(win32_testing::find_game_window(), nullptr) << flags;
  }
}

// --- The window system ---

TEST(Win32WindowSystem, EventsWaitForTakeEventsAndStopWithTheSystem) {
  win32_testing::RecordingSystem recorder;
  // Opens a window directly with the default style, without a backend.
  HWND window = window::open_game_window(win32_testing::game_settings(), {});
  ASSERT_NE(window, nullptr);
  // Drops whatever opening the window produced, so only the close below is counted.
  recorder.take();
  recorder.events.clear();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(recorder.events.empty()) << "handed over only at take_events";
  // take hands over exactly the one close request recorded by the send.
  EXPECT_EQ(recorder.take().size(), 1u);
  // After stop, the same close message yields nothing, and the window still exists: a close
  // message alone does not destroy it.
  recorder.system.stop();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(recorder.take().empty()) << "a stopped system hands over nothing";
  EXPECT_TRUE(IsWindow(window));
  window::close_game_window(window);
}

TEST(Win32WindowSystem, SwitchesTheScreenSaverAndPutsItBack) {
  window::Win32WindowSystem system;
  const bool was_on = system.screen_saver_on();
  // Sets the opposite state first so every step changes something, then each value again; the
  // original state is restored afterwards.
  for (const bool on : {!was_on, was_on, false, true}) {
    system.set_screen_saver(on);
    EXPECT_EQ(system.screen_saver_on(), on);
  }
  system.set_screen_saver(was_on);
}

TEST(Win32WindowSystem, RaisesTheThreadOneStepAboveNormal) {
  HANDLE thread = GetCurrentThread();
  const int before = GetThreadPriority(thread);
  window::Win32WindowSystem system;
  system.raise_thread_priority();
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
  // Puts back the priority the thread had, since the same thread runs the tests that follow.
  SetThreadPriority(thread, before);
}

// --- Window threads ---

// The codes a key queue holds, oldest first: once the ring is full every
// addition pushes the oldest code out.
std::vector<std::uint32_t> codes_in(display::KeyQueue queue) {
  // The parameter is a copy, so the caller's queue is untouched. Padding with 0xDEAD up to SLOTS -
  // 1 entries leaves the held codes oldest. Each read of oldest followed by one more addition then
  // brings the next held code to the front.
  const int held = queue.size();
  while (queue.size() < display::KeyQueue::SLOTS - 1) queue.add(0xDEAD);
  std::vector<std::uint32_t> codes;
  for (int i = 0; i < held; ++i) {
    codes.push_back(queue.oldest());
    queue.add(0xDEAD);
  }
  return codes;
}

// Types key strokes (virtual key, pressed) through the system's input.
void type(std::initializer_list<std::pair<WORD, bool>> strokes) {
  std::vector<INPUT> inputs;
  for (const auto& [virtual_key, down] : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC));
    // Only VK_UP is typed as a cursor key, and marking it extended keeps it from being taken as
    // keypad 8.
    if (virtual_key == VK_UP) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    if (!down) input.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  // All strokes go in one SendInput call, so they reach the input queue in order.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class GdiThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link returned by start_gdi is locked around every access to bare's screen, which the
    // window thread shares; destroying the link ends the thread.
    link = window::start_gdi(game_request(), bare.screen);
    ASSERT_NE(link, nullptr);
    window = win32_testing::find_game_window();
    ASSERT_NE(window, nullptr);
  }

  // Takes the key queue's codes under the lock and empties it.
  std::vector<std::uint32_t> take_codes() {
    std::lock_guard lock(*link);
    std::vector<std::uint32_t> codes = codes_in(bare.screen.key_queue);
    // Resetting to an empty queue lets the next read start from nothing.
    bare.screen.key_queue = display::KeyQueue{};
    return codes;
  }

  BareScreen bare;
  std::unique_ptr<display::DisplayLink> link;
  HWND window = nullptr;
};

TEST_F(GdiThreadTest, ShowsThePageThroughTheScreenColoursAndCloses) {
  Watchdog watchdog("GDI window thread");
  const window::PresentationColours colours = test_colours(7);
  display::ScreenRecord& screen = bare.screen;
  {
    std::lock_guard lock(*link);
    fill_pattern(screen);
    // Colours are set through the link while its lock is held, not on a backend directly.
    for (int i = 0; i < 256; ++i) link->set_colour(i, colours[i][0], colours[i][1], colours[i][2]);
    display::mark_all_rows(screen);
  }
  // Waits until every mark is gone, which the test takes as the thread having presented the page.
  ASSERT_TRUE(window_testing::eventually(*link, [&] { return window_testing::no_marks(screen); }));
  {
    std::lock_guard lock(*link);  // no presentation half done
    EXPECT_TRUE(shows_band(window, screen, colours, 0, 599));
  }
  // Destroying the link stops the window thread, and its window must close with it.
  link.reset();
  EXPECT_FALSE(IsWindow(window)) << "the window closes with the thread";
}

// Key presses typed at the window, through the system's input: each code
// queued once, and Alt+F4 queuing the close request while the window stays.
TEST_F(GdiThreadTest, TypedKeysQueueEachCodeOnce) {
  Watchdog watchdog("typing");
  // Typed input only reaches the window that has keyboard focus.
  ASSERT_EQ(GetForegroundWindow(), window) << "the new window has the keyboard";
  // The codes queued once the first arrived and a few more cycles passed.
  const auto codes_arrive = [&] {
    // Waits for the first code, then 50 ms more, so that a duplicate code would also have arrived
    // and fail the comparison.
    window_testing::eventually(*link, [&] { return bare.screen.key_queue.size() > 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return take_codes();
  };

  type({{VK_UP, true}, {VK_UP, false}});
  EXPECT_EQ(codes_arrive(), (std::vector<std::uint32_t>{0x48FF}));

  type({{VK_RETURN, true}, {VK_RETURN, false}});
  EXPECT_EQ(codes_arrive(), (std::vector<std::uint32_t>{13})) << "Enter once";

  // Ctrl+C gives only its control character 3, not a key code as well.
  type({{VK_CONTROL, true}, {'C', true}, {'C', false}, {VK_CONTROL, false}});
  EXPECT_EQ(codes_arrive(), (std::vector<std::uint32_t>{3})) << "Ctrl+C once";

  type({{'A', true}, {'A', false}});
  EXPECT_EQ(codes_arrive(), (std::vector<std::uint32_t>{'a'}));

  // Alt+F4 is queued as a code, the close request, instead of closing the window.
  type({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
  EXPECT_EQ(codes_arrive(), (std::vector<std::uint32_t>{0x6BFF}));
  EXPECT_TRUE(IsWindow(window)) << "Alt+F4 does not close the window";
}

// "GDI" has no full screen: Alt+Enter closes its window and opens a new one,
// still a window, which shows the whole picture again.
TEST_F(GdiThreadTest, AltEnterOpensANewWindow) {
  Watchdog watchdog("Alt+Enter");
  ASSERT_EQ(GetForegroundWindow(), window);
  type({{VK_MENU, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_MENU, false}});
  HWND reopened = nullptr;
  EXPECT_TRUE(window_testing::eventually(*link, [&] {
    reopened = win32_testing::find_game_window();
    // The old window must be gone and a new one found within the same check.
    return !IsWindow(window) && reopened != nullptr;
  }));
  ASSERT_NE(reopened, nullptr);
  EXPECT_NE(GetWindowLongA(reopened, GWL_STYLE) & WS_CAPTION, 0) << "a window, not full screen";
  RECT client{};
  GetClientRect(reopened, &client);
  // The new window keeps the 800 by 600 drawing area.
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_TRUE(window_testing::eventually(*link, [&] {
    return codes_in(bare.screen.key_queue).empty() && window_testing::no_marks(bare.screen);
  })) << "no key code for Alt+Enter, and every row shown again";
}

// Runs xdotool, under Wine, with these arguments; false where there is none.
bool xdotool(const std::string& arguments) {
  std::string command = "Z:\\usr\\bin\\xdotool " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into the command line, so a writable buffer is passed.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  // Waits up to ten seconds. A process still running then still counts as run, since only a failed
  // start returns false.
  WaitForSingleObject(process.hProcess, 10000);
  // Both handles that CreateProcessA returns are closed here, so none stays open for the rest of
  // the test.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Held keys come from the keyboard's own state, which under Wine only keys
// held in the X server change: xdotool holds them there.
TEST_F(GdiThreadTest, HeldKeysFillTheKeyStateTable) {
  Watchdog watchdog("held keys");
  ASSERT_EQ(GetForegroundWindow(), window) << "the new window has the keyboard";
  struct HeldCase {
    const char* keys;  // as xdotool names them
    std::vector<int> scancodes;
  };
  const HeldCase cases[] = {
      {"Up", {72}},   {"KP_Up", {72}},  // keypad 8, Num Lock off
      {"Down", {80}}, {"Shift_R", {42, 54}}, {"Control_L Alt_L", {29, 56}}, {"a", {30}},
  };
  for (const HeldCase& c : cases) {
    // The first key that cannot be sent skips the whole test, since without the tool no key can be
    // held.
    if (!xdotool(std::string("keydown ") + c.keys)) GTEST_SKIP() << "no xdotool: not under Wine";
    EXPECT_TRUE(window_testing::eventually(*link, [&] {
      for (const int scancode : c.scancodes) {
        // Every listed scancode must read 1. Right Shift, like the Shift keys in the sampling
        // test, fills two entries.
        if (bare.screen.key_state[scancode] != 1) return false;
      }
      return true;
    })) << c.keys;
    // After release the whole table must return to zero, so no key is left held for the next case.
    xdotool(std::string("keyup ") + c.keys);
    EXPECT_TRUE(window_testing::eventually(
        *link,
        [&] {
          return std::all_of(bare.screen.key_state.begin(), bare.screen.key_state.end(),
                             [](std::uint8_t entry) { return entry == 0; });
        }))
        << c.keys << " released";
  }
}

TEST(GdiStart, RefusesFullScreenAndOpenGL) {
  Watchdog watchdog("refusals");
  BareScreen bare;
  for (const int flags : {display::FLAG_FULL_SCREEN, display::FLAG_OPENGL,
                          display::FLAG_OPENGL | display::FLAG_FULL_SCREEN}) {
    // Each refused start returns no link.
    EXPECT_EQ(window::start_gdi(game_request(flags), bare.screen), nullptr) << flags;
  }
  // The other two starts refuse these requests as well, and none of the refusals may leave a
  // window open.
  EXPECT_EQ(window::start_directx(game_request(display::FLAG_OPENGL), bare.screen), nullptr);
  EXPECT_EQ(window::start_opengl(game_request(), bare.screen), nullptr);
  EXPECT_EQ(win32_testing::find_game_window(), nullptr);
}

}  // namespace
