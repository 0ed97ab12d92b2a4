// Picture sets: an animated picture built from a few textures.
//
// An EngPicture holds a texture table and an ordered list of sets, drawn one
// over the other in list order. Each set holds an ordered list of stages and
// shows one stage at a time, moving on to the next one when the current
// stage's alpha timing has run out. A stage shows one texture of the table in
// a rectangle of the picture's draw area, with its own movement, rotation,
// alpha fading and throbbing, blending and texture-coordinate scrolling.
//
// Pictures are described in JSON files whose names end in ".ttx":
//
//   { "Draw Area": [x, y, w, h],                  640 x 480 units
//     "Textures": [ { "Path": "", "Filename": "Glow.png" }, ... ],
//     "Sets": [ { "Name": "", "Stages": [ { stage keys }, ... ] }, ... ] }
//
// or, in the old form, "Layers": [ { "Name": "", stage keys }, ... ], one
// single-stage set per layer. Stage keys: "TexNum", "Locks", "Main Area",
// "Trans Type", "Trans Speeds", "Trans End Area", "Trans Random Area",
// "RotFlags", "RotValues", "Show", "Alpha Level", "Alpha Blend Type",
// "Alpha Times", "Alpha Throb On", "Alpha Throb Min Level",
// "Alpha Throb Speed", "Alpha Throb Mult", "TC Default", "TC TC", "TC Tile",
// "TC Move", "TC Speed". "TexNum", "Alpha Level" and the four "Alpha Throb"
// keys must be present; the others keep their defaults when missing (the
// JSON helpers log that). Note that "TC Tile" defaults to 0, 0: a stage with
// "TC Default" 1 should give "TC Tile" [1, 1].
//
// Use: construct, LoadFromFile, CreateGraphics (in the program's graphics
// creation), then once per frame Tick(1.0f) and, inside the frame's render
// in the device's 2D mode, Draw or DrawWithAlpha; DestroyGraphics in the
// program's graphics destruction; Destroy or the destructor at the end.
//
// Main thread only.
#ifndef ENG_PICTURE_H
#define ENG_PICTURE_H

#include <vector>

#include "EngMath.h"
#include "EngTexture.h"
#include "EngTypes.h"

#define ENG_PICTURE_PATH_MAX 512
#define ENG_PICTURE_TEXTURE_PATH_SIZE 512
#define ENG_PICTURE_TEXTURE_FILENAME_SIZE 64
#define ENG_PICTURE_SET_NAME_SIZE 32
#define ENG_PICTURE_FILENAME_SIZE 1024

#define ENG_PICTURE_SET_CHECK_VALUE 'e'
#define ENG_PICTURE_STAGE_CHECK_VALUE 'f'

// The four locks of a stage: a stage other than stage 0 (in a set with two
// or more stages) takes the group from stage 0 when its lock is set.
enum EngPictureLock {
  ENG_PICTURE_LOCK_AREA = 0,
  ENG_PICTURE_LOCK_ROTATION = 1,
  ENG_PICTURE_LOCK_ALPHA = 2,
  ENG_PICTURE_LOCK_TEX_COORDS = 3,
};

// Transition types: 0 none (the main area), 1 ramp from the main area to the
// end area, repeating; 2 back and forth; 3 back and forth, eased; 4 size by
// the throb level at a random position inside the random area.
#define ENG_PICTURE_NUM_TRANS_TYPES 5

// The file-name hook: (folder or null, file name, out, out size); 1 with the
// full file name in out, 0 when there is none.
typedef char (*EngPictureTextureFileOverwriteCB)(const char* folder, const char* file, char* out, int out_size);

struct EngPictureTexture {
  char path[ENG_PICTURE_TEXTURE_PATH_SIZE];
  char filename[ENG_PICTURE_TEXTURE_FILENAME_SIZE];
  // Owned; null until CreateGraphics makes it.
  EngTexture* texture;
};

// Areas are fractions of the picture's draw area: 0, 0, 1, 1 covers it; y
// grows downwards.
struct EngPictureStagePos {
  Dimension main_area;
  char trans_type;
  float trans_speed;
  float trans_speed_mult;
  Dimension end_area;
  Dimension random_area;
};

struct EngPictureStagePosVars {
  float phase;
  char direction;
  Dimension current_area;
  float target_x;
  float target_y;
};

// Angles in degrees, speeds in degrees per second.
struct EngPictureStageRot {
  char on;
  char type;
  float start;
  float end;
  float speed;
  float speed_mult;
};

struct EngPictureStageRotVars {
  float angle;
  float phase;
  char direction;
};

enum EngPictureAlphaTime {
  ENG_PICTURE_ALPHA_FADE_IN = 0,
  ENG_PICTURE_ALPHA_FADE_OUT = 1,
  ENG_PICTURE_ALPHA_HOLD = 2,
  ENG_PICTURE_ALPHA_HIDDEN_WAIT = 3,
};

struct EngPictureStageAlpha {
  // A stage whose show flag is 0 is never drawn.
  char show;
  // Seconds: fade-in, fade-out, hold, hidden wait.
  float times[4];
  float level;
  // 0 leaves blending alone; see EngPictureGetBlendFactors.
  char blend_type;
  char throb_on;
  float throb_min_level;
  float throb_speed;
  float throb_mult;
};

struct EngPictureStageAlphaVars {
  float total_time;
  float times[4];
  // The shortened forms, used while the set skips long times.
  float short_total_time;
  float short_times[4];
  float throb_level;
  float throb_phase;
};

struct EngPictureStageTexCoords {
  // With the default flag the coordinates are 0, 0, tile x, tile y.
  char default_flag;
  TexCoords coords;
  Vector2d tile;
  char move;
  // Per second, in units of the tile.
  Vector2d speed;
};

struct EngPictureStageVars {
  EngPictureStagePosVars pos;
  EngPictureStageRotVars rot;
  EngPictureStageAlphaVars alpha;
  TexCoords tex_coords;
};

struct EngPictureStage {
  char check_value;
  // Index into the texture table; -1 for none.
  int tex_num;
  char locks[4];
  EngPictureStagePos pos;
  EngPictureStageRot rot;
  EngPictureStageAlpha alpha;
  EngPictureStageTexCoords tc;
  EngPictureStageVars vars;
};

struct EngPictureSetVars {
  int current_stage;
  // eng_main_current_time when the current stage started.
  double stage_start_time;
  // 1 uses the shortened alpha times.
  char skip_long_times;
};

struct EngPictureSet {
  char check_value;
  char name[ENG_PICTURE_SET_NAME_SIZE];
  std::vector<EngPictureStage> stages;
  EngPictureSetVars vars;
};

// The groups a stage is animated and drawn with, after the locks.
struct EngPictureStageGroups {
  EngPictureStagePos* pos;
  EngPictureStagePosVars* pos_vars;
  EngPictureStageRot* rot;
  EngPictureStageRotVars* rot_vars;
  EngPictureStageAlpha* alpha;
  EngPictureStageAlphaVars* alpha_vars;
  EngPictureStageTexCoords* tc;
  TexCoords* tc_vars;
};

class EngPicture {
 public:
  EngPicture();
  ~EngPicture();
  EngPicture(const EngPicture&) = delete;
  EngPicture& operator=(const EngPicture&) = delete;

  // ---- Life ----
  // DestroyGraphics, then frees the description and the path.
  void Destroy();
  // Frees the description, clears the graphics-created flag and resets the
  // draw area.
  void Init();
  // Keeps a copy of the folder; null or empty removes it. More than 512
  // characters: "Path too long", 0, the old path kept.
  char SetPath(const char* path);
  const char* GetPath() const { return path; }
  // In 640 x 480 units; null is ignored.
  void SetDrawArea(const Dimension* area);
  void SetDrawArea(float x, float y, float w, float h);
  const Dimension* GetDrawArea() const { return &draw_area; }

  // ---- Loading and graphics ----
  // Reads "<path>/<name>" (".ttx" appended with add_extension); a missing
  // file is silent with quiet. 1 success; 0 leaves the picture empty.
  char LoadFromFile(const char* file_path, const char* name, char add_extension, char quiet);
  // Loads the image files of the textures that a shown stage uses; 1 when
  // every texture tried loaded.
  char CreateGraphics();
  void DestroyGraphics();
  char AreGraphicsCreated() const { return graphics_created; }

  // ---- Queries (each logs and returns null or 0 on a bad argument) ----
  int GetNumSets() const;
  EngPictureSet* GetSet(int set_num);
  int GetNumStages(const EngPictureSet* set);
  EngPictureStage* GetStage(EngPictureSet* set, int stage_num);
  int GetNumTextures() const;
  EngPictureTexture* GetTexture(int tex_num);
  EngPictureSetVars* GetSetVars(int set_num);
  EngPictureStageVars* GetStageVars(EngPictureSet* set, int stage_num);
  char IsSetOk(const EngPictureSet* set, char allow_empty);
  char IsStageOk(const EngPictureSet* set, const EngPictureStage* stage);

  // ---- Editing ----
  // Appends a set (named name, or "Set %d") with one default stage.
  EngPictureSet* AddSet(const char* name);
  // Appends a stage with the defaults; null (with 'IERR') for a bad set.
  EngPictureStage* AddStage(EngPictureSet* set);
  char RemoveStage(EngPictureSet* set, int stage_num);
  // Removes all stages of a valid set.
  char FreeSet(EngPictureSet* set);
  char ResetTextureCoordinates(int set_num, int stage_num);
  // Writes the picture-set file, built as LoadFromFile builds its name.
  char SaveToFile(const char* file_path, const char* name, char add_extension);

  // ---- Animation ----
  // One frame: the frame time is mult x eng_main_frames_per_second.
  void Tick(float mult);
  void ResetStageVars(EngPictureStage* stage);
  void ResetStageTimeVars(const EngPictureStageAlpha* alpha, EngPictureStageAlphaVars* vars);
  void ResetTextureCoordinates(EngPictureStage* stage);
  void MoveToNextRandomPosition(const EngPictureStagePos* pos, EngPictureStagePosVars* vars);
  // The current area from the phase (types 1 to 3) or the throb level and
  // the random target (type 4).
  void TickCalcStageTransArea(const EngPictureStagePos* pos, EngPictureStagePosVars* vars,
                              const EngPictureStageAlphaVars* alpha_vars);
  // Makes a stage current and restarts its time; "Bad set num %d (%d)."
  void SetCurrentStageInSet(int set_num, int stage_num);
  // Set -1 for all sets; the flag 1 uses the shortened alpha times.
  void DebugSetSkipLongTimes(int set_num, char flag);
  // The groups of a set's stage after the locks; 0 for a bad stage number.
  char GetStageGroups(EngPictureSet* set, int stage_num, EngPictureStageGroups* out);

  // ---- Drawing ----
  // Every set in order, inside the frame's render in the device's 2D mode.
  // Each set is one quad drawn under the device's transform, inside the
  // picture's draw area of the current viewport.
  void Draw();
  void DrawWithAlpha(float alpha);
  void DrawSet(int set_num, float alpha);

 private:
  friend struct EngPictureLoader;

  void FreeDescription();
  char AddTextureEntry();
  void BuildFileName(const char* file_path, const char* name, char add_extension, char* out);
  char IsTextureUsedByShownStage(int tex_num);

  char* path;
  char graphics_created;
  EngPictureTexture* textures;
  int num_textures;
  std::vector<EngPictureSet*> sets;
  Dimension draw_area;
};

// Installs the file-name hook for all pictures (null removes it).
void EngPicture_SetTextureFileOverwriteCB(EngPictureTextureFileOverwriteCB hook);

// The blend factors (EDEV_BLEND_*) of a stage's blend type: 1 to 19 and 21
// or above; 0 for 0 and below (blending left alone) and for 20 (invalid).
char EngPictureGetBlendFactors(int blend_type, int* src, int* dest);

// The fade factor of a set with two or more stages at time `now`: fade-in,
// fade-out and hidden wait of its current stage's alpha timing.
float EngPictureGetFadeFactor(const EngPictureSetVars* set_vars, const EngPictureStageAlphaVars* alpha_vars,
                              double now);

// The easing factor: sin((2p - 1) pi / 2) / 2 + 1/2.
float EngPictureEase(float p);

#endif
