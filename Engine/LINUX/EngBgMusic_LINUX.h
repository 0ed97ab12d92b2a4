// The platform half of the background music on Linux: one MP3 song decoded
// by libmpg123 into a few queued OpenAL buffers on a source of its own, on
// the one OpenAL context of the sound effects. A small worker thread, made
// with the first song and kept for the next ones, measures each song, fills
// and refills the queue and releases the songs that have ended; the state is
// shared with it under a mutex of its own, so the song keeps playing while
// the main loop is busy, and a change of song costs the caller no more than
// reading the head of the file.
//
// Songs play with a loop count (-1 without end; n plays the song n + 1
// times), a volume 0..1 and a position in samples of a song whose duration
// is known exactly.
//
// Main thread only, apart from the music's own worker.
#ifndef ENGBGMUSIC_LINUX_H
#define ENGBGMUSIC_LINUX_H

#include "EngTypes.h"

class EngBgMusicPlayer_LINUX;
class EngBgMusicWorker_LINUX;
struct EngBgMusicShared_LINUX;

class EngBgMusicLinux {
 public:
  EngBgMusicLinux();
  // Stops and releases the player.
  ~EngBgMusicLinux();
  EngBgMusicLinux(const EngBgMusicLinux&) = delete;
  EngBgMusicLinux& operator=(const EngBgMusicLinux&) = delete;

  // Releases a player that exists ("Already setup."), then makes one for
  // the file: the name must contain "mp3" (any case), the file must exist
  // and its head decode as MPEG audio, and OpenAL must be up. Loops: -1
  // with `loop`, else 1 (the song plays through twice). 1 when the player
  // exists; the worker then measures the song and starts it (a song whose
  // length cannot be measured stays silent, its position 'IERR').
  char LoadFile(const char* file, char loop, char play, float volume);
  // Volume 0..1 (values outside are brought within). No player: 'NSTP', 0.
  char SetVolume(float volume);
  // Current time / duration, 0..1 (before the worker has measured the song
  // or made a move asked for: the start, or the fraction asked for). No
  // player: 'NSTP', 0.
  float GetPlayPosition();
  // Current time = duration x fraction (fraction brought within 0..1).
  char SetPlayPosition(float fraction);
  // Starts or resumes playing. No player: 'NSTP', 0.
  char Play();
  // Halts and keeps the position; Play resumes.
  char Pause();
  // Halts and goes back to the start of the song, with the loop count
  // restored.
  char Stop();
  // 1 while the song is playing (not paused, stopped or played out).
  char IsPlaying();
  // Stops the song at once and hands the player to the worker to release;
  // nothing without one.
  void Exit();
  // 1 once the worker has measured the song and queued it after the last
  // move (or found that it cannot be measured); for tests and harnesses
  // that wait for it.
  char IsSongReady();

  char HasPlayer() const { return player ? 1 : 0; }
  // CPU time in seconds used so far by the music's worker thread; -1
  // without a player (or before the worker has started).
  double GetWorkerCpuSeconds();

  // Ends the worker and releases every player at once (the sound
  // shut-down, the destructor).
  void ReleaseEverything();

 private:
  char StartWorker();
  void WakeWorker();

  EngBgMusicPlayer_LINUX* player;
  EngBgMusicShared_LINUX* shared;
  EngBgMusicWorker_LINUX* worker;
};

// Releases the players of every EngBgMusicLinux, from the sound shut-down:
// music never outlives the OpenAL context it plays on.
void EngBgMusicReleaseAllPlayers_LINUX();

#endif
