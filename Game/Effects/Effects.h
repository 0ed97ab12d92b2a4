// The game's particle effects manager: one instance of each effect (the
// menu background, five glows for exploding balls, five sparkles for
// wildcard balls, the explosion and removal bursts, the game-over swirl) and
// the one texture they share. The global `effects` is made with the game's
// other globals (Main.cpp).
//
// The player's effects levels (`game_effects` for play, `menu_effects` for
// the menus; 0 off, 1..3) choose the share of particles and the life scale
// each effect is set up with. While the game steps several ticks at once
// (`tick_in_loop`) nothing starts, moves or ticks.
//
// Positions are in play-field units (x 0 at the field's centre, y down);
// glows and sparkles follow the position they were given (a ball's own),
// so they move with their ball.
//
// Main thread only.
#ifndef EFFECTS_H
#define EFFECTS_H

#include "EffectSystems.h"
#include "EngMath.h"
#include "EngTypes.h"

class EngTexture;

#define EFFECTS_NUM_BALL_SLOTS 5

class Effects {
 public:
  Effects();
  ~Effects();
  Effects(const Effects&) = delete;
  Effects& operator=(const Effects&) = delete;

  // Stops every effect and forgets every followed position.
  void InitVars();
  // Loads the shared texture ("Could not load normal effect texture" when
  // it fails: the effects then draw untextured) and gives it to every
  // active effect. Always 1.
  char CreateGraphics();
  // Takes the texture away from every active effect and destroys it.
  void DestroyGraphics();

  // ---- The menus ----
  // At menu effects level 1..3: the menu effect is set up and created.
  void StartMenuEffects();
  void StopMenuEffects();
  // Ticks the menu effect; whether it is active.
  char TickMWinOn();
  // Draws the menu effect inside a pushed identity transform.
  void RenderMWinOn();

  // ---- Play ----
  // A glow (exploding ball) or sparkle (wildcard ball) that follows
  // `position`: its slot 0..4, or -1 while stepping several ticks, at game
  // effects level 0, or with all five slots busy ("No free systems").
  int StartExplosionBall(Vector3d* position);
  int StartWildcardBall(Vector3d* position);
  // The slot follows another position (the launched ball's); a negative
  // slot and ticks stepped at once are ignored.
  void UpdateExplosionBallPos(int slot, Vector3d* position);
  void UpdateWildcardBallPos(int slot, Vector3d* position);
  // Stops a slot; negative slots are ignored, slots of 5 or more give
  // "Invalid ball num %d".
  void StopExplosionBall(int slot);
  void StopWildcardBall(int slot);
  // The explosion burst at `position`, `scale` large; the removal burst in
  // an RGB colour (three floats). Nothing while stepping several ticks,
  // without a position or scale, or at game effects level 0. x of both
  // position and scale is stored times grid_aspect.
  void DoExplosion(Vector3d* position, Vector3d* scale);
  void DoRemove(Vector3d* position, Vector3d* scale, float* colour);
  // The game-over swirl (at every effects level); its position is stored
  // as (x, -y, z).
  void DoGameOver(float x, float y, float z);
  // While the swirl runs, its z orbit follows the turret: 0.9 x angle.
  void ChangeGameOverFromTurretRot(float angle);
  void StopGameOver();
  // All glows and sparkles and the removal burst.
  void StopSpecialBallEffects();
  // Ticks every active play effect; whether any was active.
  char TickMWinOff();
  // Draws the play effects: glows, sparkles, explosion, removal, game over.
  void RenderMWinOff();
  void SetupTextureBlending() {}

  // ---- The effects, in order ----
  MenuEffect* menu;
  ExplosionBallEffect* explosion_balls[EFFECTS_NUM_BALL_SLOTS];
  WildcardBallEffect* wildcard_balls[EFFECTS_NUM_BALL_SLOTS];
  ExplosionEffect* explosion;
  RemoveEffect* remove;
  GameOverEffect* game_over;
  // The shared texture "Effects", from "NormalEffect.png".
  EngTexture* texture;
  Vector3d* explosion_ball_positions[EFFECTS_NUM_BALL_SLOTS];
  Vector3d* wildcard_ball_positions[EFFECTS_NUM_BALL_SLOTS];
  Vector3d explosion_position;
  Vector3d explosion_scale;
  Vector3d game_over_position;
  Vector3d remove_position;
  Vector3d remove_scale;
  ColourRGB remove_colour;
};

// The game's one effects manager.
extern Effects effects;

// Percentage of particles and life scales by effects level 1..3.
extern const int e_percs[3];

// Connects the seams that name the manager's operations.
void EffectsInstallSeams();

#endif
