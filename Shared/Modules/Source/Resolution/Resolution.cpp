/*
 * Keeps one settings record in memory, in a 412-byte file and in the engine's window variables,
 * and moves values between the three. A load goes from file bytes through a scratch buffer and a
 * local record into `resolution`, is put right there and then applied; if any step refuses, the
 * defaults take its place. A save goes the other way through a copy of the record. The module's
 * configuration in `res_module_info` steers this: its program number shows that set-up has run,
 * its file version decides which files are accepted, and its edition picks the agreement flag.
 * Set-up therefore has to come before loading, saving, the dialog or the weekly check.
 */
#include "Resolution.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "PrefFolder.h"
#include "ResolutionDialog_LINUX.h"

ResolutionSettings resolution;
ResolutionModuleInfo res_module_info;
char res_file_str[512];
char res_err_str[512];
// The scratch record a file is read into; copied into `resolution` only
// when it is whole and of the right version.
static EngUInt8 res_temp_resolution[RESOLUTION_FILE_SIZE];

// Filled independently of the set-up: neither ResolutionSetupModule nor the test reset touches
// these hooks, so they can be installed first and stay installed.
static ResolutionUpdaterHooks res_updater_hooks = {nullptr, nullptr};

// Set while the game runs: the file asks for the start-up dialog.
static char res_keep_dialog_flag_on_disk = 0;

// ---- The record's bytes ----------------------------------------------------------------

static void ResPutInt32(EngUInt8* at, EngInt32 value) {
  // Working on the unsigned value makes the shifts well defined for negative numbers too. Low byte
  // first: 412 (0x19C) is stored as 9C 01 00 00, and -1 as four FF bytes, whatever the byte order
  // of the machine.
  EngUInt32 v = static_cast<EngUInt32>(value);
  at[0] = static_cast<EngUInt8>(v);
  at[1] = static_cast<EngUInt8>(v >> 8);
  at[2] = static_cast<EngUInt8>(v >> 16);
  at[3] = static_cast<EngUInt8>(v >> 24);
}

static EngInt32 ResGetInt32(const EngUInt8* at) {
  // Each byte is widened to unsigned before its shift. Left as a promoted int, a top byte of 0x80
  // or more shifted by 24 would run into the sign bit.
  EngUInt32 v = static_cast<EngUInt32>(at[0]) | (static_cast<EngUInt32>(at[1]) << 8) |
                (static_cast<EngUInt32>(at[2]) << 16) | (static_cast<EngUInt32>(at[3]) << 24);
  return static_cast<EngInt32>(v);
}

static void ResPutFloat(EngUInt8* at, float value) {
  EngUInt32 v;
  // The bit pattern is copied, not converted, so a float comes back from the file exactly as it
  // went in. The load's exact comparison of file versions relies on this. 1.0f has the bits
  // 0x3F800000 and is stored as 00 00 80 3F.
  memcpy(&v, &value, sizeof(v));
  ResPutInt32(at, static_cast<EngInt32>(v));
}

static float ResGetFloat(const EngUInt8* at) {
  EngUInt32 v = static_cast<EngUInt32>(ResGetInt32(at));
  float f;
  memcpy(&f, &v, sizeof(f));
  return f;
}

// The offsets are written out by hand because the layout of the struct in memory may contain
// padding, while the file's may not. Every offset is the previous one plus that field's size:
// language at 70 with 64 bytes ends at 134, the player name at 306 with 34 bytes ends at 340, and
// the last block at 349 with 63 bytes ends at 412. A change here needs the same change in
// ResolutionDecode, and a new file version if old files would be misread.
void ResolutionEncode(const ResolutionSettings* s, EngUInt8 b[RESOLUTION_FILE_SIZE]) {
  // The fields below fill all 412 bytes; clearing first means that a gap left by a later change of
  // layout would hold zeros and not stack contents.
  memset(b, 0, RESOLUTION_FILE_SIZE);
  ResPutFloat(b + 0, s->file_version);
  ResPutFloat(b + 4, s->game_version);
  b[8] = s->show_startup_dialog;
  memcpy(b + 9, s->reserved_9, 3);
  ResPutInt32(b + 12, s->last_weekly_check.year);
  b[16] = static_cast<EngUInt8>(s->last_weekly_check.month);
  b[17] = static_cast<EngUInt8>(s->last_weekly_check.day);
  memcpy(b + 18, s->last_weekly_check_reserved, 2);
  b[20] = s->windowed;
  memcpy(b + 21, s->reserved_21, 3);
  ResPutInt32(b + 24, s->window_x);
  ResPutInt32(b + 28, s->window_y);
  ResPutInt32(b + 32, s->windowed_width);
  ResPutInt32(b + 36, s->windowed_height);
  ResPutInt32(b + 40, s->windowed_bits);
  ResPutInt32(b + 44, s->fullscreen_width);
  ResPutInt32(b + 48, s->fullscreen_height);
  ResPutInt32(b + 52, s->fullscreen_bits);
  ResPutInt32(b + 56, s->fullscreen_refresh_rate);
  ResPutInt32(b + 60, s->windowed_anti_aliasing);
  ResPutInt32(b + 64, s->fullscreen_anti_aliasing);
  b[68] = s->board_texture_quality;
  b[69] = s->card_texture_quality;
  memcpy(b + 70, s->language, RESOLUTION_LANGUAGE_SIZE);
  b[134] = s->language_chosen;
  memcpy(b + 135, s->reserved_135, 6);
  memcpy(b + 141, s->reserved_141, 2);
  b[143] = s->sounds_on;
  memcpy(b + 144, s->reserved_144, 161);
  b[305] = s->music_on;
  memcpy(b + 306, s->last_player_name, RESOLUTION_PLAYER_NAME_SIZE);
  memcpy(b + 340, s->reserved_340, 5);
  b[345] = s->agreement_pending[0];
  b[346] = s->agreement_pending[1];
  b[347] = static_cast<EngUInt8>(s->fullscreen_vsync);
  b[348] = static_cast<EngUInt8>(s->windowed_vsync);
  memcpy(b + 349, s->reserved_349, 63);
}

// The mirror of ResolutionEncode. It needs all 412 bytes and judges none of them: the version test
// and the repair of bad values are left to ResolutionLoadSettings, so a record straight from here
// may hold unterminated texts or unknown levels.
void ResolutionDecode(const EngUInt8 b[RESOLUTION_FILE_SIZE], ResolutionSettings* s) {
  s->file_version = ResGetFloat(b + 0);
  s->game_version = ResGetFloat(b + 4);
  s->show_startup_dialog = b[8];
  memcpy(s->reserved_9, b + 9, 3);
  s->last_weekly_check.year = ResGetInt32(b + 12);
  s->last_weekly_check.month = static_cast<EngInt8>(b[16]);
  s->last_weekly_check.day = static_cast<EngInt8>(b[17]);
  memcpy(s->last_weekly_check_reserved, b + 18, 2);
  s->windowed = b[20];
  memcpy(s->reserved_21, b + 21, 3);
  s->window_x = ResGetInt32(b + 24);
  s->window_y = ResGetInt32(b + 28);
  s->windowed_width = ResGetInt32(b + 32);
  s->windowed_height = ResGetInt32(b + 36);
  s->windowed_bits = ResGetInt32(b + 40);
  s->fullscreen_width = ResGetInt32(b + 44);
  s->fullscreen_height = ResGetInt32(b + 48);
  s->fullscreen_bits = ResGetInt32(b + 52);
  s->fullscreen_refresh_rate = ResGetInt32(b + 56);
  s->windowed_anti_aliasing = ResGetInt32(b + 60);
  s->fullscreen_anti_aliasing = ResGetInt32(b + 64);
  s->board_texture_quality = b[68];
  s->card_texture_quality = b[69];
  memcpy(s->language, b + 70, RESOLUTION_LANGUAGE_SIZE);
  s->language_chosen = b[134];
  memcpy(s->reserved_135, b + 135, 6);
  memcpy(s->reserved_141, b + 141, 2);
  s->sounds_on = b[143];
  memcpy(s->reserved_144, b + 144, 161);
  s->music_on = b[305];
  memcpy(s->last_player_name, b + 306, RESOLUTION_PLAYER_NAME_SIZE);
  memcpy(s->reserved_340, b + 340, 5);
  s->agreement_pending[0] = b[345];
  s->agreement_pending[1] = b[346];
  // The cast to a signed byte brings negative values back: -1 is written as 255 and read as -1
  // again.
  s->fullscreen_vsync = static_cast<EngInt8>(b[347]);
  s->windowed_vsync = static_cast<EngInt8>(b[348]);
  memcpy(s->reserved_349, b + 349, 63);
}

// The result points into the record passed in, so writing through it changes that record, and it
// is valid only as long as the record is. The edition comes from the module's configuration, not
// from the record; callers must be ready for null.
EngUInt8* ResolutionGetAgreementFlag(ResolutionSettings* settings) {
  if (!settings) return nullptr;
  if (res_module_info.updater_edition == 0) return &settings->agreement_pending[0];
  if (res_module_info.updater_edition == 1) return &settings->agreement_pending[1];
  return nullptr;
}

// ---- Set-up ----------------------------------------------------------------------------

static char ResolutionIsSetUp() { return res_module_info.updater_program != 0 ? 1 : 0; }

char ResolutionSetupModule(UpdaterProgramName updater_program, UpdaterProgramType updater_edition,
                           float game_version, float file_version, ResolutionLinkCB link_cb, char flag_1,
                           char music_list, char sound_list, char board_texture_list, char card_texture_list,
                           const char* name_1, const char* name_2, const char* agreement_file,
                           const char* dialog_file, const char* title_picture, const char* board_label,
                           const char* card_label, ResolutionTexQualityOptions board_options,
                           ResolutionTexQualityOptions card_options) {
  // Only the configuration is stored; the record `resolution` is left as it is until a load or the
  // defaults fill it. A program number of 0 still counts as not set up, because ResolutionIsSetUp
  // tests nothing else.
  ResolutionModuleInfo& m = res_module_info;
  m.updater_program = updater_program;
  m.updater_edition = updater_edition;
  m.game_version = game_version;
  m.file_version = file_version;
  m.link_cb = link_cb;
  m.flag_1 = flag_1;
  m.music_list = music_list;
  m.sound_list = sound_list;
  m.board_texture_list = board_texture_list;
  m.card_texture_list = card_texture_list;
  EngSafeStrcpy(m.name_1, name_1 ? name_1 : "", sizeof(m.name_1));
  EngSafeStrcpy(m.name_2, name_2 ? name_2 : "", sizeof(m.name_2));
  EngSafeStrcpy(m.agreement_file, agreement_file ? agreement_file : "", sizeof(m.agreement_file));
  EngSafeStrcpy(m.dialog_file, dialog_file ? dialog_file : "", sizeof(m.dialog_file));
  EngSafeStrcpy(m.title_picture, title_picture ? title_picture : "", sizeof(m.title_picture));
  EngSafeStrcpy(m.board_texture_label, board_label ? board_label : "", sizeof(m.board_texture_label));
  EngSafeStrcpy(m.card_texture_label, card_label ? card_label : "", sizeof(m.card_texture_label));
  m.board_texture_options = board_options;
  m.card_texture_options = card_options;
  // A new set-up starts outside the running game, so saves write the dialog flag as it stands
  // until ResolutionKeepStartupDialogFlagOnDisk is called.
  res_keep_dialog_flag_on_disk = 0;
  return 1;
}

void ResolutionResetModuleForTests() {
  memset(&res_module_info, 0, sizeof(res_module_info));
  memset(&resolution, 0, sizeof(resolution));
  res_keep_dialog_flag_on_disk = 0;
  res_file_str[0] = 0;
  res_err_str[0] = 0;
}

static void ResolutionBuildPath() {
  // Built anew on each call, so the path follows whatever main folder PrefFolder reports at that
  // moment. The buffer's size bounds the result, terminator included.
  snprintf(res_file_str, sizeof(res_file_str), "%s%sResolution.dat", PrefFolderGetMainFolder(), "/");
}

// ---- Defaults --------------------------------------------------------------------------

void ResolutionSetDefaultResolution() {
  // The frame and the usable area of the window's screen (the main screen
  // while no window exists).
  int desktop_w = 0, desktop_h = 0, visible_w = 0, visible_h = 0;
  // Each query has its own fallback: without a desktop size 1024 x 768 is assumed, and without a
  // usable area the whole desktop is. If both fail, the window defaults to 944 x 688.
  if (!EngMiscGetDesktopDimensions(nullptr, nullptr, &desktop_w, &desktop_h, 0, 1)) {
    desktop_w = 1024;
    desktop_h = 768;
  }
  if (!EngMiscGetDesktopDimensions(nullptr, nullptr, &visible_w, &visible_h, 1, 1)) {
    visible_w = desktop_w;
    visible_h = desktop_h;
  }

  ResolutionSettings& r = resolution;
  // Both versions come from the module's configuration, so defaults that are saved pass the
  // version test of the next load.
  r.file_version = res_module_info.file_version;
  r.game_version = res_module_info.game_version;
  r.show_startup_dialog = 1;
  memset(r.reserved_9, 0, sizeof(r.reserved_9));
  r.last_weekly_check.year = 0;
  r.last_weekly_check.month = 0;
  r.last_weekly_check.day = 0;
  memset(r.last_weekly_check_reserved, 0, sizeof(r.last_weekly_check_reserved));
  r.windowed = 0;
  memset(r.reserved_21, 0, sizeof(r.reserved_21));
  // -1 in both coordinates marks that no position has been chosen; ResolutionPutRightLoadedRecord
  // leaves this pair alone and does not look for it on a screen.
  r.window_x = -1;
  r.window_y = -1;
  // On a 1920 x 1080 desktop with a usable height of 1040 this gives a window of 1840 x 960, while
  // full screen below takes the whole 1920 x 1080.
  r.windowed_width = visible_w - 80;
  r.windowed_height = visible_h - 80;
  r.windowed_bits = 32;
  r.fullscreen_width = desktop_w;
  r.fullscreen_height = desktop_h;
  r.fullscreen_bits = 32;
  r.fullscreen_refresh_rate = 60;
  r.windowed_anti_aliasing = 0;
  r.fullscreen_anti_aliasing = 0;
  r.board_texture_quality = 1;
  r.card_texture_quality = 1;
  EngSafeStrcpy(r.language, "English", sizeof(r.language));
  r.language_chosen = 1;
  memset(r.reserved_135, 0, sizeof(r.reserved_135));
  // Bytes 141 and 142 are not part of the defaults: they keep their value.
  r.sounds_on = 1;
  memset(r.reserved_144, 0, sizeof(r.reserved_144));
  r.music_on = 1;
  EngSafeStrcpy(r.last_player_name, "", sizeof(r.last_player_name));
  memset(r.reserved_340, 0, sizeof(r.reserved_340));
  r.agreement_pending[0] = 1;
  r.agreement_pending[1] = 0;
  r.fullscreen_vsync = 0;
  r.windowed_vsync = 0;
  memset(r.reserved_349, 0, sizeof(r.reserved_349));
}

// ---- Load ------------------------------------------------------------------------------

static char ResolutionIsAntiAliasingValid(EngInt32 samples) {
  return samples == 0 || samples == 2 || samples == 4 || samples == 8;
}

// A file can hold anything: texts without their terminator, flags and
// levels the program does not know, a window left on a screen that is gone.
static void ResolutionPutRightLoadedRecord() {
  // Runs on the live record before it is applied, so that the engine never receives the values
  // replaced here. Sizes and colour depths are not repaired: ResolutionSetSettings refuses them,
  // and the load then falls back to the defaults.
  ResolutionSettings& r = resolution;
  r.language[RESOLUTION_LANGUAGE_SIZE - 1] = 0;
  r.last_player_name[RESOLUTION_PLAYER_NAME_SIZE - 1] = 0;
  if (r.windowed != 0) r.windowed = 1;
  if (!ResolutionIsAntiAliasingValid(r.windowed_anti_aliasing)) r.windowed_anti_aliasing = 0;
  if (!ResolutionIsAntiAliasingValid(r.fullscreen_anti_aliasing)) r.fullscreen_anti_aliasing = 0;
  // The levels are unsigned bytes, so testing the upper end is enough. The board accepts 0 to 2
  // and the card 0 to 3; anything above becomes 1, the default level.
  if (r.board_texture_quality > 2) r.board_texture_quality = 1;
  if (r.card_texture_quality > 3) r.card_texture_quality = 1;
  // Only the exact pair -1, -1 is exempt. A position such as -1, 200 is a real one, possible with
  // a screen to the left, and is checked like any other. Both coordinates are reset together,
  // since one alone would not read as unset.
  if (!(r.window_x == -1 && r.window_y == -1) && ResolutionIsPointOnAScreen_LINUX(r.window_x, r.window_y) == 0) {
    r.window_x = -1;
    r.window_y = -1;
  }
}

char ResolutionLoadSettings() {
  if (!ResolutionIsSetUp()) {
    DebugErrorAlt(ENG_FUNC, "Module not setup");
    return 0;
  }
  ResolutionBuildPath();
  char copied = 0;
  {
    EngFile file;
    // The directory test comes first, so a folder that bears the file's name is treated like a
    // missing file and leads to the defaults.
    if (!EngFileIsDirectory_LINUX(res_file_str) && file.OpenForReadingIfExists(res_file_str, 0)) {
      // The size is compared before reading, so a file that is cut short or too long is refused as
      // a whole and never decoded in part.
      if (file.GetSize() == RESOLUTION_FILE_SIZE && file.Read(res_temp_resolution, RESOLUTION_FILE_SIZE)) {
        ResolutionSettings loaded;
        ResolutionDecode(res_temp_resolution, &loaded);
        // Decoding into a local record keeps `resolution` untouched until the version matches. The
        // comparison is exact on purpose: another version may have another layout.
        if (loaded.file_version == res_module_info.file_version) {
          resolution = loaded;
          copied = 1;
        }
      }
      file.Close();
    }
  }
  if (copied) {
    ResolutionPutRightLoadedRecord();
    // Applying is also the last check. If it refuses the sizes or depths, the defaults below
    // overwrite the loaded record, except for bytes 141 and 142, which then keep what the file
    // held.
    if (ResolutionSetSettings()) return 1;
  }
  ResolutionSetDefaultResolution();
  return 0;
}

// ---- Save ------------------------------------------------------------------------------

// The save's error popup. While the graphics device is up a popup would end
// the running game, so the error is logged and its popup kept for after
// the exit; otherwise it is shown at once.
static void ResolutionShowSaveError(const char* title) {
  // Callers fill res_err_str first. Title and text go in as arguments and not as the format, so a
  // percent sign in the path is printed as it is.
  DebugErrorAlt(ENG_FUNC, "%s: %s", title, res_err_str);
  char device_up = (eng_main_device && EngDeviceHooksIsCreated(eng_main_device)) ? 1 : 0;
  // Both are needed to postpone the popup: with a device but no main program there is nobody to
  // show it later, so it appears at once.
  if (device_up && eng_main_program) {
    EngMiscSetPopupMessageTexts(ENG_POPUP_ERROR, title, res_err_str);
    eng_main_program->ShowPopupAfterExiting();
    return;
  }
  EngMiscShowPopupMessage(ENG_POPUP_ERROR, title, res_err_str);
}

void ResolutionSaveSettings() {
  if (!ResolutionIsSetUp()) {
    DebugErrorAlt(ENG_FUNC, "Module not setup");
    return;
  }
  // A data folder found read-only at start-up was told once then; the game
  // runs on without saving, and without an error popup at every save.
  if (PrefFolderIsMainFolderReadOnly()) return;
  // Stamped into the live record and not only into the copy, so memory and file agree on which
  // game version saved last.
  resolution.game_version = res_module_info.game_version;
  ResolutionBuildPath();
  ResolutionEnsureWindowedModeNotTooBig();

  // The flag is forced on in a copy. If the player has switched the dialog off, memory keeps 0
  // while the file says 1, and a later save with the keep flag cleared can still write the 0.
  ResolutionSettings saved = resolution;
  if (res_keep_dialog_flag_on_disk) saved.show_startup_dialog = 1;
  EngUInt8 bytes[RESOLUTION_FILE_SIZE];
  ResolutionEncode(&saved, bytes);
  // Written to a temporary file beside it and renamed over it: a failed
  // save leaves the previous settings whole.
  int result = EngFileWriteWholeFile_LINUX(res_file_str, bytes, RESOLUTION_FILE_SIZE);
  // Result 1 is reported as a file that could not be created, any other non-zero result as a
  // failed write. The messages are put together as strings because the path alone can nearly fill
  // res_err_str; the bounded copy then cuts off the end of the text.
  if (result == 1) {
    std::string text = std::string("Could not create file  ") + res_file_str +
                       "  . \n\n Ensure the disk is not full and has writing permission.";
    EngSafeStrcpy(res_err_str, text.c_str(), sizeof(res_err_str));
    ResolutionShowSaveError("Problem Creating to Resolution File");
  } else if (result != 0) {
    std::string text = std::string("Could not write to file  ") + res_file_str + "  .";
    EngSafeStrcpy(res_err_str, text.c_str(), sizeof(res_err_str));
    ResolutionShowSaveError("Problem Writing to Resolution File");
  }
}

void ResolutionKeepStartupDialogFlagOnDisk(char keep) { res_keep_dialog_flag_on_disk = keep ? 1 : 0; }

// ---- Apply and copy back ---------------------------------------------------------------

static char ResolutionIsSizeValid(EngInt32 size) { return size > 0 && size <= RESOLUTION_MAX_SIZE; }

char ResolutionSetSettings() {
  // Both modes are checked, also the one not in use, because ResolutionSetupFullscreenToggleVars
  // hands both to the window. A refusal returns before any engine variable has changed.
  const ResolutionSettings& r = resolution;
  if (!ResolutionIsSizeValid(r.windowed_width) || !ResolutionIsSizeValid(r.windowed_height) ||
      !ResolutionIsSizeValid(r.fullscreen_width) || !ResolutionIsSizeValid(r.fullscreen_height) ||
      r.windowed_bits <= 0 || r.fullscreen_bits <= 0) {
    DebugErrorAlt(ENG_FUNC, "Bad resolution values");
    return 0;
  }
  // Has to be set before ResolutionEnsureWindowedModeNotTooBig runs below, since that method does
  // nothing unless this variable says windowed.
  eng_main_window_windowed = static_cast<char>(r.windowed);
  if (r.windowed) {
    eng_main_window_width = r.windowed_width;
    eng_main_window_height = r.windowed_height;
    eng_main_window_bitdepth = r.windowed_bits;
    eng_main_window_frequency_GL = 0;
    eng_main_window_vsync_type = r.windowed_vsync;
    eng_main_window_aa_GL = r.windowed_anti_aliasing;
  } else {
    eng_main_window_width = r.fullscreen_width;
    eng_main_window_height = r.fullscreen_height;
    eng_main_window_bitdepth = r.fullscreen_bits;
    eng_main_window_frequency_GL = r.fullscreen_refresh_rate;
    eng_main_window_vsync_type = r.fullscreen_vsync;
    eng_main_window_aa_GL = r.fullscreen_anti_aliasing;
  }
  // Comes between filling the engine's variables and copying them to the window parameters, so the
  // parameters get the reduced size. With a usable area of 1920 x 1040, a record of 2500 x 1000
  // opens as 1920 x 1000 and still says 2500.
  ResolutionEnsureWindowedModeNotTooBig();

  EngCreateWindowParms* parms = MainGetCreateWindowParms();
  if (parms) {
    parms->windowed = static_cast<char>(r.windowed);
    // In full screen the parameters keep the position they already had; the record's position
    // belongs to the windowed mode only.
    if (r.windowed) {
      parms->x = r.window_x;
      parms->y = r.window_y;
    }
    parms->width = eng_main_window_width;
    parms->height = eng_main_window_height;
    parms->bits_per_pixel = eng_main_window_bitdepth;
    parms->refresh_rate = eng_main_window_frequency_GL;
    parms->vertical_sync = eng_main_window_vsync_type;
    parms->anti_aliasing = eng_main_window_aa_GL;
  }
  return 1;
}

void ResolutionEnsureWindowedModeNotTooBig() {
  if (!eng_main_window_windowed) return;
  int visible_w = 0, visible_h = 0;
  // If the desktop cannot be measured the size stays as asked; going on with the zeros would
  // shrink the window to nothing. Width and height are cut separately, so the proportions may
  // change.
  if (!EngMiscGetDesktopDimensions(nullptr, nullptr, &visible_w, &visible_h, 1, 1)) return;
  if (eng_main_window_width > visible_w) eng_main_window_width = visible_w;
  if (eng_main_window_height > visible_h) eng_main_window_height = visible_h;
}

void ResolutionUpdateSettingsFromCurrent() {
  // Cutting first means that the reduced size goes into the record here, unlike in
  // ResolutionSetSettings, where the record keeps the larger one.
  ResolutionEnsureWindowedModeNotTooBig();
  ResolutionSettings& r = resolution;
  r.windowed = eng_main_window_windowed ? 1 : 0;
  // Only the fields of the current mode are overwritten. The other mode keeps its last values,
  // which a later full-screen toggle needs.
  if (r.windowed) {
    int x = 0, y = 0;
    // Without a window, or when its position cannot be read, the record keeps the position it had.
    if (eng_main_window && eng_main_window->GetWindowPos(&x, &y)) {
      r.window_x = x;
      r.window_y = y;
    }
    r.windowed_width = eng_main_window_width;
    r.windowed_height = eng_main_window_height;
    r.windowed_bits = eng_main_window_bitdepth;
    r.windowed_vsync = static_cast<EngInt8>(eng_main_window_vsync_type);
    r.windowed_anti_aliasing = eng_main_window_aa_GL;
  } else {
    r.fullscreen_width = eng_main_window_width;
    r.fullscreen_height = eng_main_window_height;
    r.fullscreen_bits = eng_main_window_bitdepth;
    r.fullscreen_refresh_rate = eng_main_window_frequency_GL;
    r.fullscreen_vsync = static_cast<EngInt8>(eng_main_window_vsync_type);
    r.fullscreen_anti_aliasing = eng_main_window_aa_GL;
  }
}

void ResolutionSetupFullscreenToggleVars() {
  if (!eng_main_window) return;
  // The values come from the record and not from the engine's variables, so the record must be up
  // to date before this is called.
  const ResolutionSettings& r = resolution;
  eng_main_window->SetVarsForFullscreenModeToggle(r.windowed_width, r.windowed_height, r.windowed_bits, -1,
                                                  r.window_x, r.window_y, r.fullscreen_width, r.fullscreen_height,
                                                  r.fullscreen_bits, r.fullscreen_refresh_rate);
}

// ---- Weekly check and dialog -----------------------------------------------------------

void ResolutionInstallUpdaterHooks(const ResolutionUpdaterHooks* hooks) {
  if (hooks) {
    // The structure is copied, so the caller's own may go away after the call. Either member may
    // be null; the two functions that run the hooks each test their own.
    res_updater_hooks = *hooks;
  } else {
    res_updater_hooks = ResolutionUpdaterHooks{nullptr, nullptr};
  }
}

const ResolutionUpdaterHooks* ResolutionGetUpdaterHooks() { return &res_updater_hooks; }

char ResolutionRunWeeklyVersionCheckHook(EngMiscDate* last_check, UpdaterProgramName program, float version,
                                         UpdaterProgramType edition) {
  if (!res_updater_hooks.weekly_version_check) return 0;
  return res_updater_hooks.weekly_version_check(last_check, program, version, edition);
}

char ResolutionRunUpdaterHook(UpdaterProgramName program, float version, UpdaterProgramType edition) {
  if (!res_updater_hooks.updater) return 0;
  return res_updater_hooks.updater(program, version, edition);
}

char ResolutionDoWeeklyVersionCheck() {
  // Leaves before loading, so with the check switched off neither the record nor the file is
  // touched.
  if (res_module_info.updater_program == RESOLUTION_UPDATER_PROGRAM_NO_CHECK) return 0;
  if (!ResolutionIsSetUp()) {
    DebugErrorAlt(ENG_FUNC, "Module not setup");
    return 0;
  }
  // The result can be ignored: after a failed load the record holds the defaults, whose last-check
  // date is all zeros.
  ResolutionLoadSettings();
  // The hook gets a pointer into the live record, so a date it stores there is already in place
  // for the save that follows.
  char result = ResolutionRunWeeklyVersionCheckHook(&resolution.last_weekly_check, res_module_info.updater_program,
                                                    res_module_info.game_version, res_module_info.updater_edition);
  // The date of this check is kept even when nothing was found.
  ResolutionSaveSettings();
  return result;
}

char ResolutionDoDialog() {
  if (!ResolutionIsSetUp()) {
    DebugErrorAlt(ENG_FUNC, "Module not setup");
    return 0;
  }
  // Loading builds the path.
  ResolutionLoadSettings();
  char result = ResolutionDoDialog_LINUX();
  // Only a positive result applies and saves. After 0 or -1 nothing is written, and the engine's
  // variables are not set again from the record here.
  if (result > 0) {
    ResolutionSetSettings();
    ResolutionSaveSettings();
  }
  return result;
}
