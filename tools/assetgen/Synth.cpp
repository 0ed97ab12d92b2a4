/*
 * Builds sounds as buffers of float samples, shapes them and writes them as 16-bit PCM WAV. Tones
 * are sines read from a shared table and multiplied by envelopes, and noise comes from a seeded
 * generator, so equal arguments give equal samples. Filter and Reverb change a wave in place and
 * carry state from sample to sample; for a circular wave they first run one whole round, so that
 * the end leads into the start. Levels may pass 1 on the way, since only WriteWav clamps, so
 * Normalize belongs after the last mixing step.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ag {

// A circular wave wraps the index both ways: with 100 samples, -3 lands on 97. Otherwise samples
// outside the buffer are dropped.
void Wave::Add(long i, float v) {
  long n = long(s.size());
  if (n == 0) return;
  if (circular) {
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return;
  }
  s[size_t(i)] += v;
}

void Wave::Mix(const Wave& other, double at, float gain) {
  long n = long(s.size()), start = long(std::lround(at * kRate));
  if (n == 0) return;
  if (circular) {
    start %= n;
    if (start < 0) start += n;
  }
  long i = 0, m = long(other.s.size());
  // Only a non-circular wave can still have a negative start here. With start -441, reading begins
  // at sample 441 of other, which lands on 0.
  if (start < 0) i = -start;  // the part before this buffer's start is dropped
  while (i < m) {
    long to = start + i;
    if (to >= n) {
      if (!circular) return;
      // Wraps as often as needed. With n = 1000, start = 900 and 2500 samples to mix, the runs are
      // 100, 1000, 1000 and 400 long.
      to -= n * (to / n);
    }
    // A run up to the end of this buffer, then round again.
    long run = std::min(m - i, n - to);
    for (long k = 0; k < run; k++) s[size_t(to + k)] += other.s[size_t(i + k)] * gain;
    i += run;
  }
}

// Rounds to the nearest frequency with whole cycles in the loop, and at least one: 0.2 Hz over 2 s
// becomes 0.5 Hz, not a constant. seconds must be above zero.
double Periodic(double hz, double seconds) {
  double cycles = std::max(1.0, std::round(hz * seconds));
  return cycles / seconds;
}

// Note 69 is 440 Hz and 12 notes double it, so 60 gives about 261.6 Hz. Fractions of a note work
// too.
double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

static const int kTableSize = 4096;

static const std::vector<float>& SineTable() {
  static const std::vector<float> table = [] {
    // One entry more than the cycle has, equal to the first, so that interpolation from the last
    // step needs no wrap.
    std::vector<float> t(kTableSize + 1);
    for (int i = 0; i <= kTableSize; i++) t[size_t(i)] = float(std::sin(2 * M_PI * i / kTableSize));
    return t;
  }();
  return table;
}

static float Lookup(const std::vector<float>& t, double cycles) {
  double f = (cycles - std::floor(cycles)) * kTableSize;
  int i = int(f);
  float k = float(f - i);
  return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * k;
}

float Sine(double cycles) { return Lookup(SineTable(), cycles); }

// levels[k] is the strength of harmonic k + 1. Offsets are in cycles, and missing ones count as 0.
// The sum isn't scaled to a peak of 1.
WaveTable::WaveTable(const std::vector<float>& levels, const std::vector<float>& offsets) : t_(kTableSize + 1, 0.f) {
  for (int i = 0; i <= kTableSize; i++) {
    double x = double(i) / kTableSize;
    double v = 0;
    for (size_t k = 0; k < levels.size(); k++)
      v += levels[k] * std::sin(2 * M_PI * ((k + 1) * x + (k < offsets.size() ? offsets[k] : 0)));
    t_[size_t(i)] = float(v);
  }
}

float WaveTable::At(double cycles) const { return Lookup(t_, cycles); }

float Adsr(double t, double attack, double decay, float sustain, double gate, double release) {
  if (t < 0) return 0;
  auto level = [&](double u) -> double {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < gate) return float(level(t));
  // The release starts from the level reached at the gate, so closing early causes no jump: attack
  // 0.2 with gate 0.1 releases from 0.5. Halfway through the release a quarter of that is left.
  double at_gate = level(gate);
  double r = (t - gate) / release;
  if (r >= 1) return 0;
  // A smooth release curve.
  return float(at_gate * (1 - r) * (1 - r));
}

// Rises to 1 along a curve that is flat at both ends, then falls to 37 % after each further tau.
// It never reaches zero by itself, so a buffer's end may need a fade.
float Strike(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) {
    double u = t / attack;
    return float(u * u * (3 - 2 * u));
  }
  return float(std::exp(-(t - attack) / tau));
}

// SplitMix64: the state advances by a fixed step and a scrambled copy is returned. The top 53 bits
// are scaled by 2 / 2^53 to span -1 to 1.
float Noise::White() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return float(double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

// Dividing by a0 lets Run treat that coefficient as 1.
static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

// The coefficients give a gain of 1 at 0 Hz: both sums come to 2 - 2c. hz must stay below half the
// sample rate.
Biquad Biquad::LowPass(double hz, double q) {
  double w = 2 * M_PI * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// Here the gain is 0 at 0 Hz and 1 at half the sample rate.
Biquad Biquad::HighPass(double hz, double q) {
  double w = 2 * M_PI * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain is 1 at hz itself; a higher q narrows the band round it.
Biquad Biquad::BandPass(double hz, double q) {
  double w = 2 * M_PI * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Run(float x) {
  double y = b0 * x + z1;
  // z1 needs the old z2, so it has to be updated first.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return float(y);
}

// The filter comes by value, so its state ends with this call and the caller's copy can be used
// again.
void Filter(Wave& w, Biquad f) {
  if (w.circular) {
    // The first round only settles the filter's state on the loop's end.
    for (float v : w.s) f.Run(v);
  }
  for (float& v : w.s) v = f.Run(v);
}

namespace {

struct Comb {
  std::vector<float> buf;
  size_t at = 0;
  float feedback, damp, last = 0;
  float Run(float x) {
    float y = buf[at];
    // Smoothing inside the feedback path makes high tones die away faster than low ones.
    last = y * (1 - damp) + last * damp;
    buf[at] = x + last * feedback;
    if (++at == buf.size()) at = 0;
    return y;
  }
};

// A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length apart,
// which thickens the echoes of the combs.
struct AllPass {
  std::vector<float> buf;
  size_t at = 0;
  float Run(float x) {
    float b = buf[at];
    float y = -x + b;
    buf[at] = x + b * 0.5f;
    if (++at == buf.size()) at = 0;
    return y;
  }
};

}  // namespace

void Reverb(Wave& w, float mix, float size, uint64_t seed) {
  const int comb_len[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int all_len[4] = {556, 441, 341, 225};
  // Shifts the delay lengths by 0 to 22 samples, so seeds differ slightly in colour.
  int spread = int(seed % 23);
  std::vector<Comb> combs;
  // size 0.6 gives a feedback of 0.868. It must stay below 1 or the echoes grow, so size may not
  // go much above 1.
  for (int l : comb_len) combs.push_back(Comb{std::vector<float>(size_t(l + spread), 0.f), 0, 0.70f + 0.28f * size, 0.25f});
  std::vector<AllPass> alls;
  for (int l : all_len) alls.push_back(AllPass{std::vector<float>(size_t(l + spread / 2), 0.f), 0});
  auto run = [&](float x) {
    float sum = 0;
    // The small input gain offsets the build-up in eight combs that are added together.
    for (auto& c : combs) sum += c.Run(x * 0.05f);
    for (auto& a : alls) sum = a.Run(sum);
    return sum;
  };
  // Fills the delay lines with the loop's own tail, so that the echoes of its end are already
  // there at its start.
  if (w.circular)
    for (float v : w.s) run(v);
  for (float& v : w.s) v = v * (1 - mix) + run(v) * mix;
}

void Normalize(Wave& w, float peak) {
  float m = 0;
  for (float v : w.s) m = std::max(m, std::fabs(v));
  // Silence stays as it is, as there is no peak to divide by.
  if (m <= 0) return;
  float k = peak / m;
  for (float& v : w.s) v *= k;
}

// The outermost samples become exactly 0. In a wave shorter than the fades both apply to the same
// samples.
void Fades(Wave& w, double in_seconds, double out_seconds) {
  size_t n = w.s.size(), fi = size_t(in_seconds * kRate), fo = size_t(out_seconds * kRate);
  for (size_t i = 0; i < fi && i < n; i++) w.s[i] *= float(i) / fi;
  for (size_t i = 0; i < fo && i < n; i++) w.s[n - 1 - i] *= float(i) / fo;
}

static const double kTwoPi = 2 * M_PI;

// A struck tone of partials (ratio to the fundamental, level, decay time).
Wave Struck(double hz, double seconds, double attack, const std::vector<Partial>& partials) {
  Wave w(seconds);
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    float v = 0;
    // The pitch is constant, so the phase follows directly from t; each partial starts at phase 0.
    for (const Partial& p : partials) v += p.level * Strike(t, attack, p.tau) * Sine(hz * p.ratio * t);
    w.s[i] = v;
  }
  return w;
}

// A soft bell: the fundamental with a few slightly stretched partials.
Wave Bell(double hz, double seconds, double tau) {
  return Struck(hz, seconds, 0.004, {{1, 1.f, tau}, {2.0, 0.35f, tau * 0.6}, {3.01, 0.12f, tau * 0.4},
                                     {4.16, 0.06f, tau * 0.25}, {5.43, 0.03f, tau * 0.15}});
}

// A gentle flute-like note with vibrato, `gate` seconds long.
Wave Flute(double hz, double gate, double seconds, uint64_t seed) {
  Wave w(seconds);
  Noise n(seed);
  Biquad breath = Biquad::BandPass(hz * 2, 2.0);
  double phase = 0;
  for (size_t i = 0; i < w.Size(); i++) {
    double t = double(i) / kRate;
    // The vibrato of 0.5 % fades in over the first 0.3 s. As the pitch moves, the phase is summed,
    // in cycles.
    double vib = 1 + 0.005 * Sine(5.2 * t) * std::min(1.0, t / 0.3);
    phase += hz * vib / kRate;
    float env = Adsr(t, 0.05, 0.15, 0.8f, gate, 0.25);
    float v = Sine(phase) + 0.18f * Sine(2 * phase) + 0.06f * Sine(3 * phase);
    w.s[i] = env * (v + 0.08f * breath.Run(n.White()));
  }
  return w;
}

// Lowest byte first, as WAV requires, on any machine: 44100 in four bytes is 68, 172, 0, 0.
static void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(uint8_t((v >> (8 * i)) & 255));
}

// The first channel sets the frame count, so the others must be at least as long. For 2205 mono
// frames the data takes 4410 bytes and the RIFF size is 4446, the file without its first 8 bytes.
bool WriteWav(const std::string& path, const std::vector<const Wave*>& channels) {
  if (channels.empty()) return false;
  size_t frames = channels[0]->Size();
  uint32_t nch = uint32_t(channels.size());
  uint32_t data = uint32_t(frames * nch * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data);
  for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
  Put(out, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, nch, 2);
  Put(out, kRate, 4);
  Put(out, kRate * nch * 2, 4);
  Put(out, nch * 2, 2);
  Put(out, 16, 2);
  for (char c : std::string("data")) out.push_back(uint8_t(c));
  Put(out, data, 4);
  for (size_t i = 0; i < frames; i++)
    for (const Wave* w : channels) {
      float v = std::clamp(w->s[i], -1.f, 1.f);
      int16_t q = int16_t(std::lround(v * 32767.f));
      Put(out, uint16_t(q), 2);
    }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first so the file is closed even after a short write; its result counts because
  // buffered data may fail only then.
  return fclose(f) == 0 && ok;
}

}  // namespace ag
