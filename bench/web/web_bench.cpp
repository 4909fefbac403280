// The browser's benchmark program: whole games timed in the page, on the
// back-end that the page's address chooses (?QZGFX=null, GDI or DirectX),
// with the screen opened through the display facility as the game opens it
// and the four pictures preloaded at /. It plays bench::GameFrames, the
// game's frame with no key held, so the game program itself stays as it is.
// Each game is one line on standard output, which the page's console shows
// and bench_page.js collects for bench/web/run.mjs.
//   Arguments: [games] [keys]. games: the games timed after one warm-up game
//   (5 when not given). keys 1: after them, play on until Escape is held, so
//   that the page can time its key handling beside the drawing.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/game_frames.h"
#include "display/screen.h"
#include "game/constants.h"
#include "game/program.h"
#include "window/keys.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SCANCODE_ESCAPE = 1;
// The driving script holds Escape within seconds; this only ends a run that
// nobody drives.
constexpr auto KEYS_LIMIT = std::chrono::minutes(2);

int fail(const char* why) {
  std::printf("bench: error %s\n", why);
  game::end_program(1);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 5;
  const bool keys = argc > 2 && std::atoi(argv[2]) != 0;
  game::start_program(argv[0]);
  if (display::open_screen(game::SCREEN_MODE, game::SCREEN_DEPTH, game::SCREEN_PAGES,
                           game::SCREEN_FLAGS, game::SCREEN_REFRESH_HZ) != 0) {
    return fail("no screen");
  }
  // Loading needs the open screen, as in the game.
  static bench::GamePictures pictures;
  if (!pictures.load()) return fail("a picture is missing");

  bench::GameFrames game(pictures);
  std::printf("bench: games\n");
  for (int i = 0; i <= games; ++i) {
    const Clock::time_point start = Clock::now();
    game.start();
    while (game.frame()) {
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("bench: game %d frames %d seconds %.6f%s\n", i, game.frames(), seconds,
                i == 0 ? " warm-up" : "");
  }

  if (keys) {
    std::printf("bench: keys\n");
    const Clock::time_point start = Clock::now();
    bool escape = false;
    game.start();
    while (!escape && Clock::now() - start < KEYS_LIMIT) {
      if (!game.frame()) game.start();
      escape = window::key_down(SCANCODE_ESCAPE) != 0;
    }
    std::printf("bench: keys %s\n", escape ? "ended" : "limit");
  }
  std::printf("bench: end\n");
  std::fflush(stdout);
  display::close_screen();
  game::end_program(0);
}
