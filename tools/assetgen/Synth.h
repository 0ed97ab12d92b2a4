// The generator's own synthesiser: sample buffers, oscillators, envelopes,
// filters, a small reverb, and the WAV writer. Loops are made periodic:
// every oscillator of a loop completes whole cycles in it, noise is
// filtered round the loop's end, and what rings past the end is added back
// at its start, so the last sample runs on into the first.
#ifndef ASSETGEN_SYNTH_H
#define ASSETGEN_SYNTH_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

constexpr int kRate = 44100;

// A mono buffer; `circular` buffers wrap what is added past their end.
struct Wave {
  std::vector<float> s;
  bool circular = false;
  Wave() = default;
  explicit Wave(double seconds, bool loop = false) : s(size_t(seconds * kRate + 0.5), 0.f), circular(loop) {}
  size_t Size() const { return s.size(); }
  double Seconds() const { return double(s.size()) / kRate; }
  // Adds `v` at sample i (wrapped when circular, dropped past the end
  // otherwise).
  void Add(long i, float v);
  // Adds `other` starting at `at` seconds, times `gain`.
  void Mix(const Wave& other, double at, float gain);
};

// A frequency that completes a whole number of cycles in `seconds`,
// nearest to `hz`.
double Periodic(double hz, double seconds);
// The frequency of a MIDI note number.
double NoteHz(double note);

// ---- Oscillators ----
// sin(2 pi cycles) from a table, for the long renders.
float Sine(double cycles);
// One cycle of a waveform from harmonic levels (harmonic k + 1 at level
// levels[k], each started at phase offsets[k] cycles), read by cycles.
class WaveTable {
 public:
  WaveTable(const std::vector<float>& levels, const std::vector<float>& offsets);
  float At(double cycles) const;

 private:
  std::vector<float> t_;
};

// ---- Envelopes ----
// Attack, decay to sustain, hold until `gate` seconds, release.
float Adsr(double t, double attack, double decay, float sustain, double gate, double release);
// A strike: a short attack then an exponential decay with time constant tau.
float Strike(double t, double attack, double tau);

// ---- Noise and filters ----
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float White();  // -1 .. 1
};

// A biquad filter (RBJ forms).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  static Biquad LowPass(double hz, double q = 0.7071);
  static Biquad HighPass(double hz, double q = 0.7071);
  static Biquad BandPass(double hz, double q);
  float Run(float x);
};
// Filters a buffer in place; a circular buffer is run round twice so that
// its end feeds its start.
void Filter(Wave& w, Biquad f);
// A small plate-like reverb (combs and all-passes); `mix` is the wet share.
// Circular buffers are run round twice, as Filter does.
void Reverb(Wave& w, float mix, float size, uint64_t seed);

// ---- Instruments ----
// A struck tone of partials (ratio to the fundamental, level, decay time).
struct Partial {
  double ratio;
  float level;
  double tau;
};
Wave Struck(double hz, double seconds, double attack, const std::vector<Partial>& partials);
// A soft bell: the fundamental with a few slightly stretched partials.
Wave Bell(double hz, double seconds, double tau);
// A gentle flute-like note with vibrato and a little breath, `gate`
// seconds held.
Wave Flute(double hz, double gate, double seconds, uint64_t seed);

// ---- Finishing ----
// Scales so that the largest sample is `peak`.
void Normalize(Wave& w, float peak);
// Short fades at the ends of a one-shot (no click at its start or end).
void Fades(Wave& w, double in_seconds, double out_seconds);
// 16-bit PCM WAV, one channel per buffer (1 or 2 buffers of equal size).
bool WriteWav(const std::string& path, const std::vector<const Wave*>& channels);

}  // namespace ag

#endif
