// The font registry.
#include "MWinFonts.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "MWinUtils.h"

// ---- Entries ---------------------------------------------------------------------

MWinFontC::MWinFontC() : id{}, file(nullptr), params{}, created(nullptr), borrowed(nullptr), state(0) {}

// Clear does all the releasing, so an entry can be deleted in any state, including after its font
// has already been released.
MWinFontC::~MWinFontC() { Clear(); }

// Ownership decides what is freed: the file name and the created font belong to the entry, while
// the borrowed font is only forgotten. Each freed pointer is nulled, so a second Clear does no
// harm.
void MWinFontC::Clear() {
  free(file);
  file = nullptr;
  if (created) {
    created->Destroy();
    delete created;
    created = nullptr;
  }
  borrowed = nullptr;
  styles.clear();
  // The empty ID is what marks the entry as free for EntryForAdd.
  memset(id, 0, sizeof(id));
  params = MWinFontParams{};
  state = 0;
}

// ---- Registry ---------------------------------------------------------------------

MWinFonts::MWinFonts(MWin* mw_in) : mw(mw_in), loaded(0) {
  DebugAssert(mw != nullptr, ENG_FUNC, "Internal Error (MWinFonts)");
}

// The user entries are heap objects held by plain pointers, so they are deleted one by one. Their
// destructors run Clear again, which finds the fonts and file names already gone.
MWinFonts::~MWinFonts() {
  DestroyFonts();
  standard.Clear();
  for (MWinFontC* e : user) delete e;
  user.clear();
}

// With three user fonts the valid numbers are -1 to 2. The error number -2 falls through to null,
// so a failed add or lookup can be passed on to GetFont without a crash.
MWinFontC* MWinFonts::Entry(int num) {
  if (num == -1) return &standard;
  if (num < 0 || num >= static_cast<int>(user.size())) return nullptr;
  return user[num];
}

// Picks the entry and writes its ID, but leaves it to the caller to fill in the file or the
// pointer. On failure `num` is not written, so the caller's -2 stands.
MWinFontC* MWinFonts::EntryForAdd(const char* id, const char* func, int* num) {
  if (!id) {
    // State 0 alone does not mean unused: a font added by file keeps state 0 until its graphics
    // are created, so the file name is tested too.
    if (standard.state != 0 || standard.file) {
      DebugErrorAlt(func, "Font is already loaded");
      return nullptr;
    }
    EngSafeStrcpy(standard.id, MWIN_STANDARD_FONT_ID, sizeof(standard.id));
    *num = 1;
    return &standard;
  }
  if (!id[0]) {
    DebugErrorAlt(func, "Empty id");
    return nullptr;
  }
  MWinID checked;
  if (!MWinCopyID(checked, id)) return nullptr;
  // The first free slot is remembered, but the scan goes on to the end to catch duplicates. With
  // entries A, empty, B, adding B notes slot 1 and is still refused at slot 2.
  int free_slot = -1;
  for (int i = 0; i < static_cast<int>(user.size()); i++) {
    if (MWinAreIDsTheSame(user[i]->id, checked)) {
      DebugErrorAlt(func, "Font <%s> already created", checked);
      return nullptr;
    }
    if (free_slot < 0 && MWinIsIDEmpty(user[i]->id)) free_slot = i;
  }
  if (free_slot < 0) {
    // A table that cannot grow is a failure, never font number 0.
    MWinFontC* entry = nullptr;
    // When the fault point fires, the allocation is skipped and `entry` stays null, so the failure
    // path below can be exercised on demand.
    if (!MWinFaultHere(MWIN_FAULT_FONT_TABLE_GROWTH)) {
      entry = new (std::nothrow) MWinFontC();
      if (entry) {
        // The nothrow new covers the entry only. The vector may still throw while growing, and
        // then the entry must be deleted here because nothing else holds it.
        try {
          user.push_back(entry);
        } catch (const std::bad_alloc&) {
          delete entry;
          entry = nullptr;
        }
      }
    }
    if (!entry) {
      DebugStandardError(func, 'IERR');
      return nullptr;
    }
    // The new entry was appended, so its number is the last index.
    free_slot = static_cast<int>(user.size()) - 1;
  }
  MWinFontC* entry = user[free_slot];
  if (entry->state != 0 || entry->file) {
    DebugErrorAlt(func, "Font is already loaded");
    return nullptr;
  }
  memcpy(entry->id, checked, sizeof(entry->id));
  *num = free_slot;
  return entry;
}

// A borrowed font is usable at once: state 2 makes GetFont return it without waiting for
// CreateGraphicsObjects.
int MWinFonts::AddFontPointer(const char* id, EngFont* font) {
  if (!font) {
    DebugErrorAlt(ENG_FUNC, "No font passed in");
    return -2;
  }
  int num = -2;
  MWinFontC* entry = EntryForAdd(id, ENG_FUNC, &num);
  if (!entry) return -2;
  entry->borrowed = font;
  entry->state = 2;
  return num;
}

int MWinFonts::AddUserFontPointer(const char* id, EngFont* font) {
  // A null ID would make AddFontPointer address the standard entry, so it is refused before the
  // call.
  if (MWinIsIDEmpty(id)) {
    DebugErrorAlt(ENG_FUNC, "No id specified");
    return -2;
  }
  return AddFontPointer(id, font);
}

// Nothing is loaded here; the file name and parameters are kept for LoadFont. The arguments are
// checked before EntryForAdd, because that call writes the ID and a later refusal would leave a
// claimed entry behind.
int MWinFonts::AddFont(const char* id, const char* file, const MWinFontParams* params) {
  if (!file || !file[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename passed in");
    return -2;
  }
  // strnlen reads at most 256 characters, so an unterminated name cannot run on. A name of 255
  // characters passes and one of 256 is refused.
  if (strnlen(file, 256) >= 256) {
    DebugErrorAlt(ENG_FUNC, "Filename too long");
    return -2;
  }
  if (!params) {
    DebugErrorAlt(ENG_FUNC, "Invalid Params");
    return -2;
  }
  if (!EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist <%s>", file);
    return -2;
  }
  int num = -2;
  MWinFontC* entry = EntryForAdd(id, ENG_FUNC, &num);
  if (!entry) return -2;
  // strdup allocates with malloc, which is why Clear and DestroyFonts release the name with free
  // and not delete.
  entry->file = strdup(file);
  if (!entry->file) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    // Undoes the ID that EntryForAdd wrote, so the slot is free again and the same ID can be added
    // later.
    entry->Clear();
    return -2;
  }
  entry->params = *params;
  entry->state = 0;
  return num;
}

int MWinFonts::AddStandardFont(const char* file, const MWinFontParams* params) {
  return AddFont(nullptr, file, params);
}

int MWinFonts::AddUserFont(const char* id, const char* file, const MWinFontParams* params) {
  if (MWinIsIDEmpty(id)) {
    DebugErrorAlt(ENG_FUNC, "No id specified");
    return -2;
  }
  return AddFont(id, file, params);
}

// ---- Styles ------------------------------------------------------------------------------

int MWinFonts::AddFontStyleToFont(int font_num, const char* style, float scale_x, float scale_y, float r, float g,
                                  float b, float a) {
  MWinFontC* entry = Entry(font_num);
  if (!entry) {
    DebugErrorAlt(ENG_FUNC, "Bad font num %d (%d)", font_num, static_cast<int>(user.size()));
    return -1;
  }
  // Both scales must be above 0; the colour values are stored as given.
  if (MWinIsIDEmpty(style) || scale_x <= 0 || scale_y <= 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return -1;
  }
  MWinFontStyle s = {};
  EngSafeStrcpy(s.id, style, sizeof(s.id));
  s.scale_x = scale_x;
  s.scale_y = scale_y;
  s.r = r;
  s.g = g;
  s.b = b;
  s.a = a;
  // Appending can move the array, so a style pointer obtained earlier from GetFontsFontStyle must
  // not be used after this. Names are not checked for duplicates; the lookup finds the first.
  entry->styles.push_back(s);
  return static_cast<int>(entry->styles.size()) - 1;
}

// The result points into the entry's own array. It is good until a style is added to that font or
// the entry is cleared, so callers should look it up again and not keep it.
const MWinFontStyle* MWinFonts::GetFontsFontStyle(int font_num, const char* style) {
  MWinFontC* entry = Entry(font_num);
  if (!entry) {
    DebugErrorAlt(ENG_FUNC, "Bad font num %d (%d)", font_num, static_cast<int>(user.size()));
    return nullptr;
  }
  if (MWinIsIDEmpty(style)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  for (const MWinFontStyle& s : entry->styles) {
    if (strcmp(s.id, style) == 0) return &s;
  }
  DebugErrorAlt(ENG_FUNC, "Font style \"%s\" not found in font %d.", style, font_num);
  return nullptr;
}

// ---- Graphics ---------------------------------------------------------------------------

char MWinFonts::LoadFont(MWinFontC* entry) {
  // A font already made or added by pointer counts as success, so creating the graphics twice does
  // not build a font twice.
  if (entry->state != 0) return 1;
  if (!entry->file) return 0;
  EngFont* font = new EngFont();
  const MWinFontParams& p = entry->params;
  if (p.sheet_size > 0) font->SetSheetSize(p.sheet_size);
  font->SetCreationEffects(&p.effects);
  char chars[256];
  memcpy(chars, p.chars_needed, sizeof(chars));
  // The count is held within the 256-byte table: -5 becomes 0 and 300 becomes 256. At 0 a null
  // table is passed below, which means every code is wanted.
  int count = p.chars_needed_count < 0 ? 0 : (p.chars_needed_count > 256 ? 256 : p.chars_needed_count);
  if (!font->CreateFromFontFile(entry->file, p.has_two_channels, 144, p.point_size, p.min_char, p.max_char,
                                count > 0 ? chars : nullptr, count, p.x_scale, p.y_scale, p.y_offset,
                                p.height_add)) {
    DebugErrorAlt(ENG_FUNC, "Could not create font <%s>", entry->id);
    // The state is still 0 and the file name is kept, so a later CreateGraphicsObjects tries this
    // font again.
    font->Destroy();
    delete font;
    return 0;
  }
  entry->created = font;
  entry->state = 1;
  return 1;
}

char MWinFonts::CreateGraphicsObjects() {
  char ok = 1;
  if (!MWinIsIDEmpty(standard.id)) LoadFont(&standard);
  // A failure does not end the loop, so one bad file does not keep the fonts after it from
  // loading.
  for (MWinFontC* e : user) {
    if (MWinIsIDEmpty(e->id) || !LoadFont(e)) ok = 0;
  }
  loaded = ok;
  return ok;
}

// Only the fonts go. The file names and parameters stay and the state returns to 0, which is what
// lets CreateGraphicsObjects build them again.
void MWinFonts::DestroyGraphicsObjects() {
  auto release = [](MWinFontC* e) {
    if (e->state != 1 || !e->created) return;
    e->created->Destroy();
    delete e->created;
    e->created = nullptr;
    e->state = 0;
  };
  release(&standard);
  for (MWinFontC* e : user) release(e);
  loaded = 0;
}

void MWinFonts::DestroyFonts() {
  // This must come first: the release step skips entries whose state is not 1, so resetting the
  // states before it would leak the created fonts.
  DestroyGraphicsObjects();
  // IDs and styles are kept, so a user font's number still refers to the same entry.
  auto forget = [](MWinFontC* e) {
    free(e->file);
    e->file = nullptr;
    e->borrowed = nullptr;
    e->state = 0;
  };
  forget(&standard);
  for (MWinFontC* e : user) forget(e);
}

// ---- Lookups ----------------------------------------------------------------------------

int MWinFonts::GetFontNumFromID(const char* id) {
  if (MWinAreIDsTheSame(id, MWIN_FONT_DEFAULT)) return -1;
  // Asking for no font is a normal request and returns -2 without logging; only an unknown ID is
  // logged.
  if (MWinIsIDEmpty(id) || MWinAreIDsTheSame(id, MWIN_FONT_NONE)) return -2;
  for (int i = 0; i < static_cast<int>(user.size()); i++) {
    if (MWinAreIDsTheSame(user[i]->id, id)) return i;
  }
  DebugErrorAlt(ENG_FUNC, "Font <%s> does not exist", id);
  return -2;
}

// An entry still waiting for its graphics has state 0 and gives null, so callers must expect null
// even for a valid number.
EngFont* MWinFonts::GetFont(int num) {
  MWinFontC* e = Entry(num);
  if (!e) return nullptr;
  if (e->state == 2) return e->borrowed;
  if (e->state == 1) return e->created;
  return nullptr;
}

EngFont* MWinFonts::GetStandardFont() { return GetFont(-1); }

// The test keeps -1 from reaching GetFont, where it would return the standard font.
EngFont* MWinFonts::GetUserFont(int num) { return num >= 0 ? GetFont(num) : nullptr; }

// `report` silences only the unknown-ID message; an empty ID is logged either way. Null can also
// mean that the font exists but has not been created yet.
EngFont* MWinFonts::GetUserFont(const char* id, char report) {
  if (MWinIsIDEmpty(id)) {
    DebugErrorAlt(ENG_FUNC, "No id specified");
    return nullptr;
  }
  for (int i = 0; i < static_cast<int>(user.size()); i++) {
    if (MWinAreIDsTheSame(user[i]->id, id)) return GetFont(i);
  }
  if (report) DebugErrorAlt(ENG_FUNC, "Font <%s> does not exist", id);
  return nullptr;
}
