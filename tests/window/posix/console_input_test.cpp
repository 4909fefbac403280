// Key presses from the terminal: what the first key check sets up, the
// terminal's mode while keys are read, and putting it back.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "display/display_link.h"
#include "window/console.h"
#include "window/posix/terminal_mode.h"

namespace {

// Exit actions registered by the key check, run by the test in reverse order.
std::vector<std::function<void()>>& exit_actions() {
  static std::vector<std::function<void()>> actions;
  return actions;
}

void collect_exit_actions() {
  display::DisplayPlatform platform;
  platform.at_program_end = [](std::function<void()> action) {
    exit_actions().push_back(std::move(action));
  };
  display::set_display_platform(std::move(platform));
}

void run_exit_actions() {
  while (!exit_actions().empty()) {
    exit_actions().back()();
    exit_actions().pop_back();
  }
}

bool default_action(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_DFL;
}

TEST(ConsoleInputDeathTest, HangUpAndTerminationBecomeTheCloseRequest) {
  EXPECT_EXIT(
      {
        collect_exit_actions();
        const bool before = window::console_key_check();
        raise(SIGTERM);  // handled now: the process goes on
        const bool after_term = window::console_key_check();
        const bool cleared = window::console_key_check();
        raise(SIGHUP);
        const bool after_hup = window::console_key_check();
        run_exit_actions();
        std::fprintf(stderr, "%d %d %d %d %d\n", before, after_term, cleared, after_hup,
                     default_action(SIGTERM) && default_action(SIGHUP));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 1 0 1 1");
}

// Makes a new pty this process's controlling terminal and standard input, with
// this process its foreground job; gives the master's end.
int take_new_terminal() {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::exit(2);
  if (setsid() == -1 || ioctl(slave, TIOCSCTTY, 0) != 0) std::exit(4);
  dup2(slave, STDIN_FILENO);
  return master;
}

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(ConsoleInputDeathTest, TerminalGivesKeysUnechoedAndGetsItsModeBack) {
  EXPECT_EXIT(
      {
        const int master = take_new_terminal();
        termios original{};
        tcgetattr(STDIN_FILENO, &original);
        collect_exit_actions();
        const bool idle = window::console_key_check();
        termios during{};
        tcgetattr(STDIN_FILENO, &during);
        const bool raw =
            !(during.c_lflag & ICANON) && !(during.c_lflag & ECHO) && (during.c_lflag & ISIG);
        const char up[] = "\x1b[A";
        if (write(master, up, 3) != 3) std::exit(3);
        usleep(20000);
        const bool pressed = window::console_key_check();
        run_exit_actions();
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        const bool restored = same_mode(after, original);
        std::fprintf(stderr, "%d %d %d %d\n", idle, raw, pressed, restored);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 1 1 1");
}

// A cursor key whose bytes the terminal hands over in two reads is one key.
TEST(ConsoleInputDeathTest, KeySplitAcrossChecksIsOneKey) {
  EXPECT_EXIT(
      {
        const int master = take_new_terminal();
        collect_exit_actions();
        window::console_key_check();
        if (write(master, "\x1b[", 2) != 2) std::exit(3);
        usleep(20000);
        const bool after_start = window::console_key_check();
        if (write(master, "A", 1) != 1) std::exit(3);
        usleep(20000);
        const bool after_end = window::console_key_check();
        run_exit_actions();
        std::fprintf(stderr, "%d %d\n", after_start, after_end);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 1");
}

// The mode is put back by the one call that may come from any thread, once,
// and not over a mode that someone else set since.
TEST(ConsoleInputDeathTest, RestoreTerminalModePutsBackOnlyItsOwnMode) {
  EXPECT_EXIT(
      {
        take_new_terminal();
        termios original{};
        tcgetattr(STDIN_FILENO, &original);
        collect_exit_actions();
        window::console_key_check();
        window::restore_terminal_mode();
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        const bool restored = same_mode(after, original);

        // Applied again by the next check; then someone else's mode is left alone.
        window::console_key_check();
        termios other = original;
        other.c_lflag &= ~ECHO;
        tcsetattr(STDIN_FILENO, TCSANOW, &other);
        window::restore_terminal_mode();
        run_exit_actions();
        tcgetattr(STDIN_FILENO, &after);
        const bool left_alone = same_mode(after, other);
        std::fprintf(stderr, "%d %d\n", restored, left_alone);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "1 1");
}

// A job in the background of its terminal neither changes its mode nor reads
// it, and is not stopped for trying; brought to the foreground, it does both.
TEST(ConsoleInputDeathTest, BackgroundJobLeavesTheTerminalAlone) {
  EXPECT_EXIT(
      {
        const int master = take_new_terminal();
        termios original{};
        tcgetattr(STDIN_FILENO, &original);
        // A job of its own in the session, in the background.
        const pid_t job = fork();
        if (job == 0) {
          setpgid(0, 0);
          collect_exit_actions();
          if (write(master, "x", 1) != 1) std::_Exit(3);
          usleep(20000);
          const bool pressed = window::console_key_check();
          termios during{};
          tcgetattr(STDIN_FILENO, &during);
          const bool untouched = same_mode(during, original);
          signal(SIGTTOU, SIG_IGN);
          tcsetpgrp(STDIN_FILENO, getpgrp());
          const bool pressed_in_front = window::console_key_check();
          tcgetattr(STDIN_FILENO, &during);
          const bool applied = !(during.c_lflag & ICANON);
          run_exit_actions();
          std::fprintf(stderr, "%d %d %d %d\n", pressed, untouched, pressed_in_front, applied);
          std::_Exit(0);
        }
        int status = 0;
        waitpid(job, &status, WUNTRACED);
        std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 9);
      },
      ::testing::ExitedWithCode(0), "0 1 1 1");
}

TEST(ConsoleInputDeathTest, RedirectedInputGivesNoKeys) {
  EXPECT_EXIT(
      {
        FILE* file = std::tmpfile();
        std::fputs("\x1b[Axyz", file);
        std::rewind(file);
        dup2(fileno(file), STDIN_FILENO);
        collect_exit_actions();
        const bool pressed = window::console_key_check();
        char left[8] = {};
        const ssize_t unread = read(STDIN_FILENO, left, sizeof left);
        std::fprintf(stderr, "%d %zd\n", pressed, unread);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "0 6");
}

}  // namespace
