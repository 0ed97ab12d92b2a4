/*
 * Keeps a table of 32 rows that advertise games, with one current row, and serves that row's
 * texts, pictures and links. Four arrays share the row number as index, so an entry moved in one
 * has to move in the others. GameAdsSetupAdsToBeIncluded must run before paging, which looks for
 * the rows it marked as included; the row reached is then copied to the variables the game has
 * registered. The page callbacks build an address in `game_ads_buffer` and GameAdsGoOnline opens
 * it. A download is prepared first and started after the game has closed.
 */
#include "GameAds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "OnlineSettings.h"
#include "Updater.h"
#include "Various.h"

// ---- The table --------------------------------------------------------------------------

namespace {

// What the module knows of a row besides its three records.
struct GameAdLinks {
  GameAdKind kind;
  EngInt32 product;        // 0: none
  const char* download;    // file under the downloads address; null: none
  const char* page;        // web-page code; null: none
  const char* friend_code; // tell-a-friend code; null: none
};

}  // namespace

// The leading number must equal the position; setup logs a mismatch but carries on. One game can
// have several rows for different platforms: Tile Tide stands in rows 0, 10 and 20.
static const GameAdTexts game_ads_texts[NUM_GAME_ADS] = {
    {0, "Tile Tide", "Tile Tide", "Match tiles as the tide comes in.", "", ""},
    {1, "Lantern Drift", "Lantern Drift", "Guide lanterns down the river.", "", ""},
    {2, "Gem Garden", "Gem Garden", "Grow clusters of gems.", "", ""},
    {3, "Orbit Golf", "Orbit Golf", "Golf between the planets.", "", ""},
    {4, "Card Meadow", "Card Meadow", "Solitaire in the meadow.", "", ""},
    {5, "Brass Works", "Brass Works", "Lay the pipes before the steam.", "", ""},
    {6, "Snow Slope", "Snow Slope", "Sled down and freeze the tiles.", "", ""},
    {7, "Word Tower", "Word Tower", "Build words up to the sky.", "", ""},
    {8, "Bubble Reef", "Bubble Reef", "Free the fish from the bubbles.", "", ""},
    {9, "Sky Blocks", "Sky Blocks", "Stack blocks in the clouds.", "", ""},
    {10, "Tile Tide", "Tile Tide HD", "Match tiles as the tide comes in.", "", ""},
    {11, "Gem Garden", "Gem Garden HD", "Grow clusters of gems.", "", ""},
    {12, "Card Meadow", "Card Meadow HD", "Solitaire in the meadow.", "", ""},
    {13, "Word Tower", "Word Tower HD", "Build words up to the sky.", "", ""},
    {14, "Orbit Golf", "Orbit Golf", "Golf between the planets.", "", ""},
    {15, "Bubble Reef", "Bubble Reef", "Free the fish from the bubbles.", "", ""},
    {16, "Sky Blocks", "Sky Blocks", "Stack blocks in the clouds.", "", ""},
    {17, "Gem Garden", "Gem Garden", "Grow clusters of gems.", "", ""},
    {18, "BrenkGames", "BrenkGames", "Games for every screen.", "", ""},
    {19, "Quobe!", "Quobe!", "Launch, match and drop the coloured balls.", "", ""},
    {20, "Tile Tide", "Tile Tide", "Match the tiles before the tide washes them away.",
     "Sixty beaches, each with its own tides and shells.", "Relaxed play or against the clock."},
    {21, "Lantern Drift", "Lantern Drift", "Guide paper lanterns down a winding river at night.",
     "Light the way past rocks, reeds and waterfalls.", "Forty rivers and a calm endless mode."},
    {22, "Gem Garden", "Gem Garden", "Plant gems, grow clusters and harvest them in chains.",
     "Every harvest makes room for rarer gems.", "Garden puzzles, timed seasons and a free mode."},
    {23, "Orbit Golf", "Orbit Golf", "Putt around planets and let gravity bend the shot.",
     "Eighteen holes in each of five star systems.", "Play alone or pass the mouse to a friend."},
    {24, "Card Meadow", "Card Meadow", "Solitaire games laid out in a summer meadow.",
     "Twelve classic games and six new ones.", "Hints, undo and statistics for every game."},
    {25, "Brass Works", "Brass Works", "Turn the pipes to lead the steam to every gauge.",
     "Valves, splitters and pressure to keep in balance.", "A hundred works to bring back to life."},
    {26, "Snow Slope", "Snow Slope", "Sled down the hill and freeze matching tiles.",
     "Ride the slope to clear the frosted board.", "Winter nights, blizzards and a sunny mode."},
    {27, "Word Tower", "Word Tower", "Spell words to build your tower higher.",
     "Long words make strong floors; short words wobble.", "A daily tower and endless building."},
    {28, "Bubble Reef", "Bubble Reef", "Pop the bubbles to free the reef's fish.",
     "Currents carry bubbles in every direction.", "Dive through seventy reefs."},
    {29, "Sky Blocks", "Sky Blocks", "Drop blocks into a well among the clouds.",
     "Fill rows, clear them and climb higher.", "Three speeds and a calm zen mode."},
    {30, "Lantern Drift", "Lantern Drift", "Guide lanterns down the river.", "", ""},
    {31, "Brass Works", "Brass Works", "Lay the pipes before the steam.", "", ""},
};

// An empty name means no picture. Rows 20 to 29, the ones setup includes, have at least the first;
// the second is optional.
static const GameAdFilenames game_ads_filenames[NUM_GAME_ADS] = {
    {0, "", "", {0, 0, 0, 0}, 1, 1},          {1, "", "", {0, 0, 0, 0}, 1, 1},
    {2, "", "", {0, 0, 0, 0}, 1, 1},          {3, "", "", {0, 0, 0, 0}, 1, 1},
    {4, "", "", {0, 0, 0, 0}, 1, 1},          {5, "", "", {0, 0, 0, 0}, 1, 1},
    {6, "", "", {0, 0, 0, 0}, 1, 1},          {7, "", "", {0, 0, 0, 0}, 1, 1},
    {8, "", "", {0, 0, 0, 0}, 1, 1},          {9, "", "", {0, 0, 0, 0}, 1, 1},
    {10, "", "", {0, 0, 0, 0}, 1, 1},         {11, "", "", {0, 0, 0, 0}, 1, 1},
    {12, "", "", {0, 0, 0, 0}, 1, 1},         {13, "", "", {0, 0, 0, 0}, 1, 1},
    {14, "", "", {0, 0, 0, 0}, 1, 1},         {15, "", "", {0, 0, 0, 0}, 1, 1},
    {16, "", "", {0, 0, 0, 0}, 1, 1},         {17, "", "", {0, 0, 0, 0}, 1, 1},
    {18, "", "", {0, 0, 0, 0}, 1, 1},         {19, "", "", {0, 0, 0, 0}, 1, 1},
    {20, "GameAd20a.jpg", "GameAd20b.jpg", {0, 0, 0, 0}, 1, 1},
    {21, "GameAd21a.png", "", {0, 0, 0, 0}, 1, 1},
    {22, "GameAd22a.png", "GameAd22b.png", {0, 0, 0, 0}, 1, 1},
    {23, "GameAd23a.jpg", "", {0, 0, 0, 0}, 1, 1},
    {24, "GameAd24a.jpg", "GameAd24b.jpg", {0, 0, 0, 0}, 1.0f, 0.7f},
    {25, "GameAd25a.png", "", {0, 0, 0, 0}, 1, 1},
    {26, "GameAd26a.png", "GameAd26b.png", {0, 0, 0, 0}, 1, 1},
    {27, "GameAd27a.jpg", "", {0, 0, 0, 0}, 1, 1},
    {28, "GameAd28a.jpg", "GameAd28b.jpg", {0, 0, 0, 0}, 1, 1},
    {29, "GameAd29a.png", "", {0, 0, 0, 0}, 1, 1},
    {30, "", "", {0, 0, 0, 0}, 1, 1},         {31, "", "", {0, 0, 0, 0}, 1, 1},
};

static GameAdVars game_ads_vars[NUM_GAME_ADS];

// These rows carry no number of their own, so setup cannot detect a shifted entry here. Rows 23
// and 27 have a product but no download file, so GameAdsDownloadCB prepares nothing for them.
static const GameAdLinks game_ads_links[NUM_GAME_ADS] = {
    {GAME_AD_PHONE, 0, nullptr, "tiletide", "TileTide"},
    {GAME_AD_PHONE, 0, nullptr, "lanterndrift", "LanternDrift"},
    {GAME_AD_PHONE, 0, nullptr, "gemgarden", "GemGarden"},
    {GAME_AD_PHONE, 0, nullptr, "orbitgolf", "OrbitGolf"},
    {GAME_AD_PHONE, 0, nullptr, "cardmeadow", "CardMeadow"},
    {GAME_AD_PHONE, 0, nullptr, "brassworks", "BrassWorks"},
    {GAME_AD_PHONE, 0, nullptr, "snowslope", "SnowSlope"},
    {GAME_AD_PHONE, 0, nullptr, "wordtower", "WordTower"},
    {GAME_AD_PHONE, 0, nullptr, "bubblereef", "BubbleReef"},
    {GAME_AD_PHONE, 0, nullptr, "skyblocks", "SkyBlocks"},
    {GAME_AD_TABLET, 0, nullptr, "tiletide", "TileTide"},
    {GAME_AD_TABLET, 0, nullptr, "gemgarden", "GemGarden"},
    {GAME_AD_TABLET, 0, nullptr, "cardmeadow", "CardMeadow"},
    {GAME_AD_TABLET, 0, nullptr, "wordtower", "WordTower"},
    {GAME_AD_ANDROID, 0, nullptr, "orbitgolf", "OrbitGolf"},
    {GAME_AD_ANDROID, 0, nullptr, "bubblereef", "BubbleReef"},
    {GAME_AD_ANDROID, 0, nullptr, "skyblocks", "SkyBlocks"},
    {GAME_AD_BLACKBERRY, 0, nullptr, "gemgarden", "GemGarden"},
    {GAME_AD_ALL_PLATFORMS, 0, nullptr, nullptr, nullptr},
    {GAME_AD_DESKTOP, UPDATER_PROGRAM_QUOBE, nullptr, "quobe", "Quobe"},
    {GAME_AD_DESKTOP, 1, "TileTide_Linux.tar.gz", "tiletide", "TileTide"},
    {GAME_AD_DESKTOP, 3, "LanternDrift_Linux.tar.gz", "lanterndrift", "LanternDrift"},
    {GAME_AD_DESKTOP, 4, "GemGarden_Linux.tar.gz", "gemgarden", "GemGarden"},
    {GAME_AD_DESKTOP, 5, nullptr, "orbitgolf", "OrbitGolf"},
    {GAME_AD_DESKTOP, 6, "CardMeadow_Linux.zip", "cardmeadow", "CardMeadow"},
    {GAME_AD_DESKTOP, 7, "BrassWorks_Linux.tar.gz", "brassworks", "BrassWorks"},
    {GAME_AD_DESKTOP, 8, "SnowSlope_Linux.tar.gz", "snowslope", "SnowSlope"},
    {GAME_AD_DESKTOP, 9, nullptr, "wordtower", nullptr},
    {GAME_AD_DESKTOP, 10, "BubbleReef_Linux.tar.gz", "bubblereef", "BubbleReef"},
    {GAME_AD_DESKTOP, 11, "SkyBlocks_Linux.tar.gz", "skyblocks", "SkyBlocks"},
    {GAME_AD_PHONE, 0, nullptr, "lanterndrift", "LanternDrift"},
    {GAME_AD_PHONE, 0, nullptr, "brassworks", "BrassWorks"},
};

// ---- Module state -----------------------------------------------------------------------

EngInt32 game_ads_cur_game_ad = 0;
// Empty until GameAdsSetInternetLinksPath has accepted a path; it then ends in "/", so page names
// can be appended directly.
char game_ads_web_path[GAME_ADS_WEB_PATH_SIZE];
char game_ads_from_prog[GAME_ADS_FROM_PROG_SIZE] = "Unknown";
char game_ads_user_name[GAME_ADS_USER_NAME_SIZE];
// Holds the link built by the last page callback; an empty text means there is nothing to open.
char game_ads_buffer[GAME_ADS_BUFFER_SIZE];
char game_ads_exit_going_online_if_windowed = 0;

// Variables of the caller, written by WriteMirrors: they must stay alive until replaced or unset
// with null.
static EngInt32* ga_int32_var = nullptr;
static EngInt16* ga_int16_var = nullptr;
static EngTexture* game_ads_tex1 = nullptr;
static EngTexture* game_ads_tex2 = nullptr;
static char ga_tex1_loaded = 0;
static char ga_tex2_loaded = 0;
// The download waits for the game to have closed.
static char ga_download_after_exit = 0;
// A copy of its own, because GameAdsGetDownloadLinkForCurrentAd reuses its static buffer and the
// link is needed only after the game has closed.
static char ga_download_link[GAME_ADS_BUFFER_SIZE];

static void WriteMirrors() {
  if (ga_int32_var) *ga_int32_var = game_ads_cur_game_ad;
  // Rows run from 0 to 31, so the narrowing loses nothing.
  if (ga_int16_var) *ga_int16_var = static_cast<EngInt16>(game_ads_cur_game_ad);
}

void GameAdsSetupAdsToBeIncluded() {
  for (int i = 0; i < NUM_GAME_ADS; i++) {
    if (game_ads_texts[i].row != i) DebugErrorAlt(ENG_FUNC, "Texts ID for %d is %d", i, game_ads_texts[i].row);
    if (game_ads_filenames[i].row != i)
      DebugErrorAlt(ENG_FUNC, "Filenames ID for %d is %d", i, game_ads_filenames[i].row);
    game_ads_vars[i].row = i;
    game_ads_vars[i].included = 0;
  }
  // Marks rows 20 to 29. Row 19 is a desktop row as well, but its product, UPDATER_PROGRAM_QUOBE,
  // keeps it out.
  for (int i = 0; i < NUM_GAME_ADS; i++)
    if (game_ads_links[i].kind == GAME_AD_DESKTOP && game_ads_links[i].product != UPDATER_PROGRAM_QUOBE)
      game_ads_vars[i].included = 1;
}

int GameAdsGetNumAdsIncluded() {
  int count = 0;
  for (const GameAdVars& v : game_ads_vars) count += v.included ? 1 : 0;
  return count;
}

// Checks the path and the program name before copying either, so a refused call leaves the earlier
// settings in place.
char GameAdsSetInternetLinksPath(const char* path, const char* from_prog, const char* user_name) {
  // A null path counts as length 0 and fails the minimum of 5, which also keeps the index of the
  // last character valid.
  size_t path_length = path ? strlen(path) : 0;
  // Over 255 characters the path would lose its closing "/".
  if (path_length < 5 || path_length >= sizeof(game_ads_web_path) || path[path_length - 1] != '/') {
    DebugErrorAlt(ENG_FUNC, "Invalid path");
    return 0;
  }
  size_t from_length = from_prog ? strlen(from_prog) : 0;
  if (from_length < 5 || from_length >= sizeof(game_ads_from_prog)) {
    DebugErrorAlt(ENG_FUNC, "Invalid from prog");
    return 0;
  }
  EngSafeStrcpy(game_ads_web_path, path, sizeof(game_ads_web_path));
  EngSafeStrcpy(game_ads_from_prog, from_prog, sizeof(game_ads_from_prog));
  // The user name is optional: null, empty or too long clears the stored name instead of failing
  // the call, so no cut name is kept.
  if (user_name && user_name[0] && strlen(user_name) < sizeof(game_ads_user_name))
    EngSafeStrcpy(game_ads_user_name, user_name, sizeof(game_ads_user_name));
  else
    game_ads_user_name[0] = 0;
  return 1;
}

static int CurrentRow() {
  // The row is a global that other code can set, so it is checked at each use; a bad value is
  // logged and replaced by 0 in the global itself.
  if (game_ads_cur_game_ad < 0 || game_ads_cur_game_ad >= NUM_GAME_ADS) {
    DebugErrorAlt(ENG_FUNC, "Bad current ad num: %d.", game_ads_cur_game_ad);
    game_ads_cur_game_ad = 0;
  }
  return game_ads_cur_game_ad;
}

const GameAdTexts* GameAdsGetCurrentGameAdTexts() { return &game_ads_texts[CurrentRow()]; }
const GameAdFilenames* GameAdsGetCurrentGameAdFilenames() { return &game_ads_filenames[CurrentRow()]; }
// Unlike the texts and filenames, this points into writable data: a change to `included` through
// it affects paging at once.
GameAdVars* GameAdsGetCurrentGameAdVars() { return &game_ads_vars[CurrentRow()]; }
GameAdKind GameAdsGetCurrentGameAdKind() { return game_ads_links[CurrentRow()].kind; }

// From `row` step by `step` until an included row; at most 32 tries.
static int Step(int row, int step) {
  for (int tries = 0; tries < NUM_GAME_ADS; tries++) {
    // Adding 32 keeps the sum from going negative, as % would keep the sign: from row 0 backwards,
    // (0 - 1 + 32) % 32 = 31.
    row = (row + step + NUM_GAME_ADS) % NUM_GAME_ADS;
    // The starting row is examined last, so a lone included row leads back to itself.
    if (game_ads_vars[row].included) return row;
  }
  // Reached when no row is included; 32 steps have gone full circle, so this is the row given.
  return row;
}

// With rows 20 to 29 included, 3 goes back around to 29 and then forward to 20, while 25 goes to
// 24 and back to 25.
void GameAdsSetCurGameAd(int row) {
  if (row < 0 || row >= NUM_GAME_ADS) {
    DebugErrorAlt(ENG_FUNC, "Invalid ad num %d", row);
    row = 0;
  }
  // Back one included row and forward one: an included row stays, an
  // excluded one moves on to the next included row.
  game_ads_cur_game_ad = Step(Step(row, -1), 1);
  WriteMirrors();
}

void GameAdsGoToPrevAdNum() {
  game_ads_cur_game_ad = Step(CurrentRow(), -1);
  WriteMirrors();
}

void GameAdsGoToNextAdNum() {
  game_ads_cur_game_ad = Step(CurrentRow(), 1);
  WriteMirrors();
}

void GameAdsSetGameAdInt32Variable(EngInt32* variable) {
  // Stored before the call below, so the corrected row is written back into the variable. If both
  // widths are registered, the one set last decides the row and the other is overwritten.
  ga_int32_var = variable;
  if (variable) GameAdsSetCurGameAd(*variable);
}

void GameAdsSetGameAdInt16Variable(EngInt16* variable) {
  ga_int16_var = variable;
  if (variable) GameAdsSetCurGameAd(*variable);
}

int GameAdsGetDefaultAdNumForCurrentPlatform() {
  if (game_ads_vars[GAME_ADS_DEFAULT_AD].included) return GAME_ADS_DEFAULT_AD;
  DebugErrorAlt(ENG_FUNC, "Ad %d is not included.", GAME_ADS_DEFAULT_AD);
  return -1;
}

// ---- Pictures ---------------------------------------------------------------------------------

const char* GameAdsGetCurrentAdsPictureFilename(int picture) {
  const GameAdFilenames* f = GameAdsGetCurrentGameAdFilenames();
  return picture == 0 ? f->picture1 : f->picture2;
}

static bool HasAlphaExtension(const char* file) {
  // Looks at the last dot, ignoring case: GameAd21a.png counts as having alpha, while
  // GameAd20a.jpg and a name without a dot do not.
  const char* dot = strrchr(file, '.');
  return dot && (strcasecmp(dot, ".png") == 0 || strcasecmp(dot, ".gif") == 0);
}

// Works with nothing loaded, since deleting null does nothing. Pointers obtained earlier from the
// texture accessors are invalid afterwards.
void GameAdsDestroyGraphics() {
  delete game_ads_tex1;
  delete game_ads_tex2;
  game_ads_tex1 = nullptr;
  game_ads_tex2 = nullptr;
  ga_tex1_loaded = 0;
  ga_tex2_loaded = 0;
}

static char LoadPicture(EngTexture** texture, const char* name, const char* file) {
  *texture = new EngTexture(name);
  char alpha = HasAlphaExtension(file) ? 1 : 0;
  // The file's extension alone decides the alpha arguments.
  if ((*texture)->LoadFromFile(file, alpha, alpha ? 9 : 0)) return 1;
  delete *texture;
  *texture = nullptr;
  return 0;
}

void GameAdsCreateGraphics(char keep) {
  // `keep` looks at whether a first picture is loaded, not at which row it belongs to. After
  // paging, the caller has to pass 0 to get the new row's pictures.
  if (keep && ga_tex1_loaded) return;
  // Comes before the checks, so a row without a picture leaves no textures of the previous row
  // behind.
  GameAdsDestroyGraphics();
  int row = CurrentRow();
  const GameAdFilenames* f = &game_ads_filenames[row];
  if (!f->picture1[0]) {
    DebugErrorAlt(ENG_FUNC, "No pic filename for pic %d:%d", row, 0);
    return;
  }
  ga_tex1_loaded = LoadPicture(&game_ads_tex1, "IGA1", f->picture1);
  if (!ga_tex1_loaded) return;
  game_ads_vars[row].picture_has_alpha = HasAlphaExtension(f->picture1) ? 1 : 0;
  if (f->picture2[0]) ga_tex2_loaded = LoadPicture(&game_ads_tex2, "IGA2", f->picture2);
}

// The module keeps ownership; the pointer holds until the graphics are destroyed or created anew.
EngTexture* GameAdsGetAdTex1P() { return ga_tex1_loaded ? game_ads_tex1 : nullptr; }
EngTexture* GameAdsGetAdTex2P() { return ga_tex2_loaded ? game_ads_tex2 : nullptr; }

// ---- Links ------------------------------------------------------------------------------------

const char* GameAdsGetDownloadLinkForCurrentAd() {
  const GameAdLinks& links = game_ads_links[CurrentRow()];
  if (!links.download) return nullptr;
  const char* base = OnlineSettingsGetDownloadsBase();
  if (!base) return nullptr;
  // The result points to this buffer, so the next call that builds a link replaces it;
  // GameAdsDownloadCB takes a copy.
  static char link[GAME_ADS_BUFFER_SIZE];
  const char* slash = base[strlen(base) - 1] == '/' ? "" : "/";
  int n = snprintf(link, sizeof(link), "%s%s%s", base, slash, links.download);
  // snprintf returns the length it needed, so a value at or above the buffer size means the link
  // was cut.
  if (n < 0 || n >= static_cast<int>(sizeof(link))) return nullptr;
  return link;
}

// Pass null to ask only whether the row has an updater product; when 0 is returned the variable is
// left unchanged.
char GameAdsGetUpdaterVarsForCurrentAd(EngInt32* product) {
  const GameAdLinks& links = game_ads_links[CurrentRow()];
  if (!links.product) return 0;
  if (product) *product = links.product;
  return 1;
}

// A query value: ISO-8859-1 text as UTF-8, every byte but the unreserved
// characters as %XX.
static std::string Encoded(const char* text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
    unsigned char bytes[2];
    int count = 1;
    // ISO-8859-1 codes equal the Unicode ones, so two UTF-8 bytes are enough: 0xE9 gives 0xC3 0xA9
    // and comes out as %C3%A9.
    if (*p >= 0x80) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (*p >> 6));
      bytes[1] = static_cast<unsigned char>(0x80 | (*p & 0x3F));
      count = 2;
    } else {
      bytes[0] = *p;
    }
    for (int i = 0; i < count; i++) {
      unsigned char c = bytes[i];
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
          c == '_' || c == '~') {
        out += static_cast<char>(c);
      } else {
        // Separators are escaped as well: & becomes %26, so a name containing one stays a single
        // query value.
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
  }
  return out;
}

char GameAdsGoOnline() {
  // The page callbacks clear the buffer at their start, so one that fails leaves no earlier link
  // to open.
  if (!game_ads_buffer[0]) return 0;
  VariousGoOnline(nullptr, nullptr, game_ads_buffer, 0, 0, 1, game_ads_exit_going_online_if_windowed);
  return 1;
}

char GameAdsHomePageCB() {
  game_ads_buffer[0] = 0;
  if (!game_ads_web_path[0]) {
    DebugErrorAlt(ENG_FUNC, "No web path set");
    return 0;
  }
  const GameAdLinks& links = game_ads_links[CurrentRow()];
  // Row 18 has no page code and leads to m_all.html, where row 20 leads to m_tiletide.html.
  std::string page = Encoded(links.page ? links.page : "all");
  int n = snprintf(game_ads_buffer, sizeof(game_ads_buffer), "%sm_%s.html", game_ads_web_path, page.c_str());
  if (n < 0 || n >= static_cast<int>(sizeof(game_ads_buffer))) {
    DebugErrorAlt(ENG_FUNC, "Link too long");
    game_ads_buffer[0] = 0;
    return 0;
  }
  return GameAdsGoOnline();
}

char GameAdsTellAFriendCB() {
  game_ads_buffer[0] = 0;
  const char* site = OnlineSettingsGetWebSite();
  if (!site) return 0;
  const GameAdLinks& links = game_ads_links[CurrentRow()];
  // The encoded strings are temporaries that live until this statement ends, long enough for their
  // c_str pointers. A null friend code, as in rows 18 and 27, becomes All, and an unset user name
  // is sent as an empty value.
  int n = snprintf(game_ads_buffer, sizeof(game_ads_buffer),
                   "%s/cgi-bin/common/friend/ShowTellAFriend.cgi?from_prog=%s&rec=%s&&user_name=%s", site,
                   Encoded(game_ads_from_prog).c_str(), Encoded(links.friend_code ? links.friend_code : "All").c_str(),
                   Encoded(game_ads_user_name).c_str());
  // A cut link would open the wrong page: none is opened.
  if (n < 0 || n >= static_cast<int>(sizeof(game_ads_buffer))) {
    DebugErrorAlt(ENG_FUNC, "Link too long");
    game_ads_buffer[0] = 0;
    return 0;
  }
  return GameAdsGoOnline();
}

// Runs twice per download. The first call checks the row, keeps the link, registers itself and
// closes the game; the second, recognised by `ga_download_after_exit`, starts the download.
void GameAdsDownloadCB() {
  if (ga_download_after_exit) {
    // The game has closed: now the download's windows may show.
    ga_download_after_exit = 0;
    UpdaterStartDownload(ga_download_link);
    return;
  }
  EngInt32 product = 0;
  const char* link = GameAdsGetDownloadLinkForCurrentAd();
  // These conditions are tested before the exit, so a row that cannot be downloaded does not close
  // the game.
  if (!link || !GameAdsGetUpdaterVarsForCurrentAd(&product) || !UpdaterSetupUrl(product, 0.0f, 0)) return;
  EngSafeStrcpy(ga_download_link, link, sizeof(ga_download_link));
  // Has to be set before either branch: the direct call below would otherwise take this first path
  // again without end.
  ga_download_after_exit = 1;
  if (eng_main_program) {
    // Registered before Exit, so that the callback is in place when the program closes.
    eng_main_program->SetAfterExitCB(GameAdsDownloadCB);
    eng_main_program->Exit(1);
  } else {
    // Without a main program there is nothing to close, so the second pass follows at once.
    GameAdsDownloadCB();
  }
}
