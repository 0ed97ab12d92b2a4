// Particle systems without a display: creating and its refusals, spawning
// with the carried fraction, the spawn gap and the emission types, births
// (clamps, colours, spreads, the emitter's motion, the cone, spin) and
// updates (motion, fade-in, attraction, orbit), and the spread-entry helper.
// The platform generator is seeded in every test, so runs repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngParticles.h"
#include "GraphicsTestSupport.h"

using testsupport::LogCount;
using testsupport::LogHas;

namespace {

// Runs particle systems without drawing them: a test feeds TickUpdate clock values it has chosen,
// then reads the slots, the system's parameter copy and the log. Parms gives a plain record,
// Create copies it into a system, an initial tick (second argument 1) makes the starting births,
// and ordinary ticks (0) update and spawn as the emission type allows. A slot is free while its
// age is -1, which is what Live relies on. After an initial tick the first ordinary tick measures
// its time step from clock 0, so expected ages and births follow from that. Some tests call
// CreateParticle or UpdateParticle directly to pick the slot or the time step.
class Particles : public GraphicsUnitTest {
 protected:
  void SetUp() override {
    GraphicsUnitTest::SetUp();
    // Some reports are limited to a few per run and the count is shared between systems, so
    // without this reset a log check could depend on which tests ran before.
    EngParticles_ResetMessageCountsForTests();
    srand(1234);
  }

  // A record whose particles live long, are born at the emitter and stay
  // there unless a test says otherwise.
  static EngParticleSystemParms Parms(char emission_type) {
    EngParticleSystemParms p;
    // Zero means off for most fields: empty ranges leave motion, turning and orbit inactive, and a
    // spread of 0 to 0 puts births at the emitter.
    memset(&p, 0, sizeof(p));
    p.emission_type = emission_type;
    // Equal limits take the chance out of the drawn life, so tests can work out exact ages and
    // speeds of change.
    p.life_min = p.life_max = 100.0f;
    p.speed = 1.0f;
    // Must be above 0: the spread is divided by this factor, and a factor of 0 makes every birth
    // fail.
    p.spread_factor = 1.0f;
    p.start_alpha = p.end_alpha = 1.0f;
    p.start_size = p.end_size = 0.1f;
    p.start_colour = p.end_colour = ColourRGB{1.0f, 1.0f, 1.0f};
    return p;
  }

  // Collects the occupied slots in slot order. The pointers lead into the system's own array, so
  // they must not be used after the system is destroyed or recreated.
  static std::vector<EngParticle*> Live(EngParticles& s) {
    std::vector<EngParticle*> live;
    // Newborn particles have age 0 and free slots exactly -1, so the comparison keeps particles
    // that have not been updated yet.
    for (int i = 0; i < s.max_particles; i++)
      if (s.particles[i].age > -1.0f) live.push_back(&s.particles[i]);
    return live;
  }
  static int LiveCount(EngParticles& s) { return static_cast<int>(Live(s).size()); }
};

// ---- Creating ---------------------------------------------------------------------------------

TEST_F(Particles, CreateRefusesBadArgumentsAndASecondCreate) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  EngParticles s;
  // Recreate is set here and in the loop below to show that it does not get round the argument
  // checks.
  EXPECT_EQ(s.Create(10, nullptr, 1), 0);
  EXPECT_TRUE(LogHas("No parms"));
  for (int bad : {0, -3}) {
    EXPECT_EQ(s.Create(bad, &p, 1), 0);
    EXPECT_TRUE(LogHas("Bad num max particles [" + std::to_string(bad) + "]")) << bad;
  }
  EXPECT_EQ(s.created, 0);
  EXPECT_EQ(s.particles, nullptr);

  ASSERT_EQ(s.Create(10, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  // Changed after the first Create so that the refused call carries a different record; a count
  // still at 0 afterwards proves that nothing was copied.
  p.init_count = 7;
  EXPECT_EQ(s.Create(20, &p, 0), 0);
  EXPECT_TRUE(LogHas("System already created"));
  // The running system is untouched by the refusal.
  EXPECT_EQ(s.max_particles, 10);
  EXPECT_EQ(s.parms.init_count, 0);
  // With recreate the system is rebuilt from the new record, all slots free.
  ASSERT_EQ(s.Create(20, &p, 1), 1);
  EXPECT_EQ(s.max_particles, 20);
  EXPECT_EQ(s.parms.init_count, 7);
  EXPECT_EQ(LiveCount(s), 0);
  // The spawn clock starts over too, so a spawn gap in the rebuilt system is not measured from a
  // time in its earlier run.
  EXPECT_EQ(s.last_spawn_time, 0.0f);
}

// Create works out each active flag from its range or mode. A range holds a minimum and maximum
// per axis in the order x, y, z, and one axis with a usable range is enough: the accel range of -1
// to -1 on y counts, an all-zero range does not.
TEST_F(Particles, CreateCopiesTheRecordAndDerivesTheActiveFlags) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_CONTINUOUS);
  p.position = Vector3d{1, 2, 3};
  // Flags set by the caller count for nothing; the ranges decide.
  p.vel_scale_active = 1;
  p.accel = EngMathRange3Var{0, 0, -1, -1, 0, 0};
  p.orbit = EngMathRange3Var{0, 0, 0, 0, 0.5f, 1.0f};
  p.turn_active = 1;
  p.vel_turn = EngMathRange3Var{2, 1, 0, 0, 0, 0};  // maximum below minimum: not set
  p.spin_mode[2] = ENG_PARTICLES_SPIN_COSINE;
  EngParticles s;
  EXPECT_EQ(s.max_particles, 0);
  EXPECT_EQ(s.created, 0);
  ASSERT_EQ(s.Create(5, &p, 0), 1);
  EXPECT_EQ(s.created, 1);
  EXPECT_EQ(s.parms.vel_scale_active, 0);
  EXPECT_EQ(s.parms.accel_active, 1);
  EXPECT_EQ(s.parms.orbit_active, 1);
  EXPECT_EQ(s.parms.turn_active, 0);
  EXPECT_EQ(s.parms.vel_turn_active, 0);
  EXPECT_EQ(s.parms.spin_active, 1);
  // The previous position starts at the emitter's own position, otherwise the first birth would be
  // scattered along a path from the origin to (1, 2, 3).
  EXPECT_EQ(s.prev_position.x, 1.0f);
  EXPECT_EQ(s.prev_position.z, 3.0f);
  for (int i = 0; i < 5; i++) EXPECT_EQ(s.particles[i].age, -1.0f);

  // The copy is private: the caller's record may change or go away.
  p.init_count = 99;
  p.position.x = 50;
  EXPECT_EQ(s.parms.init_count, 0);
  EXPECT_EQ(s.parms.position.x, 1.0f);

  // Changing the running system's own copy, then refreshing the flags.
  s.parms.turn = EngMathRange3Var{0, 0, 0, 0, 1, 1};
  s.parms.spin_mode[2] = ENG_PARTICLES_SPIN_OFF;
  // The flags are derived values, so code that edits parms on a running system calls this to bring
  // them into line with the new ranges and modes.
  s.AfterParameterChanges();
  EXPECT_EQ(s.parms.turn_active, 1);
  EXPECT_EQ(s.parms.spin_active, 0);
}

// The record passed in lies inside the system that is being rebuilt, and Destroy zeroes that
// record. Create therefore has to save the values before clearing; otherwise the count would come
// back as 0 and the spread factor of 0 would make births fail.
TEST_F(Particles, RecreatingFromTheSystemsOwnCopyKeepsIt) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  p.init_count = 4;
  p.spread_factor = 2.5f;
  EngParticles s;
  ASSERT_EQ(s.Create(8, &p, 0), 1);
  s.parms.init_count = 6;  // as a caller tuning a running system
  ASSERT_EQ(s.Create(8, &s.parms, 1), 1);
  EXPECT_EQ(s.parms.init_count, 6);
  EXPECT_EQ(s.parms.spread_factor, 2.5f);
  EXPECT_EQ(s.TickUpdate(0.1f, 1), 1);
  // Six births, not four, show that the tuned value was used and not the one from the first
  // Create.
  EXPECT_EQ(LiveCount(s), 6);
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(Particles, OperationsOnASystemNotCreated) {
  EngParticles s;
  EngParticle slot;
  memset(&slot, 0, sizeof(slot));
  // A result of -1 tells "not created" apart from 0, which a created system returns when its
  // particles have run out.
  EXPECT_EQ(s.TickUpdate(0.1f, 1), -1);
  EXPECT_EQ(s.TickUpdate(0.2f, 0), -1);
  EXPECT_EQ(s.Render(), 0);
  EXPECT_EQ(s.InitAllParticles(), 0);
  EXPECT_EQ(s.CreateGraphics(), 0);
  EXPECT_EQ(LogCount("Not setup."), 2);
  EXPECT_EQ(s.CreateParticle(0.1f, &slot), 0);
  EXPECT_TRUE(LogHas("Bad Parent"));
  // CreateParticle and UpdateParticle report the same text, so the log is emptied here to make
  // sure the next check sees the second call's own report.
  DebugResetForTests();
  EXPECT_EQ(s.UpdateParticle(&slot, 0.1f), 0);
  EXPECT_TRUE(LogHas("Bad Parent"));

  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_BURST);
  // With the system created, the refusals below come from the null slot and the absent device, no
  // longer from the missing setup.
  ASSERT_EQ(s.Create(3, &p, 0), 1);
  EXPECT_EQ(s.CreateGraphics(), 1);
  EXPECT_EQ(s.CreateParticle(0.1f, nullptr), 0);
  EXPECT_TRUE(LogHas("No EngParticle"));
  EXPECT_EQ(s.UpdateParticle(nullptr, 0.1f), 0);
  // No graphics device: nothing is drawn.
  EXPECT_EQ(s.Render(), 0);

  s.Destroy(1);
  EXPECT_EQ(s.created, 0);
  EXPECT_EQ(s.max_particles, 0);
  EXPECT_EQ(s.particles, nullptr);
  // Destroy clears the parameter copy as well as the slots; this field was 1 before the call.
  EXPECT_EQ(s.parms.spread_factor, 0.0f);
  EXPECT_EQ(s.TickUpdate(0.1f, 1), -1);
  s.Destroy(0);  // twice is harmless
}

// ---- Spawning ---------------------------------------------------------------------------------

TEST_F(Particles, InitialTickSpawnsTheCountPlusTheRateAndCarriesTheFraction) {
  // An initial tick makes init_count births plus rate times the clock value. For a rate of 25 at
  // clock 0.1 that is 3 + 2.5 = 5.5: five particles are born and 0.5 is carried to the next tick.
  struct Case {
    EngUInt32 rate;
    int live;
    float carry;
  } cases[] = {{0, 3, 0.0f}, {25, 5, 0.5f}};
  for (const Case& c : cases) {
    EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
    p.init_count = 3;
    p.rate = c.rate;
    EngParticles s;
    ASSERT_EQ(s.Create(10, &p, 0), 1);
    EXPECT_EQ(s.TickUpdate(0.1f, 1), 1);
    EXPECT_EQ(LiveCount(s), c.live) << c.rate;
    EXPECT_FLOAT_EQ(s.spawn_carry, c.carry) << c.rate;
    // The newest life is reported in the system's copy.
    EXPECT_EQ(s.parms.last_life, 100.0f);
  }
}

// The carry lets a rate that is not a whole number per tick come out right over time. Dropping the
// fractions would give 5 + 5 + 2 = 12 births here instead of 13.
TEST_F(Particles, TheCarriedFractionAddsUpToWholeParticles) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_CONTINUOUS);
  p.init_count = 3;
  p.rate = 25;
  EngParticles s;
  ASSERT_EQ(s.Create(50, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EXPECT_EQ(LiveCount(s), 5);
  // The first update pass measures from clock 0: 25 x 0.2 + 0.5 = 5.5.
  ASSERT_EQ(s.TickUpdate(0.2f, 0), 1);
  EXPECT_EQ(LiveCount(s), 10);
  EXPECT_NEAR(s.spawn_carry, 0.5f, 1e-5);
  // Then 25 x 0.1 + 0.5 = 3, nothing left over.
  ASSERT_EQ(s.TickUpdate(0.3f, 0), 1);
  EXPECT_EQ(LiveCount(s), 13);
  EXPECT_NEAR(s.spawn_carry, 0.0f, 1e-5);
  // The update pass runs before spawning, so live_count leaves out the three particles born in
  // this same tick.
  EXPECT_EQ(s.live_count, 10);  // counted by the update pass, before the spawn
}

// init_count applies to the initial tick and tick_count to each ordinary one. Births that find no
// free slot are lost, so a full system does not build up a backlog that would burst out once slots
// are freed.
TEST_F(Particles, ParticlesBeyondTheFreeSlotsAreDropped) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  p.init_count = 10;
  p.tick_count = 2;
  EngParticles s;
  ASSERT_EQ(s.Create(4, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EXPECT_EQ(LiveCount(s), 4);
  EXPECT_EQ(s.spawn_carry, 0.0f);  // limited to the slots, not kept for later
  ASSERT_EQ(s.TickUpdate(0.2f, 0), 1);
  EXPECT_EQ(LiveCount(s), 4);
  // One slot freed: the next tick fills it and drops the other one due.
  s.particles[2].age = -1.0f;
  ASSERT_EQ(s.TickUpdate(0.3f, 0), 1);
  EXPECT_EQ(LiveCount(s), 4);
  // Age 0 shows that the freed slot was reused by a new birth. The system is static, so nothing in
  // it ages.
  EXPECT_EQ(s.particles[2].age, 0.0f);
  // Two slots are free and two births are due, so this time both find a place.
  s.particles[0].age = -1.0f;
  s.particles[3].age = -1.0f;
  ASSERT_EQ(s.TickUpdate(0.4f, 0), 1);
  EXPECT_EQ(LiveCount(s), 4);
}

// Seven frames last 0.1167 s, just under the gap of 0.12, and eight last 0.1333 s. The gap counts
// from the last spawn, including the one on the initial tick: measured from clock 0, the first
// spawn would already come on tick 2.
TEST_F(Particles, SpawnGapLetsOnlyEveryEighthTickAtSixtyFramesSpawn) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_CONTINUOUS);
  p.init_count = 1;
  p.tick_count = 1;
  p.spawn_gap = 0.12f;
  EngParticles s;
  ASSERT_EQ(s.Create(100, &p, 0), 1);
  // The clock as the game keeps it: a start time, then the frame time added.
  float clock = 0.1f;
  ASSERT_EQ(s.TickUpdate(clock, 1), 1);
  std::vector<int> spawning_ticks;
  int live = LiveCount(s);
  for (int tick = 1; tick <= 32; tick++) {
    clock += 1.0f / 60.0f;
    ASSERT_EQ(s.TickUpdate(clock, 0), 1);
    int now = LiveCount(s);
    // Lives of 100 s mean that no death can hide a birth in this comparison.
    if (now > live) spawning_ticks.push_back(tick);
    live = now;
  }
  EXPECT_EQ(spawning_ticks, std::vector<int>({8, 16, 24, 32}));
}

TEST_F(Particles, EmissionTypes) {
  // Two particles on the initial tick, one per ordinary tick, life 0.5, each
  // moving along x at speed 1.
  struct Case {
    char type;
    char second_result;  // ordinary tick at 0.2
    int second_live;
    bool second_moved;
    char third_result;  // ordinary tick at 1.0, past every life
    int third_live;
  } cases[] = {
      {ENG_PARTICLES_EMISSION_STATIC, 1, 3, false, 1, 4},
      {ENG_PARTICLES_EMISSION_BURST, 1, 2, true, 0, 0},
      {ENG_PARTICLES_EMISSION_CONTINUOUS, 1, 3, true, 0, 0},
      {7, 1, 2, false, 1, 2},
  };
  // Static systems spawn but do not update, bursts update but do not spawn on ordinary ticks, and
  // continuous ones do both. The unknown type 7 does neither and still returns 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EngParticleSystemParms p = Parms(c.type);
    p.init_count = 2;
    p.tick_count = 1;
    p.life_min = p.life_max = 0.5f;
    p.vel_scale = EngMathRange3Var{1, 1, 0, 0, 0, 0};
    EngParticles s;
    ASSERT_EQ(s.Create(10, &p, 0), 1);
    EXPECT_EQ(s.TickUpdate(0.1f, 1), 1);
    EXPECT_EQ(LiveCount(s), 2);
    EXPECT_EQ(s.TickUpdate(0.2f, 0), c.second_result);
    EXPECT_EQ(LiveCount(s), c.second_live);
    // Slot 0 was filled on the initial tick, so a changed position and age there mean that the
    // update pass ran for this type.
    EXPECT_EQ(s.particles[0].position.x != 0.0f, c.second_moved);
    EXPECT_EQ(s.particles[0].age != 0.0f, c.second_moved);
    // The step is 0.8 s. In the continuous system the first two particles reach age 1.0 and the
    // one born at 0.2 reaches 0.8, all past the life of 0.5. With none left the tick returns 0 and
    // makes no new birth, although tick_count is 1.
    EXPECT_EQ(s.TickUpdate(1.0f, 0), c.third_result);
    EXPECT_EQ(LiveCount(s), c.third_live);
  }
}

TEST_F(Particles, BurstEndsOnTheTickItsLastParticleDies) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_BURST);
  p.init_count = 3;
  p.life_min = p.life_max = 0.25f;
  EngParticles s;
  ASSERT_EQ(s.Create(3, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EXPECT_EQ(s.TickUpdate(0.2f, 0), 1);
  EXPECT_EQ(s.live_count, 3);
  // The ages go from 0.2 to 0.3 and pass the life of 0.25, so the end is reported by this very
  // tick and not by the one after.
  EXPECT_EQ(s.TickUpdate(0.3f, 0), 0);
  EXPECT_EQ(s.live_count, 0);
  EXPECT_EQ(LiveCount(s), 0);
  // An initial tick starts it again on the same slots.
  EXPECT_EQ(s.TickUpdate(0.4f, 1), 1);
  EXPECT_EQ(LiveCount(s), 3);
}

// A birth can fail because of the record or the time step, and then the rest of the pass would
// fail for the same reason. Stopping at the first failure keeps the log to one report per pass,
// however many births are due.
TEST_F(Particles, FailedBirthsEndTheSpawningPassWithOneReport) {
  // A spread factor of 0 fails every birth; the pass stops at the first.
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  p.init_count = 5;
  p.tick_count = 5;
  p.spread_factor = 0.0f;
  EngParticles s;
  ASSERT_EQ(s.Create(50, &p, 0), 1);
  EXPECT_EQ(s.TickUpdate(0.1f, 1), 1);
  EXPECT_EQ(s.TickUpdate(0.2f, 0), 1);
  EXPECT_EQ(LiveCount(s), 0);
  // One report comes from the initial tick and one from the ordinary tick, though five births were
  // due in each.
  EXPECT_EQ(LogCount("Parent spread factor <= 0"), 2);

  // A time step of 0 (an initial tick at clock 0) likewise.
  DebugResetForTests();
  p.spread_factor = 1.0f;
  ASSERT_EQ(s.Create(50, &p, 1), 1);
  // TickUpdate still returns 1: a failed birth is logged but does not turn the tick itself into a
  // failure.
  EXPECT_EQ(s.TickUpdate(0.0f, 1), 1);
  EXPECT_EQ(LiveCount(s), 0);
  EXPECT_EQ(LogCount("time counter<= 0"), 1);

  // A clock that went back before the last update spawns nothing and
  // carries nothing.
  DebugResetForTests();
  p.emission_type = ENG_PARTICLES_EMISSION_CONTINUOUS;
  p.init_count = 1;
  p.tick_count = 0;
  p.rate = 100;
  ASSERT_EQ(s.Create(50, &p, 1), 1);
  ASSERT_EQ(s.TickUpdate(0.01f, 1), 1);
  // 100 per second over a step of 5 s is far more than the free slots can take, so the system is
  // now full.
  ASSERT_EQ(s.TickUpdate(5.0f, 0), 1);
  int live = LiveCount(s);
  EXPECT_EQ(live, 50);
  // A slot is freed so that a birth would be possible; the empty carry and the silent log then
  // come from the step of 1.0 - 5.0 = -4 s, not from a lack of room.
  s.particles[0].age = -1.0f;
  EXPECT_EQ(s.TickUpdate(1.0f, 0), 1);
  EXPECT_EQ(s.spawn_carry, 0.0f);
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

// ---- Births ---------------------------------------------------------------------------------

TEST_F(Particles, BirthValuesAreKeptWithinTheirLimits) {
  // The rows try zero, negative and oversized values. Life and speed are held to 0.001 to 10000,
  // size to 0.0001 to 10000, and alpha and the colour channels to 0 to 1.
  struct Case {
    float life, size, speed, start_alpha;
    ColourRGB colour;
    float want_life, want_size, want_speed, want_alpha;
    ColourRGB want_colour;
  } cases[] = {
      {0.0f, 0.0f, 0.0f, 0.5f, {0.5f, 0.5f, 0.5f}, 0.001f, 0.0001f, 0.001f, 0.5f, {0.5f, 0.5f, 0.5f}},
      {-5.0f, -1.0f, -3.0f, -1.0f, {-1.0f, 2.0f, 0.25f}, 0.001f, 0.0001f, 0.001f, 0.0f, {0.0f, 1.0f, 0.25f}},
      {20000.0f, 1e6f, 1e6f, 2.0f, {1.0f, 1.0f, 1.0f}, 10000.0f, 10000.0f, 10000.0f, 1.0f, {1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
    p.init_count = 1;
    p.life_min = p.life_max = c.life;
    p.start_size = c.size;
    p.speed = c.speed;
    p.start_alpha = c.start_alpha;
    p.start_colour = c.colour;
    // With a spray angle of 0 the direction is exactly x, so velocity.x equals the speed after
    // limiting.
    p.vel_scale = EngMathRange3Var{1, 1, 0, 0, 0, 0};  // straight along x
    EngParticles s;
    ASSERT_EQ(s.Create(1, &p, 0), 1);
    ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
    const EngParticle& q = s.particles[0];
    EXPECT_FLOAT_EQ(q.life, c.want_life);
    // The system's copy reports the life as drawn, before limiting, so it can be 0 or negative
    // while the particle's own life is 0.001.
    EXPECT_FLOAT_EQ(s.parms.last_life, c.life);
    EXPECT_FLOAT_EQ(q.size, c.want_size);
    EXPECT_FLOAT_EQ(q.velocity.x, c.want_speed);
    EXPECT_FLOAT_EQ(q.alpha, c.want_alpha);
    EXPECT_FLOAT_EQ(q.colour.r, c.want_colour.r);
    EXPECT_FLOAT_EQ(q.colour.g, c.want_colour.g);
    EXPECT_FLOAT_EQ(q.colour.b, c.want_colour.b);
    // At birth the alpha inside both colours is 1 whatever the particle's alpha is. Updates write
    // the current alpha there, and a static system has none.
    EXPECT_EQ(q.colour.a, 1.0f);
    EXPECT_EQ(q.plain_colour.r, 1.0f);
    EXPECT_EQ(q.plain_colour.a, 1.0f);
    EXPECT_EQ(q.age, 0.0f);
  }
}

TEST_F(Particles, ColoursAlphaAndSizeMoveLinearlyOverTheLife) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_CONTINUOUS);
  p.init_count = 1;
  p.life_min = p.life_max = 2.0f;
  p.start_colour = ColourRGB{1.0f, 0.5f, 0.0f};
  // The green end value lies below 0 on purpose. The speed is (-1.5 - 0.5) / 2 = -1 per second,
  // giving -0.5 after one second, which is shown as 0. Had the end colour been limited first,
  // green would still be 0.25 at that point.
  p.end_colour = ColourRGB{0.0f, -1.5f, 1.0f};
  p.start_alpha = 1.0f;
  p.end_alpha = 0.0f;
  p.start_size = 1.0f;
  p.end_size = 3.0f;
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.5f, 1), 1);
  ASSERT_EQ(s.TickUpdate(1.0f, 0), 1);  // aged 1 s (measured from clock 0)
  const EngParticle& q = s.particles[0];
  EXPECT_FLOAT_EQ(q.colour.r, 0.5f);
  EXPECT_FLOAT_EQ(q.colour.g, 0.0f);  // -0.5 is raised to 0
  EXPECT_FLOAT_EQ(q.colour.b, 0.5f);
  EXPECT_FLOAT_EQ(q.alpha, 0.5f);
  EXPECT_FLOAT_EQ(q.colour.a, 0.5f);
  EXPECT_FLOAT_EQ(q.plain_colour.a, 0.5f);
  EXPECT_FLOAT_EQ(q.size, 2.0f);
  // The changes continue in a straight line: at age 1.5 red is 1 - 0.5 x 1.5 = 0.25 and size is 1
  // + 1.5 = 2.5.
  ASSERT_EQ(s.TickUpdate(1.5f, 0), 1);
  EXPECT_FLOAT_EQ(q.colour.r, 0.25f);
  EXPECT_FLOAT_EQ(q.colour.g, 0.0f);
  EXPECT_FLOAT_EQ(q.size, 2.5f);
  // Age 2.0 equals the life exactly, and reaching the life is enough to die.
  EXPECT_EQ(s.TickUpdate(2.0f, 0), 0);  // the life is over
}

TEST_F(Particles, RandomColoursAreDrawnPerChannelBetweenTheTwoColours) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  p.init_count = 200;
  p.life_min = p.life_max = 1.0f;
  p.random_start_colour = 1;
  // Red runs downwards from the first colour to the second, green upwards, and blue is equal in
  // both, so the draw has to work in either order and give the exact value for an empty range.
  p.start_colour = ColourRGB{0.6f, 0.1f, 0.5f};
  p.start_colour_2 = ColourRGB{0.2f, 0.9f, 0.5f};
  p.random_end_colour = 1;
  p.end_colour = ColourRGB{0.0f, 0.0f, 0.0f};
  p.end_colour_2 = ColourRGB{0.0f, 0.0f, 1.0f};
  EngParticles s;
  ASSERT_EQ(s.Create(200, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  float lo_r = 1, hi_r = 0, lo_end_b = 1, hi_end_b = 0;
  for (EngParticle* q : Live(s)) {
    EXPECT_GE(q->colour.r, 0.2f);
    EXPECT_LT(q->colour.r, 0.6f);
    EXPECT_GE(q->colour.g, 0.1f);
    EXPECT_LT(q->colour.g, 0.9f);
    EXPECT_EQ(q->colour.b, 0.5f);
    // Life 1: the speed is the end value minus the start value.
    EXPECT_FLOAT_EQ(q->colour_speed.r, -q->colour.r);
    // The end colour is not stored on its own terms here; it is recovered as start plus speed
    // times the life of 1. The lower bound below allows for rounding in that sum.
    float end_b = q->colour.b + q->colour_speed.b;
    EXPECT_GE(end_b, -1e-6f);
    EXPECT_LT(end_b, 1.0f);
    lo_r = std::min(lo_r, q->colour.r);
    hi_r = std::max(hi_r, q->colour.r);
    lo_end_b = std::min(lo_end_b, end_b);
    hi_end_b = std::max(hi_end_b, end_b);
  }
  // The bounds near both ends of the ranges show that the 200 draws spread out and do not cluster
  // around one value.
  EXPECT_LT(lo_r, 0.25f);
  EXPECT_GT(hi_r, 0.55f);
  EXPECT_LT(lo_end_b, 0.1f);
  EXPECT_GT(hi_end_b, 0.9f);
}

TEST_F(Particles, SpreadTypesPlaceBirthsInTheirShapes) {
  // Emitter (1, 2, 3); spread 0.5..1.5 over a factor of 2: distances 0.25 to
  // 0.75, a disc or circle radius of 0.5.
  const float lo = 0.25f, hi = 0.75f, r = 0.5f, eps = 1e-4f;
  auto in = [&](float v) { return v >= lo - eps && v < hi + eps; };
  // For the types that draw a random sign per axis: the distance from the emitter must be in
  // range, on either side of it.
  auto in_abs = [&](float v) { return in(std::fabs(v)); };
  auto at = [&](float v, float w) { return std::fabs(v - w) < eps; };
  struct Case {
    char type;
    std::function<bool(const Vector3d&)> shape;
  } cases[] = {
      {0, [&](const Vector3d& d) { return in(d.x) && in(d.y) && in(d.z); }},
      {1, [&](const Vector3d& d) { return std::hypot(d.x, d.y) < r + eps && at(d.z, 0); }},
      {2, [&](const Vector3d& d) { return at(std::hypot(d.x, d.y), r) && at(d.z, 0); }},
      {3,
       [&](const Vector3d& d) {
         // On the square's outline one coordinate sits on an edge value while the other lies
         // anywhere between the two.
         bool side_x = (at(d.x, lo) || at(d.x, hi)) && in(d.y);
         bool side_y = (at(d.y, lo) || at(d.y, hi)) && in(d.x);
         return (side_x || side_y) && at(d.z, 0);
       }},
      {4, [&](const Vector3d& d) { return in_abs(d.x) && at(d.y, 0) && at(d.z, 0); }},
      {5, [&](const Vector3d& d) { return at(d.x, 0) && in_abs(d.y) && at(d.z, 0); }},
      {6, [&](const Vector3d& d) { return in_abs(d.x) && at(d.y, 0) && in_abs(d.z); }},
      {7, [&](const Vector3d& d) { return at(d.x, 0) && in_abs(d.y) && in_abs(d.z); }},
      {99, [&](const Vector3d& d) { return at(d.x, 0) && at(d.y, 0) && at(d.z, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
    p.init_count = 300;
    p.spread_type = c.type;
    p.spread_factor = 2.0f;
    p.spread_min = 0.5f;
    p.spread_max = 1.5f;
    p.position = Vector3d{1, 2, 3};
    EngParticles s;
    ASSERT_EQ(s.Create(300, &p, 0), 1);
    ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
    ASSERT_EQ(LiveCount(s), 300);
    bool neg_x = false, pos_x = false, outline_sides[4] = {false, false, false, false};
    float far = 0;
    for (EngParticle* q : Live(s)) {
      // The offset from the emitter is what the shapes describe, so the emitter's position is
      // taken off first.
      Vector3d d = {q->position.x - 1, q->position.y - 2, q->position.z - 3};
      ASSERT_TRUE(c.shape(d)) << d.x << ", " << d.y << ", " << d.z;
      neg_x |= d.x < 0;
      pos_x |= d.x > 0;
      far = std::max(far, std::hypot(d.x, d.y));
      if (c.type == 3) {
        outline_sides[0] |= at(d.x, lo);
        outline_sides[1] |= at(d.x, hi);
        outline_sides[2] |= at(d.y, lo);
        outline_sides[3] |= at(d.y, hi);
      }
    }
    // The draws cover their ranges: random signs, all four sides, the rim.
    if (c.type == 4 || c.type == 6) {
      EXPECT_TRUE(neg_x && pos_x);
    }
    if (c.type == 1) {
      EXPECT_GT(far, 0.45f);
    }
    if (c.type == 3) {
      EXPECT_TRUE(outline_sides[0] && outline_sides[1] && outline_sides[2] && outline_sides[3]);
    }
  }
  // The unknown spread type 99 places its births at the emitter without a report.
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(Particles, SpreadEntriesPlaceBirthsOnTheEntriesScaledIntoTheRange) {
  IVector2d entries[4] = {{10, 20}, {30, 20}, {10, 60}, {30, 60}};
  // The helper takes the address of a list pointer and stores the list pointer itself, so the
  // entries must stay alive for as long as systems using this record make births.
  IVector2d* list = entries;
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  EngParticles_SetParmsSpreadEntries(&p, 4, &list);
  EXPECT_EQ(p.spread_count, 4u);
  EXPECT_EQ(p.spread_entries, entries);
  // The box is the smallest x and y plus the extent from there. Births scale an entry by it: x 10
  // becomes (10 - 10) / 20 = 0 and x 30 becomes 1, before the spread range is applied.
  EXPECT_EQ(p.spread_x, 10);
  EXPECT_EQ(p.spread_width, 20);
  EXPECT_EQ(p.spread_y, 20);
  EXPECT_EQ(p.spread_height, 40);
  p.init_count = 100;
  p.spread_type = ENG_PARTICLES_SPREAD_ENTRIES;
  p.spread_factor = 2.0f;
  p.spread_min = 0.5f;
  p.spread_max = 1.5f;
  EngParticles s;
  ASSERT_EQ(s.Create(100, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  bool seen[2][2] = {{false, false}, {false, false}};
  for (EngParticle* q : Live(s)) {
    // (f x (1.5 - 0.5) + 0.5) / 2 with f = 0 or 1.
    bool right = std::fabs(q->position.x - 0.75f) < 1e-5f;
    bool bottom = std::fabs(q->position.y - 0.75f) < 1e-5f;
    EXPECT_TRUE(right || std::fabs(q->position.x - 0.25f) < 1e-5f) << q->position.x;
    EXPECT_TRUE(bottom || std::fabs(q->position.y - 0.25f) < 1e-5f) << q->position.y;
    // Indexing by right and bottom records which corner was hit, so the final check needs all four
    // entries to have been drawn.
    seen[right][bottom] = true;
  }
  EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
}

TEST_F(Particles, SpreadEntriesMissingAreReportedThreeTimesInARun) {
  IVector2d one = {5, 5};
  IVector2d* list = &one;
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  // A single entry has a box of width and height 0, which leaves nothing to scale by. Such births
  // are treated as having no entries and stay at the emitter.
  EngParticles_SetParmsSpreadEntries(&p, 1, &list);
  p.init_count = 2;
  p.tick_count = 2;
  p.spread_type = ENG_PARTICLES_SPREAD_ENTRIES;
  p.spread_max = 4.0f;
  p.position = Vector3d{1, 1, 0};
  // Two systems, eight births: three reports in all.
  EngParticles a, b;
  ASSERT_EQ(a.Create(10, &p, 0), 1);
  ASSERT_EQ(b.Create(10, &p, 0), 1);
  ASSERT_EQ(a.TickUpdate(0.1f, 1), 1);
  ASSERT_EQ(b.TickUpdate(0.1f, 1), 1);
  ASSERT_EQ(a.TickUpdate(0.2f, 0), 1);
  ASSERT_EQ(b.TickUpdate(0.2f, 0), 1);
  // Each system has two births on the initial tick and two on the ordinary one. The limit of three
  // is shared, so the second system does not get three reports of its own.
  EXPECT_EQ(LogCount("No spread entries"), 3);
  for (EngParticles* s : {&a, &b}) {
    ASSERT_EQ(LiveCount(*s), 4);
    for (EngParticle* q : Live(*s)) {
      EXPECT_EQ(q->position.x, 1.0f);
      EXPECT_EQ(q->position.y, 1.0f);
    }
  }
}

// The box has to start from the entries themselves. If it started from 0, these coordinates would
// give x 0 and width 25000 in place of 20000 and 5000.
TEST_F(Particles, SettingSpreadEntries) {
  IVector2d entries[3] = {{20000, -30000}, {25000, -20000}, {22000, -25000}};
  IVector2d* list = entries;
  EngParticles_SetParmsSpreadEntries(nullptr, 3, &list);  // nothing happens
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  // The box is the entries' own, also far from the origin.
  EngParticles_SetParmsSpreadEntries(&p, 3, &list);
  EXPECT_EQ(p.spread_count, 3u);
  EXPECT_EQ(p.spread_x, 20000);
  EXPECT_EQ(p.spread_width, 5000);
  EXPECT_EQ(p.spread_y, -30000);
  EXPECT_EQ(p.spread_height, 10000);
  // Extreme coordinates: the width saturates instead of overflowing.
  IVector2d wide[2] = {{INT32_MIN, 0}, {INT32_MAX, 1}};
  IVector2d* wide_list = wide;
  EngParticles_SetParmsSpreadEntries(&p, 2, &wide_list);
  EXPECT_EQ(p.spread_x, INT32_MIN);
  EXPECT_EQ(p.spread_width, INT32_MAX);
  EXPECT_EQ(p.spread_height, 1);
  // No count or no entries: cleared.
  EngParticles_SetParmsSpreadEntries(&p, 0, &list);
  EXPECT_EQ(p.spread_count, 0u);
  EXPECT_EQ(p.spread_entries, nullptr);
  // The record is filled again before each clearing call; otherwise the checks would pass on
  // values left cleared by the call before.
  EngParticles_SetParmsSpreadEntries(&p, 3, &list);
  EngParticles_SetParmsSpreadEntries(&p, 3, nullptr);
  EXPECT_EQ(p.spread_count, 0u);
  IVector2d* none = nullptr;
  EngParticles_SetParmsSpreadEntries(&p, 3, &list);
  EngParticles_SetParmsSpreadEntries(&p, 3, &none);
  EXPECT_EQ(p.spread_entries, nullptr);
}

TEST_F(Particles, BirthsFollowTheEmittersMotionOnlyOnce) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  p.tick_count = 1;
  EngParticles s;
  ASSERT_EQ(s.Create(200, &p, 0), 1);
  // The emitter moves from 0 to 1 along x and 2 along y between ticks: the
  // first particle born after is somewhere on that path, the rest at the
  // emitter.
  float min_x = 1, max_x = 0;
  for (int i = 0; i < 60; i++) {
    s.parms.position = Vector3d{0, 0, 0};
    // The previous position is put back in every round because CreateParticle moves it up to the
    // emitter; without this the path would have no length from the second round on.
    s.prev_position = Vector3d{0, 0, 0};
    s.parms.position = Vector3d{1, 2, 0};
    // Called directly with a time step and a slot, so neither the clock nor the search for a free
    // slot plays a part.
    ASSERT_EQ(s.CreateParticle(0.1f, &s.particles[0]), 1);
    const Vector3d& q = s.particles[0].position;
    EXPECT_GE(q.x, 0.0f);
    EXPECT_LT(q.x, 1.0f);
    EXPECT_GE(q.y, 0.0f);
    EXPECT_LT(q.y, 2.0f);
    min_x = std::min(min_x, q.x);
    max_x = std::max(max_x, q.x);
    EXPECT_EQ(s.prev_position.x, 1.0f);
    // The first birth has used up the emitter's path, so this one must land on the emitter
    // exactly.
    ASSERT_EQ(s.CreateParticle(0.1f, &s.particles[1]), 1);
    EXPECT_EQ(s.particles[1].position.x, 1.0f);
    EXPECT_EQ(s.particles[1].position.y, 2.0f);
  }
  EXPECT_LT(min_x, 0.2f);
  EXPECT_GT(max_x, 0.8f);

  // A tick that spawns nothing still catches the emitter up.
  p.tick_count = 0;
  ASSERT_EQ(s.Create(10, &p, 1), 1);
  // If an idle tick left the previous position behind, the next birth would be scattered along a
  // path the emitter covered long before.
  s.parms.position = Vector3d{5, 5, 5};
  ASSERT_EQ(s.TickUpdate(0.1f, 0), 1);
  EXPECT_EQ(s.prev_position.x, 5.0f);
  EXPECT_EQ(s.prev_position.z, 5.0f);
}

TEST_F(Particles, DirectionsLieInTheConeAboutX) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
  p.init_count = 200;
  p.speed = 2.0f;
  // In degrees, measured from the x axis to the edge of the cone, so the whole cone is 60 degrees
  // wide.
  p.spray_angle = 30.0f;
  p.vel_scale = EngMathRange3Var{1, 1, 1, 1, 1, 1};
  EngParticles s;
  ASSERT_EQ(s.Create(200, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  float widest = 0;
  bool up = false, down = false, near = false, far = false;
  for (EngParticle* q : Live(s)) {
    const Vector3d& v = q->velocity;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 2.0f, 1e-4f);
    // Rounding can push the quotient just over 1, where acos gives NaN, so it is capped first.
    float angle = std::acos(std::min(1.0f, v.x / 2.0f)) * 180.0f / ENG_MATH_PI;
    EXPECT_LE(angle, 30.01f);
    widest = std::max(widest, angle);
    up |= v.y > 0.1f;
    down |= v.y < -0.1f;
    near |= v.z > 0.1f;
    far |= v.z < -0.1f;
  }
  EXPECT_GT(widest, 25.0f);
  EXPECT_TRUE(up && down && near && far);
  // The scale of the initial direction is per axis.
  p.init_count = 1;
  p.spray_angle = 0.0f;
  // The direction is (1, 0, 0) at angle 0, so the velocity is 2 x 3 = 6 along x; the scale is
  // applied after the direction has been made unit length.
  p.vel_scale = EngMathRange3Var{3, 3, 1, 1, 1, 1};
  ASSERT_EQ(s.Create(1, &p, 1), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EXPECT_FLOAT_EQ(s.particles[0].velocity.x, 6.0f);
  EXPECT_FLOAT_EQ(s.particles[0].velocity.y, 0.0f);
  // Without a direction range there is no direction, whatever the speed.
  p.vel_scale = EngMathRange3Var{0, 0, 0, 0, 0, 0};
  ASSERT_EQ(s.Create(1, &p, 1), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EXPECT_EQ(s.particles[0].velocity.x, 0.0f);
}

TEST_F(Particles, SpinOffsetsAndTheirAngles) {
  // The angle advances by speed times the time step before the births, is wrapped into one turn,
  // and its function value times the amplitude becomes the offset. A speed of -pi/2 wraps to
  // 3pi/2, where minus sine squared is -1, giving -2. An angle of 40 needs six full turns taken
  // off, so removing one turn would not do.
  struct Case {
    char mode;
    float speed;
    float want_angle;  // after one second
    float want_offset;  // amplitude 2
  } cases[] = {
      {ENG_PARTICLES_SPIN_SINE, ENG_MATH_HALF_PI, ENG_MATH_HALF_PI, 2.0f},
      {ENG_PARTICLES_SPIN_COSINE, ENG_MATH_PI, ENG_MATH_PI, -2.0f},
      {ENG_PARTICLES_SPIN_TANGENT, ENG_MATH_PI / 4, ENG_MATH_PI / 4, 2.0f},
      {ENG_PARTICLES_SPIN_SINE_SQUARED, 7.0f, 7.0f - ENG_MATH_TWO_PI, 2.0f * std::pow(std::sin(7.0f), 2.0f)},
      {ENG_PARTICLES_SPIN_MINUS_SINE_SQUARED, -ENG_MATH_HALF_PI, 3 * ENG_MATH_HALF_PI, -2.0f},
      {ENG_PARTICLES_SPIN_SINE, 40.0f, std::fmod(40.0f, ENG_MATH_TWO_PI), 2.0f * std::sin(40.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_STATIC);
    p.init_count = 2;
    p.spin_mode[1] = c.mode;
    p.spin_speed[1] = c.speed;
    p.spin_amplitude[1] = 2.0f;
    p.spin_speed[2] = 1.0f;  // mode off: the angle stays
    p.position = Vector3d{1, 1, 1};
    EngParticles s;
    ASSERT_EQ(s.Create(2, &p, 0), 1);
    ASSERT_EQ(s.TickUpdate(1.0f, 1), 1);
    EXPECT_NEAR(s.parms.spin_angle[1], c.want_angle, 1e-4f);
    EXPECT_GE(s.parms.spin_angle[1], 0.0f);
    EXPECT_LE(s.parms.spin_angle[1], ENG_MATH_TWO_PI);
    EXPECT_EQ(s.parms.spin_angle[2], 0.0f);
    // Particles born together share the offset, on the spinning axis only.
    for (int i = 0; i < 2; i++) {
      // Equal offsets for both particles show that the angle advances once per tick and not once
      // per birth.
      EXPECT_NEAR(s.particles[i].position.y - 1.0f, c.want_offset, 1e-3f);
      EXPECT_EQ(s.particles[i].position.x, 1.0f);
      EXPECT_EQ(s.particles[i].position.z, 1.0f);
    }
  }
}

// ---- Updates ------------------------------------------------------------------------------------

TEST_F(Particles, UpdateMovesThenAccelerates) {
  // The position moves with the old velocity before the acceleration is added. In the first step y
  // therefore stays at 0 while velocity.y drops to -0.5; in the second y moves by -0.5 x 0.5 =
  // -0.25. Swapping the two steps would change every accelerated path.
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_CONTINUOUS);
  p.init_count = 1;
  p.speed = 2.0f;
  p.vel_scale = EngMathRange3Var{1, 1, 0, 0, 0, 0};
  p.accel = EngMathRange3Var{0, 0, -1, -1, 0, 0};
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.25f, 1), 1);
  EngParticle& q = s.particles[0];
  EXPECT_EQ(q.acceleration.y, -1.0f);
  ASSERT_EQ(s.TickUpdate(0.5f, 0), 1);  // dt 0.5 from clock 0
  EXPECT_FLOAT_EQ(q.position.x, 1.0f);
  EXPECT_FLOAT_EQ(q.position.y, 0.0f);
  EXPECT_FLOAT_EQ(q.velocity.y, -0.5f);
  EXPECT_FLOAT_EQ(q.prev_position.x, 0.0f);
  ASSERT_EQ(s.TickUpdate(1.0f, 0), 1);
  EXPECT_FLOAT_EQ(q.position.x, 2.0f);
  EXPECT_FLOAT_EQ(q.position.y, -0.25f);
  EXPECT_FLOAT_EQ(q.velocity.y, -1.0f);
  EXPECT_FLOAT_EQ(q.prev_position.x, 1.0f);
  EXPECT_FLOAT_EQ(q.age, 1.0f);
  EXPECT_FLOAT_EQ(s.last_update_time, 1.0f);
}

// While fading in, the drawn alpha climbs by 1 per second from 0 until it meets the start alpha,
// here at age 0.5. The remaining 2.0 s then carry it from 0.5 to 0, or -0.25 per second: 0.25 at
// age 1.5 and 0.125 at age 2.0.
TEST_F(Particles, FadeInReachesTheStartAlphaThenHeadsForTheEndAlpha) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_CONTINUOUS);
  p.init_count = 1;
  p.fade_in = 1;
  p.start_alpha = 0.5f;
  p.end_alpha = 0.0f;
  p.life_min = p.life_max = 2.5f;
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.125f, 1), 1);
  EngParticle& q = s.particles[0];
  EXPECT_EQ(q.fading_in, 1);
  EXPECT_EQ(q.fade_in_alpha, 0.0f);
  struct Step {
    float clock, age, drawn;
    char fading;
  } steps[] = {
      {0.25f, 0.25f, 0.25f, 1},  {0.375f, 0.375f, 0.375f, 1}, {0.5f, 0.5f, 0.5f, 0},
      {1.5f, 1.5f, 0.25f, 0},    {2.0f, 2.0f, 0.125f, 0},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.clock);
    ASSERT_EQ(s.TickUpdate(st.clock, 0), 1);
    EXPECT_FLOAT_EQ(q.age, st.age);
    EXPECT_EQ(q.fading_in, st.fading);
    EXPECT_FLOAT_EQ(q.colour.a, st.drawn);
    EXPECT_FLOAT_EQ(q.plain_colour.a, st.drawn);
  }
}

TEST_F(Particles, AttractionPullsAlongTheChosenAxesOnly) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_BURST);
  p.init_count = 1;
  p.attract = 1;
  p.attract_x = 1;
  p.attract_min = p.attract_max = 4.0f;
  p.position = Vector3d{0, 0, 0};
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EngParticle& q = s.particles[0];
  EXPECT_EQ(q.attraction, 4.0f);
  // Position and velocity are set by hand and the update is called directly, so the new velocity
  // comes from the pull alone.
  q.position = Vector3d{3, 5, 0};
  q.velocity = Vector3d{0, 0, 0};
  ASSERT_EQ(s.UpdateParticle(&q, 0.5f), 1);
  // The y distance of 5 is left out before the direction is made unit length; otherwise x would
  // get less than the full pull.
  EXPECT_FLOAT_EQ(q.velocity.x, -2.0f);  // unit direction x 4 x 0.5
  EXPECT_EQ(q.velocity.y, 0.0f);
  // Both axes: the unit direction towards the emitter.
  s.parms.attract_y = 1;
  q.position = Vector3d{3, 4, 0};
  q.velocity = Vector3d{0, 0, 0};
  ASSERT_EQ(s.UpdateParticle(&q, 0.5f), 1);
  EXPECT_FLOAT_EQ(q.velocity.x, -0.6f * 2.0f);
  EXPECT_FLOAT_EQ(q.velocity.y, -0.8f * 2.0f);
  // A negative strength pushes away.
  q.attraction = -4.0f;
  q.position = Vector3d{3, 4, 0};
  q.velocity = Vector3d{0, 0, 0};
  ASSERT_EQ(s.UpdateParticle(&q, 0.5f), 1);
  EXPECT_FLOAT_EQ(q.velocity.x, 1.2f);
}

TEST_F(Particles, OrbitTurnsThePositionAboutTheOriginAndVelTurnTheVelocity) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_BURST);
  p.init_count = 1;
  p.orbit = EngMathRange3Var{0, 0, 0, 0, ENG_MATH_HALF_PI, ENG_MATH_HALF_PI};
  p.vel_turn = EngMathRange3Var{0, 0, 0, 0, ENG_MATH_HALF_PI, ENG_MATH_HALF_PI};
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EngParticle& q = s.particles[0];
  EXPECT_FLOAT_EQ(q.orbit_speed.z, ENG_MATH_HALF_PI);
  q.position = Vector3d{2, 0, 0};
  q.velocity = Vector3d{0, 0, 0};
  ASSERT_EQ(s.UpdateParticle(&q, 0.5f), 1);
  // pi/2 per second for 0.5 s: an eighth of a turn, the distance kept.
  EXPECT_NEAR(std::hypot(q.position.x, q.position.y), 2.0f, 1e-5f);
  // The absolute values check the size of the turn and leave its direction open.
  EXPECT_NEAR(std::fabs(q.position.x), std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(std::fabs(q.position.y), std::sqrt(2.0f), 1e-5f);
  // The velocity gets its own call, starting from the origin with a speed of 1: a quarter turn
  // takes it off x and fully onto y.
  q.position = Vector3d{0, 0, 0};
  q.velocity = Vector3d{1, 0, 0};
  ASSERT_EQ(s.UpdateParticle(&q, 1.0f), 1);
  EXPECT_NEAR(q.velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(q.velocity.y), 1.0f, 1e-5f);
}

TEST_F(Particles, UpdateFreesTheSlotAtTheEndOfLife) {
  EngParticleSystemParms p = Parms(ENG_PARTICLES_EMISSION_BURST);
  p.init_count = 1;
  p.life_min = p.life_max = 1.0f;
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  EngParticle& q = s.particles[0];
  EXPECT_EQ(s.UpdateParticle(&q, 0.75f), 1);
  // The ages add up to exactly 1.0, the life, and the return of 0 tells the caller that the slot
  // has just been freed.
  EXPECT_EQ(s.UpdateParticle(&q, 0.25f), 0);
  EXPECT_EQ(q.age, -1.0f);
  // InitAllParticles frees every slot.
  ASSERT_EQ(s.TickUpdate(0.2f, 1), 1);
  EXPECT_EQ(LiveCount(s), 1);
  EXPECT_EQ(s.InitAllParticles(), 1);
  EXPECT_EQ(LiveCount(s), 0);
}

}  // namespace
