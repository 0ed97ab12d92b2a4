// Helpers of the sound tests: OpenAL-soft's wave back end set up before the
// first OpenAL call (every sound played is recorded into a WAV file), the
// WAV files the tests make (little-endian writers, the file around its data,
// tone segments), and the analysis of the recording. Included by exactly one
// source file of each test program.
#ifndef SOUND_TEST_SUPPORT_H
#define SOUND_TEST_SUPPORT_H

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

// ---- The wave back end, set up before the first OpenAL call ------------------------

struct WaveBackEnd {
  testsupport::TempDir dir;
  std::string out;
  WaveBackEnd() : out(dir.File("capture.wav")) {
    std::string conf = dir.File("alsoft.conf");
    testsupport::WriteFile(conf,
                           "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
                           "[wave]\nfile = " +
                               out + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
};

WaveBackEnd& BackEnd() {
  static WaveBackEnd back_end;
  return back_end;
}

const WaveBackEnd& back_end_at_start = BackEnd();

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}

// A RIFF/WAVE file of any format tag and sample size around raw data.
inline std::string WavBytes(unsigned tag, unsigned channels, unsigned rate, unsigned bits, const std::string& data) {
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, tag);
  Put16(s, channels);
  Put32(s, rate);
  Put32(s, rate * channels * (bits / 8 ? bits / 8 : 1));
  Put16(s, channels * (bits / 8 ? bits / 8 : 1));
  Put16(s, bits);
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  return s + data;
}

// A stretch of sine tone.
struct Segment {
  double freq;
  double seconds;
};

// ---- Reading and analysing the recording -------------------------------------------

struct Recording {
  std::vector<float> s;
  double rate = 44100;
  double Seconds() const { return s.size() / rate; }
  size_t At(double t) const {
    double i = t * rate;
    if (i < 0) return 0;
    return i > s.size() ? s.size() : static_cast<size_t>(i);
  }
  float Peak(double from, double to) const {
    float p = 0;
    for (size_t i = At(from); i < At(to); i++) p = std::max(p, std::fabs(s[i]));
    return p;
  }
  double Frequency(double from, double to) const {
    size_t a = At(from), b = At(to);
    if (b <= a + 1) return 0;
    int crossings = 0;
    for (size_t i = a + 1; i < b; i++)
      if (s[i - 1] < 0 && s[i] >= 0) crossings++;
    return crossings / ((b - a) / rate);
  }
  // The tone of each 20 ms step from `from` to `to`: 440, 660 or 880 Hz
  // (the nearest of them), 0 for silence.
  std::vector<int> Tones(double from, double to) const {
    std::vector<int> tones;
    for (double t = from; t + 0.02 <= to; t += 0.02) {
      if (Peak(t, t + 0.02) < 0.05) {
        tones.push_back(0);
        continue;
      }
      double f = Frequency(t, t + 0.02);
      int best = 440;
      for (int c : {660, 880})
        if (std::fabs(f - c) < std::fabs(f - best)) best = c;
      tones.push_back(best);
    }
    return tones;
  }
};

Recording ReadRecording(const std::string& path) {
  Recording r;
  std::string b = testsupport::ReadFile(path);
  size_t pos = b.find("data");
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || pos == std::string::npos) return r;
  for (size_t i = pos + 8; i + 1 < b.size(); i += 2) {
    int16_t v = static_cast<int16_t>(static_cast<uint8_t>(b[i]) | (static_cast<uint8_t>(b[i + 1]) << 8));
    r.s.push_back(v / 32768.0f);
  }
  return r;
}

struct Span {
  double start, end;
  double Length() const { return end - start; }
};

// Stretches where the sound is above `threshold`, in 10 ms windows; gaps
// of up to 20 ms are bridged.
std::vector<Span> Spans(const Recording& r, float threshold = 0.02f) {
  std::vector<Span> spans;
  const double w = 0.01;
  bool in = false;
  double start = 0, last_loud = 0;
  for (double t = 0; t + w <= r.Seconds(); t += w) {
    bool loud = r.Peak(t, t + w) > threshold;
    if (loud && !in) {
      if (!spans.empty() && t - spans.back().end <= 0.02) {
        start = spans.back().start;
        spans.pop_back();
      } else {
        start = t;
      }
      in = true;
    }
    if (loud) last_loud = t + w;
    if (!loud && in) {
      spans.push_back({start, last_loud});
      in = false;
    }
  }
  if (in) spans.push_back({start, last_loud});
  return spans;
}

std::string Describe(const std::vector<Span>& spans) {
  std::string s;
  char buf[64];
  for (const Span& sp : spans) {
    snprintf(buf, sizeof(buf), "[%.3f..%.3f] ", sp.start, sp.end);
    s += buf;
  }
  return s.empty() ? "(silence)" : s;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

#endif
