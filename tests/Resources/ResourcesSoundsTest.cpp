// The sounds and songs of the resources folder: each loads through the
// engine (EngSound, EngBgMusic) on OpenAL-soft's null output; the samples
// themselves, read from the files, are 16-bit mono PCM of sane length, never
// clip, and the loops end where they begin. The songs, decoded gapless,
// last as long as the game wants, loop without a step, and the game-over
// song is the darker one.
#include <gtest/gtest.h>
#include <mpg123.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EngBgMusic.h"
#include "EngSound.h"
#include "TestSupport.h"

namespace {

const std::string kDir = QUOBE_RESOURCES;

// OpenAL-soft's null output, chosen before the first OpenAL call.
const bool null_output = [] {
  setenv("ALSOFT_DRIVERS", "null", 1);
  return true;
}();

struct Pcm {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<int16_t> s;  // interleaved
  double Seconds() const { return channels && rate ? double(s.size()) / channels / rate : 0; }
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(b[at + size_t(i)]);
  return v;
}

// The PCM of a RIFF/WAVE file, read chunk by chunk.
Pcm ReadWav(const std::string& name) {
  Pcm p;
  std::string b = testsupport::ReadFile(kDir + "/" + name);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return p;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    size_t size = Le(b, at + 4, 4);
    if (id == "fmt ") {
      p.format = int(Le(b, at + 8, 2));
      p.channels = int(Le(b, at + 10, 2));
      p.rate = int(Le(b, at + 12, 4));
      p.bits = int(Le(b, at + 22, 2));
    } else if (id == "data") {
      for (size_t i = 0; i + 1 < size && at + 8 + i + 1 < b.size(); i += 2)
        p.s.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
    }
    at += 8 + size + (size & 1);
  }
  return p;
}

// A song decoded gapless (the encoder's delay and padding removed).
Pcm DecodeMp3(const std::string& name) {
  Pcm p;
  mpg123_init();
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return p;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  if (mpg123_open(h, (kDir + "/" + name).c_str()) == MPG123_OK) {
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(h, &rate, &channels, &encoding);
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
    p.rate = int(rate);
    p.channels = channels;
    p.bits = 16;
    std::vector<unsigned char> buf(1 << 16);
    while (true) {
      size_t done = 0;
      int r = mpg123_read(h, buf.data(), buf.size(), &done);
      const int16_t* v = reinterpret_cast<const int16_t*>(buf.data());
      p.s.insert(p.s.end(), v, v + done / 2);
      if (r != MPG123_OK) break;
    }
    mpg123_close(h);
  }
  mpg123_delete(h);
  return p;
}

int Peak(const Pcm& p) {
  int m = 0;
  for (int16_t v : p.s) m = std::max(m, std::abs(int(v)));
  return m;
}

// For each channel: the jump from the last sample back to the first, and
// the 95th percentile of the steps between neighbouring samples.
void LoopJoin(const Pcm& p, int channel, double* join, double* typical) {
  size_t frames = p.s.size() / size_t(p.channels);
  std::vector<double> steps;
  for (size_t i = 1; i < frames; i++)
    steps.push_back(std::abs(p.s[i * p.channels + channel] - p.s[(i - 1) * p.channels + channel]));
  std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 95 / 100), steps.end());
  *typical = steps[steps.size() * 95 / 100];
  *join = std::abs(p.s[channel] - p.s[(frames - 1) * p.channels + channel]);
}

struct SoundEntry {
  const char* name;
  bool loop;
  double min_s, max_s;
};

const SoundEntry kSounds[] = {
    {"GridLand.wav", false, 0.03, 0.5},    {"GridAlign.wav", false, 0.03, 0.5},  {"BallRolling.wav", true, 0.2, 4},
    {"ArcadeRoll.wav", true, 0.2, 4},      {"StrategicRoll.wav", true, 0.2, 4},  {"LevelStart.wav", false, 0.3, 3},
    {"Bounce.wav", false, 0.1, 2},         {"WildCard.wav", true, 0.2, 4},       {"ExplodingBall.wav", true, 0.2, 4},
    {"BallLaunch.wav", false, 0.05, 1},    {"Explosion.wav", false, 0.3, 3},     {"LifeOver.wav", false, 0.3, 3},
    {"BallRemove.wav", true, 0.1, 2},      {"BallFalling.wav", true, 0.1, 2},    {"Click_.wav", false, 0.02, 0.5},
    {"On_.wav", false, 0.02, 0.5},         {"Press_.wav", false, 0.02, 0.5},     {"Short_.wav", false, 0.02, 0.5},
    {"LogoMono.wav", false, 0.5, 4},
};

class ResourcesSounds : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1)); }
  void TearDown() override { EngSoundExit(); }

  // The game's sound list: the named effects and the twenty place tones.
  static std::vector<SoundEntry> All() {
    static const std::vector<std::string> tones = [] {
      std::vector<std::string> names;
      for (int a = 0; a < 5; a++)
        for (int b = 0; b < 4; b++) names.push_back("Progress" + std::to_string(a) + std::to_string(b) + ".wav");
      return names;
    }();
    std::vector<SoundEntry> all(std::begin(kSounds), std::end(kSounds));
    for (const std::string& n : tones) all.push_back({n.c_str(), false, 0.2, 2});
    return all;
  }
};

TEST_F(ResourcesSounds, EverySoundLoadsAsSixteenBitMonoOfSaneLength) {
  for (const SoundEntry& e : All()) {
    SCOPED_TRACE(e.name);
    EngSound sound;
    ASSERT_EQ(1, sound.LoadSoundFromFile((kDir + "/" + e.name).c_str()));
    Pcm p = ReadWav(e.name);
    EXPECT_EQ(1, p.format);
    EXPECT_EQ(1, p.channels);
    EXPECT_EQ(16, p.bits);
    EXPECT_EQ(p.s.size() * 2, sound.GetPlayBufferSize());
    EXPECT_GE(p.Seconds(), e.min_s);
    EXPECT_LE(p.Seconds(), e.max_s);
    // Never at full scale, and clearly audible.
    EXPECT_LT(Peak(p), 32000);
    EXPECT_GT(Peak(p), 6000);
  }
}

TEST_F(ResourcesSounds, LoopsEndWhereTheyBeginAndOneShotsStartAndEndQuietly) {
  for (const SoundEntry& e : All()) {
    SCOPED_TRACE(e.name);
    Pcm p = ReadWav(e.name);
    ASSERT_GT(p.s.size(), 100u);
    if (e.loop) {
      double join, typical;
      LoopJoin(p, 0, &join, &typical);
      EXPECT_LE(join, typical * 1.5 + 20) << "join " << join << ", typical step " << typical;
    } else {
      EXPECT_LT(std::abs(p.s.front()), 400);
      EXPECT_LT(std::abs(p.s.back()), 400);
    }
  }
}

TEST_F(ResourcesSounds, SongsLoadDecodeGaplessAndLoopWithoutAStep) {
  struct {
    const char* name;
    double min_s, max_s;
  } songs[] = {{"sixth repeat.mp3", 60, 90}, {"GameOver.mp3", 20, 40}};
  double brightness[2];
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(songs[i].name);
    EngBgMusic music;
    ASSERT_EQ(1, music.LoadFile((kDir + "/" + songs[i].name).c_str(), 1, 0, 1.0f));
    music.Exit();
    Pcm p = DecodeMp3(songs[i].name);
    ASSERT_EQ(2, p.channels);
    EXPECT_EQ(44100, p.rate);
    EXPECT_GE(p.Seconds(), songs[i].min_s);
    EXPECT_LE(p.Seconds(), songs[i].max_s);
    EXPECT_LT(Peak(p), 32767);
    for (int ch = 0; ch < 2; ch++) {
      double join, typical;
      LoopJoin(p, ch, &join, &typical);
      EXPECT_LE(join, typical * 1.5 + 20) << "channel " << ch;
    }
    // How bright: the energy of the sample-to-sample change against the
    // signal's own.
    double e = 0, d = 0;
    for (size_t k = 2; k < p.s.size(); k += 2) {
      e += double(p.s[k]) * p.s[k];
      d += std::pow(double(p.s[k]) - p.s[k - 2], 2);
    }
    brightness[i] = std::sqrt(d / e);
  }
  EXPECT_LT(brightness[1], brightness[0] * 0.8) << "the game-over song should be the darker one";
}

}  // namespace
