// The "DirectX" back-end on Windows. Under Wine on Xvfb the window path is
// real: DirectDraw on a 32-bit desktop, read back from the window's pixels,
// and a DirectInput keyboard fed by SendInput. What Wine cannot show is
// brought about through the back-end's step faults (a lost surface, a surface
// that cannot be locked, a lost keyboard, each start step failing) or tried
// on the pure parts (every pixel format, the full-screen mode search).
#include "window/win32/directx_backend.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "display/palette.h"
#include "tests/window/window_test_support.h"
#include "window/win32/directx_pixels.h"

namespace {

using window::DirectXBackend;
using window::DirectXStep;
using window_testing::BareScreen;

// ---- Pixel formats and the mode search, without DirectDraw ----

struct FormatCase {
  const char* name;
  window::PixelFormat format;
  std::uint32_t expected;  // the pixel of red 0xFF, green 0x80, blue 0x08
};

TEST(DirectXPixels, EachFormatKeepsTheTopBitsOfEveryChannel) {
  const FormatCase cases[] = {
      {"15-bit 5-5-5", {16, 0x7C00, 0x03E0, 0x001F}, 0x7E01},
      {"15 bits counted as 15", {15, 0x7C00, 0x03E0, 0x001F}, 0x7E01},
      {"16-bit 5-6-5", {16, 0xF800, 0x07E0, 0x001F}, 0xFC01},
      {"24-bit", {24, 0xFF0000, 0x00FF00, 0x0000FF}, 0xFF8008},
      {"32-bit red high", {32, 0xFF0000, 0x00FF00, 0x0000FF}, 0xFF8008},
      {"32-bit red low", {32, 0x0000FF, 0x00FF00, 0xFF0000}, 0x0880FF},
  };
  display::Palette palette{};
  palette[7] = display::pack_colour(0xFF, 0x80, 0x08);
  palette[8] = display::pack_colour(0xFF, 0xFF, 0xFF);
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const window::PixelTable table = window::make_pixel_table(palette, c.format);
    EXPECT_EQ(table[7], c.expected);
    EXPECT_EQ(table[8], c.format.red_mask | c.format.green_mask | c.format.blue_mask);
    EXPECT_EQ(table[0], 0u);
  }
}

TEST(DirectXPixels, RowsAreWrittenInThePixelSizeAndNoFurther) {
  const window::PixelFormat formats[] = {
      {8, 0, 0, 0},
      {16, 0xF800, 0x07E0, 0x001F},
      {24, 0xFF0000, 0x00FF00, 0x0000FF},
      {32, 0xFF0000, 0x00FF00, 0x0000FF},
  };
  display::Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = display::pack_colour(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(~i),
                                      static_cast<std::uint8_t>(i * 7));
  }
  std::vector<std::uint8_t> indices(803);
  for (std::size_t x = 0; x < indices.size(); ++x) indices[x] = static_cast<std::uint8_t>(x * 13);
  for (const window::PixelFormat& format : formats) {
    for (const int offset : {0, 1}) {  // an unaligned row as well
      SCOPED_TRACE(format.bits_per_pixel);
      SCOPED_TRACE(offset);
      const int size = window::bytes_per_pixel(format);
      const window::PixelTable table = window::make_pixel_table(palette, format);
      const int count = static_cast<int>(indices.size());
      std::vector<std::uint8_t> out(static_cast<std::size_t>(count * size + 8), 0xEE);
      window::write_pixel_row(indices.data(), count, table, format, out.data() + offset);
      for (int x = 0; x < count; ++x) {
        const std::uint32_t want = size == 1 ? indices[x] : table[indices[x]];
        std::uint32_t got = 0;
        std::memcpy(&got, out.data() + offset + x * size, static_cast<std::size_t>(size));
        ASSERT_EQ(got, want) << "pixel " << x;
      }
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (i < static_cast<std::size_t>(offset) ||
            i >= static_cast<std::size_t>(offset + count * size)) {
          ASSERT_EQ(out[i], 0xEE) << "byte " << i << " outside the row";
        }
      }
    }
  }
}

TEST(DirectXPixels, MarkedRowsGoCentredIntoATallerMode) {
  // An 800 by 1024 full-screen mode at 8 bits: the picture starts 212 rows down.
  constexpr int WIDTH = 800, HEIGHT = 600, MODE_HEIGHT = 1024, TOP = (MODE_HEIGHT - HEIGHT) / 2;
  constexpr std::ptrdiff_t PITCH = 832;  // surfaces may pad their rows
  std::vector<std::uint8_t> page(WIDTH * HEIGHT);
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i % 251 + 1);
  std::vector<std::uint8_t> rows(HEIGHT, 0);
  for (const int y : {0, 1, 300, 599}) rows[y] = 1;
  std::vector<std::uint8_t> mode(PITCH * MODE_HEIGHT, 0);
  window::write_rows(page.data(), WIDTH, WIDTH, rows, {}, {8, 0, 0, 0}, {mode.data(), PITCH}, TOP);
  for (int y = 0; y < MODE_HEIGHT; ++y) {
    const int page_row = y - TOP;
    const bool written = page_row >= 0 && page_row < HEIGHT && rows[page_row];
    for (int x = 0; x < PITCH; ++x) {
      const std::uint8_t want = written && x < WIDTH ? page[page_row * WIDTH + x] : 0;
      ASSERT_EQ(mode[y * PITCH + x], want) << "mode row " << y << ", column " << x;
    }
  }
}

struct ModeCase {
  int picture_height;
  std::set<int> granted;
  int found;
  std::vector<int> asked;
};

TEST(DirectXModeSearch, TriesTallerModesInTurnUpTo1024) {
  const ModeCase cases[] = {
      {600, {600, 768}, 600, {600}},
      {600, {768}, 768, {600, 768}},
      {600, {1024}, 1024, {600, 768, 1024}},
      {600, {}, 0, {600, 768, 1024}},
      {600, {480, 1200}, 0, {600, 768, 1024}},
      {200, {480}, 480, {200, 240, 480}},
      {1100, {1100}, 1100, {1100}},
      {1100, {}, 0, {1100}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.picture_height);
    std::vector<int> asked;
    const int found = window::find_mode_height(c.picture_height, [&](int height) {
      asked.push_back(height);
      return c.granted.count(height) != 0;
    });
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(asked, c.asked);
  }
}

// ---- The back-end under Wine ----

constexpr int WIDTH_PX = 800;
constexpr int HEIGHT_PX = 600;

window::WindowSettings settings_for(int flags, const char* title = "directx backend test") {
  return {title, WIDTH_PX, HEIGHT_PX, 0, flags};
}

void pump_messages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The window's drawing area as 0xRRGGBB pixels, top row first.
std::vector<std::uint32_t> read_drawing_area(HWND window) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = WIDTH_PX;
  info.bmiHeader.biHeight = -HEIGHT_PX;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC window_dc = GetDC(window);
  HDC memory_dc = CreateCompatibleDC(window_dc);
  HBITMAP section = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory_dc, section);
  BitBlt(memory_dc, 0, 0, WIDTH_PX, HEIGHT_PX, window_dc, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> picture(pixels, pixels + WIDTH_PX * HEIGHT_PX);
  for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
  SelectObject(memory_dc, old);
  DeleteObject(section);
  DeleteDC(memory_dc);
  ReleaseDC(window, window_dc);
  return picture;
}

std::uint32_t rgb_of(std::uint32_t palette_entry) {
  return (std::uint32_t{display::red_of(palette_entry)} << 16) |
         (std::uint32_t{display::green_of(palette_entry)} << 8) | display::blue_of(palette_entry);
}

using Indices = std::vector<std::uint8_t>;

Indices indices_of(const display::ScreenRecord& screen) {
  return Indices(screen.visible, screen.visible + WIDTH_PX * HEIGHT_PX);
}

// A page of indices as the window should show it.
std::vector<std::uint32_t> expected_picture(const display::Palette& palette,
                                            const Indices& indices) {
  std::vector<std::uint32_t> picture(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) picture[i] = rgb_of(palette[indices[i]]);
  return picture;
}

// Rows where the two pictures differ, as "first-last" ranges.
std::string differing_rows(const std::vector<std::uint32_t>& got,
                           const std::vector<std::uint32_t>& want) {
  std::string rows;
  int first = -1;
  for (int y = 0; y <= HEIGHT_PX; ++y) {
    const bool differs = y < HEIGHT_PX && std::memcmp(&got[y * WIDTH_PX], &want[y * WIDTH_PX],
                                                      WIDTH_PX * sizeof(std::uint32_t)) != 0;
    if (differs && first < 0) first = y;
    if (!differs && first >= 0) {
      rows += " " + std::to_string(first) + "-" + std::to_string(y - 1);
      first = -1;
    }
  }
  return rows.empty() ? "none" : rows;
}

// Waits until the window shows the page of indices; Wine's DirectDraw reaches
// the window a moment after the copy. Returns the rows that still differ
// ("none" when it shows it).
std::string shown_difference(HWND window, const display::Palette& palette, const Indices& indices) {
  const std::vector<std::uint32_t> want = expected_picture(palette, indices);
  const auto give_up = std::chrono::steady_clock::now() + window_testing::PATIENCE;
  std::string difference;
  do {
    pump_messages();
    difference = differing_rows(read_drawing_area(window), want);
    if (difference == "none") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < give_up);
  return difference;
}

std::string shown_difference(HWND window, const display::ScreenRecord& screen) {
  return shown_difference(window, screen.palette, indices_of(screen));
}

// A page of many colours: every palette entry different, every row different.
struct PatternScreen : BareScreen {
  PatternScreen() {
    for (std::size_t i = 0; i < screen.palette.size(); ++i) {
      screen.palette[i] =
          display::pack_colour(static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 11 + 5));
    }
    fill(0);
  }
  // Fills the page with a pattern that seed changes, marking nothing.
  void fill(int seed, int first_row = 0, int end_row = HEIGHT_PX) {
    for (int y = first_row; y < end_row; ++y) {
      for (int x = 0; x < WIDTH_PX; ++x) {
        screen.visible[y * WIDTH_PX + x] = static_cast<std::uint8_t>(x + 3 * y + 101 * seed);
      }
    }
  }
  void mark(int first_row, int end_row) {
    for (int y = first_row; y < end_row; ++y) screen.redraw_marks[y] = 1;
  }
  void clear_marks() { std::fill(screen.redraw_marks.begin(), screen.redraw_marks.end(), 0); }
};

// The steps the back-end asked about, and those made to fail.
struct Faults {
  window::DirectXFaults function() {
    return [this](DirectXStep step) {
      asked.insert(step);
      return failing.count(step) != 0;
    };
  }
  std::set<DirectXStep> failing;
  std::set<DirectXStep> asked;
};

void expect_nothing_held(const char* title) {
  const window::DirectXHoldings held = window::directx_holdings();
  EXPECT_EQ(held.libraries, 0);
  EXPECT_EQ(held.objects, 0);
  EXPECT_EQ(FindWindowA(nullptr, title), nullptr) << "a window is left";
}

class DirectXWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    backend.close();
    pump_messages();
    expect_nothing_held(TITLE);
  }
  static constexpr const char* TITLE = "directx window test";
  Faults faults;
  DirectXBackend backend{false, faults.function()};
  PatternScreen page;
};

TEST_F(DirectXWindow, ShowsThePageThroughThePalette) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  EXPECT_NE(backend.window_id(), 0u);
  EXPECT_FALSE(backend.full_screen());
  EXPECT_FALSE(backend.shows_indices()) << "Wine's desktop here has 32 bits per pixel";
  page.mark(0, HEIGHT_PX);
  backend.take(page.screen);
  backend.send();
  EXPECT_EQ(shown_difference(backend.window(), page.screen), "none");

  // A new palette: the rows presented next show its colours.
  for (std::uint32_t& colour : page.screen.palette) colour ^= 0x00A5C3E1;
  page.mark(0, HEIGHT_PX);
  backend.take(page.screen);
  backend.send();
  EXPECT_EQ(shown_difference(backend.window(), page.screen), "none");
}

TEST_F(DirectXWindow, OnlyMarkedRowsChange) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  page.mark(0, HEIGHT_PX);
  backend.take(page.screen);
  backend.send();
  page.clear_marks();
  ASSERT_EQ(shown_difference(backend.window(), page.screen), "none");

  page.fill(1, 100, 105);
  const Indices marked_only = indices_of(page.screen);
  page.fill(1, 105, 110);  // changed but not marked: stays as it was shown
  page.mark(100, 105);
  backend.take(page.screen);
  backend.send();
  EXPECT_EQ(shown_difference(backend.window(), page.screen.palette, marked_only), "none");
}

TEST_F(DirectXWindow, RepaintDrawsThePictureAgain) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  page.mark(0, HEIGHT_PX);
  backend.take(page.screen);
  backend.send();
  page.clear_marks();
  ASSERT_EQ(shown_difference(backend.window(), page.screen), "none");

  HDC dc = GetDC(backend.window());
  const RECT band{0, 200, WIDTH_PX, 300};
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(backend.window(), dc);
  backend.take(page.screen);
  backend.send();  // nothing marked: nothing copied
  pump_messages();
  ASSERT_EQ(differing_rows(read_drawing_area(backend.window()),
                           expected_picture(page.screen.palette, indices_of(page.screen))),
            " 200-299");
  backend.repaint(page.screen);
  backend.send();  // the repaint goes out with the next send
  EXPECT_EQ(shown_difference(backend.window(), page.screen), "none");
}

TEST_F(DirectXWindow, RowsThatCannotBeWrittenAreShownLater) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  page.mark(0, HEIGHT_PX);
  backend.take(page.screen);
  backend.send();
  page.clear_marks();
  ASSERT_EQ(shown_difference(backend.window(), page.screen), "none");
  const Indices before = indices_of(page.screen);

  page.fill(2, 10, 20);
  page.mark(10, 20);
  faults.failing = {DirectXStep::lock_surface};
  backend.take(page.screen);
  backend.send();
  EXPECT_TRUE(faults.asked.count(DirectXStep::lock_surface));
  EXPECT_EQ(shown_difference(backend.window(), page.screen.palette, before), "none");

  // The cycle clears the marks after each presentation, and finds the rows
  // unchanged since: they are shown all the same.
  page.clear_marks();
  faults.failing.clear();
  backend.take(page.screen);
  backend.send();
  EXPECT_EQ(shown_difference(backend.window(), page.screen), "none");
}

TEST_F(DirectXWindow, ALostSurfaceIsRestoredAndDrawnWhole) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  page.mark(0, HEIGHT_PX);
  backend.take(page.screen);
  backend.send();
  page.clear_marks();
  ASSERT_EQ(shown_difference(backend.window(), page.screen), "none");

  // What the surfaces held is gone after a restore: every row is drawn again
  // from the page, marked or not.
  page.fill(3);
  faults.failing = {DirectXStep::surface_lost};
  backend.take(page.screen);
  backend.send();
  faults.failing.clear();
  EXPECT_EQ(shown_difference(backend.window(), page.screen), "none");
}

TEST_F(DirectXWindow, CloseReleasesEverything) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  const window::DirectXHoldings held = window::directx_holdings();
  EXPECT_EQ(held.libraries, 2);  // ddraw.dll and dinput.dll
  EXPECT_GE(held.objects, 6);    // DirectDraw, 2 surfaces, clipper, DirectInput, keyboard
  backend.close();
  EXPECT_EQ(backend.window_id(), 0u);
  // TearDown checks that nothing is left; the back-end opens again after it.
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
}

TEST_F(DirectXWindow, TheOpenGLFlagIsServedOnlyWhenAskedFor) {
  EXPECT_FALSE(backend.open(settings_for(display::FLAG_OPENGL, TITLE)));
  expect_nothing_held(TITLE);
  EXPECT_TRUE(faults.asked.empty()) << "refused before anything was made";

  DirectXBackend opengl(true);
  ASSERT_TRUE(opengl.open(settings_for(display::FLAG_OPENGL, TITLE)));
  EXPECT_NE(opengl.window_id(), 0u);
  opengl.close();
}

// True when the display offers a mode 800 pixels wide at 8 bits, as a real
// Windows machine may; Xvfb under Wine offers only its own size.
bool display_offers_800_wide_8_bit_mode() {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
    if (mode.dmPelsWidth == 800 && mode.dmBitsPerPel == 8 &&
        (mode.dmPelsHeight == 600 || mode.dmPelsHeight == 768 || mode.dmPelsHeight == 1024)) {
      return true;
    }
  }
  return false;
}

TEST_F(DirectXWindow, FullScreenWithoutAnyModeIsRefusedLeavingNothing) {
  if (display_offers_800_wide_8_bit_mode()) GTEST_SKIP() << "this display has the mode";
  const int desktop_width = GetSystemMetrics(SM_CXSCREEN);
  const int desktop_height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_FALSE(backend.open(settings_for(display::FLAG_FULL_SCREEN, TITLE)));
  EXPECT_TRUE(faults.asked.count(DirectXStep::display_mode));
  EXPECT_EQ(backend.window_id(), 0u);
  expect_nothing_held(TITLE);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), desktop_width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), desktop_height);
  // The window opens after the refusal, as the switch back expects.
  EXPECT_TRUE(backend.open(settings_for(0, TITLE)));
}

struct StepCase {
  DirectXStep step;
  const char* name;
  int flags;
};

TEST(DirectXStartFailures, EachStepFailingLeavesNothing) {
  const StepCase cases[] = {
      {DirectXStep::load_ddraw, "load ddraw.dll", 0},
      {DirectXStep::create_direct_draw, "DirectDrawCreate", 0},
      {DirectXStep::cooperative_level, "DirectDraw cooperative level", 0},
      {DirectXStep::primary_surface, "primary surface", 0},
      {DirectXStep::clipper, "clipper", 0},
      {DirectXStep::offscreen_surface, "off-screen surface", 0},
      {DirectXStep::load_dinput, "load dinput.dll", 0},
      {DirectXStep::create_direct_input, "DirectInputCreateA", 0},
      {DirectXStep::keyboard_device, "keyboard device", 0},
      {DirectXStep::data_format, "keyboard data format", 0},
      {DirectXStep::keyboard_cooperative_level, "keyboard cooperative level", 0},
      {DirectXStep::load_ddraw, "full screen: load ddraw.dll", display::FLAG_FULL_SCREEN},
      {DirectXStep::cooperative_level, "full screen: exclusive level", display::FLAG_FULL_SCREEN},
      {DirectXStep::display_mode, "full screen: display mode", display::FLAG_FULL_SCREEN},
  };
  constexpr const char* TITLE = "directx failure test";
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Faults faults;
    faults.failing = {c.step};
    DirectXBackend backend(false, faults.function());
    EXPECT_FALSE(backend.open(settings_for(c.flags, TITLE)));
    EXPECT_TRUE(faults.asked.count(c.step)) << "the step was never reached";
    EXPECT_EQ(backend.window_id(), 0u);
    pump_messages();
    expect_nothing_held(TITLE);
  }
}

// ---- The keyboard ----

// Presses or releases a key by its scan code, as the keyboard would send it.
void send_scan_code(WORD scan_code, bool extended, bool release) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = scan_code;
  input.ki.dwFlags =
      KEYEVENTF_SCANCODE | (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (release ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &input, sizeof input);
}

// Samples until entry of the table reads want, or PATIENCE runs out.
bool sampled(DirectXBackend& backend, std::array<std::uint8_t, 128>& key_state, int entry,
             std::uint8_t want) {
  const auto give_up = std::chrono::steady_clock::now() + window_testing::PATIENCE;
  do {
    pump_messages();
    backend.sample_keys(key_state);
    if (key_state[entry] == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < give_up);
  return false;
}

struct KeyCase {
  const char* name;
  WORD scan_code;
  bool extended;
  int entry;      // the key-state entry it holds
  int not_entry;  // one it must leave alone
};

TEST_F(DirectXWindow, KeysCountByTheirPosition) {
  const KeyCase cases[] = {
      {"cursor up", 0x48, true, 72, 80},  {"keypad 8", 0x48, false, 72, 80},
      {"keypad 2", 0x50, false, 80, 72},  {"right Shift", 0x36, false, 54, 42},
      {"right Ctrl", 0x1D, true, 29, 42},
  };
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  std::array<std::uint8_t, 128> key_state{};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    send_scan_code(c.scan_code, c.extended, false);
    EXPECT_TRUE(sampled(backend, key_state, c.entry, 1));
    EXPECT_EQ(key_state[c.not_entry], 0);
    send_scan_code(c.scan_code, c.extended, true);
    EXPECT_TRUE(sampled(backend, key_state, c.entry, 0));
  }
}

TEST_F(DirectXWindow, ALostKeyboardKeepsTheTableForThatCycle) {
  ASSERT_TRUE(backend.open(settings_for(0, TITLE)));
  std::array<std::uint8_t, 128> key_state{};
  key_state.fill(1);
  faults.failing = {DirectXStep::keyboard_lost};
  backend.sample_keys(key_state);
  EXPECT_TRUE(faults.asked.count(DirectXStep::keyboard_lost));
  std::array<std::uint8_t, 128> all_held{};
  all_held.fill(1);
  EXPECT_EQ(key_state, all_held);

  // Acquired again, the next sampling reads the keyboard: nothing is held.
  faults.failing.clear();
  EXPECT_TRUE(sampled(backend, key_state, 1, 0));
  EXPECT_EQ(key_state, (std::array<std::uint8_t, 128>{}));
}

}  // namespace
