#include "Main.h"

#include <errno.h>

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
QuobeScreens screens(&mwin);
EngTexture mac_win_corner_tex;
Program* main_program = nullptr;
UserClass* g_user = nullptr;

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
  switch (link) {
    case RESOLUTION_LINK_HOME_PAGE:
      return VARIOUS_BRENK_GAMES_SITE "/quobe/index.html";
    case RESOLUTION_LINK_FORUM:
      return VARIOUS_BRENK_GAMES_SITE "/quobe/forum/index.html";
  }
  return nullptr;
}

// ---- Start-up -----------------------------------------------------------------------

static bool main_settings_set_up = false;
static char main_settings_result = 0;

// ---- The toolkit's calls, on the one toolkit root --------------------------------------

static MWin* MainGetMWin() { return &mwin; }
static char MainMWinProcessInput(MWin* toolkit, EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) {
  return toolkit ? toolkit->ProcessInput(type, p1, p2) : 0;
}
static void MainMWinRenderMain(MWin* toolkit) {
  if (toolkit) toolkit->RenderMain();
}
static void MainMWinRenderPopups(MWin* toolkit) {
  if (toolkit) toolkit->RenderPopups();
}
static void MainMWinSetDisabledTextAlpha(MWin* toolkit, float alpha) {
  if (!toolkit) return;
  _MWinSettings settings;
  toolkit->GetSettings(&settings);
  settings.disabled_text_alpha = alpha;
  toolkit->SetSettings(&settings);
}
static void MainMWinCreateGraphicsObjects(MWin* toolkit) {
  if (toolkit) toolkit->CreateGraphicsObjects();
}
static void MainMWinDestroyGraphicsObjects(MWin* toolkit) {
  if (toolkit) toolkit->DestroyGraphicsObjects();
}
static void MainMWinDestroy(MWin* toolkit) {
  if (toolkit) toolkit->Destroy();
}
static MWinFonts* MainMWinGetFonts(MWin* toolkit) { return toolkit ? toolkit->GetFonts() : nullptr; }
static void MainMWinPopupCloseCollection(MWin* toolkit) {
  if (toolkit) toolkit->PopupCloseCollection();
}

static char MainMWinAreScreensOn(MWin* toolkit) { return toolkit ? toolkit->AreScreensOn() : 0; }
static char MainMWinFontsAddUserFontPointer(MWinFonts* fonts, const char* id, EngFont* font) {
  return (fonts && fonts->AddUserFontPointer(id, font) >= 0) ? 1 : 0;
}
static char MainMWinPopupSetupTexturesAndFonts(MWin* toolkit, const char* box_texbut, const char* title_texbut,
                                               const char* title_font, const char* button_texbut,
                                               const char* button_font, float f1, float f2, float f3, float f4,
                                               float f5, float f6, float f7, float f8, float f9, float f10, float f11,
                                               float f12, int title_align) {
  if (!toolkit) return 0;
  toolkit->PopupSetupTexturesAndFonts(box_texbut, title_texbut, title_font, button_texbut, button_font, f1, f2, f3, f4,
                                      f5, f6, f7, f8, f9, f10, f11, f12, static_cast<MWinTextAlign>(title_align));
  return 1;
}

// ---- The screen manager's calls (a null screen set does nothing) -------------------------

static char MainMWinScreensSetupAllScreens(MWinScreens* screens) { return screens ? screens->SetupAllScreens() : 0; }
static void MainMWinScreensTick(MWinScreens* screens) {
  if (screens) screens->Tick();
}
static void MainMWinScreensRender(MWinScreens* screens, int stage) {
  if (screens) screens->Render(static_cast<MWinRenderStage>(stage));
}
static void MainMWinScreensRemoveAllScreens(MWinScreens* screens) {
  if (screens) screens->RemoveAllScreens();
}
static void MainMWinScreensReloadCurrentScreen(MWinScreens* screens) {
  if (screens) screens->ReloadCurrentScreen();
}
static void MainMWinScreensStart(MWinScreens* screens, char turn_on_mode, char fade_out, char fade_in) {
  if (screens) screens->Start(turn_on_mode, fade_out, fade_in);
}
static void MainMWinScreensStartScreen(MWinScreens* screens, euint id, char turn_on_mode) {
  if (screens) screens->StartScreen(id, turn_on_mode);
}
static void MainMWinScreensEnd(MWinScreens* screens, char turn_off_mode) {
  if (screens) screens->End(turn_off_mode);
}
static void MainMWinScreensGotoScreen(MWinScreens* screens, euint id, void* parameter) {
  if (screens) screens->GotoScreen(id, parameter);
}
static euint MainMWinScreensGetCurrentScreen(MWinScreens* screens) { return screens ? screens->GetCurrentScreen() : 0; }
static char MainMWinScreensAreOn(MWinScreens* screens) { return screens ? screens->AreOn() : 0; }

// The online scores' messages, on the toolkit's popups.
static char MainScoresPopupMessage(MWin* toolkit, const char* title, const char* text) {
  if (!toolkit) return 0;
  return title ? toolkit->PopupMessage(title, text) : toolkit->PopupMessage(text);
}
static void MainScoresPopupRemoveMessageAfterTime(MWin* toolkit, double seconds) {
  if (toolkit) toolkit->PopupRemoveMessageAfterTime(seconds);
}

// ---- The player's place in the online lists during play ------------------------------------

// The game's one place object, made on first use.
static ScoresInGameScores* MainGetInGameScores() {
  static ScoresInGameScores* place = new ScoresInGameScores();
  return place;
}
static void MainInGameScoresClear(ScoresInGameScores* place) {
  if (place) place->Clear();
}
static char MainInGameScoresSetup(ScoresInGameScores* place, int program, EngUInt16 game_version, EngInt32 max_scores,
                                  EngUInt32 set, EngUInt32 refresh_minutes, char all_caps, char long_text) {
  return place ? place->Setup(static_cast<ScoresProgram>(program), game_version, max_scores, set, nullptr,
                              refresh_minutes, all_caps, long_text)
               : 0;
}
static void MainInGameScoresSetupUpdateTime(ScoresInGameScores* place, double time, char due) {
  if (place) place->SetupUpdateTime(time, due);
}
static char MainInGameScoresTick(ScoresInGameScores* place, EngInt32 score) { return place ? place->Tick(score) : 0; }
static char MainInGameScoresCalcPlace(ScoresInGameScores* place, EngInt32 score, char flag) {
  return place ? place->CalcPlaceInOnlineScoresList(score, flag) : 0;
}
static EngInt32 MainInGameScoresGetPlace(ScoresInGameScores* place) {
  return place ? place->GetPlace() : SCORES_IN_GAME_PLACE_UNKNOWN;
}
static const char* MainInGameScoresGetPositionText(ScoresInGameScores* place) {
  return place ? place->GetPositionText() : "";
}

void MainInstallSeams() {
  // Each module that provides calls of the registry installs them here,
  // before anything else of the game runs.
  QuobeInstallSeams();
  TickInstallSeams();
  LevelsInstallSeams();
  LevelsRenderInstallSeams();
  PuzzlesInstallSeams();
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
  SaveGameInstallSeams();
  ScoresInstallSeams();
  game_seams.SplashSetup = SplashSetup;
  game_seams.SplashStart = SplashStart;
  game_seams.SplashCreateGraphics = SplashCreateGraphics;
  game_seams.SplashDestroyGraphics = SplashDestroyGraphics;
  game_seams.SplashTick = SplashTick;
  game_seams.SplashRender = SplashRender;
  game_seams.SplashIsOn = SplashIsOn;
  // The online scores: the countries of list entries, the platform
  // letters, the submission's messages.
  ScoresHooks scores_hooks = {};
  scores_hooks.country_num_from_code = CountryGetCountryNumFromCode;
  scores_hooks.platform_is_valid = PlatformIsPlatformValid;
  scores_hooks.platform_current = PlatformGetCurrentPlatform;
  scores_hooks.popup_message = MainScoresPopupMessage;
  scores_hooks.popup_remove_message_after_time = MainScoresPopupRemoveMessageAfterTime;
  ScoresInstallHooks(&scores_hooks);
  game_seams.QuobeGetInGameScores = MainGetInGameScores;
  game_seams.ScoresInGameScoresClear = MainInGameScoresClear;
  game_seams.ScoresInGameScoresSetup = MainInGameScoresSetup;
  game_seams.ScoresInGameScoresSetupUpdateTime = MainInGameScoresSetupUpdateTime;
  game_seams.ScoresInGameScoresTick = MainInGameScoresTick;
  game_seams.ScoresInGameScoresCalcPlace = MainInGameScoresCalcPlace;
  game_seams.ScoresInGameScoresGetPlace = MainInGameScoresGetPlace;
  game_seams.ScoresInGameScoresGetPositionText = MainInGameScoresGetPositionText;
  game_seams.GameGetPlayerFileName = GameGetPlayerFileName;
  game_seams.GameGetMWin = MainGetMWin;
  game_seams.MWinProcessInput = MainMWinProcessInput;
  game_seams.MWinRenderMain = MainMWinRenderMain;
  game_seams.MWinRenderPopups = MainMWinRenderPopups;
  game_seams.MWinSetDisabledTextAlpha = MainMWinSetDisabledTextAlpha;
  game_seams.MWinCreateGraphicsObjects = MainMWinCreateGraphicsObjects;
  game_seams.MWinDestroyGraphicsObjects = MainMWinDestroyGraphicsObjects;
  game_seams.MWinDestroy = MainMWinDestroy;
  game_seams.MWinGetFonts = MainMWinGetFonts;
  game_seams.MWinPopupCloseCollection = MainMWinPopupCloseCollection;
  game_seams.MWinAreScreensOn = MainMWinAreScreensOn;
  game_seams.MWinFontsAddUserFontPointer = MainMWinFontsAddUserFontPointer;
  game_seams.MWinPopupSetupTexturesAndFonts = MainMWinPopupSetupTexturesAndFonts;
  game_seams.MWinScreensSetupAllScreens = MainMWinScreensSetupAllScreens;
  game_seams.MWinScreensTick = MainMWinScreensTick;
  game_seams.MWinScreensRender = MainMWinScreensRender;
  game_seams.MWinScreensRemoveAllScreens = MainMWinScreensRemoveAllScreens;
  game_seams.MWinScreensReloadCurrentScreen = MainMWinScreensReloadCurrentScreen;
  game_seams.MWinScreensStart = MainMWinScreensStart;
  game_seams.MWinScreensStartScreen = MainMWinScreensStartScreen;
  game_seams.MWinScreensEnd = MainMWinScreensEnd;
  game_seams.MWinScreensGotoScreen = MainMWinScreensGotoScreen;
  game_seams.MWinScreensGetCurrentScreen = MainMWinScreensGetCurrentScreen;
  game_seams.MWinScreensAreOn = MainMWinScreensAreOn;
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
  main_settings_set_up = true;
  MainInstallSeams();
  EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
  PrefFolderMoveOldFolderIfExistsToApplicationSupportFolder_LINUX("Quobe");
  // The data folder is taken for this process before anything in it is
  // written (the log begins afresh below): a second copy of the game leaves
  // the first one's files as they are.
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  const PrefFolderLockResult lock = PrefFolderLockMainFolder(MAIN_LOCK_FILE);
  if (lock == PF_LOCK_HELD_ELSEWHERE) {
    std::string text = std::string(MainGetGameName()) + " is already running.";
    DebugErrorQuickAlt(ENG_FUNC, "%s", text.c_str());
    EngMiscShowPopupMessage(ENG_POPUP_INFORMATION, text.c_str(), nullptr);
    main_settings_result = 0;
    return 0;
  }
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
  main_startup_settings.show_dialog = resolution.show_startup_dialog;
  main_startup_settings.game_version = resolution.game_version;
  main_settings_result = 1;
  return 1;
}

void MainResetSettingsSetupForTests() { main_settings_set_up = false; }

char MainIsStartupDialogNeeded(const MainStartupSettings* found) {
  if (!found || !found->loaded) return 1;
  if (found->show_dialog != 0) return 1;
  return found->game_version != MAIN_GAME_VERSION ? 1 : 0;
}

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
  if (!main_program) return;
  main_program->Exit(1);
  delete main_program;
  main_program = nullptr;
}

// ---- Accessors ----------------------------------------------------------------------

UserClass* GameGetUser() {
  DebugAssertAlt(g_user != nullptr, ENG_FUNC, "No user object");
  return g_user;
}
MWinScreens* GameGetScreens() { return &screens; }
EngFont* GameGetFont() { return &ft_font; }
UserOptions* GameGetUserOptions() { return &options; }
MWin* GameGetMWin() { return game_seams.GameGetMWin(); }
