// Background music: the engine side, forwarding to the platform's player.
#include "EngBgMusic.h"

#include <new>

#include "EngBgMusic_LINUX.h"
#include "EngDebug.h"

EngBgMusic::EngBgMusic() : platform(new (std::nothrow) EngBgMusicLinux()) {
  if (!platform) DebugStandardError(ENG_FUNC, 'IERR');
}

EngBgMusic::~EngBgMusic() {
  delete platform;
  platform = nullptr;
}

char EngBgMusic::LoadFile(const char* file, char loop, char play, float volume) {
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return platform->LoadFile(file, loop, play, volume);
}

char EngBgMusic::SetVolume(float volume) {
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return platform->SetVolume(volume);
}

float EngBgMusic::GetPlayPosition() {
  if (!EngBgMusic_CanGetPlayPositionOfSong()) {
    DebugStandardError(ENG_FUNC, 'NAVL');
    return 0.0f;
  }
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0.0f;
  }
  return platform->GetPlayPosition();
}

char EngBgMusic::SetPlayPosition(float fraction) {
  if (!EngBgMusic_CanGetPlayPositionOfSong()) {
    DebugStandardError(ENG_FUNC, 'NAVL');
    return 0;
  }
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return platform->SetPlayPosition(fraction);
}

char EngBgMusic::Play() {
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return platform->Play();
}

char EngBgMusic::Pause() {
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return platform->Pause();
}

char EngBgMusic::Stop() {
  if (!platform) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return platform->Stop();
}

void EngBgMusic::Exit() {
  if (platform) platform->Exit();
}

char EngBgMusic_CanGetPlayPositionOfSong() { return 1; }

char EngBgMusic_CanPlayMoreThanOneSongSimultaneously() { return 1; }

char EngBgMusic_IsMusicPlayingOnDevice() { return 0; }

void EngBgMusic_Exit() {}
