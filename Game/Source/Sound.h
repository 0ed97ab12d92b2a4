// The game's sounds and music: the game's and the toolkit's sound effects,
// played by number; two pools of five for the many balls that are removed or
// fall at once; the loops of flight, descent and special balls; the place
// tones; and the background music of the menus, play and game over with
// fading volumes.
//
// Two switches of the settings file (sounds on, music on) and the player's
// volume options govern everything: nothing plays or changes while sounds
// are switched off or the sound volume is 0, and no music plays while music
// is switched off. Every sound number and pool index is checked against its
// table; one outside it is ignored.
//
// Effects and music share one sound system: it is brought up for whichever
// needs it first and shut down when neither does.
//
// Main thread only.
#ifndef SOUND_H
#define SOUND_H

#include "EngTypes.h"

class EngSound;

// ---- Numbers ------------------------------------------------------------------------

#define SOUND_NUM_SOUNDS 50
#define SOUND_POOL_SIZE 5

enum : int {
  SOUND_GRID_LAND = 0,
  SOUND_GRID_ALIGN = 1,
  SOUND_BALL_ROLLING = 2,
  SOUND_ARCADE_ROLL = 3,
  SOUND_STRATEGIC_ROLL = 4,
  SOUND_LEVEL_START = 5,
  SOUND_BOUNCE = 6,
  SOUND_WILDCARD = 10,
  SOUND_EXPLODING_BALL = 11,
  SOUND_STONE = 12,  // the stone has no sound
  SOUND_BALL_LAUNCH = 13,
  SOUND_EXPLOSION = 14,
  SOUND_LIFE_OVER = 15,
  SOUND_FIRST_REMOVE = 16,   // 16..20
  SOUND_FIRST_FALLING = 21,  // 21..25
  SOUND_FIRST_PROGRESS = 26,  // 26..45: tone (a, b) is 26 + 4a + b
  SOUND_MWIN_CLICK = 46,      // loaded, not played
  SOUND_MWIN_ON = 47,         // loaded, not played
  SOUND_MWIN_PRESS = 48,
  SOUND_MWIN_SHORT = 49,
};

// The songs.
#define SOUND_GAME_MUSIC_FILE "sixth repeat.mp3"
#define SOUND_GAME_OVER_MUSIC_FILE "GameOver.mp3"
// Music volume units (0..100) per second of a fade up and down.
#define SOUND_MUSIC_FADE_UP_SPEED 20.0f
#define SOUND_MUSIC_FADE_DOWN_SPEED 50.0f

// ---- State --------------------------------------------------------------------------

// The sounds by number; null where none is loaded.
extern EngSound* s_sounds[SOUND_NUM_SOUNDS];
extern char sounds_loaded;
// The pools: the sound number each place uses, -1 free, and each place's
// pitch offset.
extern EngInt32 s_remove_sounds_used[SOUND_POOL_SIZE];
extern EngInt32 s_falling_sounds_used[SOUND_POOL_SIZE];
extern float s_remove_freq_adj[SOUND_POOL_SIZE];
extern float s_falling_freq_adj[SOUND_POOL_SIZE];
// How many special balls of each type (10, 11, 12) sound their loop.
extern EngInt32 s_special_on[3];
extern char s_game_music_on;
extern char s_game_over_music_on;
extern char s_game_music_fading;
extern float s_game_music_current_vol;   // 0..100
extern EngInt32 s_game_music_desired_vol;  // 0..100
extern EngInt32 s_game_music_last_set_vol;

// ---- Set-up -------------------------------------------------------------------------

// Registers SoundPlayMWinSound as the toolkit's sound callback when sounds
// are switched on.
void SoundPre3dInit();
// Loads every sound (1 at once when sounds are off or the volume is 0): the
// toolkit's, the game's and the two pools, all of which must load, then the
// place tones, of which a missing one stays silent. 0 when the sound system
// cannot start ("Could not init") or a required sound fails; nothing is
// then loaded.
char SoundInit();
// Applies the volume options: the volume 0 unloads the sounds, another
// volume loads them when needed and sets every sound's volume (the place
// tones at 0.4 times it).
void SoundUpdateVolumes();
// Unloads the sounds, stops all music and shuts the sound system down.
void SoundExit();

// The volume of a volume option 0..10: 0..1 for sounds, 0..100 for music.
float SoundGetMappedVolume(int option);
EngInt32 SoundGetMappedMusicVolume(int option);

// ---- Playing ------------------------------------------------------------------------

void SoundPlay(int sound);
// Loops the sound (not while the menus fade in or out).
void SoundPlayLooped(int sound);
void SoundStop(int sound);
// The sound's pitch becomes frequency x 1.75 + 0.25.
void SoundSetFrequency(int sound, float frequency);

// The pools: the first free place plays its sound looped (a frequency above
// 0 sets its pitch); the place, or -1 when all five are in use or sounds
// are off. The column and row are not used.
int SoundPlayRemoveSound(int column, int row, float frequency);
int SoundPlayFallingSound(int column, int row, float frequency);
// Pitch frequency x 0.7 (falling: x 0.8) plus the place's offset.
void SoundSetRemoveFrequency(int place, float frequency);
void SoundSetFallingFrequency(int place, float frequency);
void SoundStopRemoveSound(int place);
void SoundStopFallingSound(int place);

// Special balls (10 wildcard, 11 exploding, 12 stone, which has no sound):
// each ball of a type counts; the type's loop starts with the first and
// stops when the count is back at 0 (`all` brings it to 0 at once).
void SoundPlaySpecial(int type);
void SoundStopSpecial(int type, char all);

// Tone (a, b) of the place tones at a pitch.
void SoundPlayProgress(EngInt8 a, EngInt8 b, float pitch);

// Stops the descent loops, the special loops and the flight loop, and with
// `all` every pool sound.
void SoundStopGameSounds(char all);

// The toolkit's sounds: events 0..3 play 48, 0, 49, 0.
void SoundPlayMWinSound(int event, void* context);

// ---- Music --------------------------------------------------------------------------

// Stops the current song and starts `file` looped at volume / 100, at
// position / 1000 of the song when above 0; 0 when it cannot be loaded
// ("Error loading song").
char SoundPlayMusicFile(EngInt32 volume, EngInt32 position, const char* file);
// The game's song towards a volume option: 0 keeps the song's position in
// the options and fades it out; above 0 starts it (at the kept position,
// silent) when it does not play and fades it to the volume.
void SoundUpdateGameMusicVolume(int volume);
// Once per tick: moves the song's volume towards the desired volume (up 20,
// down 50 units a second) and stops the song at 0.
void SoundMusicFadeTick();
// The game-over song (unless it plays, or its volume option is 0); a
// playing game song keeps its position and stops.
void SoundPlayGameOverMusic();
void SoundStopGameOverMusic();
// Keeps the game song's position and stops whatever plays.
void SoundStopAllMusic(char unused);

// ---- The sound system behind the module -----------------------------------------------

// What the module does with the sound system, sounds and the song. The
// engine's sound system, EngSound and EngBgMusic are behind the default;
// tests put a recording stand-in in its place.
struct SoundBackEnd {
  char (*system_init)();  // brings the sound system up; 1 when up
  void (*system_exit)();
  EngSound* (*load)(const char* file);  // a new loaded sound, or null
  EngSound* (*copy)(EngSound* original);  // a new sound playing the same data, or null
  void (*destroy)(EngSound* sound);
  void (*play)(EngSound* sound, char looped);
  void (*stop)(EngSound* sound);
  void (*set_volume)(EngSound* sound, float volume);
  void (*set_pitch)(EngSound* sound, float pitch);
  char (*music_load)(const char* file, float volume);  // looped and playing; 1 when loaded
  void (*music_set_volume)(float volume);
  float (*music_get_position)();  // 0..1 of the song
  void (*music_set_position)(float fraction);
  void (*music_stop)();  // stops and releases the song
};
// Puts a back end in place (null: the engine's). Only while nothing is
// loaded and no song plays.
void SoundSetBackEnd(const SoundBackEnd* back_end);

// Connects the registry's entries that name this module.
void SoundInstallSeams();

#endif
