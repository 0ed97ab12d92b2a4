// The calls that go up across a library boundary, in one registry.
//
// The play rules (game_rules, on the engine core alone) and their drawing
// halves (game_render) cannot link the program, its drawing, its sounds or
// its menus (game), and the shared player modules cannot link the game
// either: their calls up into those go through here. Every other call is
// made directly, the rules' calls between their own modules too.
//
// Every entry is a function pointer with a default that does nothing and
// answers neutrally (success, "not consumed", "nothing there"). The module
// that provides the real call installs it at start-up (see
// ...InstallSeams in that module, all called from MainInstallSeams).
// GameSeamsListDefaults names every entry still at its default; the game's
// start-up check (GameSeamsCheck.h) proves that none is left.
//
// One line per entry:
//   SEAM(return type, name, (parameters), (argument names), neutral answer)
//   SEAM_VOID(name, (parameters), (argument names))
// Keep the entries grouped by what they serve. Add none for a call that
// could be direct.
#ifndef GAME_SEAMS_H
#define GAME_SEAMS_H

#include "EngTypes.h"

// Types named by the entries; only pointers to them pass through here.
class EngFont;
class EngTexture;
class MWin;
struct Vector3d;

// One entry a line, as the list above describes (left as laid out by hand).
// clang-format off
#define QUOBE_GAME_SEAMS(SEAM, SEAM_VOID) \
  /* the game flow, the toolkit root and the player's files */ \
  SEAM_VOID(GameEnterMenus, (int screen, void (*callback)(), char at_once), (screen, callback, at_once)) \
  SEAM(char, GameIsGameEnteringOrLeavingMenus, (), (), 0) \
  SEAM(char, GameIsGameBeingPlayed, (), (), 0) \
  SEAM(MWin*, GameGetMWin, (), (), nullptr) \
  SEAM(const char*, GameGetPlayerFileName, (const char* ending, char* buffer, int size), (ending, buffer, size), \
       nullptr) \
  SEAM_VOID(GameSaveUserWithoutGame, (char complain), (complain)) /* a saved game removed: its flag on disk */ \
  /* the menu screens: the title menu's game-over check, the pause screen after a resume */ \
  SEAM_VOID(SetupScreenCheckGameOverScore, (), ()) /* sets mc_check_game_over_score */ \
  SEAM_VOID(PauseGameBeingResumed, (), ()) \
  /* the players: the record takes the last player's options (from the player \
     modules); a player made or loaded (from the player modules to the game and \
     its load screen) */ \
  SEAM_VOID(UserInfoTakeOverLastPlayersOptions, (), ()) \
  SEAM_VOID(GameAfterUserCreatedOrLoaded, (char created, char flag), (created, flag)) \
  SEAM_VOID(UserLoadCleanup, (), ()) \
  /* the frame, the play field's texts and the online place */ \
  SEAM_VOID(BordersInitSizes, (), ()) \
  SEAM_VOID(BordersTick, (char force), (force)) \
  SEAM(char, BordersSetNextRandomBorderColour, (char at_once), (at_once), 0) \
  SEAM_VOID(BordersGetBottomStripLayout, (float* layout), (layout)) \
  SEAM_VOID(BordersGetBottomPanel, (float* x, float* width), (x, width)) \
  SEAM_VOID(RenderUpdateScoreTexture, (), ()) \
  SEAM_VOID(RenderUpdateLevelTexture, (), ()) \
  SEAM_VOID(QuobeScoresTick, (), ()) \
  SEAM_VOID(QuobeGameStartedOrResumed, (), ()) \
  SEAM_VOID(QuobeGetPlaceInOnlineScoresList, (char flag, char skip_calculation), (flag, skip_calculation)) \
  /* the rules' drawing halves (game_render) */ \
  SEAM_VOID(LevelsResolutionChanged, (), ()) \
  SEAM_VOID(LevelsGameOverTextTick, (), ()) \
  SEAM_VOID(LevelsGameOverTextClear, (), ()) \
  SEAM_VOID(PuzzlesDestroyGraphics, (), ()) \
  SEAM(char, PuzzlesLoadBottomTexture, (), (), 1) \
  /* the game's drawing, for the drawing halves: the font, the text back, the \
     frame, the balls */ \
  SEAM(EngFont*, GameGetFont, (), (), nullptr) \
  SEAM(EngTexture*, RenderGetTextBackTexture, (), (), nullptr) \
  SEAM_VOID(BordersRender, (), ()) \
  SEAM_VOID(RenderDrawAllBalls, (), ()) \
  SEAM_VOID(RenderDrawBall, (float x, float y, float scale, char type, float roll, float spin, char animate), \
            (x, y, scale, type, roll, spin, animate)) \
  /* the effects */ \
  SEAM(int, EffectsStartExplosionBall, (Vector3d* position), (position), -1) \
  SEAM(int, EffectsStartWildcardBall, (Vector3d* position), (position), -1) \
  SEAM_VOID(EffectsUpdateExplosionBallPos, (int slot, Vector3d* position), (slot, position)) \
  SEAM_VOID(EffectsUpdateWildcardBallPos, (int slot, Vector3d* position), (slot, position)) \
  SEAM_VOID(EffectsDoGameOver, (float x, float y, float z), (x, y, z)) \
  SEAM_VOID(EffectsChangeGameOverFromTurretRot, (float angle), (angle)) \
  SEAM_VOID(EffectsStopExplosionBall, (int slot), (slot)) \
  SEAM_VOID(EffectsStopWildcardBall, (int slot), (slot)) \
  SEAM_VOID(EffectsDoExplosion, (Vector3d* position, Vector3d* scale), (position, scale)) \
  SEAM_VOID(EffectsDoRemove, (Vector3d* position, Vector3d* scale, float* colour), (position, scale, colour)) \
  SEAM_VOID(EffectsStopSpecialBallEffects, (), ()) \
  SEAM_VOID(EffectsStopGameOver, (), ()) \
  /* the sounds and the music */ \
  SEAM_VOID(SoundPlay, (int sound), (sound)) \
  SEAM_VOID(SoundPlayLooped, (int sound), (sound)) \
  SEAM_VOID(SoundStop, (int sound), (sound)) \
  SEAM_VOID(SoundSetFrequency, (int sound, float frequency), (sound, frequency)) \
  SEAM_VOID(SoundPlaySpecial, (int type), (type)) \
  SEAM_VOID(SoundStopSpecial, (int type, char all), (type, all)) \
  SEAM(int, SoundPlayRemoveSound, (int column, int row, float frequency), (column, row, frequency), -1) \
  SEAM_VOID(SoundSetRemoveFrequency, (int index, float frequency), (index, frequency)) \
  SEAM_VOID(SoundStopRemoveSound, (int index), (index)) \
  SEAM(int, SoundPlayFallingSound, (int column, int row, float frequency), (column, row, frequency), -1) \
  SEAM_VOID(SoundSetFallingFrequency, (int index, float frequency), (index, frequency)) \
  SEAM_VOID(SoundStopFallingSound, (int index), (index)) \
  SEAM_VOID(SoundStopGameSounds, (char all), (all)) \
  SEAM_VOID(SoundUpdateVolumes, (), ()) \
  SEAM_VOID(SoundPlayGameOverMusic, (), ()) \
  SEAM_VOID(SoundStopGameOverMusic, (), ())
// clang-format on

// The table of installed calls.
struct GameSeams {
#define QUOBE_SEAM_FIELD(ret, name, params, args, neutral) ret(*name) params;
#define QUOBE_SEAM_FIELD_VOID(name, params, args) void(*name) params;
  QUOBE_GAME_SEAMS(QUOBE_SEAM_FIELD, QUOBE_SEAM_FIELD_VOID)
#undef QUOBE_SEAM_FIELD
#undef QUOBE_SEAM_FIELD_VOID
};

// The installed calls; every entry starts at its default.
extern GameSeams game_seams;

// The defaults themselves, for tests and for putting one entry back.
extern const GameSeams game_seams_defaults;

// Puts every entry back to its default.
void GameSeamsResetAll();

// Calls `cb(name, context)` for every entry still at its default and
// returns how many there were.
int GameSeamsListDefaults(void (*cb)(const char* name, void* context), void* context);

#endif
