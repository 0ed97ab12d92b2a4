// The game's calls across its library boundaries, in one registry.
//
// The play rules (game_rules, on the engine core alone) and their drawing
// halves (game_render) cannot link the program, its drawing, its sounds or
// its menus (game), and the shared player modules cannot link the game
// either: their calls up into those go through here. So, for now, do calls
// that tests replace with recording fakes (tests/Game/SeamRecorder.h): the
// program object's and the game flow's calls into the toolkit, the screen
// map, the splash, the sounds and the play field's graphics, and the rules'
// calls between their own modules (landing, levels, puzzles, saved games).
// Any other call is made directly.
//
// Every entry is a function pointer with a default that does nothing and
// answers neutrally (success, "not consumed", "nothing there"). The module
// that provides the real call installs it at start-up (see
// ...InstallSeams in that module); tests install recording fakes.
// GameSeamsListDefaults names every entry still at its default; the game's
// start-up check (GameSeamsCheck.h) proves that none is left.
//
// One line per entry:
//   SEAM(return type, name, (parameters), (argument names), neutral answer, issue)
//   SEAM_VOID(name, (parameters), (argument names), issue)
// "issue" is the tracker number of the issue that connects the entry.
// Keep the lists grouped by the connecting issue.
#ifndef GAME_SEAMS_H
#define GAME_SEAMS_H

#include "EngTypes.h"

// Types named by the entries; only pointers to them pass through here.
class EngFont;
class EngTexture;
class MWin;
class MWinFonts;
class MWinScreens;
class ScoresInGameScores;
struct SaveGamePuzzleState;
struct Vector3d;

// One entry a line, as the list above describes (left as laid out by hand).
// clang-format off
// Grouped by the issue that connects them.
#define QUOBE_GAME_SEAMS(SEAM, SEAM_VOID) \
  /* 19: the play rules' entry points for the program object (QuobeInstallSeams) */ \
  /* 20: landing, matching and falling; levels and their stage machine */ \
  SEAM(char, TickLandMovingBall, (int ball, int column, int row), (ball, column, row), 0, 20) \
  SEAM_VOID(TickDoRemovingAndFallingBalls, (), (), 20) \
  SEAM(char, LevelsTick, (), (), 0, 20) \
  SEAM(char, LevelsBusy, (), (), 0, 20) \
  SEAM_VOID(LevelsGameOver, (), (), 20) \
  SEAM_VOID(LevelsResolutionChanged, (), (), 20) \
  SEAM_VOID(LevelsGameOverTextTick, (), (), 20) \
  SEAM_VOID(LevelsGameOverTextClear, (), (), 20) \
  SEAM(EngFont*, GameGetFont, (), (), nullptr, 20) \
  /* 21: game flow and menu fades, play-field drawing, the frame, effects, the online place */ \
  SEAM_VOID(GameEnterMenus, (int screen, void (*callback)(), char at_once), (screen, callback, at_once), 21) \
  SEAM(char, GameIsGameEnteringOrLeavingMenus, (), (), 0, 21) \
  SEAM_VOID(GameAfterUserCreatedOrLoaded, (char created, char flag), (created, flag), 21) \
  SEAM_VOID(BordersInitSizes, (), (), 21) \
  SEAM_VOID(BordersTick, (char force), (force), 21) \
  SEAM_VOID(QuobeScoresTick, (), (), 21) \
  SEAM(int, EffectsStartExplosionBall, (Vector3d* position), (position), -1, 21) \
  SEAM(int, EffectsStartWildcardBall, (Vector3d* position), (position), -1, 21) \
  SEAM_VOID(EffectsUpdateExplosionBallPos, (int slot, Vector3d* position), (slot, position), 21) \
  SEAM_VOID(EffectsUpdateWildcardBallPos, (int slot, Vector3d* position), (slot, position), 21) \
  SEAM_VOID(EffectsDoGameOver, (float x, float y, float z), (x, y, z), 21) \
  SEAM_VOID(EffectsChangeGameOverFromTurretRot, (float angle), (angle), 21) \
  SEAM_VOID(EffectsStopExplosionBall, (int slot), (slot), 21) \
  SEAM_VOID(EffectsStopWildcardBall, (int slot), (slot), 21) \
  SEAM_VOID(EffectsDoExplosion, (Vector3d* position, Vector3d* scale), (position, scale), 21) \
  SEAM_VOID(EffectsDoRemove, (Vector3d* position, Vector3d* scale, float* colour), (position, scale, colour), 21) \
  SEAM_VOID(EffectsStopSpecialBallEffects, (), (), 21) \
  SEAM_VOID(EffectsStopGameOver, (), (), 21) \
  SEAM(char, BordersSetNextRandomBorderColour, (char at_once), (at_once), 0, 21) \
  SEAM_VOID(RenderUpdateScoreTexture, (), (), 21) \
  SEAM_VOID(RenderUpdateLevelTexture, (), (), 21) \
  SEAM(EngTexture*, RenderGetTextBackTexture, (), (), nullptr, 21) \
  SEAM_VOID(QuobeGameStartedOrResumed, (), (), 21) \
  SEAM_VOID(QuobeGetPlaceInOnlineScoresList, (char flag, char skip_calculation), (flag, skip_calculation), 21) \
  SEAM(char, GameIsGameBeingPlayed, (), (), 0, 21) \
  SEAM_VOID(BordersGetBottomStripLayout, (float* layout), (layout), 21) \
  /* the puzzle editor's drawing: the frame, the balls, the bottom panel's place */ \
  SEAM_VOID(BordersRender, (), (), 21) \
  SEAM_VOID(RenderDrawAllBalls, (), (), 21) \
  SEAM_VOID(RenderDrawBall, (float x, float y, float scale, char type, float roll, float spin, char animate), \
            (x, y, scale, type, roll, spin, animate), 21) \
  SEAM_VOID(BordersGetBottomPanel, (float* x, float* width), (x, width), 21) \
  /* 22: puzzles: the editor's state, the puzzle's grid and next-ball list, test runs */ \
  SEAM(char, PuzzlesCreatingPuzzle, (), (), 0, 22) \
  SEAM(char, PuzzlesTestingMode, (), (), 0, 22) \
  SEAM(char, PuzzlesUsingNextBalls, (), (), 0, 22) \
  SEAM(int, PuzzlesNumNextBalls, (), (), 0, 22) \
  SEAM_VOID(PuzzleUpdateGridAndNextBallsFromPuzzle, (char map_colours), (map_colours), 22) \
  SEAM(EngInt8, PuzzlesGetNextBallType, (char remove, char complain), (remove, complain), -1, 22) \
  SEAM(char, PuzzlesGetBallLaunchInfo, (char query_only), (query_only), 0, 22) \
  SEAM_VOID(PuzzlesSaveBallLaunchInfo, (), (), 22) \
  SEAM_VOID(PuzzlesTestingDone, (), (), 22) \
  SEAM_VOID(PuzzlesDestroyGraphics, (), (), 22) \
  SEAM(char, PuzzlesLoadFromFile, (int type, const char* name), (type, name), 0, 22) /* type: a GameType */ \
  SEAM(int, PuzzlesDiffListCount, (int difficulty), (difficulty), 0, 22) \
  SEAM(const char*, PuzzlesDiffListName, (int difficulty, int index), (difficulty, index), nullptr, 22) \
  SEAM_VOID(PuzzlesGetSaveGameState, (SaveGamePuzzleState * state), (state), 22) \
  SEAM_VOID(PuzzlesSetSaveGameState, (const SaveGamePuzzleState* state), (state), 22) \
  SEAM(char, PuzzlesLoadBottomTexture, (), (), 1, 22) \
  /* the player's puzzles as the set-up screen creates, lists and deletes them (type: a GameType) */ \
  /* 23: player files */ \
  SEAM_VOID(UserInfoTakeOverLastPlayersOptions, (), (), 23) \
  /* 24: sounds, saving to be resumed and undo, scores, splash, platform letters */ \
  SEAM_VOID(SoundPlay, (int sound), (sound), 24) \
  SEAM_VOID(SoundPlayLooped, (int sound), (sound), 24) \
  SEAM_VOID(SoundStop, (int sound), (sound), 24) \
  SEAM_VOID(SoundSetFrequency, (int sound, float frequency), (sound, frequency), 24) \
  SEAM_VOID(SoundPlaySpecial, (int type), (type), 24) \
  SEAM_VOID(SoundStopSpecial, (int type, char all), (type, all), 24) \
  SEAM(int, SoundPlayRemoveSound, (int column, int row, float frequency), (column, row, frequency), -1, 24) \
  SEAM_VOID(SoundSetRemoveFrequency, (int index, float frequency), (index, frequency), 24) \
  SEAM_VOID(SoundStopRemoveSound, (int index), (index), 24) \
  SEAM(int, SoundPlayFallingSound, (int column, int row, float frequency), (column, row, frequency), -1, 24) \
  SEAM_VOID(SoundSetFallingFrequency, (int index, float frequency), (index, frequency), 24) \
  SEAM_VOID(SoundStopFallingSound, (int index), (index), 24) \
  SEAM_VOID(SoundStopGameSounds, (char all), (all), 24) \
  SEAM_VOID(SoundUpdateVolumes, (), (), 24) \
  SEAM_VOID(SoundPlayGameOverMusic, (), (), 24) \
  SEAM_VOID(SoundStopGameOverMusic, (), (), 24) \
  SEAM_VOID(SaveGameRemoveAnyCurrentSavedGame, (), (), 24) \
  SEAM(char, SaveGameToBeResumed, (EngInt8 slot), (slot), 1, 24) \
  SEAM_VOID(SaveCurrentGameForUndo, (), (), 24) \
  SEAM_VOID(RestoreGameFromUndo, (), (), 24) \
  SEAM_VOID(SaveGameResetForNewGame, (), (), 24) \
  SEAM(const char*, GameGetPlayerFileName, (const char* ending, char* buffer, int size), (ending, buffer, size), \
       nullptr, 24) \
  /* 25: the toolkit root (the global mwin) and its calls (MainInstallSeams) */ \
  SEAM(MWin*, GameGetMWin, (), (), nullptr, 25) \
  /* 26: look registries, popups and the screen registry */ \
  /* 28: the player's place in the online lists during play (the game's one place object; none: no place) */ \
  /* 29: the game's look and its screen map (the global screens) */ \
  SEAM_VOID(SetupScreenCheckGameOverScore, (), (), 29) /* sets mc_check_game_over_score */ \
  /* 30: the player screens */ \
  SEAM_VOID(UserLoadCleanup, (), (), 30) \
  /* 31: the pause and options screens */ \
  SEAM_VOID(PauseGameBeingResumed, (), (), 31)
// clang-format on

// The table of installed calls.
struct GameSeams {
#define QUOBE_SEAM_FIELD(ret, name, params, args, neutral, issue) ret(*name) params;
#define QUOBE_SEAM_FIELD_VOID(name, params, args, issue) void(*name) params;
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
