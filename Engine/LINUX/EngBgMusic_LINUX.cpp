// Background music on Linux: libmpg123 decodes the song into a ring of
// queued OpenAL buffers on a source of the music's own; a worker thread
// unqueues the buffers that have played, refills them and restarts the
// source when it ran dry.
#include "EngBgMusic_LINUX.h"

#include <AL/al.h>
#include <mpg123.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <new>
#include <vector>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "EngMutex.h"
#include "EngSoundAL.h"
#include "EngThread.h"

// Four buffers of a quarter of a second each; the worker looks at them
// every 0.05 s.
static const int kMusicBufferCount = 4;
static const double kMusicBufferSeconds = 0.25;
static const double kMusicTickSeconds = 0.05;
static const double kMusicLockSeconds = 5.0;

class EngBgMusicPlayer_LINUX;

// The worker: one service pass of its player per tick.
class EngBgMusicWorker_LINUX : public EngThread {
 public:
  explicit EngBgMusicWorker_LINUX(EngBgMusicPlayer_LINUX* owner)
      : EngThread("BgMusic", 0, 0), player(owner), has_clock(0), clock_id() {}
  ~EngBgMusicWorker_LINUX() override { Destroy(1); }

  char InitCB() override;
  char TickCB() override;
  void ExitCB(char exiting) override;
  double CpuSeconds() const;

 private:
  EngBgMusicPlayer_LINUX* player;
  std::atomic<int> has_clock;
  clockid_t clock_id;
};

class EngBgMusicPlayer_LINUX {
 public:
  // A player for the file with its loop count, the song queued and ready to
  // play; null when the file does not decode or OpenAL refused.
  static EngBgMusicPlayer_LINUX* Create(const char* file, int loops);
  ~EngBgMusicPlayer_LINUX();
  EngBgMusicPlayer_LINUX(const EngBgMusicPlayer_LINUX&) = delete;
  EngBgMusicPlayer_LINUX& operator=(const EngBgMusicPlayer_LINUX&) = delete;

  void SetVolume(float volume);
  // -1 when the duration is not known.
  double GetPosition();
  void SetPosition(double fraction);
  void Play();
  void Pause();
  void Stop();
  bool IsPlaying();
  // One pass of the worker.
  void Service();
  double WorkerCpuSeconds() const { return worker ? worker->CpuSeconds() : -1.0; }

 private:
  struct Queued {
    ALuint buffer;
    off_t start;   // song position (in sample frames) of its first frame
    off_t frames;  // sample frames in it
  };

  EngBgMusicPlayer_LINUX();
  bool Open(const char* file);
  bool CreateSource();
  // The steps below run under the mutex.
  void UnqueueProcessed();
  void FillFreeBuffers();
  bool FillOne(ALuint buffer);
  void ClearQueue();
  void SeekTo(off_t frame);
  void Rewind();
  off_t CurrentFrame();

  EngMutex mutex;
  mpg123_handle* decoder;
  long rate;
  int channels;
  ALenum format;
  off_t length;  // sample frames in the song
  size_t buffer_frames;
  std::vector<unsigned char> pcm;
  ALuint source;
  bool has_source;
  ALuint buffers[kMusicBufferCount];
  bool has_buffers;
  std::deque<Queued> queued;
  std::vector<ALuint> free_buffers;
  int loops;       // -1 without end
  int loops_left;  // repeats still to come in this run
  bool playing;    // asked to play (not paused, stopped or played out)
  bool at_end;     // the decoder has nothing more for this run
  off_t decode_pos;
  EngBgMusicWorker_LINUX* worker;
};

// ---- The worker -------------------------------------------------------------------

char EngBgMusicWorker_LINUX::InitCB() {
  clockid_t id;
  if (pthread_getcpuclockid(pthread_self(), &id) == 0) {
    clock_id = id;
    has_clock.store(1, std::memory_order_release);
  }
  return 1;
}

char EngBgMusicWorker_LINUX::TickCB() {
  player->Service();
  return 1;
}

void EngBgMusicWorker_LINUX::ExitCB(char) { DebugReleaseLocksHeldByThisThread(); }

double EngBgMusicWorker_LINUX::CpuSeconds() const {
  if (!has_clock.load(std::memory_order_acquire)) return -1.0;
  struct timespec ts;
  if (clock_gettime(clock_id, &ts) != 0) return -1.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// ---- The player -------------------------------------------------------------------

EngBgMusicPlayer_LINUX::EngBgMusicPlayer_LINUX()
    : mutex(kMusicLockSeconds),
      decoder(nullptr),
      rate(0),
      channels(0),
      format(0),
      length(0),
      buffer_frames(0),
      source(0),
      has_source(false),
      buffers(),
      has_buffers(false),
      loops(0),
      loops_left(0),
      playing(false),
      at_end(false),
      decode_pos(0),
      worker(nullptr) {}

EngBgMusicPlayer_LINUX* EngBgMusicPlayer_LINUX::Create(const char* file, int loops) {
  if (!csal_init_ok) {
    DebugErrorAlt(ENG_FUNC, "Sound not setup.");
    return nullptr;
  }
  EngBgMusicPlayer_LINUX* player = new (std::nothrow) EngBgMusicPlayer_LINUX();
  if (!player) return nullptr;
  player->loops = loops;
  player->loops_left = loops;
  if (!player->Open(file) || !player->CreateSource()) {
    delete player;
    return nullptr;
  }
  // The queue is filled before the worker starts.
  player->FillFreeBuffers();
  player->worker = new (std::nothrow) EngBgMusicWorker_LINUX(player);
  if (!player->worker) {
    delete player;
    return nullptr;
  }
  player->worker->SetThreadTickSleepTime(kMusicTickSeconds);
  if (!player->worker->Create(nullptr)) {
    DebugErrorAlt(ENG_FUNC, "Could not start the music thread");
    delete player;
    return nullptr;
  }
  return player;
}

bool EngBgMusicPlayer_LINUX::Open(const char* file) {
#if MPG123_API_VERSION < 46
  static bool library_ready = false;
  if (!library_ready) {
    if (mpg123_init() != MPG123_OK) return false;
    library_ready = true;
  }
#endif
  int error = MPG123_OK;
  decoder = mpg123_new(nullptr, &error);
  if (!decoder) return false;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Signed 16-bit samples, at whatever rate and channel count the file has.
  mpg123_format_none(decoder);
  const long* rates = nullptr;
  size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (size_t i = 0; i < rate_count; i++)
    mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(decoder, file) != MPG123_OK) return false;
  int encoding = 0;
  if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK) return false;
  if (encoding != MPG123_ENC_SIGNED_16 || rate <= 0 || (channels != 1 && channels != 2)) return false;
  // The format stays as it is for the whole song.
  mpg123_format_none(decoder);
  mpg123_format(decoder, rate, channels, encoding);
  // An exact duration: the whole file is scanned once.
  if (mpg123_scan(decoder) != MPG123_OK) return false;
  length = mpg123_length(decoder);
  if (length <= 0) return false;
  format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  buffer_frames = static_cast<size_t>(static_cast<double>(rate) * kMusicBufferSeconds);
  if (buffer_frames < 1024) buffer_frames = 1024;
  pcm.resize(buffer_frames * static_cast<size_t>(channels) * 2);
  return true;
}

bool EngBgMusicPlayer_LINUX::CreateSource() {
  alGenSources(1, &source);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "alGenSources", 1)) return false;
  has_source = true;
  alGenBuffers(kMusicBufferCount, buffers);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "alGenBuffers", 1)) return false;
  has_buffers = true;
  // Music is heard as it is, whatever the distance model of the effects.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source, AL_LOOPING, AL_FALSE);
  alSourcef(source, AL_MIN_GAIN, 0.0f);
  alSourcef(source, AL_MAX_GAIN, 1.0f);
  if (!EngSoundErrorCheck_AL(ENG_FUNC, "music source", 1)) return false;
  free_buffers.assign(buffers, buffers + kMusicBufferCount);
  return true;
}

EngBgMusicPlayer_LINUX::~EngBgMusicPlayer_LINUX() {
  // The worker ends first: nothing touches the player after this.
  if (worker) {
    worker->Destroy(1);
    delete worker;
    worker = nullptr;
  }
  if (csal_init_ok && (has_source || has_buffers)) {
    if (has_source) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
    }
    if (has_buffers) alDeleteBuffers(kMusicBufferCount, buffers);
    EngSoundErrorCheck_AL(ENG_FUNC, "release", 1);
  }
  if (decoder) {
    mpg123_close(decoder);
    mpg123_delete(decoder);
  }
}

void EngBgMusicPlayer_LINUX::UnqueueProcessed() {
  ALint processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0 && !queued.empty()) {
    ALuint name = 0;
    alSourceUnqueueBuffers(source, 1, &name);
    if (name == 0) break;
    queued.pop_front();
    free_buffers.push_back(name);
  }
}

void EngBgMusicPlayer_LINUX::FillFreeBuffers() {
  while (!free_buffers.empty() && !at_end) {
    if (!FillOne(free_buffers.back())) break;
    free_buffers.pop_back();
  }
}

bool EngBgMusicPlayer_LINUX::FillOne(ALuint name) {
  const size_t frame_bytes = static_cast<size_t>(channels) * 2;
  const size_t want = buffer_frames * frame_bytes;
  // At the end of the song with repeats left the decoder starts again; a
  // second end at once (or a failed seek) ends the run.
  for (int attempt = 0; attempt < 2; attempt++) {
    size_t got = 0;
    int result = MPG123_OK;
    int format_notes = 0;
    while (got < want) {
      size_t done = 0;
      result = mpg123_read(decoder, pcm.data() + got, want - got, &done);
      got += done;
      // The format is fixed at opening; the note of it is passed over.
      if (result == MPG123_NEW_FORMAT && ++format_notes < 4) continue;
      if (result != MPG123_OK || done == 0) break;
    }
    got -= got % frame_bytes;
    if (got > 0) {
      alBufferData(name, format, pcm.data(), static_cast<ALsizei>(got), static_cast<ALsizei>(rate));
      alSourceQueueBuffers(source, 1, &name);
      off_t frames = static_cast<off_t>(got / frame_bytes);
      queued.push_back(Queued{name, decode_pos, frames});
      decode_pos += frames;
      return true;
    }
    if (result != MPG123_DONE || loops_left == 0) break;
    if (loops_left > 0) loops_left--;
    if (mpg123_seek(decoder, 0, SEEK_SET) < 0) break;
    decode_pos = 0;
  }
  at_end = true;
  return false;
}

void EngBgMusicPlayer_LINUX::ClearQueue() {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  // Back to the initial state: a stopped source counts every buffer queued
  // on it as played, which would drain the queue about to be filled.
  alSourceRewind(source);
  queued.clear();
  free_buffers.assign(buffers, buffers + kMusicBufferCount);
}

void EngBgMusicPlayer_LINUX::SeekTo(off_t frame) {
  off_t at = mpg123_seek(decoder, frame, SEEK_SET);
  decode_pos = at >= 0 ? at : 0;
  at_end = at < 0;
}

void EngBgMusicPlayer_LINUX::Rewind() {
  ClearQueue();
  loops_left = loops;
  SeekTo(0);
  FillFreeBuffers();
}

off_t EngBgMusicPlayer_LINUX::CurrentFrame() {
  if (queued.empty()) return decode_pos;
  ALint offset = 0;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the head of the queue, played buffers included.
  off_t left = offset > 0 ? offset : 0;
  for (const Queued& q : queued) {
    if (left < q.frames) return q.start + left;
    left -= q.frames;
  }
  return queued.back().start + queued.back().frames;
}

void EngBgMusicPlayer_LINUX::Service() {
  if (!mutex.Lock()) return;
  UnqueueProcessed();
  FillFreeBuffers();
  if (playing) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      if (!queued.empty()) {
        // Started, or ran dry while the main loop held things up.
        alSourcePlay(source);
      } else {
        // Played out: back to the start, ready for the next Play.
        playing = false;
        Rewind();
      }
    }
  }
  mutex.Unlock();
}

void EngBgMusicPlayer_LINUX::SetVolume(float volume) {
  if (!mutex.Lock()) return;
  alSourcef(source, AL_GAIN, volume);
  mutex.Unlock();
}

double EngBgMusicPlayer_LINUX::GetPosition() {
  if (length <= 0) return -1.0;
  if (!mutex.Lock()) return 0.0;
  off_t frame = CurrentFrame();
  mutex.Unlock();
  double fraction = static_cast<double>(frame) / static_cast<double>(length);
  return std::min(1.0, std::max(0.0, fraction));
}

void EngBgMusicPlayer_LINUX::SetPosition(double fraction) {
  if (!mutex.Lock()) return;
  ClearQueue();
  SeekTo(static_cast<off_t>(std::llround(fraction * static_cast<double>(length))));
  FillFreeBuffers();
  if (playing && !queued.empty()) alSourcePlay(source);
  mutex.Unlock();
}

void EngBgMusicPlayer_LINUX::Play() {
  if (!mutex.Lock()) return;
  if (!playing) {
    playing = true;
    if (!queued.empty()) alSourcePlay(source);
  }
  mutex.Unlock();
}

void EngBgMusicPlayer_LINUX::Pause() {
  if (!mutex.Lock()) return;
  playing = false;
  alSourcePause(source);
  mutex.Unlock();
}

void EngBgMusicPlayer_LINUX::Stop() {
  if (!mutex.Lock()) return;
  playing = false;
  Rewind();
  mutex.Unlock();
}

bool EngBgMusicPlayer_LINUX::IsPlaying() {
  if (!mutex.Lock()) return false;
  bool result = playing;
  mutex.Unlock();
  return result;
}

// ---- The platform half ------------------------------------------------------------

// Every platform half alive, for the sound shut-down (main thread only).
// Never destroyed, so that music objects that are themselves static may go
// at any time.
static std::vector<EngBgMusicLinux*>& EngBgMusicInstances() {
  static std::vector<EngBgMusicLinux*>* instances = new std::vector<EngBgMusicLinux*>();
  return *instances;
}

EngBgMusicLinux::EngBgMusicLinux() : player(nullptr) { EngBgMusicInstances().push_back(this); }

EngBgMusicLinux::~EngBgMusicLinux() {
  Exit();
  std::vector<EngBgMusicLinux*>& instances = EngBgMusicInstances();
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

void EngBgMusicReleaseAllPlayers_LINUX() {
  for (EngBgMusicLinux* music : EngBgMusicInstances()) music->Exit();
}

// Brings a volume or a fraction of the song within 0..1 (not a number
// counts as 0).
static float EngBgMusicWithinZeroToOne(float value) {
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

// 1 when there is a player; otherwise the 'NSTP' note for `func`.
static char EngBgMusicHasPlayer(const EngBgMusicPlayer_LINUX* player, const char* func) {
  if (player) return 1;
  DebugStandardError(func, 'NSTP');
  return 0;
}

char EngBgMusicLinux::LoadFile(const char* file, char loop, char play, float volume) {
  if (player) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "%s", DebugGetStringFromErrorNumber('ALSU'));
    Exit();
  }
  if (!file || !file[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (!EngFileExists(file, 1)) return 0;
  if (!EngStrIStr(file, "mp3", 0)) {
    DebugErrorAlt(ENG_FUNC, "File is not an mp3 file <%s>", file);
    return 0;
  }
  player = EngBgMusicPlayer_LINUX::Create(file, loop ? -1 : 1);
  if (!player) {
    DebugErrorAlt(ENG_FUNC, "Could not create player [%s].", file);
    return 0;
  }
  SetVolume(volume);
  if (play) player->Play();
  return 1;
}

char EngBgMusicLinux::SetVolume(float volume) {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->SetVolume(EngBgMusicWithinZeroToOne(volume));
  return 1;
}

float EngBgMusicLinux::GetPlayPosition() {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0.0f;
  double fraction = player->GetPosition();
  if (fraction < 0) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0.0f;
  }
  return static_cast<float>(fraction);
}

char EngBgMusicLinux::SetPlayPosition(float fraction) {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->SetPosition(EngBgMusicWithinZeroToOne(fraction));
  return 1;
}

char EngBgMusicLinux::Play() {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->Play();
  return 1;
}

char EngBgMusicLinux::Pause() {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->Pause();
  return 1;
}

char EngBgMusicLinux::Stop() {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->Stop();
  return 1;
}

char EngBgMusicLinux::IsPlaying() { return player && player->IsPlaying() ? 1 : 0; }

void EngBgMusicLinux::Exit() {
  if (!player) return;
  delete player;
  player = nullptr;
}

double EngBgMusicLinux::GetWorkerCpuSeconds() { return player ? player->WorkerCpuSeconds() : -1.0; }
