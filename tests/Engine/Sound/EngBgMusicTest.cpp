// Background music through OpenAL-soft's wave back end: songs are encoded
// by lame from WAV files the test writes, played, recorded into a WAV file
// (mono, 16-bit, 44100 Hz) and analysed here. Refusals, position, loops,
// volume, pause and stop, switching songs without reading or decoding them
// on the calling thread, and the worker thread ending cleanly (also under
// AddressSanitizer and ThreadSanitizer).
//
// The recording runs in real time: the songs last 0.6 s.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EngBgMusic.h"
#include "EngBgMusic_LINUX.h"
#include "EngDebug.h"
#include "EngSound.h"
#include "SoundTestSupport.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

namespace {

// ---- Songs ------------------------------------------------------------------------

// A 16-bit mono 44100 Hz WAV file of sine segments at amplitude 0.5.
std::string ToneWavBytes(const std::vector<Segment>& segments) {
  std::string data;
  for (const Segment& seg : segments) {
    size_t n = static_cast<size_t>(std::lround(seg.seconds * 44100));
    for (size_t i = 0; i < n; i++)
      Put16(data, static_cast<uint16_t>(
                      static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * M_PI * seg.freq * i / 44100)))));
  }
  return WavBytes(1, 1, 44100, 16, data);
}

// Runs of equal tones: {tone, steps}, e.g. {{440, 15}, {660, 15}}.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& tones) {
  std::vector<std::pair<int, int>> runs;
  for (int t : tones) {
    if (!runs.empty() && runs.back().first == t)
      runs.back().second++;
    else
      runs.push_back({t, 1});
  }
  return runs;
}

std::string Describe(const std::vector<std::pair<int, int>>& runs) {
  std::string s;
  for (const auto& r : runs) s += std::to_string(r.first) + "x" + std::to_string(r.second) + " ";
  return s;
}

// The tones in order, runs shorter than `min_steps` (transitions) left out.
std::vector<int> ToneOrder(const std::vector<std::pair<int, int>>& runs, int min_steps = 3) {
  std::vector<int> order;
  for (const auto& r : runs)
    if (r.second >= min_steps && (order.empty() || order.back() != r.first)) order.push_back(r.first);
  return order;
}

// Bytes the calling thread has read from files so far (the kernel's count
// of its read calls); -1 where the kernel does not keep it.
long long BytesReadByThisThread() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// The process's threads.
std::set<std::string> Threads() {
  std::set<std::string> threads;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') threads.insert(entry->d_name);
    closedir(dir);
  }
  return threads;
}

// ---- The fixture ------------------------------------------------------------------

class EngBgMusicTest : public ::testing::Test {
 protected:
  // Songs shared by the tests, made once: 0.3 s at 440 Hz then 0.3 s at
  // 660 Hz, and 0.6 s at 880 Hz.
  static void SetUpTestSuite() {
    songs = new testsupport::TempDir();
    two_tones = Encode("two_tones", {{440, 0.3}, {660, 0.3}});
    high = Encode("high", {{880, 0.6}});
  }
  static void TearDownTestSuite() {
    delete songs;
    songs = nullptr;
  }
  static std::string Encode(const std::string& name, const std::vector<Segment>& segments) {
    std::string wav = songs->File(name + ".wav");
    std::string mp3 = songs->File(name + ".mp3");
    testsupport::WriteFile(wav, ToneWavBytes(segments));
    std::string output;
    int status = testsupport::RunProgram("/usr/bin/lame", "--quiet -b 128 " + wav + " " + mp3, 0, 0, &output);
    EXPECT_EQ(0, status) << "lame (installed by tools/install-deps.sh): " << output;
    return mp3;
  }

  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    EngSoundExit();
    ASSERT_TRUE(testsupport::FileExists(two_tones));
    ASSERT_TRUE(testsupport::FileExists(high));
  }
  void TearDown() override { EngSoundExit(); }

  void Up() { ASSERT_EQ(1, EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1)); }
  Recording Down() {
    EngSoundExit();
    return ReadRecording(BackEnd().out);
  }

  static testsupport::TempDir* songs;
  static std::string two_tones;
  static std::string high;
  testsupport::TempDir dir;
};

testsupport::TempDir* EngBgMusicTest::songs = nullptr;
std::string EngBgMusicTest::two_tones;
std::string EngBgMusicTest::high;

// ---- Loading ----------------------------------------------------------------------

TEST_F(EngBgMusicTest, LoadFileRefusesBadNamesMissingFilesAndOtherContent) {
  Up();
  std::string text = dir.File("notes.mp3");
  testsupport::WriteFile(text, "these are not MPEG frames\n");
  std::string wav = dir.File("tone.MP3");
  testsupport::WriteFile(wav, ToneWavBytes({{440, 0.1}}));
  std::string ogg = dir.File("song.ogg");
  testsupport::WriteFile(ogg, testsupport::ReadFile(two_tones));
  std::string missing = dir.File("missing.mp3");
  struct Case {
    const char* file;
    std::string text;
  };
  const Case cases[] = {
      {nullptr, "Bad parameters."},
      {"", "Bad parameters."},
      {missing.c_str(), "File not found: " + missing},
      {ogg.c_str(), "File is not an mp3 file <" + ogg + ">"},
      {text.c_str(), "Could not create player [" + text + "]."},
      {wav.c_str(), "Could not create player [" + wav + "]."},
  };
  EngBgMusic music;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DebugResetForTests();
    EXPECT_EQ(0, music.LoadFile(c.file, 1, 1, 1.0f));
    EXPECT_TRUE(LogHas(c.text)) << LogText();
    // No player afterwards.
    EXPECT_EQ(0, music.SetVolume(0.5f));
    EXPECT_EQ(0.0f, music.GetPlayPosition());
    EXPECT_EQ(0, music.SetPlayPosition(0.5f));
    EXPECT_EQ(0, music.Play());
    EXPECT_EQ(4, LogCount("Not setup.")) << LogText();
  }
  // "mp3" anywhere in the name, in any case, passes the name test.
  std::string odd = dir.File("Theme.MP3.wav");
  testsupport::WriteFile(odd, testsupport::ReadFile(two_tones));
  EXPECT_EQ(1, music.LoadFile(odd.c_str(), 1, 0, 1.0f));
  // A good song, then a bad one: the good one is released all the same.
  DebugResetForTests();
  EXPECT_EQ(0, music.LoadFile(text.c_str(), 1, 0, 1.0f));
  EXPECT_TRUE(LogHas("Already setup.")) << LogText();
  EXPECT_EQ(0, music.SetVolume(1.0f));
  EXPECT_TRUE(LogHas("Not setup.")) << LogText();
}

TEST_F(EngBgMusicTest, WithoutSoundUpNoPlayerIsMade) {
  EngBgMusic music;
  EXPECT_EQ(0, music.LoadFile(two_tones.c_str(), 1, 1, 1.0f));
  EXPECT_TRUE(LogHas("Sound not setup.")) << LogText();
  EXPECT_TRUE(LogHas("Could not create player [" + two_tones + "].")) << LogText();
  EXPECT_EQ(1, EngBgMusic_CanGetPlayPositionOfSong());
  EXPECT_EQ(1, EngBgMusic_CanPlayMoreThanOneSongSimultaneously());
  EXPECT_EQ(0, EngBgMusic_IsMusicPlayingOnDevice());
  EngBgMusic_Exit();
}

// A song whose head decodes but whose length comes out as nothing: its LAME
// tag claims the most padding there can be, more than the song holds. The
// player is made; the worker cannot measure the song, which stays silent,
// and says so in the log and its file, naming the song.
TEST_F(EngBgMusicTest, ASongThatCannotBeMeasuredIsNamedInTheLogFile) {
  Up();
  std::string bytes = testsupport::ReadFile(Encode("short", {{440, 0.02}}));
  // The tag's delay and padding: 12 bits each, 21 bytes after "LAME".
  const size_t tag = bytes.find("LAME");
  ASSERT_NE(std::string::npos, tag);
  ASSERT_LT(tag + 23, bytes.size());
  bytes[tag + 22] = static_cast<char>(bytes[tag + 22] | 0x0F);
  bytes[tag + 23] = static_cast<char>(0xFF);
  const std::string song = dir.File("padded.mp3");
  testsupport::WriteFile(song, bytes);

  EngBgMusicLinux music;
  ASSERT_EQ(1, music.LoadFile(song.c_str(), 0, 1, 1.0f));
  for (int i = 0; i < 500 && !music.IsSongReady(); i++) Sleep(0.01);
  ASSERT_EQ(1, music.IsSongReady());
  EXPECT_EQ(0, music.IsPlaying());
  const std::string line = "Could not measure the song [" + song + "].";
  EXPECT_TRUE(LogHas(line)) << LogText();
  EXPECT_TRUE(Has(testsupport::ReadFile(dir.File("log.txt")), line)) << testsupport::ReadFile(dir.File("log.txt"));
  music.Exit();
}

// ---- Position ---------------------------------------------------------------------

TEST_F(EngBgMusicTest, PositionIsTheFractionPlayed) {
  Up();
  EngBgMusic music;
  // Loaded without playing: it stays at the start.
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 0, 0, 1.0f));
  Sleep(0.15);
  EXPECT_EQ(0.0f, music.GetPlayPosition());
  EXPECT_EQ(1, music.Play());
  Sleep(0.3);
  EXPECT_NEAR(0.5, music.GetPlayPosition(), 0.08);
  music.Exit();
  DebugResetForTests();
  EXPECT_EQ(0.0f, music.GetPlayPosition());
  EXPECT_TRUE(LogHas("Not setup.")) << LogText();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(1u, spans.size()) << Describe(spans);
  EXPECT_GT(spans[0].start, 0.13) << "nothing played before Play";
}

TEST_F(EngBgMusicTest, SetPlayPositionMovesPlayback) {
  Up();
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 1, 0, 1.0f));
  // Before playing: a quarter in, 0.15 s of 440 Hz are left.
  EXPECT_EQ(1, music.SetPlayPosition(0.25f));
  EXPECT_NEAR(0.25, music.GetPlayPosition(), 0.001);
  EXPECT_EQ(1, music.Play());
  Sleep(0.4);
  // While playing (in the 660 Hz half): back to a quarter.
  EXPECT_GT(music.GetPlayPosition(), 0.55);
  EXPECT_EQ(1, music.SetPlayPosition(0.25f));
  EXPECT_NEAR(0.25, music.GetPlayPosition(), 0.04);
  Sleep(0.25);
  music.Exit();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(1u, spans.size()) << Describe(spans);
  auto runs = Runs(r.Tones(spans[0].start, spans[0].end));
  EXPECT_EQ((std::vector<int>{440, 660, 440, 660}), ToneOrder(runs)) << Describe(runs);
  // The first run of the song (the first step may straddle its onset).
  auto first = runs[0].second >= 3 || runs.size() < 2 ? runs[0] : runs[1];
  EXPECT_EQ(440, first.first) << Describe(runs);
  EXPECT_NEAR(0.15, first.second * 0.02, 0.045) << "playing started a quarter in: " << Describe(runs);
}

// ---- Loops ------------------------------------------------------------------------

TEST_F(EngBgMusicTest, ALoopingSongGoesOnPastItsEnd) {
  Up();
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 1, 1, 1.0f));
  Sleep(1.5);
  float position = music.GetPlayPosition();
  EXPECT_GT(position, 0.3);
  EXPECT_LT(position, 0.7) << "third time round, about half way";
  music.Exit();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(1u, spans.size()) << Describe(spans);
  EXPECT_NEAR(1.5, spans[0].Length(), 0.08);
  auto runs = Runs(r.Tones(spans[0].start, spans[0].end));
  EXPECT_EQ((std::vector<int>{440, 660, 440, 660, 440}), ToneOrder(runs)) << Describe(runs);
}

TEST_F(EngBgMusicTest, ASongNotLoopingPlaysTwiceThenStops) {
  Up();
  EngBgMusicLinux music;
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 0, 1, 1.0f));
  EXPECT_EQ(1, music.IsPlaying());
  Sleep(1.6);
  EXPECT_EQ(0, music.IsPlaying());
  EXPECT_EQ(0.0f, music.GetPlayPosition()) << "a song played out is back at its start";
  // Played again, it starts from the beginning.
  EXPECT_EQ(1, music.Play());
  Sleep(0.2);
  EXPECT_EQ(1, music.IsPlaying());
  EXPECT_NEAR(0.33, music.GetPlayPosition(), 0.08);
  music.Exit();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(2u, spans.size()) << Describe(spans);
  EXPECT_NEAR(1.2, spans[0].Length(), 0.06) << Describe(spans);
  auto runs = Runs(r.Tones(spans[0].start, spans[0].end));
  EXPECT_EQ((std::vector<int>{440, 660, 440, 660}), ToneOrder(runs)) << Describe(runs);
  EXPECT_EQ((std::vector<int>{440}), ToneOrder(Runs(r.Tones(spans[1].start, spans[1].end))));
}

// ---- Volume, pause, stop ----------------------------------------------------------

TEST_F(EngBgMusicTest, VolumeChangesTheLevelWithinZeroToOne) {
  Up();
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(high.c_str(), 1, 1, 1.0f));
  const float volumes[] = {1.0f, 0.5f, 2.0f, 0.25f, -1.0f, 1.0f};
  for (size_t i = 1; i < sizeof(volumes) / sizeof(volumes[0]); i++) {
    Sleep(0.2);
    EXPECT_EQ(1, music.SetVolume(volumes[i]));
  }
  Sleep(0.2);
  music.Exit();
  Recording r = Down();
  std::vector<Span> spans = Spans(r, 0.01f);
  ASSERT_FALSE(spans.empty());
  // Peaks of 10 ms windows from the onset on; each volume must show as a
  // level held for at least 0.1 s, in the order set (the moments of the
  // changes in the recording vary by a few tens of ms).
  std::vector<float> peaks;
  for (double t = spans[0].start; t + 0.01 <= r.Seconds(); t += 0.01) peaks.push_back(r.Peak(t, t + 0.01));
  const float full = r.Peak(spans[0].start + 0.02, spans[0].start + 0.12);
  EXPECT_NEAR(0.5, full, 0.05);
  // 2.0 is held at 1, below 0 is silence.
  const float levels[] = {1.0f, 0.5f, 1.0f, 0.25f, 0.0f, 1.0f};
  size_t at = 0;
  for (float level : levels) {
    SCOPED_TRACE(level);
    size_t run = 0;
    while (at < peaks.size() && run < 10) {
      run = std::fabs(peaks[at] - level * full) < 0.04f ? run + 1 : 0;
      at++;
    }
    EXPECT_EQ(10u, run) << "no stretch at this level after the previous one";
  }
}

TEST_F(EngBgMusicTest, PauseKeepsThePlaceAndStopGoesBackToTheStart) {
  Up();
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 1, 1, 1.0f));
  Sleep(0.2);
  EXPECT_EQ(1, music.Pause());
  float paused_at = music.GetPlayPosition();
  EXPECT_NEAR(0.33, paused_at, 0.08);
  Sleep(0.2);
  EXPECT_EQ(paused_at, music.GetPlayPosition());
  EXPECT_EQ(1, music.Play());
  Sleep(0.1);
  EXPECT_GT(music.GetPlayPosition(), paused_at + 0.05);
  EXPECT_EQ(1, music.Stop());
  EXPECT_EQ(0.0f, music.GetPlayPosition());
  Sleep(0.2);
  EXPECT_EQ(0.0f, music.GetPlayPosition());
  music.Exit();
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_EQ(2u, spans.size()) << Describe(spans);
  EXPECT_NEAR(0.2, spans[0].Length(), 0.04);
  EXPECT_NEAR(0.2, spans[1].start - spans[0].end, 0.04) << "silent while paused";
  EXPECT_NEAR(0.1, spans[1].Length(), 0.04);
}

// ---- Switching songs and ending ---------------------------------------------------

TEST_F(EngBgMusicTest, SwitchingSongsPlaysTheNextOne) {
  Up();
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 1, 1, 1.0f));
  Sleep(0.2);
  // As the game does it: Exit, then the next song.
  music.Exit();
  ASSERT_EQ(1, music.LoadFile(high.c_str(), 1, 1, 1.0f));
  Sleep(0.2);
  // Straight over the playing song.
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 1, 1, 1.0f));
  EXPECT_TRUE(LogHas("Already setup.")) << LogText();
  Sleep(0.2);
  music.Exit();
  music.Exit();  // nothing without a song
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  // Each switch takes a moment (the old worker ends first, and on a busy
  // machine the new song may start a little late): at most a short gap per
  // switch, no more.
  ASSERT_GE(spans.size(), 1u);
  ASSERT_LE(spans.size(), 3u) << Describe(spans);
  for (size_t i = 1; i < spans.size(); i++) {
    EXPECT_LT(spans[i].start - spans[i - 1].end, 0.1) << Describe(spans);
  }
  auto runs = Runs(r.Tones(spans.front().start, spans.back().end));
  std::vector<int> order;
  for (int tone : ToneOrder(runs)) {
    if (tone != 0 && (order.empty() || order.back() != tone)) order.push_back(tone);
  }
  EXPECT_EQ((std::vector<int>{440, 880, 440}), order) << Describe(runs);
  EXPECT_LT(spans.back().end - spans.front().start, 0.8);
}

// The game changes songs in the middle of play (the game-over song): the
// calling thread only checks the file's head, the worker measures and
// decodes the song, and no thread starts or ends for the change.
TEST_F(EngBgMusicTest, ChangingSongsLeavesTheReadingAndDecodingToTheWorker) {
  if (BytesReadByThisThread() < 0) GTEST_SKIP() << "no /proc/thread-self/io";
  Up();
  // 8 s at 128 kbit/s: about 128 kB, all of which measuring the exact
  // length reads.
  const std::string long_song = Encode("long", {{440, 4.0}, {660, 4.0}});
  const long long song_bytes = static_cast<long long>(testsupport::ReadFile(long_song).size());
  ASSERT_GT(song_bytes, 100000);
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(high.c_str(), 1, 1, 1.0f));
  Sleep(0.2);
  const std::set<std::string> threads = Threads();
  music.Exit();
  const long long before = BytesReadByThisThread();
  ASSERT_EQ(1, music.LoadFile(long_song.c_str(), 1, 1, 1.0f));
  const long long read = BytesReadByThisThread() - before;
  EXPECT_EQ(threads, Threads()) << "a thread started or ended for the change of song";
  EXPECT_LT(read, song_bytes / 16) << "the calling thread read " << read << " of the song's " << song_bytes << " bytes";
  EXPECT_EQ(0.0f, music.GetPlayPosition());
  Sleep(0.3);
  EXPECT_GT(music.GetPlayPosition(), 0.0f);
  music.Exit();
  // Both songs are heard, the second one from its start.
  Recording r = Down();
  std::vector<Span> spans = Spans(r);
  ASSERT_GE(spans.size(), 1u);
  ASSERT_LE(spans.size(), 2u) << Describe(spans);
  auto runs = Runs(r.Tones(spans.front().start, spans.back().end));
  EXPECT_EQ((std::vector<int>{880, 440}), ToneOrder(runs)) << Describe(runs);
}

TEST_F(EngBgMusicTest, TheWorkerEndsCleanlyWhicheverWayThePlayerGoes) {
  Up();
  // Many quick switches while playing.
  {
    EngBgMusic music;
    for (int i = 0; i < 20; i++) ASSERT_EQ(1, music.LoadFile(i % 2 ? high.c_str() : two_tones.c_str(), 1, 1, 0.1f));
    Sleep(0.06);
    // The destructor with a song playing.
  }
  // The sound system going down while a song plays releases the player.
  EngBgMusic music;
  ASSERT_EQ(1, music.LoadFile(two_tones.c_str(), 1, 1, 0.1f));
  Sleep(0.06);
  EngSoundExit();
  DebugResetForTests();
  EXPECT_EQ(0, music.SetVolume(1.0f));
  EXPECT_TRUE(LogHas("Not setup.")) << LogText();
  // And up again, the same handle plays again.
  Up();
  ASSERT_EQ(1, music.LoadFile(high.c_str(), 1, 1, 1.0f));
  Sleep(0.1);
  EXPECT_GT(music.GetPlayPosition(), 0.0f);
  EXPECT_FALSE(LogHas("AL Error")) << LogText();
}

}  // namespace
