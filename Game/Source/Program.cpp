#include "Program.h"

#include <cstring>

#include "BenchMarks.h"
#include "Borders.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngSystem_LINUX.h"
#include "EngToolkitHooks.h"
#include "Country.h"
#include "Effects.h"
#include "EngWindow.h"
#include "EngFile.h"
#include "Game.h"
#include "GameSeamsCheck.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinFonts.h"
#include "MWinScreens.h"
#include "Main.h"
#include "Platform.h"
#include "Puzzles.h"
#include "QuobeMWin.h"
#include "QuobeScreens.h"
#include "Quobe.h"
#include "Render.h"
#include "Resolution.h"
#include "SaveGame.h"
#include "Scores.h"
#include "Sound.h"
#include "Splash.h"
#include "User.h"
#include "UserInfo.h"

// ---- The program object: each callback to its game function -------------------------

char Program::InitCB(int argc, char** argv) { return GameInitCB(this, argc, argv); }
char Program::PreCreateWindowCB(EngCreateWindowParms* parms) { return GamePreCreateWindowCB(parms); }
char Program::PreDeviceInitCB() { return GamePre3dInitCB(); }
char Program::PostDeviceInitCB() { return GamePost3dInitCB(); }
char Program::CreateGraphicsObjectsCB() { return GameCreateGraphicsCB(); }
void Program::DestroyGraphicsObjectsCB() { GameDestroyGraphicsCB(); }
char Program::TickCB() { return GameTickCB(); }
void Program::RenderCB() { GameRenderCB(); }
char Program::InputCB(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) {
  return GameInputCB(type, p1, p2);
}
// Orientation changes matter only on handheld layouts, which this desktop
// program never has.
void Program::OrientationChangedCB(EngOrientation) {}
void Program::WindowActivatedCB(char active) { GameWindowActivatedCB(active); }
void Program::WindowResizedCB() { GamePostResolutionChangeCB(); }
void Program::PreDeviceExitCB() { GamePre3dExitCB(); }
void Program::ExitCB() { GamePost3dExitCB(); }

// ---- Helpers -------------------------------------------------------------------------

// Whether the windowing toolkit is on (the menus run).
static char GameIsMWinOn() { return EngToolkitIsOn(GameGetMWin()); }

// ---- Start-up -----------------------------------------------------------------------

char GameSetupAll_Both() {
  delete g_user;
  g_user = new UserClass(nullptr, "Quobe", 1);

  if (!EngLanguagesInitWithCommonTexts(resolution.language, 1)) return 0;
  EngLanguagesInitFinished();

  UserModule user_module;
  memset(&user_module, 0, sizeof(user_module));
  user_module.file_mode = 1;  // encrypted with the player-file key
  user_module.device_choice = 1;
  user_module.delete_user_files_cb = GameDeleteExtraUserFilesCB;
  user_module.delete_user_files_context = nullptr;
  if (!ModulesSetup(&user_module, GameGetModulesItemFilenameCB)) return 0;

  CountrySetupModule(0, 0, nullptr, nullptr, 0.0f, 0.0f);
  UserInfoGameBeingInitialised();
  return 1;
}

static void GameLogBanner() {
  static const char dashes[] = "---------------------------------------------------------------------------";
  static_assert(sizeof(dashes) == 76, "a banner line is 75 dashes");
  DebugPlainText("Quobe! (Daro Version)");
  DebugPlainText("%s", dashes);
  DebugPlainText("Game Version %0.2f", static_cast<double>(MAIN_GAME_VERSION));
  DebugPlainText("File Version %0.2f", static_cast<double>(MAIN_USER_FILE_VERSION));
  DebugPlainText("%s", dashes);
  DebugPlainText("Architecture: Linux - x86-64 [Linux: 0x%x (Lim)]",
                 static_cast<unsigned>(EngMiscGetOsxVersion_LINUX_Limited()));
  DebugPlainText("%s", dashes);
}

char GameInitCB(EngProgram* program, int, char**) {
  BenchMarksNote("init");
  if (!GameSetupAll_Both()) return 0;
  program->SetMainDeviceType(ENG_DEVICE_TYPE_GL);
  GameLogBanner();

  if (ResolutionDoWeeklyVersionCheck()) {
    // The updater has taken over.
    resolution.show_startup_dialog = 1;
    return -1;
  }

  if (MainIsStartupDialogNeeded(&main_startup_settings)) {
    resolution.show_startup_dialog = 1;
    BenchMarksNote("dialog_shown");
    char result = ResolutionDoDialog();
    BenchMarksNote("dialog_closed");
    if (result < 1) return result;
  }

  // On disk the flag stays set until the normal save at exit, whatever
  // saves the run makes before it, so a run that ends abnormally shows the
  // dialog at the next start. In memory it is clear: the dialog was not
  // needed, or the player has just confirmed the settings with Start (the
  // dialog offers no choice of its own about showing itself again, and it
  // reloads the record, whose flag is set on a first run).
  resolution.show_startup_dialog = 0;
  ResolutionUpdateSettingsFromCurrent();
  ResolutionKeepStartupDialogFlagOnDisk(1);
  ResolutionSaveSettings();

  GameAddResolutionToLogfile(0);
  program->SetMainLoopType(ENG_MAIN_LOOP_CONSTANT_FRAME_RATE);
  BenchMarksNote("init_done");
  return 1;
}

void GameAddResolutionToLogfile(int stage) {
  DebugInfo("Res%d: [Windowed: %d  W:%d  H:%d  B:%d  AA:%d]", stage + 1, eng_main_window_windowed,
            eng_main_window_width, eng_main_window_height, eng_main_window_bitdepth, eng_main_window_aa_GL);
}

char GamePreCreateWindowCB(EngCreateWindowParms*) {
  BenchMarksNote("window");
  GameAddResolutionToLogfile(1);
  return 1;
}

// ---- Device start (once, when the device is first made) ----------------------------

void GameSetMWinSettings() {
  MWin* toolkit = GameGetMWin();
  QuobeMWinSetMWinSettings(toolkit);
  _MWinSettings settings;
  toolkit->GetSettings(&settings);
  settings.disabled_text_alpha = 0.3f;
  toolkit->SetSettings(&settings);
  toolkit->PopupSetupTexturesAndFonts("Back1", "Back1", "Main", "Main", "Main", 1.0f, 1.0f, 1.0f, 0.7f, 1.2f, 1.2f,
                                      1.0f, 1.0f, 1.0f, 0.7f, 1.4f, 1.4f, MWIN_TEXT_ALIGN_CENTRE);
}

char GamePre3dInitCB() {
  BenchMarksNote("device_made");
  MWin* toolkit = GameGetMWin();
  GameSetMWinSettings();
  QuobeMWinSetupTexturesAndTexButs(toolkit);
  MWinFonts* fonts = toolkit->GetFonts();
  if (fonts) {
    fonts->AddUserFontPointer("Main", &ft_font);
    QuobeMWinAddFirstUserFontsStylesToFont(toolkit, 0);
  }
  effects.InitVars();
  SoundPre3dInit();
  QuobePre3dInit();
  return 1;
}

void GameSplashDoneCB(void*) {
  BenchMarksNote("splash_done");
  GameStartupEnterMenus();
}

char GamePost3dInitCB() {
  BenchMarksNote("post_device");
  GameAddResolutionToLogfile(2);
  PuzzlesLoadAllPuzzles();
  BenchMarksNote("puzzles_loaded");
  GameGetScreens()->SetupAllScreens();
  BenchMarksNote("screens_set_up");
  if (!SoundInit()) DebugErrorAlt(ENG_FUNC, "Problem loading sounds");
  BenchMarksNote("sounds_loaded");
  GamePostResolutionChangeCB();
  // Everything is set up: nothing may be left unconnected.
  GameCheckSeamsAtStartup();
  SplashSetup("Splash1.jpg", "Splash2.jpg", "Splash3.jpg", "Splash4.jpg", "NormalEffect.png", nullptr, "LogoMono.wav",
              &ft_font, 0.0f, 0.0f, nullptr, nullptr, GameSplashDoneCB, nullptr, 1);
  if (!SplashStart()) GameStartupEnterMenus();
  BenchMarksNote("post_device_done");
  return 1;
}

// ---- Graphics objects (again at every device re-creation) ---------------------------

static char GameCreateFreeTypeFont() {
  EngFontShowCharWarnings(0);
  if (!QuobeMWinCreateFontApart(0, "VeraBd.ttf", &ft_font)) {
    EngMainNoteRequiredFileNotLoaded("VeraBd.ttf");
    DebugErrorAlt(ENG_FUNC, "QuobeMWinCreateFontApart() failed");
    return 0;
  }
  return 1;
}

char GameCreateMenuGraphics(char required) {
  if (!RenderCreateGraphics(required)) return 0;
  PlatformCreateGraphics();
  CountryCreateGraphics();
  if (eng_main_window_windowed) {
    if (!mac_win_corner_tex.IsOk()) mac_win_corner_tex.LoadFromFile("WinCorner.tga", 1, 0);
    // 14 window pixels each way in the lower right corner, placed again
    // whenever the menus' graphics are made, so a resized window keeps it
    // in its corner.
    float w = 14.0f * eng_main_window_x_ratio_inv;
    float h = 14.0f * eng_main_window_y_ratio_inv;
    mac_win_corner_tex.PositionRatioed(640.0f - w, 480.0f - h, w, h);
  }
  return 1;
}

char GameCreateGraphicsCB() {
  BenchMarksNote("graphics");
  SplashCreateGraphics();
  if (!ft_font.created && !GameCreateFreeTypeFont()) return 0;
  effects.CreateGraphics();
  BenchMarksNote("play_graphics");
  if (!QuobeCreateGraphics()) return 0;
  BenchMarksNote("play_graphics_done");
  char toolkit_on = GameIsMWinOn();
  if (eng_main_window) {
    if (toolkit_on) {
      eng_main_window->TurnOnCursor();
    } else {
      eng_main_window->TurnOffCursor();
    }
  }
  if (toolkit_on && !GameCreateMenuGraphics(1)) return 0;
  GameGetMWin()->CreateGraphicsObjects();
  screens.CreateGraphics();
  BenchMarksNote("graphics_done");
  return 1;
}

void GameDestroyGraphicsCB() {
  effects.DestroyGraphics();
  QuobeDeleteGraphics();
  ft_font.Destroy();
  RenderDestroyGraphics();
  mac_win_corner_tex.Destroy();
  screens.DestroyGraphics();
  GameGetMWin()->DestroyGraphicsObjects();
  PlatformDestroyGraphics();
  CountryDestroyGraphics();
  SplashDestroyGraphics();
}

void GamePostResolutionChangeCB() {
  MWin* toolkit = GameGetMWin();
  if (GameIsMWinOn()) GameCreateMenuGraphics(0);
  if (eng_main_device) {
    eng_main_device->UseDepthBuffer(0);
    eng_main_device->PrepareFor2DIfNeeded(1);
  }
  BordersInitSizes();
  LevelsResolutionChanged();
  RenderResolutionChanged();
  if (toolkit->AreScreensOn()) {
    if (EngToolkitPopupIsOn(toolkit)) toolkit->PopupCloseCollection();
    GameGetScreens()->ReloadCurrentScreen();
  }
  ResolutionUpdateSettingsFromCurrent();
  ResolutionSetupFullscreenToggleVars();
}

// ---- Tick, drawing and input ---------------------------------------------------------

char GameTickCB() {
  if (!eng_main_device) return 0;
  if (!eng_main_window) return 1;
  if (GameIsMWinOn()) {
    GameGetScreens()->Tick();
    GameTickMWinOnCB();
  } else {
    GameTickMWinOffCB();
  }
  return 1;
}

void GameRenderCB() {
  if (!eng_main_device || !eng_main_device->BeginRendering()) return;
  if (GameIsMWinOn()) {
    MWin* toolkit = GameGetMWin();
    MWinScreens* screens = GameGetScreens();
    GameRenderMWinBackground();
    GameRenderMWinOnPreMWinCB();
    screens->Render(MWIN_RENDER_STAGE_BEFORE_MAIN);
    toolkit->RenderMain();
    screens->Render(MWIN_RENDER_STAGE_AFTER_MAIN);
    GameRenderMWinOnPostMWinFullVpCB();
    toolkit->RenderPopups();
    screens->Render(MWIN_RENDER_STAGE_AFTER_POPUPS);
  } else {
    GameRenderMWinOffCB();
  }
  eng_main_device->EndRendering();
}

char GameInputCB(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) {
  if (!eng_main_window) return 0;
  // Play of what was asked starts at black: a screen reached or a game type
  // chosen in the meantime would be ended unseen, and the game type chosen
  // would no longer be the one played.
  if (GameIsGameLeavingMenus()) return 1;
  if (GameGetMWin()->ProcessInput(type, p1, p2)) return 1;
  switch (type) {
    case 2:  // press or release
    case 3:  // double click
      return GameMousePressCB(static_cast<char>(p1.i), static_cast<char>(p2.i));
    case 1:  // move
      GameMouseMoveCB(p1.f, p2.f);
      return 0;
    default:
      return 0;
  }
}

void GameWindowActivatedCB(char) {}

// ---- Exit -----------------------------------------------------------------------------

void GamePre3dExitCB() {
  BenchMarksExit();
  // The exit's save writes the start-up dialog's flag as it is in memory;
  // a run that ends through a failure (its graphics not made, a fatal
  // error) leaves it set on disk, so that the next start offers the
  // settings that may have caused it.
  ResolutionKeepStartupDialogFlagOnDisk(EngMainIsRunEndingThroughFailure());
  if (g_user) {
    GameSaveUser(1);
    g_user->Unload();
  }
  PuzzlesDestroyGraphics();
  ScoresExit();
  GameGetScreens()->RemoveAllScreens();
  GameGetMWin()->Destroy();
  SoundExit();
}

void GamePost3dExitCB() {
  delete g_user;
  g_user = nullptr;
  EngLanguagesExit();
}

// ---- Player-profile module callbacks --------------------------------------------------

void GameDeleteExtraUserFilesCB(const char* name, char, void*) {
  // Deleted or reset alike: the player's saved games go, by their exact
  // names (another player whose name begins the same keeps his).
  for (int type = GT_ARCADE; type <= GT_PUZZLE; type++) {
    char ending[32], path[USER_PATH_SIZE];
    if (!SaveGameGetFileEnding(type, 0, ending, sizeof(ending)) || !UserGetUserFileName(name, path, ending)) continue;
    if (EngFileExists(path, 0)) EngFileDelete(path, 1);
  }
}

const char* GameGetPlayerFileName(const char* ending, char* buffer, int size) {
  if (!buffer || size < USER_PATH_SIZE) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  buffer[0] = 0;
  if (!g_user || !g_user->IsLoaded() || !g_user->GetInfo()->name[0]) return nullptr;
  return UserGetUserFileName(g_user->GetInfo()->name, buffer, ending);
}

const char* GameGetModulesItemFilenameCB(ModulesItem item) {
  DebugErrorAlt(ENG_FUNC, "Unexpected item %d", static_cast<int>(item));
  return nullptr;
}
