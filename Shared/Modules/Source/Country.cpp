/*
 * Maps country codes to table rows, names and flag pictures, and draws the flags from one shared
 * atlas texture. A country number is a row of country_infos; the row's flag_cell, not the row
 * itself, says where its flag lies in the atlas. CountrySetupModule should run first, since it
 * chooses which atlas file CountryCreateGraphics loads, and flags are drawn only once that texture
 * is loaded. The lookups work without any graphics. "UK" has no row of its own: it is either
 * mapped to "GB" or answered with COUNTRY_UK_FLAG_CELL, which the texture lookup accepts beside
 * the rows.
 */
#include "Country.h"

#include <cstring>

#include "Country_LINUX.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "EngTexture.h"
#include "EngWindow.h"

// ---- The table ------------------------------------------------------------------------

const CountryInfo country_infos[COUNTRY_NUM_COUNTRIES] = {
    {"Afghanistan", "AF", 0},
    {"Albania", "AL", 1},
    {"Algeria", "DZ", 2},
    {"American Samoa", "AS", 3},
    {"Andorra", "AD", 4},
    {"Angola", "AO", 5},
    {"Anguilla", "AI", 6},
    {"Antarctica", "AQ", 7},
    {"Antigua & Barbuda", "AG", 8},
    {"Argentina", "AR", 9},
    {"Armenia", "AM", 10},
    {"Aruba", "AW", 11},
    {"Australia", "AU", 12},
    {"Austria", "AT", 13},
    {"Azerbaijan", "AZ", 14},
    {"Bahamas", "BS", 15},
    {"Bahrain", "BH", 16},
    {"Bangladesh", "BD", 17},
    {"Barbados", "BB", 18},
    {"Belarus", "BY", 19},
    {"Belgium", "BE", 20},
    {"Belize", "BZ", 21},
    {"Benin", "BJ", 22},
    {"Bermuda", "BM", 23},
    {"Bhutan", "BT", 24},
    {"Bolivia", "BO", 25},
    {"Bosnia & Herzegovina", "BA", 26},
    {"Botswana", "BW", 27},
    {"Brazil", "BR", 28},
    {"Brunei", "BN", 29},
    {"Bulgaria", "BG", 30},
    {"Burkina Faso", "BF", 31},
    {"Burundi", "BI", 32},
    {"Cambodia", "KH", 33},
    {"Cameroon", "CM", 34},
    {"Canada", "CA", 35},
    {"Cape Verde", "CV", 36},
    {"Cayman Islands", "KY", 37},
    {"Central African Republic", "CF", 38},
    {"Chad", "TD", 39},
    {"Chile", "CL", 40},
    {"China", "CN", 41},
    {"Colombia", "CO", 42},
    {"Comoros", "KM", 43},
    {"Congo", "CG", 44},
    {"Congo, The Democratic Republic of The", "CD", 45},
    {"Cook Islands", "CK", 46},
    {"Costa Rica", "CR", 47},
    {"Cote d'Ivoire", "CI", 48},
    {"Croatia", "HR", 49},
    {"Cuba", "CU", 50},
    {"Cyprus", "CY", 51},
    {"Czech Republic", "CZ", 52},
    {"Denmark", "DK", 53},
    {"Djibouti", "DJ", 54},
    {"Dominica", "DM", 55},
    {"Dominican Republic", "DO", 56},
    {"Ecuador", "EC", 57},
    {"Egypt", "EG", 58},
    {"El Salvador", "SV", 59},
    {"England", "GB", 60},
    {"Equatorial Guinea", "GQ", 61},
    {"Eritrea", "ER", 62},
    {"Estonia", "EE", 63},
    {"Ethiopia", "ET", 64},
    {"Fiji", "FJ", 65},
    {"Finland", "FI", 66},
    {"France", "FR", 67},
    {"Gabon", "GA", 68},
    {"Gambia", "GM", 69},
    {"Georgia", "GE", 70},
    {"Germany", "DE", 71},
    {"Ghana", "GH", 72},
    {"Gibraltar", "GI", 73},
    {"Greece", "GR", 74},
    {"Greenland", "GL", 75},
    {"Grenada", "GD", 76},
    {"Guadeloupe", "GP", 77},
    {"Guam", "GU", 78},
    {"Guatemala", "GT", 79},
    {"Guinea", "GN", 80},
    {"Guinea-Bissau", "GW", 81},
    {"Guyana", "GY", 82},
    {"Haiti", "HT", 83},
    {"Honduras", "HN", 84},
    {"Hong Kong", "HK", 85},
    {"Hungary", "HU", 86},
    {"Iceland", "IS", 87},
    {"India", "IN", 88},
    {"Indonesia", "ID", 89},
    {"Iran", "IR", 90},
    {"Iraq", "IQ", 91},
    {"Ireland", "IE", 92},
    {"Isle of Man", "IM", 93},
    {"Israel", "IL", 94},
    {"Italy", "IT", 95},
    {"Jamaica", "JM", 96},
    {"Japan", "JP", 97},
    {"Jordan", "JO", 98},
    {"Kazakhstan", "KZ", 99},
    {"Kenya", "KE", 100},
    {"Kiribati", "KI", 101},
    {"Korea, Democratic People's Republic of", "KP", 102},
    {"Korea, Republic of", "KR", 103},
    {"Kuwait", "KW", 104},
    {"Kyrgyzstan", "KG", 105},
    {"Laos", "LA", 106},
    {"Latvia", "LV", 107},
    {"Lebanon", "LB", 108},
    {"Lesotho", "LS", 109},
    {"Liberia", "LR", 110},
    {"Libya", "LY", 111},
    {"Liechtenstein", "LI", 112},
    {"Lithuania", "LT", 113},
    {"Luxembourg", "LU", 114},
    {"Macao", "MO", 115},
    {"Macedonia", "MK", 116},
    {"Madagascar", "MG", 117},
    {"Malawi", "MW", 118},
    {"Malaysia", "MY", 119},
    {"Maldives", "MV", 120},
    {"Mali", "ML", 121},
    {"Malta", "MT", 122},
    {"Marshall Islands", "MH", 123},
    {"Martinique", "MQ", 124},
    {"Mauritania", "MR", 125},
    {"Mauritius", "MU", 126},
    {"Mexico", "MX", 127},
    {"Micronesia", "FM", 128},
    {"Moldova", "MD", 129},
    {"Monaco", "MC", 130},
    {"Mongolia", "MN", 131},
    {"Montenegro", "ME", 132},
    {"Montserrat", "MS", 133},
    {"Morocco", "MA", 134},
    {"Mozambique", "MZ", 135},
    {"Myanmar", "MM", 136},
    {"Namibia", "NA", 137},
    {"Nauru", "NR", 138},
    {"Nepal", "NP", 139},
    {"Netherlands", "NL", 140},
    {"Netherlands Antilles", "AN", 141},
    {"New Caledonia", "NC", 67},
    {"New Zealand", "NZ", 143},
    {"Nicaragua", "NI", 144},
    {"Niger", "NE", 145},
    {"Nigeria", "NG", 146},
    {"Northern Ireland", "G2", 147},
    {"Norway", "NO", 148},
    {"Oman", "OM", 149},
    {"Pakistan", "PK", 150},
    {"Palau", "PW", 151},
    {"Palestinian Territory, Occupied", "PS", 152},
    {"Panama", "PA", 153},
    {"Papua New Guinea", "PG", 154},
    {"Paraguay", "PY", 155},
    {"Peru", "PE", 156},
    {"Philippines", "PH", 157},
    {"Poland", "PL", 158},
    {"Portugal", "PT", 159},
    {"Puerto Rico", "PR", 160},
    {"Qatar", "QA", 161},
    {"Reunion", "RE", 162},
    {"Romania", "RO", 163},
    {"Russian Federation", "RU", 164},
    {"Rwanda", "RW", 165},
    {"St Kitts & Nevis", "KN", 166},
    {"St Lucia", "LC", 167},
    {"St Vincent & The Grenadines", "VC", 168},
    {"Samoa", "WS", 169},
    {"San Marino", "SM", 170},
    {"Sao Tome & Principe", "ST", 171},
    {"Saudi Arabia", "SA", 172},
    {"Scotland", "G3", 173},
    {"Senegal", "SN", 174},
    {"Serbia", "RS", 175},
    {"Seychelles", "SC", 176},
    {"Sierra Leone", "SL", 177},
    {"Singapore", "SG", 178},
    {"Slovakia", "SK", 179},
    {"Slovenia", "SI", 180},
    {"Solomon Islands", "SB", 181},
    {"Somalia", "SO", 182},
    {"South Africa", "ZA", 183},
    {"Spain", "ES", 184},
    {"Sri Lanka", "LK", 185},
    {"Sudan", "SD", 186},
    {"Suriname", "SR", 187},
    {"Swaziland", "SZ", 188},
    {"Sweden", "SE", 189},
    {"Switzerland", "CH", 190},
    {"Syria", "SY", 191},
    {"Taiwan", "TW", 192},
    {"Tajikistan", "TJ", 193},
    {"Tanzania", "TZ", 194},
    {"Thailand", "TH", 195},
    {"Timor-Leste", "TL", 196},
    {"Togo", "TG", 197},
    {"Tonga", "TO", 198},
    {"Trinidad & Tobago", "TT", 199},
    {"Tunisia", "TN", 200},
    {"Turkey", "TR", 201},
    {"Turkmenistan", "TM", 202},
    {"Turks & Caicos Islands", "TC", 203},
    {"Tuvalu", "TV", 204},
    {"Uganda", "UG", 205},
    {"Ukraine", "UA", 206},
    {"United Arab Emirates", "AE", 207},
    {"United States", "US", 208},
    {"Uruguay", "UY", 209},
    {"Uzbekistan", "UZ", 210},
    {"Vanuatu", "VU", 211},
    {"Vatican City", "VA", 212},
    {"Venezuela", "VE", 213},
    {"Viet Nam", "VN", 214},
    {"Virgin Islands, British", "VG", 215},
    {"Virgin Islands, U.S.", "VI", 216},
    {"Wales", "G4", 217},
    {"Western Sahara", "EH", 218},
    {"Yemen", "YE", 219},
    {"Zambia", "ZM", 220},
    {"Zimbabwe", "ZW", 221},
};

// ---- Module settings ------------------------------------------------------------------

char country_want_high_res_tex = -1;
// These settings are only stored by CountrySetupModule; no function in this file acts on them.
char cc_destroy_tex_when_done = 0;
CountryOnContinueCB cc_on_continue_cb = nullptr;
void* cc_on_continue_cb_context = nullptr;
float cc_border_y1 = 0;
float cc_border_y2 = 0;

// Made at program start; loaded only by CountryCreateGraphics.
static EngTexture country_flags_tex("Country Flags");

// Next time a bad number beside a button may be logged again.
static double country_next_bad_cnum_log = 0;

// Any non-zero high_res becomes 1, because CountryCreateGraphics compares with 1 and takes a
// negative value as "not set up". Only the context pointer is kept, so what it points to must live
// as long as the callback may use it.
char CountrySetupModule(char high_res, char free_when_done, CountryOnContinueCB on_continue_cb, void* context,
                        float border_y1, float border_y2) {
  country_want_high_res_tex = high_res ? 1 : 0;
  cc_destroy_tex_when_done = free_when_done;
  cc_on_continue_cb = on_continue_cb;
  cc_on_continue_cb_context = context;
  cc_border_y1 = border_y1;
  cc_border_y2 = border_y2;
  return 1;
}

// ---- The atlas ------------------------------------------------------------------------

char CountryCreateGraphics() {
  // A loaded atlas is kept, so repeated calls cost nothing. It also means that a changed
  // resolution choice takes effect only after CountryDestroyGraphics.
  if (country_flags_tex.IsOk()) return 1;
  // A missing set-up is logged but does not stop the loading: -1 is not 1, so the 512 file is
  // taken.
  if (country_want_high_res_tex < 0) DebugStandardError(ENG_FUNC, 'NSTP');
  const char* file = country_want_high_res_tex == 1 ? COUNTRY_FLAGS_FILE_1024 : COUNTRY_FLAGS_FILE_512;
  // Tested beforehand so that the log names the missing file; the caller gets 0 and the flag
  // drawing stays silent.
  if (!EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "Flags texture file does not exist <%s>", file);
    return 0;
  }
  return country_flags_tex.LoadFromFile(file, 1, 2, 0);
}

void CountryDestroyGraphics() { country_flags_tex.Destroy(); }

// Points to the file's own static object, so it is never null, not even before loading, and the
// caller must not delete it.
EngTexture* CountryGetFlagsTexture() { return &country_flags_tex; }

// ---- Lookups --------------------------------------------------------------------------

// The row of a code, or -1; nothing is logged.
static int CountryFindRow(const char* code) {
  // A linear search that returns the first match. The comparison is exact, so "gb" does not find
  // "GB", and strcmp needs a non-null code in each row.
  for (int i = 0; i < COUNTRY_NUM_COUNTRIES; i++)
    if (strcmp(country_infos[i].code, code) == 0) return i;
  return -1;
}

// Returns the row of a code, or -1 for a null, empty or unknown one. With map_uk_to_gb, "UK" gives
// row 60, the row of "GB". Without it the result is an atlas cell rather than a row, so the caller
// must not use it as an index into country_infos; it is meant for
// CountryGetFlagTextureCoordinates.
int CountryGetCountryNumFromCode(const char* code, char map_uk_to_gb) {
  if (!code || !code[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return -1;
  }
  if (strcmp(code, "UK") == 0) {
    if (!map_uk_to_gb) return COUNTRY_UK_FLAG_CELL;
    code = "GB";
  }
  int row = CountryFindRow(code);
  // An unknown code is only noted, not logged as an error like a null or empty one.
  if (row < 0) DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Code [%s] not found.", code);
  return row;
}

// Never returns null: a code that cannot be resolved gives COUNTRY_UNKNOWN_NAME. The result points
// to static text that the caller must not free.
const char* CountryGetCountryNameFromCode(const char* code) {
  if (!code || !code[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return COUNTRY_UNKNOWN_NAME;
  }
  // "UK" is looked up as "GB", whose row is named "England".
  int row = CountryFindRow(strcmp(code, "UK") == 0 ? "GB" : code);
  if (row < 0) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Code [%s] not found.", code);
    return COUNTRY_UNKNOWN_NAME;
  }
  return country_infos[row].name;
}

// The longest country part of a locale identifier that is looked at.
#define COUNTRY_LOCALE_PART_MAX 62

// Takes the capital letters that follow the first underscore of the system's locale identifier.
// "en_GB.UTF-8" gives the part "GB.UTF-8"; reading stops at the dot, and "GB" leads to row 60. An
// identifier without an underscore, such as "C", ends in the error below and -1.
int CountryGetLocalCountryPos() {
  char identifier[COUNTRY_LOCALE_IDENTIFIER_SIZE];
  // After a failed call the buffer's content cannot be relied on, so it is made an empty string,
  // in which strchr finds no underscore.
  if (!CountryGetLocaleIdentifier_LINUX(identifier, sizeof(identifier))) identifier[0] = 0;
  const char* underscore = strchr(identifier, '_');
  if (underscore) {
    const char* part = underscore + 1;
    size_t length = strlen(part);
    // The upper limit keeps the copy below within `code`: at most 62 letters and the terminator
    // fill its 63 bytes.
    if (length >= 1 && length <= COUNTRY_LOCALE_PART_MAX) {
      char code[COUNTRY_LOCALE_PART_MAX + 1];
      size_t n = 0;
      // Plain range tests instead of isupper, so that the result does not depend on the C locale.
      while (n < length && part[n] >= 'A' && part[n] <= 'Z') {
        code[n] = part[n];
        n++;
      }
      code[n] = 0;
      if (n > 0) {
        // Mapping is on, so a locale with "UK" also yields a real table row, which
        // CountryGetLocalCountryCode needs for its index.
        int row = CountryGetCountryNumFromCode(code, 1);
        if (row >= 0) return row;
      }
    }
  }
  DebugErrorAlt(ENG_FUNC, "Could not get local country pos");
  return -1;
}

// The row is tested before it is used as an index, since -1 stands for an unknown country.
const char* CountryGetLocalCountryCode() {
  int row = CountryGetLocalCountryPos();
  return row >= 0 ? country_infos[row].code : COUNTRY_UNKNOWN_CODE;
}

// Turns a country number into the atlas rectangle of its flag, in fractions of the texture.
// Returns 0 and leaves `out` untouched for a number that is neither a row nor
// COUNTRY_UK_FLAG_CELL.
char CountryGetFlagTextureCoordinates(int cnum, TexCoords* out) {
  int cell;
  if (cnum >= 0 && cnum < COUNTRY_NUM_COUNTRIES) {
    // Rows may share a cell: New Caledonia is row 142 but uses cell 67, the flag of France.
    cell = country_infos[cnum].flag_cell;
  } else if (cnum == COUNTRY_UK_FLAG_CELL) {
    cell = COUNTRY_UK_FLAG_CELL;
  } else {
    return 0;
  }
  const int side = COUNTRY_ATLAS_CELLS_PER_SIDE;
  // Guards against a cell outside the square atlas, whose coordinates would go beyond the texture.
  if (cell < 0 || cell >= side * side || !out) return 0;
  const float step = 1.0f / side;
  out->left = static_cast<float>(cell % side) * step;
  out->top = static_cast<float>(cell / side) * step;
  out->right = out->left + step;
  out->bottom = out->top + step;
  return 1;
}

// ---- Drawing --------------------------------------------------------------------------

void CountryDrawFlag(int cnum, const Dimension* area) {
  TexCoords tc;
  // A missing area, an atlas that is not loaded or a bad number draws nothing and logs nothing, so
  // callers need no test of their own.
  if (!area || !country_flags_tex.IsOk() || !CountryGetFlagTextureCoordinates(cnum, &tc)) return;
  // The position has to be set before the draw, because DrawPart is given only the part of the
  // texture and not the place on screen.
  country_flags_tex.PositionRatioed(area);
  country_flags_tex.DrawPart(&tc);
}

void CountryDrawFlagWithTransparency(int cnum, const Dimension* area, float alpha) {
  // The colour is set on the one texture that the flags share, and has to be set before the draw;
  // CountryDrawFlag sets no colour itself.
  country_flags_tex.SetColour(1, 1, 1, alpha);
  CountryDrawFlag(cnum, area);
}

// The flag is placed 2.5 below the button's top and is 4 lower in height than the button, which
// leaves 1.5 free at the bottom.
#define COUNTRY_BUTTON_FLAG_WIDTH 25.0f
#define COUNTRY_BUTTON_FLAG_HEIGHT_CHANGE -4.0f
#define COUNTRY_BUTTON_FLAG_GAP 5.0f
#define COUNTRY_BUTTON_FLAG_TOP 2.5f

void CountryGetFlagSizesForDrawingOnButtons(float* width, float* height_change, float* gap) {
  // Only the width follows the widescreen ratio; gap and height change are fixed. A null pointer
  // skips a value the caller does not want.
  if (width) *width = COUNTRY_BUTTON_FLAG_WIDTH * eng_main_window_x_widescreen_ratio;
  if (height_change) *height_change = COUNTRY_BUTTON_FLAG_HEIGHT_CHANGE;
  if (gap) *gap = COUNTRY_BUTTON_FLAG_GAP;
}

// Places the flag at the button's right edge, inside or outside. For a button at x 100, y 50, 200
// wide and 30 high, with a ratio of 1, the flag is 25 wide and 26 high at y 52.5; inside it starts
// at 100 + 200 - 25 - 5 = 270, outside at 100 + 200 + 5 = 305.
char CountryGetFlagAreaBesideButton(const Dimension* button_area, char outside, Dimension* out) {
  if (!button_area || !out) return 0;
  float width, height_change, gap;
  CountryGetFlagSizesForDrawingOnButtons(&width, &height_change, &gap);
  const Dimension& b = *button_area;
  out->x = outside ? b.x + b.width + gap : b.x + b.width - width - gap;
  out->y = b.y + COUNTRY_BUTTON_FLAG_TOP;
  out->width = width;
  out->height = b.height + height_change;
  return 1;
}

void CountryDrawFlagOnRightSideOfButton(int cnum, const Dimension* button_area) {
  if (cnum < 0) {
    // Catches the -1 of a failed lookup. Drawing repeats from frame to frame, so the message is
    // limited by time; logging it at each call would flood the log.
    DebugInfoPeriodically(&country_next_bad_cnum_log, 2.0,
                          "ERROR: CountryDrawFlagOnRightSideOfButton: Invalid cnum %d.", cnum);
    return;
  }
  Dimension flag;
  // Fails only for a null button_area, as the output is a local here.
  if (!CountryGetFlagAreaBesideButton(button_area, 0, &flag)) {
    DebugErrorAlt(ENG_FUNC, "No dimension.");
    return;
  }
  CountryDrawFlag(cnum, &flag);
}

void CountryDrawFlagOnOutsideRightOfButton(int cnum, const Dimension* button_area) {
  Dimension flag;
  // Unlike the inside variant, this one skips a negative number or a missing area without logging.
  if (cnum < 0 || !CountryGetFlagAreaBesideButton(button_area, 1, &flag)) return;
  CountryDrawFlag(cnum, &flag);
}
