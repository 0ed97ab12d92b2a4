// MP3 files: a song loaded by the background music (decoded by libmpg123
// into OpenAL buffers on OpenAL's null output), moved and released. The
// music's worker measures and decodes the song: each step waits for it.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "EngBgMusic_LINUX.h"
#include "FuzzHarness.h"
#include "FuzzSound.h"

// `count` silent MPEG audio frames: a 4-byte header, then zeros (side
// information and main data of nothing).
static std::string SilentFrames(unsigned char b1, unsigned char b2, unsigned char b3, size_t frame_size, int count) {
  std::string frames;
  for (int i = 0; i < count; i++) {
    std::string frame(frame_size, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(b1);
    frame[2] = static_cast<char>(b2);
    frame[3] = static_cast<char>(b3);
    frames += frame;
  }
  return frames;
}

static void MakeSeeds(const fuzz::Seeds& seeds) {
  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono: 417-byte frames.
  seeds.Write("mpeg1.mp3", SilentFrames(0xFB, 0x90, 0xC4, 417, 12));
  // MPEG-2 layer III, 64 kbit/s, 22.05 kHz, joint stereo: 208-byte frames.
  seeds.Write("mpeg2.mp3", SilentFrames(0xF3, 0x80, 0x44, 208, 12));
  // With an ID3v2 tag in front.
  std::string tag = std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, '\0');
  seeds.Write("tagged.mp3", tag + SilentFrames(0xFB, 0x90, 0xC4, 417, 4));
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, fuzz::StartNullSound)

// Until the worker has measured and queued the song (at most 10 s: a hang
// shows as the fuzzer's own time-out instead).
static void WaitForWorker(EngBgMusicLinux& music) {
  for (int i = 0; i < 100000 && !music.IsSongReady(); i++) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The music takes only names with "mp3" in them.
  static const std::string path = fuzz::WorkFile("input.mp3");
  if (!fuzz::WriteFile(path, data, size)) return 0;
  EngBgMusicLinux music;
  if (music.LoadFile(path.c_str(), 0, 0, 0.5f)) {
    WaitForWorker(music);
    music.SetPlayPosition(0.5f);
    WaitForWorker(music);
    music.GetPlayPosition();
  }
  music.Exit();
  return 0;
}
