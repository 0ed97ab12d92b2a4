// The display modes of the main display: every distinct width, height and
// colour depth of at least 16 bits with the refresh rates offered for it,
// sorted, plus the "windowed mode" (the display's current mode); the closest
// full-screen mode to a wanted one and the depth and rate a window gets.
#ifndef ENG_RES_MODES_H
#define ENG_RES_MODES_H

#include "EngTypes.h"

#define ENG_RES_MODES_MAX_MODES 512
#define ENG_RES_MODE_MAX_RATES 20
// At most this many rates are kept for one mode.
#define ENG_RES_MODE_RATES_KEPT 19

struct EngResMode {
  EngInt32 width;
  EngInt32 height;
  EngInt32 bits_per_pixel;
  EngInt32 refresh_rate_count;
  EngInt32 refresh_rates[ENG_RES_MODE_MAX_RATES];
};

// One mode as the display reports it.
struct EngResModeRaw {
  int width;
  int height;
  int bits_per_pixel;
  int refresh_rate;
};

// Where the modes come from (the display; tests give their own lists).
struct EngResModesSource {
  // Fills at most `max` modes of the main display in the display's order and
  // returns how many the display has (0: none).
  int (*list_modes)(EngResModeRaw* out, int max);
  // The display's current mode; 1 when it could be read.
  char (*current_mode)(EngResModeRaw* out);
  // The display's best mode for the wanted one (refresh 0 = any), with its
  // own refresh rate; 1 when the display answered.
  char (*closest_mode)(const EngResModeRaw* wanted, EngResModeRaw* out);
};
// Null puts back the display's own source.
void EngResModesSetSource(const EngResModesSource* source);

class EngResModes {
 public:
  EngResModes();
  ~EngResModes();
  EngResModes(const EngResModes&) = delete;
  EngResModes& operator=(const EngResModes&) = delete;

  char GetModesAvailable();
  void Destroy();
  char IsSetup();
  char AllocModesList(int count);
  int GetNumModes();
  const EngResMode* GetMode(int index);
  const EngResMode* GetWindowedMode();
  char GetClosestFullScreenModeToMode(int* width, int* height, int* bits, int* refresh);
  char GetWindowedModeDetails(int* width, int* height, int* bits, int* refresh);
  char EnsureWindowedModeOk(int* width, int* height, int* bits, int* refresh);

  // ---- OpenGL versions ----
  char GetModesAvailable_GL();
  char GetClosestFullScreenModeToMode_GL(int* width, int* height, int* bits, int* refresh);
  char GetWindowedModeDetails_GL(int* width, int* height, int* bits, int* refresh);
  char EnsureWindowedModeOk_GL(int* width, int* height, int* bits, int* refresh);
  void UseHighestFreqenciesForCalcs_GL(char on) { use_highest_frequencies = on; }
  int GetNumAAEntriesForWindowedMode_GL();
  int GetNumAAEntriesForFullscreenMode_GL(int mode);
  const char* GetAAEntryForWindowedModeAsString_GL(int index);
  const char* GetAAEntryForFullscreenModeAsString_GL(int mode, int index);

 private:
  char set_up;
  EngInt32 mode_count;
  EngResMode* modes;
  EngResMode* windowed_mode;
  char* text_buffer;
  char use_highest_frequencies;
};

// The anti-aliasing entries every mode offers: 0, 2, 4 and 8 samples.
extern const char* const eng_res_modes_aa_entries[4];

#endif
