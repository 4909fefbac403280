#include "window/posix/terminal_mode.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace window {

namespace {

// Written only with the job-control signals held, read by the handlers. The
// signals are held in the calling thread only: this relies on the console
// wait running with no other thread of the program, as it does (a window
// thread exists only while a screen is open, and then the terminal is not
// read).
termios mode_before{};
termios key_reading_mode{};
volatile std::sig_atomic_t mode_applied = 0;

struct sigaction interrupt_before {};
struct sigaction quit_before {};
struct sigaction stop_before {};
bool handlers_installed = false;

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

termios key_reading(termios mode) {
  mode.c_lflag &= ~(ICANON | ECHO);
  mode.c_lflag |= ISIG;
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  return mode;
}

sigset_t signal_set(std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : signals) sigaddset(&set, signal_number);
  return set;
}

void on_interrupt(int signal_number) {
  restore_terminal_mode();
  // Blocked while this handler runs: raised now, it ends the process by its
  // default action as soon as the handler returns.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void on_stop(int) {
  const int saved_errno = errno;
  restore_terminal_mode();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  const sigset_t stop = signal_set({SIGTSTP});
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // the job stops here until continued
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  struct sigaction handler {};
  handler.sa_handler = on_stop;
  sigemptyset(&handler.sa_mask);
  sigaction(SIGTSTP, &handler, nullptr);
  errno = saved_errno;
}

// Takes over the signal only where it has its default action: a job started
// with Ctrl+C ignored keeps it ignored.
void take_over(int signal_number, void (*on_signal)(int), struct sigaction& before) {
  sigaction(signal_number, nullptr, &before);
  if (before.sa_handler != SIG_DFL) return;
  struct sigaction handler {};
  handler.sa_handler = on_signal;
  sigemptyset(&handler.sa_mask);
  sigaction(signal_number, &handler, nullptr);
}

}  // namespace

bool terminal_in_foreground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground != -1 && foreground == getpgrp();
}

bool hold_key_reading_mode() {
  if (!terminal_in_foreground()) return false;
  termios current{};
  if (tcgetattr(STDIN_FILENO, &current) != 0) return false;
  if (mode_applied && same_mode(current, key_reading_mode)) return true;
  // Not applied yet, or the shell put its own mode in place while the job
  // was stopped: that mode is the one to put back.
  mode_before = current;
  key_reading_mode = key_reading(current);
  mode_applied = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &key_reading_mode) != 0) {
    mode_applied = 0;
    return false;
  }
  return true;
}

void restore_terminal_mode() {
  if (!mode_applied) return;
  const int saved_errno = errno;
  // A job sent to the background puts back its own mode still in force
  // without being stopped for it; a mode someone else set since is theirs.
  const sigset_t output = signal_set({SIGTTOU});
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &output, &before);
  termios current{};
  if (tcgetattr(STDIN_FILENO, &current) == 0 && same_mode(current, key_reading_mode)) {
    tcsetattr(STDIN_FILENO, TCSANOW, &mode_before);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // Cleared only now: a signal handler that interrupts this still puts the
  // mode back before it ends the process.
  mode_applied = 0;
  errno = saved_errno;
}

void install_terminal_signal_handlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  take_over(SIGINT, on_interrupt, interrupt_before);
  take_over(SIGQUIT, on_interrupt, quit_before);
  take_over(SIGTSTP, on_stop, stop_before);
}

void remove_terminal_signal_handlers() {
  if (!handlers_installed) return;
  handlers_installed = false;
  sigaction(SIGINT, &interrupt_before, nullptr);
  sigaction(SIGQUIT, &quit_before, nullptr);
  sigaction(SIGTSTP, &stop_before, nullptr);
}

JobControlSignalsHeld::JobControlSignalsHeld() {
  const sigset_t held = signal_set({SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU});
  pthread_sigmask(SIG_BLOCK, &held, &saved_mask_);
}

JobControlSignalsHeld::~JobControlSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

}  // namespace window
