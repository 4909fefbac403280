/*
 * Picks the first back-end that starts and returns its link, or nullptr when none does. A request
 * for no window, or qzgfx naming "null", gets a NullLink without trying any back-end. Otherwise
 * the back-ends are tried in passes over the given span, in its order: some passes only try the
 * one qzgfx names, and the last flips full screen. Each attempt is made twice, at the requested
 * refresh rate and then at the display's own.
 */
#include "window/backend_choice.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "display/screen.h"
#include "window/null_backend.h"

namespace window {

namespace {

// The four-iterator std::equal also requires equal lengths. Going through unsigned char keeps
// std::tolower away from negative char values.
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// One attempt at a back-end: the requested refresh rate first, then the display's own.
std::unique_ptr<display::DisplayLink> try_start(const BackendEntry& backend,
                                                display::DisplayRequest request,
                                                display::ScreenRecord& screen) {
  // The request is a copy, so zeroing its refresh leaves the caller's alone. A request already at
  // 0 is simply tried twice.
  if (auto link = backend.start(request, screen)) return link;
  request.refresh_hz = 0;
  return backend.start(request, screen);
}

}  // namespace

std::unique_ptr<display::DisplayLink> choose_backend(std::span<const BackendEntry> backends,
                                                     const char* qzgfx,
                                                     const display::DisplayRequest& request,
                                                     display::ScreenRecord& screen) {
  // Only flags exactly equal to FLAGS_NO_WINDOW count here, not flags that merely include it.
  if (request.flags == display::FLAGS_NO_WINDOW || (qzgfx && same_name(qzgfx, "null"))) {
    return std::make_unique<NullLink>();
  }

  struct Pass {
    bool matching_only;
    bool toggled;
  };
  // With no qzgfx: every back-end as requested, then every back-end with full screen flipped.
  const std::vector<Pass> passes =
      qzgfx ? std::vector<Pass>{{true, false}, {false, false}, {true, false}, {false, true}}
            : std::vector<Pass>{{false, false}, {false, true}};

  for (const Pass& pass : passes) {
    display::DisplayRequest attempt = request;
    // XOR turns a windowed request into a full-screen one and the reverse.
    if (pass.toggled) attempt.flags ^= display::FLAG_FULL_SCREEN;
    for (const BackendEntry& backend : backends) {
      // matching_only is set only in the qzgfx passes, so qzgfx is never null here.
      if (pass.matching_only && !same_name(backend.name, qzgfx)) continue;
      if (auto link = try_start(backend, attempt, screen)) return link;
    }
  }
  return nullptr;
}

}  // namespace window
