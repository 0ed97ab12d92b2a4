/*
 * Shows a splash screen, made of up to four tiles or one picture with optional text, logo and
 * particle effect, that fades in, holds, fades out and then reports through a callback that it is
 * done. A set-up function must succeed before SplashStart, which loads the graphics; after that
 * SplashTick moves the phase in splash_fading on by elapsed time and SplashRender draws the
 * current state. Everything lives in module globals, so one splash can run at a time. The layout
 * comes from one rectangle on a 640 by 480 plane, and SplashUpdatePictureDimesions derives the
 * other rectangles and the effect's matrix from it.
 */
#include "Splash.h"

#include <cstring>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngDim.h"
#include "EngFile.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngPicture.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "Modules.h"
#include "EngParticles.h"

// ---- Module state ----------------------------------------------------------------

char splash_setup_ok = SPLASH_NOT_SET_UP;
char splash_is_on = 0;
char splash_fading = SPLASH_IDLE;
// Brightness of the whole splash: 0 is black and 1 is fully visible.
float splash_fade_level = 0.0f;
// The logo's stage: 0 not started, 1 growing, 2 at its final size.
char splash_text_stage = 0;
float splash_text_size = 0.0f;
float splash_text_blend = 0.0f;
double splash_start_time = 0.0;
// 1 asks the next tick to start the clock, 0 means it runs, and -1, set by SplashEnd, keeps
// SplashTick from moving the phases.
char splash_set_start_time = 0;
char splash_show_effects = 0;
char splash_play_sound = 0;
char splash_draw_texts = 0;
float splash_font_sx = 1.3f, splash_font_sy = 1.2f;
char splash_texs_have_alphas = 0;
// The rectangle after fitting to the window. It is a result, overwritten by each update; the
// rectangle as set is kept in splash_picture_stored.
Dimension splash_picture_dim = {200.0f, 115.0f, 240.0f, 250.0f};
Dimension splash_tile_dim[SPLASH_NUM_TILES];
Dimension splash_logo_text_dim;
EngMatrix splash_effects_mat;
const Vector3d SplashEffect_scale = {0.184211f, 0.065789f, 1.0f};

namespace {

const Dimension kDefaultPicture = {200.0f, 115.0f, 240.0f, 250.0f};

char splash_tile_files[SPLASH_NUM_TILES][SPLASH_FILENAME_SIZE];
char splash_logo_text_file[SPLASH_FILENAME_SIZE];
char splash_effect_file[SPLASH_FILENAME_SIZE];
char splash_sound_file[SPLASH_FILENAME_SIZE];
EngFont* splash_fontp = nullptr;
SPLASH_GET_TEXT_CB splash_text_cb = nullptr;
SPLASH_WAIT_CB splash_wait_cb = nullptr;
SPLASH_DONE_CB splash_done_cb = nullptr;
// Handed back unchanged to the text, wait and done callbacks.
void* splash_context = nullptr;
char s_update_for_narrow_screen = 0;
// The rectangle as set, and whether one was set (none: the default).
Dimension splash_picture_stored;
char splash_picture_dim_set = 0;

EngTexture splash_tile_tex[SPLASH_NUM_TILES];
EngTexture splash_logo_text_tex;
EngTexture splash_effect_tex;
EngPicture splash_picture;
EngParticles splash_effect_system;
EngParticleSystemParms splash_effect_parms;
// The effect's own clock, separate from the phase clock and reset by SplashEffectsCreate.
float splash_effect_time = 0.0f;
// Set while SplashStart makes the graphics.
char splash_starting = 0;

// The effect's standard life and most particles at 100 %.
const float kEffectLife = 1.51335f;
const int kEffectMaxParticles = 66;

// A file name handed to a set-up: shorter than the buffers, then existing.
// `label` names it in the messages ("Tex 1", "Effect Tex", "Sound").
char CheckFile(const char* name, const char* label, const char* missing_text) {
  // A name as long as the buffer is refused too, because the terminator needs a byte.
  if (strlen(name) >= SPLASH_FILENAME_SIZE) {
    DebugErrorAlt("Spash Setup", "%s filename too long (%s)", label, name);
    return 0;
  }
  if (!EngFileExists(name, 0)) {
    DebugErrorAlt("Spash Setup", "%s %s (%s)", label, missing_text, name);
    return 0;
  }
  return 1;
}

// A missing name is stored as an empty text, so the rest of the module tests the first character
// to see whether a file was given.
void Keep(char* buffer, const char* name) { EngSafeStrcpy(buffer, name ? name : "", SPLASH_FILENAME_SIZE); }

// The font is kept as a pointer, so it must stay alive while the splash draws; a null font turns
// the text off. Scales of 0 or less leave the earlier values in place.
void TakeTextSettings(EngFont* font, float sx, float sy, SPLASH_GET_TEXT_CB text_cb, SPLASH_WAIT_CB wait_cb,
                      SPLASH_DONE_CB done_cb, void* context) {
  splash_fontp = font;
  splash_draw_texts = font ? 1 : 0;
  if (sx > 0.0f) splash_font_sx = sx;
  if (sy > 0.0f) splash_font_sy = sy;
  splash_text_cb = text_cb;
  splash_wait_cb = wait_cb;
  splash_done_cb = done_cb;
  splash_context = context;
}

// Time since the current phase began, not since the splash started, because TakeStartTime is
// called again at each change of phase.
double ElapsedMs() { return (eng_main_current_time.load() - splash_start_time) * 1000.0; }

void TakeStartTime() { splash_start_time = eng_main_current_time.load(); }

bool DeviceExists() { return eng_main_device != nullptr; }

void EffectTick() {
  if (!splash_effect_system.created) {
    DebugErrorAlt(ENG_FUNC, "No system");
    return;
  }
  splash_effect_time += eng_main_frames_per_second;
  // When the system reports 0 it is made anew from the same parameters, so the effect goes on for
  // as long as the splash does. The last argument allows this although the system already exists.
  if (splash_effect_system.TickUpdate(splash_effect_time, 0) == 0)
    SplashEffectsCreate(&splash_effect_system, &splash_effect_parms, 100, 1);
}

void DestroyEffect() { splash_effect_system.Destroy(); }

}  // namespace

// ---- Set-up --------------------------------------------------------------------------

char SplashSetup(const char* tile1, const char* tile2, const char* tile3, const char* tile4,
                 const char* effect_texture, const char* logo_text, const char* sound, EngFont* font, float sx,
                 float sy, SPLASH_GET_TEXT_CB text_cb, SPLASH_WAIT_CB wait_cb, SPLASH_DONE_CB done_cb,
                 void* context, char textures_have_alpha) {
  // The first tile is the one file that is required. Empty names among the other tiles are skipped
  // below.
  if (!tile1 || !tile1[0]) {
    DebugErrorAlt("Spash Setup", "Parameter error");
    return 0;
  }
  const char* tiles[SPLASH_NUM_TILES] = {tile1, tile2, tile3, tile4};
  // All checks come before the first Keep, so a refused call leaves an earlier set-up as it was.
  for (int i = 0; i < SPLASH_NUM_TILES; i++) {
    if (!tiles[i] || !tiles[i][0]) continue;
    char label[16];
    snprintf(label, sizeof(label), "Tex %d", i + 1);
    if (!CheckFile(tiles[i], label, "does not exist")) return 0;
  }
  if (effect_texture && effect_texture[0] && !CheckFile(effect_texture, "Effect Tex", "does not exist")) return 0;
  // The logo is checked for length but not for existence. If it cannot be loaded later,
  // SplashCreateGraphics treats that as a failure of the whole splash.
  if (logo_text && strlen(logo_text) >= SPLASH_FILENAME_SIZE) {
    DebugErrorAlt("Spash Setup", "Logo Tex filename too long (%s)", logo_text);
    return 0;
  }
  if (sound && sound[0] && !CheckFile(sound, "Sound", "file does not exist")) return 0;

  for (int i = 0; i < SPLASH_NUM_TILES; i++) Keep(splash_tile_files[i], tiles[i]);
  Keep(splash_effect_file, effect_texture);
  Keep(splash_logo_text_file, logo_text);
  Keep(splash_sound_file, sound);
  splash_show_effects = splash_effect_file[0] ? 1 : 0;
  splash_play_sound = splash_sound_file[0] ? 1 : 0;
  TakeTextSettings(font, sx, sy, text_cb, wait_cb, done_cb, context);
  splash_texs_have_alphas = textures_have_alpha;
  splash_setup_ok = SPLASH_SET_UP_TILES;
  return 1;
}

char SplashSetupPicture(const char* folder, const char* picture_set_file, const char* sound, EngFont* font,
                        float sx, float sy, SPLASH_GET_TEXT_CB text_cb, SPLASH_WAIT_CB wait_cb,
                        SPLASH_DONE_CB done_cb, void* context) {
  // Forgets the files of an earlier tile set-up, so that SplashCreateGraphics does not load them
  // beside the picture.
  for (char* name : splash_tile_files) name[0] = 0;
  splash_logo_text_file[0] = 0;
  splash_effect_file[0] = 0;
  splash_show_effects = 0;
  if (sound && sound[0] && !CheckFile(sound, "Sound", "file does not exist")) return 0;
  Keep(splash_sound_file, sound);
  splash_play_sound = splash_sound_file[0] ? 1 : 0;
  TakeTextSettings(font, sx, sy, text_cb, wait_cb, done_cb, context);
  splash_texs_have_alphas = 0;
  ModulesSetEngPictureTextureFileOverwriteCB(nullptr);
  // The mode changes only after the picture has loaded, because the other functions use
  // splash_picture as soon as they see it.
  if (!picture_set_file || !splash_picture.LoadFromFile(folder, picture_set_file, 0, 0)) return 0;
  splash_setup_ok = SPLASH_SET_UP_PICTURE;
  return 1;
}

void SplashSetPictureDimension(float x, float y, float w, float h, char narrow) {
  // Stored as given, so that each update starts from the original values. Fitting an already
  // fitted rectangle would shrink it again every time.
  splash_picture_stored = Dimension{x, y, w, h};
  splash_picture_dim_set = 1;
  s_update_for_narrow_screen = narrow;
  SplashUpdatePictureDimesions();
}

void SplashSetPictureDimension(const Dimension* dim, char narrow) {
  if (!dim) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  SplashSetPictureDimension(dim->x, dim->y, dim->width, dim->height, narrow);
}

// Fits the rectangle to the window and lays out everything that depends on it. Both adjustments
// keep the centre in place: the default rectangle stays centred on (320, 240) whatever the
// window's shape.
void SplashUpdatePictureDimesions() {
  Dimension d = splash_picture_dim_set ? splash_picture_stored : kDefaultPicture;
  if (s_update_for_narrow_screen) {
    float h = d.height * eng_main_window_y_narrowscreen_ratio;
    // Half of the lost height goes above and half below. With a ratio of 0.75, a height of 250
    // becomes 187.5 and y moves from 115 to 146.25.
    d.y += (d.height - h) / 2.0f;
    d.height = h;
  }
  if (eng_main_window_width > 0 && eng_main_window_height > 0) {
    // Picks the width that looks square on the screen, since the 640 by 480 plane is stretched
    // over the window. In a 1920 by 1080 window a height of 250 gives 333.3 * 1080 / 1920 = 187.5
    // units, and both sides are then 562.5 pixels long. A window size of 0 skips this and avoids
    // dividing by zero.
    float w = d.height * 4.0f / 3.0f * static_cast<float>(eng_main_window_height) /
              static_cast<float>(eng_main_window_width);
    d.x += (d.width - w) / 2.0f;
    d.width = w;
  }
  splash_picture_dim = d;

  if (splash_setup_ok == SPLASH_SET_UP_PICTURE) {
    splash_picture.SetDrawArea(&d);
  } else if (splash_tile_files[1][0]) {
    // A second tile means that the picture is cut into quarters: upper left, upper right, lower
    // left, lower right. Without one, the first tile fills the whole rectangle.
    float hw = d.width / 2.0f, hh = d.height / 2.0f;
    splash_tile_dim[0] = Dimension{d.x, d.y, hw, hh};
    splash_tile_dim[1] = Dimension{d.x + hw, d.y, hw, hh};
    splash_tile_dim[2] = Dimension{d.x, d.y + hh, hw, hh};
    splash_tile_dim[3] = Dimension{d.x + hw, d.y + hh, hw, hh};
  } else {
    splash_tile_dim[0] = d;
    for (int i = 1; i < SPLASH_NUM_TILES; i++) splash_tile_dim[i] = Dimension{0, 0, 0, 0};
  }

  // Here x and y are the logo's centre, unlike in the other rectangles; SplashRender subtracts
  // half the size when it draws.
  splash_logo_text_dim = Dimension{d.x + d.width / 2.0f, d.y + 0.50625f * d.height, d.width / 2.0f,
                                   3.0f * d.height / 16.0f};

  float cx = d.x + d.width / 2.0f, cy = d.y + d.height / 2.0f;
  EngMatrix scale;
  // The effect's scale is meant for a picture of 220 by 240 and grows or shrinks in proportion to
  // the fitted rectangle.
  scale.SetScaleMatrix(d.width / 220.0f * SplashEffect_scale.x, d.height / 240.0f * SplashEffect_scale.y,
                       SplashEffect_scale.z);
  // Turns the picture's centre into coordinates from -1 to 1 with y pointing up, so (320, 240)
  // becomes (0, 0).
  splash_effects_mat.SetTranslateMatrix((cx - 320.0f) / 320.0f, (240.0f - cy) / 240.0f, 0.0f);
  splash_effects_mat.PreMultiplyByMatrix(&scale);
}

// ---- Running -------------------------------------------------------------------------

char SplashStart() {
  if (splash_setup_ok == SPLASH_NOT_SET_UP) {
    DebugErrorAlt(ENG_FUNC, "Splash not setup");
    return 0;
  }
  if (splash_is_on) {
    DebugErrorAlt(ENG_FUNC, "Splash is already on");
    return 0;
  }
  if (!DeviceExists()) {
    DebugErrorAlt(ENG_FUNC, "No device");
    return 0;
  }
  splash_fade_level = 0.0f;
  splash_text_stage = 0;
  splash_text_size = 0.0f;
  splash_text_blend = 0.0f;
  splash_fading = SPLASH_FADING_IN;
  // Has to be set before SplashCreateGraphics, which returns at once while the splash is off.
  splash_is_on = 1;
  splash_starting = 1;
  SplashCreateGraphics();
  splash_starting = 0;
  // SplashCreateGraphics has no return value; it reports a failed start by switching the splash
  // off again. The done callback is not called in that case.
  if (!splash_is_on) return 0;
  if (splash_show_effects) {
    memset(&splash_effect_parms, 0, sizeof(splash_effect_parms));
    DestroyEffect();
    if (splash_effect_tex.IsOk()) {
      SplashEffectsSetupParameters(100, 1.0f, &splash_effect_tex, &splash_effect_parms);
      // If the system cannot be made, the texture is dropped as well. SplashTick tests that
      // texture before it runs the effect, so it does not log "No system" on every tick.
      if (!SplashEffectsCreate(&splash_effect_system, &splash_effect_parms, 100, 0)) splash_effect_tex.Destroy();
    }
  }
  // Two rounds, so that both buffers of a double-buffered screen are cleared before the first
  // splash frame.
  for (int i = 0; i < 2; i++) {
    if (eng_main_device->BeginRendering()) {
      eng_main_device->ClearScreen();
      eng_main_device->EndRendering();
    }
    eng_main_device->SwapBuffers();
  }
  // The clock starts with the first tick and not here, so a delay before that tick does not eat
  // into the fade-in.
  splash_set_start_time = 1;
  return 1;
}

// Loads just what is missing, so it can be called again after SplashDestroyGraphics while a splash
// is running.
void SplashCreateGraphics() {
  if (!splash_is_on || !DeviceExists()) return;
  char ok = 1;
  if (splash_setup_ok == SPLASH_SET_UP_PICTURE) {
    if (!splash_picture.AreGraphicsCreated() && !splash_picture.CreateGraphics()) ok = 0;
  } else {
    for (int i = 0; i < SPLASH_NUM_TILES; i++) {
      if (!splash_tile_files[i][0] || splash_tile_tex[i].IsOk()) continue;
      if (!splash_tile_tex[i].LoadFromFile(splash_tile_files[i], splash_texs_have_alphas, 0)) ok = 0;
    }
    if (splash_logo_text_file[0] && !splash_logo_text_tex.IsOk() &&
        !splash_logo_text_tex.LoadFromFile(splash_logo_text_file, 1, 0))
      ok = 0;
  }
  // Without its texture the effect is simply not shown.
  if (splash_show_effects && !splash_effect_tex.IsOk()) splash_effect_tex.LoadFromFile(splash_effect_file, 1, 0);
  SplashUpdatePictureDimesions();
  if (ok) return;
  DebugErrorAlt(ENG_FUNC, "Could not load textures");
  if (splash_starting) {
    // SplashStart reports the failure to its caller.
    SplashDestroyGraphics();
    splash_is_on = 0;
    splash_fading = SPLASH_IDLE;
  } else {
    // Made again for a new graphics device: the splash ends as if it had
    // faded out, so that its owner goes on.
    SplashEnd();
  }
}

// Frees the graphics but keeps the file names, the phase and the clock, which lets
// SplashCreateGraphics restore a running splash.
void SplashDestroyGraphics() {
  for (EngTexture& tex : splash_tile_tex) tex.Destroy();
  splash_logo_text_tex.Destroy();
  splash_effect_tex.Destroy();
  splash_picture.DestroyGraphics();
}

// Returns 0 only when there is no running splash or no device. The effect and the picture are
// ticked before the phases and keep moving in all of them.
char SplashTick() {
  if (!splash_is_on || !DeviceExists()) return 0;
  if (splash_show_effects && splash_effect_tex.IsOk()) EffectTick();
  if (splash_setup_ok == SPLASH_SET_UP_PICTURE) splash_picture.Tick(1.0f);

  if (splash_set_start_time == 1) {
    TakeStartTime();
    splash_set_start_time = 0;
  }
  if (splash_set_start_time < 0) return 1;

  switch (splash_fading) {
    case SPLASH_FADING_IN: {
      // Subtracting 0.5 keeps the screen black for the first half of the fade time. Full
      // brightness comes after 1.5 times SPLASH_FADE_IN_SECONDS, and the level of 0.2 that starts
      // the logo after 0.7 times.
      float level = static_cast<float>(ElapsedMs() / (SPLASH_FADE_IN_SECONDS * 1000.0)) - 0.5f;
      splash_fade_level = level < 0.0f ? 0.0f : level;
      if (splash_fade_level > 1.0f) {
        splash_fade_level = 1.0f;
        splash_fading = SPLASH_HOLDING;
        TakeStartTime();
      }
      if (splash_fade_level > 0.2f && splash_text_stage == 0) {
        splash_text_stage = 1;
        splash_text_size = 0.3f;
        splash_text_blend = 0.0f;
      }
      break;
    }
    case SPLASH_HOLDING: {
      double held = ElapsedMs() / 1000.0;
      // A wait callback replaces the fixed hold time altogether. It gets the seconds held so far
      // and ends the hold by returning non-zero.
      char go = splash_wait_cb ? splash_wait_cb(held, splash_context) : (held >= SPLASH_HOLD_SECONDS ? 1 : 0);
      if (go) {
        splash_fading = SPLASH_FADING_OUT;
        TakeStartTime();
      }
      break;
    }
    case SPLASH_FADING_OUT: {
      float level = 1.0f - static_cast<float>(ElapsedMs() / (SPLASH_FADE_OUT_SECONDS * 1000.0));
      splash_fade_level = level > 1.0f ? 1.0f : level;
      if (splash_fade_level <= 0.0f) {
        splash_fade_level = 0.0f;
        // The end waits for the next tick, so a fully dark frame can still be drawn before the
        // graphics are destroyed.
        splash_fading = SPLASH_ENDING;
      }
      break;
    }
    case SPLASH_ENDING:
      // The done callback runs inside this call. The tick still returns 1; unless a new splash is
      // started, the next one returns 0.
      SplashEnd();
      return 1;
    default:
      break;
  }

  if (splash_text_stage == 1) {
    // The logo grows from 0.3 to 0.9 while its opacity rises twice as fast, so it is fully opaque
    // at size 0.8, before the growth stops.
    splash_text_size += eng_main_frames_per_second;
    splash_text_blend += 2.0f * eng_main_frames_per_second;
    if (splash_text_blend > 1.0f) splash_text_blend = 1.0f;
    if (splash_text_size >= 0.9f) {
      splash_text_size = 0.9f;
      splash_text_stage = 2;
    }
  }
  return 1;
}

// A return of 1 means that the splash is on, not that something was drawn: the idle phase and a
// missing first tile also give 1.
char SplashRender(char clear) {
  if (!splash_is_on || !DeviceExists()) return 0;
  if (clear == 1) eng_main_device->ClearScreenBuffer();
  if (clear == 2) eng_main_device->ClearScreenAndDepthBuffers();
  if (splash_fading == SPLASH_IDLE) return 1;
  if (splash_setup_ok == SPLASH_SET_UP_TILES && !splash_tile_tex[0].IsOk()) return 1;

  // Remembers whether 2D mode was switched on here, so that it is undone at the end only in that
  // case.
  char prepared = eng_main_device->PrepareFor2DIfNeeded(1);
  if (splash_setup_ok == SPLASH_SET_UP_PICTURE) {
    splash_picture.Draw();
  } else {
    if (splash_texs_have_alphas) eng_main_device->EnableBlendingType(0);
    for (int i = 0; i < SPLASH_NUM_TILES; i++)
      if (splash_tile_tex[i].IsOk()) splash_tile_tex[i].PositionRatioedAndDraw(&splash_tile_dim[i]);
    if (splash_texs_have_alphas) eng_main_device->DisableBlending();
  }
  if (splash_draw_texts && splash_fontp) {
    // The default text is used when there is no callback. A callback that returns null leaves the
    // text out for this frame.
    const char* text = splash_text_cb ? splash_text_cb(splash_context) : SPLASH_DEFAULT_TEXT;
    splash_fontp->SetScale(splash_font_sx, splash_font_sy);
    splash_fontp->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (text) splash_fontp->DrawStringAlign(320.0f, 450.0f, 1, 1, text, 1);
    // Puts the scale back to 1, since the font belongs to the caller and may be used elsewhere.
    splash_fontp->SetScale(1.0f, 1.0f);
  }
  if (splash_show_effects && splash_effect_system.created) {
    // The effect has its own transform, so the current matrix is saved around it and the logo
    // below is drawn with the old one.
    eng_main_device->PushTransformMatrix();
    eng_main_device->SetTransformMatrix(&splash_effects_mat);
    splash_effect_system.Render();
    eng_main_device->PopTransformMatrix();
  }
  if (splash_text_stage > 0 && splash_logo_text_tex.IsOk() && splash_text_size > 0.0f) {
    const Dimension& r = splash_logo_text_dim;
    float w = r.width * splash_text_size, h = r.height * splash_text_size;
    eng_main_device->EnableBlendingType(0);
    splash_logo_text_tex.PositionRatioed(r.x - w / 2.0f, r.y - h / 2.0f, w, h);
    splash_logo_text_tex.DrawWithColour(1.0f, 1.0f, 1.0f, splash_text_blend);
    eng_main_device->DisableBlending();
  }
  // Drawn last, so that it darkens picture, text, effect and logo alike. A level of 0.25 darkens
  // by 0.75.
  EngDimDarkenScreen(1.0f - splash_fade_level);
  if (prepared) eng_main_device->RestoreAfter2DIfNeeded();
  return 1;
}

// Cuts the fade-in short. The hold begins now and lasts its full time.
void SplashShowNow() {
  splash_fade_level = 1.0f;
  splash_fading = SPLASH_HOLDING;
  TakeStartTime();
}

// The chosen level stays on screen during the hold, because that phase does not change it.
void SplashSetFadeLevel(float level) {
  splash_fade_level = level;
  splash_fading = SPLASH_HOLDING;
  TakeStartTime();
}

char SplashIsOn() { return splash_is_on; }

void SplashEnd() {
  // Remembered before the state is cleared, so ending a splash that is already off does not call
  // the done callback again.
  char was_on = splash_is_on;
  SplashDestroyGraphics();
  DestroyEffect();
  splash_picture.Destroy();
  splash_is_on = 0;
  splash_fading = SPLASH_IDLE;
  splash_set_start_time = -1;
  // Comes last, so the callback finds the splash off and its graphics released, and what it sets
  // up or starts is not undone here.
  if (was_on && splash_done_cb) splash_done_cb(splash_context);
}

void SplashExit() { SplashEnd(); }

// ---- The particle effect -----------------------------------------------------------

int SplashEffectsGetMaxParticles(int percentage) {
  // 0 stands for the standard amount and not for none. 50 gives 33, and 1 would round down to 0
  // but is raised to 1.
  if (percentage == 0) return kEffectMaxParticles;
  int max = kEffectMaxParticles * percentage / 100;
  return max < 1 ? 1 : max;
}

char SplashEffectsSetupParameters(int percentage, float scale, EngTexture* texture, EngParticleSystemParms* parms) {
  if (!parms) {
    DebugErrorAlt(ENG_FUNC, "No parameters");
    return 0;
  }
  memset(parms, 0, sizeof(*parms));
  // Whole hundreds count, with at least one particle: 250 gives 2, while 100 and anything below
  // give 1.
  int count = percentage >= 100 ? percentage / 100 : 1;
  parms->init_count = count;
  parms->tick_count = count;
  parms->emission_type = ENG_PARTICLES_EMISSION_CONTINUOUS;
  // The parameters borrow the texture, so it has to outlive the systems made from them. One that
  // is not loaded is passed on as null.
  parms->texture = texture && texture->IsOk() ? texture : nullptr;
  parms->coloured = 1;
  parms->fade_in = 1;
  parms->blend_mode = 1;
  parms->rate = 0;
  parms->spawn_gap = 0.014063f;
  // A scale of 0 counts as 1, since it would otherwise give particles no life at all.
  float life = scale == 0.0f ? kEffectLife : scale * kEffectLife;
  parms->life_min = life;
  parms->life_max = life;
  parms->speed = 4.0f;
  parms->attract = 0;
  parms->attract_min = 0.533986f;
  parms->attract_max = 0.533986f;
  parms->start_colour = ColourRGB{0.0f, 1.0f, 0.047619f};
  parms->end_colour = ColourRGB{0.0f, 0.0f, 0.0f};
  parms->start_colour_2 = ColourRGB{1.0f, 1.0f, 1.0f};
  parms->end_colour_2 = ColourRGB{0.0f, 0.119048f, 1.0f};
  parms->random_start_colour = 0;
  parms->random_end_colour = 0;
  parms->start_alpha = 0.015957f;
  parms->end_alpha = 0.533511f;
  parms->start_size = 0.0f;
  parms->end_size = 0.893396f;
  parms->spread_type = ENG_PARTICLES_SPREAD_BOX;
  parms->spread_factor = 0.73801f;
  parms->spread_min = -0.806569f;
  parms->spread_max = 0.558394f;
  parms->spray_angle = 360.0f;
  parms->keep_depth_test = 1;
  parms->two_sided = 0;
  return 1;
}

// Makes the system and runs a first update, so that it does not start from time 0. An existing
// system is refused unless the caller allows it to be made again, as EffectTick does.
char SplashEffectsCreate(EngParticles* system, EngParticleSystemParms* parms, int percentage, char allow_recreate) {
  if (!system || !parms) {
    DebugErrorAlt(ENG_FUNC, "No system pointer or no parameters");
    return 0;
  }
  if (system->created && !allow_recreate) {
    DebugErrorAlt(ENG_FUNC, "System already created");
    return 0;
  }
  if (!system->Create(SplashEffectsGetMaxParticles(percentage), parms, 1)) return 0;
  // Resets the module's one effect clock whichever system is passed in, so two systems running at
  // once would share it.
  splash_effect_time = 0.1f;
  system->TickUpdate(splash_effect_time, 1);
  return 1;
}
