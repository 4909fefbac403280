/*
 * Turns the benchmark results kept in the map from results() into goal rows, each giving a
 * measured time or counter against a floor or limit and then "met" or "NOT MET". Results are
 * looked up by name prefix, so the map must be filled before print_ratios runs. A missing result
 * becomes 0 or -1, and its row prints "not measured" or is left out.
 */
#include "bench/ratios.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace bench {

namespace {

// The sum of the named results' times, each with its weight; 0 when one is missing.
double sum_of(std::initializer_list<std::pair<const char*, double>> parts) {
  double total = 0;
  for (const auto& [name, weight] : parts) {
    // A benchmark with fixed iterations carries them in its name.
    const std::string plain = name;
    // lower_bound gives the first key at or after the name, and only that key is examined. It
    // matches when it equals the name or carries on with '/', so "frame/null" finds
    // "frame/null/iterations:200" but not "frame/nullx".
    const auto found = results().lower_bound(plain);
    if (found == results().end() || found->first.compare(0, plain.size(), plain) != 0 ||
        (found->first.size() > plain.size() && found->first[plain.size()] != '/')) {
      // One missing part makes the whole sum 0, which compare prints as "not measured" rather than
      // a partial total.
      return 0;
    }
    // The weight scales a part that runs more than once per frame, as the two paddle floors do in
    // print_ratios.
    total += weight * found->second.seconds;
  }
  return total;
}

double time_of(const char* name) {
  return sum_of({{name, 1.0}});
}

// The named result's counter, or -1 when it was not measured.
double counter_of(const char* name, const char* counter) {
  const std::string plain = name;
  const auto found = results().lower_bound(plain);
  // Here any key that begins with the name matches, with no '/' check after it.
  if (found == results().end() || found->first.compare(0, plain.size(), plain) != 0) return -1;
  const auto value = found->second.counters.find(counter);
  return value == found->second.counters.end() ? -1 : value->second;
}

// A whole game in a window under Xvfb against the null back-end's in the
// same run: the game's speed, the display lock's hold per window cycle, and
// the window thread's CPU per second of play.
void window_game_rows() {
  const double null_game = time_of("game/null/24206_frames");
  // One game is 24206 frames, so a 2.0 s null game gives 12103 frames/s.
  const double null_fps = null_game > 0 ? 24206 / null_game : 0;
  std::printf("\n%-12s %12s %9s %14s %16s\n", "game in", "frames/s", "of null", "lock held",
              "window CPU");
  std::printf("%-12s %12.0f\n", "null", null_fps);
  for (const char* backend : {"DirectX", "GDI"}) {
    const std::string name = std::string("game/") + backend + "/x11/24206_frames";
    const double fps = counter_of(name.c_str(), "fps");
    const double held_us = counter_of(name.c_str(), "lock_held_us");
    const double cpu = counter_of(name.c_str(), "window_cpu_per_s");
    // A missing null run also skips the row, since the share would divide by zero.
    if (fps < 0 || held_us < 0 || null_fps <= 0) {
      std::printf("%-12s %12s\n", backend, "not measured (no X display?)");
      continue;
    }
    const double share = fps / null_fps;
    // Only DirectX has a window-CPU goal, so GDI's goal and result cells stay blank.
    const bool cpu_goal = std::string(backend) == "DirectX";
    std::printf("%-12s %12.0f %8.1f%% %11.3f ms %13.3f s/s\n", backend, fps, share * 100,
                held_us * 1e-3, cpu);
    std::printf("%-12s %12s %9s %14s %16s\n", "  goal", "", ">= 97%", "<= 0.100 ms",
                cpu_goal ? "<= 0.050 s/s" : "");
    // 100 us is the 0.100 ms goal printed above.
    std::printf("%-12s %12s %9s %14s %16s\n", "", "", share >= 0.97 ? "met" : "NOT MET",
                held_us <= 100 ? "met" : "NOT MET",
                cpu_goal ? (cpu <= 0.05 ? "met" : "NOT MET") : "");
  }
}

// A hot path against its floor: the goal is ratio <= at_most.
void compare(const char* what, double measured, double floor, double at_most) {
  if (measured <= 0 || floor <= 0) {
    std::printf("%-44s %12s\n", what, "not measured");
    return;
  }
  // For example, 15 us against a 10 us floor gives 1.500, which is met at a goal of 1.5.
  const double ratio = measured / floor;
  std::printf("%-44s %9.2f us %9.2f us %7.3f  <= %.2f  %s\n", what, measured * 1e6, floor * 1e6,
              ratio, at_most, ratio <= at_most ? "met" : "NOT MET");
}

void put_image_row(const char* sprite, const char* mode, const char* clip) {
  char name[96];
  char floor[96];
  char what[96];
  std::snprintf(name, sizeof name, "put_image/%s/%s/%s", sprite, mode, clip);
  std::snprintf(floor, sizeof floor, "floor/%s/%s/%s", sprite, mode, clip);
  std::snprintf(what, sizeof what, "put_image %s %s %s", sprite, mode, clip);
  compare(what, time_of(name), time_of(floor), 1.5);
}

}  // namespace

std::map<std::string, Result>& results() {
  // The map is made on first use and shared by every benchmark and report in the process.
  static std::map<std::string, Result> kept;
  return kept;
}

void print_ratios() {
  std::printf("\n%-44s %12s %12s %7s  %7s\n", "hot path", "measured", "floor", "ratio", "goal");
  compare("copy_page onto the visible page", time_of("copy_page/visible"),
          time_of("floor/memcpy_480000"), 1.10);
  for (const char* sprite : {"paddle", "ball"}) {
    for (const char* mode : {"xor", "and"}) {
      for (const char* clip : {"unclipped", "clipped"}) put_image_row(sprite, mode, clip);
    }
  }
  // The frame's floor is one page copy, two paddle XOR draws, one ball AND and one ball XOR, with
  // each draw timed unclipped.
  compare("frame on the null back-end", time_of("frame/null"),
          sum_of({{"floor/memcpy_480000", 1},
                  {"floor/paddle/xor/unclipped", 2},
                  {"floor/ball/and/unclipped", 1},
                  {"floor/ball/xor/unclipped", 1}}),
          1.3);
  // A speed-up: SDL's time over the project's, at least 1.5.
  const double ours = time_of("convert/600_rows/project");
  const double sdl = time_of("convert/600_rows/SDL_BlitSurface");
  // Without both times the row is left out rather than marked "not measured".
  if (ours > 0 && sdl > 0) {
    std::printf("%-44s %9.2f us %9.2f us %7.3f  >= 1.50  %s (SDL's time over ours)\n",
                "600-row conversion against SDL_BlitSurface", ours * 1e6, sdl * 1e6, sdl / ours,
                sdl / ours >= 1.5 ? "met" : "NOT MET");
  }
  // Unlike time_of, this is an exact find, so the key must be exactly "frame/null".
  const auto frame = results().find("frame/null");
  if (frame != results().end() && frame->second.seconds > 0) {
    // For example, 0.5 ms per frame gives 2000 frames per second, and 24206 frames take 12.103 s.
    std::printf("%-44s %12.0f\n", "frames per second, null back-end", 1 / frame->second.seconds);
    std::printf("%-44s %10.3f s\n", "whole game of 24206 frames (from one frame)",
                24206 * frame->second.seconds);
  }
  // The counter is in microseconds, so the 0.30 ms goal is 300.
  const double held_us = counter_of("cycle/GDI/x11/play/changed_rows", "held_us");
  if (held_us >= 0) {
    std::printf("%-44s %9.3f ms  <= 0.30 ms  %s\n", "GDI game cycle under Xvfb (lock held)",
                held_us * 1e-3, held_us <= 300 ? "met" : "NOT MET");
  } else {
    std::printf("%-44s %12s\n", "GDI game cycle under Xvfb (lock held)", "no X display");
  }
  window_game_rows();
}

}  // namespace bench
