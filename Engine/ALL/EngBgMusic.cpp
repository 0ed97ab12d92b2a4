// Background music: the engine side, forwarding to the platform's player.
#include "EngBgMusic.h"

#include <new>

#include "EngBgMusic_LINUX.h"
#include "EngDebug.h"

// 1 when the platform half exists; otherwise the 'NSTP' note for `func`.
static char EngBgMusicHasPlatform(const EngBgMusicLinux* platform, const char* func) {
  // Callers pass their own ENG_FUNC, so the note names the method that was called, not this
  // helper.
  if (platform) return 1;
  DebugStandardError(func, 'NSTP');
  return 0;
}

// With nothrow, a failed allocation leaves the pointer null instead of throwing. The object stays
// usable: later calls that need the player log 'NSTP' and return 0.
EngBgMusic::EngBgMusic() : platform(new (std::nothrow) EngBgMusicLinux()) {
  if (!platform) DebugStandardError(ENG_FUNC, 'IERR');
}

EngBgMusic::~EngBgMusic() {
  delete platform;
  platform = nullptr;
}

char EngBgMusic::LoadFile(const char* file, char loop, char play, float volume) {
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0;
  // A 0 can thus mean a missing platform half or a refusal by the player itself.
  return platform->LoadFile(file, loop, play, volume);
}

char EngBgMusic::SetVolume(float volume) {
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0;
  return platform->SetVolume(volume);
}

float EngBgMusic::GetPlayPosition() {
  // Asked before the platform check, so a build without position support would report 'NAVL' even
  // when the platform half is missing too.
  if (!EngBgMusic_CanGetPlayPositionOfSong()) {
    DebugStandardError(ENG_FUNC, 'NAVL');
    return 0.0f;
  }
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0.0f;
  return platform->GetPlayPosition();
}

char EngBgMusic::SetPlayPosition(float fraction) {
  if (!EngBgMusic_CanGetPlayPositionOfSong()) {
    DebugStandardError(ENG_FUNC, 'NAVL');
    return 0;
  }
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0;
  return platform->SetPlayPosition(fraction);
}

char EngBgMusic::Play() {
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0;
  return platform->Play();
}

char EngBgMusic::Pause() {
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0;
  return platform->Pause();
}

char EngBgMusic::Stop() {
  if (!EngBgMusicHasPlatform(platform, ENG_FUNC)) return 0;
  return platform->Stop();
}

void EngBgMusic::Exit() {
  // Unlike the other calls, this one stays silent without a platform half, as there is nothing to
  // release.
  if (platform) platform->Exit();
}

// Gates GetPlayPosition and SetPlayPosition: returning 0 here would turn both off.
char EngBgMusic_CanGetPlayPositionOfSong() { return 1; }

char EngBgMusic_CanPlayMoreThanOneSongSimultaneously() { return 1; }

char EngBgMusic_IsMusicPlayingOnDevice() { return 0; }

void EngBgMusic_Exit() {}
