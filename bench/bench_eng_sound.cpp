// Figures for sound: bringing OpenAL up, loading a set of effects like the
// game's at start-up (20 short 16-bit WAV files), loading a song, and the
// CPU time the music worker takes while a song plays. OpenAL-soft's "null"
// back end stands in for a sound card (it mixes in real time, as a card
// would). Prints the figures; checks nothing.
#include <ftw.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "EngBgMusic_LINUX.h"
#include "EngDebug.h"
#include "EngSound.h"

namespace {

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}

// A 16-bit PCM WAV file of a sine with a falling envelope.
void WriteToneWav(const std::string& path, double seconds, double freq, unsigned channels) {
  const unsigned rate = 44100;
  size_t frames = static_cast<size_t>(seconds * rate);
  std::string data;
  for (size_t i = 0; i < frames; i++) {
    double env = 1.0 - static_cast<double>(i) / static_cast<double>(frames);
    int16_t v = static_cast<int16_t>(std::lround(0.5 * env * 32767 * std::sin(2 * M_PI * freq * i / rate)));
    for (unsigned c = 0; c < channels; c++) Put16(data, static_cast<uint16_t>(v));
  }
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, channels);
  Put32(s, rate);
  Put32(s, rate * channels * 2);
  Put16(s, channels * 2);
  Put16(s, 16);
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  s += data;
  bench::WriteFileOrExit(path, s);
}

// Runs lame on a WAV file; true when it made the MP3.
bool Encode(const std::string& wav, const std::string& mp3) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execl("/usr/bin/lame", "lame", "--quiet", "-b", "128", wav.c_str(), mp3.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ProcessCpuSeconds() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main() {
  // A sound card is not needed: the null back end, before the first call.
  setenv("ALSOFT_DRIVERS", "null", 1);
  const std::string folder = bench::MakeTempFolder("bench-eng-sound");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);

  // Twenty effects of 0.1 s to 1.05 s, mono apart from every fifth.
  const int kEffects = 20;
  std::vector<std::string> effects;
  size_t effect_bytes = 0;
  for (int i = 0; i < kEffects; i++) {
    std::string path = folder + "/Effect" + std::to_string(i) + ".wav";
    double seconds = 0.1 + 0.05 * i;
    unsigned channels = i % 5 == 4 ? 2 : 1;
    WriteToneWav(path, seconds, 300 + 40 * i, channels);
    effect_bytes += static_cast<size_t>(seconds * 44100) * 2 * channels;
    effects.push_back(path);
  }

  bench::Clock::time_point start = bench::Clock::now();
  if (!EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1)) {
    fprintf(stderr, "OpenAL could not be brought up\n");
    return 1;
  }
  double init = bench::Seconds(start);

  int loaded = 0;
  double load = bench::Median(11, [&] {
    std::vector<std::unique_ptr<EngSound>> sounds;
    for (const std::string& path : effects) {
      sounds.emplace_back(new EngSound(path.c_str(), 0, "effect"));
      if (sounds.back()->loaded) loaded++;
    }
  });

  printf("Bringing OpenAL up (alutInit, null back end): %.3f ms\n", init * 1e3);
  printf(
      "Loading %d effects (%.2f MB of 16-bit PCM, 0.1 to 1.05 s each): %.3f ms, %.3f ms per effect "
      "(median of 11; %d of %d loaded per pass)\n",
      kEffects, effect_bytes / 1048576.0, load * 1e3, load * 1e3 / kEffects, loaded / 11, kEffects);

  // A 20 s stereo song at 128 kbit/s.
  std::string wav = folder + "/song.wav";
  std::string mp3 = folder + "/song.mp3";
  WriteToneWav(wav, 20.0, 440, 2);
  if (!Encode(wav, mp3)) {
    printf("Music: skipped (lame not found at /usr/bin/lame; tools/install-deps.sh installs it)\n");
  } else {
    EngBgMusicLinux music;
    double load_song = bench::Median(5, [&] { music.LoadFile(mp3.c_str(), 1, 0, 1.0f); });
    // Until the worker has done its part: it waits 5 ms for the caller to go
    // on, then scans the exact length and decodes the first second.
    double song_ready = bench::Median(5, [&] {
      music.LoadFile(mp3.c_str(), 1, 0, 1.0f);
      while (!music.IsSongReady()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
    music.Play();
    // Past the start, then a measured stretch of 10 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double kPlay = 10.0;
    double worker0 = music.GetWorkerCpuSeconds();
    double process0 = ProcessCpuSeconds();
    double main0 = bench::ThreadCpu();
    bench::Clock::time_point t0 = bench::Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kPlay));
    double wall = bench::Seconds(t0);
    double worker = music.GetWorkerCpuSeconds() - worker0;
    double process = ProcessCpuSeconds() - process0;
    double main_thread = bench::ThreadCpu() - main0;
    float position = music.GetPlayPosition();
    music.Exit();
    printf(
        "Loading a 20 s stereo MP3 on the calling thread (the file's head read, the source made; the worker "
        "started with the first song only): %.3f ms (median of 5)\n",
        load_song * 1e3);
    printf(
        "The same until the worker has it ready (5 ms after the hand-over the worker scans the exact length "
        "and decodes the first second; polled every 0.05 ms): %.3f ms (median of 5)\n",
        song_ready * 1e3);
    printf("Music worker while playing: %.3f %% of one core (%.2f ms CPU in %.2f s; position %.2f after)\n",
           worker * 100 / wall, worker * 1e3, wall, position);
    printf(
        "Whole process meanwhile (worker, OpenAL mixer, idle main thread): %.3f %% of one core "
        "(main thread %.3f ms)\n",
        process * 100 / wall, main_thread * 1e3);
  }
  EngSoundExit();
  bench::RemoveFolder(folder);
  return 0;
}
