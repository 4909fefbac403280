// Key presses read from the terminal while no screen is open: what the
// console form of a wait checks for.
#pragma once

namespace window {

// Takes in all waiting terminal input into the console key queue, then reads
// and clears the console key-press flag. While this process is the terminal's
// foreground job, the terminal on standard input gives its keys unbuffered and
// unechoed (Ctrl+C still interrupts); a background job leaves the terminal
// alone and reads nothing. The first call makes a hang-up or termination
// signal count as the close request and Ctrl+C, Ctrl+\ and Ctrl+Z put the
// terminal's mode back before they act; exit actions undo all of it.
// Redirected standard input is never read.
bool console_key_check();

}  // namespace window
