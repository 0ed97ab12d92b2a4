#include "QuobeMWin.h"

#include "EngDebug.h"
#include "EngFont.h"

char QuobeMWinCreateFontApart(int font_num, const char* file, EngFont* font) {
  if (!file || !font || !file[0]) return 0;
  if (font_num != 0) {
    DebugErrorAlt(ENG_FUNC, "Bad font number %d", font_num);
    return 0;
  }
  // Cells grow by a margin of 2 on every side plus 7 across and 6 down, for
  // the shadow (offset 7, 6) and the two blur passes.
  _EngFontCreationEffects effects = {};
  effects.border = 2;
  effects.shadow_dx = 7;
  effects.shadow_dy = 6;
  effects.shadow_level_0 = 0.0f;
  effects.shadow_level_1 = 0.766549f;
  effects.blur_passes_0 = 3;
  effects.blur_passes_1 = 2;
  font->SetCreationEffects(&effects);
  if (!font->CreateFromFontFile(file, 1, 144, 32, 32, 254, nullptr, 0, 0.160404f, 0.204889f, 1.000135f, 6.747f, 0.0f,
                                0.0f, 0.0f, 0.0f, 1)) {
    DebugErrorAlt(ENG_FUNC, "EngFont::Create failed <Main>");
    return 0;
  }
  return 1;
}
