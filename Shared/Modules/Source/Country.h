// Countries and their flags.
//
// Every player has a country, kept as a two-letter code in the player
// record and sent with online scores. This module holds the built-in table
// of 222 countries (alphabetical by name), looks codes and names up, finds
// the country of the user's locale and draws flags from one texture atlas.
//
// Codes are the ISO 3166-1 alpha-2 codes, except that the United Kingdom
// has no row of its own: "England" carries "GB", and "Northern Ireland",
// "Scotland" and "Wales" carry the made-up codes "G2", "G3" and "G4". The
// code "UK" has no row but a flag cell of its own (223).
//
// The flag atlas is a square picture of 16 x 16 cells; cell n lies in
// column n mod 16 and row n div 16. A country's cell is its row number,
// except that "New Caledonia" shows the flag of "France".
//
// Main thread only.
#ifndef COUNTRY_H
#define COUNTRY_H

#include "EngTypes.h"

class EngTexture;
struct TexCoords;

#define COUNTRY_NUM_COUNTRIES 222
#define COUNTRY_NAME_SIZE 64
#define COUNTRY_CODE_SIZE 4
// The flag cell of "UK", which has no row.
#define COUNTRY_UK_FLAG_CELL 223
// Cells per side of the atlas.
#define COUNTRY_ATLAS_CELLS_PER_SIDE 16
#define COUNTRY_UNKNOWN_NAME "(Unknown Country)"
// The code stored when no country is known.
#define COUNTRY_UNKNOWN_CODE "??"
#define COUNTRY_FLAGS_FILE_512 "CountryFlags512.png"
#define COUNTRY_FLAGS_FILE_1024 "CountryFlags1024.png"

struct CountryInfo {
  char name[COUNTRY_NAME_SIZE];  // English display name
  char code[COUNTRY_CODE_SIZE];  // two-letter code and NUL
  EngInt16 flag_cell;            // cell of the flag atlas
};

extern const CountryInfo country_infos[COUNTRY_NUM_COUNTRIES];

// ---- Module settings ------------------------------------------------------------------

// Called by the country screen's Continue with the chosen code.
typedef void (*CountryOnContinueCB)(const char* code, void* context);

// -1 until CountrySetupModule; 1 chooses the 1024-pixel atlas.
extern char country_want_high_res_tex;
// The country screen's settings, stored here by CountrySetupModule.
extern char cc_destroy_tex_when_done;
extern CountryOnContinueCB cc_on_continue_cb;
extern void* cc_on_continue_cb_context;
extern float cc_border_y1;
extern float cc_border_y2;

// Stores the high-res flag and the country screen's settings. 1.
char CountrySetupModule(char high_res, char free_when_done, CountryOnContinueCB on_continue_cb, void* context,
                        float border_y1, float border_y2);

// ---- The atlas ------------------------------------------------------------------------

// Loads the atlas (with alpha) from the resources folder once; an atlas
// already loaded gives 1. Before CountrySetupModule it reports 'NSTP' and
// takes the 512-pixel atlas. A missing file is logged ("Flags texture file
// does not exist <%s>") and gives 0; flags then stay undrawn.
char CountryCreateGraphics();
// Releases the atlas (it can be loaded again).
void CountryDestroyGraphics();
// The atlas texture ("Country Flags"), loaded or not.
EngTexture* CountryGetFlagsTexture();

// ---- Lookups --------------------------------------------------------------------------

// The row of a code (0..221), 223 for "UK" when it is not mapped to "GB"
// (with the mapping, the row of "England"), or -1: an empty code is 'BAPA';
// an unknown code notes "Code [%s] not found.".
int CountryGetCountryNumFromCode(const char* code, char map_uk_to_gb);
// The name of a code ("UK" looked up as "GB"); "(Unknown Country)" for an
// unknown code (noted) and for an empty one ('BAPA').
const char* CountryGetCountryNameFromCode(const char* code);

// The row of the country of the user's locale, or -1 ("Could not get local
// country pos"). The part of the locale identifier after its first "_"
// (1 to 62 characters), cut at its first character that is not a capital,
// is looked up with "UK" mapped to "GB": "en_GB.UTF-8" gives England,
// "en_US_POSIX" the United States; "fr", "C" and "POSIX" give none.
int CountryGetLocalCountryPos();
// The code of that row, or "??".
const char* CountryGetLocalCountryCode();

// The atlas coordinates of a country's flag: 1, or 0 for a negative number,
// for 222 and for numbers above 223.
char CountryGetFlagTextureCoordinates(int cnum, TexCoords* out);

// ---- Drawing --------------------------------------------------------------------------

// Draws the flag stretched over `area` (virtual 640 x 480 units) when the
// atlas is loaded and the number has a cell; nothing otherwise.
void CountryDrawFlag(int cnum, const Dimension* area);
// The same after setting the atlas's colour to white with `alpha` (the
// colour stays set for later draws).
void CountryDrawFlagWithTransparency(int cnum, const Dimension* area, float alpha);

// Flags beside a button of area x, y, w, h: 25 x the widescreen x ratio
// wide, h - 4 high, the top at y + 2.5. Inside at the right edge (left
// edge at x + w - width - 5) or just outside it (left edge at x + w + 5).
// Inside: a negative number is logged, at most every 2 seconds; no area:
// "No dimension.". Outside: a negative number draws nothing.
void CountryDrawFlagOnRightSideOfButton(int cnum, const Dimension* button_area);
void CountryDrawFlagOnOutsideRightOfButton(int cnum, const Dimension* button_area);
// The rectangle those two draw in; 0 (and nothing written) without an area.
char CountryGetFlagAreaBesideButton(const Dimension* button_area, char outside, Dimension* out);
// The width (25 x the widescreen x ratio), the height change (-4) and the
// gap (5) of flags drawn beside buttons; any output may be null.
void CountryGetFlagSizesForDrawingOnButtons(float* width, float* height_change, float* gap);

// ---- Seams ----------------------------------------------------------------------------

// Installs this module's functions into the game's seam registry.

#endif
