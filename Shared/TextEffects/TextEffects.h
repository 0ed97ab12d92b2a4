// Animated text: a short text shown in 3D, letter by letter, under a
// perspective camera, and animated by a queue of timed effects (fades, set or
// wandering colours, moving the whole text, and per-letter waves that rotate,
// scale or lift the letters one after another along the text).
//
// Each letter is a font character drawn centred under its own matrix; the
// letters of a line are spread by their widths and centred on `main_pos`.
// Effects measure their delay, run and hold times against the engine clock
// (eng_main_current_time) and advance their curves by the frame time
// (eng_main_frames_per_second, seconds per frame).
//
// Use: SetFont, SetFontScale, SetString, SetTextColour and the Add presets;
// then Tick every frame and RenderWithSetup inside a frame; Exit clears it.
#ifndef TEXT_EFFECTS_H
#define TEXT_EFFECTS_H

#include <string>
#include <vector>

#include "Camera.h"
#include "EngFont.h"
#include "EngMath.h"
#include "EngMatrix.h"
#include "EngRandom.h"
#include "EngTexture.h"
#include "EngTypes.h"

class TextEffects;
class TextEffectsLine;

// "No curve" for the traverse of an effect part.
#define TEXT_EFFECTS_NO_TRAVERSE static_cast<EngMiscTraverseType>(0)
// The letter's alpha while no effect sets one.
#define TEXT_EFFECTS_NO_ALPHA -99.0f

class TextEffectsLetter {
 public:
  TextEffectsLetter(TextEffectsLine* line, TextEffects* parent);
  void SetParents(TextEffectsLine* line, TextEffects* parent);
  // index_pos: 0 for the first letter to 1 for the last; 0.5 for a single one.
  void SetIndex(int index, int count);
  void SetLetter(char c);
  // The letter's unscaled width; sets its quad.
  void SetWidth(float w);
  void SetPercXPosInString(float perc) { width_pos = perc; }
  void SetTextureCoordinates(float left, float top, float right, float bottom);
  void CalcMatrix();
  void Tick();
  void Render();

  TextEffectsLine* line;
  TextEffects* parent;
  char letter;
  char letter_text[2];
  int index;
  float index_pos;
  float width;
  float width_pos;
  float x;
  float alpha;
  char colour_set;
  ColourRGBA colour;
  TexCoords tex_coords;
  Dimension quad;
  char offset_on;
  char rotation_on;
  char scale_on;
  Vector3d offset;
  Vector3d rotation;
  Vector3d scale;
  EngMatrix local_matrix;
  EngMatrix matrix;
};

class TextEffectsLine {
 public:
  TextEffectsLine(TextEffects* parent, int index);
  ~TextEffectsLine();
  // Copies re-point their letters to themselves.
  TextEffectsLine(const TextEffectsLine& other);
  TextEffectsLine& operator=(const TextEffectsLine& other);
  void Exit();
  void ResetVars();
  void SetParent(TextEffects* parent);
  // Lays the line out from `text`; a non-zero space_extra or lead replaces
  // the stored one. 1, also for an empty text (a line without letters).
  char SetLineString(const char* text, float space_extra, float lead);
  char UpdateString();
  void UpdateLetterDistances();
  void CalcStringMatrix();
  TextEffectsLetter* GetLetter(int index);
  char Tick();
  void Render();

  TextEffects* parent;
  int index;
  std::string text;
  int letter_count;
  float total_width;
  float average_width;
  float space_extra;
  float lead;
  std::vector<TextEffectsLetter> letters;
  EngMatrix matrix;
};

class TextEffectsEffect {
 public:
  explicit TextEffectsEffect(TextEffects* parent);

  void SetTimes(double delay, double run, double hold);
  void SetupWait();
  void SetupStringTraverse(EngMiscTraverseType type, float speed, float mult, float add, float spread);
  void SetupTraverse(EngMiscTraverseType type, float speed, float mult, float add);
  void SetupMove(float x, float y, float z);
  void SetupFade(EngMiscTraverseType type, float speed, float mult, float add);
  void SetupSetColour(float r, float g, float b, float a);
  void SetupChangeColours(float ra, float ga, float ba, float aa, float rb, float gb, float bb, float ab,
                          double wait_min, double wait_max, float speed);
  void SetupThrob(float speed, float amplitude, float base);
  void SetupRotate(char x, char y, char z, char by_string, float a, float b, char by_letter, char by_throb);
  void SetupScale(char x, char y, char z, char by_string, float a, float b, char by_letter, char by_throb);
  void SetupBounce(char kind, float height);
  // One frame: the delay, run and hold phases and every part that is on.
  void Tick();

  TextEffects* parent;
  char started;
  // 0 running, 1 holding, 2 finished.
  char phase;
  double delay, delay_end;
  double run_time, run_end;
  double hold_time, hold_end;
  char repeat;
  EngMiscTraverseVar string_traverse;
  float string_mult, string_add, string_spread, string_value;
  char string_pass_done;
  EngMiscTraverseVar letter_traverse;
  float letter_mult, letter_add, letter_value;
  char letter_pass_done;
  char wait;
  Vector3d move;
  char move_on;
  EngMiscTraverseVar fade_traverse;
  float fade_mult, fade_add, fade_value;
  char set_colour_on;
  ColourRGBA set_colour;
  char change_colours_on;
  ColourRGBA colour_a, colour_b, colour_target, colour_now;
  double change_wait_min, change_wait_max, change_next;
  float change_speed;
  char throb_on;
  float throb_base, throb_amplitude, throb_speed, throb_value, throb_phase;
  char rotate_on, rotate_x, rotate_y, rotate_z;
  float rotate_a, rotate_b;
  char rotate_by_string, rotate_by_letter, rotate_by_throb;
  char scale_on, scale_x, scale_y, scale_z, scale_by_string;
  float scale_a, scale_b;
  char scale_by_letter, scale_by_throb;
  float bounce_height;
  char bounce_on;
  signed char bounce_kind;
  // The effect starts only when the one before it has finished.
  char wait_for_previous;
};

class TextEffects {
 public:
  TextEffects();
  ~TextEffects();
  TextEffects(const TextEffects&) = delete;
  TextEffects& operator=(const TextEffects&) = delete;

  void Exit();
  void ResetVars();
  char SetFont(EngFont* font);
  char SetTexture(EngTexture* texture);
  void SetFontScale(float x, float y, float spacing);
  void SetFontScale(const Vector2d* scale, float spacing);
  void SetLineDistanceMultiplier(float multiplier);
  void SetTextColour(float r, float g, float b);
  char SetString(const char* text);
  void SetMainPos(float x, float y, float z);
  void IncMainPos(float x, float y, float z);
  void MainPosChanged();
  void DrawShadow(float r, float g, float b, float a, float dx, float dy);
  TextEffectsLine* GetLine(int index);

  // Appends a fresh effect (valid until the next append).
  TextEffectsEffect* AddEffect();
  TextEffectsEffect* AddWaitEffect(double seconds);
  TextEffectsEffect* AddMoveEffect(float x, float y, float z, float factor);
  TextEffectsEffect* AddMoveEffect(const Vector3d* move, float factor);
  // `rate` per second; `smooth` an eased curve instead of a linear one.
  TextEffectsEffect* AddFadeInEffect(float rate, char smooth);
  TextEffectsEffect* AddFadeOutEffect(float rate, char smooth);
  TextEffectsEffect* AddSetColourEffect(float r, float g, float b, float a);
  TextEffectsEffect* AddChangeColoursEffect(float ra, float ga, float ba, float aa, float rb, float gb, float bb,
                                            float ab, double wait_min, double wait_max, float speed);
  TextEffectsEffect* AddPulseLettersEffect(float speed, float size);
  TextEffectsEffect* AddLettersInWindEffect(float speed, float size);
  TextEffectsEffect* AddLettersOnStickEffect(float speed, float size);
  TextEffectsEffect* AddBounceLettersEffect(char kind, char bounce_kind, float speed, float height);
  void RemoveAllEffects();

  // One frame of animation; 0 without lines.
  char Tick();
  char IsFinished();
  char SetupForRendering();
  char Render();
  void RestoreAfterRendering();
  char RenderWithSetup();
  void ResolutionChanged();

  EngFont* font;
  EngTexture* texture;
  Camera* camera;
  float line_height;
  float line_distance;
  std::vector<TextEffectsLine> lines;
  char has_lines;
  char rendering;
  float scale_x;
  float scale_y;
  float spacing;
  ColourRGBA colour;
  char shadow_on;
  float shadow_colour[4];
  float shadow_offset[2];
  Vector3d main_pos;
  std::vector<TextEffectsEffect> effects;
  int effect_count;
  int current_effect;
  int last_active_effect;

 private:
  void ResetCamera();
};

#endif
