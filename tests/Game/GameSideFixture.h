// The tests of the game's play side without a display (game flow, frame,
// roll cache, effects, play-field texts): the play rules as they are; the
// game flow, frame, drawing and effects connected for real behind the
// registry and a recorder behind its other entries (the rules' sounds,
// their drawing halves, the menu screens' hooks, the players); the game's
// toolkit root and screen map with the game's look; a sound system that
// plays nothing (the song's volume is kept); no score server (the online
// lists come from caches in the data folder); the player's options at their
// defaults; a data folder of the test's own; a manual engine clock; a
// window whose cursor is recorded; and a level set up in a known state.
#ifndef GAME_SIDE_FIXTURE_H
#define GAME_SIDE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngWindow.h"
#include "SeamRecorder.h"
#include "TestLog.h"

// The window's cursor: "show" / "hide" / "warp x,y", in order.
extern std::vector<std::string> game_side_cursor_events;

class GameSideTest : public testsupport::OwnLogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A level of `playable_width` columns with `rows` rows of `colours`
  // colours, seeded with `seed`.
  void StartLevel(int playable_width, int rows, int colours, unsigned seed = 7);
  // A grown turret ball of colour 0 pointing straight up.
  void ReadyTurret();
  // The engine clock and frame time.
  static void SetTime(double seconds);
  static void SetFrameTime(float seconds);
  // The menus on at screen `id` (the toolkit started), as the game flow
  // turns them on; the menus off again.
  static void StartMenus(euint id);
  static void EndMenus();
  static char ToolkitOn();
  // A window of this size whose cursor moves and showing are recorded.
  void OpenWindow(int width, int height, char windowed);

  std::unique_ptr<EngWindow> window_;
  // The data folder of this test.
  std::string data_folder_;
};

#endif
