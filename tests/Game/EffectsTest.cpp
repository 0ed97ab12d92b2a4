// The particle effects: counts, maxima, lives and blend modes by effects
// level, the five slots of glows and sparkles, the bursts (the removal in
// its ball's colour from the first frame), restart or end when a system
// runs out, the game-over swirl at every level, and nothing while the game
// steps several ticks at once.
#include <gtest/gtest.h>

#include <string>

#include "Effects.h"
#include "EngMain.h"
#include "GameSideFixture.h"
#include "Quobe.h"
#include "Tick.h"
#include "UserInfo.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

class EffectsTest : public GameSideTest {
 protected:
  // Runs every test at level 3 for both play and menu effects unless it sets another. The aspect
  // of 0.5 is deliberately not 1, so that a burst stored without the horizontal scaling would show
  // up.
  void SetUp() override {
    GameSideTest::SetUp();
    options.game_effects = 3;
    options.menu_effects = 3;
    grid_aspect = 0.5f;
  }
  // With the aspect of 0.5 a burst stores x as 0.2 * 0.5 = 0.1 and its width as 2.0 * 0.5 = 1.0,
  // while y and the height stay at -0.4 and 3.0.
  Vector3d position_ = {0.2f, -0.4f, 0.0f};
  Vector3d scale_ = {2.0f, 3.0f, 1.0f};
};

// Kills every particle of an effect's system, as if their lives had ended.
void KillAll(EffectSystem* effect) {
  // An age of -1 marks a particle's place as empty. Only the particles change here; the effect
  // still counts as active until a tick finds nothing alive and either restarts or ends it, so
  // callers must tick afterwards.
  EngParticles* system = effect->GetSystem();
  for (int i = 0; i < system->max_particles; i++) system->particles[i].age = -1.0f;
}

// Starts all six kinds of effect afresh at each level and compares them with a table row before
// any tick, so the live counts are those of the first spawn alone.
TEST_F(EffectsTest, CountsMaximaLivesAndBlendModesByLevel) {
  struct Row {
    int level;
    // Maximum particles and the first spawn: explosion, removal, glow,
    // sparkle, menu.
    int explosion_max, explosion_first, remove_max, remove_first, glow_max, sparkle_max, sparkle_first, menu_max;
    float glow_life, sparkle_life, explosion_life, menu_life;
  };
  // Apart from the sparkles, the maxima of levels 1 and 2 fit 33 and 66 percent of level 3,
  // rounded down: 81 gives 26 and 53, 20 gives 6 and 13, and 49 gives 16 and 32. The sparkles go
  // 4, 6, 8 instead. Lives are written as a factor of the full life, so a level 1 glow lives 0.5 *
  // 0.438143 seconds.
  const Row rows[] = {
      {1, 26, 26, 6, 6, 1, 4, 1, 16, 0.5f * 0.438143f, 0.6f * 0.438143f, 0.8f * 0.676f, 0.8f * 2.103143f},
      {2, 53, 53, 13, 13, 3, 6, 1, 32, 0.75f * 0.438143f, 0.8f * 0.438143f, 0.9f * 0.676f, 0.9f * 2.103143f},
      {3, 81, 81, 20, 20, 6, 8, 2, 49, 0.438143f, 0.438143f, 0.676f, 2.103143f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    // Frees the slots and ends the effects of the previous row. Without it the second row would
    // get slot 1, and the checks on slot 0 would read the old level's system. The level is set
    // afterwards, so the starts below have to read it themselves.
    effects.InitVars();
    options.game_effects = static_cast<EngInt8>(r.level);
    options.menu_effects = static_cast<EngInt8>(r.level);
    effects.DoExplosion(&position_, &scale_);
    float colour[3] = {1.0f, 0.24f, 0.0f};
    effects.DoRemove(&position_, &scale_, colour);
    int glow = effects.StartExplosionBall(&turret_ball_pos);
    int sparkle = effects.StartWildcardBall(&turret_ball_pos);
    effects.StartMenuEffects();
    effects.DoGameOver(0.1f, 0.2f, 0.0f);
    // The checks below look at slot 0 directly, so the test stops here if another slot was given.
    ASSERT_EQ(glow, 0);
    ASSERT_EQ(sparkle, 0);

    EXPECT_EQ(effects.explosion->GetMaxParticles(), r.explosion_max);
    EXPECT_EQ(effects.explosion->CountLiveParticles(), r.explosion_first) << "the whole burst at once";
    EXPECT_EQ(effects.remove->GetMaxParticles(), r.remove_max);
    EXPECT_EQ(effects.remove->CountLiveParticles(), r.remove_first);
    EXPECT_EQ(effects.explosion_balls[0]->GetMaxParticles(), r.glow_max);
    EXPECT_EQ(effects.wildcard_balls[0]->GetMaxParticles(), r.sparkle_max);
    EXPECT_EQ(effects.wildcard_balls[0]->CountLiveParticles(), r.sparkle_first);
    EXPECT_EQ(effects.menu->GetMaxParticles(), r.menu_max);
    // These two numbers are not in the table because the swirl is the same size at each level and
    // begins with nothing spawned.
    EXPECT_EQ(effects.game_over->GetMaxParticles(), 605);
    EXPECT_EQ(effects.game_over->GetPercentage(), 0);

    // The shortest and longest life are equal, so a glow's particles all live equally long.
    EXPECT_FLOAT_EQ(effects.explosion_balls[0]->GetParms()->life_min, r.glow_life);
    EXPECT_FLOAT_EQ(effects.explosion_balls[0]->GetParms()->life_max, r.glow_life);
    EXPECT_FLOAT_EQ(effects.wildcard_balls[0]->GetParms()->life_max, r.sparkle_life);
    EXPECT_FLOAT_EQ(effects.explosion->GetParms()->life_max, r.explosion_life);
    EXPECT_FLOAT_EQ(effects.menu->GetParms()->life_max, r.menu_life);
    // The removal and the swirl always live their own lives.
    EXPECT_FLOAT_EQ(effects.remove->GetParms()->life_max, 0.676f);
    EXPECT_FLOAT_EQ(effects.game_over->GetParms()->life_max, 3.154082f);

    // Blend modes: glows, sparkles and bursts add, the swirl darkens, the
    // menu effect multiplies.
    const EffectSystem* all[] = {effects.explosion_balls[0], effects.wildcard_balls[0], effects.explosion,
                                 effects.remove,             effects.game_over,         effects.menu};
    // In the order of the list above; the index printed on a failure tells which effect is wrong.
    const char modes[] = {0, 0, 0, 0, 3, 1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(const_cast<EffectSystem*>(all[i])->GetParms()->blend_mode, modes[i]) << i;
  }
}

TEST_F(EffectsTest, FiveSlotsOfEachThenNone) {
  // Five balls fill the slots and the sixth finds none. The manager keeps the address it is given,
  // not a copy, so a ball must outlive its use in a slot.
  Vector3d balls[6] = {};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(effects.StartExplosionBall(&balls[i]), i);
    EXPECT_EQ(effects.explosion_ball_positions[i], &balls[i]);
    EXPECT_EQ(effects.StartWildcardBall(&balls[i]), i);
  }
  EXPECT_FALSE(LogHas("No free systems"));
  EXPECT_EQ(effects.StartExplosionBall(&balls[5]), -1);
  EXPECT_EQ(effects.StartWildcardBall(&balls[5]), -1);
  // One report from the glows and one from the sparkles, which have separate sets of slots.
  EXPECT_EQ(testsupport::LogCount("No free systems"), 2);

  // Stopping -1 is harmless; a slot past the five is reported.
  effects.StopExplosionBall(-1);
  effects.StopWildcardBall(-1);
  // A start that fails returns -1, and callers may pass that on to stop or update without checking
  // it first.
  effects.UpdateExplosionBallPos(-1, &balls[5]);
  EXPECT_EQ(testsupport::LogCount("Invalid ball num"), 0);
  // Slot numbers run from 0 to 4, so 5 is the first one out of range. It must be reported and
  // leave the running glows alone.
  effects.StopExplosionBall(5);
  EXPECT_TRUE(LogHas("Invalid ball num 5")) << LogText();
  for (int i = 0; i < 5; i++) EXPECT_TRUE(effects.explosion_balls[i]->IsActive());

  // A stopped slot is the next one used; a launched ball takes its glow along.
  effects.StopExplosionBall(2);
  // The stored address is cleared with the stop, so the slot no longer points at a ball that may
  // go away.
  EXPECT_EQ(effects.explosion_ball_positions[2], nullptr);
  EXPECT_EQ(effects.StartExplosionBall(&balls[5]), 2);
  effects.UpdateExplosionBallPos(2, &balls[0]);
  EXPECT_EQ(effects.explosion_ball_positions[2], &balls[0]);

  // All five glows and all five sparkles are running at this point, so each slot of both kinds is
  // really stopped.
  effects.StopSpecialBallEffects();
  for (int i = 0; i < 5; i++) {
    EXPECT_FALSE(effects.explosion_balls[i]->IsActive());
    EXPECT_FALSE(effects.wildcard_balls[i]->IsActive());
    EXPECT_EQ(effects.wildcard_ball_positions[i], nullptr);
  }
}

TEST_F(EffectsTest, AtLevelZeroOnlyTheGameOverSwirlStarts) {
  options.game_effects = 0;
  float colour[3] = {1, 1, 1};
  EXPECT_EQ(effects.StartExplosionBall(&turret_ball_pos), -1);
  EXPECT_EQ(effects.StartWildcardBall(&turret_ball_pos), -1);
  effects.DoExplosion(&position_, &scale_);
  effects.DoRemove(&position_, &scale_, colour);
  EXPECT_FALSE(effects.explosion->IsActive());
  EXPECT_FALSE(effects.remove->IsActive());
  // A start refused because of the level also returns -1, but without the report that full slots
  // give.
  EXPECT_FALSE(LogHas("No free systems"));
  effects.DoGameOver(0.3f, 0.5f, 0.0f);
  EXPECT_TRUE(effects.game_over->IsActive());
  EXPECT_EQ(effects.TickMWinOff(), 1);
  // The swirl follows the turret while it runs.
  effects.ChangeGameOverFromTurretRot(1.0f);
  // Both ends of the orbit's range get the same value, so the turn follows the turret exactly and
  // is not picked at random.
  EXPECT_FLOAT_EQ(effects.game_over->GetSystem()->parms.orbit.z_min, 0.9f);
  EXPECT_FLOAT_EQ(effects.game_over->GetSystem()->parms.orbit.z_max, 0.9f);
  effects.StopGameOver();
  EXPECT_FALSE(effects.game_over->IsActive());
  // The start above stored y as -0.5, so a zero here shows that stopping resets the position.
  EXPECT_EQ(effects.game_over_position.y, 0.0f);
  effects.ChangeGameOverFromTurretRot(1.0f);  // nothing to follow
  // Menu effects have their own level.
  options.menu_effects = 0;
  effects.StartMenuEffects();
  EXPECT_FALSE(effects.menu->IsActive());
}

TEST_F(EffectsTest, BurstsAreStoredOnTheScreensScaleAndTheRemovalTakesItsColourAtOnce) {
  float colour[3] = {0.2788f, 1.0f, 0.15f};
  // No tick follows before the particles are read, so the colour has to be in the system's
  // settings before the first spawn.
  effects.DoRemove(&position_, &scale_, colour);
  EXPECT_FLOAT_EQ(effects.remove_position.x, 0.1f);
  EXPECT_FLOAT_EQ(effects.remove_position.y, -0.4f);
  EXPECT_FLOAT_EQ(effects.remove_scale.x, 1.0f);
  EXPECT_FLOAT_EQ(effects.remove_scale.y, 3.0f);
  EngParticles* system = effects.remove->GetSystem();
  int coloured = 0;
  for (int i = 0; i < system->max_particles; i++) {
    const EngParticle& p = system->particles[i];
    // Empty places may hold any colour, so they are skipped.
    if (p.age <= -1.0f) continue;
    EXPECT_EQ(p.colour.r, colour[0]);
    EXPECT_EQ(p.colour.g, colour[1]);
    EXPECT_EQ(p.colour.b, colour[2]);
    coloured++;
  }
  // Level 3 spawns all 20 at once. The count also keeps the loop above from passing with no live
  // particle to compare.
  EXPECT_EQ(coloured, 20);
  EXPECT_EQ(effects.remove->GetParms()->start_colour.g, 1.0f);

  effects.DoExplosion(&position_, &scale_);
  EXPECT_FLOAT_EQ(effects.explosion_position.x, 0.1f);
  EXPECT_FLOAT_EQ(effects.explosion_scale.x, 1.0f);
  // Without a place or a size nothing starts.
  effects.InitVars();
  effects.DoExplosion(nullptr, &scale_);
  effects.DoRemove(&position_, nullptr, colour);
  EXPECT_FALSE(effects.explosion->IsActive());
  EXPECT_FALSE(effects.remove->IsActive());

  effects.DoGameOver(0.3f, 0.5f, 0.25f);
  EXPECT_EQ(effects.game_over_position.x, 0.3f);
  // The height is stored with its sign turned, 0.5 becoming -0.5, while x and z are kept as given.
  EXPECT_EQ(effects.game_over_position.y, -0.5f);
  EXPECT_EQ(effects.game_over_position.z, 0.25f);
}

TEST_F(EffectsTest, GlowsAndSwirlsStartAgainBurstsAndSparklesEnd) {
  float colour[3] = {1, 1, 1};
  effects.StartExplosionBall(&turret_ball_pos);
  effects.StartWildcardBall(&turret_ball_pos);
  effects.DoExplosion(&position_, &scale_);
  effects.DoRemove(&position_, &scale_, colour);
  effects.DoGameOver(0, 0, 0);
  effects.StartMenuEffects();
  EffectSystem* restarting[] = {effects.explosion_balls[0], effects.game_over, effects.menu};
  EffectSystem* ending[] = {effects.wildcard_balls[0], effects.explosion, effects.remove};
  for (EffectSystem* e : restarting) KillAll(e);
  for (EffectSystem* e : ending) KillAll(e);
  // Both ticks are needed: the swirl advances in the play tick and the menu effect in the menus'
  // tick.
  effects.TickMWinOff();
  effects.TickMWinOn();
  for (EffectSystem* e : restarting) {
    EXPECT_TRUE(e->IsActive());
    EXPECT_GT(e->CountLiveParticles(), 0) << "started again";
    EXPECT_FLOAT_EQ(e->GetEffectTime(), 0.1f);
  }
  for (EffectSystem* e : ending) EXPECT_FALSE(e->IsActive());

  // A burst left alone ends by itself within its life.
  effects.DoExplosion(&position_, &scale_);
  // The limit of 120 ticks makes a burst that never ends fail the check below instead of hanging
  // the test.
  for (int i = 0; i < 120 && effects.explosion->IsActive(); i++) effects.TickMWinOff();
  EXPECT_FALSE(effects.explosion->IsActive());
  // An effect that does not run cannot be ticked.
  ResetLog();
  EXPECT_EQ(effects.explosion->Tick(0), 0);
  EXPECT_TRUE(LogHas("Not setup.")) << LogText();
}

TEST_F(EffectsTest, NothingStartsOrTicksWhileSteppingSeveralTicks) {
  effects.DoGameOver(0, 0, 0);
  int glow = effects.StartExplosionBall(&turret_ball_pos);
  ASSERT_EQ(glow, 0);
  // Taken before the stepping begins and compared exactly afterwards, so even a tiny advance of
  // the swirl is noticed.
  const float time = effects.game_over->GetEffectTime();
  Vector3d elsewhere = {0.5f, 0.5f, 0.0f};
  tick_in_loop = 1;
  float colour[3] = {1, 1, 1};
  EXPECT_EQ(effects.StartExplosionBall(&elsewhere), -1);
  EXPECT_EQ(effects.StartWildcardBall(&elsewhere), -1);
  effects.DoExplosion(&position_, &scale_);
  effects.DoRemove(&position_, &scale_, colour);
  // The glow must keep following the turret's ball; the stored address is checked below.
  effects.UpdateExplosionBallPos(glow, &elsewhere);
  EXPECT_EQ(effects.TickMWinOff(), 0);
  tick_in_loop = 0;
  EXPECT_EQ(effects.game_over->GetEffectTime(), time);
  EXPECT_FALSE(effects.explosion->IsActive());
  EXPECT_FALSE(effects.remove->IsActive());
  EXPECT_EQ(effects.explosion_ball_positions[glow], &turret_ball_pos);
  // With the flag cleared the same effects carry on from where they stood, without being started
  // again.
  EXPECT_EQ(effects.TickMWinOff(), 1);
  EXPECT_GT(effects.game_over->GetEffectTime(), time);
}

// Other game code reaches the effects through these function pointers; calls made through them
// must act on the same manager object that the tests use directly.
TEST_F(EffectsTest, TheSeamsReachTheManager) {
  EXPECT_EQ(game_seams.EffectsStartExplosionBall(&turret_ball_pos), 0);
  EXPECT_EQ(game_seams.EffectsStartWildcardBall(&turret_ball_pos), 0);
  game_seams.EffectsDoGameOver(0, 0, 0);
  EXPECT_TRUE(effects.game_over->IsActive());
  effects.InitVars();
  EXPECT_FALSE(effects.game_over->IsActive());
  EXPECT_FALSE(effects.explosion_balls[0]->IsActive());
}

}  // namespace
