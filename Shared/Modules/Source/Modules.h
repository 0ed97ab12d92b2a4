// The modules record and the picture-file hook.
//
// The game hands the player-profile module's settings record to ModulesSetup
// once at set-up, with its item-file-name callback. The picture-file hook
// lets the game choose the image files of the engine's standard pictures:
// installed into the picture sets by ModulesSetEngPictureTextureFileOverwriteCB,
// it maps the engine's own texture file names (exactly, letter case
// included) to the items of the game's callback.
//
// Main thread only.
#ifndef MODULES_H
#define MODULES_H

#include "EngPicture.h"
#include "EngTypes.h"

// The engine's standard pictures whose files the game names.
enum ModulesItem : EngInt32 {
  MODULES_ITEM_BRENK_RING = 10,    // "BrenkRing.png"
  MODULES_ITEM_BK_TEXT = 11,       // "BkText.png"
  MODULES_ITEM_TEX_EFFECTS_1 = 12, // "TexEffects1.png"
  MODULES_ITEM_MISC = 13,          // "Misc.png"
  MODULES_ITEM_MENU_BG = 14,       // "MenuBg.jpg"
};

// The game's item callback: the file name of an item, or null.
typedef const char* (*ModulesGetItemFilenameCB)(ModulesItem item);

// Called after a player's files were deleted (or only reset).
typedef void (*ModulesDeleteUserFilesCB)(const char* name, char reset_only, void* context);
// The player screens' hook for a chosen player, ticks and renders.
typedef void (*ModulesUserScreensCB)(int event, void* context);

// The player-profile module's settings. Only the set-up byte belongs to this
// module; the game fills the other fields and the player-profile module and
// its screens read them. The record is copied whole.
struct UserModule {
  // 1 once ModulesSetup has copied a record.
  char setup;
  // 0 plain player files, 1 encrypted, 2 encrypted with a plain fallback on
  // reading.
  char file_mode;
  // Title: 0 none, 1 texture, 2 picture set.
  char title_kind;
  char title_texture_alpha;
  char title_text_on;
  euint title_text_button_id;
  float title_text_scale[2];
  float title_text_colour[4];
  char background_kind;
  char no_countries;
  char start_screen_splash_picture;
  char start_screen_language_choice;
  char device_choice;
  char lost_files_notice;
  ModulesDeleteUserFilesCB delete_user_files_cb;
  void* delete_user_files_context;
  ModulesUserScreensCB screens_cb;
  void* screens_context;
  float title_size_factors[2];
  float title_area[4];
};

extern UserModule mwm_user_mod;
extern ModulesGetItemFilenameCB mwm_get_item_filename_cb;
// A further picture-file callback, asked for names the hook does not know;
// null unless installed.
extern EngPictureTextureFileOverwriteCB modules_extra_eng_pic_file_overwrite_cb;

// Copies a non-null record whole and sets its set-up byte; stores the
// callback (also a null one). Returns 1.
char ModulesSetup(const UserModule* record, ModulesGetItemFilenameCB get_item_filename_cb);
// Stores `extra` when it is non-null (a null never clears it) and installs
// ModulesEngPictureTextureFileOverwriteCB as the picture sets' file hook.
void ModulesSetEngPictureTextureFileOverwriteCB(EngPictureTextureFileOverwriteCB extra);
// The hook: a known file name gets the game's file for its item in `out`
// (the empty name when the game answers null) and 1; another name goes to
// the extra callback; 0 when nothing answers.
char ModulesEngPictureTextureFileOverwriteCB(const char* folder, const char* file, char* out, int out_size);

#endif
