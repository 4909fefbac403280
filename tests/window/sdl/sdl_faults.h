// Fault injection for the SDL calls of the window back-ends. The test program
// that links sdl_faults.cpp is linked with --wrap for each function below, so
// the window library's calls land here: each one fails when a fault names it
// for the attempt in progress, and otherwise goes on to SDL, counting what is
// made and released.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace sdl_faults {

// Makes every call of `function` fail while the label of the back-end
// attempt in progress contains `during` ("" for any attempt).
struct Fault {
  std::string function;
  std::string during;
};

// What is alive of what the back-ends made through the wrapped calls.
struct Alive {
  int windows = 0;
  int renderers = 0;
  int textures = 0;
  int palettes = 0;
};

// Replaces the faults and clears the counts of calls failed.
void inject(std::vector<Fault> faults);

// Names the back-end attempt in progress, e.g. "GDI window". Set by the
// opener before each start; the window thread it starts reads it.
void set_attempt(std::string label);

// Adds an 800 by 600 display mode to the modes the display offers (the dummy
// driver offers 1024 by 768 only), so that full screen can start.
void offer_800x600(bool offer);

// How many calls failed by injection since the last inject.
int failed_calls();

Alive alive();

}  // namespace sdl_faults
