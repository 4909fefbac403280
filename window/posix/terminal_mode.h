// The terminal on standard input while the console form of a wait reads keys
// from it: the key-reading mode (non-canonical, no echo, Ctrl+C still
// interrupting), applied only while this process is the terminal's foreground
// job, and put back whatever ends the program.
#pragma once

#include <csignal>

namespace window {

// Standard input is a terminal whose foreground process group is this
// process's.
bool terminal_in_foreground();

// When this process is the terminal's foreground job, makes sure the
// key-reading mode is in force: the first time, and again after the job was
// stopped and continued, or brought from the background; the terminal's mode
// of that moment is the one to put back. Gives whether keys may be read. A
// background job's terminal is never touched. Call it with the job-control
// signals held (JobControlSignalsHeld).
bool hold_key_reading_mode();

// Puts back the terminal's mode from before the key-reading mode, if this
// program applied that mode and the terminal still holds it. May be called
// from any thread and from a signal handler (async-signal-safe).
void restore_terminal_mode();

// Ctrl+C and Ctrl+\ put the terminal's mode back and then end the process by
// their signal as before; Ctrl+Z puts it back and then stops the job. Only
// signals whose action is the default are taken over.
void install_terminal_signal_handlers();
void remove_terminal_signal_handlers();

// Holds back, in this thread, the signals of the terminal's keys and of a
// background job's terminal access while a scope reads or sets the terminal:
// a stop or interrupt is delivered after it, and a terminal access from the
// background fails instead of stopping the process.
class JobControlSignalsHeld {
 public:
  JobControlSignalsHeld();
  ~JobControlSignalsHeld();
  JobControlSignalsHeld(const JobControlSignalsHeld&) = delete;
  JobControlSignalsHeld& operator=(const JobControlSignalsHeld&) = delete;

 private:
  sigset_t saved_mask_{};
};

}  // namespace window
