// The game's look on its own toolkit root `mwin`, once per test program,
// without a display: the game's settings, pictures and text styles, with a
// font that measures but draws nothing standing in as the game's font (the
// toolkit root lives as long as the program and its registries keep what
// is added to them).
#ifndef HEADLESS_LOOK_H
#define HEADLESS_LOOK_H

#include <gtest/gtest.h>
#include <unistd.h>

#include "MWin.h"
#include "MWinFonts.h"
#include "MWinTestSupport.h"
#include "Main.h"
#include "QuobeMWin.h"

namespace gametest {

inline void SetUpGameLookOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  static mwintest::FakeFont font(10, 20);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  // The atlas is found in the resources folder, as at the game's start.
  ASSERT_EQ(chdir(QUOBE_RESOURCES_DIR), 0);
  QuobeMWinSetMWinSettings(&mwin);
  QuobeMWinSetupTexturesAndTexButs(&mwin);
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_GE(mwin.GetFonts()->AddUserFontPointer(QUOBE_MWIN_FONT_ID, font.Get()), 0);
  QuobeMWinAddFirstUserFontsStylesToFont(&mwin, 0);
}

}  // namespace gametest

#endif
