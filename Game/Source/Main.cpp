/*
 * Owns the game-wide objects and takes the process from its first set-up to a running program
 * object and back to its deletion. MainCreateAndInitMainProgram first runs MainSetupMainSettings,
 * which connects the modules, claims the data folder and loads the settings, and only then makes
 * and initialises the Program. What the settings load found is kept in main_startup_settings,
 * which MainIsStartupDialogNeeded judges later, after the live settings may have changed. The
 * accessors hand out the addresses of the globals, except for the player profile, which is made
 * and deleted during the run.
 */
#include "Main.h"

#include <errno.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "BenchMarks.h"
#include "Borders.h"
#include "Country.h"
#include "Effects.h"
#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngMisc.h"
#include "Game.h"
#include "GameSeams.h"
#include "Levels.h"
#include "MWinFonts.h"
#include "MWinScreens.h"
#include "OnlineSettings.h"
#include "Platform.h"
#include "PrefFolder.h"
#include "Program.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "QuobeSecrets.h"
#include "Render.h"
#include "ScoresHooks.h"
#include "ScoresInGameScores.h"
#include "SaveGame.h"
#include "Scores.h"
#include "Sound.h"
#include "Splash.h"
#include "Tick.h"
#include "User.h"
#include "Various.h"

// ---- Globals, in order --------------------------------------------------------------

MWin mwin(nullptr);
EngFont ft_font;
Effects effects;
// Globals in one source file are constructed in the order they are defined, so mwin has to stay
// above this line, which passes its address to the constructor.
QuobeScreens screens(&mwin);
EngTexture mac_win_corner_tex;
Program* main_program = nullptr;
UserClass* g_user = nullptr;

// Runs while globals are being initialised, before main, so nothing that the start-up code sets up
// later can be relied on here.
static EngCreateWindowParms MainDefaultWindowParms() {
  EngCreateWindowParms parms;
  EngWindowSetDefaultParms(&parms);
  return parms;
}
EngCreateWindowParms main_parms = MainDefaultWindowParms();

MainStartupSettings main_startup_settings = {};

// ---- Identity -----------------------------------------------------------------------

const char* MainGetGameName() { return "Quobe!"; }
const char* MainGetCompactGameName() { return "Quobe"; }
const char* GameGetAccountsProgramName() { return "Quobe"; }
float MainGetGameVersion() { return MAIN_GAME_VERSION; }
float MainGetUserFileVersion() { return MAIN_USER_FILE_VERSION; }
float MainGetResFileVersion() { return MAIN_RES_FILE_VERSION; }
EngCreateWindowParms* MainGetCreateWindowParms() { return &main_parms; }

const char* MainGetResolutionLinkCB(ResolutionLinkType link) {
  const char* path = nullptr;
  switch (link) {
    case RESOLUTION_LINK_HOME_PAGE:
      path = "/quobe/index.html";
      break;
    case RESOLUTION_LINK_FORUM:
      path = "/quobe/forum/index.html";
      break;
  }
  // The site is asked for only when the link is known. The result lies in one static buffer that
  // the next successful call overwrites, so a caller that needs it longer must copy it.
  const char* site = path ? OnlineSettingsGetWebSite() : nullptr;
  if (!site) return nullptr;
  static char main_link_str[VARIOUS_ONLINE_STR_SIZE];
  snprintf(main_link_str, sizeof(main_link_str), "%s%s", site, path);
  return main_link_str;
}

// ---- Start-up -----------------------------------------------------------------------

static bool main_settings_set_up = false;
static char main_settings_result = 0;

// The online scores' messages, on the toolkit's popups.
static char MainScoresPopupMessage(MWin* toolkit, const char* title, const char* text) {
  if (!toolkit) return 0;
  return title ? toolkit->PopupMessage(title, text) : toolkit->PopupMessage(text);
}
static void MainScoresPopupRemoveMessageAfterTime(MWin* toolkit, double seconds) {
  if (toolkit) toolkit->PopupRemoveMessageAfterTime(seconds);
}

void MainInstallSeams() {
  // Each module that provides calls of the registry installs them here,
  // before anything else of the game runs.
  LevelsRenderInstallSeams();
  PuzzlesRenderInstallSeams();
  game_seams.GameGetFont = GameGetFont;
  GameInstallSeams();
  BordersInstallSeams();
  RenderInstallSeams();
  QuobeRenderInstallSeams();
  EffectsInstallSeams();
  QuobeScreensInstallSeams();
  UserInstallSeams();
  SoundInstallSeams();
  // The online scores: the countries of list entries, the platform
  // letters, the submission's messages.
  ScoresHooks scores_hooks = {};
  // The struct starts out zeroed, so a hook that is not assigned here stays null.
  scores_hooks.country_num_from_code = CountryGetCountryNumFromCode;
  scores_hooks.platform_is_valid = PlatformIsPlatformValid;
  scores_hooks.platform_current = PlatformGetCurrentPlatform;
  scores_hooks.popup_message = MainScoresPopupMessage;
  scores_hooks.popup_remove_message_after_time = MainScoresPopupRemoveMessageAfterTime;
  ScoresInstallHooks(&scores_hooks);
  game_seams.GameGetPlayerFileName = GameGetPlayerFileName;
  game_seams.GameGetMWin = GameGetMWin;
}

// Told once at start-up, before any window: the game then runs, and
// nothing tries to save into the folder again.
static void MainTellDataFolderReadOnly() {
  std::string folder = PrefFolderGetMainFolder();
  DebugErrorAlt(ENG_FUNC, "The data folder <%s> cannot be written to: nothing will be saved.", folder.c_str());
  std::string title = std::string(MainGetGameName()) + " cannot save in " + folder;
  EngMiscShowPopupMessage(ENG_POPUP_WARNING, title.c_str(),
                          "The folder cannot be written to. The game will play, but nothing will be kept: scores, "
                          "options and games kept for later are lost when it ends.");
}

char MainSetupMainSettings() {
  if (main_settings_set_up) return main_settings_result;
  // Set before the work starts, so the block is entered once even if something below calls back
  // in; such a call gets the result held so far, which is 0 on a first run.
  main_settings_set_up = true;
  MainInstallSeams();
  EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
  PrefFolderMoveOldFolderIfExistsToApplicationSupportFolder_LINUX("Quobe");
  // The data folder is taken for this process before anything in it is
  // written (the log begins afresh below): a second copy of the game leaves
  // the first one's files as they are.
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  const PrefFolderLockResult lock = PrefFolderLockMainFolder(MAIN_LOCK_FILE);
  // Only a lock held by another copy stops the start. Any other failure to lock is noted in the
  // log and the game goes on. This branch returns before the log file is chosen, so the running
  // copy's log is not begun afresh.
  if (lock == PF_LOCK_HELD_ELSEWHERE) {
    std::string text = std::string(MainGetGameName()) + " is already running.";
    DebugErrorQuickAlt(ENG_FUNC, "%s", text.c_str());
    EngMiscShowPopupMessage(ENG_POPUP_INFORMATION, text.c_str(), nullptr);
    main_settings_result = 0;
    return 0;
  }
  // Copied at once because the log set-up below may change errno. The note itself has to wait
  // until the log file is in place.
  const int lock_error = errno;
  PrefFolderSetDebugLogFile("LogFile.txt");
  if (lock != PF_LOCK_TAKEN)
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "The data folder is not locked (%s)", strerror(lock_error));
  if (!PrefFolderCheckMainFolderWritable()) MainTellDataFolderReadOnly();
  ResolutionSetupModule(2, 0, MAIN_GAME_VERSION, MAIN_RES_FILE_VERSION, MainGetResolutionLinkCB, 0, 1, 1, 0, 0,
                        "Resolution", "LicenseFull", "LicenseWebDaro.txt", "Resolution", "QuobeDaroText.png", nullptr,
                        nullptr, 1, 2);
  // The weekly version check saves the settings, which stamps them with
  // this game version: the start-up dialog decision is taken on what was
  // found here.
  main_startup_settings.loaded = ResolutionLoadSettings();
  // Copied whether or not the load succeeded; MainIsStartupDialogNeeded looks at `loaded` first.
  main_startup_settings.show_dialog = resolution.show_startup_dialog;
  main_startup_settings.game_version = resolution.game_version;
  main_settings_result = 1;
  return 1;
}

// Clears only the flag. The last result and the connected seams stay until the block runs again.
void MainResetSettingsSetupForTests() { main_settings_set_up = false; }

char MainIsStartupDialogNeeded(const MainStartupSettings* found) {
  if (!found || !found->loaded) return 1;
  if (found->show_dialog != 0) return 1;
  // An exact comparison, so a newer stored version brings the dialog up just as an older one does:
  // 2.41 and 2.43 both differ from 2.42.
  return found->game_version != MAIN_GAME_VERSION ? 1 : 0;
}

// Returns 1 only when the main loop may run. Init answers in three ways: above 0 goes on, 0 is a
// failure with exit code -1, and below 0 is an intended stop with exit code 0. After either stop
// the object stays in main_program until MainExitAndDeleteMainProgram frees it; when another copy
// is running it was never made.
char MainCreateAndInitMainProgram(void* app, int argc, char** argv, int* exit_code) {
  if (!MainSetupMainSettings()) {
    // Another copy runs on the data folder: a quiet stop.
    if (exit_code) *exit_code = 0;
    return 0;
  }
  BenchMarksInstall();
  main_program = new Program();
  char result = main_program->Init(app, argc, argv);
  if (result > 0) return 1;
  if (result == 0) {
    DebugErrorAlt(ENG_FUNC, "Init Failed");
    if (exit_code) *exit_code = -1;
    return 0;
  }
  if (exit_code) *exit_code = 0;
  return 0;
}

void MainExitAndDeleteMainProgram(char) {
  // Makes a call without a program, or a second call, do nothing. Below, the pointer stays set
  // during Exit, so code that runs then can still reach the object.
  if (!main_program) return;
  main_program->Exit(1);
  delete main_program;
  main_program = nullptr;
}

// ---- Accessors ----------------------------------------------------------------------

UserClass* GameGetUser() {
  // GameSetupAll_Both replaces this object and GamePost3dExitCB deletes it, so fetch it when
  // needed and do not keep the pointer across those calls.
  DebugAssertAlt(g_user != nullptr, ENG_FUNC, "No user object");
  return g_user;
}
MWinScreens* GameGetScreens() { return &screens; }
// The address of a global, so it is never null, even before GameCreateFreeTypeFont has made the
// font or after GameDestroyGraphicsCB has destroyed it.
EngFont* GameGetFont() { return &ft_font; }
UserOptions* GameGetUserOptions() { return &options; }
MWin* GameGetMWin() { return &mwin; }
