// Background music: one song at a time, played by the platform's player
// with a loop count, a volume 0..1 and a play position given as a fraction
// of the song.
//
// The game changes songs with Exit followed by LoadFile(file, 1, 1, volume)
// and keeps its place in a song with GetPlayPosition and SetPlayPosition.
//
// Main thread only.
#ifndef ENGBGMUSIC_H
#define ENGBGMUSIC_H

#include "EngTypes.h"

class EngBgMusicLinux;

class EngBgMusic {
 public:
  // Makes its platform half, with no song loaded.
  EngBgMusic();
  // Stops and releases the song and the platform half.
  ~EngBgMusic();
  EngBgMusic(const EngBgMusic&) = delete;
  EngBgMusic& operator=(const EngBgMusic&) = delete;

  // Loads an MP3 file (a song already loaded is released first, with the
  // note "Already setup."). With `loop` the song repeats without end,
  // without it the song plays through twice. `play` starts it. 1 when the
  // song is loaded. Refusals: an empty name ('BAPA'), a missing file, a
  // name without "mp3" in any case ("File is not an mp3 file <%s>"), and a
  // file the player cannot play ("Could not create player [%s].").
  char LoadFile(const char* file, char loop, char play, float volume);
  // The volume 0..1. No song: 'NSTP', 0.
  char SetVolume(float volume);
  // Current time / duration, 0..1. No song: 'NSTP', 0.
  float GetPlayPosition();
  // Current time = duration x fraction. No song: 'NSTP', 0.
  char SetPlayPosition(float fraction);
  // Starts or resumes the song; Pause halts it where it is; Stop halts it
  // and goes back to its start. No song: 'NSTP', 0.
  char Play();
  char Pause();
  char Stop();
  // Stops the song and releases it; nothing without one.
  void Exit();

 private:
  EngBgMusicLinux* platform;
};

// 1: the position of a song can be read and set.
char EngBgMusic_CanGetPlayPositionOfSong();
// 1.
char EngBgMusic_CanPlayMoreThanOneSongSimultaneously();
// 0: music of other players is not detected.
char EngBgMusic_IsMusicPlayingOnDevice();
// Nothing on this platform (the sound shut-down releases the players).
void EngBgMusic_Exit();

#endif
