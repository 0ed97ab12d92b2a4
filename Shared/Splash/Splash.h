// The splash: a start-up picture that fades in from black, holds and fades
// out again, with a text line under it, an optional growing logo-text
// picture and an optional particle effect over it; when it has faded out it
// calls its done callback.
//
// Two set-ups: tiles (up to four pictures drawn as a 2 x 2 mosaic, or one
// picture filling the rectangle) and a picture set file (an animated
// background that ends only when its owner ends it, because its owner's
// wait callback holds it). While the splash runs its owner calls SplashTick
// and SplashRender every frame.
//
// Times come from the engine's clock (eng_main_current_time) and frame time
// (eng_main_frames_per_second). Main thread only; module globals.
#ifndef SPLASH_H
#define SPLASH_H

#include "EngMath.h"
#include "EngMatrix.h"
#include "EngTypes.h"

class EngFont;
struct EngParticleSystemParms;
class EngParticles;
class EngTexture;

// The line of text drawn under the picture.
typedef const char* (*SPLASH_GET_TEXT_CB)(void* context);
// Asked every tick while the picture holds, with the seconds since the hold
// began: non-zero lets the splash fade out.
typedef char (*SPLASH_WAIT_CB)(double seconds, void* context);
// The splash has ended.
typedef void (*SPLASH_DONE_CB)(void* context);

// File names hold fewer characters than this.
#define SPLASH_FILENAME_SIZE 128
#define SPLASH_NUM_TILES 4

// Set-up kinds (splash_setup_ok).
#define SPLASH_NOT_SET_UP 0
#define SPLASH_SET_UP_TILES 1
#define SPLASH_SET_UP_PICTURE 2

// Fading states (splash_fading).
#define SPLASH_IDLE 0
#define SPLASH_FADING_IN 1
#define SPLASH_HOLDING 2
#define SPLASH_FADING_OUT 3
#define SPLASH_ENDING 4

// The timings, in seconds: black, then a fade in over 1.6 s; the hold
// without a wait callback; the fade out.
#define SPLASH_BLACK_SECONDS 0.8
#define SPLASH_FADE_IN_SECONDS 1.6
#define SPLASH_HOLD_SECONDS 2.0
#define SPLASH_FADE_OUT_SECONDS 1.5

// The line drawn without a text callback.
#define SPLASH_DEFAULT_TEXT "Loading..."

// ---- Module state ----
extern char splash_setup_ok;
extern char splash_is_on;
extern char splash_fading;
extern float splash_fade_level;  // 0 black .. 1 fully shown
extern char splash_text_stage;   // logo text: 0 hidden, 1 growing, 2 done
extern float splash_text_size;
extern float splash_text_blend;
extern double splash_start_time;
// 1: take the start time at the next tick; 0 taken; -1 after the end.
extern char splash_set_start_time;
extern char splash_show_effects;
extern char splash_play_sound;
extern char splash_draw_texts;
extern float splash_font_sx, splash_font_sy;
extern char splash_texs_have_alphas;
// The picture's rectangle as laid out on the window and the rectangles
// derived from it, in the 640 x 480 virtual screen (see
// SplashUpdatePictureDimesions).
extern Dimension splash_picture_dim;
extern Dimension splash_tile_dim[SPLASH_NUM_TILES];
extern Dimension splash_logo_text_dim;  // x, y: its centre
extern EngMatrix splash_effects_mat;
// The effect's scale per axis.
extern const Vector3d SplashEffect_scale;

// ---- Set-up ----
// Tiles: tile 1 is required; every name given must be shorter than 128
// characters and name an existing file (the tiles, the effect texture and
// the sound). Any failure logs, returns 0 and leaves the splash as it was.
// Effects are shown when an effect texture is given; texts are drawn when a
// font is given; sx and sy replace the text scales only when above 0. The
// sound is only checked and kept: the splash plays none.
char SplashSetup(const char* tile1, const char* tile2, const char* tile3, const char* tile4,
                 const char* effect_texture, const char* logo_text, const char* sound, EngFont* font, float sx,
                 float sy, SPLASH_GET_TEXT_CB text_cb, SPLASH_WAIT_CB wait_cb, SPLASH_DONE_CB done_cb,
                 void* context, char textures_have_alpha);
// A picture set file "<folder>/<file>" in place of tiles (no effects, no
// logo text, textures without alpha); 0 when the sound check or the load
// fails.
char SplashSetupPicture(const char* folder, const char* picture_set_file, const char* sound, EngFont* font,
                        float sx, float sy, SPLASH_GET_TEXT_CB text_cb, SPLASH_WAIT_CB wait_cb,
                        SPLASH_DONE_CB done_cb, void* context);
// The picture's rectangle (default 200, 115, 240, 250) and whether the
// window is a narrow screen; the layout follows at once. A null rectangle
// is refused ('BAPA').
void SplashSetPictureDimension(float x, float y, float w, float h, char narrow);
void SplashSetPictureDimension(const Dimension* dim, char narrow);
// Lays the picture, the tiles, the logo text and the effect out again.
void SplashUpdatePictureDimesions();

// ---- Running ----
// Starts a set-up splash: black, fading in; the graphics are made (a
// texture that fails turns the splash off again, "Could not load
// textures"). 0 when not set up, already on, without a device or when the
// graphics fail.
char SplashStart();
// Makes the pictures of a running splash (also after the graphics device was
// made again). A picture that must load and does not ("Could not load
// textures") turns a starting splash off and ends a running one (its done
// callback runs).
void SplashCreateGraphics();
void SplashDestroyGraphics();
// One frame of a running splash; 1 when it ran (0 while it is off or there
// is no device).
char SplashTick();
// Draws the splash: clear 1 clears the colour buffer, 2 colour and depth;
// 1 when it drew (0 while it is off or there is no device).
char SplashRender(char clear);
// Fully shown, holding.
void SplashShowNow();
// Holding at a fade level.
void SplashSetFadeLevel(float level);
char SplashIsOn();
// Ends the splash: graphics, effect and picture set go; a splash that was on
// calls its done callback.
void SplashEnd();
void SplashExit();

// ---- The particle effect ----
// Fills a parameter block for `percentage` of the particles (100 all) and a
// life scale (0 the standard life); "No parameters" and 0 without a block.
char SplashEffectsSetupParameters(int percentage, float scale, EngTexture* texture, EngParticleSystemParms* parms);
// The most particles for a percentage.
int SplashEffectsGetMaxParticles(int percentage);
// Creates the system from the block and runs its first tick. A created
// system is refused without `allow_recreate` ("System already created").
char SplashEffectsCreate(EngParticles* system, EngParticleSystemParms* parms, int percentage, char allow_recreate);

#endif
