/*
 * Keeps the game's settings record and answers the picture sets when they ask which image file to
 * load. A name found in the small table becomes the game's own file through the item callback;
 * another name is passed to the extra callback. ModulesSetup has to come before the first request,
 * because the hook refuses to answer without an item callback.
 */
#include "Modules.h"

#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"

UserModule mwm_user_mod = {};
ModulesGetItemFilenameCB mwm_get_item_filename_cb = nullptr;
EngPictureTextureFileOverwriteCB modules_extra_eng_pic_file_overwrite_cb = nullptr;

// The engine's texture file names and their items, compared in this order.
static const struct {
  const char* file;
  ModulesItem item;
} modules_item_files[] = {
    {"BrenkRing.png", MODULES_ITEM_BRENK_RING}, {"BkText.png", MODULES_ITEM_BK_TEXT},
    {"TexEffects1.png", MODULES_ITEM_TEX_EFFECTS_1}, {"Misc.png", MODULES_ITEM_MISC},
    {"MenuBg.jpg", MODULES_ITEM_MENU_BG},
};

char ModulesSetup(const UserModule* record, ModulesGetItemFilenameCB get_item_filename_cb) {
  if (record) {
    mwm_user_mod = *record;
    // Set after the copy, which would otherwise overwrite it with the caller's value.
    mwm_user_mod.setup = 1;
  }
  mwm_get_item_filename_cb = get_item_filename_cb;
  return 1;
}

void ModulesSetEngPictureTextureFileOverwriteCB(EngPictureTextureFileOverwriteCB extra) {
  if (extra) modules_extra_eng_pic_file_overwrite_cb = extra;
  EngPicture_SetTextureFileOverwriteCB(ModulesEngPictureTextureFileOverwriteCB);
}

char ModulesEngPictureTextureFileOverwriteCB(const char* folder, const char* file, char* out, int out_size) {
  if (!mwm_get_item_filename_cb) {
    DebugErrorAlt(ENG_FUNC, "CBs not setup");
    return 0;
  }
  if (!file || !out || out_size <= 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  for (const auto& entry : modules_item_files) {
    if (strcmp(file, entry.file) != 0) continue;
    // A null answer gives the empty name, which the picture set reports.
    EngSafeStrcpy(out, mwm_get_item_filename_cb(entry.item), static_cast<size_t>(out_size));
    return 1;
  }
  // An extra callback that returns 0 ends in the same error as having none.
  if (modules_extra_eng_pic_file_overwrite_cb && modules_extra_eng_pic_file_overwrite_cb(folder, file, out, out_size))
    return 1;
  DebugErrorAlt(ENG_FUNC, "Unexpected file <%s>", file);
  return 0;
}
