// Display modes, OpenGL versions: the list of the main display's modes (from
// SDL unless a test gives its own source), the closest full-screen mode and
// the windowed mode's details.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "EngResModes.h"

// ---- The display's own source -------------------------------------------

static int EngResModesSDLBits(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

// Fills at most max entries but returns the full number of modes, so a caller can see that its
// buffer was too small and ask again.
static int EngResModesSDLList(EngResModeRaw* out, int max) {
  int count = SDL_GetNumDisplayModes(0);
  if (count < 0) return 0;
  for (int i = 0; i < count && i < max; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) {
      // A mode that cannot be read keeps its place as zeros; GetModesAvailable_GL later drops it
      // because its bit depth is below 16.
      out[i] = EngResModeRaw{0, 0, 0, 0};
      continue;
    }
    out[i] = EngResModeRaw{m.w, m.h, EngResModesSDLBits(m.format), m.refresh_rate};
  }
  return count;
}

static char EngResModesSDLCurrent(EngResModeRaw* out) {
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return 0;
  *out = EngResModeRaw{m.w, m.h, EngResModesSDLBits(m.format), m.refresh_rate};
  return 1;
}

static char EngResModesSDLClosest(const EngResModeRaw* wanted, EngResModeRaw* out) {
  SDL_DisplayMode want = {};
  want.w = wanted->width;
  want.h = wanted->height;
  want.refresh_rate = wanted->refresh_rate;
  // RGB888 takes four bytes per pixel in SDL, so a wanted depth of 24 or 32 is asked for and
  // reported back as 32. Anything lower asks for 16 bits.
  want.format = wanted->bits_per_pixel >= 24 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
  SDL_DisplayMode got;
  if (!SDL_GetClosestDisplayMode(0, &want, &got)) {
    // Larger than every mode: the display's own mode is the best it has.
    if (SDL_GetDesktopDisplayMode(0, &got) != 0) return 0;
  }
  // SDL answers with the wanted rate when the mode has none of its own;
  // the rate is the listed mode's.
  int rate = got.refresh_rate;
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w == got.w && m.h == got.h && m.format == got.format) {
      rate = m.refresh_rate;
      // An exact match of the rate ends the search. Otherwise the last listed mode with the same
      // size and format supplies it: if SDL answers 75 but the list gives that mode rate 0, the
      // result is 0.
      if (m.refresh_rate == got.refresh_rate) break;
    }
  }
  *out = EngResModeRaw{got.w, got.h, EngResModesSDLBits(got.format), rate};
  return 1;
}

static const EngResModesSource eng_res_modes_sdl_source = {EngResModesSDLList, EngResModesSDLCurrent,
                                                           EngResModesSDLClosest};
static EngResModesSource eng_res_modes_source = eng_res_modes_sdl_source;

// The struct is copied, so the caller's need not outlive the call, though its functions must stay
// callable. Null goes back to SDL.
void EngResModesSetSource(const EngResModesSource* source) {
  eng_res_modes_source = source ? *source : eng_res_modes_sdl_source;
}

// ---- The list ----------------------------------------------------------------

char EngResModes::GetModesAvailable_GL() {
  mode_count = 0;
  std::vector<EngResModeRaw> raw(64);
  int total = eng_res_modes_source.list_modes ? eng_res_modes_source.list_modes(raw.data(), 64) : 0;
  // The first call uses room for 64 modes. With 90, say, the buffer grows to 90 and the whole list
  // is read again, because the first pass stored only 64.
  if (total > 64) {
    raw.resize(static_cast<size_t>(total));
    total = eng_res_modes_source.list_modes(raw.data(), total);
  }
  if (total < 1) {
    DebugErrorAlt(ENG_FUNC, "No modes [%d]", total);
    return 0;
  }
  if (!AllocModesList(ENG_RES_MODES_MAX_MODES)) return 0;
  mode_count = 0;
  for (int i = 0; i < total; i++) {
    const EngResModeRaw& r = raw[static_cast<size_t>(i)];
    // Drops the low depths together with the zero entries of modes that could not be read.
    if (r.bits_per_pixel < 16) continue;
    EngResMode* found = nullptr;
    for (int j = 0; j < mode_count; j++) {
      if (modes[j].width == r.width && modes[j].height == r.height && modes[j].bits_per_pixel == r.bits_per_pixel) {
        found = &modes[j];
        break;
      }
    }
    // Raw modes that differ only in refresh rate are merged into one entry. Rates beyond
    // ENG_RES_MODE_RATES_KEPT and new sizes beyond ENG_RES_MODES_MAX_MODES are dropped without a
    // message.
    if (found) {
      if (found->refresh_rate_count < ENG_RES_MODE_RATES_KEPT) {
        found->refresh_rates[found->refresh_rate_count++] = r.refresh_rate;
      }
    } else if (mode_count < ENG_RES_MODES_MAX_MODES) {
      EngResMode& m = modes[mode_count++];
      m.width = r.width;
      m.height = r.height;
      m.bits_per_pixel = r.bits_per_pixel;
      m.refresh_rate_count = 1;
      m.refresh_rates[0] = r.refresh_rate;
    }
  }
  if (mode_count == 0) return 0;
  // Depth comes before size, so 1920 x 1080 at 16 bits sorts ahead of 800 x 600 at 32. Mode
  // numbers used elsewhere are positions in this order.
  std::stable_sort(modes, modes + mode_count, [](const EngResMode& a, const EngResMode& b) {
    if (a.bits_per_pixel != b.bits_per_pixel) return a.bits_per_pixel < b.bits_per_pixel;
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
  });
  // Ascending order makes the last rate the highest.
  for (int j = 0; j < mode_count; j++) std::sort(modes[j].refresh_rates, modes[j].refresh_rates + modes[j].refresh_rate_count);

  if (!windowed_mode) {
    DebugErrorAlt(ENG_FUNC, "No windowed mode.");
    return 0;
  }
  *windowed_mode = EngResMode{};
  // These values stand when the source cannot tell the current mode. The rate count then stays 0,
  // which the windowed queries treat as an unknown rate.
  windowed_mode->width = 1024;
  windowed_mode->height = 768;
  windowed_mode->bits_per_pixel = 32;
  EngResModeRaw current;
  if (eng_res_modes_source.current_mode && eng_res_modes_source.current_mode(&current)) {
    windowed_mode->width = current.width;
    windowed_mode->height = current.height;
    windowed_mode->bits_per_pixel = current.bits_per_pixel;
    windowed_mode->refresh_rates[0] = current.refresh_rate;
    windowed_mode->refresh_rate_count = 1;
  }
  return 1;
}

// ---- Queries -----------------------------------------------------------------

char EngResModes::GetClosestFullScreenModeToMode_GL(int* width, int* height, int* bits, int* refresh) {
  if (!width || !height || !bits) {
    DebugErrorAlt(ENG_FUNC, "Invalid Parameters");
    return 0;
  }
  if (mode_count < 1 || !modes) {
    DebugErrorAlt(ENG_FUNC, "No resolution modes");
    return 0;
  }
  EngResModeRaw wanted = {*width, *height, *bits, refresh ? *refresh : 0};
  EngResModeRaw best;
  if (!eng_res_modes_source.closest_mode || !eng_res_modes_source.closest_mode(&wanted, &best)) {
    // The system always has an answer; without one the wanted mode stays.
    return 1;
  }
  *width = best.width;
  *height = best.height;
  *bits = best.bits_per_pixel;
  if (refresh) *refresh = best.refresh_rate;
  return 1;
}

// Each output may be null. The refresh rate is 0 when none is known.
char EngResModes::GetWindowedModeDetails_GL(int* width, int* height, int* bits, int* refresh) {
  if (!set_up || !windowed_mode) {
    DebugErrorAlt(ENG_FUNC, "Modes not setup");
    return 0;
  }
  if (bits) *bits = windowed_mode->bits_per_pixel;
  if (refresh) *refresh = windowed_mode->refresh_rate_count == 1 ? windowed_mode->refresh_rates[0] : 0;
  int w = windowed_mode->width, h = windowed_mode->height;
  // The usable area of the main window's screen; when it cannot be read the
  // display's own mode stands.
  int desktop_w = 0, desktop_h = 0;
  // Only the answer is replaced, not windowed_mode itself, so EnsureWindowedModeOk_GL still limits
  // sizes against the display's full mode.
  if (EngMiscGetDesktopDimensions(nullptr, nullptr, &desktop_w, &desktop_h, 1, 1)) {
    w = desktop_w;
    h = desktop_h;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

// Trims a wanted window to the display's mode, writing the result back into the arguments. On a
// 1920 x 1080 display a wish for 2560 x 600 becomes 1920 x 600.
char EngResModes::EnsureWindowedModeOk_GL(int* width, int* height, int* bits, int* refresh) {
  if (!width || !height || !bits) {
    DebugErrorAlt(ENG_FUNC, "Invalid Parameters");
    return 0;
  }
  if (mode_count < 1 || !modes || !windowed_mode) {
    DebugErrorAlt(ENG_FUNC, "No resolution modes");
    return 0;
  }
  // A zero means that the caller has no wish for that value, and it stays zero. A depth other than
  // zero is replaced by the display's depth, not limited to it.
  if (*width != 0 && *width > windowed_mode->width) *width = windowed_mode->width;
  if (*height != 0 && *height > windowed_mode->height) *height = windowed_mode->height;
  if (*bits != 0) *bits = windowed_mode->bits_per_pixel;
  if (refresh) {
    if (windowed_mode->refresh_rate_count < 1) {
      DebugErrorAlt(ENG_FUNC, "Warning - No frequencies present.");
      *refresh = 0;
    } else if (use_highest_frequencies) {
      *refresh = windowed_mode->refresh_rates[windowed_mode->refresh_rate_count - 1];
    } else {
      // Picks the rate nearest to the wanted one; on a tie the earlier entry wins, because only a
      // smaller distance replaces it. GetModesAvailable_GL stores at most one rate here, so that
      // rate is the usual result.
      int best = -1;
      long best_distance = 1000000;
      for (int i = 0; i < windowed_mode->refresh_rate_count; i++) {
        long d = static_cast<long>(windowed_mode->refresh_rates[i]) - *refresh;
        if (d < 0) d = -d;
        if (d < best_distance) {
          best_distance = d;
          best = i;
        }
      }
      if (best < 0) {
        DebugErrorAlt(ENG_FUNC, "Could not get a frequency");
      } else {
        *refresh = windowed_mode->refresh_rates[best];
      }
    }
  }
  return 1;
}

// Must agree with the indices 0 to 3 that the two string queries accept.
int EngResModes::GetNumAAEntriesForWindowedMode_GL() { return 4; }

int EngResModes::GetNumAAEntriesForFullscreenMode_GL(int mode) {
  if (mode < 0 || mode >= mode_count) {
    DebugErrorAlt(ENG_FUNC, "Invalid Mode Number %d", mode);
    return 0;
  }
  return 4;
}

const char* EngResModes::GetAAEntryForWindowedModeAsString_GL(int index) {
  if (!set_up) return "Not Setup.";
  if (index < 0 || index > 3) return "???";
  return eng_res_modes_aa_entries[index];
}

// The returned text is never null and must not be freed: a bad mode gives an empty string, a bad
// index gives question marks.
const char* EngResModes::GetAAEntryForFullscreenModeAsString_GL(int mode, int index) {
  if (!set_up) return "Not Setup.";
  if (mode < 0 || mode >= mode_count) return "";
  if (index < 0 || index > 3) return "???";
  return eng_res_modes_aa_entries[index];
}
