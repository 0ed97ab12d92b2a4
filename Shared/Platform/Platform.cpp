/*
 * Looks platform letters up in one fixed table and draws their icons from a shared atlas texture.
 * Validity, name and icon cell all come from the same table entry, so a new letter needs just one
 * new row. PlatformCreateGraphics has to succeed before PlatformDrawIcon shows anything, while the
 * lookups work without the texture.
 */
#include "Platform.h"

#include "EngDebug.h"
#include "EngMath.h"
#include "EngTexture.h"

EngTexture platform_tex("Platform");

namespace {

struct PlatformLetter {
  char letter;
  const char* name;  // null: drawn, but not a platform letter
  int column, row;
};

// Letters are matched by exact case: 'R' and 'r' are different platforms, while 'M' and 'm' share
// a name and an icon.
const PlatformLetter kLetters[] = {
    {'M', "Mac", 0, 0},          {'m', "Mac", 0, 0},     {'W', "PC", 1, 0},          {'I', "iPhone", 2, 0},
    {'P', "iPad", 3, 0},         {'A', "Android", 0, 1}, {'L', "Linux", 1, 1},       {'R', "Windows RT", 2, 1},
    {'S', nullptr, 3, 1},        {'F', "Kindle", 0, 2},  {'r', "Windows Phone", 1, 2}, {'B', "BlackBerry", 2, 2},
    {'b', "PlayBook", 3, 2},
};

const PlatformLetter* FindLetter(char letter) {
  for (const PlatformLetter& entry : kLetters)
    if (entry.letter == letter) return &entry;
  return nullptr;
}

// The part of a cell drawn: its quarter of the texture less 0.01 each side.
const float kCellSize = 0.25f;
const float kCellMargin = 0.01f;

int platform_unknown_messages = 0;

}  // namespace

char PlatformGetCurrentPlatform(char) { return PLATFORM_CURRENT_LETTER; }

char PlatformIsPlatformValid(char letter, char complain) {
  const PlatformLetter* entry = FindLetter(letter);
  if (entry && entry->name) return 1;
  if (complain) DebugErrorAlt(ENG_FUNC, "Invalid platform '%d'.", static_cast<int>(letter));
  return 0;
}

const char* PlatformGetPlatformName(char letter) {
  const PlatformLetter* entry = FindLetter(letter);
  // The result is also null for 'S', which has an entry but no name.
  return entry ? entry->name : nullptr;
}

char PlatformGetIconCell(char letter, int* column, int* row) {
  const PlatformLetter* entry = FindLetter(letter);
  if (!entry) return 0;
  if (column) *column = entry->column;
  if (row) *row = entry->row;
  return 1;
}

char PlatformCreateGraphics() {
  if (platform_tex.IsOk()) return 1;
  // A texture that is not usable is cleared first, so loading can be tried again after a failure.
  platform_tex.Destroy();
  if (!platform_tex.LoadFromPngFile(PLATFORM_ATLAS_FILE, 1, 2)) {
    DebugErrorAlt(ENG_FUNC, "Could not create texture");
    return 0;
  }
  return 1;
}

void PlatformDestroyGraphics() {
  if (platform_tex.IsOk()) platform_tex.Destroy();
}

void PlatformDrawIcon(char letter, Dimension* rect, float alpha) {
  if (!platform_tex.IsOk()) return;
  int column, row;
  if (!PlatformGetIconCell(letter, &column, &row)) {
    if (platform_unknown_messages < PLATFORM_MAX_UNKNOWN_MESSAGES) {
      platform_unknown_messages++;
      DebugErrorAlt(ENG_FUNC, "Unknown platform: %c", letter);
    }
    return;
  }
  if (!rect) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  platform_tex.PositionRatioed(rect);
  platform_tex.SetColour(1.0f, 1.0f, 1.0f, alpha);
  // For 'L' in column 1, row 1, both u and v start at 0.25, and the part drawn runs from 0.26 to
  // 0.49 each way, clear of the neighbouring icons.
  float u = kCellSize * column, v = kCellSize * row;
  platform_tex.DrawPart(u + kCellMargin, v + kCellMargin, u + kCellSize - kCellMargin, v + kCellSize - kCellMargin);
  // The colour stays set on the shared texture, so full opacity is put back for whoever draws with
  // it next.
  if (alpha != 1.0f) platform_tex.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void PlatformResetUnknownMessagesForTests() { platform_unknown_messages = 0; }
