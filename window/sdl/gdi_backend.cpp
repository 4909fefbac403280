/*
 * Draws an indexed page into an SDL window surface and sends only the rows that changed. open
 * makes a 256-colour palette and a window that must have a surface, and load_colours fills that
 * palette and marks the pixel table stale. take converts the rows from the first to the last
 * marked row into the surface. It does this directly through a table when the surface is 32-bit,
 * or otherwise by blitting an indexed surface laid over the page's own bytes. send then pushes the
 * gathered rectangle to the window and empties it.
 */
#include "window/sdl/gdi_backend.h"

#include "window/convert_indices.h"
#include "window/marked_band.h"
#include "window/sdl/sdl_keys.h"
#include "window/sdl/sdl_window.h"

namespace window {

bool GdiBackend::open(const WindowSettings& settings) {
  // Full screen and OpenGL are both refused here, so those requests need another back-end.
  if (settings.flags & (display::FLAG_FULL_SCREEN | display::FLAG_OPENGL)) return false;
  // Shared memory to the X server, not OpenGL on a software rasteriser.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // load_colours does nothing while this palette is null, so it must exist before colours can be
  // loaded.
  palette_ = SDL_AllocPalette(256);
  if (palette_ == nullptr) return false;
  window_ = open_centred_window(
      settings, [](SDL_Window* window) { return SDL_GetWindowSurface(window) != nullptr; });
  if (window_ != nullptr) held_keys_.watch(window_);
  return window_ != nullptr;
}

void GdiBackend::close() {
  held_keys_.stop_watching();
  if (page_ != nullptr) SDL_FreeSurface(page_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (palette_ != nullptr) SDL_FreePalette(palette_);
  // Each handle is nulled after release, so the destructor's close after an explicit one frees
  // nothing twice.
  palette_ = nullptr;
  page_ = nullptr;
  page_pixels_ = nullptr;
  window_ = nullptr;
  // Any band taken but not yet sent is dropped.
  band_ = {};
}

void GdiBackend::load_colours(const PresentationColours& colours) {
  if (palette_ == nullptr) return;
  colours_ = colours;
  // Zero marks table_ stale because no surface has the format SDL_PIXELFORMAT_UNKNOWN, which is 0.
  // The next direct take rebuilds it from colours_.
  table_format_ = 0;
  SDL_Color table[256];
  for (int i = 0; i < 256; ++i) table[i] = {colours[i][0], colours[i][1], colours[i][2], 255};
  SDL_SetPaletteColors(palette_, table, 0, 256);
}

SDL_Surface* GdiBackend::page_surface(const display::ScreenRecord& screen) {
  // The surface wraps the page's bytes without copying them, so it is reused only while the
  // visible page is at the same address.
  if (page_ != nullptr && page_pixels_ == screen.visible) return page_;
  if (page_ != nullptr) SDL_FreeSurface(page_);
  page_ = SDL_CreateRGBSurfaceWithFormatFrom(screen.visible, screen.width, screen.height, 8,
                                             screen.pitch, SDL_PIXELFORMAT_INDEX8);
  page_pixels_ = screen.visible;
  // With the palette attached, the blit maps indices through the presentation colours.
  if (page_ != nullptr) SDL_SetSurfacePalette(page_, palette_);
  return page_;
}

void GdiBackend::take(const display::ScreenRecord& screen) {
  if (window_ == nullptr) return;
  // marked_band's end is exclusive, so last is end - 1. Marks on rows 3 and 7 give first 3, last 7
  // and a band height of 5, so unmarked rows 4 to 6 are converted too.
  const RowBand marked = marked_band(screen);
  if (marked.empty()) return;
  const int first = marked.first;
  const int last = marked.end - 1;
  SDL_Surface* target = SDL_GetWindowSurface(window_);  // anew: a resize replaces it
  if (target == nullptr) return;
  SDL_Rect band{0, first, screen.width, last - first + 1};
  // The direct path needs 4-byte pixels and a surface at least as large as the page, so that every
  // row written at the page's y stays inside it. Otherwise, or when the lock fails, SDL's blit
  // converts the pixels and clips them.
  if (target->format->BytesPerPixel == 4 && target->w >= screen.width &&
      target->h >= screen.height && SDL_LockSurface(target) == 0) {
    const std::uint32_t* table = surface_table(*target->format);
    for (int y = first; y <= last; ++y) {
      convert_indices(screen.visible + static_cast<std::size_t>(y) * screen.pitch,
                      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                       static_cast<std::size_t>(y) * target->pitch),
                      table, screen.width);
    }
    SDL_UnlockSurface(target);
  } else {
    SDL_Surface* page = page_surface(screen);
    if (page == nullptr) return;
    SDL_Rect to = band;
    // to is a copy because SDL_BlitSurface writes the clipped rectangle back into its destination
    // rect, and band must stay whole for band_.
    SDL_BlitSurface(page, &band, target, &to);
  }
  // A second take before send widens band_ to cover both bands. Rows 2 to 4, then rows 10 to 11,
  // give y 2 and h 10.
  if (band_.h > 0) SDL_UnionRect(&band_, &band, &band);
  band_ = band;
}

void GdiBackend::send() {
  if (window_ == nullptr || band_.h <= 0) return;
  // Waits until the X server has taken the band.
  SDL_UpdateWindowSurfaceRects(window_, &band_, 1);
  // Emptied so that the next take starts a fresh band.
  band_ = {};
}

const std::uint32_t* GdiBackend::surface_table(const SDL_PixelFormat& format) {
  // The table is rebuilt only when the surface format changes or load_colours has zeroed
  // table_format_.
  if (table_format_ != format.format) {
    for (int i = 0; i < 256; ++i) {
      table_[i] = SDL_MapRGBA(&format, colours_[i][0], colours_[i][1], colours_[i][2], 255);
    }
    table_format_ = format.format;
  }
  return table_.data();
}

void GdiBackend::repaint(display::ScreenRecord& screen) {
  // Marking every row makes the next take convert the whole page and the next send cover all of
  // it.
  display::mark_all_rows(screen);
}

void GdiBackend::sample_keys(std::array<std::uint8_t, 128>& key_state) {
  // SDL_GetKeyFromScancode names each held key as the current layout does.
  sample_sdl_by_layout(held_keys_.keyboard(), SDL_GetKeyFromScancode, key_state);
}

}  // namespace window
