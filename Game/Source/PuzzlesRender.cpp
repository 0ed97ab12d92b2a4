// The puzzle editor's drawing: the frame, the bottom panel picture
// "CpBottom.bmp", the grid, the colour palette, the coming balls along
// their path, the cursor and the message; while K is held only the key
// help. The frame and the balls are drawn by the play field's own modules,
// reached through game_seams (BordersRender, RenderDrawAllBalls,
// RenderDrawBall), as is the game's font (GameGetFont).
#include <cstdlib>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Puzzles.h"

// The bottom panel picture.
EngTexture cp_bottom_tex;

namespace {

const char kLeft = 0;
const char kCentre = 1;
const char kRight = 2;
const float kQuarterTurn = 1.5708f;

struct HelpRow {
  float y;
  const char* key;
  const char* what;
};

const HelpRow kEditKeys[] = {
    {30.0f, "Arrows:", "MOVE CURSOR"},
    {70.0f, "Number Keys:", "Set Ball Type"},
    {90.0f, "S:", "Set Stone Ball"},
    {110.0f, "W:", "Set Wildcard Ball"},
    {130.0f, "E:", "Set Exploding Ball (NEXT BALL LIST ONLY)"},
    {170.0f, "DELETE:", "Remove Ball"},
    {210.0f, "TAB:", "Toggle Edit Mode (NEXT BALL LIST ONLY)"},
    {250.0f, "T:", "TEST LEVEL"},
    {270.0f, "ESCAPE:", "RETURN TO EDIT MENU"},
};

const HelpRow kTestKeys[] = {
    {370.0f, "U:", "UNDO LAST SHOT"},
    {410.0f, "RIGHT BUTTON:", "REPLAY BALL FROM LAST TEST RUN (NEXT BALL LIST ONLY)"},
};

// Keys end at x 150 and descriptions start at x 170, so the two columns line up whatever the
// length of the text. The caller has to set the font's colour and scale and prepare it for drawing
// first.
void DrawRows(EngFont* font, const HelpRow* rows, int count) {
  for (int i = 0; i < count; i++) {
    font->DrawStringAlign(150.0f, rows[i].y, kRight, kCentre, rows[i].key, 0);
    font->DrawStringAlign(170.0f, rows[i].y, kLeft, kCentre, rows[i].what, 0);
  }
}

// The early return comes before EngFontPrepareForDrawing, so the prepare and restore calls stay
// paired. The test keys are drawn with a narrower x scale, 0.6 against 0.75, as their table holds
// the longest line.
void RenderHelp() {
  EngFont* font = game_seams.GameGetFont();
  if (!font) return;
  font->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  font->SetScale(0.75f, 1.5f);
  EngFontPrepareForDrawing(1);
  DrawRows(font, kEditKeys, static_cast<int>(sizeof(kEditKeys) / sizeof(kEditKeys[0])));
  font->DrawStringAlign(320.0f, 330.0f, kCentre, kCentre, "TEST MODE KEYS", 0);
  font->SetScale(0.6f, 1.5f);
  DrawRows(font, kTestKeys, static_cast<int>(sizeof(kTestKeys) / sizeof(kTestKeys[0])));
  EngFontRestoreAfterDrawing();
}

// The message fades over its last second; it lasts two.
void RenderMessage() {
  if (!(cp_show_msg > 0.0f)) return;
  // The value falls by 0.5 a second, so eng_main_frames_per_second serves here as the length of a
  // frame in seconds. The countdown runs only when this is called and so stands still while the
  // key help is up.
  cp_show_msg -= 0.5f * eng_main_frames_per_second;
  if (cp_show_msg < 0.0f) cp_show_msg = 0.0f;
  EngFont* font = game_seams.GameGetFont();
  if (!font) return;
  // Full strength down to 0.5, then linear: 0.25 gives 0.5. Colour and alpha are scaled together.
  const float c = cp_show_msg >= 0.5f ? 1.0f : 2.0f * cp_show_msg;
  font->SetColour(c, c, c, c);
  font->SetScale(0.5f, 1.0f);
  EngFontPrepareForDrawing(1);
  font->DrawStringAlign(320.0f, 240.0f, kCentre, kCentre, cp_msg_str, 0);
  EngFontRestoreAfterDrawing();
}

}  // namespace

// Can be called again and again: a picture already loaded is kept. After a failure the editor is
// still drawn, as PuzzlesRender skips the panel while the texture is not ok.
char PuzzlesLoadBottomTexture() {
  if (cp_bottom_tex.IsOk()) return 1;
  if (!cp_bottom_tex.LoadFromFile("CpBottom.bmp", 0, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not load bottom texture");
    return 0;
  }
  return 1;
}

void PuzzlesDestroyGraphics() { cp_bottom_tex.Destroy(); }

void PuzzlesRender() {
  EngDevice* device = eng_main_device;
  if (!device) return;
  if (eng_key_down['K'] >= 2) {
    RenderHelp();
    return;
  }

  game_seams.BordersRender();
  if (cp_bottom_tex.IsOk()) {
    float panel_x = 0.0f, panel_w = 640.0f;
    game_seams.BordersGetBottomPanel(&panel_x, &panel_w);
    cp_bottom_tex.PositionRatioedAndDraw(panel_x, 380.0f, panel_w, 100.0f);
  }
  game_seams.RenderDrawAllBalls();

  device->EnableBlendingType(0);
  // Subtracting 4.5 centres a palette of ten on x 0. With fewer colours the left end stays put:
  // six run from -4.5 to 0.5 spacings.
  for (int i = 0; i < puzzle.num_ball_types && i < QUOBE_NUM_COLOURS; i++)
    game_seams.RenderDrawBall((static_cast<float>(i) - 4.5f) * cp_ball_pos_mult, 0.7f, 0.4f, static_cast<char>(i),
                              0.0f, 0.0f, 0);
  for (int i = 0; i < puzzle.num_next_balls && i < PUZZLE_MAX_NEXT_BALLS; i++)
    game_seams.RenderDrawBall(cp_next_balls_pos[i].x, cp_next_balls_pos[i].y, 0.45f, puzzle.next_balls_types[i],
                              0.0f, kQuarterTurn, 0);
  // A new colour each frame makes the cursor flicker. It comes from rand(), not game_random, so
  // the game's counted number sequence is left alone.
  const char colour = static_cast<char>(rand() % QUOBE_NUM_COLOURS);
  if (cp_mode != 0) {
    // Kept within the 50 slots: a cursor of 50 reads slot 49 instead of running past
    // cp_next_balls_pos.
    const int slot = cp_cur_next_ball < 0 ? 0 : (cp_cur_next_ball >= PUZZLE_MAX_NEXT_BALLS ? 49 : cp_cur_next_ball);
    game_seams.RenderDrawBall(cp_next_balls_pos[slot].x, cp_next_balls_pos[slot].y, 0.2f, colour, 0.0f, 0.0f, 0);
  } else if (QuobeIsCellOnGrid(cp_cur_x, cp_cur_y)) {
    const GridCell& cell = grid[cp_cur_x][cp_cur_y];
    // A cell holds its place for an unmoved grid; grid_pos adds how far the grid has travelled.
    game_seams.RenderDrawBall(cell.x, cell.y + grid_pos, 0.5f, colour, 0.0f, 0.0f, 0);
  }
  device->DisableBlending();

  RenderMessage();
}

void PuzzlesRenderInstallSeams() {
  game_seams.PuzzlesLoadBottomTexture = PuzzlesLoadBottomTexture;
  game_seams.PuzzlesDestroyGraphics = PuzzlesDestroyGraphics;
}
