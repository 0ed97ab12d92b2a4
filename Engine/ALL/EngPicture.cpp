// Picture sets: the model, the picture-set file (reading and writing), the
// textures and the editing operations. Ticking and drawing are in
// EngPictureDraw.cpp.
#include "EngPicture.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngJson.h"
#include "EngMain.h"
#include "EngMisc.h"

static const char* const kPictureTag = "EngPicture";

// The hook that may redirect texture file names, for all pictures.
static EngPictureTextureFileOverwriteCB eng_picture_file_overwrite_cb = nullptr;

// Null puts the built-in folder rules back. The hook is read only while CreateGraphics runs, so
// setting it does not touch textures that are already loaded.
void EngPicture_SetTextureFileOverwriteCB(EngPictureTextureFileOverwriteCB hook) {
  eng_picture_file_overwrite_cb = hook;
}

// The default is the whole 640 x 480 virtual screen, used until a file or a caller sets another
// area.
static void EngPictureResetDrawArea(Dimension* area) { *area = Dimension{0.0f, 0.0f, 640.0f, 480.0f}; }

// Puts playback back to the first stage, timed from now. New sets get this before they enter the
// list.
static void EngPictureResetSetVars(EngPictureSetVars* vars) {
  vars->current_stage = 0;
  vars->stage_start_time = eng_main_current_time.load();
  vars->skip_long_times = 0;
}

// ---- Life ------------------------------------------------------------------------------

EngPicture::EngPicture() : path(nullptr), graphics_created(0), textures(nullptr), num_textures(0) {
  EngPictureResetDrawArea(&draw_area);
}

EngPicture::~EngPicture() { Destroy(); }

// The textures go first, because DestroyGraphics reaches them through the table that
// FreeDescription releases. Each step clears what it frees, so a second call finds nothing left to
// do.
void EngPicture::Destroy() {
  DestroyGraphics();
  FreeDescription();
  if (path) EngFree(path, 0, kPictureTag);
  path = nullptr;
}

// Empties the picture but keeps its path. The flag can be cleared directly because FreeDescription
// has already deleted any texture objects still in the table.
void EngPicture::Init() {
  FreeDescription();
  graphics_created = 0;
  EngPictureResetDrawArea(&draw_area);
}

// Leaves graphics_created, the draw area and the path alone; a caller that needs those reset does
// it itself.
void EngPicture::FreeDescription() {
  // Textures still made (Init without DestroyGraphics) go with their entries.
  for (int i = 0; i < num_textures && textures; i++) {
    if (textures[i].texture) {
      textures[i].texture->Destroy();
      delete textures[i].texture;
      textures[i].texture = nullptr;
    }
  }
  if (textures) EngFree(textures, 0, kPictureTag);
  textures = nullptr;
  num_textures = 0;
  for (EngPictureSet* set : sets) {
    // FreeSet only empties the stage list, and refuses a set that has no stages. The set object
    // itself is released by the delete, whatever FreeSet returns.
    FreeSet(set);
    delete set;
  }
  sets.clear();
}

// Null or empty text clears the path and counts as success. Any refusal returns 0 and leaves the
// old path in place.
char EngPicture::SetPath(const char* new_path) {
  if (!new_path || !new_path[0]) {
    if (path) EngFree(path, 0, kPictureTag);
    path = nullptr;
    return 1;
  }
  // A path of exactly ENG_PICTURE_PATH_MAX characters is still accepted.
  if (strlen(new_path) > ENG_PICTURE_PATH_MAX) {
    DebugErrorAlt(ENG_FUNC, "Path too long");
    return 0;
  }
  // Copied before the old one goes: the caller may pass this picture's path.
  char* copy = EngMallocStringFromString(new_path, 1, kPictureTag);
  if (!copy) return 0;
  if (path) EngFree(path, 0, kPictureTag);
  path = copy;
  return 1;
}

void EngPicture::SetDrawArea(const Dimension* area) {
  if (area) draw_area = *area;
}

void EngPicture::SetDrawArea(float x, float y, float w, float h) { draw_area = Dimension{x, y, w, h}; }

// ---- Queries ---------------------------------------------------------------------------

int EngPicture::GetNumSets() const { return static_cast<int>(sets.size()); }

// Refuses a set without stages as well as a bad index, so callers may use stage 0 of the result
// without a further test.
EngPictureSet* EngPicture::GetSet(int set_num) {
  int count = GetNumSets();
  if (set_num < 0 || set_num >= count) {
    DebugErrorAlt(ENG_FUNC, "Invalid set num %d (%d)", set_num, count);
    return nullptr;
  }
  EngPictureSet* set = sets[static_cast<size_t>(set_num)];
  if (set->stages.empty()) {
    DebugErrorAlt(ENG_FUNC, "Set num %d has no stages [%d]", set_num, 0);
    return nullptr;
  }
  return set;
}

int EngPicture::GetNumStages(const EngPictureSet* set) {
  if (!set) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  return static_cast<int>(set->stages.size());
}

// A stage of a set, refusals reported under `func`.
static EngPictureStage* StageOfSet(const char* func, EngPictureSet* set, int stage_num) {
  if (!set) {
    DebugStandardError(func, 'BAPA');
    return nullptr;
  }
  int count = static_cast<int>(set->stages.size());
  if (stage_num < 0 || stage_num >= count) {
    DebugErrorAlt(func, "Invalid stage num %d (%d)", stage_num, count);
    return nullptr;
  }
  // This points into the set's vector: adding or removing a stage can move the stages, so the
  // pointer must not be kept across such a change.
  return &set->stages[static_cast<size_t>(stage_num)];
}

EngPictureStage* EngPicture::GetStage(EngPictureSet* set, int stage_num) {
  return StageOfSet(ENG_FUNC, set, stage_num);
}

int EngPicture::GetNumTextures() const { return textures ? num_textures : 0; }

EngPictureTexture* EngPicture::GetTexture(int tex_num) {
  if (!textures || num_textures <= 0) {
    DebugErrorAlt(ENG_FUNC, "No textures");
    return nullptr;
  }
  if (tex_num < 0 || tex_num >= num_textures) {
    DebugErrorAlt(ENG_FUNC, "Invalid tex num %d (%d)", tex_num, num_textures);
    return nullptr;
  }
  // This points into the table that AddTextureEntry may move when it grows, so fetch it again
  // after adding an entry.
  return &textures[tex_num];
}

// Unlike GetSet, this accepts a set that has no stages, since the playback state belongs to the
// set itself.
EngPictureSetVars* EngPicture::GetSetVars(int set_num) {
  int count = GetNumSets();
  if (set_num < 0 || set_num >= count) {
    DebugErrorAlt(ENG_FUNC, "Invalid set num %d (%d)", set_num, count);
    return nullptr;
  }
  return &sets[static_cast<size_t>(set_num)]->vars;
}

EngPictureStageVars* EngPicture::GetStageVars(EngPictureSet* set, int stage_num) {
  EngPictureStage* stage = StageOfSet(ENG_FUNC, set, stage_num);
  return stage ? &stage->vars : nullptr;
}

// The check value is written when a set is made, so a pointer to something else is likely to be
// caught here. With allow_empty 0 a set without stages is refused too.
char EngPicture::IsSetOk(const EngPictureSet* set, char allow_empty) {
  if (!set) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (set->check_value != ENG_PICTURE_SET_CHECK_VALUE) {
    DebugErrorAlt(ENG_FUNC, "Check value is %d.", set->check_value);
    return 0;
  }
  if (!allow_empty && set->stages.empty()) {
    DebugErrorAlt(ENG_FUNC, "No stages [%d].", 0);
    return 0;
  }
  return 1;
}

// The set must be valid and have stages before the stage is looked at. Whether the stage belongs
// to that set is not tested.
char EngPicture::IsStageOk(const EngPictureSet* set, const EngPictureStage* stage) {
  if (!IsSetOk(set, 0)) return 0;
  if (!stage) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (stage->check_value != ENG_PICTURE_STAGE_CHECK_VALUE) {
    DebugErrorAlt(ENG_FUNC, "Check value is %d.", stage->check_value);
    return 0;
  }
  return 1;
}

// ---- Editing ---------------------------------------------------------------------------

// A set named by `name`, or by `form` with its index when the name is empty.
static EngPictureSet* EngPictureNewSet(std::vector<EngPictureSet*>* sets, const char* name, const char* form) {
  EngPictureSet* set = new EngPictureSet();
  set->check_value = ENG_PICTURE_SET_CHECK_VALUE;
  if (name && name[0]) {
    EngSafeStrcpy(set->name, name, sizeof(set->name));
  } else {
    // The index is the list's size before this set is added: with two sets present, "Set %d" gives
    // "Set 2". The form must therefore hold exactly one integer field.
    snprintf(set->name, sizeof(set->name), form, static_cast<int>(sets->size()));
  }
  EngPictureResetSetVars(&set->vars);
  // The list holds pointers, so a set keeps its address while other sets are added;
  // FreeDescription deletes it.
  sets->push_back(set);
  return set;
}

// The set gets its first stage at once, because GetSet refuses sets without one. A null or empty
// name becomes "Set" and the index.
EngPictureSet* EngPicture::AddSet(const char* name) {
  EngPictureSet* set = EngPictureNewSet(&sets, name, "Set %d");
  AddStage(set);
  return set;
}

EngPictureStage* EngPicture::AddStage(EngPictureSet* set) {
  // Only the check value is tested, not the stage count, because AddSet calls this for a set that
  // is still empty.
  if (!set || set->check_value != ENG_PICTURE_SET_CHECK_VALUE) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return nullptr;
  }
  // Whatever is not set below stays zero. The values below make the stage shown at full alpha over
  // the whole draw area, with its texture spanned once and no texture chosen yet (-1).
  EngPictureStage stage{};
  stage.check_value = ENG_PICTURE_STAGE_CHECK_VALUE;
  stage.tex_num = -1;
  stage.pos.main_area = Dimension{0.0f, 0.0f, 1.0f, 1.0f};
  stage.rot.speed_mult = 1.0f;
  stage.alpha.show = 1;
  stage.alpha.times[ENG_PICTURE_ALPHA_HOLD] = 1.0f;
  stage.alpha.level = 1.0f;
  stage.alpha.throb_speed = 0.5f;
  stage.alpha.throb_mult = 1.0f;
  stage.tc.default_flag = 1;
  stage.tc.coords = TexCoords{0.0f, 0.0f, 1.0f, 1.0f};
  stage.tc.tile = Vector2d{1.0f, 1.0f};
  set->stages.push_back(stage);
  // The reset must work on the copy inside the vector, not on the local. The pointer returned
  // holds only until the set's stages next change.
  EngPictureStage* added = &set->stages.back();
  ResetStageVars(added);
  return added;
}

// Works for the last stage too, which leaves a set that GetSet then refuses. The result of
// remaking the graphics is not passed on: 1 means that the stage was removed.
char EngPicture::RemoveStage(EngPictureSet* set, int stage_num) {
  if (!IsSetOk(set, 0)) return 0;
  int count = static_cast<int>(set->stages.size());
  if (stage_num < 0 || stage_num >= count) {
    DebugErrorAlt(ENG_FUNC, "Invalid stage num %d (%d)", stage_num, count);
    return 0;
  }
  // Saved first, because DestroyGraphics clears the flag. The graphics are remade since the stages
  // decide which textures get loaded.
  char had_graphics = graphics_created;
  DestroyGraphics();
  // Later stages move down by one. When stage 0 goes, the next stage takes its place as the one
  // whose show flag alpha-locked stages follow.
  set->stages.erase(set->stages.begin() + stage_num);
  if (had_graphics) CreateGraphics();
  return 1;
}

// Empties the set but neither deletes it nor takes it out of the list. A set that is already empty
// is refused with 0.
char EngPicture::FreeSet(EngPictureSet* set) {
  if (!IsSetOk(set, 0)) return 0;
  set->stages.clear();
  return 1;
}

// Only looks up the stage by its numbers; the overload that takes a stage does the reset.
char EngPicture::ResetTextureCoordinates(int set_num, int stage_num) {
  EngPictureSet* set = GetSet(set_num);
  if (!set) return 0;
  int count = static_cast<int>(set->stages.size());
  if (stage_num < 0 || stage_num >= count) {
    DebugErrorAlt(ENG_FUNC, "Invalid stage num %d (%d)", stage_num, count);
    return 0;
  }
  ResetTextureCoordinates(&set->stages[static_cast<size_t>(stage_num)]);
  return 1;
}

char EngPicture::AddTextureEntry() {
  // The table grows by exactly one entry per call. Entries are moved as raw bytes and freed
  // without destructors, so EngPictureTexture must stay a plain struct.
  size_t size = sizeof(EngPictureTexture) * static_cast<size_t>(num_textures + 1);
  EngPictureTexture* grown;
  if (!textures) {
    grown = static_cast<EngPictureTexture*>(EngMalloc(size, nullptr, 1));
    if (!grown) {
      DebugStandardError(ENG_FUNC, 'OMEM');
      return 0;
    }
  } else {
    grown = static_cast<EngPictureTexture*>(EngRealloc(textures, size, nullptr));
    if (!grown) {
      DebugErrorAlt(ENG_FUNC, "No memory (realloc)");
      return 0;
    }
  }
  // The table pointer and the count change only once the memory is there, so after a failure both
  // still describe the old entries.
  textures = grown;
  // Zero bytes give a null texture and empty names, the states that CreateGraphics and the freeing
  // loops test for.
  memset(&textures[num_textures], 0, sizeof(EngPictureTexture));
  num_textures++;
  return 1;
}

// ---- The picture-set file ----------------------------------------------------------------

void EngPicture::BuildFileName(const char* file_path, const char* name, char add_extension, char* out) {
  if (file_path && file_path[0]) {
    // A folder given for loading or saving also becomes the picture's own path, which
    // CreateGraphics later uses for textures without a folder. Without one, the name is used as it
    // stands and the stored path is not put before it.
    SetPath(file_path);
    snprintf(out, ENG_PICTURE_FILENAME_SIZE, "%s/%s", file_path, name);
  } else {
    EngSafeStrcpy(out, name, ENG_PICTURE_FILENAME_SIZE);
  }
  // Appended as far as it fits: the name never overflows its buffer.
  if (add_extension) {
    // The extension is added without looking for one: "menu" gives "menu.ttx", and "menu.ttx"
    // would give "menu.ttx.ttx".
    size_t len = strlen(out);
    EngSafeStrcpy(out + len, ".ttx", ENG_PICTURE_FILENAME_SIZE - len);
  }
}

// Reads the description from a parsed document. The library's exceptions
// (a required key missing, a value of the wrong type, an element that is
// not an object) pass to the caller.
struct EngPictureLoader {
  static void ReadStage(EngPicture* picture, const json::Object& object, EngPictureStage* stage,
                        char with_alpha_times) {
    int tex_num = EngMathRoundDouble(json::GetNumber(json::GetMember(object, "TexNum")));
    // An index outside the table becomes -1, no texture. With three textures 0 to 2 are kept and 3
    // becomes -1, so the texture list must be read before any stage.
    if (tex_num < -1 || tex_num >= picture->num_textures) tex_num = -1;
    stage->tex_num = tex_num;
    EngJsonReadNumbersFromObject(object, "Locks", &stage->locks[0], &stage->locks[1], &stage->locks[2],
                                 &stage->locks[3], nullptr);
    EngPictureStagePos& pos = stage->pos;
    EngJsonGetDimensionFromObject(object, "Main Area", &pos.main_area);
    EngJsonGetCharFromObject(object, "Trans Type", &pos.trans_type);
    // The type is brought into range here, so later code can rely on 0 to
    // ENG_PICTURE_NUM_TRANS_TYPES - 1.
    if (pos.trans_type < 0 || pos.trans_type >= ENG_PICTURE_NUM_TRANS_TYPES) {
      DebugErrorAlt(ENG_FUNC, "Invalid trans type %d.", pos.trans_type);
      pos.trans_type = 0;
    }
    EngJsonReadNumbersFromObject(object, "Trans Speeds", &pos.trans_speed, &pos.trans_speed_mult, nullptr, nullptr);
    EngJsonGetDimensionFromObject(object, "Trans End Area", &pos.end_area);
    // This key is optional: it is looked for first, and the area stays zero from NewStage when it
    // is missing.
    if (EngJsonDoesElementExistInObject(object, "Trans Random Area", 0))
      EngJsonGetDimensionFromObject(object, "Trans Random Area", &pos.random_area);
    EngPictureStageRot& rot = stage->rot;
    EngJsonReadNumbersFromObject(object, "RotFlags", &rot.on, &rot.type, nullptr, nullptr, nullptr);
    EngJsonReadNumbersFromObject(object, "RotValues", &rot.start, &rot.end, &rot.speed, &rot.speed_mult);
    EngPictureStageAlpha& alpha = stage->alpha;
    EngJsonGetCharFromObject(object, "Show", &alpha.show);
    // Fetched through GetMember, like the texture number and the throb values, so a missing key
    // throws and ends the whole load.
    alpha.level = static_cast<float>(json::GetNumber(json::GetMember(object, "Alpha Level")));
    EngJsonGetCharFromObject(object, "Alpha Blend Type", &alpha.blend_type);
    // Skipped for the layer form, whose times then stay at the zeros from NewStage.
    if (with_alpha_times)
      EngJsonReadNumbersFromObject(object, "Alpha Times", &alpha.times[0], &alpha.times[1], &alpha.times[2],
                                   &alpha.times[3]);
    alpha.throb_on = json::NumberToInteger<char>(json::GetNumber(json::GetMember(object, "Alpha Throb On")));
    alpha.throb_min_level = static_cast<float>(json::GetNumber(json::GetMember(object, "Alpha Throb Min Level")));
    alpha.throb_speed = static_cast<float>(json::GetNumber(json::GetMember(object, "Alpha Throb Speed")));
    alpha.throb_mult = static_cast<float>(json::GetNumber(json::GetMember(object, "Alpha Throb Mult")));
    EngPictureStageTexCoords& tc = stage->tc;
    EngJsonGetCharFromObject(object, "TC Default", &tc.default_flag);
    EngJsonReadNumbersFromObject(object, "TC TC", &tc.coords.left, &tc.coords.top, &tc.coords.right,
                                 &tc.coords.bottom);
    EngJsonGetVector2dFromObject(object, "TC Tile", &tc.tile);
    EngJsonGetCharFromObject(object, "TC Move", &tc.move);
    EngJsonGetVector2dFromObject(object, "TC Speed", &tc.speed);
  }

  // A new stage: zero-filled, with its check value, no texture and the
  // whole draw area as its main area (the defaults of keys left out).
  static EngPictureStage* NewStage(EngPictureSet* set) {
    // These defaults differ from AddStage's: the show flag, the texture tiling and the rotation
    // speed multiplier start at 0 here but at 1 there.
    EngPictureStage stage{};
    stage.check_value = ENG_PICTURE_STAGE_CHECK_VALUE;
    stage.tex_num = -1;
    stage.pos.main_area = Dimension{0.0f, 0.0f, 1.0f, 1.0f};
    set->stages.push_back(stage);
    return &set->stages.back();
  }

  // 1 read; 0 when the texture table could not grow.
  static char Read(EngPicture* picture, const json::Object& document, char has_sets) {
    EngJsonGetDimensionFromObject(document, "Draw Area", &picture->draw_area);

    // The list may be missing or empty. The picture then has no textures, and every stage ends up
    // with texture number -1.
    const json::UnknownElement* list = EngJsonGetElementFromObject(document, "Textures", 0);
    if (list && EngJsonGetArraySize(*list) > 0) {
      for (const json::UnknownElement& element : json::GetArray(*list)) {
        const json::Object& object = json::GetObject(element);
        if (!picture->AddTextureEntry()) return 0;
        // Taken afresh after each growth, because growing may have moved the table.
        EngPictureTexture& entry = picture->textures[picture->num_textures - 1];
        EngSafeStrcpy(entry.path, json::GetString(json::GetMember(object, "Path")).c_str(), sizeof(entry.path));
        EngSafeStrcpy(entry.filename, json::GetString(json::GetMember(object, "Filename")).c_str(),
                      sizeof(entry.filename));
      }
    }

    list = EngJsonGetElementFromObject(document, has_sets ? "Sets" : "Layers", 0);
    // No sets is still a successful read, giving a picture with nothing in it but its textures and
    // draw area.
    if (!list || EngJsonGetArraySize(*list) == 0) return 1;
    for (const json::UnknownElement& element : json::GetArray(*list)) {
      const json::Object& object = json::GetObject(element);
      // The set joins the picture's list before its contents are read, so if a later key throws,
      // FreeDescription still finds it and deletes it.
      EngPictureSet* set = EngPictureNewSet(&picture->sets, nullptr, has_sets ? "Set %d" : "Layer %d");
      // The key must be present but may be empty; then the numbered name stays, such as "Layer 0"
      // for the first layer.
      const std::string& name = json::GetString(json::GetMember(object, "Name"));
      if (!name.empty()) EngSafeStrcpy(set->name, name.c_str(), sizeof(set->name));
      if (has_sets) {
        for (const json::UnknownElement& item : json::GetArray(json::GetMember(object, "Stages"))) {
          const json::Object& stage_object = json::GetObject(item);
          EngPictureStage* stage = NewStage(set);
          ReadStage(picture, stage_object, stage, 1);
          picture->ResetStageVars(stage);
        }
      } else {
        // The old form: the layer is the set's one stage.
        EngPictureStage* stage = NewStage(set);
        ReadStage(picture, object, stage, 0);
        picture->ResetStageVars(stage);
      }
    }
    return 1;
  }
};

char EngPicture::LoadFromFile(const char* file_path, const char* name, char add_extension, char quiet) {
  // The old contents go before anything is checked, so even a load refused for want of a name
  // leaves the picture empty. Texture objects are not made here; that is left to CreateGraphics.
  DestroyGraphics();
  FreeDescription();
  graphics_created = 0;
  EngPictureResetDrawArea(&draw_area);
  if (!name || !name[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return 0;
  }
  char full[ENG_PICTURE_FILENAME_SIZE];
  BuildFileName(file_path, name, add_extension, full);
  // The quiet flag silences only this report; a file that exists but cannot be used is still
  // reported below.
  if (!EngFileExists(full, 0)) {
    if (!quiet) DebugErrorAlt(ENG_FUNC, "File not found <%s>", full);
    return 0;
  }
  json::Object document;
  if (!EngJsonReadObjectFromFile(&document, full)) {
    FreeDescription();
    return 0;
  }
  // When a file has both lists, "Sets" is the one that is read.
  char has_sets = EngJsonDoesElementExistInObject(document, "Sets", 0);
  if (!has_sets && !EngJsonDoesElementExistInObject(document, "Layers", 0)) {
    DebugErrorAlt(ENG_FUNC, "Needed elements not found file [%s]", name);
    FreeDescription();
    return 0;
  }
  char read = 0;
  std::string error;
  // Two exception types are caught: the wrapper's own and those of the nlohmann library. In both
  // cases read stays 0, so the clean-up below runs.
  try {
    read = EngPictureLoader::Read(this, document, has_sets);
  } catch (const json::Exception& e) {
    error = e.what();
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  }
  if (!error.empty()) DebugErrorAlt(ENG_FUNC, "json::Exception <%s>", error.c_str());
  if (!read) {
    // Textures and sets read before the failure are dropped, and the draw area is reset because
    // the file's value may already have replaced it.
    FreeDescription();
    EngPictureResetDrawArea(&draw_area);
    return 0;
  }
  Tick(1.0f);
  return 1;
}

// The order of the values is the file format: the loader assigns them by position.
static json::Array EngPictureNumbers(std::initializer_list<double> values) {
  json::Array array = json::Array::array();
  for (double v : values) array.push_back(v);
  return array;
}

static json::Array EngPictureArea(const Dimension& d) { return EngPictureNumbers({d.x, d.y, d.width, d.height}); }

// Writes the "Sets" form whatever form was loaded, so a picture read from layers is saved as sets
// of one stage.
char EngPicture::SaveToFile(const char* file_path, const char* name, char add_extension) {
  if (!name || !name[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return 0;
  }
  char full[ENG_PICTURE_FILENAME_SIZE];
  BuildFileName(file_path, name, add_extension, full);
  json::Object document = json::Object::object();
  std::string error;
  try {
    document["Draw Area"] = EngPictureArea(draw_area);
    json::Array texture_list = json::Array::array();
    for (int i = 0; i < GetNumTextures(); i++) {
      json::Object entry = json::Object::object();
      // The loader does not read the number; an entry's position in the list is what TexNum refers
      // to. The stage numbers below are likewise ignored on loading.
      entry["Number"] = i;
      entry["Path"] = textures[i].path;
      entry["Filename"] = textures[i].filename;
      texture_list.push_back(std::move(entry));
    }
    document["Textures"] = std::move(texture_list);
    json::Array set_list = json::Array::array();
    // Read from the list directly, not through GetSet, so a set without stages is written too,
    // with an empty stage list.
    for (const EngPictureSet* set : sets) {
      json::Object set_object = json::Object::object();
      set_object["Name"] = set->name;
      json::Array stage_list = json::Array::array();
      int number = 0;
      for (const EngPictureStage& s : set->stages) {
        json::Object o = json::Object::object();
        o["Number"] = number++;
        o["TexNum"] = s.tex_num;
        // The casts are needed because C++ does not allow integer variables to be narrowed to
        // double inside a braced list. Floats, as in the areas, widen without a cast.
        o["Locks"] = EngPictureNumbers({static_cast<double>(s.locks[0]), static_cast<double>(s.locks[1]),
                                        static_cast<double>(s.locks[2]), static_cast<double>(s.locks[3])});
        o["Main Area"] = EngPictureArea(s.pos.main_area);
        o["Trans Type"] = static_cast<int>(s.pos.trans_type);
        o["Trans Speeds"] = EngPictureNumbers({s.pos.trans_speed, s.pos.trans_speed_mult});
        o["Trans End Area"] = EngPictureArea(s.pos.end_area);
        o["Trans Random Area"] = EngPictureArea(s.pos.random_area);
        o["RotFlags"] = EngPictureNumbers({static_cast<double>(s.rot.on), static_cast<double>(s.rot.type)});
        o["RotValues"] = EngPictureNumbers({s.rot.start, s.rot.end, s.rot.speed, s.rot.speed_mult});
        o["Show"] = static_cast<int>(s.alpha.show);
        o["Alpha Level"] = s.alpha.level;
        o["Alpha Blend Type"] = static_cast<int>(s.alpha.blend_type);
        o["Alpha Times"] = EngPictureNumbers({s.alpha.times[0], s.alpha.times[1], s.alpha.times[2], s.alpha.times[3]});
        o["Alpha Throb On"] = static_cast<int>(s.alpha.throb_on);
        o["Alpha Throb Min Level"] = s.alpha.throb_min_level;
        o["Alpha Throb Speed"] = s.alpha.throb_speed;
        o["Alpha Throb Mult"] = s.alpha.throb_mult;
        o["TC Default"] = static_cast<int>(s.tc.default_flag);
        o["TC TC"] = EngPictureNumbers({s.tc.coords.left, s.tc.coords.top, s.tc.coords.right, s.tc.coords.bottom});
        o["TC Tile"] = EngPictureNumbers({s.tc.tile.x, s.tc.tile.y});
        o["TC Move"] = static_cast<int>(s.tc.move);
        o["TC Speed"] = EngPictureNumbers({s.tc.speed.x, s.tc.speed.y});
        stage_list.push_back(std::move(o));
      }
      set_object["Stages"] = std::move(stage_list);
      set_list.push_back(std::move(set_object));
    }
    document["Sets"] = std::move(set_list);
  } catch (const json::Exception& e) {
    error = e.what();
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  }
  // The file is written only after the whole document has been built, so an exception on the way
  // leaves an existing file untouched.
  if (!error.empty()) {
    DebugErrorAlt(ENG_FUNC, "json::Exception <%s>", error.c_str());
    return 0;
  }
  return EngJsonWriteObjectToFile(document, full);
}

// ---- Textures ------------------------------------------------------------------------------

// Whether a shown stage uses the texture: stage 0 by its own show flag, a
// later stage by stage 0's when its alpha lock is set. Every set is looked
// at through GetSet, which reports sets without stages.
char EngPicture::IsTextureUsedByShownStage(int tex_num) {
  char used = 0;
  for (int i = 0; i < GetNumSets(); i++) {
    EngPictureSet* set = GetSet(i);
    if (!set) continue;
    for (size_t j = 0; j < set->stages.size(); j++) {
      const EngPictureStage& stage = set->stages[j];
      if (stage.tex_num != tex_num) continue;
      // For example, a stage 2 with its alpha lock set and its own show flag at 1 does not count
      // while stage 0 has show 0. Stage 0 ignores its own lock, having no earlier stage to follow.
      char show = (j == 0 || !stage.locks[ENG_PICTURE_LOCK_ALPHA]) ? stage.alpha.show : set->stages[0].alpha.show;
      if (show) used = 1;
    }
  }
  return used;
}

static char EngPictureEndsWith(const char* name, const char* ending) {
  size_t len = strlen(name), end_len = strlen(ending);
  // The length test comes first, since a name shorter than the ending would put the pointer before
  // its start. Case is ignored, so "A.PNG" matches ".png".
  return len >= end_len && strcasecmp(name + len - end_len, ending) == 0;
}

// Carries on after a texture that fails, so one bad file does not keep the others from loading;
// the result is 0 if any failed. A picture without textures succeeds, and graphics_created stays
// as it was.
char EngPicture::CreateGraphics() {
  if (num_textures <= 0) return 1;
  if (!textures) {
    DebugErrorAlt(ENG_FUNC, "No textures");
    return 0;
  }
  if (graphics_created) DebugErrorAlt(ENG_FUNC, "Graphics already created (continuing...)");
  char result = 1;
  char full[ENG_PICTURE_FILENAME_SIZE];
  for (int t = 0; t < num_textures; t++) {
    EngPictureTexture& entry = textures[t];
    // Tested before the question of use, so an entry without a filename makes the result 0 even
    // when no stage needs it.
    if (!entry.filename[0]) {
      DebugErrorAlt(ENG_FUNC, "No texture filename");
      result = 0;
      continue;
    }
    // A texture that no shown stage uses is skipped without counting as a failure, so
    // entry.texture can be null after a successful call.
    if (!IsTextureUsedByShownStage(t)) continue;
    // Five characters means at least one before the four-character ending: "a.png" asks for alpha,
    // while a bare ".png" does not.
    char want_alpha = strlen(entry.filename) >= 5 &&
                      (EngPictureEndsWith(entry.filename, ".png") || EngPictureEndsWith(entry.filename, ".tga"));
    if (eng_picture_file_overwrite_cb) {
      // Cleared first, so a hook that claims success but writes nothing leaves an empty name,
      // which is refused below.
      memset(full, 0, sizeof(full));
      // The entry's own folder wins over the picture's path. If neither is set the hook receives a
      // null or empty folder and must cope with it.
      const char* folder = entry.path[0] ? entry.path : path;
      // The hook supplies the complete file name: no folder is put before its answer.
      char found = eng_picture_file_overwrite_cb(folder, entry.filename, full, static_cast<int>(sizeof(full)));
      full[sizeof(full) - 1] = 0;
      if (!found || !full[0]) {
        DebugErrorAlt(ENG_FUNC, "No file returned for <%s>", entry.filename);
        result = 0;
        continue;
      }
    } else if (entry.path[0]) {
      // Without a hook the same preference holds: entry folder, then picture path, then the bare
      // filename. Folder "gfx" and file "a.png" give "gfx/a.png".
      snprintf(full, sizeof(full), "%s/%s", entry.path, entry.filename);
    } else if (path && path[0]) {
      snprintf(full, sizeof(full), "%s/%s", path, entry.filename);
    } else {
      EngSafeStrcpy(full, entry.filename, sizeof(full));
    }
    if (!EngFileExists(full, 0)) {
      DebugErrorAlt(ENG_FUNC, "File not found: <%s>", full);
      result = 0;
      continue;
    }
    // An object left from an earlier call is loaded again rather than replaced, so calling twice
    // does not leak it.
    if (!entry.texture) entry.texture = new EngTexture(kPictureTag);
    entry.texture->LoadFromFile(full, want_alpha, 2, 0);
    // An object whose load failed stays in its entry, and DestroyGraphics deletes it with the
    // rest.
    if (!entry.texture->IsOk()) result = 0;
  }
  // Set even when some textures failed, because DestroyGraphics does nothing without it and the
  // objects made here would remain.
  graphics_created = 1;
  return result;
}

// Removes only the texture objects; paths and filenames stay in the table, so CreateGraphics can
// load everything again.
void EngPicture::DestroyGraphics() {
  if (!graphics_created) return;
  for (int i = 0; i < num_textures && textures; i++) {
    if (!textures[i].texture) continue;
    textures[i].texture->Destroy();
    delete textures[i].texture;
    // The null matters: CreateGraphics makes a new object only for a null pointer, and
    // FreeDescription would otherwise delete this one again.
    textures[i].texture = nullptr;
  }
  graphics_created = 0;
}
