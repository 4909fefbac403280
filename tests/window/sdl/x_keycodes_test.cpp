// The X server's key codes (evdev: the Linux input code plus 8) as SDL
// scancodes, on which the window samples the keys held on the keyboard.
#include <gtest/gtest.h>

#include <set>

#include "window/sdl/sdl_keys.h"
#include "window/sdl/x11_display.h"

namespace {

struct XKey {
  const char* name;
  int keycode;
  SDL_Scancode expected;
};

class XKeycodes : public testing::TestWithParam<XKey> {};

TEST_P(XKeycodes, MapToTheKeyInTheSamePlace) {
  EXPECT_EQ(window::scancode_of_x_keycode(GetParam().keycode), GetParam().expected);
}

// Keycodes as `xmodmap -pke` lists them on an evdev server.
INSTANTIATE_TEST_SUITE_P(
    Keys, XKeycodes,
    testing::Values(
        XKey{"Escape", 9, SDL_SCANCODE_ESCAPE}, XKey{"digit_1", 10, SDL_SCANCODE_1},
        XKey{"Return", 36, SDL_SCANCODE_RETURN}, XKey{"a", 38, SDL_SCANCODE_A},
        XKey{"Shift_L", 50, SDL_SCANCODE_LSHIFT}, XKey{"F1", 67, SDL_SCANCODE_F1},
        XKey{"KP_8", 80, SDL_SCANCODE_KP_8}, XKey{"KP_2", 88, SDL_SCANCODE_KP_2},
        XKey{"KP_Subtract", 82, SDL_SCANCODE_KP_MINUS},
        XKey{"less_102nd", 94, SDL_SCANCODE_NONUSBACKSLASH}, XKey{"F12", 96, SDL_SCANCODE_F12},
        XKey{"KP_Enter", 104, SDL_SCANCODE_KP_ENTER}, XKey{"Control_R", 105, SDL_SCANCODE_RCTRL},
        XKey{"KP_Divide", 106, SDL_SCANCODE_KP_DIVIDE}, XKey{"Alt_R", 108, SDL_SCANCODE_RALT},
        XKey{"Home", 110, SDL_SCANCODE_HOME}, XKey{"Up", 111, SDL_SCANCODE_UP},
        XKey{"Prior", 112, SDL_SCANCODE_PAGEUP}, XKey{"Left", 113, SDL_SCANCODE_LEFT},
        XKey{"Right", 114, SDL_SCANCODE_RIGHT}, XKey{"End", 115, SDL_SCANCODE_END},
        XKey{"Down", 116, SDL_SCANCODE_DOWN}, XKey{"Next", 117, SDL_SCANCODE_PAGEDOWN},
        XKey{"Insert", 118, SDL_SCANCODE_INSERT}, XKey{"Delete", 119, SDL_SCANCODE_DELETE},
        XKey{"Pause", 127, SDL_SCANCODE_PAUSE}, XKey{"Super_L", 133, SDL_SCANCODE_LGUI},
        XKey{"Super_R", 134, SDL_SCANCODE_RGUI}, XKey{"Menu", 135, SDL_SCANCODE_APPLICATION},
        XKey{"F13", 191, SDL_SCANCODE_F13}, XKey{"below_any_key", 8, SDL_SCANCODE_UNKNOWN},
        XKey{"no_set1_code", 92, SDL_SCANCODE_UNKNOWN}, XKey{"last", 255, SDL_SCANCODE_UNKNOWN}),
    [](const testing::TestParamInfo<XKey>& info) { return std::string(info.param.name); });

// Every key that the sampling by position knows, plain or under the E0
// prefix, has an X key code, and no two key codes give the same key.
TEST(XKeycodes, ReachEveryKeyOfThePositionTableOnce) {
  std::set<SDL_Scancode> reached;
  for (int keycode = 0; keycode < 256; ++keycode) {
    const SDL_Scancode scancode = window::scancode_of_x_keycode(keycode);
    if (scancode == SDL_SCANCODE_UNKNOWN) continue;
    EXPECT_TRUE(reached.insert(scancode).second) << "keycode " << keycode << " gives a key again";
  }
  for (int code = 0; code < 128; ++code) {
    for (const SDL_Scancode key : {window::SCANCODES_BY_POSITION[code].plain,
                                   window::SCANCODES_BY_POSITION[code].extended}) {
      if (key == SDL_SCANCODE_UNKNOWN || key == SDL_SCANCODE_SYSREQ) continue;
      EXPECT_TRUE(reached.count(key)) << "set-1 code " << code << ": SDL scancode " << key;
    }
  }
}

// Without a window on X11 the X server cannot be asked: SDL's own state serves.
TEST(XHeldKeys, NoWindowReadsNothing) {
  window::SdlKeyboard keyboard{};
  EXPECT_FALSE(window::read_x_held_keys(nullptr, keyboard));
}

}  // namespace
