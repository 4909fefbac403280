/*
 * Drives DirectDraw for the back-end from a ddraw.dll loaded at run time. Both opens create the
 * device and primary surface. A window adds a clipper and a system-memory off-screen picture,
 * while full screen sets an 8-bit mode 800 pixels wide and writes onto the primary itself. Each
 * open first calls close(), and each failed step calls it again, so a failed open holds nothing.
 * Each cycle take() restores lost surfaces, merges redraw marks with owed rows and writes them,
 * keeping them owed when that fails; send() then copies the picture to the window. faults_ can
 * make each setup step fail for tests.
 */
#include "window/win32/direct_draw.h"

#include <algorithm>
#include <array>

namespace window {

namespace {

using DirectDrawCreateFunction = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);

// Only the full-screen height is searched, through find_mode_height; the width and depth are
// fixed.
constexpr int FULL_SCREEN_WIDTH_PX = 800;
constexpr int FULL_SCREEN_BITS = 8;

DDSURFACEDESC surface_description() {
  DDSURFACEDESC description{};
  // DirectDraw checks dwSize, so every description is built here with it filled in.
  description.dwSize = sizeof description;
  return description;
}

// The format of surface, or bits_per_pixel 0 when it is none the back-end can
// write: 8-bit indices, or 15 to 32 bits of red, green and blue.
PixelFormat format_of(IDirectDrawSurface* surface) {
  DDPIXELFORMAT format{};
  format.dwSize = sizeof format;
  if (FAILED(surface->GetPixelFormat(&format))) return {};
  // An indexed format carries no masks; they stay 0 because indices are copied unchanged and no
  // pixel table is needed.
  if (format.dwFlags & DDPF_PALETTEINDEXED8) return {8, 0, 0, 0};
  if (!(format.dwFlags & DDPF_RGB)) return {};
  const int bits = static_cast<int>(format.dwRGBBitCount);
  // Any other depth, for example 4 bits, yields bits_per_pixel 0, which both opens treat as
  // failure.
  if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return {};
  return {bits, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
}

}  // namespace

// The display's own surface, which the window or full screen shows.
bool DirectDrawDisplay::make_primary() {
  DDSURFACEDESC primary = surface_description();
  primary.dwFlags = DDSD_CAPS;
  primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* surface = nullptr;
  if (step_fails(faults_, DirectXStep::primary_surface) ||
      FAILED(direct_draw_->CreateSurface(&primary, &surface, nullptr))) {
    return false;
  }
  primary_.reset(surface);
  return true;
}

bool DirectDrawDisplay::start(HWND window, DWORD cooperation) {
  window_ = window;
  // window_ is stored first, so close() can leave exclusive mode with it even when a later step
  // fails.
  if (step_fails(faults_, DirectXStep::load_ddraw) || !library_.load("ddraw.dll")) return false;
  // Through a plain function pointer type, which any function pointer may be
  // cast to and from.
  const auto create = reinterpret_cast<DirectDrawCreateFunction>(
      reinterpret_cast<void (*)()>(library_.function("DirectDrawCreate")));
  IDirectDraw* direct_draw = nullptr;
  // create is null when the library has no DirectDrawCreate export.
  if (create == nullptr || step_fails(faults_, DirectXStep::create_direct_draw) ||
      FAILED(create(nullptr, &direct_draw, nullptr))) {
    return false;
  }
  // The device is held before the cooperative level is set, so a failure there still leaves it for
  // the caller's close() to release.
  direct_draw_.reset(direct_draw);
  return !step_fails(faults_, DirectXStep::cooperative_level) &&
         SUCCEEDED(direct_draw_->SetCooperativeLevel(window, cooperation));
}

bool DirectDrawDisplay::open_window(HWND window, int width_px, int height_px) {
  close();
  width_px_ = width_px;
  height_px_ = height_px;
  // In a window the picture begins at the picture surface's first row.
  top_px_ = 0;
  if (!start(window, DDSCL_NORMAL)) {
    close();
    return false;
  }
  if (!make_primary()) {
    close();
    return false;
  }

  // The clipper keeps the copy to the primary surface inside the window.
  IDirectDrawClipper* clipper = nullptr;
  if (step_fails(faults_, DirectXStep::clipper) ||
      FAILED(direct_draw_->CreateClipper(0, &clipper, nullptr))) {
    close();
    return false;
  }
  clipper_.reset(clipper);
  if (FAILED(clipper_->SetHWnd(0, window)) || FAILED(primary_->SetClipper(clipper_.get()))) {
    close();
    return false;
  }

  // An unusable desktop format is caught here, before the picture surface is made.
  format_ = format_of(primary_.get());
  DDSURFACEDESC picture = surface_description();
  picture.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  picture.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  picture.dwWidth = static_cast<DWORD>(width_px);
  picture.dwHeight = static_cast<DWORD>(height_px);
  // The picture takes the primary's own pixel format, so the copy to the window needs no
  // conversion.
  picture.ddpfPixelFormat.dwSize = sizeof picture.ddpfPixelFormat;
  IDirectDrawSurface* surface = nullptr;
  if (format_.bits_per_pixel == 0 || FAILED(primary_->GetPixelFormat(&picture.ddpfPixelFormat)) ||
      step_fails(faults_, DirectXStep::offscreen_surface) ||
      FAILED(direct_draw_->CreateSurface(&picture, &surface, nullptr))) {
    close();
    return false;
  }
  picture_.reset(surface);
  // On an 8-bit desktop the indices go over as they are and the colours
  // into the display's palette.
  if (shows_indices() && !make_palette()) {
    close();
    return false;
  }
  // Every row starts owed, so the first take writes the whole picture whatever the redraw marks
  // say.
  owed_.assign(static_cast<std::size_t>(height_px), 1);
  return true;
}

bool DirectDrawDisplay::open_full_screen(HWND window, int width_px, int height_px, int refresh_hz) {
  close();
  width_px_ = width_px;
  height_px_ = height_px;
  full_screen_ = true;  // from here on close() leaves the exclusive mode
  if (!start(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) {
    close();
    return false;
  }
  // find_mode_height tries height_px first, then each taller listed height; the lambda answers
  // false when a mode cannot be set.
  const int mode_height_px = find_mode_height(height_px, [&](int mode_height) {
    if (step_fails(faults_, DirectXStep::display_mode)) return false;
    if (refresh_hz == 0) {
      return SUCCEEDED(
          direct_draw_->SetDisplayMode(FULL_SCREEN_WIDTH_PX, mode_height, FULL_SCREEN_BITS));
    }
    // Only the second interface takes a refresh rate.
    void* raw = nullptr;
    // The query adds a reference that direct_draw2 releases when the lambda returns.
    if (FAILED(direct_draw_->QueryInterface(IID_IDirectDraw2, &raw))) return false;
    ComRef<IDirectDraw2> direct_draw2;
    direct_draw2.reset(static_cast<IDirectDraw2*>(raw));
    return SUCCEEDED(direct_draw2->SetDisplayMode(FULL_SCREEN_WIDTH_PX, mode_height,
                                                  FULL_SCREEN_BITS, refresh_hz, 0));
  });
  if (mode_height_px == 0) {
    close();
    return false;
  }
  // For example, a 480-row picture in a 600-row mode starts at row 60, leaving two 60-row bands.
  top_px_ = (mode_height_px - height_px) / 2;

  if (!make_primary()) {
    close();
    return false;
  }
  format_ = format_of(primary_.get());
  // Full screen needs an indexed 8-bit primary, because its rows are written onto it as palette
  // indices.
  if (format_.bits_per_pixel != FULL_SCREEN_BITS || !make_palette()) {
    close();
    return false;
  }
  // The bands above and below a centred picture show palette entry 0.
  DDBLTFX fill{};
  fill.dwSize = sizeof fill;
  // The whole primary is filled, not just the bands; the picture's rows are all owed and overwrite
  // their part on the first take.
  primary_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
  owed_.assign(static_cast<std::size_t>(height_px), 1);
  return true;
}

bool DirectDrawDisplay::make_palette() {
  // The palette starts all zero; the real colours arrive through load_colours.
  std::array<PALETTEENTRY, 256> entries{};
  IDirectDrawPalette* palette = nullptr;
  if (step_fails(faults_, DirectXStep::palette) ||
      FAILED(direct_draw_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &palette,
                                         nullptr))) {
    return false;
  }
  palette_.reset(palette);
  return SUCCEEDED(primary_->SetPalette(palette_.get()));
}

void DirectDrawDisplay::close() {
  // The surfaces, palette and clipper are released before the device, and exclusive mode is left
  // while the device still exists.
  picture_.reset();
  palette_.reset();
  primary_.reset();
  clipper_.reset();
  if (direct_draw_ && full_screen_) {
    direct_draw_->RestoreDisplayMode();
    direct_draw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
  }
  direct_draw_.reset();
  library_.unload();
  window_ = nullptr;
  full_screen_ = false;
  format_ = {};
  // The pixel table is rebuilt on the next write, since the next open may have another format.
  table_made_ = false;
  picture_shown_ = false;
  owed_.clear();
}

void DirectDrawDisplay::load_colours(const PresentationColours& colours) {
  // Only an 8-bit display has a palette; other formats take their colours from the pixel table
  // made in write_marked_rows.
  if (!palette_) return;
  restore_lost_surfaces();  // before the colours, as at the start of every cycle
  std::array<PALETTEENTRY, 256> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i] = {colours[i][0], colours[i][1], colours[i][2], 0};
  }
  palette_->SetEntries(0, 0, static_cast<DWORD>(entries.size()), entries.data());
}

// Restores any surface the system took away. Its contents are gone, so every
// row is owed again. False when a surface cannot be restored yet.
bool DirectDrawDisplay::restore_lost_surfaces() {
  bool restored = false;
  for (IDirectDrawSurface* surface : {primary_.get(), picture_.get()}) {
    if (surface == nullptr) continue;
    // A surface_lost fault makes each surface count as lost, so the restore path runs.
    if (!step_fails(faults_, DirectXStep::surface_lost) && surface->IsLost() != DDERR_SURFACELOST) {
      continue;
    }
    // Returning at once leaves owed_ as it was; take then keeps this cycle's rows owed too, and a
    // later cycle tries again.
    if (FAILED(surface->Restore())) return false;
    restored = true;
  }
  if (restored) {
    std::fill(owed_.begin(), owed_.end(), 1);
    picture_shown_ = false;
  }
  return true;
}

void DirectDrawDisplay::take(const display::ScreenRecord& screen) {
  if (!primary_) return;
  const bool surfaces_ready = restore_lost_surfaces();
  // Only rows both the screen and the picture have are looked at: a 200-row screen on a 240-row
  // picture gives rows 0 to 199.
  const int height = std::min(screen.height, height_px_);
  rows_.assign(owed_.size(), 0);
  bool any = false;
  for (int y = 0; y < height; ++y) {
    rows_[y] = screen.redraw_marks[y] | owed_[y];
    any = any || rows_[y] != 0;
  }
  // When a surface cannot be restored nothing is written, and every row looked at becomes owed.
  if (!surfaces_ready || (any && !write_marked_rows(screen, rows_))) {
    owed_ = rows_;  // written in a later cycle
    return;
  }
  std::fill(owed_.begin(), owed_.end(), 0);
  // A cycle with nothing written leaves show_due_ unchanged.
  if (any) show_due_ = true;
}

void DirectDrawDisplay::send() {
  if (!picture_ || full_screen_) return;  // full screen shows the rows as they are written
  // picture_shown_ stays false after a restore or a failed copy, for example while minimized, so
  // each send tries again until one succeeds.
  if (show_due_ || !picture_shown_) picture_shown_ = show_picture();
  show_due_ = false;
}

bool DirectDrawDisplay::write_marked_rows(const display::ScreenRecord& screen,
                                          const std::vector<std::uint8_t>& rows) {
  // The table is rebuilt only when the screen's palette differs from the copy it was made from.
  if (!shows_indices() && (!table_made_ || screen.palette != table_palette_)) {
    table_ = make_pixel_table(screen.palette, format_);
    table_palette_ = screen.palette;
    table_made_ = true;
  }
  // In full screen rows go straight onto the primary, offset by top_px_; in a window they go into
  // the picture at its top.
  IDirectDrawSurface* target = full_screen_ ? primary_.get() : picture_.get();
  DDSURFACEDESC locked = surface_description();
  if (step_fails(faults_, DirectXStep::lock_surface) ||
      FAILED(target->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) {
    return false;
  }
  // Width is clamped to the smaller of the screen and the picture.
  write_rows(screen.visible, screen.pitch, std::min(screen.width, width_px_), rows, table_, format_,
             {static_cast<std::uint8_t*>(locked.lpSurface), locked.lPitch}, top_px_);
  target->Unlock(nullptr);
  return true;
}

bool DirectDrawDisplay::show_picture() {
  RECT area{};
  GetClientRect(window_, &area);
  if (IsRectEmpty(&area)) return false;  // minimized
  POINT origin{0, 0};
  // The primary covers the whole screen, so the client rectangle is moved into screen coordinates.
  ClientToScreen(window_, &origin);
  OffsetRect(&area, origin.x, origin.y);
  // The whole picture is copied into the client area; Blt scales it when the two sizes differ.
  return SUCCEEDED(primary_->Blt(&area, picture_.get(), nullptr, DDBLT_WAIT, nullptr));
}

void DirectDrawDisplay::repaint() {
  // Only a flag: the copy happens in the next send, outside the display lock.
  show_due_ = true;
}

}  // namespace window
