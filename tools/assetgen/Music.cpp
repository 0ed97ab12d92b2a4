// The two songs: "sixth repeat.mp3", calm music for the menus and play,
// and "GameOver.mp3", a darker piece for the end of a game. Each is a small
// composition (chords, bass, arpeggios, a melody made from the chords by
// fixed rules and a seeded choice), rendered in stereo as a seamless loop
// (what rings past the end sounds again at the start) and encoded with
// lame.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AssetGen.h"
#include "Raster.h"
#include "Synth.h"

extern char** environ;

namespace ag {

namespace {

const double kTwoPi = 2 * M_PI;

struct Chord {
  int bass;                // MIDI note of the bass
  std::vector<int> tones;  // the voicing of the pad
};

// Two circular channels and the place of a voice between them.
struct Stereo {
  Wave l, r;
  explicit Stereo(double seconds) : l(seconds, true), r(seconds, true) {}
  void Mix(const Wave& w, double at, float gain, float pan) {
    float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
    l.Mix(w, at, gl);
    r.Mix(w, at, gr);
  }
};

// ---- Instruments ----

// A warm pad note: three slightly detuned soft saws, slow to rise and fall.
Wave PadNote(double hz, double gate, float brightness) {
  double seconds = gate + 1.8;
  Wave w(seconds);
  const double detune[3] = {-0.004, 0.0, 0.0045};
  int harmonics = brightness > 0.5f ? 7 : 4;
  std::vector<float> levels, offsets;
  for (int k = 1; k <= harmonics; k++) {
    levels.push_back(1.f / (k * k * 0.7f + 0.3f));
    offsets.push_back(float(k * 1.3 / kTwoPi));
  }
  WaveTable saw(levels, offsets);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    float env = Adsr(t, 0.9, 0.6, 0.8f, gate, 1.6);
    if (env <= 0 && t > gate) break;
    float v = 0;
    for (double d : detune) v += saw.At(hz * (1 + d) * t + d * 60);
    w.s[i] = v * env;
  }
  return w;
}

// An electric-piano-like note: frequency modulation that mellows as it
// rings.
Wave PianoNote(double hz, double gate) {
  double seconds = gate + 1.5;
  Wave w(seconds);
  // The decays run as products per sample.
  const double k_index = std::exp(-1.0 / (0.35 * kRate)), k_tine = std::exp(-1.0 / (0.05 * kRate));
  double index = 1.6 / kTwoPi, tine = 0.08;
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    double v = Sine(hz * t + index * Sine(hz * t)) + tine * Sine(hz * 14 * t);
    index *= k_index;
    tine *= k_tine;
    float env = Strike(t, 0.004, 1.1) * Adsr(t, 0.001, 0.0, 1.f, gate, 0.5);
    w.s[i] = float(v) * env;
  }
  return w;
}

Wave BassNote(double hz, double gate) {
  Wave w(gate + 0.4);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    float env = Adsr(t, 0.015, 0.4, 0.65f, gate, 0.25);
    double v = Sine(hz * t) + 0.28 * Sine(2 * hz * t) + 0.08 * Sine(3 * hz * t);
    w.s[i] = float(v) * env;
  }
  return w;
}

Wave Shaker(uint64_t seed) {
  Wave w(0.09);
  Noise n(seed);
  Biquad hp = Biquad::HighPass(6000), lp = Biquad::LowPass(11000);
  for (size_t i = 0; i < w.Size(); i++) w.s[i] = lp.Run(hp.Run(n.White())) * Strike(double(i) / kRate, 0.004, 0.025);
  return w;
}

Wave SoftKick() {
  Wave w(0.35);
  double phase = 0;
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    phase += (45 + 70 * std::exp(-t / 0.04)) / kRate;
    w.s[i] = Sine(phase) * Strike(t, 0.002, 0.12);
  }
  return w;
}

// ---- Melody ----

struct Note {
  double beat;  // start, in beats from the song's start
  double beats; // length
  int pitch;
};

// A melody over the chords: per bar a rhythm from a small set; each
// four-bar phrase follows an arch (up towards its second or third bar,
// down to its end); notes on strong beats are chord tones near the arch,
// the others step along the scale towards it; the phrase ends on a long
// chord tone.
std::vector<Note> Melody(const std::vector<Chord>& chords, int first_bar, int bars, int beats_per_bar,
                         const std::vector<int>& scale, int low, int high, uint64_t seed, bool sparse) {
  Rng rng(seed);
  const std::vector<std::vector<double>> busy = {{2, 1, 1}, {1, 1, 2}, {1.5, 0.5, 2}, {1, 1, 1, 1}, {3, 1}, {2, 2}};
  const std::vector<std::vector<double>> calm = {{2, 2}, {3, 1}, {4}, {2, 1, 1}};
  const float arches[3][4] = {{0.45f, 0.8f, 0.6f, 0.25f}, {0.3f, 0.55f, 0.9f, 0.4f}, {0.6f, 0.85f, 0.5f, 0.15f}};
  std::vector<Note> out;
  int last = (low + high) / 2;
  auto in_scale = [&](int p) {
    int pc = ((p % 12) + 12) % 12;
    return std::find(scale.begin(), scale.end(), pc) != scale.end();
  };
  auto nearest_tone = [&](const Chord& c, double near) {
    int best = -1;
    double dist = 1e9;
    for (int t : c.tones)
      for (int o = -36; o <= 36; o += 12) {
        int p = t + o;
        if (p < low || p > high) continue;
        if (std::fabs(p - near) < dist) {
          dist = std::fabs(p - near);
          best = p;
        }
      }
    return best;
  };
  auto step = [&](int from, int dir) {
    int p = from + dir;
    while (!in_scale(p)) p += dir;
    return (p < low || p > high) ? from - (p - from) : p;
  };
  const float* arch = arches[0];
  for (int b = 0; b < bars; b++) {
    int bar = first_bar + b;
    if (b % 4 == 0) arch = arches[rng.Int(3)];
    const Chord& chord = chords[size_t(bar) % chords.size()];
    bool phrase_end = (b % 4) == 3;
    double target = low + (high - low) * arch[b % 4];
    const auto& set = sparse ? calm : busy;
    std::vector<double> rhythm = phrase_end ? std::vector<double>{sparse ? 4.0 : 2.0, sparse ? 0.0 : 2.0}
                                            : set[size_t(rng.Int(int(set.size())))];
    double beat = double(bar) * beats_per_bar;
    for (size_t k = 0; k < rhythm.size(); k++) {
      double len = rhythm[k];
      if (len <= 0) continue;
      int pitch;
      bool strong = std::fmod(beat, 2.0) < 0.01 || len >= 2;
      if (phrase_end && k + 1 == rhythm.size())
        pitch = nearest_tone(chord, target);
      else if (strong)
        pitch = nearest_tone(chord, 0.5 * last + 0.5 * target);
      else
        pitch = step(last, target > last + 0.5 ? 1 : target < last - 0.5 ? -1 : (rng.Int(2) ? 1 : -1));
      out.push_back({beat, len, pitch});
      last = pitch;
      beat += len;
    }
  }
  return out;
}

// ---- The songs ----

// Renders a song into the two channels: pad, bass and arpeggios through
// every bar, melodies where given, percussion in the last third.
struct SongPlan {
  double bpm;
  int beats_per_bar;
  std::vector<Chord> chords;  // one per bar, repeated
  int bars;
  float pad_brightness;
  bool arpeggio;
  bool percussion;
  std::vector<Note> melody;
  bool melody_bell;
  uint64_t seed;
};

Stereo Render(const SongPlan& plan) {
  double beat_s = 60.0 / plan.bpm;
  double seconds = plan.bars * plan.beats_per_bar * beat_s;
  Stereo out(seconds);
  for (int bar = 0; bar < plan.bars; bar++) {
    const Chord& c = plan.chords[size_t(bar) % plan.chords.size()];
    double at = bar * plan.beats_per_bar * beat_s;
    double bar_s = plan.beats_per_bar * beat_s;
    // The pad holds the chord for the bar.
    for (size_t k = 0; k < c.tones.size(); k++)
      out.Mix(PadNote(NoteHz(c.tones[k]), bar_s * 0.98, plan.pad_brightness), at, 0.05f,
              k % 2 ? 0.45f : -0.45f);
    // The bass on the first and third beats (or held in a slow song).
    if (plan.arpeggio) {
      out.Mix(BassNote(NoteHz(c.bass), beat_s * 1.8), at, 0.24f, 0.f);
      out.Mix(BassNote(NoteHz(c.bass + (bar % 2 ? 7 : 12)), beat_s * 1.8), at + 2 * beat_s, 0.19f, 0.f);
    } else {
      out.Mix(BassNote(NoteHz(c.bass), bar_s * 0.95), at, 0.28f, 0.f);
    }
    // Arpeggios in eighths, an octave over the pad.
    if (plan.arpeggio) {
      const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int e = 0; e < 8; e++) {
        int p = c.tones[size_t(order[e]) % c.tones.size()] + 12;
        float vel = (e % 2 ? 0.045f : 0.06f) * (bar >= 8 ? 0.8f : 1.f);
        out.Mix(PianoNote(NoteHz(p), beat_s * 0.45), at + e * beat_s / 2, vel, 0.35f);
      }
    }
    if (plan.percussion && bar >= plan.bars * 2 / 3) {
      for (int e = 0; e < 8; e++)
        out.Mix(Shaker(plan.seed + uint64_t(bar * 8 + e)), at + e * beat_s / 2, e % 2 ? 0.05f : 0.08f, -0.4f);
      out.Mix(SoftKick(), at, 0.35f, 0.f);
      out.Mix(SoftKick(), at + 2 * beat_s, 0.25f, 0.f);
    }
  }
  for (size_t i = 0; i < plan.melody.size(); i++) {
    const Note& n = plan.melody[i];
    double gate = n.beats * beat_s * 0.92;
    Wave w = plan.melody_bell ? Bell(NoteHz(n.pitch), gate + 1.6, 0.6 + gate * 0.3)
                              : Flute(NoteHz(n.pitch), gate, gate + 0.6, plan.seed + i);
    out.Mix(w, n.beat * beat_s, plan.melody_bell ? 0.16f : 0.13f, 0.05f);
  }
  Reverb(out.l, 0.28f, 0.75f, plan.seed);
  Reverb(out.r, 0.28f, 0.75f, plan.seed + 7);
  // Both channels to the same peak (below full scale: the encoder's
  // filters may overshoot a little).
  float peak = 0;
  for (const Wave* w : {&out.l, &out.r})
    for (float v : w->s) peak = std::max(peak, std::fabs(v));
  if (peak > 0)
    for (Wave* w : {&out.l, &out.r})
      for (float& v : w->s) v *= 0.8f / peak;
  return out;
}

SongPlan SixthRepeat() {
  SongPlan p;
  p.bpm = 80;
  p.beats_per_bar = 4;
  // D, Bm, G, A, D, Bm, Em, A.
  p.chords = {{38, {62, 66, 69}}, {47, {62, 66, 71}}, {43, {62, 67, 71}}, {45, {61, 64, 69}},
              {38, {62, 66, 69}}, {47, {62, 66, 71}}, {40, {59, 64, 67}}, {45, {61, 64, 69}}};
  p.bars = 24;
  p.pad_brightness = 0.8f;
  p.arpeggio = true;
  p.percussion = true;
  p.melody_bell = false;
  p.seed = 6006;
  const std::vector<int> d_major = {2, 4, 6, 7, 9, 11, 1};
  p.melody = Melody(p.chords, 8, 8, 4, d_major, 69, 81, 6101, false);
  std::vector<Note> second = Melody(p.chords, 16, 8, 4, d_major, 69, 83, 6202, false);
  p.melody.insert(p.melody.end(), second.begin(), second.end());
  return p;
}

SongPlan GameOver() {
  SongPlan p;
  p.bpm = 64;
  p.beats_per_bar = 4;
  // Dm, Bb, Gm, A.
  p.chords = {{38, {50, 57, 62, 65}}, {34, {50, 58, 62, 65}}, {31, {50, 55, 62, 67}}, {33, {49, 57, 61, 64}}};
  p.bars = 8;
  p.pad_brightness = 0.3f;
  p.arpeggio = false;
  p.percussion = false;
  p.melody_bell = true;
  p.seed = 7007;
  const std::vector<int> d_minor = {2, 4, 5, 7, 9, 10, 1};
  p.melody = Melody(p.chords, 0, 8, 4, d_minor, 62, 74, 7101, true);
  return p;
}

// Runs lame on a WAV file; no shell is involved.
bool Encode(const std::string& lame, const std::string& wav, const std::string& mp3, pid_t* pid) {
  std::vector<std::string> args = {lame, "--quiet", "--noreplaygain", "-m", "j", "-b", "128", "-q", "2", wav, mp3};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return posix_spawn(pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

}  // namespace

void MakeMusic(Context& ctx) {
  struct Song {
    const char* name;
    SongPlan (*plan)();
    const char* making;
    std::string wav;
    pid_t pid = 0;
    bool started = false;
  };
  Song songs[] = {
      {"sixth repeat.mp3", SixthRepeat,
       "calm loop, 72 s: D major, 80 bpm, pad, bass, electric piano arpeggios, a flute melody and soft percussion "
       "(own synthesiser, encoded with lame)",
       "", 0, false},
      {"GameOver.mp3", GameOver,
       "darker loop, 30 s: D minor, 64 bpm, low pad, bass and a slow bell melody (own synthesiser, encoded with lame)",
       "", 0, false},
  };
  for (Song& s : songs) {
    if (!ctx.Wanted(s.name)) continue;
    Stereo audio = Render(s.plan());
    s.wav = ctx.Path(std::string(".assetgen-") + s.name + ".wav");
    if (!WriteWav(s.wav, {&audio.l, &audio.r}) || !Encode(ctx.lame, s.wav, ctx.Path(s.name), &s.pid)) {
      ctx.Made(s.name, s.making, false);
      unlink(s.wav.c_str());
      continue;
    }
    s.started = true;
  }
  for (Song& s : songs) {
    if (!s.started) continue;
    int status = 0;
    bool ok = waitpid(s.pid, &status, 0) == s.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    unlink(s.wav.c_str());
    ctx.Made(s.name, s.making, ok);
  }
}

}  // namespace ag
