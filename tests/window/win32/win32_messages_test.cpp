// The game window's messages as the window thread sees them: each message
// sent to a real window becomes the events it stands for, and the messages
// that must not reach Windows' default handling do not.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "tests/window/win32/win32_test_window.h"
#include "window/placement.h"

namespace {

using win32_testing::GameWindowTest;
using window::WindowEventKind;

constexpr std::uint32_t CLOSE_REQUEST = 0x6BFF;  // 27647, as Alt+F4

// A key message's lParam.
LPARAM key_bits(int repeat_count, bool extended = false, bool alt = false, bool was_down = false) {
  // Repeat count in the low bits, extended in bit 24, Alt in bit 29 and the previous key state in
  // bit 30: key_bits(3, true) is 0x01000003.
  return static_cast<LPARAM>(repeat_count) | (extended ? LPARAM{1} << 24 : 0) |
         (alt ? LPARAM{1} << 29 : 0) | (was_down ? LPARAM{1} << 30 : 0);
}

// Events are compared only by kind, code, repeat count and auto-repeat. Fields a case leaves out
// default to code 0, one repeat and no auto-repeat.
struct Expected {
  WindowEventKind kind;
  std::uint32_t code = 0;
  int repeat_count = 1;
  bool auto_repeat = false;
  bool operator==(const Expected&) const = default;
};

// Lets gtest print Expected values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << "{kind " << static_cast<int>(e.kind) << ", code " << e.code << ", repeat "
             << e.repeat_count << ", auto-repeat " << e.auto_repeat << "}";
}

struct MessageCase {
  const char* name;
  std::initializer_list<int> held;  // virtual keys held in the thread's keyboard state
  UINT message;
  WPARAM w_param;
  LPARAM l_param;
  // The events expected, in order; empty where the message must produce none.
  std::vector<Expected> events;
};

class WindowMessagesTest : public GameWindowTest {
 protected:
  std::vector<Expected> send(const MessageCase& c) {
    // The case's keys are held in the thread's keyboard state before sending, since some messages
    // are read together with it.
    win32_testing::hold_keys(c.held);
    // SendMessageA runs the window procedure before returning, so the events are recorded by the
    // time take runs.
    SendMessageA(window, c.message, c.w_param, c.l_param);
    std::vector<Expected> got;
    for (const window::WindowEvent& event : recorder.take()) {
      // Every event must carry this window's id.
      EXPECT_EQ(event.window_id, window::window_id_of(window)) << c.name;
      got.push_back({event.kind, event.code, event.repeat_count, event.auto_repeat});
    }
    // Released after each case, so held keys do not leak into the next.
    win32_testing::release_all_keys();
    return got;
  }
};

TEST_F(WindowMessagesTest, MessagesBecomeTheirEvents) {
  const auto key = WindowEventKind::key_press;
  const auto character = WindowEventKind::character;
  // Alt+Enter becomes its own event from the main or keypad Enter, and with Ctrl through
  // WM_KEYDOWN too; an Enter already down marks it auto-repeat. Keys whose character follows as
  // WM_CHAR give no key event, so each code arrives once. WM_CHAR values are converted from code
  // page 1252 to 437, and a character that 437 lacks gives nothing.
  const MessageCase cases[] = {
      {"activated", {}, WM_ACTIVATEAPP, TRUE, 0, {{WindowEventKind::activated}}},
      {"deactivated", {}, WM_ACTIVATEAPP, FALSE, 0, {{WindowEventKind::deactivated}}},
      {"close control", {}, WM_CLOSE, 0, 0, {{WindowEventKind::close_request}}},
      {"Alt+Enter",
       {VK_MENU},
       WM_SYSKEYDOWN,
       VK_RETURN,
       key_bits(1, false, true),
       {{WindowEventKind::alt_enter}}},
      {"Alt+Enter held",
       {VK_MENU},
       WM_SYSKEYDOWN,
       VK_RETURN,
       key_bits(1, false, true, true),
       {{WindowEventKind::alt_enter, 0, 1, true}}},
      {"Alt+keypad Enter",
       {VK_MENU},
       WM_SYSKEYDOWN,
       VK_RETURN,
       key_bits(1, true, true),
       {{WindowEventKind::alt_enter}}},
      {"Ctrl+Alt+Enter",
       {VK_CONTROL, VK_MENU},
       WM_KEYDOWN,
       VK_RETURN,
       key_bits(1),
       {{WindowEventKind::alt_enter}}},
      {"maximize control", {}, WM_SYSCOMMAND, SC_MAXIMIZE, 0, {{WindowEventKind::maximized}}},
      {"maximized",
       {},
       WM_SIZE,
       SIZE_MAXIMIZED,
       MAKELPARAM(800, 600),
       {{WindowEventKind::maximized}}},
      {"restored size", {}, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600), {}},
      {"cursor up three times", {}, WM_KEYDOWN, VK_UP, key_bits(3, true), {{key, 0x48FF, 3}}},
      {"keypad 8, Num Lock off", {}, WM_KEYDOWN, VK_UP, key_bits(1), {{key, 0x48FF}}},
      {"keypad 8 with Shift, Num Lock on",
       {VK_SHIFT, VK_NUMLOCK},
       WM_KEYDOWN,
       VK_UP,
       key_bits(1),
       {{key, 0x48FF}}},
      {"keypad 8, Num Lock on: its digit comes as a character",
       {VK_NUMLOCK},
       WM_KEYDOWN,
       VK_NUMPAD8,
       key_bits(1),
       {}},
      {"Ctrl+cursor down", {VK_CONTROL}, WM_KEYDOWN, VK_DOWN, key_bits(1, true), {{key, 0x91FF}}},
      {"Shift+F1", {VK_SHIFT}, WM_KEYDOWN, VK_F1, key_bits(1), {{key, 0x54FF}}},
      {"F10", {}, WM_SYSKEYDOWN, VK_F10, key_bits(1), {{key, 0x44FF}}},
      {"Alt+F4", {VK_MENU}, WM_SYSKEYDOWN, VK_F4, key_bits(1, false, true), {{key, CLOSE_REQUEST}}},
      {"Alt alone", {VK_MENU}, WM_SYSKEYDOWN, VK_MENU, key_bits(1, false, true), {}},
      {"Shift alone", {VK_SHIFT}, WM_KEYDOWN, VK_SHIFT, key_bits(1), {}},
      {"Enter: its character follows", {}, WM_KEYDOWN, VK_RETURN, key_bits(1), {}},
      {"Ctrl+C: its character follows", {VK_CONTROL}, WM_KEYDOWN, 'C', key_bits(1), {}},
      {"AltGr+Q: no control character", {VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'Q', key_bits(1), {}},
      {"letter", {}, WM_KEYDOWN, 'A', key_bits(1), {}},
      {"character a twice", {}, WM_CHAR, 'a', key_bits(2), {{character, 'a', 2}}},
      {"Enter's character", {}, WM_CHAR, 13, key_bits(1), {{character, 13}}},
      {"Backspace's character", {}, WM_CHAR, 8, key_bits(1), {{character, 8}}},
      {"Tab's character", {}, WM_CHAR, 9, key_bits(1), {{character, 9}}},
      {"Escape's character", {}, WM_CHAR, 27, key_bits(1), {{character, 27}}},
      {"Ctrl+C's character", {}, WM_CHAR, 3, key_bits(1), {{character, 3}}},
      {"e acute from code page 1252", {}, WM_CHAR, 0xE9, key_bits(1), {{character, 0x82}}},
      {"pound sign from code page 1252", {}, WM_CHAR, 0xA3, key_bits(1), {{character, 0x9C}}},
      {"euro sign: not in code page 437", {}, WM_CHAR, 0x80, key_bits(1), {}},
      {"anything else", {}, WM_USER, 0, 0, {}},
  };
  // WM_CHAR here carries characters of the ANSI code page, so the conversion cases only hold under
  // 1252.
  ASSERT_EQ(GetACP(), 1252u) << "the character cases are written for code page 1252";
  for (const MessageCase& c : cases) {
    EXPECT_EQ(send(c), c.events) << c.name;
  }
}

// The close control, Alt+F4 and the maximize control leave the window open
// at its size. (Its position is the window manager's to settle meanwhile.)
TEST_F(WindowMessagesTest, WindowStaysAsItWas) {
  // Closing, Alt+F4 and maximizing are all requested before the window is inspected.
  SendMessageA(window, WM_CLOSE, 0, 0);
  win32_testing::hold_keys({VK_MENU});
  SendMessageA(window, WM_SYSKEYDOWN, VK_F4, key_bits(1, false, true));
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // Their events are taken and discarded; only the window's state is checked.
  recorder.take();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowVisible(window));
  // Not maximized, and the drawing area is still 800 by 600.
  EXPECT_FALSE(IsZoomed(window));
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
}

TEST_F(WindowMessagesTest, PaintingAsksForARepaintAndValidates) {
  // FALSE: no erasing of the background is asked for.
  InvalidateRect(window, nullptr, FALSE);
  const std::vector<window::WindowEvent> events = recorder.take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, WindowEventKind::repaint);
  // GetUpdateRect returns false once nothing is left to paint, so the window procedure validated
  // what it painted.
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "the window is validated";
  // A second take finds nothing, so one invalidation caused exactly one repaint.
  EXPECT_TRUE(recorder.take().empty()) << "one repaint for one invalidation";
}

// --- Default handling ---

// Watches the commands that default handling sends the window: the window
// menu (SC_KEYMENU, swallowed here, since it would wait for the menu) and
// closing (SC_CLOSE).
std::vector<WPARAM>& commands_seen() {
  static std::vector<WPARAM> commands;
  return commands;
}
// The game window's own procedure, kept so watching_procedure can pass every message on to it.
WNDPROC game_procedure = nullptr;

LRESULT CALLBACK watching_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  if (message == WM_SYSCOMMAND) {
    // The low four bits of a system command's wParam are used by the system, so they are masked
    // off before recording and comparing.
    commands_seen().push_back(w_param & 0xFFF0);
    // Swallowing SC_KEYMENU keeps the window menu from opening and waiting for input.
    if ((w_param & 0xFFF0) == SC_KEYMENU) return 0;
  }
  return CallWindowProcA(game_procedure, window, message, w_param, l_param);
}

class DefaultHandlingTest : public GameWindowTest {
 protected:
  void SetUp() override {
    // The base fixture opens the window. Its procedure is then replaced by the watcher, which
    // forwards to the saved one.
    GameWindowTest::SetUp();
    game_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watching_procedure)));
    // Cleared after the swap, so only commands sent during the test are counted.
    commands_seen().clear();
  }

  // A press and release of a key, as sent to the window.
  void press(UINT down, UINT up, int virtual_key, bool alt) {
    SendMessageA(window, down, virtual_key, key_bits(1, false, alt));
    // Bits 30 and 31 set: the key was down and is now being released.
    SendMessageA(window, up, virtual_key, key_bits(1, false, alt) | (LPARAM{3} << 30));
  }
};

// Default handling would open the window menu for F10 and for Alt alone, and
// close the window for Alt+F4.
TEST_F(DefaultHandlingTest, MenuAndCloseKeysGetNone) {
  // F10 without Alt, then Alt alone, then Alt+F4 with Alt held.
  press(WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10, false);
  win32_testing::hold_keys({VK_MENU});
  press(WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU, true);
  press(WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F4, true);
  // Alt+F4 comes through as a key code, never as a close request event.
  for (const window::WindowEvent& event : recorder.take()) {
    EXPECT_NE(event.kind, WindowEventKind::close_request);
  }
  // No system command at all reached the watcher, so default handling acted on none of these keys.
  EXPECT_TRUE(commands_seen().empty());
  EXPECT_TRUE(IsWindow(window));
}

// The same presses through default handling show what the test above would
// catch: the menu on releasing Alt, the close request for Alt+F4.
TEST_F(DefaultHandlingTest, WatcherSeesWhatDefaultHandlingDoes) {
  win32_testing::hold_keys({VK_MENU});
  // The presses go straight to DefWindowProcA, bypassing the game procedure, to show what default
  // handling does with them.
  DefWindowProcA(window, WM_SYSKEYDOWN, VK_MENU, key_bits(1, false, true));
  // The release is sent normally, through the watcher and the game procedure.
  SendMessageA(window, WM_SYSKEYUP, VK_MENU, key_bits(1, false, true) | (LPARAM{3} << 30));
  DefWindowProcA(window, WM_SYSKEYDOWN, VK_F4, key_bits(1, false, true));
  const std::vector<window::WindowEvent> events = recorder.take();  // SC_CLOSE is posted
  // Both commands reached the watcher, in this order.
  EXPECT_EQ(commands_seen(), (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
  ASSERT_EQ(events.size(), 1u);
  // The posted SC_CLOSE reaches the game procedure as a single close request, and the window
  // survives it.
  EXPECT_EQ(events[0].kind, WindowEventKind::close_request);
  EXPECT_TRUE(IsWindow(window));
}

// --- Key presses through TranslateMessage ---

struct TypedCase {
  const char* name;
  std::initializer_list<int> held;
  int virtual_key;
  std::vector<Expected> events;
};

// A key message posted to the window goes through TranslateMessage as typed
// keys do: a key that is a control character gives it exactly once, a
// special key its code and no character.
TEST_F(WindowMessagesTest, TypedKeysQueueEachCodeOnce) {
  const auto key = WindowEventKind::key_press;
  const auto character = WindowEventKind::character;
  const TypedCase cases[] = {
      {"Enter", {}, VK_RETURN, {{character, 13}}},
      {"Backspace", {}, VK_BACK, {{character, 8}}},
      {"Tab", {}, VK_TAB, {{character, 9}}},
      {"Escape", {}, VK_ESCAPE, {{character, 27}}},
      {"Ctrl+C", {VK_CONTROL}, 'C', {{character, 3}}},
      {"Ctrl+Z", {VK_CONTROL}, 'Z', {{character, 26}}},
      {"a", {}, 'A', {{character, 'a'}}},
      {"Shift+a", {VK_SHIFT}, 'A', {{character, 'A'}}},
      {"cursor up", {}, VK_UP, {{key, 0x48FF}}},
      {"F5", {}, VK_F5, {{key, 0x3FFF}}},
  };
  // Each case sets its own held keys before its key is posted.
  for (const TypedCase& c : cases) {
    win32_testing::hold_keys(c.held);
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(c.virtual_key), MAPVK_VK_TO_VSC);
    // Only cursor up is extended, so it is not read as keypad 8.
    const bool extended = c.virtual_key == VK_UP;
    // Posted, not sent, so it goes through the message loop and TranslateMessage. The scan code
    // sits in bits 16 to 23, where TranslateMessage reads it.
    PostMessageA(window, WM_KEYDOWN, c.virtual_key,
                 key_bits(1, extended) | static_cast<LPARAM>(scan << 16));
    std::vector<Expected> got;
    // For a character key the one expected event is a character, which must come from the WM_CHAR
    // that TranslateMessage generates, with no key event from the WM_KEYDOWN itself.
    for (const window::WindowEvent& event : recorder.take()) {
      got.push_back({event.kind, event.code, event.repeat_count, event.auto_repeat});
    }
    EXPECT_EQ(got, c.events) << c.name;
  }
}

// --- The window itself ---

struct StyleCase {
  const char* name;
  window::GameWindowStyle style;
  bool maximize_box;
};

TEST(GameWindow, HasAFixedFrameAndTheControlsAskedFor) {
  win32_testing::RecordingSystem recorder;
  // Designated initializers set only maximize_control; the other style fields keep their defaults.
  const StyleCase cases[] = {
      {"with maximize control", {.maximize_control = true}, true},
      {"without maximize control", {.maximize_control = false}, false},
  };
  for (const StyleCase& c : cases) {
    HWND window = window::open_game_window(win32_testing::game_settings(), c.style);
    ASSERT_NE(window, nullptr) << c.name;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // A fixed frame has no resizing border, but keeps a caption with close and minimize controls,
    // and a maximize control only when asked for.
    EXPECT_EQ(style & WS_THICKFRAME, 0) << c.name << ": the frame cannot be dragged";
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, true) << c.name;
    EXPECT_NE(style & WS_SYSMENU, 0) << c.name << ": close control";
    EXPECT_NE(style & WS_MINIMIZEBOX, 0) << c.name;
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maximize_box) << c.name;
    EXPECT_TRUE(IsWindowVisible(window)) << c.name;
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    // game_settings() gives the window this title.
    EXPECT_STREQ(title, "paddleball test");
    window::close_game_window(window);
    // close_game_window destroys the window.
    EXPECT_FALSE(IsWindow(window));
  }
}

struct PlacementCase {
  const char* name;
  int width_px;
  int height_px;
};

// The drawing area is the size asked for and the outer rectangle is centred
// on the screen, halving toward minus infinity: a window wider or taller
// than the screen starts left of or above it. Read at once, before a window
// manager may move it (openbox pulls an oversized window onto the screen).
TEST(GameWindow, DrawingAreaHasTheSizeAskedForAndTheWindowIsCentred) {
  win32_testing::RecordingSystem recorder;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  // The oversized case makes the centring offsets negative.
  const PlacementCase cases[] = {
      {"the game's 800 by 600", 800, 600},
      {"odd sizes", 641, 481},
      {"one pixel wider and taller than the screen", screen_width + 1, screen_height + 1},
  };
  for (const PlacementCase& c : cases) {
    HWND window = window::open_game_window(win32_testing::game_settings(c.width_px, c.height_px),
                                           {.maximize_control = false});
    ASSERT_NE(window, nullptr) << c.name;
    RECT client{};
    GetClientRect(window, &client);
    // The drawing area, not the outer window, has the size asked for.
    EXPECT_EQ(client.right - client.left, c.width_px) << c.name;
    EXPECT_EQ(client.bottom - client.top, c.height_px) << c.name;
    RECT outer{};
    GetWindowRect(window, &outer);
    const int outer_width = outer.right - outer.left;
    const int outer_height = outer.bottom - outer.top;
    // Rounds halves toward minus infinity, where C++ division rounds toward zero: a difference of
    // -17 gives -9, where -17 / 2 gives -8.
    const auto floor_half = [](int value) { return value >= 0 ? value / 2 : (value - 1) / 2; };
    EXPECT_EQ(outer.left, floor_half(screen_width - outer_width)) << c.name;
    EXPECT_EQ(outer.top, floor_half(screen_height - outer_height)) << c.name;
    window::close_game_window(window);
  }
}

TEST(GameWindow, FullScreenCoversTheScreenWithoutAFrame) {
  win32_testing::RecordingSystem recorder;
  HWND window = window::open_game_window(win32_testing::game_settings(), {.full_screen = true});
  ASSERT_NE(window, nullptr);
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_NE(style & WS_POPUP, 0);
  // Full screen is a borderless popup kept on top, covering exactly the screen's size from the
  // origin.
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
  EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(outer.bottom, GetSystemMetrics(SM_CYSCREEN));
  window::close_game_window(window);
}

TEST(GameWindow, HasTheArrowCursorAndAnIcon) {
  win32_testing::RecordingSystem recorder;
  HWND window = window::open_game_window(win32_testing::game_settings(), {});
  ASSERT_NE(window, nullptr);
  // The cursor is the shared system arrow, so the two handles compare equal.
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)),
            LoadCursorA(nullptr, IDC_ARROW));
  // This test program has no icon resource: the default application icon.
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON)),
            LoadIconA(nullptr, IDI_APPLICATION));
  window::close_game_window(window);
}

TEST(GameWindow, IdsAreNeverZeroAndTellWindowsApart) {
  win32_testing::RecordingSystem recorder;
  HWND first = window::open_game_window(win32_testing::game_settings(), {});
  HWND second = window::open_game_window(win32_testing::game_settings(), {});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(window::window_id_of(first), 0u);
  EXPECT_NE(window::window_id_of(second), 0u);
  // Two windows open at the same time get different ids.
  EXPECT_NE(window::window_id_of(first), window::window_id_of(second));
  window::close_game_window(first);
  window::close_game_window(second);
}

}  // namespace
