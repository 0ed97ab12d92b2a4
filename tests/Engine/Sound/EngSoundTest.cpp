// Sound effects through OpenAL-soft's wave back end: what is played is
// recorded into a WAV file (mono, 16-bit, 44100 Hz) and analysed here.
// Loading (PCM kinds and refusals), playing, looping, stopping, volume,
// pitch, the switch that silences effects, byte offsets, copies sharing a
// buffer and the order they are unloaded in, the module switches, and a
// start without any sound device.
//
// The recording runs in real time: every fixture is a fraction of a second.
#include <AL/al.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BadInputs.h"
#include "EngBgMusic.h"
#include "EngDebug.h"
#include "EngMath.h"
#include "EngSound.h"
#include "EngSoundAL.h"
#include "SoundTestSupport.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

namespace {

// ---- WAV files written by the tests -----------------------------------------------

// Sine segments at `amplitude`, as floats in -1..1 (each channel the same).
std::vector<float> Tone(const std::vector<Segment>& segments, double amplitude, unsigned rate) {
  std::vector<float> v;
  for (const Segment& seg : segments) {
    // Rounded, because a product such as 0.1 * 22050 may come out just below 2205 and lose a frame
    // when cut off.
    size_t n = static_cast<size_t>(std::lround(seg.seconds * rate));
    // The count starts again at 0 for each segment, so every tone begins at a zero crossing
    // whatever came before it.
    for (size_t i = 0; i < n; i++)
      v.push_back(static_cast<float>(amplitude * std::sin(2 * M_PI * seg.freq * i / rate)));
  }
  return v;
}

std::string Pcm16(const std::vector<float>& v, unsigned channels) {
  // Each value is written once per channel, one frame after the other, as WAV interleaves them.
  // 0.5 becomes 16383.5, rounded to 16384; negative values keep their two's complement bits
  // through the cast to unsigned.
  std::string d;
  for (float x : v)
    for (unsigned c = 0; c < channels; c++)
      Put16(d, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767))));
  return d;
}

std::string Pcm8(const std::vector<float>& v, unsigned channels) {
  // 8-bit WAV samples are unsigned with silence at 128: 0.5 gives 191.5, rounded to 192, and -0.5
  // gives 64.5, rounded to 65.
  std::string d;
  for (float x : v)
    for (unsigned c = 0; c < channels; c++) d += static_cast<char>(static_cast<uint8_t>(std::lround(128 + x * 127)));
  return d;
}

// ---- The fixture ------------------------------------------------------------------

class EngSoundTest : public ::testing::Test {
 protected:
  // The sound system, the effects switch and the 3D setting are globals. A test may leave the
  // switch off, as TheSoundOffSwitchSilencesEffectsButStopStillActs does, and the next one would
  // then record silence.
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    EngSoundExit();
    EngSoundOn();
    es_3d_enabled = 0;
  }
  void TearDown() override { EngSoundExit(); }

  // Writes a WAV file into the test's folder; returns its path.
  std::string Wav(const std::string& name, const std::string& bytes) {
    std::string path = dir.File(name);
    testsupport::WriteFile(path, bytes);
    return path;
  }
  // A 16-bit mono 44100 Hz tone.
  std::string ToneWav(const std::string& name, const std::vector<Segment>& segments, double amplitude = 0.5) {
    return Wav(name, WavBytes(1, 1, 44100, 16, Pcm16(Tone(segments, amplitude, 44100), 1)));
  }

  // A failed ASSERT in a helper leaves the helper, not the test that called it: the test is marked
  // failed but goes on without sound.
  void Up(char enable_3d = 0) { ASSERT_EQ(1, EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, enable_3d, 1)); }
  // Brings sound down and reads what was recorded.
  Recording Down() {
    // Sound has to go down first, since the wave back end completes the sizes in the WAV header
    // when playback ends. EngSound objects local to a test are still alive at this point and are
    // destroyed later, with OpenAL already down.
    EngSoundExit();
    return ReadRecording(BackEnd().out);
  }

  testsupport::TempDir dir;
};

// ---- Loading ----------------------------------------------------------------------

TEST_F(EngSoundTest, LoadsEightAndSixteenBitPcmInMonoAndStereo) {
  Up();
  std::vector<float> tone = Tone({{440, 0.1}}, 0.5, 22050);  // 2205 frames
  struct Case {
    const char* name;
    std::string bytes;
    EngUInt32 size;
  };
  // The size is frames times channels times bytes per sample: 2205 * 2 * 2 = 8820 for 16-bit
  // stereo, and 2205 for 8-bit mono.
  const Case cases[] = {
      {"m16.wav", WavBytes(1, 1, 22050, 16, Pcm16(tone, 1)), 4410},
      {"s16.wav", WavBytes(1, 2, 22050, 16, Pcm16(tone, 2)), 8820},
      {"m8.wav", WavBytes(1, 1, 22050, 8, Pcm8(tone, 1)), 2205},
      {"s8.wav", WavBytes(1, 2, 22050, 8, Pcm8(tone, 2)), 4410},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngSound sound(Wav(c.name, c.bytes).c_str(), 0, c.name);
    EXPECT_EQ(1, sound.loaded);
    EXPECT_EQ(1, sound.Exists());
    EXPECT_EQ(1, sound.owns_buffer);
    EXPECT_EQ(c.size, sound.GetPlayBufferSize());
    EXPECT_FLOAT_EQ(1.0f, sound.GetPitch());
  }
  EXPECT_FALSE(LogHas("ERROR")) << LogText();
}

TEST_F(EngSoundTest, RefusesEveryOtherKindOfFile) {
  Up();
  std::string pcm = Pcm16(Tone({{440, 0.05}}, 0.5, 44100), 1);
  // A valid AU file (big-endian header: offset, size, 16-bit linear,
  // 44100 Hz, mono), which ALUT itself would read.
  std::string au = ".snd";
  // The five numbers follow the 4 bytes of ".snd", highest byte first, and make a header of 4 + 5
  // * 4 = 24 bytes, which is the data offset given as the first of them.
  for (uint32_t v : {24u, static_cast<uint32_t>(pcm.size()), 3u, 44100u, 1u})
    for (int shift = 24; shift >= 0; shift -= 8) au += static_cast<char>((v >> shift) & 0xff);
  // AU samples are big-endian and Pcm16 writes them little-endian, so the two bytes of each sample
  // change places.
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    au += pcm[i + 1];
    au += pcm[i];
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first argument of WavBytes is the format tag: 3 is float, 7 mu-law and 0x11 IMA ADPCM,
  // while the 24-bit file has the PCM tag and fails on its sample size. The AU data carries a .wav
  // name, so the name alone must not let it in. The last file ends after 30 bytes, inside the
  // format chunk.
  const Case cases[] = {
      {"float32.wav", WavBytes(3, 1, 44100, 32, std::string(8820, '\0'))},
      {"pcm24.wav", WavBytes(1, 1, 44100, 24, std::string(6615, '\0'))},
      {"mulaw.wav", WavBytes(7, 1, 44100, 8, std::string(2205, '\x7f'))},
      {"ima_adpcm.wav", WavBytes(0x11, 1, 44100, 4, std::string(1024, '\0'))},
      {"au_named.wav", au},
      {"text.wav", "this is not a sound file\n"},
      {"empty.wav", ""},
      {"truncated.wav", WavBytes(1, 1, 44100, 16, pcm).substr(0, 30)},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Inputs that once made ALUT or the rate conversion go wrong.
  for (const badinputs::Input& input : badinputs::Wavs()) all.push_back({input.name, input.bytes});
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    // Every case logs the same texts, so each one has to start from an empty log.
    DebugResetForTests();
    std::string path = Wav(c.name, c.bytes);
    EngSound sound(path.c_str(), 0, c.name);
    EXPECT_EQ(0, sound.loaded);
    EXPECT_EQ(0, sound.Exists());
    EXPECT_TRUE(LogHas("Problem loading file <" + path + ">")) << LogText();
    EXPECT_TRUE(LogHas("Could not load sound")) << LogText();
    // A sound that failed to load answers as one not created.
    EXPECT_EQ(0, sound.Play());
    EXPECT_TRUE(LogHas("Does not exist.")) << LogText();
  }
}

TEST_F(EngSoundTest, LoadingReportsNamesAndStates) {
  Up();
  std::string good = ToneWav("good.wav", {{440, 0.05}});
  std::string missing = dir.File("missing.wav");
  {
    EngSound a(nullptr, 0, "a");
    EngSound b("", 0, "b");
    // A null name and an empty one take the same way out, one message each.
    EXPECT_EQ(2, LogCount("No filename")) << LogText();
    EngSound c(missing.c_str(), 0, "c");
    // The constructor looks for the file itself and words the message differently from
    // LoadSoundFromFile, which is tried on the same path below.
    EXPECT_TRUE(LogHas("Filename does not exist <" + missing + ">")) << LogText();
    EXPECT_EQ(0, a.loaded + b.loaded + c.loaded);
  }
  EngSound sound;
  EXPECT_EQ(0, sound.LoadSoundFromFile(missing.c_str()));
  EXPECT_TRUE(LogHas("Sound <" + missing + "> does not exist")) << LogText();
  // Loaded with LoadSoundFromFile: created, but `loaded` stays 0.
  EXPECT_EQ(1, sound.LoadSoundFromFile(good.c_str()));
  EXPECT_EQ(1, sound.Exists());
  EXPECT_EQ(0, sound.loaded);
  DebugResetForTests();
  // A second load does not replace the sound: it is refused until Destroy. The "IfNeeded" calls
  // below treat the same state as success and return 1.
  EXPECT_EQ(0, sound.LoadSoundFromFile(good.c_str()));
  EXPECT_TRUE(LogHas("Sound already created")) << LogText();
  EXPECT_TRUE(LogHas("Problem loading sound from data")) << LogText();
  EXPECT_EQ(1, sound.LoadSoundFromFileIfNeeded(good.c_str()));
  EXPECT_EQ(1, sound.LoadMusicFromFileIfNeeded(good.c_str()));
  EXPECT_EQ(0, sound.LoadSoundFromOggFile(good.c_str()));
  EXPECT_TRUE(LogHas("Filled.")) << LogText();
  // Destroyed, the sound is empty and loads again.
  sound.Destroy();
  EXPECT_EQ(0, sound.Exists());
  EXPECT_EQ(1, sound.LoadMusicFromFile(good.c_str()));
}

// ---- Playing, as recorded ----------------------------------------------------------

TEST_F(EngSoundTest, APlayedEffectIsRecordedAtItsLevelAndFrequency) {
  std::string s16 = ToneWav("tone16.wav", {{440, 0.2}});
  std::string s8 = Wav("tone8.wav", WavBytes(1, 1, 44100, 8, Pcm8(Tone({{440, 0.2}}, 0.5, 44100), 1)));
  Up();
  EngSound a(s16.c_str(), 0, "a");
  EngSound b(s8.c_str(), 0, "b");
  ASSERT_EQ(1, a.loaded);
  ASSERT_EQ(1, b.loaded);
  EXPECT_EQ(1, a.Play());
  EXPECT_EQ(1, a.IsPlaying());
  // The tone lasts 0.2 s; the remaining 0.15 s of silence ends it before the state is checked and
  // keeps the two sounds apart as separate spans.
  Sleep(0.35);
  EXPECT_EQ(0, a.IsPlaying()) << "a sound played once ends by itself";
  EXPECT_EQ(1, b.Play());
  Sleep(0.35);
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(2u, spans.size()) << Describe(spans);
  for (const Span& sp : spans) {
    EXPECT_NEAR(0.2, sp.Length(), 0.025) << Describe(spans);
    EXPECT_NEAR(0.5, r.Peak(sp.start, sp.end), 0.02);
    // Measured 20 ms inside the span, so that the silence around the tone does not disturb the
    // result.
    EXPECT_NEAR(440, r.Frequency(sp.start + 0.02, sp.end - 0.02), 8);
  }
  EXPECT_FALSE(LogHas("ERROR")) << LogText();
}

TEST_F(EngSoundTest, VolumeScalesTheLevelWithinZeroToOne) {
  std::string path = ToneWav("tone.wav", {{440, 0.12}});
  Up();
  EngSound sound(path.c_str(), 0, "tone");
  ASSERT_EQ(1, sound.loaded);
  struct Case {
    float gain;
    float peak;  // 0: silent
  };
  // The tone itself peaks at 0.5, so a gain of 0.25 gives 0.125. A gain of 2 is held at 1 and
  // gives 0.5 again. The silent case must stay last, because the checks below match spans to cases
  // by index.
  const Case cases[] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {2.0f, 0.5f}, {0.25f, 0.125f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    sound.SetVolume(c.gain);
    EXPECT_EQ(0.0f, sound.GetVolume());
    EXPECT_EQ(1, sound.Play());
    Sleep(0.22);
  }
  Recording r = Down();
  // The low threshold keeps the quietest audible case, at 0.125, well inside what counts as sound.
  std::vector<Span> spans = Spans(r, 0.01f);
  // Five cases give four spans, since gain 0 leaves none.
  ASSERT_EQ(4u, spans.size()) << Describe(spans);
  for (size_t i = 0; i < spans.size(); i++) {
    SCOPED_TRACE(cases[i].gain);
    EXPECT_NEAR(cases[i].peak, r.Peak(spans[i].start, spans[i].end), 0.015);
    EXPECT_NEAR(0.12, spans[i].Length(), 0.025);
  }
  // The fifth playing falls between the last span and the end of the recording, so its silence is
  // checked there.
  EXPECT_LT(r.Peak(spans.back().end + 0.05, r.Seconds()), 0.002) << "gain 0 is silent";
}

TEST_F(EngSoundTest, PitchChangesTheFrequency) {
  std::string path = ToneWav("tone.wav", {{440, 0.2}});
  Up();
  EngSound sound(path.c_str(), 0, "tone");
  // Pitch changes speed and frequency together: at 2 the 0.2 s tone lasts 0.1 s and 440 Hz becomes
  // 880 Hz.
  sound.SetPitch(2.0f);
  EXPECT_FLOAT_EQ(2.0f, sound.GetPitch());
  EXPECT_EQ(1, sound.Play());
  Sleep(0.25);
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(1u, spans.size()) << Describe(spans);
  EXPECT_NEAR(0.1, spans[0].Length(), 0.025);
  EXPECT_NEAR(880, r.Frequency(spans[0].start + 0.01, spans[0].end - 0.01), 15);
}

TEST_F(EngSoundTest, LoopingGoesOnPastTheLengthUntilStopped) {
  // 44 whole periods: the loop is seamless.
  std::string path = ToneWav("loop.wav", {{440, 0.1}});
  Up();
  EngSound sound(path.c_str(), 0, "loop");
  EXPECT_EQ(1, sound.PlayLooped());
  EXPECT_EQ(0, sound.PlayLooped()) << "a looping sound is not restarted";
  Sleep(0.45);
  EXPECT_EQ(1, sound.IsPlaying());
  sound.Stop();
  EXPECT_EQ(0, sound.IsPlaying());
  EXPECT_EQ(0, sound.looping);
  // This silence separates the two loops, which would otherwise be recorded as a single span.
  Sleep(0.15);
  // After Stop it loops again.
  EXPECT_EQ(1, sound.PlayLooped());
  Sleep(0.25);
  sound.Stop();
  Sleep(0.1);
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(2u, spans.size()) << Describe(spans);
  // The file holds 0.1 s, so an unbroken span of 0.45 s means that the loop went round more than
  // four times without a gap.
  EXPECT_NEAR(0.45, spans[0].Length(), 0.05) << Describe(spans);
  EXPECT_NEAR(0.25, spans[1].Length(), 0.05) << Describe(spans);
  EXPECT_NEAR(0.5, r.Peak(spans[0].start, spans[0].end), 0.02) << "one loop, not two sources added";
}

TEST_F(EngSoundTest, PlayOnALoopingSoundPlaysItOnceAndPlayLoopedWaitsForStop) {
  std::string path = ToneWav("loop.wav", {{440, 0.1}});
  Up();
  EngSound sound(path.c_str(), 0, "loop");
  // Taken before PlayLooped, so that the time the call itself needs is counted as well.
  auto looped_at = std::chrono::steady_clock::now();
  EXPECT_EQ(1, sound.PlayLooped());
  Sleep(0.05);
  // On a busy machine the sleep may last longer: the loop plays for as long
  // as it really took.
  double looped_for = std::chrono::duration<double>(std::chrono::steady_clock::now() - looped_at).count();
  // Play starts the sound again from its beginning without the loop, but leaves `looping` set.
  // PlayLooped therefore refuses although nothing loops any more, and goes on refusing after the
  // sound has ended, until Stop.
  EXPECT_EQ(1, sound.Play());
  EXPECT_EQ(0, sound.PlayLooped()) << "`looping` is cleared only by Stop";
  Sleep(0.3);
  EXPECT_EQ(0, sound.IsPlaying());
  sound.Stop();
  EXPECT_EQ(1, sound.PlayLooped());
  sound.Stop();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  // The last PlayLooped is stopped at once and may or may not leave a trace in the recording, so
  // only the first span is certain. With a sleep of exactly 0.05 s it lasts 0.05 + 0.1 = 0.15 s.
  ASSERT_GE(spans.size(), 1u);
  // The loop until Play, then the sound once from its start.
  EXPECT_NEAR(looped_for + 0.1, spans[0].Length(), 0.03) << Describe(spans);
}

TEST_F(EngSoundTest, StopEndsAPlayingSound) {
  std::string path = ToneWav("long.wav", {{440, 0.4}});
  Up();
  EngSound sound(path.c_str(), 0, "long");
  EXPECT_EQ(1, sound.Play());
  Sleep(0.1);
  sound.Stop();
  EXPECT_EQ(0, sound.IsPlaying());
  // Waits until 0.45 s after the start, past the natural end at 0.4 s, so a Stop that did nothing
  // would show as a span of full length.
  Sleep(0.35);
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(1u, spans.size()) << Describe(spans);
  EXPECT_NEAR(0.1, spans[0].Length(), 0.035);
}

TEST_F(EngSoundTest, TheSoundOffSwitchSilencesEffectsButStopStillActs) {
  std::string path = ToneWav("loop.wav", {{440, 0.1}});
  Up();
  EngSound sound(path.c_str(), 0, "loop");
  EngSoundOff();
  EXPECT_EQ(1, es_sound_on) << "the switch is 1 while effects are off";
  EXPECT_EQ(0, sound.Play());
  EXPECT_EQ(0, sound.PlayLooped());
  EXPECT_EQ(0, sound.ResumePlaying());
  // A refused PlayLooped must not set `looping`, or the PlayLooped after EngSoundOn would be
  // refused too.
  EXPECT_EQ(0, sound.looping);
  Sleep(0.2);
  EXPECT_EQ(0, sound.IsPlaying());
  // A sound started while on is stopped while off.
  EngSoundOn();
  EXPECT_EQ(0, es_sound_on);
  EXPECT_EQ(1, sound.PlayLooped());
  Sleep(0.1);
  EngSoundOff();
  sound.Stop();
  EXPECT_EQ(0, sound.IsPlaying());
  Sleep(0.2);
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(1u, spans.size()) << Describe(spans);
  // The refused calls were followed by a sleep of 0.2 s, so sound from any of them would begin
  // earlier than this.
  EXPECT_GT(spans[0].start, 0.15) << "nothing played while switched off";
  EXPECT_NEAR(0.1, spans[0].Length(), 0.035);
  EXPECT_EQ(0, DebugGetNumMessages() > 0 && LogHas("ERROR")) << LogText();
}

TEST_F(EngSoundTest, TheByteOffsetIsReadAndMoved) {
  // 0.15 s at 440 Hz, then 0.15 s at 880 Hz: 13230 bytes each.
  std::string path = ToneWav("two.wav", {{440, 0.15}, {880, 0.15}});
  Up();
  EngSound sound(path.c_str(), 0, "two");
  // 0.3 s * 44100 frames * 2 bytes = 26460, the bytes of both tones together.
  EXPECT_EQ(26460u, sound.GetPlayBufferSize());
  EXPECT_EQ(0u, sound.GetPlayBufferPos());
  EXPECT_EQ(1, sound.Play());
  Sleep(0.1);
  EngUInt32 pos = sound.GetPlayBufferPos();
  // 0.1 s * 44100 * 2 = 8820 bytes. The 3000 bytes allowed either way are about 34 ms, for the
  // sleep and for the steps in which OpenAL mixes.
  EXPECT_NEAR(8820.0, pos, 3000.0);
  // A 16-bit mono sample takes two bytes, so an odd offset would point into the middle of one.
  EXPECT_EQ(0u, pos % 2);
  sound.Stop();
  Sleep(0.1);
  // Set before playing: playing starts there.
  EXPECT_EQ(1, sound.SetPlayBufferPos(13230));
  // 13230 is the first byte of the 880 Hz half, so the second span must hold that tone alone.
  EXPECT_EQ(1, sound.ResumePlaying());
  Sleep(0.25);
  EXPECT_EQ(0, sound.IsPlaying());
  // Beyond the buffer: refused by OpenAL once it applies the offset.
  sound.SetVolume(0.0f);
  // At volume 0 this playing stays out of the recording, which must show two spans. The sound has
  // to be playing for the offset to be applied at once, and 26462 lies one sample past the end.
  EXPECT_EQ(1, sound.Play());
  EXPECT_EQ(0, sound.SetPlayBufferPos(26462));
  EXPECT_TRUE(LogHas("AL Error : AL_BYTE_OFFSET (Invalid enum parameter value)")) << LogText();
  sound.Stop();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(2u, spans.size()) << Describe(spans);
  EXPECT_NEAR(440, r.Frequency(spans[0].start + 0.01, spans[0].end - 0.01), 10);
  EXPECT_NEAR(0.15, spans[1].Length(), 0.025) << "only the second half plays";
  EXPECT_NEAR(880, r.Frequency(spans[1].start + 0.01, spans[1].end - 0.01), 15);
}

// ---- Copies -----------------------------------------------------------------------

TEST_F(EngSoundTest, ACopyPlaysTheSameBufferOnItsOwnSource) {
  std::string path = ToneWav("tone.wav", {{440, 0.15}});
  Up();
  // A copy takes over the buffer of its original but gets a source of its own, so the two can play
  // at the same time. The original has to be `loaded` and own its buffer, as the refusals further
  // down show.
  EngSound original(path.c_str(), 0, "original");
  EngSound copy(&original, "copy");
  ASSERT_EQ(1, copy.loaded);
  EXPECT_EQ(original.buffer, copy.buffer);
  EXPECT_NE(original.source, copy.source);
  EXPECT_EQ(0, copy.owns_buffer);
  DebugResetForTests();
  // The size and position calls answer only for a sound that owns its buffer. A copy gets 0 and a
  // log message, although it can play.
  EXPECT_EQ(0u, copy.GetPlayBufferSize());
  EXPECT_EQ(0u, copy.GetPlayBufferPos());
  EXPECT_EQ(0, copy.SetPlayBufferPos(0));
  EXPECT_EQ(3, LogCount("No buffer for sound")) << LogText();

  // Refused: a copy of a copy, a copy of a sound loaded by LoadSoundFromFile,
  // a copy of nothing.
  EngSound copy_of_copy(&copy, "cc");
  EXPECT_EQ(0, copy_of_copy.loaded);
  EXPECT_TRUE(LogHas("Could not duplicate sound")) << LogText();
  EngSound plain;
  ASSERT_EQ(1, plain.LoadSoundFromFile(path.c_str()));
  EngSound copy_of_plain(&plain, "cp");
  // LoadSoundFromFile leaves `loaded` at 0, and that is enough for a sound to be refused as an
  // original, even though it exists and could be played.
  EXPECT_EQ(0, copy_of_plain.loaded);
  EXPECT_TRUE(LogHas("sound passed in not ok")) << LogText();
  EngSound copy_of_null(static_cast<EngSound*>(nullptr), "cn");
  EXPECT_TRUE(LogHas("No sound passed in")) << LogText();

  // The copy alone, then both at once.
  EXPECT_EQ(1, copy.Play());
  Sleep(0.3);
  EXPECT_EQ(1, original.Play());
  EXPECT_EQ(1, copy.Play());
  EXPECT_EQ(1, copy.IsPlaying());
  EXPECT_EQ(1, original.IsPlaying());
  Sleep(0.25);
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(2u, spans.size()) << Describe(spans);
  EXPECT_NEAR(0.15, spans[0].Length(), 0.025);
  EXPECT_NEAR(0.5, r.Peak(spans[0].start, spans[0].end), 0.02);
  EXPECT_NEAR(440, r.Frequency(spans[0].start + 0.01, spans[0].end - 0.01), 8);
  // Two tones of 0.5 add up to 1 when they start in step, and to less when their starts are apart
  // by part of a period. One source alone cannot pass 0.5, so anything clearly above it needs
  // both.
  EXPECT_GT(r.Peak(spans[1].start, spans[1].end), 0.55) << "two sources sound together";
}

TEST_F(EngSoundTest, CopiesAndTheirOriginalUnloadInAnyOrderWithoutOpenALErrors) {
  std::string path = ToneWav("tone.wav", {{440, 0.1}});
  // Original and copies share one buffer, and OpenAL refuses to delete a buffer that a source
  // still uses. Both orders must therefore leave the deletion to whichever sound goes last.
  for (bool original_first : {true, false}) {
    SCOPED_TRACE(original_first ? "original first" : "copies first");
    DebugResetForTests();
    Up();
    EngSound* original = new EngSound(path.c_str(), 0, "original");
    std::vector<EngSound*> copies;
    for (int i = 0; i < 5; i++) copies.push_back(new EngSound(original, "copy"));
    // Kept in a variable, because the original may be gone when the buffer is checked.
    ALuint buffer = original->buffer;
    ASSERT_EQ(AL_TRUE, alIsBuffer(buffer));
    if (original_first) {
      delete original;
      // The copies keep the buffer and still play it.
      EXPECT_EQ(AL_TRUE, alIsBuffer(buffer));
      EXPECT_EQ(1, copies[4]->Play());
      // Longer than the 0.1 s tone, so the sound is recorded in full before its source is deleted.
      Sleep(0.2);
      for (EngSound* c : copies) delete c;
    } else {
      for (EngSound* c : copies) delete c;
      EXPECT_EQ(AL_TRUE, alIsBuffer(buffer));
      EXPECT_EQ(1, original->Play());
      Sleep(0.2);
      delete original;
    }
    EXPECT_EQ(AL_FALSE, alIsBuffer(buffer)) << "the last user deletes the buffer";
    // alGetError needs a current context, so this has to be asked before Down closes OpenAL.
    EXPECT_EQ(AL_NO_ERROR, alGetError());
    EXPECT_FALSE(LogHas("AL Error")) << LogText();
    Recording r = Down();
    std::vector<Span> spans = Spans(r);
    ASSERT_EQ(1u, spans.size()) << Describe(spans);
    EXPECT_NEAR(0.1, spans[0].Length(), 0.025);
  }
}

// ---- Answers without a sound, without OpenAL, without a system ---------------------

TEST_F(EngSoundTest, ASoundNotCreatedAnswersDoesNotExistOnlyWhileOpenALIsUp) {
  EngSound empty;
  Up();
  EXPECT_EQ(0, empty.Play());
  EXPECT_EQ(0, empty.PlayLooped());
  EXPECT_EQ(0, empty.ResumePlaying());
  empty.Stop();
  empty.SetVolume(1.0f);
  EXPECT_EQ(0.0f, empty.GetVolume());
  // One message for each of the six calls above. The pitch calls below do not join in: they look
  // for the buffer first and log another text.
  EXPECT_EQ(6, LogCount("Does not exist.")) << LogText();
  empty.SetPitch(1.5f);
  EXPECT_EQ(0.0f, empty.GetPitch());
  EXPECT_EQ(2, LogCount("No buffer for sound")) << LogText();
  EXPECT_EQ(0, empty.IsPlaying());
  EXPECT_EQ(0u, empty.GetPlayBufferSize());
  EXPECT_TRUE(LogHas("Sound not created.")) << LogText();
  EngSoundExit();
  // OpenAL down (the system is still OpenAL): silence.
  DebugResetForTests();
  // The sound is still empty, but with OpenAL down the same calls return 0 without the message
  // they logged above.
  EXPECT_EQ(0, empty.Play());
  EXPECT_EQ(0, empty.PlayLooped());
  empty.Stop();
  empty.SetVolume(1.0f);
  EXPECT_EQ(0.0f, empty.GetVolume());
  EXPECT_EQ(0.0f, empty.GetPitch());
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(EngSoundTest, WithoutASystemEveryOperationIsNotImplemented) {
  std::string path = ToneWav("tone.wav", {{440, 0.05}});
  EXPECT_EQ(0, EngSoundInit(ENG_SOUND_SYSTEM_NONE, 0, 1));
  EXPECT_TRUE(LogHas("Sound parameters not setup")) << LogText();
  EXPECT_EQ(0, EngSoundIsSetup());
  EXPECT_EQ(0, EngSoundIsSetup_AL());
  DebugResetForTests();
  EngSound sound(path.c_str(), 0, "tone");
  EXPECT_EQ(0, sound.loaded);
  EXPECT_EQ(0, sound.Play());
  EXPECT_EQ(0, sound.PlayLooped());
  sound.Stop();
  sound.SetVolume(0.5f);
  EXPECT_EQ(0.0f, sound.GetPitch());
  EXPECT_EQ(0u, sound.GetPlayBufferPos());
  // The load in the constructor gives one message and the six calls after it one each.
  EXPECT_EQ(7, LogCount("Not implemented.")) << LogText();
  EXPECT_TRUE(LogHas("Could not load sound")) << LogText();
  EXPECT_EQ(0, EngSoundSetOverallVolume(0.5f));
  EXPECT_EQ(8, LogCount("Not implemented.")) << LogText();
}

TEST_F(EngSoundTest, TheSystemComesUpOnceAndAgainAfterExit) {
  Up();
  EXPECT_EQ(1, EngSoundIsSetup());
  EXPECT_EQ(1, EngSoundIsSetup_AL());
  EXPECT_EQ(ENG_SOUND_SYSTEM_OPENAL, es_last_sound_system_loaded);
  EXPECT_EQ(AL_NONE, alGetInteger(AL_DISTANCE_MODEL));
  EngSound sound(ToneWav("tone.wav", {{440, 0.05}}).c_str(), 0, "tone");
  // A second initialisation changes nothing: the sound stays valid.
  EXPECT_EQ(1, EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1));
  EXPECT_EQ(AL_TRUE, alIsSource(sound.source));
  sound.Destroy();
  EngSoundExit();
  EXPECT_EQ(0, EngSoundIsSetup_AL());
  EXPECT_EQ(ENG_SOUND_SYSTEM_NONE, es_last_sound_system_loaded);
  // With 3D: the inverse distance model and source positions.
  Up(1);
  EXPECT_EQ(1, EngSoundIs3DEnabled());
  EXPECT_EQ(AL_INVERSE_DISTANCE, alGetInteger(AL_DISTANCE_MODEL));
  // The object destroyed before the exit is used again here: after Destroy it can be loaded under
  // the new bring-up.
  ASSERT_EQ(1, sound.LoadSoundFromFile(dir.File("tone.wav").c_str()));
  Vector3d p = {1.0f, 2.0f, 3.0f};
  sound.Set3dPosition(&p);
  ALfloat x = 0, y = 0, z = 0;
  alGetSource3f(sound.source, AL_POSITION, &x, &y, &z);
  EXPECT_EQ(1.0f, x);
  EXPECT_EQ(2.0f, y);
  EXPECT_EQ(3.0f, z);
  sound.Set3dPosition(nullptr);
  EXPECT_TRUE(LogHas("Bad parameters.")) << LogText();
  sound.Enable3dSound(1);
  sound.Set3dMinMaxValues(1.0f, 5.0f);
  // Enable3dSound and the sound's own Set3dMinMaxValues give one message each. The module function
  // below, in contrast, stores its two limits in globals.
  EXPECT_EQ(2, LogCount("Not supported")) << LogText();
  EngSoundSet3dMinMaxValues(2.0f, 20.0f);
  EXPECT_EQ(2.0f, es_sound_3d_min_pos);
  EXPECT_EQ(20.0f, es_sound_3d_max_pos);
  sound.Destroy();
  EngSoundExit();
  // Without 3D, position requests do nothing.
  es_3d_enabled = 0;
  DebugResetForTests();
  // The same null that logged "Bad parameters." with 3D on is passed over here: the 3D setting is
  // looked at before the argument.
  sound.Set3dPosition(nullptr);
  sound.Set3dMinMaxValues(1.0f, 5.0f);
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(EngSoundTest, ASoundLeftFromAnEarlierBringUpTouchesNothingOfTheNextOne) {
  std::string path = ToneWav("tone.wav", {{440, 0.05}});
  Up();
  EngSound old_sound(path.c_str(), 0, "old");
  EngSound old_copy(&old_sound, "old copy");
  // Both old sounds still exist as objects and keep their source and buffer numbers, which mean
  // nothing to OpenAL from here on.
  EngSoundExit();
  Up();
  EngSound sound(path.c_str(), 0, "new");
  EngSound copy(&sound, "new copy");
  ASSERT_EQ(1, copy.loaded);
  // The names of the first bring-up may well be the same numbers again.
  DebugResetForTests();
  // OpenAL may give the new sounds the very numbers that the old ones hold. An old sound that
  // trusted its number would play, or on Destroy delete, a new one, so it must notice that it
  // belongs to an earlier bring-up.
  EXPECT_EQ(0, old_sound.Play());
  EXPECT_EQ(0, old_sound.IsPlaying());
  EngSound refused(&old_sound, "refused");
  EXPECT_EQ(0, refused.loaded);
  old_copy.Destroy();
  old_sound.Destroy();
  EXPECT_EQ(0, old_sound.Exists());
  // Asked after the old sounds are destroyed: the new sources and the new buffer must all have
  // survived.
  EXPECT_EQ(AL_TRUE, alIsSource(sound.source));
  EXPECT_EQ(AL_TRUE, alIsSource(copy.source));
  EXPECT_EQ(AL_TRUE, alIsBuffer(sound.buffer));
  EXPECT_EQ(1, copy.Play());
  EXPECT_EQ(1, copy.IsPlaying());
  EXPECT_FALSE(LogHas("AL Error")) << LogText();
}

TEST_F(EngSoundTest, AnUnknownSystemFailsEveryTime) {
  EXPECT_EQ(0, EngSoundInit(7, 0, 1));
  EXPECT_TRUE(LogHas("Unknown sound system 7")) << LogText();
  // The update tries the bring-up again for the system last asked for, which fails with the same
  // message and makes it two.
  EXPECT_EQ(0, EngSoundUpdate(nullptr)) << "a failed bring-up is not remembered as done";
  EXPECT_EQ(2, LogCount("Unknown sound system 7")) << LogText();
}

// Without any sound device set-up fails, nothing calls into OpenAL, and the
// game goes on silent. Run in a fresh process: OpenAL reads its settings
// once per process.
TEST_F(EngSoundTest, WithoutADeviceSetUpFailsAndEverythingStaysSilent) {
  std::string path = ToneWav("tone.wav", {{440, 0.05}});
  std::string song = dir.File("song.mp3");
  testsupport::WriteFile(song, "not really a song");
  // In this style gtest starts the test program again for the child and runs the test there from
  // the beginning, so the files above are written in the child too. A plain fork would carry over
  // an OpenAL that has already read its settings, and the changed driver name would come too late.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        int failures = 0;
        auto check = [&](bool ok, const char* what) {
          if (!ok) {
            // A failed gtest expectation in the child would not reach the parent. Failures are
            // therefore printed to stderr and counted, so that all of them show, and the exit code
            // carries the result back.
            fprintf(stderr, "FAILED: %s\n", what);
            failures++;
          }
        };
        check(EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1) == 0, "set-up reports failure");
        check(LogHas("alutInit failed: There was an error opening the ALC device"), "the reason is logged");
        check(EngSoundIsSetup_AL() == 0, "OpenAL is not marked up");
        check(EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1) == 0, "a second try fails again");
        EngSound sound(path.c_str(), 0, "tone");
        check(sound.loaded == 0, "no sound loads");
        check(LogHas("Sound not setup."), "loading says why");
        check(sound.Play() == 0 && sound.PlayLooped() == 0, "nothing plays");
        sound.Stop();
        sound.SetVolume(1.0f);
        EngSound copy(&sound, "copy");
        check(copy.loaded == 0, "no copy");
        EngBgMusic music;
        check(music.LoadFile(song.c_str(), 1, 1, 1.0f) == 0, "no music");
        check(music.SetVolume(1.0f) == 0, "no player");
        check(!LogHas("AL Error"), "no OpenAL call failed");
        EngSoundExit();
        fflush(stderr);
        exit(failures == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
