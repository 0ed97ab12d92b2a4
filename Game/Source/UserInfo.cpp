#include "UserInfo.h"

#include <cstring>

#include "EngDebug.h"
#include "GameSeams.h"

UserOptions options;

void UserInfoSetDefaultOptions(UserOptions* block) {
  if (!block) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  memset(block, 0, sizeof(*block));
  block->version = USER_OPTIONS_VERSION;
  block->chosen_type = 0;
  block->play_type = 0;
  block->difficulty[0] = 1;
  block->difficulty[1] = 1;
  block->difficulty[2] = 1;
  block->difficulty[3] = 0;
  block->arcade_start_level = 0;
  for (int i = 0; i < 4; i++) block->speed[i] = 2;
  block->game_effects = 3;
  block->menu_effects = 3;
  block->power = 0;
  block->sensitivity = 4;
  block->sound_volume = 7;
  block->play_music_volume = 0;
  block->menu_music_volume = 7;
  block->music_position = 0;
  block->game_over_music_volume = 7;
  block->auto_submit_asked = 0;
  block->auto_submit = -1;
  block->online_scores = 1;
  block->scores_range = 1;
  block->always_load = 0;
  block->online_position = 0;
  block->ad_num = 0;
  block->strategic_start_level = 0;
}

void UserInfoSetDefaultOptionsCB(Game*, UserInfo* record) {
  UserInfoSetDefaultOptions(&options);
  if (!record) return;
  record->load_count = 0;
  UserInfoSetDefaultOptions(&record->options);
}

void UserInfoGameBeingInitialised() {
  UserInfoSetDefaultOptions(&options);
  game_seams.UserInfoTakeOverLastPlayersOptions();
}
