// The console: the forms of clearing, printing, the bell and the key check
// in force while no screen is open, and the console's interrupt keys. The
// console is the terminal (or the Windows console) on standard input and
// output; the platform's folder implements it.
#pragma once

#include <string_view>

namespace window {

// Clears the console and homes its cursor; nothing when standard output is
// not a console.
void console_clear();

// Writes bytes to standard output: code page 437 characters as the console
// shows them where it needs converting, unchanged into a file or a pipe.
void console_write(std::string_view bytes);

// The console's bell where standard output is a console, and 250 ms either way.
void console_bell();

// Takes in the key presses waiting in the console, then reads and clears the
// console key-press flag. Input that is no console is never read.
bool console_key_check();

// Whether the key of a scancode (0 to 127) is held down at this instant, as
// the console knows it: 0 unless the console is the foreground window, and
// always 0 where the console reports no held keys (a terminal).
int console_key_down(int scancode);

// When standard input is a console, makes sure its interrupt keys (Ctrl+C)
// end the program; changes nothing else.
void enable_console_interrupts();

// Puts the console's input mode back as the program found it, if the
// program changed it. Safe from any thread and from a signal handler.
void restore_console_mode();

}  // namespace window
