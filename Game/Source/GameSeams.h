// The game's calls into modules that are connected later, in one registry.
//
// Every entry is a function pointer with a default that does nothing and
// answers neutrally (success, "not consumed", "nothing there"). The module
// that provides the real call installs it at start-up (see
// GameSeamsInstall... in that module); tests install recording fakes.
// GameSeamsListDefaults names every entry still at its default, so a start-up
// check can prove that nothing is left unconnected.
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
class MWin;
class EngFont;
class EngTexture;
struct Vector3d;

#define QUOBE_GAME_SEAMS(SEAM, SEAM_VOID) \
  SEAM(char, SeamsSelfCheck, (), (), 1, 0) \
  /* The program object: the game's font. */ \
  SEAM(EngFont*, GameGetFont, (), (), nullptr, 18) \
  /* The play rules' entry points for the program object. */ \
  SEAM_VOID(QuobePre3dInit, (), (), 19) \
  SEAM(char, GameMousePressCB, (char button, char pressed), (button, pressed), 0, 19) \
  SEAM_VOID(GameMouseMoveCB, (float x, float y), (x, y), 19) \
  /* Landing, matching and falling; the level's stage machine. */ \
  SEAM(char, TickLandMovingBall, (int ball, int column, int row), (ball, column, row), 0, 20) \
  SEAM_VOID(TickDoRemovingAndFallingBalls, (), (), 20) \
  SEAM(char, LevelsTick, (), (), 0, 20) \
  SEAM(char, LevelsBusy, (), (), 0, 20) \
  SEAM_VOID(LevelsGameOver, (), (), 20) \
  /* The level's drawing side: the game-over text and the menu button's layout. */ \
  SEAM_VOID(LevelsResolutionChanged, (), (), 20) \
  SEAM_VOID(LevelsGameOverTextTick, (), (), 20) \
  SEAM_VOID(LevelsGameOverTextClear, (), (), 20) \
  /* Game flow, menu fades, the frame, effects and the online place. */ \
  SEAM_VOID(GameEnterMenus, (int screen, void (*callback)(), char at_once), (screen, callback, at_once), 21) \
  SEAM(char, GameIsGameEnteringOrLeavingMenus, (), (), 0, 21) \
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
  SEAM_VOID(GameAfterUserCreatedOrLoaded, (char created, char flag), (created, flag), 21) \
  /* Puzzles: the editor's state, the puzzle's grid and next-ball list, test runs. */ \
  SEAM(char, PuzzlesCreatingPuzzle, (), (), 0, 22) \
  SEAM(char, PuzzlesTestingMode, (), (), 0, 22) \
  SEAM(char, PuzzlesUsingNextBalls, (), (), 0, 22) \
  SEAM(int, PuzzlesNumNextBalls, (), (), 0, 22) \
  SEAM_VOID(PuzzleUpdateGridAndNextBallsFromPuzzle, (char map_colours), (map_colours), 22) \
  SEAM(EngInt8, PuzzlesGetNextBallType, (char remove, char complain), (remove, complain), -1, 22) \
  SEAM(char, PuzzlesGetBallLaunchInfo, (char query_only), (query_only), 0, 22) \
  SEAM_VOID(PuzzlesSaveBallLaunchInfo, (), (), 22) \
  SEAM_VOID(PuzzlesTestingDone, (), (), 22) \
  /* Puzzle files and the built-in puzzles' lists by difficulty (type is a GameType). */ \
  SEAM(char, PuzzlesLoadFromFile, (int type, const char* name), (type, name), 0, 22) \
  SEAM(int, PuzzlesDiffListCount, (int difficulty), (difficulty), 0, 22) \
  SEAM(const char*, PuzzlesDiffListName, (int difficulty, int index), (difficulty, index), nullptr, 22) \
  /* Player files and countries. */ \
  SEAM_VOID(UserInfoTakeOverLastPlayersOptions, (), (), 23) \
  SEAM(char, CountrySetupModule, \
       (char high_res, char free_when_done, void* on_continue_cb, void* context, float border_y1, float border_y2), \
       (high_res, free_when_done, on_continue_cb, context, border_y1, border_y2), 1, 23) \
  SEAM(char, CountryCreateGraphics, (), (), 1, 23) \
  SEAM_VOID(CountryDestroyGraphics, (), (), 23) \
  /* Sounds, saving to be resumed and undo. */ \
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
  /* The toolkit's root object. */ \
  SEAM(MWin*, GameGetMWin, (), (), nullptr, 25) \
  /* The set-up screen's score box: check the finished game's score (sets mc_check_game_over_score). */ \
  SEAM_VOID(SetupScreenCheckGameOverScore, (), (), 29) \
  /* The player screens: the load-player screen's clean-up. */ \
  SEAM_VOID(UserLoadCleanup, (), (), 30)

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

// Calls `cb(name, issue, context)` for every entry still at its default and
// returns how many there were.
int GameSeamsListDefaults(void (*cb)(const char* name, int issue, void* context), void* context);

#endif
