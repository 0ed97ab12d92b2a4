// The resolution settings module: the program's machine-wide settings
// (display modes, window position, anti-aliasing, vertical sync, texture
// qualities, language, sound and music, the last player, the start-up
// dialog and agreement flags and the date of the last weekly version check)
// in one fixed 412-byte record, `resolution`, kept as "Resolution.dat" in
// the data folder.
//
// The module loads and saves the record, installs defaults, applies the
// record to the engine window's variables and the game's window parameters
// before the window is made, copies the running window's mode back, arms
// the window's full-screen toggle, runs the weekly version check and starts
// the start-up settings dialog. The game configures it once with
// ResolutionSetupModule before anything else; every other operation except
// the defaults refuses to work before that ("Module not setup").
//
// Main thread only.
#ifndef RESOLUTION_H
#define RESOLUTION_H

#include "EngMiscDate.h"
#include "EngTypes.h"

// ---- Types shared with the online services ------------------------------------------
// Product and edition numbers of the update service. The online services'
// updater uses these same types.
#ifndef UPDATER_PROGRAM_TYPES_DEFINED
#define UPDATER_PROGRAM_TYPES_DEFINED
typedef EngInt32 UpdaterProgramName;
typedef EngInt32 UpdaterProgramType;
#endif

// The product number that switches the weekly check off.
#define RESOLUTION_UPDATER_PROGRAM_NO_CHECK 19

// The links of the start-up dialog.
enum ResolutionLinkType : EngInt32 {
  RESOLUTION_LINK_HOME_PAGE = 1,
  RESOLUTION_LINK_FORUM = 2,
};
// Gives the web address of a link, or null when there is none.
typedef const char* (*ResolutionLinkCB)(ResolutionLinkType link);

// Which entries a texture-quality list offers: 0 low and high; 1 low,
// medium and high; 2 low, medium, high and high blurred.
typedef EngInt32 ResolutionTexQualityOptions;

// ---- The record ----------------------------------------------------------------------

#define RESOLUTION_FILE_SIZE 412
#define RESOLUTION_LANGUAGE_SIZE 64
#define RESOLUTION_PLAYER_NAME_SIZE 34
// Largest width or height the record may ask for.
#define RESOLUTION_MAX_SIZE 16384

// The settings record. It is stored field by field at fixed offsets,
// little-endian (ResolutionEncode / ResolutionDecode); the reserved bytes
// are kept so that what a file holds there is written back unchanged.
struct ResolutionSettings {
  float file_version;                               // 0
  float game_version;                               // 4
  EngUInt8 show_startup_dialog;                     // 8
  EngUInt8 reserved_9[3];                           // 9
  EngMiscDate last_weekly_check;                    // 12: year int32, month, day
  EngUInt8 last_weekly_check_reserved[2];           // 18
  EngUInt8 windowed;                                // 20
  EngUInt8 reserved_21[3];                          // 21
  EngInt32 window_x;                                // 24
  EngInt32 window_y;                                // 28
  EngInt32 windowed_width;                          // 32
  EngInt32 windowed_height;                         // 36
  EngInt32 windowed_bits;                           // 40
  EngInt32 fullscreen_width;                        // 44
  EngInt32 fullscreen_height;                       // 48
  EngInt32 fullscreen_bits;                         // 52
  EngInt32 fullscreen_refresh_rate;                 // 56
  EngInt32 windowed_anti_aliasing;                  // 60
  EngInt32 fullscreen_anti_aliasing;                // 64
  EngUInt8 board_texture_quality;                   // 68
  EngUInt8 card_texture_quality;                    // 69
  char language[RESOLUTION_LANGUAGE_SIZE];          // 70
  EngUInt8 language_chosen;                         // 134
  EngUInt8 reserved_135[6];                         // 135
  EngUInt8 reserved_141[2];                         // 141 (unnamed; kept as read)
  EngUInt8 sounds_on;                               // 143
  EngUInt8 reserved_144[161];                       // 144
  EngUInt8 music_on;                                // 305
  char last_player_name[RESOLUTION_PLAYER_NAME_SIZE];  // 306
  EngUInt8 reserved_340[5];                         // 340
  // The agreement-pending flags, one per edition: edition 0 uses the first
  // (default 1: the agreement is shown until it is accepted), edition 1 the
  // second (default 0).
  EngUInt8 agreement_pending[2];                    // 345, 346
  EngInt8 fullscreen_vsync;                         // 347
  EngInt8 windowed_vsync;                           // 348
  EngUInt8 reserved_349[63];                        // 349
};

// The 412 file bytes of a record, and a record from 412 file bytes.
void ResolutionEncode(const ResolutionSettings* settings, EngUInt8 bytes[RESOLUTION_FILE_SIZE]);
void ResolutionDecode(const EngUInt8 bytes[RESOLUTION_FILE_SIZE], ResolutionSettings* settings);

// The agreement-pending flag of the module's edition, or null for an
// edition that has none.
EngUInt8* ResolutionGetAgreementFlag(ResolutionSettings* settings);

// ---- The module ----------------------------------------------------------------------

#define RESOLUTION_NAME_SIZE 32
#define RESOLUTION_AGREEMENT_FILE_SIZE 128
#define RESOLUTION_LABEL_SIZE 64

struct ResolutionModuleInfo {
  UpdaterProgramName updater_program;  // 0: not set up; 19: no weekly check
  UpdaterProgramType updater_edition;  // also picks the agreement flag
  float game_version;
  float file_version;
  ResolutionLinkCB link_cb;
  char flag_1;
  char music_list;          // the card-texture list serves as music on/off list
  char sound_list;          // the sound on/off list is filled
  char board_texture_list;  // the board-texture list is shown
  char card_texture_list;   // the card-texture list is shown
  char name_1[RESOLUTION_NAME_SIZE];
  char name_2[RESOLUTION_NAME_SIZE];
  // The agreement text, relative to the resources folder ("": none).
  char agreement_file[RESOLUTION_AGREEMENT_FILE_SIZE];
  char dialog_file[RESOLUTION_NAME_SIZE];    // the dialog's interface file, without ".ui"
  char title_picture[RESOLUTION_NAME_SIZE];  // picture file at the top of the dialog
  char board_texture_label[RESOLUTION_LABEL_SIZE];
  char card_texture_label[RESOLUTION_LABEL_SIZE];
  ResolutionTexQualityOptions board_texture_options;
  ResolutionTexQualityOptions card_texture_options;
};

extern ResolutionSettings resolution;
extern ResolutionModuleInfo res_module_info;
// The settings file's full path, rebuilt before every load, save and dialog.
extern char res_file_str[512];
// The text of the last error popup.
extern char res_err_str[512];

// Stores the configuration (texts copied and cut to their fields; null
// gives ""). 1.
char ResolutionSetupModule(UpdaterProgramName updater_program, UpdaterProgramType updater_edition,
                           float game_version, float file_version, ResolutionLinkCB link_cb, char flag_1,
                           char music_list, char sound_list, char board_texture_list, char card_texture_list,
                           const char* name_1, const char* name_2, const char* agreement_file,
                           const char* dialog_file, const char* title_picture, const char* board_label,
                           const char* card_label, ResolutionTexQualityOptions board_options,
                           ResolutionTexQualityOptions card_options);

// Reads "Resolution.dat" (exactly 412 bytes, first float exactly the file
// version) into the record, puts right what a damaged file could hold and
// applies it: 1. Otherwise installs the defaults without applying them: 0.
char ResolutionLoadSettings();
// Writes the record with the module's game version through a temporary
// file renamed over "Resolution.dat"; a failure keeps the old file and is
// reported by an error popup (kept for after the exit while the graphics
// device exists).
void ResolutionSaveSettings();
// While the game runs (from the end of its start-up to its normal exit)
// every save writes the show-start-up-dialog flag set, whatever the flag
// is in memory, so that a run that ends abnormally shows the dialog at the
// next start; the exit's save, with `keep` 0 again, writes the flag as it
// is. The module's set-up clears it.
void ResolutionKeepStartupDialogFlagOnDisk(char keep);
// The defaults: the desktop's size in full screen, a centred window 80
// pixels smaller than the visible desktop each way. Unlisted bytes keep
// their value.
void ResolutionSetDefaultResolution();
// Applies the record to the engine window's variables and the game's
// window parameters; 0 with "Bad resolution values" when a size or depth is
// not above 0 or a size is above RESOLUTION_MAX_SIZE.
char ResolutionSetSettings();
// In windowed mode cuts the engine's width and height to the visible
// desktop; the record is not changed.
void ResolutionEnsureWindowedModeNotTooBig();
// Copies the running window's mode into the record.
void ResolutionUpdateSettingsFromCurrent();
// Hands the record's windowed and full-screen modes to the main window's
// full-screen toggle (when the window exists).
void ResolutionSetupFullscreenToggleVars();
// Loads, runs the weekly version check with the record's last-check date,
// saves; the updater's result (non-zero: the program must stop).
char ResolutionDoWeeklyVersionCheck();
// Loads and shows the start-up dialog; after Start applies and saves the
// record. 1 Start, -1 ended otherwise, 0 the dialog could not be made.
char ResolutionDoDialog();

// ---- The updater, installed by the online services ----------------------------------
// Until they are installed the weekly check and the dialog's version button
// find nothing (0).
struct ResolutionUpdaterHooks {
  // Checks at most once a week: with a null date 0; when *last_check is
  // later than seven days before today 0 without checking; otherwise stores
  // today's date in *last_check and returns updater(program, version,
  // edition).
  char (*weekly_version_check)(EngMiscDate* last_check, UpdaterProgramName program, float version,
                               UpdaterProgramType edition);
  // Asks the update service; 1 when the player started the download of a
  // newer version (the caller then ends the program quietly), else 0.
  char (*updater)(UpdaterProgramName program, float version, UpdaterProgramType edition);
};
// The online services install their UpdaterDoWeeklyVersionCheck and
// Updater here at start-up, before the module is used; null removes them.
void ResolutionInstallUpdaterHooks(const ResolutionUpdaterHooks* hooks);
// Through the hooks: 0 when none is installed.
char ResolutionRunWeeklyVersionCheckHook(EngMiscDate* last_check, UpdaterProgramName program, float version,
                                         UpdaterProgramType edition);
char ResolutionRunUpdaterHook(UpdaterProgramName program, float version, UpdaterProgramType edition);
// The installed hooks (both null until installed).
const ResolutionUpdaterHooks* ResolutionGetUpdaterHooks();

// Back to the state before ResolutionSetupModule (tests).
void ResolutionResetModuleForTests();

#endif
