/*
 * Works out window placement and the window title. A window is centred on the desktop with floor
 * rounding. The title comes from the program file's name without directory or extension, falling
 * back to the name the program was started as.
 */
#include "window/placement.h"

#include <array>

#include "window/program_file.h"

namespace window {

namespace {

constexpr std::size_t TITLE_MAX_CHARS = 127;

std::string& started_as() {
  static std::string name = "paddleball";
  return name;
}

int floor_half(int value) {
  // Rounds toward minus infinity: -5 gives -3. A window 805 wide on an 800-wide desktop at 0 is
  // therefore placed at -3.
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

int centred_position(int desktop_origin, int desktop_size, int outer_size) {
  return desktop_origin + floor_half(desktop_size - outer_size);
}

std::string title_from_path(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  // Cut to 127 characters, so "C:\games\ball.exe" gives "ball".
  return std::string(name.substr(0, TITLE_MAX_CHARS));
}

const std::string& program_title() {
  // Computed once, on the first call. A later remember_program_name no longer changes it, so call
  // that first.
  static const std::string title = [] {
    const std::string path = program_file_path();
    return title_from_path(path.empty() ? std::string_view(started_as()) : std::string_view(path));
  }();
  return title;
}

void remember_program_name(const char* argv0) {
  // A null or empty argv0 keeps the default name.
  if (argv0 != nullptr && *argv0 != 0) started_as() = argv0;
}

}  // namespace window
