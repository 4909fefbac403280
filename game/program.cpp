/*
 * Sets up the process, console and display platform, and keeps a list of actions to run at program
 * end. end_program runs them newest first, flushes every C stream and exits with the given code;
 * the display platform receives at_program_end so it can register its own actions.
 */
#include "game/program.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/console.h"
#include "window/placement.h"
#include "window/platform.h"
#include "window/process_setup.h"

namespace game {

namespace {

std::vector<std::function<void()>>& exit_actions() {
  static std::vector<std::function<void()>> actions;
  return actions;
}

}  // namespace

void start_program(const char* program_name) {
  window::set_up_process();
  window::remember_program_name(program_name);
  window::enable_console_interrupts();
  window::install_display_platform(at_program_end);
}

void at_program_end(std::function<void()> action) {
  exit_actions().push_back(std::move(action));
}

void run_exit_actions() {
  auto& actions = exit_actions();
  while (!actions.empty()) {
    // Moving the action out and popping it before the call lets an action register more, which the
    // loop then runs.
    const std::function<void()> action = std::move(actions.back());
    actions.pop_back();
    action();
  }
}

void end_program(int code) {
  run_exit_actions();
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace game
