/*
 * Plays the help screen's looping demonstration as a state machine of 31 stages. StartingCB puts
 * it at stage 0, TickCB runs the current stage's step once a tick, and a finished step calls
 * NextStage, which restarts the stage clock and changes the caption. The ball's place and size,
 * the falling height and the spin are file-level values that RunStage moves and DrawStageBalls
 * reads, so a stage's number must keep the same meaning in RunStage, DrawStageBalls and
 * HelpGetStageText. StartingCB borrows the grid aspect and HelpBackCB hands it back.
 */
#include "HelpCC.h"

#include "Effects.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Render.h"

EngInt32 hc_stage = 0;
double hc_time = 0.0;
// y grows downwards: the ball starts low at 0.53 and rises as hc_by falls.
float hc_bx = 0.0f, hc_by = 0.53f, hc_bsc = 1.5f;
float hc_fy = -0.16f;
float hc_save_grid_aspect = 1.0f;
float hc_spin = 0.0f;

namespace {

// Set while the screen holds the grid aspect, so that a reload of the
// screen does not take the demonstration's aspect for the player's.
bool aspect_held = false;
// Handle of the running glow, or -1 for none.
int explosion_glow = -1;
Vector3d glow_pos = {0, 0.53f, 0};

const float kRed[3] = {1, 0, 0};
#define HELP_ASPECT 0.5f
#define HELP_RISE 0.6f

double Now() { return eng_main_current_time.load(); }
float Dt() { return eng_main_frames_per_second; }
double Elapsed() { return Now() - hc_time; }

// Wraps from stage 30 to 0. Setting hc_time here makes the delays in Wait and Rise count from the
// start of their own stage.
void NextStage() {
  hc_stage = hc_stage + 1 >= HELP_NUM_STAGES ? 0 : hc_stage + 1;
  hc_time = Now();
  HelpControlUpdateText();
}

void SetUp() {
  turret_zrot = 0.0f;
  hc_bx = 0.0f;
  hc_by = 0.53f;
  hc_bsc = 1.5f;
  hc_fy = -0.16f;
  NextStage();
}

void Wait(double seconds) {
  if (Elapsed() >= seconds) NextStage();
}

// Takes 1.5 seconds from the full size of 1.5. A stage entered with the size already 0, as stage
// 21 is, ends on its first tick.
void Shrink() {
  hc_bsc -= Dt();
  if (hc_bsc > 0.0f) return;
  hc_bsc = 0.0f;
  NextStage();
}

void Burst(float x, float y, float sx, float sy) {
  Vector3d pos = {x, y, 0};
  Vector3d scale = {sx, sy, 1};
  effects.DoRemove(&pos, &scale, const_cast<float*>(kRed));
}

// After `delay` seconds the ball rises until `top`; true when it got there.
bool Rise(double delay, float top) {
  if (Elapsed() < delay) return false;
  // From 0.53 to a top of 0.01 is 0.52, so about 0.87 seconds at 0.6 per second. The clamp below
  // puts the burst at the same height whatever the tick length.
  hc_by -= HELP_RISE * Dt();
  if (hc_by > top) return false;
  hc_by = top;
  return true;
}

// The ball sinks away while the loose balls fall.
void FallAway() {
  hc_bsc -= 1.5f * Dt();
  if (hc_bsc < 0.0f) hc_bsc = 0.0f;
  hc_fy += 0.5f * Dt();
  // The fall decides when the stage ends: from -0.16 to 1.21 at 0.5 per second takes about 2.7
  // seconds, while the ball has shrunk from 1.5 to nothing after one.
  if (hc_fy < 1.21f) return;
  hc_bsc = 0.0f;
  NextStage();
}

void StopGlow() {
  if (explosion_glow >= 0) effects.StopExplosionBall(explosion_glow);
  explosion_glow = -1;
}

void RunStage() {
  switch (hc_stage) {
    case 0:
    case 5:
    case 14:
    case 24:
      SetUp();
      break;
    case 1:
    case 15:
      if (Rise(1.0, 0.01f)) {
        Burst(hc_bx, hc_by - 0.085f, 3, 3);
        NextStage();
      }
      break;
    case 2:
    case 12:
    case 21:
    case 28:
      Shrink();
      break;
    case 3:
    case 4:
    case 8:
    case 13:
    case 17:
    case 19:
    case 22:
    case 23:
    case 25:
    case 26:
    case 29:
      Wait(1.5);
      break;
    case 6:
      if (Rise(1.5, -0.143f)) {
        Burst(hc_bx + 0.099f, -0.228f, 6, 3);
        NextStage();
      }
      break;
    case 7:
    case 16:
      FallAway();
      break;
    // The bounce. From (-0.24, 0.61) the ball moves left and up equally fast, so it meets the wall
    // at x -0.85 with y near 0; stage 11 turns x round and keeps climbing until y passes -0.279,
    // by then at x of about -0.57.
    case 9:
      turret_zrot = -0.7f;
      hc_bx = -0.24f;
      hc_by = 0.61f;
      hc_bsc = 1.5f;
      hc_fy = -0.16f;
      NextStage();
      break;
    case 10:
      if (Elapsed() < 0.5) break;
      hc_bx -= 0.5f * Dt();
      hc_by -= 0.5f * Dt();
      if (hc_bx < -0.85f) NextStage();
      break;
    case 11:
      hc_bx += 0.5f * Dt();
      hc_by -= 0.5f * Dt();
      if (hc_by < -0.279f) {
        Burst(hc_bx + 0.198f, hc_by - 0.085f, 6, 1.5f);
        NextStage();
      }
      break;
    case 18:
      // SetUp has already moved on to stage 19, so this case runs once per round. The glow starts
      // after it, at the same place where SetUp puts the ball, and stage 20 then carries it along.
      SetUp();
      glow_pos = {0, 0.53f, 0};
      StopGlow();
      explosion_glow = effects.StartExplosionBall(&glow_pos);
      break;
    case 20:
      if (Elapsed() < 1.0) break;
      hc_by -= HELP_RISE * Dt();
      if (hc_by > -0.16f) {
        glow_pos = {hc_bx, hc_by, 0};
        if (explosion_glow >= 0) effects.UpdateExplosionBallPos(explosion_glow, &glow_pos);
        break;
      }
      hc_by = -0.16f;
      StopGlow();
      {
        Vector3d pos = {hc_bx, -0.245f, 0};
        Vector3d scale = {3, 3, 1};
        effects.DoExplosion(&pos, &scale);
      }
      // Zero size hides the exploding ball and, in the same frame, the neighbours drawn with scale
      // kind 1. The stone ball has kind 0 and so stays on show.
      hc_bsc = 0.0f;
      NextStage();
      break;
    case 27:
      if (Rise(1.0, -0.16f)) {
        Burst(hc_bx, -0.245f, 3, 3);
        NextStage();
      }
      break;
    // Going through NextStage rather than setting 0 directly also resets the clock and the
    // caption.
    default:  // 30: round again
      hc_stage = HELP_NUM_STAGES - 1;
      NextStage();
      break;
  }
}

struct Ball {
  char type;
  float x, y;
  int scale;  // 0: 1.5; 1: the demonstration ball's scale; 2: at the falling height
};

void DrawBalls(const Ball* balls, int n) {
  for (int i = 0; i < n; i++) {
    const Ball& b = balls[i];
    RenderDrawBall(b.x, b.scale == 2 ? hc_fy : b.y, b.scale == 1 ? hc_bsc : 1.5f, b.type, 0, 0, 0);
  }
}

#define COUNT(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

// Draws the scene belonging to the stage. Balls of scale kind 1 share hc_bsc with the moving ball,
// so shrinking that one value makes a whole matched group vanish together; kind 2 balls keep size
// 1.5 and drop with hc_fy.
void DrawStageBalls() {
  static const Ball match[] = {{1, -0.198f, -0.33f, 0},
                               {2, 0, -0.33f, 0},
                               {3, 0.198f, -0.33f, 0},
                               {0, -0.099f, -0.16f, 1},
                               {0, 0.099f, -0.16f, 1}};
  static const Ball fall[] = {
      {0, 0, -0.33f, 1}, {0, 0.198f, -0.33f, 1}, {0, 0.396f, -0.33f, 1}, {1, 0.297f, 0, 2}, {2, 0.495f, 0, 2}};
  static const Ball bounce[] = {
      {0, -0.396f, -0.33f, 1}, {0, -0.198f, -0.33f, 1}, {0, 0, -0.33f, 1}, {0, -0.099f, -0.16f, 1}};
  static const Ball stone[] = {
      {0, -0.198f, -0.33f, 1}, {0, 0, -0.33f, 1}, {0, 0.198f, -0.33f, 1}, {0, -0.099f, -0.16f, 1}, {12, 0.099f, 0, 2}};
  static const Ball explode[] = {{0, -0.297f, -0.33f, 0}, {0, -0.099f, -0.33f, 1}, {12, 0.099f, -0.33f, 0},
                                 {3, 0.297f, -0.33f, 0},  {2, -0.396f, -0.16f, 0}, {2, -0.198f, -0.16f, 1},
                                 {4, 0.198f, -0.16f, 1},  {4, 0.396f, -0.16f, 0}};
  static const Ball wild[] = {{0, -0.297f, -0.33f, 1}, {0, -0.099f, -0.33f, 1}, {1, 0.099f, -0.33f, 0},
                              {5, 0.297f, -0.33f, 0},  {2, -0.396f, -0.16f, 1}, {2, -0.198f, -0.16f, 1},
                              {4, 0.198f, -0.16f, 1},  {4, 0.396f, -0.16f, 1}};
  const int s = hc_stage;
  char ball = 0;
  bool turning = false;
  if (s <= 3) {
    DrawBalls(match, COUNT(match));
  } else if (s >= 5 && s <= 7) {
    DrawBalls(fall, COUNT(fall));
  } else if (s >= 9 && s <= 12) {
    DrawBalls(bounce, COUNT(bounce));
  } else if (s >= 14 && s <= 17) {
    DrawBalls(stone, COUNT(stone));
  } else if (s >= 18 && s <= 22) {
    DrawBalls(explode, COUNT(explode));
    ball = 11;
    turning = true;
  } else if (s >= 24 && s <= 28) {
    DrawBalls(wild, COUNT(wild));
    ball = 10;
    turning = true;
  } else {
    // Stages 4, 8, 13, 23, 29 and 30 come here, a pause between two demonstrations.
    return;  // only the turret
  }
  // hc_spin is in degrees and is turned into radians here; 180 becomes 3.14159265.
  RenderDrawBall(hc_bx, hc_by, hc_bsc, ball, 0, turning ? hc_spin * 3.14159265f / 180.0f : 0.0f, 0);
}

}  // namespace

const char* HelpGetStageText(int stage) {
  switch (stage) {
    case 0:
    case 1:
      return "MATCH 3 IDENTICAL BALLS";
    case 2:
    case 3:
      return "TO REMOVE THEM";
    case 5:
    case 6:
      return "MAKE BALLS FALL";
    case 7:
      return "TO GET MORE TIME AND POINTS";
    case 9:
    case 10:
      return "BOUNCE BALLS OFF THE WALL";
    case 11:
    case 12:
      return "FOR BONUS SCORES";
    case 14:
    case 15:
      return "STONE BALLS CAN ONLY BE REMOVED";
    case 16:
      return "BY MAKING THEM FALL";
    case 18:
    case 19:
      return "THE EXPLODING BALL DESTROYS";
    case 20:
      return "ALL BALLS THAT IT TOUCHES";
    case 21:
    case 22:
      return "EXCEPT FOR STONE BALLS";
    case 24:
    case 25:
      return "THE WILDCARD BALL MATCHES";
    case 26:
      return "WITH ANY TWO OR MORE BALLS";
    case 27:
    case 28:
      return "OF SIMILAR TYPES";
  }
  return "";
}

void HelpControlUpdateText() {
  if (mwinHelpMainWinTextText) mwinHelpMainWinTextText->SetText(HelpGetStageText(hc_stage));
}

// The aspect goes back before GoBack, so the previous screen starts with the player's own. The
// aspect_held test keeps a second call from writing an old saved value over a newer one.
void HelpBackCB() {
  StopGlow();
  if (aspect_held) grid_aspect = hc_save_grid_aspect;
  aspect_held = false;
  screens.GoBack();
}

HelpCC::HelpCC(MWinScreens* screens) { SetScreensVar(screens); }

void HelpCC::StartingCB(void*) {
  MWinButton* box = mwinHelpMainWinBoxButton;
  const float ratio = eng_main_window_x_widescreen_ratio;
  // Undoes the widescreen ratio for the box and centres it on x 320: a width of 300 at ratio 0.75
  // becomes 400, with x at 120.
  if (box && ratio > 0.0f && ratio != 1.0f) {
    MWinArea a = *box->GetOrigArea();
    a.width /= ratio;
    a.x = 320.0f - a.width * 0.5f;
    box->SetOrigArea(&a);
  }
  if (mwinHelpMainWinBackButton) mwinHelpMainWinBackButton->SetEscapeButtonForParentWindow();
  // A reload while shown keeps the player's aspect, unless the aspect was
  // recomputed meanwhile (a new window size).
  if (!aspect_held || grid_aspect != HELP_ASPECT) hc_save_grid_aspect = grid_aspect;
  aspect_held = true;
  grid_aspect = HELP_ASPECT;
  turret_zrot = 0.0f;
  StopGlow();
  hc_spin = 0.0f;
  hc_stage = 0;
  hc_time = Now();
  HelpControlUpdateText();
}

void HelpCC::TickCB() {
  effects.TickMWinOff();
  // hc_stage can be set from outside, so it is brought into range before it picks a step.
  if (hc_stage < 0 || hc_stage >= HELP_NUM_STAGES) hc_stage = 0;
  if ((hc_stage >= 18 && hc_stage <= 22) || (hc_stage >= 24 && hc_stage <= 28)) {
    // One turn takes six seconds. The angle advances just in the exploding and wildcard scenes,
    // which are the ones drawn with it.
    hc_spin += 60.0f * Dt();
    while (hc_spin > 360.0f) hc_spin -= 360.0f;
  }
  RunStage();
}

void HelpCC::RenderCB(MWinRenderStage stage) {
  // The turret is drawn first, the balls over it with blending on, and the bursts last, on top of
  // the balls.
  if (stage != MWIN_RENDER_STAGE_AFTER_MAIN || !eng_main_device) return;
  RenderDrawTurret();
  eng_main_device->EnableBlendingType(0);
  DrawStageBalls();
  eng_main_device->DisableBlending();
  effects.RenderMWinOff();
}

char HelpCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button || button != mwinHelpMainWinBackButton) return 0;
  HelpBackCB();
  return 1;
}
