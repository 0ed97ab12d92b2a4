// Background music on Linux: libmpg123 decodes the song into a ring of
// queued OpenAL buffers on a source of the music's own; a worker thread
// measures the song, unqueues the buffers that have played, refills them and
// restarts the source when it ran dry.
//
// The calling thread does only what must answer at once: the checks of
// LoadFile (the file's head must decode as MPEG audio) and the source's
// state (play, pause, stop, volume, position requests). Reading and decoding
// the song, seeking in it and releasing a song that has ended are the
// worker's, so that a change of song costs the caller no more than opening
// the file. The worker lives as long as its platform half (or until the
// sound shuts down) and serves every song of it in turn.
#include "EngBgMusic_LINUX.h"

#include <AL/al.h>
#include <mpg123.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "EngSoundAL.h"
#include "EngThread.h"

// Four buffers of a quarter of a second each; the worker looks at them
// every 0.05 s, and when the caller asks for something: at once, or 5 ms
// after a new song is handed over. That moment lets the caller go on with
// its frame first: on a busy machine a worker woken at once runs on the
// caller's processor and holds the caller up for the millisecond or two
// that measuring a song and decoding its first second take.
static const int kMusicBufferCount = 4;
static const double kMusicBufferSeconds = 0.25;
static const std::chrono::milliseconds kMusicTick(50);
static const std::chrono::milliseconds kMusicAfterCaller(5);

class EngBgMusicPlayer_LINUX;

// What the caller and the worker share: the song the worker serves, the
// songs it is to release, and the bell that wakes it. The lock also guards
// the shared state of every player of this platform half; it is held only
// for bookkeeping and OpenAL calls, never while reading or decoding.
struct EngBgMusicShared_LINUX {
  std::mutex lock;
  std::condition_variable bell;
  bool rung = false;
  bool quit = false;
  EngBgMusicPlayer_LINUX* current = nullptr;
  std::vector<EngBgMusicPlayer_LINUX*> retired;

  // Called with the lock held.
  void Ring() {
    rung = true;
    bell.notify_one();
  }
};

// The worker: one service pass of the current song per tick.
class EngBgMusicWorker_LINUX : public EngThread {
 public:
  explicit EngBgMusicWorker_LINUX(EngBgMusicShared_LINUX* owner)
      : EngThread("BgMusic", 0, 0), shared(owner), has_clock(0), clock_id() {}
  ~EngBgMusicWorker_LINUX() override { Destroy(1); }

  char InitCB() override;
  char TickCB() override;
  void ExitCB(char exiting) override;
  double CpuSeconds() const;

 private:
  EngBgMusicShared_LINUX* shared;
  std::atomic<int> has_clock;
  clockid_t clock_id;
};

class EngBgMusicPlayer_LINUX {
 public:
  // A player for the file with its loop count: the file opened and its
  // format read, the source and buffers made. Null when the file does not
  // decode or OpenAL refused. The song is measured and queued by the worker.
  static EngBgMusicPlayer_LINUX* Create(const char* file, int loops, std::mutex* lock);
  // Releases the source, the buffers and the decoder; only where no other
  // thread uses the player any more.
  ~EngBgMusicPlayer_LINUX();
  EngBgMusicPlayer_LINUX(const EngBgMusicPlayer_LINUX&) = delete;
  EngBgMusicPlayer_LINUX& operator=(const EngBgMusicPlayer_LINUX&) = delete;

  // The caller's side; each takes the lock.
  void SetVolume(float volume);
  // -1 when the song could not be measured.
  double GetPosition();
  void SetPosition(double fraction);
  void Play();
  void Pause();
  void Stop();
  bool IsPlaying();
  bool IsReady();
  // Halts the source for good (the song is about to be released).
  void Silence();

  // One pass of the worker. True when it left work for an immediate next
  // pass.
  bool Service();
  // The worker has not served it yet (worker only).
  bool IsNew() const { return !measure_tried; }

 private:
  struct Queued {
    ALuint buffer;
    off_t start;   // song position (in sample frames) of its first frame
    off_t frames;  // sample frames in it
  };

  explicit EngBgMusicPlayer_LINUX(std::mutex* shared_lock);
  bool Open(const char* file);
  bool CreateSource();

  // The worker's own steps, without the lock: measuring, seeking and
  // decoding.
  bool Measure();
  void SeekTo(off_t frame);
  size_t DecodeOne();

  // Steps under the lock.
  void UnqueueProcessed();
  void ClearQueue();
  // Asks the worker to move to a fraction of the song (after a ClearQueue).
  void Request(double fraction, bool restart_loops);
  off_t CurrentFrame();

  std::mutex* lock;
  std::string file;

  // Fixed once opened.
  long rate;
  int channels;
  ALenum format;
  size_t buffer_frames;
  int loops;  // -1 without end
  ALuint source;
  bool has_source;
  ALuint buffers[kMusicBufferCount];
  bool has_buffers;

  // The worker's alone (the caller's too until the worker first sees the
  // player).
  mpg123_handle* decoder;
  std::vector<unsigned char> pcm;
  bool measure_tried;
  int loops_left;  // repeats still to come in this run
  bool at_end;     // the decoder has nothing more for this run
  off_t decode_pos;

  // Shared, under the lock.
  off_t length;   // sample frames in the song; 0 until measured
  bool failed;    // the song could not be measured
  bool ready;     // measured, and queued since the last move
  bool playing;   // asked to play (not paused, stopped or played out)
  bool drained;   // the queue holds the rest of this run
  std::deque<Queued> queued;
  std::vector<ALuint> free_buffers;
  off_t next_frame;  // where the queue ends: the position when it is empty
  // The caller's latest request to move (Stop, SetPosition), counted by
  // `generation` so that the worker drops what it decoded before it.
  bool has_request;
  double request_fraction;
  bool request_restart_loops;
  unsigned generation;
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
  std::vector<EngBgMusicPlayer_LINUX*> retired;
  EngBgMusicPlayer_LINUX* player;
  {
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->bell.wait_for(hold, kMusicTick, [this] { return shared->rung || shared->quit; });
    if (shared->rung && shared->current && shared->current->IsNew())
      shared->bell.wait_for(hold, kMusicAfterCaller, [this] { return shared->quit; });
    if (shared->quit) return 0;
    shared->rung = false;
    retired.swap(shared->retired);
    player = shared->current;
  }
  // The caller has let go of the retired songs; only this thread can still
  // be using one of them, in a pass that has ended.
  for (EngBgMusicPlayer_LINUX* old : retired) delete old;
  if (player && player->Service()) {
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->rung = true;
  }
  return 1;
}

void EngBgMusicWorker_LINUX::ExitCB(char) { DebugReleaseLocksHeldByThisThread(); }

double EngBgMusicWorker_LINUX::CpuSeconds() const {
  if (!has_clock.load(std::memory_order_acquire)) return -1.0;
  struct timespec ts;
  if (clock_gettime(clock_id, &ts) != 0) return -1.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// ---- The player: making and releasing ---------------------------------------------

EngBgMusicPlayer_LINUX::EngBgMusicPlayer_LINUX(std::mutex* shared_lock)
    : lock(shared_lock),
      rate(0),
      channels(0),
      format(0),
      buffer_frames(0),
      loops(0),
      source(0),
      has_source(false),
      buffers(),
      has_buffers(false),
      decoder(nullptr),
      measure_tried(false),
      loops_left(0),
      at_end(false),
      decode_pos(0),
      length(0),
      failed(false),
      ready(false),
      playing(false),
      drained(false),
      next_frame(0),
      has_request(false),
      request_fraction(0),
      request_restart_loops(false),
      generation(0) {}

EngBgMusicPlayer_LINUX* EngBgMusicPlayer_LINUX::Create(const char* file, int loops, std::mutex* lock) {
  if (!csal_init_ok) {
    DebugErrorAlt(ENG_FUNC, "Sound not setup.");
    return nullptr;
  }
  EngBgMusicPlayer_LINUX* player = new (std::nothrow) EngBgMusicPlayer_LINUX(lock);
  if (!player) return nullptr;
  player->loops = loops;
  player->loops_left = loops;
  if (!player->Open(file) || !player->CreateSource()) {
    delete player;
    return nullptr;
  }
  return player;
}

bool EngBgMusicPlayer_LINUX::Open(const char* name) {
#if MPG123_API_VERSION < 46
  static bool library_ready = false;
  if (!library_ready) {
    if (mpg123_init() != MPG123_OK) return false;
    library_ready = true;
  }
#endif
  file = name;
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
  // Only the head of the file is read here: the first frame gives the
  // format.
  if (mpg123_open(decoder, name) != MPG123_OK) return false;
  int encoding = 0;
  if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK) return false;
  if (encoding != MPG123_ENC_SIGNED_16 || rate <= 0 || (channels != 1 && channels != 2)) return false;
  // The format stays as it is for the whole song.
  mpg123_format_none(decoder);
  mpg123_format(decoder, rate, channels, encoding);
  format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  buffer_frames = static_cast<size_t>(static_cast<double>(rate) * kMusicBufferSeconds);
  if (buffer_frames < 1024) buffer_frames = 1024;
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

// OpenAL is up for as long as a player exists: the sound shut-down releases
// every player (and ends the workers) first. Errors are not read here: the
// error state is the context's, and this may run on the worker.
EngBgMusicPlayer_LINUX::~EngBgMusicPlayer_LINUX() {
  if (has_source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
  }
  if (has_buffers) alDeleteBuffers(kMusicBufferCount, buffers);
  if (decoder) {
    mpg123_close(decoder);
    mpg123_delete(decoder);
  }
}

// ---- The player: the worker's steps -----------------------------------------------

bool EngBgMusicPlayer_LINUX::Measure() {
  // An exact duration: the whole file is scanned once (the decoder goes
  // back to where it was).
  off_t frames = mpg123_scan(decoder) == MPG123_OK ? mpg123_length(decoder) : 0;
  if (frames > 0) {
    pcm.resize(buffer_frames * static_cast<size_t>(channels) * 2);
    std::lock_guard<std::mutex> hold(*lock);
    length = frames;
    return true;
  }
  // Logged without the player's lock held (the log takes locks of its own),
  // and before the song counts as ready, so that whoever sees it ready
  // finds the line in the log.
  DebugErrorAlt(ENG_FUNC, "Could not measure the song [%s].", file.c_str());
  std::lock_guard<std::mutex> hold(*lock);
  failed = true;
  playing = false;
  ready = true;
  return false;
}

void EngBgMusicPlayer_LINUX::SeekTo(off_t frame) {
  off_t at = mpg123_seek(decoder, frame, SEEK_SET);
  decode_pos = at >= 0 ? at : 0;
  at_end = at < 0;
}

// Decodes the next buffer's worth into `pcm`: the bytes decoded, 0 at the
// end of the run. At the end of the song with repeats left the decoder
// starts again; a second end at once (or a failed seek) ends the run.
size_t EngBgMusicPlayer_LINUX::DecodeOne() {
  const size_t frame_bytes = static_cast<size_t>(channels) * 2;
  const size_t want = buffer_frames * frame_bytes;
  for (int attempt = 0; attempt < 2 && !at_end; attempt++) {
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
    if (got > 0) return got;
    if (result != MPG123_DONE || loops_left == 0) break;
    if (loops_left > 0) loops_left--;
    if (mpg123_seek(decoder, 0, SEEK_SET) < 0) break;
    decode_pos = 0;
  }
  at_end = true;
  return 0;
}

bool EngBgMusicPlayer_LINUX::Service() {
  if (!measure_tried) {
    measure_tried = true;
    if (!Measure()) return false;
  }
  // Played buffers back, and the caller's latest request.
  unsigned seen;
  bool seek = false, restart_loops = false;
  double fraction = 0;
  {
    std::lock_guard<std::mutex> hold(*lock);
    if (failed) return false;
    UnqueueProcessed();
    seen = generation;
    if (has_request) {
      seek = true;
      fraction = request_fraction;
      restart_loops = request_restart_loops;
    }
  }
  if (seek) {
    if (restart_loops) loops_left = loops;
    SeekTo(static_cast<off_t>(std::llround(fraction * static_cast<double>(length))));
    std::lock_guard<std::mutex> hold(*lock);
    if (generation != seen) return true;
    has_request = false;
    request_restart_loops = false;
    next_frame = decode_pos;
    drained = at_end;
  }
  // The free buffers filled, one at a time: decoded without the lock, then
  // queued unless the caller moved the song meanwhile.
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(*lock);
      if (generation != seen) return true;
      if (free_buffers.empty() || at_end) break;
    }
    const off_t start = decode_pos;
    const size_t bytes = DecodeOne();
    std::lock_guard<std::mutex> hold(*lock);
    if (generation != seen) return true;
    if (bytes == 0) {
      drained = true;
      break;
    }
    ALuint name = free_buffers.back();
    free_buffers.pop_back();
    alBufferData(name, format, pcm.data(), static_cast<ALsizei>(bytes), static_cast<ALsizei>(rate));
    alSourceQueueBuffers(source, 1, &name);
    const off_t frames = static_cast<off_t>(bytes / (static_cast<size_t>(channels) * 2));
    // A new run of the song begins at its start.
    const off_t first = decode_pos == start ? start : 0;
    queued.push_back(Queued{name, first, frames});
    decode_pos = first + frames;
    next_frame = decode_pos;
    // The first buffer of a song asked to play starts it.
    if (playing && queued.size() == 1) {
      ALint state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) alSourcePlay(source);
    }
  }
  std::lock_guard<std::mutex> hold(*lock);
  if (generation != seen) return true;
  ready = true;
  if (!playing) return false;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return false;
  if (!queued.empty()) {
    // Started, or ran dry while the worker was held up.
    alSourcePlay(source);
    return false;
  }
  if (!drained) return false;
  // Played out: back to the start, ready for the next Play.
  playing = false;
  ClearQueue();
  Request(0.0, true);
  return true;
}

// ---- The player: steps under the lock -----------------------------------------------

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

void EngBgMusicPlayer_LINUX::ClearQueue() {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  // Back to the initial state: a stopped source counts every buffer queued
  // on it as played, which would drain the queue about to be filled.
  alSourceRewind(source);
  queued.clear();
  free_buffers.assign(buffers, buffers + kMusicBufferCount);
}

void EngBgMusicPlayer_LINUX::Request(double fraction, bool restart_loops) {
  has_request = true;
  ready = false;
  request_fraction = fraction;
  // A stop followed by a move still starts the loops again.
  request_restart_loops = request_restart_loops || restart_loops;
  drained = false;
  generation++;
}

off_t EngBgMusicPlayer_LINUX::CurrentFrame() {
  if (queued.empty()) return next_frame;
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

// ---- The player: the caller's side ------------------------------------------------

void EngBgMusicPlayer_LINUX::SetVolume(float volume) {
  std::lock_guard<std::mutex> hold(*lock);
  alSourcef(source, AL_GAIN, volume);
}

double EngBgMusicPlayer_LINUX::GetPosition() {
  std::lock_guard<std::mutex> hold(*lock);
  if (failed) return -1.0;
  // A move not yet made, or a song not yet measured (still at its start).
  if (has_request) return request_fraction;
  if (length <= 0) return 0.0;
  double fraction = static_cast<double>(CurrentFrame()) / static_cast<double>(length);
  return std::min(1.0, std::max(0.0, fraction));
}

void EngBgMusicPlayer_LINUX::SetPosition(double fraction) {
  std::lock_guard<std::mutex> hold(*lock);
  if (failed) return;
  ClearQueue();
  Request(fraction, false);
}

void EngBgMusicPlayer_LINUX::Play() {
  std::lock_guard<std::mutex> hold(*lock);
  if (playing || failed) return;
  playing = true;
  if (!queued.empty()) alSourcePlay(source);
}

void EngBgMusicPlayer_LINUX::Pause() {
  std::lock_guard<std::mutex> hold(*lock);
  playing = false;
  alSourcePause(source);
}

void EngBgMusicPlayer_LINUX::Stop() {
  std::lock_guard<std::mutex> hold(*lock);
  playing = false;
  if (failed) return;
  ClearQueue();
  Request(0.0, true);
}

bool EngBgMusicPlayer_LINUX::IsPlaying() {
  std::lock_guard<std::mutex> hold(*lock);
  return playing;
}

bool EngBgMusicPlayer_LINUX::IsReady() {
  std::lock_guard<std::mutex> hold(*lock);
  return ready;
}

void EngBgMusicPlayer_LINUX::Silence() {
  std::lock_guard<std::mutex> hold(*lock);
  playing = false;
  alSourceStop(source);
}

// ---- The platform half ------------------------------------------------------------

// Every platform half alive, for the sound shut-down (main thread only).
// Never destroyed, so that music objects that are themselves static may go
// at any time.
static std::vector<EngBgMusicLinux*>& EngBgMusicInstances() {
  static std::vector<EngBgMusicLinux*>* instances = new std::vector<EngBgMusicLinux*>();
  return *instances;
}

EngBgMusicLinux::EngBgMusicLinux() : player(nullptr), shared(new EngBgMusicShared_LINUX()), worker(nullptr) {
  EngBgMusicInstances().push_back(this);
}

EngBgMusicLinux::~EngBgMusicLinux() {
  ReleaseEverything();
  delete shared;
  std::vector<EngBgMusicLinux*>& instances = EngBgMusicInstances();
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

void EngBgMusicReleaseAllPlayers_LINUX() {
  for (EngBgMusicLinux* music : EngBgMusicInstances()) music->ReleaseEverything();
}

char EngBgMusicLinux::StartWorker() {
  if (worker) return 1;
  worker = new (std::nothrow) EngBgMusicWorker_LINUX(shared);
  if (!worker) return 0;
  // The worker paces itself (TickCB waits for the bell or the tick).
  worker->SetThreadTickSleepTime(0);
  if (!worker->Create(nullptr)) {
    DebugErrorAlt(ENG_FUNC, "Could not start the music thread");
    delete worker;
    worker = nullptr;
    return 0;
  }
  return 1;
}

void EngBgMusicLinux::ReleaseEverything() {
  if (worker) {
    {
      std::lock_guard<std::mutex> hold(shared->lock);
      shared->quit = true;
      shared->bell.notify_one();
    }
    worker->Destroy(1);
    delete worker;
    worker = nullptr;
  }
  // Nothing else uses the players now.
  for (EngBgMusicPlayer_LINUX* old : shared->retired) delete old;
  shared->retired.clear();
  shared->current = nullptr;
  shared->quit = false;
  shared->rung = false;
  delete player;
  player = nullptr;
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
  EngBgMusicPlayer_LINUX* made = EngBgMusicPlayer_LINUX::Create(file, loop ? -1 : 1, &shared->lock);
  if (made && !StartWorker()) {
    delete made;
    made = nullptr;
  }
  if (!made) {
    DebugErrorAlt(ENG_FUNC, "Could not create player [%s].", file);
    return 0;
  }
  player = made;
  SetVolume(volume);
  if (play) player->Play();
  // The worker takes it from here: measuring, decoding, starting it.
  std::lock_guard<std::mutex> hold(shared->lock);
  shared->current = player;
  shared->Ring();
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

// The requests that move the song wake the worker.
void EngBgMusicLinux::WakeWorker() {
  std::lock_guard<std::mutex> hold(shared->lock);
  shared->Ring();
}

char EngBgMusicLinux::SetPlayPosition(float fraction) {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->SetPosition(EngBgMusicWithinZeroToOne(fraction));
  WakeWorker();
  return 1;
}

char EngBgMusicLinux::Play() {
  if (!EngBgMusicHasPlayer(player, ENG_FUNC)) return 0;
  player->Play();
  WakeWorker();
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
  WakeWorker();
  return 1;
}

char EngBgMusicLinux::IsPlaying() { return player && player->IsPlaying() ? 1 : 0; }

char EngBgMusicLinux::IsSongReady() { return player && player->IsReady() ? 1 : 0; }

void EngBgMusicLinux::Exit() {
  if (!player) return;
  // Silent at once; the worker releases it.
  player->Silence();
  std::lock_guard<std::mutex> hold(shared->lock);
  if (shared->current == player) shared->current = nullptr;
  shared->retired.push_back(player);
  player = nullptr;
  shared->Ring();
}

double EngBgMusicLinux::GetWorkerCpuSeconds() { return player && worker ? worker->CpuSeconds() : -1.0; }
