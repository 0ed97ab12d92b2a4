// The platform half of the background music on Linux: one MP3 song decoded
// by libmpg123 into a few queued OpenAL buffers on a source of its own, on
// the one OpenAL context of the sound effects. A small worker thread refills
// the queue; the player's state is shared with it under the player's own
// mutex, so the song keeps playing while the main loop is busy.
//
// Songs play with a loop count (-1 without end; n plays the song n + 1
// times), a volume 0..1 and a position in samples of a song whose duration
// is known exactly.
//
// Main thread only, apart from the player's own worker.
#ifndef ENGBGMUSIC_LINUX_H
#define ENGBGMUSIC_LINUX_H

#include "EngTypes.h"

class EngBgMusicPlayer_LINUX;

class EngBgMusicLinux {
 public:
  EngBgMusicLinux();
  // Stops and releases the player.
  ~EngBgMusicLinux();
  EngBgMusicLinux(const EngBgMusicLinux&) = delete;
  EngBgMusicLinux& operator=(const EngBgMusicLinux&) = delete;

  // Releases a player that exists ("Already setup."), then makes one for
  // the file: the name must contain "mp3" (any case), the file must exist
  // and decode as MPEG audio, and OpenAL must be up. Loops: -1 with `loop`,
  // else 1 (the song plays through twice). 1 when the player exists.
  char LoadFile(const char* file, char loop, char play, float volume);
  // Volume 0..1 (values outside are brought within). No player: 'NSTP', 0.
  char SetVolume(float volume);
  // Current time / duration, 0..1. No player: 'NSTP', 0.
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
  // Stops the song and releases the player; nothing without one.
  void Exit();

  char HasPlayer() const { return player ? 1 : 0; }
  // CPU time in seconds used so far by the player's worker thread; -1
  // without a player (or before the worker has started).
  double GetWorkerCpuSeconds();

 private:
  EngBgMusicPlayer_LINUX* player;
};

// Releases the players of every EngBgMusicLinux, from the sound shut-down:
// music never outlives the OpenAL context it plays on.
void EngBgMusicReleaseAllPlayers_LINUX();

#endif
