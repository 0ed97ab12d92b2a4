// The drawing half of the play field: loading and freeing its pictures, the
// play frame in its order, and the player's place in the online lists shown
// at the top of the screen during play.
#include <cmath>

#include "Borders.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngRandom.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Main.h"
#include "ProgressSounds.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "Render.h"
#include "Scores.h"
#include "ScoresInGameScores.h"
#include "Sound.h"
#include "TexGen.h"
#include "UserInfo.h"

// ---- The online place ---------------------------------------------------------------------

ScoresInGameScores* b_in_game_scores = nullptr;
// Set to 1 once a place is known, and back to 0 when its fade has run out or a game starts or
// resumes.
EngUInt8 b_show_scores_place = 0;
// Rises in half a second, holds four, fades out over two.
EngMiscBlendVar b_show_place_blend_var = {1.0f, 0.0f, 0.0f, 1.0f, 2.0f, 0.5f, 0.0, 4.0, 0.0, 0, 0.0, 0.0f};

namespace {

// The online place's set-up.
const int kScoresProgram = 50;
const EngUInt16 kScoresGameVersion = 240;
const EngInt32 kScoresMax = 100;
const EngUInt32 kScoresRefreshMinutes = 15;

// Loads a picture unless it is loaded already. The play field cannot go on
// without any of its pictures: one that fails to load for the file's sake
// is named by the error popup.
char Load(EngTexture& texture, const char* file, char alpha) {
  // A picture already loaded counts as success, so a repeated QuobeCreateGraphics fetches just
  // what is missing.
  if (texture.IsOk() || texture.LoadFromFile(file, alpha, alpha ? 2 : 0)) return 1;
  EngMainNoteRequiredFileNotLoaded(file);
  return 0;
}

char Fail(const char* message) {
  DebugErrorAlt("char QuobeCreateGraphics()", "%s", message);
  return 0;
}

// The game's one place object, made on first use.
ScoresInGameScores* InGameScores() {
  // The object lives until the program ends; a new game clears it rather than making another.
  static ScoresInGameScores* place = new ScoresInGameScores();
  return place;
}

// The range check guards the index into options.difficulty; a chosen type outside it gives 0.
int ChosenDifficulty() {
  const int type = options.chosen_type;
  if (type < 0 || type >= USER_NUM_GAME_TYPES) return 0;
  return options.difficulty[type];
}

}  // namespace

// ---- Pictures -------------------------------------------------------------------------------

char QuobeCreateGraphics() {
  if (!Load(bottom_tex, "Bottom.jpg", 0)) return Fail("Could not load bottom back texture");
  if (!Load(text_back_tex, "TextBack.bmp", 0)) return Fail("Could not load text back texture");
  if (!Load(box_bg_tex, "BoxBg.png", 1)) return Fail("Could not load box bg texture");
  if (!Load(turret_tex, "Turret.png", 1)) return Fail("Could not load turret texture");
  // Centred on x 0 and reaching from y -0.31 to 0, so the middle of the bottom edge lies at the
  // origin.
  turret_tex.PositionPure(-0.05f, -0.31f, 0.1f, 0.31f);
  if (!Load(turret_end_tex, "TurretEnd.tga", 1)) return Fail("Could not load turret end texture");
  // Turns grid units into the 640 by 480 virtual screen, then takes off half of 32 by 24 to centre
  // the picture. Grid point (0, 1) becomes (320, 480), so the corner would be (304, 468).
  turret_end_tex.PositionRatioed(base_pos.x * 320.0f + 320.0f - 16.0f, base_pos.y * 240.0f + 240.0f - 12.0f, 32.0f,
                                 24.0f);
  // The turret's picture again, but in a texture of its own, because DrawLives moves it for each
  // life and would otherwise upset the turret's placement.
  if (!Load(lives_tex, "Turret.png", 1)) return Fail("Could not load lives texture");
  if (!BordersCreateGraphics()) return 0;

  EngTexture alpha("BallAlpha");
  if (!Load(alpha, "RollAlpha.tga", 1)) return Fail("Could not load ball alpha texture");
  // One flag carries the result through both loops: a failed generation skips all loading, and the
  // first failed load ends it.
  char rolls = TexGenDo();
  for (int c = 0; rolls && c < QUOBE_NUM_COLOURS; c++)
    for (int f = 0; rolls && f < TEXGEN_NUM_FRAMES; f++) rolls = Load(ball_tex[c][f], TexGenGetFilename(c, f), 1);
  // Done before the result is looked at, so the generated files are removed after a failure too.
  TexGenRemoveRunFolder();
  if (!rolls) return Fail("Could not load ball textures");
  static const char* const kSpecials[3] = {"1.tga", "2.tga", "3.tga"};
  for (int i = 0; i < 3; i++) {
    if (special_tex[i].IsOk()) continue;
    if (!Load(special_tex[i], kSpecials[i], 1) ||
        !special_tex[i].CopyAlphaChannelFromAnotherTexture(&alpha, 0, 0, -1, -1, 0, 0, -1, -1))
      return Fail("Could not load special textures");
  }
  // The shared alpha picture is needed just until the special balls have copied from it.
  alpha.Destroy();
  return 1;
}

void QuobeDeleteGraphics() {
  BordersDestroyGraphics();
  EngTexture* pictures[] = {&bottom_tex, &text_back_tex, &box_bg_tex, &turret_tex, &turret_end_tex, &lives_tex};
  for (EngTexture* t : pictures) t->Destroy();
  for (auto& colour : ball_tex)
    for (EngTexture& t : colour) t.Destroy();
  for (EngTexture& t : special_tex) t.Destroy();
}

// ---- The play frame ---------------------------------------------------------------------------

namespace {

void DrawTexts() {
  EngFont* font = GameGetFont();
  // Leaves before the drawing state is prepared, so prepare and restore stay paired.
  if (!font || !font->created) return;
  font->SetColour(0.4786885f, 0.5344262f, 0.5606557f, 1.0f);
  EngFontPrepareForDrawing(1);
  font->SetScale(r_score_sx, 2.0f);
  font->DrawStringAlign(score_bg_xcen, 440.0f, 1, 1, score_str, 0);
  font->SetScale(r_level_sx, 2.0f);
  font->DrawStringAlign(level_bg_xcen, 440.0f, 1, 1, level_str, 0);
  EngFontRestoreAfterDrawing();
  font->SetScale(1.0f, 1.0f);
}

void DrawLives() {
  // Lives count from 1, as RenderGetLifeX is given them; with none left nothing is drawn.
  for (int i = 1; i <= lives; i++) {
    lives_tex.PositionRatioed(RenderGetLifeX(i), 466.0f, 8.0f, 12.0f);
    lives_tex.Draw();
  }
}

// The coming balls of a puzzle, leftwards from the turret; each shrinks
// away over the last half radius before the list's left end.
void DrawComingBalls() {
  if (!PuzzlesUsingNextBalls()) return;
  const int count = PuzzlesNumNextBalls();
  const float b = ball_size;
  const float s = turret_ball_scale;
  const float y = base_pos.y + 1.05f * b;
  for (int i = 0; i < count; i++) {
    // Slots lie one radius apart. The first is at two radii left of the base when s is 0 and at
    // one radius when s is 1, so the list slides right as the turret ball grows.
    const float x = base_pos.x - static_cast<float>(i + 1) * b - (1.0f - s) * b;
    // x falls with each i, so once one ball is past the end the rest are too.
    if (!(x > next_balls_list_xpos)) break;
    float scale = 0.45f;
    const float into_end = x - next_balls_list_xpos;
    // A quarter radius from the end, the factor is 0.5 and the scale 0.225; it reaches 0 at the
    // end itself, so balls don't pop in or out.
    if (into_end < b / 2.0f) scale *= into_end / (b / 2.0f);
    RenderDrawBall(x, y, scale, PuzzlesGetNextBallTypeAt(i), 0.0f, i == 0 ? ENG_MATH_PI / 2.0f : 0.0f, 1);
  }
}

// The next ball at the turret's base, with its own roll and spin; in a
// puzzle it slides there from the list while the turret ball grows.
void DrawNextBall() {
  // Kept between calls so that the motion carries on from frame to frame.
  static float nt_roll = 0.0f;
  static float nt_zrot = 0.0f;
  if (QuobeIsNoBall(next_turret_ball_type)) return;
  const float dt = eng_main_frames_per_second;
  nt_roll += 25.0f * dt;
  // At 25 steps a second a full roll takes 2.8 seconds. The phase must stay below 70, and any
  // overshoot is dropped.
  if (nt_roll >= 69.999f) nt_roll = 0.0f;
  nt_zrot += dt;
  if (nt_zrot >= ENG_MATH_TWO_PI) nt_zrot -= ENG_MATH_TWO_PI;
  const float b = ball_size;
  const float s = turret_ball_scale;
  const char type = next_turret_ball_type;
  if (PuzzlesUsingNextBalls() && s < 1.0f) {
    nt_zrot = ENG_MATH_PI / 4.0f;
    // At s 0 this is the first list slot as it stood at s 1: one radius left, 1.05 radii down,
    // scale 0.45. Halfway the scale is 0.525, and at s 1 it meets the other branch at the base
    // with 0.6. Change these numbers together with DrawComingBalls.
    RenderDrawBall(base_pos.x - (1.0f - s) * b, base_pos.y + 1.05f * b * (1.0f - s), (1.0f - s) * 0.45f + 0.6f * s,
                   type, 0.0f, nt_zrot, 1);
  } else {
    RenderDrawBall(base_pos.x, base_pos.y, 0.6f * s, type, nt_roll, nt_zrot, 1);
  }
}

void DrawTurretBall() {
  if (QuobeIsNoBall(turret_ball_type)) return;
  const float s = turret_ball_scale;
  // Starts at 0.6, the full size of the next ball, and grows to 1; s 0.5 gives 0.8.
  RenderDrawBall(turret_ball_pos.x, turret_ball_pos.y, s < 1.0f ? 0.6f + 0.4f * s : 1.0f, turret_ball_type,
                 turret_ball_roll, turret_zrot + ENG_MATH_PI, 1);
}

}  // namespace

void QuobeRender() {
  EngDevice* device = eng_main_device;
  if (!device) return;
  BordersRender();
  bottom_tex.Draw();
  DrawTexts();
  RenderDrawAllBalls();
  RenderDrawTurret();
  device->EnableBlendingType(0);
  DrawLives();
  // While the levels module is busy the turret stays, but its loaded, next and coming balls are
  // left out.
  if (!LevelsBusy()) {
    DrawComingBalls();
    DrawNextBall();
    DrawTurretBall();
  }
  for (int i = 0; i < num_falling_balls; i++) {
    const FallingBall& ball = falling_balls[i];
    // Falling balls store y without grid_pos, like cells, so the shift is added here.
    RenderDrawBall(ball.x, ball.y + grid_pos, 1.0f, ball.type, ball.roll + grid_roll, ball.spin_angle, 1);
  }
  QuobeRenderScorePlace();
  device->DisableBlending();
  LevelsRender();
}

// ---- The online place -------------------------------------------------------------------------

void QuobeGameStartedOrResumed() {
  b_in_game_scores = InGameScores();
  ScoresInGameScores* place = b_in_game_scores;
  if (place) place->Clear();
  // Hides a place still fading from earlier play.
  b_show_scores_place = 0;
  ScoresExit();
  if (!place) return;
  const EngUInt32 set = ScoresGetSetNum(options.chosen_type, ChosenDifficulty());
  place->Setup(static_cast<ScoresProgram>(kScoresProgram), kScoresGameVersion, kScoresMax, set, nullptr,
               kScoresRefreshMinutes, 1, options.online_position == 0 ? 1 : 0);
  place->SetupUpdateTime(eng_main_current_time.load() + 1.0, 0);
}

void QuobeScoresTick() {
  ScoresInGameScores* place = b_in_game_scores;
  // The place object has just been given the score by Tick, so the calculation is skipped; the
  // flag is then not read.
  if (place && place->Tick(score)) QuobeGetPlaceInOnlineScoresList(1, 1);
  if (b_show_scores_place && EngMiscUpdateBlendVar(&b_show_place_blend_var)) b_show_scores_place = 0;
}

void QuobeGetPlaceInOnlineScoresList(char flag, char skip_calculation) {
  if (options.online_position == 2 || game_type == GT_MY_PUZZLES) return;
  ScoresInGameScores* place = b_in_game_scores;
  if (!place) return;
  if (!skip_calculation && !place->CalcPlaceInOnlineScoresList(score, flag)) return;
  const int p = place->GetPlace();
  // A negative place is not shown, and one already on screen keeps its fade.
  if (p < 0) return;
  EngInt8 a = 0, b = 0;
  float pitch = 1.0f;
  // A better place gives a higher number: place 3 becomes 97. If no tone comes of it, the place is
  // still shown.
  if (ProgressGetNumbersFromRangeOfZeroToOneHundred(100 - p, &a, &b, &pitch, 1)) SoundPlayProgress(a, b, pitch);
  // Starts the fade over, even when a place is already showing.
  EngMiscRestartBlendVar(&b_show_place_blend_var);
  b_show_scores_place = 1;
}

void QuobeRenderScorePlace() {
  ScoresInGameScores* place = b_in_game_scores;
  if (!b_show_scores_place || !place) return;
  // Box and text share this alpha, so they fade together; a blend value of 0.5 gives 0.3.
  const float alpha = 0.6f * b_show_place_blend_var.current;
  box_bg_tex.SetColour(1.0f, 1.0f, 1.0f, alpha);
  if (options.online_position == 0) {
    // Both widths are centred on x 320, where the text is centred: 120 to 520 here, 220 to 420
    // below.
    box_bg_tex.PositionRatioed(120.0f, 0.0f, 400.0f, 40.0f);
  } else {
    box_bg_tex.PositionRatioed(220.0f, 0.0f, 200.0f, 40.0f);
  }
  box_bg_tex.DrawInPartsHorz(6.0f, 0.07f, 1);
  // The colour goes back to opaque before the early return below, so the fade never stays on the
  // texture.
  box_bg_tex.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  EngFont* font = GameGetFont();
  const char* text = place->GetPositionText();
  if (!font || !font->created || !text) return;
  font->SetScale(1.2f, 1.9f);
  font->SetColour(1.0f, 0.9255f, 0.8902f, alpha);
  font->DrawStringAlign(320.0f, 20.0f, 1, 1, text, 1);
  font->SetScale(1.0f, 1.0f);
}

// ---- Seams -------------------------------------------------------------------------------------

void QuobeRenderInstallSeams() {
  game_seams.QuobeScoresTick = QuobeScoresTick;
  game_seams.QuobeGameStartedOrResumed = QuobeGameStartedOrResumed;
  game_seams.QuobeGetPlaceInOnlineScoresList = QuobeGetPlaceInOnlineScoresList;
}
