// The game's sound effects, 16-bit mono WAV at 44.1 kHz, all from the own
// synthesiser. The seven loops are periodic (see Synth.h), so they loop
// without a click at any pitch.
#include <cmath>
#include <cstdio>

#include "AssetGen.h"
#include "Synth.h"

namespace ag {

namespace {

const double kTwoPi = 2 * M_PI;

// Noise through a filter, optionally periodic (a loop of `seconds`).
Wave FilteredNoise(double seconds, bool loop, Biquad f, uint64_t seed) {
  // Gives w and the noise source the same length of stream, so a seed and a duration fix the
  // result exactly. With loop set, Filter runs the buffer through twice and keeps the second pass,
  // which makes the last sample lead into the first.
  Wave w(seconds, loop);
  Noise n(seed);
  for (float& v : w.s) v = n.White();
  Filter(w, f);
  return w;
}

// Takes a finished wave by copy, so the sound has already been rendered when Wanted is asked; an
// unwanted name skips only the levelling and the writing.
void Save(Context& ctx, const std::string& name, Wave w, float peak, const std::string& making) {
  if (!ctx.Wanted(name)) return;
  Normalize(w, peak);
  // Loops get no fades, because a dip to zero would be heard at every repeat. One-shots get 44
  // samples of fade-in and 441 of fade-out, which take a tail that is still ringing down to zero.
  if (!w.circular) Fades(w, 0.001, 0.01);
  ctx.Made(name, making + " (own synthesiser)", WriteWav(ctx.Path(name), {&w}));
}

// ---- One-shots ----

Wave GridLand() {
  // The upper partials decay first (20 ms and 8 ms against 30 ms), so the sound starts bright and
  // ends as a nearly pure 740 Hz tone.
  Wave w = Struck(740, 0.16, 0.0015, {{1, 0.6f, 0.03}, {1.5, 0.25f, 0.02}, {4, 0.1f, 0.008}});
  Wave tick = FilteredNoise(0.16, false, Biquad::LowPass(3000), 11);
  // The tick must be as long as w, since one index reads both. Its 4 ms decay leaves under 1 % of
  // it after 20 ms, so it colours only the impact.
  for (size_t i = 0; i < w.Size(); i++) w.s[i] += 0.3f * tick.s[i] * Strike(double(i) / kRate, 0.0005, 0.004);
  return w;
}

Wave GridAlign() {
  // The ratios 2.76 and 5.4 are not whole numbers, so the partials at about 4328 and 8467 Hz don't
  // blend into a harmonic tone and the result sounds metallic.
  Wave w = Struck(1568, 0.3, 0.001, {{1, 1.f, 0.06}, {2.76, 0.3f, 0.02}, {5.4, 0.1f, 0.01}});
  Wave tick = FilteredNoise(0.3, false, Biquad::BandPass(4000, 1.5), 12);
  for (size_t i = 0; i < w.Size(); i++) w.s[i] += 0.2f * tick.s[i] * Strike(double(i) / kRate, 0.0005, 0.003);
  return w;
}

Wave LevelStart() {
  Wave w(1.6);
  const int notes[4] = {72, 76, 79, 84};
  // Notes start 90 ms apart and the last one is louder and rings longer. It starts at 0.27 s and
  // lasts 1.3 s, so it ends at 1.57 s, just inside the 1.6 s buffer; Mix would drop anything
  // beyond.
  for (int i = 0; i < 4; i++) w.Mix(Bell(NoteHz(notes[i]), 1.3, i == 3 ? 0.6 : 0.35), i * 0.09, i == 3 ? 0.9f : 0.7f);
  // A soft chord under the arpeggio.
  Wave pad(1.6);
  for (int n : {60, 64, 67}) {
    double hz = NoteHz(n);
    for (size_t i = 0; i < pad.Size(); i++) {
      double t = double(i) / kRate;
      // Gate 0.8 plus release 0.6 silences the pad at 1.4 s, before the buffer ends.
      pad.s[i] += 0.12f * Adsr(t, 0.15, 0.3, 0.6f, 0.8, 0.6) * float(std::sin(kTwoPi * hz * t));
    }
  }
  w.Mix(pad, 0, 1.f);
  // Runs last so that bells and pad share one room. Reverb doesn't lengthen the wave, so its tail
  // has to fit into the time left in the buffer.
  Reverb(w, 0.25f, 0.6f, 5);
  return w;
}

Wave Bounce() {
  // The fundamental still has about 8 % of its level when the 0.9 s are over; the fade-out in Save
  // closes it.
  Wave w = Struck(1046.5, 0.9, 0.003, {{1, 1.f, 0.35}, {2.0, 0.3f, 0.2}, {3.0, 0.12f, 0.12}, {4.2, 0.05f, 0.06}});
  Reverb(w, 0.2f, 0.5f, 6);
  return w;
}

Wave BallLaunch() {
  Wave w(0.32);
  double phase = 0;
  Wave air = FilteredNoise(0.32, false, Biquad::BandPass(1500, 1.2), 13);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    double hz = 180 + 700 * (1 - std::exp(-t / 0.05));
    // The pitch changes with time, so the phase is summed step by step; sin(2 pi hz t) with a
    // moving hz would give a wrong pitch. The sweep climbs from 180 Hz towards 880 Hz and is at
    // about 622 Hz after 50 ms.
    phase += kTwoPi * hz / kRate;
    w.s[i] = Strike(t, 0.003, 0.07) * float(std::sin(phase)) + 0.3f * air.s[i] * Strike(t, 0.002, 0.03);
  }
  return w;
}

Wave Explosion() {
  Wave w(1.6);
  Wave body = FilteredNoise(1.6, false, Biquad::LowPass(900, 0.8), 14);
  // A second low-pass on top of the first makes the roll-off steeper than one filter can.
  Filter(body, Biquad::LowPass(1400));
  Wave crackle = FilteredNoise(1.6, false, Biquad::HighPass(2000), 15);
  Filter(crackle, Biquad::LowPass(5000));
  double phase = 0;
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    // Falls from 90 Hz towards 35 Hz, passing about 55 Hz at 0.15 s; the phase is accumulated as
    // in BallLaunch.
    double hz = 35 + 55 * std::exp(-t / 0.15);
    phase += kTwoPi * hz / kRate;
    w.s[i] = body.s[i] * Strike(t, 0.004, 0.35) + 0.8f * float(std::sin(phase)) * Strike(t, 0.004, 0.25) +
             0.15f * crackle.s[i] * Strike(t, 0.001, 0.06);
  }
  Reverb(w, 0.18f, 0.7f, 7);
  return w;
}

Wave LifeOver() {
  Wave w(1.9);
  const int notes[3] = {76, 72, 69};
  // Each gate closes 40 ms before the next note starts, and the 0.25 s release overlaps it, so the
  // phrase sounds joined. The last note starts at 0.64 s and its 1.2 s end at 1.84 s, inside the
  // buffer. Each note has its own seed for its breath noise.
  for (int i = 0; i < 3; i++) w.Mix(Flute(NoteHz(notes[i]), i == 2 ? 0.8 : 0.28, 1.2, 20 + i), i * 0.32, 0.6f);
  Reverb(w, 0.3f, 0.6f, 8);
  return w;
}

Wave Click() { return Struck(3000, 0.05, 0.0005, {{1, 1.f, 0.006}, {1.7, 0.4f, 0.004}}); }

Wave On() {
  Wave w(0.16);
  w.Mix(Struck(880, 0.08, 0.002, {{1, 1.f, 0.02}, {2, 0.2f, 0.01}}), 0, 0.8f);
  // A fifth above the first blip (1320 / 880 = 1.5) and 50 ms later; it ends at 0.15 s of 0.16 s.
  w.Mix(Struck(1320, 0.1, 0.002, {{1, 1.f, 0.03}, {2, 0.2f, 0.015}}), 0.05, 0.8f);
  return w;
}

Wave Press() {
  Wave w = Struck(1200, 0.1, 0.001, {{1, 0.7f, 0.015}, {2.3, 0.2f, 0.008}});
  Wave tick = FilteredNoise(0.1, false, Biquad::LowPass(4000), 16);
  for (size_t i = 0; i < w.Size(); i++) w.s[i] += 0.35f * tick.s[i] * Strike(double(i) / kRate, 0.0005, 0.004);
  return w;
}

Wave Short() { return Struck(2200, 0.05, 0.0008, {{1, 1.f, 0.008}, {2.1, 0.25f, 0.004}}); }

// The place tones: twenty notes of the major scale from middle C upwards.
Wave ProgressTone(int index) {
  const int steps[7] = {0, 2, 4, 5, 7, 9, 11};
  // Seven steps make an octave: index 9 gives 60 + 12 + 4 = 76, index 19 gives 60 + 24 + 9 = 93.
  // The index must not be negative.
  int note = 60 + 12 * (index / 7) + steps[index % 7];
  Wave w = Bell(NoteHz(note), 0.7, 0.28);
  // The seeds 30 to 49 differ modulo 23, so each tone gets its own set of delay lengths.
  Reverb(w, 0.15f, 0.4f, uint64_t(30 + index));
  return w;
}

Wave LogoMono() {
  Wave w(2.4);
  for (int n : {60, 64, 67, 74}) {
    double hz = NoteHz(n);
    for (size_t i = 0; i < w.Size(); i++) {
      double t = double(i) / kRate;
      // Swells for half a second, then holds 0.7 until 1.3 s and is silent from 2.2 s, which
      // leaves 0.2 s for the reverb.
      float env = Adsr(t, 0.5, 0.4, 0.7f, 1.3, 0.9);
      w.s[i] += 0.2f * env * float(std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * 2 * hz * t));
    }
  }
  w.Mix(Bell(NoteHz(84), 1.6, 0.5), 0.35, 0.5f);
  Reverb(w, 0.3f, 0.7f, 9);
  return w;
}

// ---- Loops ----

Wave BallRolling() {
  const double len = 1.0;
  Wave w = FilteredNoise(len, true, Biquad::BandPass(420, 0.8), 40);
  Wave low = FilteredNoise(len, true, Biquad::LowPass(120), 41);
  // Everything added to a loop must itself close at the seam, so these rates are rounded to whole
  // cycles per loop; 98 and 6 already fit in one second.
  double hum = Periodic(98, len), am = Periodic(6, len);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    // The noise swells between 0.4 and 1.0 of its level six times a second.
    w.s[i] = w.s[i] * float(0.7 + 0.3 * std::sin(kTwoPi * am * t)) + 0.6f * low.s[i] +
             0.05f * float(std::sin(kTwoPi * hum * t));
  }
  return w;
}

Wave ArcadeRoll() {
  const double len = 2.0;
  Wave w = FilteredNoise(len, true, Biquad::LowPass(160), 42);
  Filter(w, Biquad::LowPass(160));
  double f1 = Periodic(55, len), f2 = Periodic(82.5, len);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    // The factor 3 makes up for the level that two low-passes at 160 Hz take out of the noise.
    w.s[i] = 3.f * w.s[i] + 0.3f * float(std::sin(kTwoPi * f1 * t)) + 0.15f * float(std::sin(kTwoPi * f2 * t));
  }
  // Soft clacks of the moving grid, eight in the loop.
  Wave clack = FilteredNoise(0.05, false, Biquad::BandPass(900, 2), 43);
  for (size_t i = 0; i < clack.Size(); i++) clack.s[i] *= Strike(double(i) / kRate, 0.001, 0.012);
  for (int k = 0; k < 8; k++) w.Mix(clack, k * len / 8, 0.25f);
  return w;
}

Wave StrategicRoll() {
  const double len = 1.0;
  // Different seeds keep the two bands independent of each other.
  Wave a = FilteredNoise(len, true, Biquad::BandPass(700, 2), 44);
  Wave b = FilteredNoise(len, true, Biquad::BandPass(1400, 3), 45);
  Wave w(len, true);
  double am = Periodic(4, len), low = Periodic(70, len);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    w.s[i] = (a.s[i] + 0.6f * b.s[i]) * float(0.6 + 0.4 * std::sin(kTwoPi * am * t)) +
             0.12f * float(std::sin(kTwoPi * low * t));
  }
  return w;
}

Wave WildCard() {
  const double len = 2.0;
  Wave w(len, true);
  // A soft high chord breathing twice in the loop.
  for (int n : {96, 100, 103}) {
    // Note 96 is about 2093.005 Hz, or 4186.01 cycles in 2 s; Periodic makes it 4186 cycles, a
    // change too small to hear.
    double hz = Periodic(NoteHz(n), len), am = Periodic(1, len);
    for (size_t i = 0; i < w.Size(); i++) {
      double t = double(i) / kRate;
      // The note number n also serves as a phase offset in radians, so the three voices swell at
      // different moments.
      w.s[i] += 0.06f * float((0.6 + 0.4 * std::sin(kTwoPi * am * t + n)) * std::sin(kTwoPi * hz * t));
    }
  }
  // Twinkles at places chosen once; those near the end ring on into the start.
  Noise pick(46);
  const int pent[5] = {0, 2, 4, 7, 9};
  for (int k = 0; k < 22; k++) {
    double at = (pick.White() * 0.5 + 0.5) * len;
    // White lies in -1..1, so the scaled value lies in 0..1; the factor 4.999 rather than 5 keeps
    // the index at 4 even for a full 1.
    int note = 91 + pent[int((pick.White() * 0.5 + 0.5) * 4.999)] + (pick.White() > 0 ? 12 : 0);
    Wave pip = Struck(NoteHz(note), 0.25, 0.002, {{1, 1.f, 0.06}, {2, 0.2f, 0.03}});
    w.Mix(pip, at, 0.25f);
  }
  Reverb(w, 0.35f, 0.6f, 10);
  return w;
}

Wave ExplodingBall() {
  const double len = 1.0;
  Wave hiss = FilteredNoise(len, true, Biquad::HighPass(1800), 47);
  Filter(hiss, Biquad::LowPass(5000));
  Wave sway = FilteredNoise(len, true, Biquad::LowPass(8), 48);
  // Noise below 8 Hz is weak after the filter. Scaling it to a peak of 1 keeps the gain applied to
  // the hiss between 0.3 and 0.9.
  Normalize(sway, 1.f);
  Wave w(len, true);
  for (size_t i = 0; i < w.Size(); i++) w.s[i] = hiss.s[i] * (0.6f + 0.3f * sway.s[i]);
  // Crackles of the fuse.
  Noise pick(49);
  Wave spark = FilteredNoise(0.02, false, Biquad::BandPass(3000, 1.5), 50);
  for (size_t i = 0; i < spark.Size(); i++) spark.s[i] *= Strike(double(i) / kRate, 0.0003, 0.002);
  for (int k = 0; k < 30; k++) w.Mix(spark, (pick.White() * 0.5 + 0.5) * len, 1.2f);
  return w;
}

Wave BallRemove() {
  const double len = 0.25;
  Wave w(len, true);
  // In 0.25 s, 990 Hz would make 247.5 cycles and jump at the seam; Periodic rounds to 248, giving
  // 992 Hz. The other two fit as they are.
  double f1 = Periodic(660, len), f2 = Periodic(990, len), am = Periodic(12, len);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    w.s[i] = float((0.55 + 0.45 * std::sin(kTwoPi * am * t)) *
                   (std::sin(kTwoPi * f1 * t) + 0.35 * std::sin(kTwoPi * f2 * t)));
  }
  return w;
}

Wave BallFalling() {
  const double len = 0.5;
  Wave w(len, true);
  // 523 Hz becomes 262 cycles in half a second, 524 Hz. The phase swing used below then peaks at
  // 0.01 x 524 / 6 = 0.87 radians, which moves the pitch by 5.24 Hz either way.
  double hz = Periodic(523, len), vib = Periodic(6, len);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    // Vibrato of 1 % as a phase swing that closes on itself in the loop.
    double phase = kTwoPi * hz * t + (0.01 * hz / vib) * std::sin(kTwoPi * vib * t);
    // The overtone doubles the whole phase, so it follows the vibrato and closes with the loop
    // too.
    w.s[i] = float(std::sin(phase) + 0.15 * std::sin(2 * phase));
  }
  return w;
}

}  // namespace

// The number after each wave is the peak that Save scales it to, so gains inside the sound
// functions set only the balance between their layers. Change loudness here.
void MakeSounds(Context& ctx) {
  Save(ctx, "GridLand.wav", GridLand(), 0.55f, "ball lands: soft glassy tock");
  Save(ctx, "GridAlign.wav", GridAlign(), 0.5f, "wall bounce: light tink");
  Save(ctx, "BallRolling.wav", BallRolling(), 0.45f, "loop: rolling whoosh, periodic filtered noise");
  Save(ctx, "ArcadeRoll.wav", ArcadeRoll(), 0.5f, "loop: low rumble with soft clacks, periodic");
  Save(ctx, "StrategicRoll.wav", StrategicRoll(), 0.45f, "loop: sliding grind, periodic");
  Save(ctx, "LevelStart.wav", LevelStart(), 0.7f, "level start: bell arpeggio over a chord");
  Save(ctx, "Bounce.wav", Bounce(), 0.6f, "removal after bounces: a bell ding");
  Save(ctx, "WildCard.wav", WildCard(), 0.45f, "loop: shimmering chord and twinkles, periodic");
  Save(ctx, "ExplodingBall.wav", ExplodingBall(), 0.35f, "loop: fuse hiss and crackles, periodic");
  Save(ctx, "BallLaunch.wav", BallLaunch(), 0.6f, "launch: rising thwup");
  Save(ctx, "Explosion.wav", Explosion(), 0.75f, "explosion: soft low boom");
  Save(ctx, "LifeOver.wav", LifeOver(), 0.6f, "life lost: falling three-note phrase");
  Save(ctx, "BallRemove.wav", BallRemove(), 0.4f, "loop: bubbly warble, periodic");
  Save(ctx, "BallFalling.wav", BallFalling(), 0.35f, "loop: whistle with vibrato, periodic");
  Save(ctx, "Click_.wav", Click(), 0.4f, "toolkit click");
  Save(ctx, "On_.wav", On(), 0.45f, "toolkit on blip");
  Save(ctx, "Press_.wav", Press(), 0.5f, "button press: soft click");
  Save(ctx, "Short_.wav", Short(), 0.4f, "selection change: short tick");
  // The two digits count in fours: Progress23.wav is tone 4 x 2 + 3 = 11, note 79.
  for (int a = 0; a <= 4; a++)
    for (int b = 0; b <= 3; b++) {
      char name[32];
      snprintf(name, sizeof(name), "Progress%d%d.wav", a, b);
      Save(ctx, name, ProgressTone(4 * a + b), 0.6f, "place tone " + std::to_string(4 * a + b) + " of 20: a bell note, rising");
    }
  Save(ctx, "LogoMono.wav", LogoMono(), 0.6f, "splash sound: a chord swelling under a bell");
}

}  // namespace ag
