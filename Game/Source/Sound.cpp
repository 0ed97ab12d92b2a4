/*
 * Plays sound effects by number, and one song at a time, through a table of back-end functions
 * that by default wrap EngSound and EngBgMusic. A play passes a gate on the settings and the tick
 * state, then a lookup in s_sounds that gives null for a bad number or an unloaded sound, and then
 * reaches the back end. SoundInit and SoundUpdateVolumes fill, scale or empty that table, while
 * the pools and special balls keep their own use records beside it. The game song starts silent,
 * so SoundMusicFadeTick has to run for it to be heard, and also to end it after a fade-out.
 */
#include "Sound.h"

#include <cmath>

#include "EngBgMusic.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "EngSound.h"
#include "Game.h"
#include "GameSeams.h"
#include "Levels.h"
#include "MWin.h"
#include "Main.h"
#include "ProgressSounds.h"
#include "Quobe.h"
#include "Resolution.h"
#include "Tick.h"
#include "UserInfo.h"

// ---- State --------------------------------------------------------------------------

EngSound* s_sounds[SOUND_NUM_SOUNDS];
// Set once the required sounds are in the table, so a failed load leaves it 0 and a later
// SoundInit tries again.
char sounds_loaded = 0;
// Places must start at -1: PoolPlay takes a value of 0 or more as in use, so zeroed arrays would
// leave no free place.
EngInt32 s_remove_sounds_used[SOUND_POOL_SIZE] = {-1, -1, -1, -1, -1};
EngInt32 s_falling_sounds_used[SOUND_POOL_SIZE] = {-1, -1, -1, -1, -1};
// Written by PoolPlay when it takes a place and read by PoolSetFrequency while the place is in
// use.
float s_remove_freq_adj[SOUND_POOL_SIZE];
float s_falling_freq_adj[SOUND_POOL_SIZE];
// Indexed by type - SOUND_WILDCARD, so types 10, 11 and 12 use entries 0, 1 and 2.
EngInt32 s_special_on[3];
char s_game_music_on = 0;
char s_game_over_music_on = 0;
char s_game_music_fading = 0;
float s_game_music_current_vol = 0.0f;
EngInt32 s_game_music_desired_vol = 0;
// The whole-number volume last handed to the back end; SoundMusicFadeTick compares against it to
// skip calls that would change nothing.
EngInt32 s_game_music_last_set_vol = 0;

namespace {

// ---- The engine behind the module ----

EngBgMusic* s_bg_music = nullptr;

// Made on first use and owned here; SoundExit deletes it and nulls the pointer, so a later song
// gets a new object.
EngBgMusic* Music() {
  if (!s_bg_music) s_bg_music = new EngBgMusic();
  return s_bg_music;
}

char EngineSystemInit() { return EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1); }
void EngineSystemExit() { EngSoundExit(); }
EngSound* EngineLoad(const char* file) {
  EngSound* sound = new EngSound(file, 0, file);
  // A sound that fails either test is deleted here, so the caller gets a usable sound that it
  // owns, or null with nothing to release.
  if (sound->loaded && sound->Exists()) return sound;
  delete sound;
  return nullptr;
}
EngSound* EngineCopy(EngSound* original) {
  EngSound* sound = new EngSound(original, nullptr);
  if (sound->Exists()) return sound;
  delete sound;
  return nullptr;
}
void EngineDestroy(EngSound* sound) { delete sound; }
void EnginePlay(EngSound* sound, char looped) {
  if (looped) {
    sound->PlayLooped();
  } else {
    sound->Play();
  }
}
void EngineStop(EngSound* sound) { sound->Stop(); }
void EngineSetVolume(EngSound* sound, float volume) { sound->SetVolume(volume); }
void EngineSetPitch(EngSound* sound, float pitch) { sound->SetPitch(pitch); }
char EngineMusicLoad(const char* file, float volume) { return Music()->LoadFile(file, 1, 1, volume); }
void EngineMusicSetVolume(float volume) { Music()->SetVolume(volume); }
float EngineMusicGetPosition() { return Music()->GetPlayPosition(); }
void EngineMusicSetPosition(float fraction) { Music()->SetPlayPosition(fraction); }
void EngineMusicStop() {
  // Tests the pointer instead of calling Music(), so stopping when no song was ever loaded does
  // not create a player.
  if (s_bg_music) s_bg_music->Exit();
}

// The entries must follow the field order of SoundBackEnd. Some neighbours share a signature, such
// as destroy and stop, so swapping them would still compile.
const SoundBackEnd kEngineBackEnd = {
    EngineSystemInit, EngineSystemExit,      EngineLoad,           EngineCopy,           EngineDestroy,
    EnginePlay,       EngineStop,            EngineSetVolume,      EngineSetPitch,       EngineMusicLoad,
    EngineMusicSetVolume, EngineMusicGetPosition, EngineMusicSetPosition, EngineMusicStop,
};

SoundBackEnd back = kEngineBackEnd;
// Whether this module brought the sound system up.
char s_system_up = 0;

// ---- The files -------------------------------------------------------------------

struct SoundFile {
  int number;
  const char* file;
};

// The sounds that must load, in loading order: the toolkit's, then the
// game's. The pools follow.
const SoundFile kRequired[] = {
    {SOUND_MWIN_CLICK, "Click_.wav"},        {SOUND_MWIN_ON, "On_.wav"},
    {SOUND_MWIN_PRESS, "Press_.wav"},        {SOUND_MWIN_SHORT, "Short_.wav"},
    {SOUND_GRID_LAND, "GridLand.wav"},       {SOUND_GRID_ALIGN, "GridAlign.wav"},
    {SOUND_BALL_ROLLING, "BallRolling.wav"}, {SOUND_ARCADE_ROLL, "ArcadeRoll.wav"},
    {SOUND_STRATEGIC_ROLL, "StrategicRoll.wav"}, {SOUND_LEVEL_START, "LevelStart.wav"},
    {SOUND_BOUNCE, "Bounce.wav"},            {SOUND_WILDCARD, "WildCard.wav"},
    {SOUND_EXPLODING_BALL, "ExplodingBall.wav"}, {SOUND_BALL_LAUNCH, "BallLaunch.wav"},
    {SOUND_EXPLOSION, "Explosion.wav"},      {SOUND_LIFE_OVER, "LifeOver.wav"},
};
const SoundFile kPools[] = {
    {SOUND_FIRST_REMOVE, "BallRemove.wav"},
    {SOUND_FIRST_FALLING, "BallFalling.wav"},
};

// ---- Checks ----------------------------------------------------------------------

bool IsSoundNumber(int sound) { return sound >= 0 && sound < SOUND_NUM_SOUNDS; }
bool IsPoolPlace(int place) { return place >= 0 && place < SOUND_POOL_SIZE; }
bool IsSpecialType(int type) { return type >= SOUND_WILDCARD && type <= SOUND_STONE; }

// Sounds may play or change: switched on and a volume above 0.
bool SoundsActive() { return resolution.sounds_on != 0 && options.sound_volume >= 1; }
// A play may start: also not while several ticks run at once.
bool PlaysAllowed() { return SoundsActive() && !tick_in_loop; }
// Tests the switch alone; the callers deal with the music volume options themselves.
bool MusicActive() { return resolution.music_on != 0; }

// The loaded sound of a number, or null.
EngSound* Sound(int sound) { return IsSoundNumber(sound) ? s_sounds[sound] : nullptr; }

bool IsProgressSound(int sound) {
  return sound >= SOUND_FIRST_PROGRESS && sound < SOUND_FIRST_PROGRESS + PROGRESS_SOUNDS_NUM_A * PROGRESS_SOUNDS_NUM_B;
}

// ---- The sound system ------------------------------------------------------------

char EnsureSystem() {
  // A failed start leaves the flag 0, so the next sound or song that needs the system tries again.
  if (s_system_up) return 1;
  s_system_up = back.system_init();
  return s_system_up;
}

// Callers release the sounds and see that no song plays before this, since both depend on the
// system. A second call does nothing.
void ShutSystemDown() {
  if (!s_system_up) return;
  back.system_exit();
  s_system_up = 0;
}

// ---- Loading ---------------------------------------------------------------------

void FreePools() {
  // Only marks the places free and stops nothing, so it belongs where the pool sounds are already
  // destroyed or newly loaded.
  for (int i = 0; i < SOUND_POOL_SIZE; i++) {
    s_remove_sounds_used[i] = -1;
    s_falling_sounds_used[i] = -1;
  }
}

void UnloadSounds() {
  // Comes before the table is emptied, because it finds the sounds through s_sounds. It also
  // clears the rolling flags that would otherwise claim a loop is still sounding.
  SoundStopGameSounds(1);
  for (EngSound*& sound : s_sounds) {
    if (!sound) continue;
    // Needed although the game sounds were stopped above: at sound volume 0 SoundStop returns
    // early, and one-shot sounds are not covered there.
    back.stop(sound);
    back.destroy(sound);
    sound = nullptr;
  }
  for (EngInt32& count : s_special_on) count = 0;
  FreePools();
  sounds_loaded = 0;
}

// Stores the result even when it is null, so the table entry agrees with what was loaded.
char LoadInto(int number, const char* file) {
  s_sounds[number] = back.load(file);
  if (!s_sounds[number]) {
    DebugErrorAlt(ENG_FUNC, "Could not load sound <%s>", file);
    return 0;
  }
  return 1;
}

char LoadAll() {
  // Returns at the first failure with the earlier sounds still in the table; SoundInit then calls
  // UnloadSounds to release them.
  for (const SoundFile& entry : kRequired)
    if (!LoadInto(entry.number, entry.file)) return 0;
  for (const SoundFile& pool : kPools) {
    if (!LoadInto(pool.number, pool.file)) return 0;
    // The file is read once and the other places are copies: for the remove pool, 16 is loaded and
    // 17 to 20 are copied from it.
    for (int k = 1; k < SOUND_POOL_SIZE; k++) {
      s_sounds[pool.number + k] = back.copy(s_sounds[pool.number]);
      if (!s_sounds[pool.number + k]) {
        DebugErrorAlt(ENG_FUNC, "Could not copy sound <%s>", pool.file);
        return 0;
      }
    }
  }
  for (int a = 0; a < PROGRESS_SOUNDS_NUM_A; a++) {
    for (int b = 0; b < PROGRESS_SOUNDS_NUM_B; b++) {
      char* file = ProgressSoundsGetFilename(static_cast<EngInt8>(a), static_cast<EngInt8>(b));
      // A tone without a file name, or whose load gives null, is skipped rather than failing the
      // whole load; its null entry makes SoundPlayProgress do nothing.
      if (!file) continue;
      s_sounds[SOUND_FIRST_PROGRESS + 4 * a + b] = back.load(file);
      // The name returned by ProgressSoundsGetFilename belongs to this loop and is released
      // whether or not the load worked.
      EngFree(file, 0, "Progress sound");
    }
  }
  return 1;
}

void ApplyVolumes() {
  float volume = SoundGetMappedVolume(options.sound_volume);
  for (int n = 0; n < SOUND_NUM_SOUNDS; n++)
    if (s_sounds[n]) back.set_volume(s_sounds[n], IsProgressSound(n) ? 0.4f * volume : volume);
}

// ---- Music -----------------------------------------------------------------------

// The game song's position in thousandths goes into the options.
void KeepGameMusicPosition() {
  // While the game-over song plays this flag is 0, so that song's position cannot overwrite the
  // kept one.
  if (!s_game_music_on) return;
  float position = back.music_get_position();
  // NaN would pass both range comparisons, and converting it to an integer is undefined, so it is
  // turned into 0 first.
  if (!std::isfinite(position) || position < 0.0f) position = 0.0f;
  if (position > 1.0f) position = 1.0f;
  // The fraction is cut off: position 0.4567 is kept as 456, which SoundPlayMusicFile turns back
  // into 0.456.
  options.music_position = static_cast<EngInt32>(position * 1000.0f);
}

// Does not save the position, so a caller that wants to resume the game song must call
// KeepGameMusicPosition first, while s_game_music_on is still set.
void StopSong() {
  back.music_stop();
  s_game_music_on = 0;
  s_game_over_music_on = 0;
  s_game_music_fading = 0;
}

// Adapts the toolkit's event type to the int that SoundPlayMWinSound takes, since the callback's
// signature must match exactly.
void SoundPlayMWinSoundCB(_MWinSoundEvent event, void* context) { SoundPlayMWinSound(event, context); }

}  // namespace

// ---- Set-up -------------------------------------------------------------------------

float SoundGetMappedVolume(int option) {
  // The cast comes before the division, so option 7 gives 0.7; integer division would turn the
  // options below 10 into 0.
  return EngMathGetDoubleLogarithmicValueRangeZeroToOne(static_cast<float>(option) / 10.0f);
}

EngInt32 SoundGetMappedMusicVolume(int option) {
  // Truncates: a mapped volume of 0.375 becomes 37.
  return static_cast<EngInt32>(SoundGetMappedVolume(option) * 100.0f);
}

void SoundSetBackEnd(const SoundBackEnd* back_end) {
  if (sounds_loaded || s_game_music_on || s_game_over_music_on)
    DebugErrorAlt(ENG_FUNC, "Sounds are in use");
  // The table is copied, so the caller's struct need not outlive the call.
  back = back_end ? *back_end : kEngineBackEnd;
  // The new back end has not been started, so the next EnsureSystem must call its own system_init.
  s_system_up = 0;
}

void SoundPre3dInit() {
  if (!resolution.sounds_on) return;
  MWin* toolkit = GameGetMWin();
  if (toolkit) toolkit->SetSoundPlayCallback(SoundPlayMWinSoundCB, nullptr);
}

char SoundInit() {
  // Having nothing to load counts as success; the sounds are loaded later, when SoundUpdateVolumes
  // finds a volume above 0.
  if (!SoundsActive()) return 1;
  if (sounds_loaded) return 1;
  if (!EnsureSystem()) {
    DebugErrorAlt(ENG_FUNC, "Could not init");
    return 0;
  }
  if (!LoadAll()) {
    UnloadSounds();
    return 0;
  }
  FreePools();
  // Must be set before SoundUpdateVolumes, which calls SoundInit while this is 0; in the other
  // order the two would call each other without end.
  sounds_loaded = 1;
  SoundUpdateVolumes();
  return 1;
}

void SoundUpdateVolumes() {
  if (!resolution.sounds_on) return;
  if (options.sound_volume < 1) {
    UnloadSounds();
    // A song may still be using the shared system, so muting the effects must not take it down.
    if (!s_game_music_on && !s_game_over_music_on) ShutSystemDown();
    return;
  }
  if (!sounds_loaded && !SoundInit()) return;
  ApplyVolumes();
}

// The order matters: sounds and song are released while the system is up, and SoundStopAllMusic
// saves the game song's position before the player is deleted.
void SoundExit() {
  UnloadSounds();
  SoundStopAllMusic(1);
  ShutSystemDown();
  delete s_bg_music;
  s_bg_music = nullptr;
}

// ---- Playing ------------------------------------------------------------------------

void SoundPlay(int sound) {
  if (!PlaysAllowed()) return;
  if (EngSound* s = Sound(sound)) back.play(s, 0);
}

void SoundPlayLooped(int sound) {
  if (!PlaysAllowed() || GameIsGameEnteringOrLeavingMenus()) return;
  if (EngSound* s = Sound(sound)) back.play(s, 1);
}

void SoundStop(int sound) {
  // Unlike a play, a stop is allowed while several ticks run at once, so a loop can end during
  // catch-up.
  if (!SoundsActive()) return;
  if (EngSound* s = Sound(sound)) back.stop(s);
}

// Pitches reach the sound system positive: a falling ball's frequency goes
// below 0 near the end of its fall, and the back end refuses such a pitch
// (an error in the log, the pitch left as it was).
#define SOUND_MIN_PITCH 0.05f
static void SetPitch(EngSound* sound, float pitch) {
  // For example, a falling sound in place 0 at frequency -0.3 works out at -0.3 x 0.8 + 0.2 =
  // -0.04 and is sent as 0.05.
  back.set_pitch(sound, pitch > SOUND_MIN_PITCH ? pitch : SOUND_MIN_PITCH);
}

void SoundSetFrequency(int sound, float frequency) {
  if (!SoundsActive()) return;
  if (EngSound* s = Sound(sound)) SetPitch(s, frequency * 1.75f + 0.25f);
}

namespace {

// One of the two pools.
struct Pool {
  // Points at the pool's public array, so a const Pool can still have its places taken and freed.
  EngInt32* used;
  float* adjust;
  int first_sound;
  float adjust_scale;
  float frequency_scale;
};

// In both pools scale and offset add up to 1, so place 0 at frequency 1 plays at pitch 1.0.
const Pool kRemovePool = {s_remove_sounds_used, s_remove_freq_adj, SOUND_FIRST_REMOVE, 0.3f, 0.7f};
const Pool kFallingPool = {s_falling_sounds_used, s_falling_freq_adj, SOUND_FIRST_FALLING, 0.2f, 0.8f};

void PoolSetFrequency(const Pool& pool, int place, float frequency) {
  // A free place is refused, so a late frequency change cannot touch a sound whose ball is already
  // gone.
  if (!SoundsActive() || !IsPoolPlace(place) || pool.used[place] < 0) return;
  if (EngSound* s = Sound(pool.first_sound + place)) SetPitch(s, frequency * pool.frequency_scale + pool.adjust[place]);
}

int PoolPlay(const Pool& pool, float frequency) {
  if (!PlaysAllowed()) return -1;
  for (int k = 0; k < SOUND_POOL_SIZE; k++) {
    if (pool.used[k] >= 0) continue;
    EngSound* s = Sound(pool.first_sound + k);
    // With the sounds not loaded, the search ends here and the place stays free.
    if (!s) return -1;
    // Must precede PoolSetFrequency, which ignores a place still marked free.
    pool.used[k] = pool.first_sound + k;
    // Spreads the pitches of sounds that play together: places 0 to 4 of the remove pool get 0.3,
    // 0.225, 0.15, 0.075 and 0.
    pool.adjust[k] = (1.0f - 0.25f * static_cast<float>(k)) * pool.adjust_scale;
    back.play(s, 1);
    if (frequency > 0.0f) PoolSetFrequency(pool, k, frequency);
    return k;
  }
  return -1;
}

// Has no check of the sound settings: a place must become free even when sounds were switched off
// meanwhile, or it would stay taken.
void PoolStop(const Pool& pool, int place) {
  if (!IsPoolPlace(place)) return;
  if (EngSound* s = Sound(pool.first_sound + place)) back.stop(s);
  pool.used[place] = -1;
}

}  // namespace

int SoundPlayRemoveSound(int, int, float frequency) { return PoolPlay(kRemovePool, frequency); }
int SoundPlayFallingSound(int, int, float frequency) { return PoolPlay(kFallingPool, frequency); }
// The -1 from a play that found no place may be passed to these setters and stops; IsPoolPlace
// turns it away.
void SoundSetRemoveFrequency(int place, float frequency) { PoolSetFrequency(kRemovePool, place, frequency); }
void SoundSetFallingFrequency(int place, float frequency) { PoolSetFrequency(kFallingPool, place, frequency); }
void SoundStopRemoveSound(int place) { PoolStop(kRemovePool, place); }
void SoundStopFallingSound(int place) { PoolStop(kFallingPool, place); }

void SoundPlaySpecial(int type) {
  // Returns before counting, so the stone's count stays 0.
  if (type == SOUND_STONE) return;
  if (!IsSpecialType(type)) {
    DebugErrorAlt(ENG_FUNC, "Not a special ball <%d>", type);
    return;
  }
  if (LevelsBusy()) return;
  // Tested before the count rises, so a ball refused here does not use up the step from 0 to 1
  // that starts the loop.
  if (!PlaysAllowed()) return;
  // The old count decides: the first ball sees 0 and starts the loop, the second raises 1 to 2 and
  // starts nothing.
  if (s_special_on[type - SOUND_WILDCARD]++ == 0) SoundPlayLooped(type);
}

void SoundStopSpecial(int type, char all) {
  if (!IsSpecialType(type)) {
    DebugErrorAlt(ENG_FUNC, "Not a special ball <%d>", type);
    return;
  }
  EngInt32& count = s_special_on[type - SOUND_WILDCARD];
  // The guard keeps the count from going below 0 on a surplus stop. With three balls, one stop
  // leaves 2 and the loop goes on; with `all` it drops to 0 and the loop ends.
  if (count > 0) count = all ? 0 : count - 1;
  if (count == 0) SoundStop(type);
}

void SoundPlayProgress(EngInt8 a, EngInt8 b, float pitch) {
  // The check precedes the table arithmetic, since a bad pair could otherwise land on another
  // sound's number. Tone (2, 3) is 26 + 8 + 3 = 37.
  if (!ProgressSoundsIsToneValid(a, b)) {
    DebugErrorAlt(ENG_FUNC, "Bad value [%d:%d]", a, b);
    return;
  }
  if (!PlaysAllowed()) return;
  if (EngSound* s = Sound(SOUND_FIRST_PROGRESS + 4 * a + b)) {
    // Set before the play so the tone starts at its own pitch, not at that of its previous use.
    SetPitch(s, pitch);
    back.play(s, 0);
  }
}

void SoundStopGameSounds(char all) {
  SoundStop(SOUND_ARCADE_ROLL);
  SoundStop(SOUND_STRATEGIC_ROLL);
  // Cleared even when SoundStop did nothing because sounds are off, so the flags do not outlast
  // the loops.
  arcade_roll_sound_on = 0;
  strategic_roll_sound_on = 0;
  for (int type = SOUND_WILDCARD; type <= SOUND_STONE; type++) SoundStopSpecial(type, 1);
  if (all) {
    for (int k = 0; k < SOUND_POOL_SIZE; k++) {
      SoundStopRemoveSound(k);
      SoundStopFallingSound(k);
    }
  }
  SoundStop(SOUND_BALL_ROLLING);
  sound_rolling_on = 0;
}

void SoundPlayMWinSound(int event, void*) {
  static const int kEventSounds[] = {SOUND_MWIN_PRESS, SOUND_GRID_LAND, SOUND_MWIN_SHORT, SOUND_GRID_LAND};
  // The bound comes from the table itself, so adding an entry extends the accepted events.
  if (event < 0 || event >= static_cast<int>(sizeof(kEventSounds) / sizeof(kEventSounds[0]))) return;
  SoundPlay(kEventSounds[event]);
}

// ---- Music --------------------------------------------------------------------------

char SoundPlayMusicFile(EngInt32 volume, EngInt32 position, const char* file) {
  if (!MusicActive()) return 0;
  // Clears both song flags, so the caller sets its own flag after success. It also runs before the
  // load, so a failed load leaves silence rather than the old song.
  StopSong();
  if (!EnsureSystem() || !file || !back.music_load(file, static_cast<float>(volume) / 100.0f)) {
    DebugErrorAlt(ENG_FUNC, "Error loading song");
    return 0;
  }
  if (position > 0) back.music_set_position(static_cast<float>(position) / 1000.0f);
  return 1;
}

void SoundUpdateGameMusicVolume(int volume) {
  if (!MusicActive()) return;
  if (volume == 0) {
    if (!s_game_music_on) return;
    // Saved as the fade-out begins, because the StopSong at its end saves nothing; the song later
    // resumes from this point.
    KeepGameMusicPosition();
  } else if (!s_game_music_on) {
    if (!SoundPlayMusicFile(0, options.music_position, SOUND_GAME_MUSIC_FILE)) {
      DebugErrorAlt(ENG_FUNC, "Could not start music");
      return;
    }
    // Set after SoundPlayMusicFile, whose StopSong would clear it again.
    s_game_music_on = 1;
    // The song was loaded at volume 0, so the values left by an earlier fade are reset to match.
    s_game_music_current_vol = 0.0f;
    s_game_music_last_set_vol = 0;
  }
  // A fade already running picks up the new target on its next tick, so raising the volume during
  // a fade-out turns it round without restarting the song.
  s_game_music_desired_vol = SoundGetMappedMusicVolume(volume);
  if (!s_game_music_fading && static_cast<float>(s_game_music_desired_vol) != s_game_music_current_vol)
    s_game_music_fading = 1;
}

void SoundMusicFadeTick() {
  if (!s_game_music_on || !s_game_music_fading) return;
  float desired = static_cast<float>(s_game_music_desired_vol);
  float current = s_game_music_current_vol;
  if (current < desired) {
    current += SOUND_MUSIC_FADE_UP_SPEED * eng_main_frames_per_second;
    // The clamp makes the last step land exactly on the target, which lets the equality test below
    // end the fade.
    if (current > desired) current = desired;
  } else if (current > desired) {
    current -= SOUND_MUSIC_FADE_DOWN_SPEED * eng_main_frames_per_second;
    if (current < desired) current = desired;
  }
  s_game_music_current_vol = current;
  EngInt32 rounded = EngMathRound(current);
  // Small steps are not passed on: moving from 12.1 to 12.4 sends nothing, as both round to 12.
  if (rounded != s_game_music_last_set_vol) {
    s_game_music_last_set_vol = rounded;
    back.music_set_volume(static_cast<float>(rounded) / 100.0f);
  }
  if (current == desired) {
    s_game_music_fading = 0;
    if (s_game_music_desired_vol == 0) StopSong();
  }
}

void SoundPlayGameOverMusic() {
  if (!MusicActive() || s_game_over_music_on || options.game_over_music_volume <= 0) return;
  // Must come first: starting the new song releases the game song and clears the flag this depends
  // on.
  KeepGameMusicPosition();
  if (SoundPlayMusicFile(SoundGetMappedMusicVolume(options.game_over_music_volume), 0, SOUND_GAME_OVER_MUSIC_FILE))
    s_game_over_music_on = 1;
}

void SoundStopGameOverMusic() {
  // The flag test leaves a playing game song alone.
  if (s_game_over_music_on) StopSong();
}

void SoundStopAllMusic(char) {
  // Does not ask MusicActive, so a song that still plays ends even after music was switched off.
  KeepGameMusicPosition();
  StopSong();
}

// ---- The registry ---------------------------------------------------------------------

void SoundInstallSeams() {
  // Enters the effect calls, SoundUpdateVolumes and the game-over song; SoundPlayProgress,
  // SoundMusicFadeTick and SoundUpdateGameMusicVolume are not entered here.
  game_seams.SoundPlay = SoundPlay;
  game_seams.SoundPlayLooped = SoundPlayLooped;
  game_seams.SoundStop = SoundStop;
  game_seams.SoundSetFrequency = SoundSetFrequency;
  game_seams.SoundPlaySpecial = SoundPlaySpecial;
  game_seams.SoundStopSpecial = SoundStopSpecial;
  game_seams.SoundPlayRemoveSound = SoundPlayRemoveSound;
  game_seams.SoundSetRemoveFrequency = SoundSetRemoveFrequency;
  game_seams.SoundStopRemoveSound = SoundStopRemoveSound;
  game_seams.SoundPlayFallingSound = SoundPlayFallingSound;
  game_seams.SoundSetFallingFrequency = SoundSetFallingFrequency;
  game_seams.SoundStopFallingSound = SoundStopFallingSound;
  game_seams.SoundStopGameSounds = SoundStopGameSounds;
  game_seams.SoundUpdateVolumes = SoundUpdateVolumes;
  game_seams.SoundPlayGameOverMusic = SoundPlayGameOverMusic;
  game_seams.SoundStopGameOverMusic = SoundStopGameOverMusic;
}
