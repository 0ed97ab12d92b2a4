#include "User.h"

#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"

UserClass::UserClass(Game* game_context, const char* label_text, char remember_last_player)
    : game(game_context), label(nullptr), info(nullptr), loaded(0), remember(remember_last_player) {
  if (label_text) {
    if (!EngMiscIsStringAlphaNumeric(label_text, 0, 0, 0, 0)) {
      DebugAssertAlt(0, ENG_FUNC, "%s", DebugGetStringFromErrorNumber('BAPA'));
      return;
    }
    label = EngMallocStringFromString(label_text, 1, "UserClass label");
    if (!label) {
      DebugAssertAlt(0, ENG_FUNC, "%s", DebugGetStringFromErrorNumber('OMEM'));
      return;
    }
  }
  info = static_cast<UserInfo*>(EngMalloc(sizeof(UserInfo), "UserClass info", 1));
  DebugAssertAlt(info != nullptr, ENG_FUNC, "No memory for user");
}

UserClass::~UserClass() {
  if (info) {
    memset(info, 0, sizeof(*info));
    EngFree(info, 1, "UserClass info");
    info = nullptr;
  }
  if (label) {
    EngFree(label, 1, "UserClass label");
    label = nullptr;
  }
}

void UserClass::Unload() {
  if (info) memset(info, 0, sizeof(*info));
  loaded = 0;
}
