/*
 * Reads, checks, lists and writes puzzle files, hands a puzzle to play and runs the keyboard
 * puzzle editor with its test play. File text is parsed into `cp_loading`, checked, then copied to
 * `puzzle`; from there PuzzleUpdateGridAndNextBallsFromPuzzle fills the grid and the queue of
 * coming balls that play consumes. The editor changes `puzzle` directly, and saving writes that
 * record back. PuzzlesPrepareToStart must succeed before PuzzlesTick has an editor to run. Path
 * functions leave their result in the shared `cp_filename`, which the next path call overwrites.
 */
#include "Puzzles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "DirList.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PrefFolder.h"
#include "SaveGame.h"
#include "Tick.h"

// ---- Records and lists ------------------------------------------------------------------

PuzzleData puzzle;
// Scratch record of a load. A file that fails halfway spoils this one and leaves `puzzle`
// untouched.
PuzzleData cp_loading;

// Sorted by difficulty, level and name once loaded. `puzzle_diff_list` holds indexes into this
// array, so reading the built-in list again calls for PuzzlesUpdateDiffLists.
PuzzleFileEntry puzzle_files[PUZZLE_MAX_FILES];
EngInt32 num_puzzles = 0;
// The player's puzzles, sorted by name; their difficulty and level stay 0 here.
PuzzleFileEntry my_puzzle_files[PUZZLE_MAX_FILES];
EngInt32 num_my_puzzles = 0;
EngInt32 puzzle_diff_num[PUZZLE_NUM_DIFFICULTIES];
EngInt32 puzzle_diff_list[PUZZLE_NUM_DIFFICULTIES][PUZZLE_MAX_FILES];

// Result of PuzzlesSetFilename and PuzzlesSetTestFilename. Use it or copy it before the next path
// call.
char cp_filename[PUZZLE_PATH_SIZE];

// Play's own queue of coming balls, used up from the front. It is separate from
// `puzzle.next_balls_types`, so a test does not eat the list being edited.
EngUInt8 use_next_balls = 0;
EngInt32 num_next_balls = 0;
EngInt8 next_balls_types[PUZZLE_MAX_NEXT_BALLS];

// ---- The editor's state ----------------------------------------------------------------------

EngUInt8 cp_creating_puzzle = 0;
// 0 no test, 1 a test started in the editor, 2 a test started from the puzzle's properties;
// PuzzlesTestingDone goes back accordingly.
EngUInt8 cp_testing_mode = 0;
// 0 edits the grid, 1 edits the list of coming balls; Tab switches.
EngUInt8 cp_mode = 0;
// Starts at column 1 because column 0 is a border column.
EngInt32 cp_cur_x = 1, cp_cur_y = 0;
EngInt32 cp_cur_next_ball = 0;
Vector2d cp_next_balls_pos[PUZZLE_MAX_NEXT_BALLS];
// Which part of the path round the grid a slot lies on (a straight run or a corner); NextModeTick
// picks the arrow keys that move the cursor by it.
EngInt8 cp_next_balls_dir[PUZZLE_MAX_NEXT_BALLS];
char cp_msg_str[PUZZLE_EDITOR_MSG_SIZE];
float cp_show_msg = 0.0f;
float cp_ball_pos_mult = 0.0f;
PuzzleLaunchInfo cp_next_balls_launch_infos[PUZZLE_MAX_NEXT_BALLS];
// Next slot of the launch records: where PuzzlesSaveBallLaunchInfo writes and also where
// PuzzlesGetBallLaunchInfo reads, so it must go back to 0 before a fresh recording.
EngInt32 cp_num_next_balls_launch_infos = 0;

namespace {

char built_in_folder[PUZZLE_PATH_SIZE] = PUZZLE_BUILT_IN_FOLDER;

// The lower bound is tested first, so a value below `min` gives `min` even when `max` is smaller
// still.
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

// A name held in a record of 16 bytes, always terminated.
void CopyName(char* to, const char* from) {
  // `to` must hold PUZZLE_NAME_SIZE bytes. Null gives an empty name, a longer name is cut, and
  // `from` needs no terminator within that size.
  size_t n = from ? strnlen(from, PUZZLE_NAME_SIZE - 1) : 0;
  if (n) memcpy(to, from, n);
  to[n] = 0;
}

bool IsPuzzleExtension(const char* extension) { return extension && strcasecmp(extension, "bpz") == 0; }

// Directory filter: 1 keeps the entry. The letter case of the extension is ignored, so "X.BPZ" is
// listed too.
char PuzzleFileFilter(int, const char* name, const char*, void*) {
  return IsPuzzleExtension(EngMiscGetExtensionFromFilename(name)) ? 1 : 0;
}

// The folder of a type's puzzle files (the player's is made when missing).
const char* PuzzleFolder(GameType type) {
  // Callers copy the returned path into a buffer of their own before making further calls.
  return type == GT_PUZZLE ? built_in_folder : PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1);
}

// Formats "<folder>/<name>.<extension>" into cp_filename; a path that does
// not fit fails (and leaves cp_filename empty) rather than being cut.
char FormatPath(const char* func, const char* folder, const char* name, const char* extension) {
  // snprintf returns the length the whole text needs, so a result of the buffer's size or more
  // means the path was cut.
  int n = snprintf(cp_filename, sizeof(cp_filename), "%s/%s.%s", folder, name, extension);
  if (n < 0 || n >= static_cast<int>(sizeof(cp_filename))) {
    cp_filename[0] = 0;
    DebugErrorAlt(func, "Path too long for puzzle <%s>", name);
    return 0;
  }
  return 1;
}

// The name of an existing file "<name>.<ext>" in the folder whose extension
// is "bpz" spelt in other letter cases, into `found`; folder names are
// case-sensitive here, so a listed "X.BPZ" opens under its own spelling.
bool FindOtherSpelling(const char* folder, const char* name, char* found, size_t size) {
  DirList dir;
  if (!dir.OpenDir(folder, PuzzleFileFilter, nullptr, 0)) return false;
  bool ok = false;
  // The four extra characters are the dot and a three-letter extension: for "X", the entry "X.BPZ"
  // has 1 + 4 = 5. The name itself must match exactly; the filter has already accepted the
  // extension.
  const size_t length = strlen(name);
  if (dir.PrepareToGetFilenamesInDir()) {
    for (;;) {
      const char* entry = dir.GetNextFilenameInDir();
      if (!entry || !*entry) break;
      if (strlen(entry) == length + 4 && strncmp(entry, name, length) == 0 && entry[length] == '.' &&
          strlen(entry + length + 1) < size) {
        // Copies just the extension, for FormatPath to join to the name again.
        snprintf(found, size, "%s", entry + length + 1);
        ok = true;
        break;
      }
    }
    dir.CleanupAfterGettingFilenamesInDir();
  }
  dir.CloseDir();
  return ok;
}

// Each name check reports under the caller's name.
char CheckName(const char* func, const char* name) {
  if (!name || !*name) {
    DebugErrorAlt(func, "No name");
    return 0;
  }
  if (!PuzzlesIsNameOk(name)) {
    DebugErrorAlt(func, "Invalid name");
    return 0;
  }
  return 1;
}

// ---- Reading numbers as "KEY: %d" reads them ------------------------------------------------

// The number after `*p` (leading white space skipped), kept within int32;
// moves *p past it. False when no number is there.
bool ReadNumber(const char** p, int* out) {
  char* end = nullptr;
  errno = 0;
  // Base 10 matters: PuzzlesComposeFile labels rows "08" and "09", which automatic base detection
  // would take for octal. Reading into 64 bits lets a large number be limited instead of wrapping:
  // 3000000000 becomes 2147483647.
  long long value = strtoll(*p, &end, 10);
  if (end == *p) return false;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  *out = static_cast<int>(value);
  *p = end;
  return true;
}

// The number after a key at the line's start.
bool ReadKeyNumber(const char* line, const char* key, int* out) {
  const size_t n = strlen(key);
  // ClassifyLine finds a key anywhere in a line, but the value is read just when the key stands at
  // the start. " WIDTH: 11" with a leading space therefore counts as a width line and changes
  // nothing.
  if (strncmp(line, key, n) != 0) return false;
  const char* p = line + n;
  return ReadNumber(&p, out);
}

// Keeps the low eight bits as a signed value: -1 stays -1, 255 also becomes -1, and 300 becomes
// 44.
EngInt8 LowByte(int value) { return static_cast<EngInt8>(static_cast<EngUInt8>(value & 0xFF)); }

// The values index `kLineKeys`, so both must keep the same order. KEY_NONE is the number of keys
// as well as the answer for a line without one.
enum LineKey {
  KEY_VERSION,
  KEY_TYPE,
  KEY_WIDTH,
  KEY_NUM_BALL_TYPES,
  KEY_USE_NEXT_BALLS,
  KEY_NUM_NEXT_BALLS,
  KEY_SPECIAL_BALL_FREQ,
  KEY_MOVE_DOWN_AMOUNT,
  KEY_REMOVE_UP_AMOUNT,
  KEY_FALL_UP_AMOUNT,
  KEY_ARCADE_LAND_UP_AMOUNT,
  KEY_DIFFICULTY,
  KEY_LEVEL,
  KEY_NEXT_BALLS_TYPES,
  KEY_NONE
};

// Tested in this order: a line is what the first key it holds anywhere says.
const char* const kLineKeys[KEY_NONE] = {
    "VERSION:",         "TYPE:",           "WIDTH:",          "NUM_BALL_TYPES:",        "USE_NEXT_BALLS:",
    "NUM_NEXT_BALLS:",  "SPECIAL_BALL_FREQ:", "MOVE_DOWN_AMOUNT:", "REMOVE_UP_AMOUNT:", "FALL_UP_AMOUNT:",
    "ARCADE_LAND_UP_AMOUNT:", "DIFFICULTY:", "LEVEL:",         "NEXT_BALLS_TYPES:",
};

LineKey ClassifyLine(const char* line) {
  // The colon is part of each key, which keeps similar keys apart: "NUM_BALL_TYPES:" does not
  // contain "TYPE:", since an S stands before its colon.
  for (int k = 0; k < KEY_NONE; k++)
    if (strstr(line, kLineKeys[k])) return static_cast<LineKey>(k);
  return KEY_NONE;
}

// A line for the log: without its line end.
void LogLine(const char* func, const char* line) {
  char text[512];
  snprintf(text, sizeof(text), "%s", line);
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = 0;
  DebugErrorAlt(func, "Invalid line: [%s]", text);
}

// One line of a puzzle file into the scratch record; false when the load
// must fail.
bool ReadPuzzleLine(const char* func, const char* line, float* version) {
  // Fields are stored as they are read, with no range check except for a row's number;
  // CheckLoadedPuzzle judges the finished record, so the order of lines in the file does not
  // matter to it.
  PuzzleData& p = cp_loading;
  const LineKey key = ClassifyLine(line);
  int v = 0;
  // A key line whose value cannot be read leaves its field as it was.
  switch (key) {
    case KEY_VERSION: {
      const size_t n = strlen(kLineKeys[KEY_VERSION]);
      if (strncmp(line, kLineKeys[KEY_VERSION], n) == 0) {
        char* end = nullptr;
        // The end pointer tells a missing number from a real 0, so a bad value leaves the caller's
        // version alone.
        float value = strtof(line + n, &end);
        if (end != line + n) *version = value;
      }
      return true;
    }
    case KEY_TYPE:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.type = static_cast<GameType>(v);
      return true;
    case KEY_WIDTH:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.width = v;
      return true;
    case KEY_NUM_BALL_TYPES:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.num_ball_types = v;
      return true;
    case KEY_USE_NEXT_BALLS:
    case KEY_SPECIAL_BALL_FREQ:
      return true;  // from older files
    case KEY_NUM_NEXT_BALLS:
      // May be out of range or negative for now; CheckLoadedPuzzle refuses such a file before the
      // count is used as a loop limit.
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.num_next_balls = v;
      return true;
    case KEY_MOVE_DOWN_AMOUNT:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.move_down_amount = LowByte(v);
      return true;
    case KEY_REMOVE_UP_AMOUNT:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.remove_up_amount = LowByte(v);
      return true;
    case KEY_FALL_UP_AMOUNT:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.fall_up_amount = LowByte(v);
      return true;
    case KEY_ARCADE_LAND_UP_AMOUNT:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.arcade_land_up_amount = LowByte(v);
      return true;
    case KEY_DIFFICULTY:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.difficulty = LowByte(v);
      return true;
    case KEY_LEVEL:
      if (ReadKeyNumber(line, kLineKeys[key], &v)) p.level = v;
      return true;
    case KEY_NEXT_BALLS_TYPES: {
      // Up to 50 numbers; entries past the last one read keep their value.
      const size_t n = strlen(kLineKeys[key]);
      if (strncmp(line, kLineKeys[key], n) != 0) return true;
      const char* at = line + n;
      // The index is tested before the read, so numbers beyond the list's size are left unread.
      for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS && ReadNumber(&at, &v); i++) p.next_balls_types[i] = LowByte(v);
      return true;
    }
    case KEY_NONE:
      break;
  }

  // Keys are looked for before this test, so "# WIDTH: 5" counts as a width line. It is still
  // harmless, as the key is not at the start.
  if (line[0] == 0 || line[0] == '\n' || line[0] == '#') return true;

  // A grid row: "%d: " and the 22 cells of columns 0..21.
  int values[1 + QUOBE_MAX_GRID_W];
  int count = 0;
  const char* at = line;
  // The row number must be followed directly by its colon, otherwise the count stays at 1 and the
  // line is reported as invalid.
  if (ReadNumber(&at, &values[0])) {
    count = 1;
    if (*at == ':') {
      at++;
      while (count < 1 + QUOBE_MAX_GRID_W && ReadNumber(&at, &values[count])) count++;
    }
  }
  // An incomplete row is logged and skipped, and its cells stay empty. A complete row with a
  // number outside the grid fails the whole load instead. Numbers after the last column are
  // ignored.
  if (count < 1 + QUOBE_MAX_GRID_W) {
    LogLine(func, line);
    return true;
  }
  const int row = values[0];
  if (row < 0 || row >= QUOBE_MAX_GRID_H) {
    DebugErrorAlt(func, "Invalid line num: %d", row);
    return false;
  }
  // Cells are stored column first, while the file lists them row by row.
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++) p.cells[c][row] = LowByte(values[1 + c]);
  return true;
}

// Whether the scratch record may become a puzzle of the type asked for.
bool CheckLoadedPuzzle(const char* func, GameType type, float version, const char* path) {
  const PuzzleData& p = cp_loading;
  // The type is stored in the file, so a puzzle moved between the built-in folder and the player's
  // folder is refused.
  if (p.type != type) {
    DebugErrorAlt(func, "File type:%d  !=  Type: %d", static_cast<int>(p.type), static_cast<int>(type));
    return false;
  }
  // Compared exactly. PuzzlesComposeFile writes the version with two decimals, so the constant
  // must read back unchanged from that text.
  if (version != PUZZLE_FILE_VERSION) {
    DebugErrorAlt(func, "Invalid version [%f] in file <%s> - expecting version [%f]", static_cast<double>(version),
                  path, static_cast<double>(PUZZLE_FILE_VERSION));
    return false;
  }
  // The casts to unsigned turn negatives into large numbers, so one comparison covers both ends:
  // an amount of -1 is tested as 255, a count of -1 as 4294967295.
  bool ok = static_cast<EngUInt8>(p.move_down_amount) <= PUZZLE_MAX_AMOUNT &&
            static_cast<EngUInt8>(p.remove_up_amount) <= PUZZLE_MAX_AMOUNT &&
            static_cast<EngUInt8>(p.fall_up_amount) <= PUZZLE_MAX_AMOUNT &&
            static_cast<EngUInt8>(p.arcade_land_up_amount) <= PUZZLE_MAX_AMOUNT &&
            static_cast<EngUInt32>(p.num_next_balls) <= PUZZLE_MAX_NEXT_BALLS && p.width >= PUZZLE_MIN_WIDTH &&
            p.width <= PUZZLE_MAX_WIDTH && p.num_ball_types >= 1 && p.num_ball_types <= QUOBE_NUM_COLOURS;
  // A coming ball must be a ball type: another value would reach the
  // turret, the drawing and every later saved game.
  for (int i = 0; ok && i < p.num_next_balls; i++)
    ok = p.next_balls_types[i] >= 0 && p.next_balls_types[i] <= BALL_STONE;
  // The loop above stops at the first bad ball and looks at no slot past `num_next_balls`;
  // leftover values there do not fail a file.
  if (!ok) DebugErrorAlt(func, "Error in file <%s>", path);
  return ok;
}

// ---- Writing -----------------------------------------------------------------------------

// Appends formatted text to a buffer of a fixed size; fails once it would
// not fit.
class Composer {
 public:
  Composer(char* buffer, int size) : buffer_(buffer), size_(size) {}
  template <typename T>
  void Add(const char* format, T value) {
    // Failure sticks: after one piece did not fit, later and shorter pieces are dropped too, so
    // the text cannot have a hole in it.
    if (!ok_) return;
    // `format` must hold one conversion that suits the value. An EngInt8 is promoted to int on the
    // way in, which is why "%d" serves for it.
    int n = snprintf(buffer_ + length_, static_cast<size_t>(size_ - length_), format, value);
    // A result equal to the room left is a failure as well, because the terminator needs one byte.
    if (n < 0 || n >= size_ - length_) {
      ok_ = false;
      return;
    }
    length_ += n;
  }
  void Text(const char* text) { Add("%s", text); }
  // 0 after a failure, which PuzzlesSaveToFile treats as an error, so a cut text is not written.
  int Length() const { return ok_ ? length_ : 0; }

 private:
  char* buffer_;
  int size_;
  int length_ = 0;
  bool ok_ = true;
};

// Stores the float's bits lowest byte first whatever the machine's byte order: 1.0f, bits
// 0x3F800000, becomes 00 00 80 3F.
void PutFloat(unsigned char* at, float value) {
  EngUInt32 bits;
  memcpy(&bits, &value, 4);
  for (int i = 0; i < 4; i++) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Reverses PutFloat. memcpy moves the bits between the two types without breaking the aliasing
// rules.
float GetFloat(const unsigned char* at) {
  EngUInt32 bits = 0;
  for (int i = 0; i < 4; i++) bits |= static_cast<EngUInt32>(at[i]) << (8 * i);
  float value;
  memcpy(&value, &bits, 4);
  return value;
}

}  // namespace

// ---- Names and paths -------------------------------------------------------------------------

char PuzzlesIsNameOk(const char* name) {
  // A name becomes part of a path: slash and dot are refused, so it cannot lead to another folder
  // or bring its own extension.
  if (!name || !name[0] || name[0] == ' ') return 0;
  int n = 0;
  for (const char* c = name; *c; c++, n++) {
    // Tested before the character at index n is accepted, so a name of exactly
    // PUZZLE_MAX_NAME_LENGTH characters passes and one more fails.
    if (n >= PUZZLE_MAX_NAME_LENGTH) return 0;
    const unsigned char ch = static_cast<unsigned char>(*c);
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
                    ch == '_' || ch == '-';
    if (!ok) return 0;
  }
  return 1;
}

void PuzzlesSetBuiltInFolder(const char* folder) {
  // Null brings back the default folder. Lists already read are not refreshed by this.
  snprintf(built_in_folder, sizeof(built_in_folder), "%s", folder ? folder : PUZZLE_BUILT_IN_FOLDER);
}

const char* PuzzlesGetBuiltInFolder() { return built_in_folder; }

char PuzzlesSetFilename(GameType type, const char* name, char allow_built_in) {
  if (!CheckName(ENG_FUNC, name)) return 0;
  // Saving and deleting pass 0 for `allow_built_in`, which keeps the built-in puzzles read-only;
  // loading passes 1.
  if (type != GT_MY_PUZZLES && !(type == GT_PUZZLE && allow_built_in)) {
    DebugErrorAlt(ENG_FUNC, "Invalid puzzle type");
    return 0;
  }
  char folder[PUZZLE_PATH_SIZE];
  snprintf(folder, sizeof(folder), "%s", PuzzleFolder(type));
  if (!FormatPath(ENG_FUNC, folder, name, "bpz")) return 0;
  // Success does not mean that the file exists. Without one in either spelling, `cp_filename`
  // keeps the "bpz" path, which is what a first save needs; callers that need the file test for
  // it.
  if (EngFilePathExists_LINUX(cp_filename)) return 1;
  char extension[8];
  // Takes the spelling found on disk, so saving over "X.BPZ" replaces that file rather than adding
  // "X.bpz" beside it.
  if (FindOtherSpelling(folder, name, extension, sizeof(extension))) return FormatPath(ENG_FUNC, folder, name, extension);
  return 1;
}

char PuzzlesSetTestFilename(GameType type, const char* name, char complain) {
  if (!name || !*name) {
    DebugErrorAlt(ENG_FUNC, "No name");
    return 0;
  }
  if (type != GT_MY_PUZZLES) {
    // `complain` silences just the wrong-type message, for callers that try any type; a missing or
    // invalid name is reported either way.
    if (complain) DebugErrorAlt(ENG_FUNC, "Invalid puzzle type");
    return 0;
  }
  if (!CheckName(ENG_FUNC, name)) return 0;
  char folder[PUZZLE_PATH_SIZE];
  snprintf(folder, sizeof(folder), "%s", PrefFolderGetSubFolder(PUZZLE_TESTING_FOLDER, 1));
  return FormatPath(ENG_FUNC, folder, name, "tes");
}

// ---- Reading and writing puzzle files ------------------------------------------------------------

char PuzzlesLoadFromFile(GameType type, const char* name) {
  if (!name || !PuzzlesIsNameOk(name)) {
    DebugErrorAlt(ENG_FUNC, "Invalid name");
    return 0;
  }
  // Fields whose lines are absent stay 0, and the check then decides: without a NUM_BALL_TYPES
  // line the count is 0, below the least allowed 1, and the load fails. Cells start at -1, empty,
  // so a file may leave out rows.
  memset(&cp_loading, 0, sizeof(cp_loading));
  memset(cp_loading.cells, -1, sizeof(cp_loading.cells));
  if (!PuzzlesSetFilename(type, name, 1)) return 0;
  char path[PUZZLE_PATH_SIZE];
  snprintf(path, sizeof(path), "%s", cp_filename);

  EngFile file;
  if (!file.OpenForReading(path, 1, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not open file: <%s>", path);
    return 0;
  }
  float version = 0.0f;
  // At most 510 characters a read; a longer line arrives in pieces.
  char line[511];
  while (file.ReadLine(line, sizeof(line))) {
    if (!ReadPuzzleLine(ENG_FUNC, line, &version)) return 0;
  }
  file.Close();

  if (!CheckLoadedPuzzle(ENG_FUNC, type, version, path)) return 0;
  // The file holds no name of its own: the puzzle is called what its file is called.
  CopyName(cp_loading.name, name);
  // The one place where a load touches the current puzzle, after the checks have passed.
  puzzle = cp_loading;
  return 1;
}

// The keys and their spacing must stay readable by ReadPuzzleLine. Returns the length without the
// terminator, or 0 for bad arguments or a buffer that is too small.
int PuzzlesComposeFile(const PuzzleData* data, char* buffer, int size) {
  if (!data || !buffer || size < 1) return 0;
  const PuzzleData& p = *data;
  Composer out(buffer, size);
  out.Add("VERSION: %.2f\r\n", static_cast<double>(PUZZLE_FILE_VERSION));
  out.Add("TYPE: %d\r\n", static_cast<int>(p.type));
  out.Add("WIDTH: %d\r\n", p.width);
  out.Add("NUM_BALL_TYPES: %d\r\n", p.num_ball_types);
  out.Add("NUM_NEXT_BALLS: %d\r\n", p.num_next_balls);
  out.Text("NEXT_BALLS_TYPES: ");
  // Writes the whole list, including slots past `num_next_balls`; the count line tells how many of
  // them matter.
  for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) out.Add("%d ", p.next_balls_types[i]);
  out.Text("\r\n");
  out.Add("MOVE_DOWN_AMOUNT: %d\r\n", p.move_down_amount);
  out.Add("REMOVE_UP_AMOUNT: %d\r\n", p.remove_up_amount);
  out.Add("FALL_UP_AMOUNT: %d\r\n", p.fall_up_amount);
  out.Add("ARCADE_LAND_UP_AMOUNT: %d\r\n", p.arcade_land_up_amount);
  out.Add("DIFFICULTY: %d\r\n", p.difficulty);
  out.Add("LEVEL: %d\r\n", p.level);
  for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
    out.Add("%02d: ", r);
    for (int c = 0; c < QUOBE_MAX_GRID_W; c++) out.Add("%d ", p.cells[c][r]);
    out.Text("\r\n");
  }
  return out.Length();
}

char PuzzlesSaveToFile() {
  char name[PUZZLE_NAME_SIZE];
  // Works on a terminated copy, so an unterminated name in the record cannot run on.
  CopyName(name, puzzle.name);
  if (!name[0]) {
    DebugErrorAlt(ENG_FUNC, "No puzzle name");
    return 0;
  }
  // Capitalises the record itself before the path is built, so the name in memory and the file's
  // name agree: "Level 1" becomes "LEVEL 1" in both.
  for (char* c = puzzle.name; c < puzzle.name + PUZZLE_NAME_SIZE && *c; c++)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  CopyName(name, puzzle.name);
  if (!PuzzlesSetFilename(puzzle.type, name, 0)) return 0;
  char text[4096];
  const int length = PuzzlesComposeFile(&puzzle, text, sizeof(text));
  // The text is complete in memory before the file is opened, so a compose failure leaves an
  // existing file as it was.
  if (length <= 0 || !EngFileWriteMemoryContentsToFile(cp_filename, 1, text, static_cast<EngUInt32>(length))) {
    DebugErrorAlt(ENG_FUNC, "Could not open for writing: <%s>", cp_filename);
    return 0;
  }
  return 1;
}

char PuzzleDeleteFile(GameType type, const char* name) {
  if (!PuzzlesSetFilename(type, name, 0)) return 0;
  if (!EngFilePathExists_LINUX(cp_filename)) {
    DebugErrorAlt(ENG_FUNC, "File <%s> does not exist", cp_filename);
    return 0;
  }
  if (!EngFileDelete(cp_filename, 1)) return 0;
  // Setting the test path replaces `cp_filename`, so the puzzle file has to be deleted first. A
  // test file that cannot be deleted does not change the result, and the lists keep the name until
  // they are read again.
  if (PuzzlesSetTestFilename(type, name, 0) && EngFilePathExists_LINUX(cp_filename)) EngFileDelete(cp_filename, 1);
  return 1;
}

char PuzzlesReset(GameType type, const char* name) {
  if (type != GT_MY_PUZZLES) {
    DebugErrorAlt(ENG_FUNC, "Invalid type");
    return 0;
  }
  // A missing name gets a default, while a name that is present but invalid is refused.
  if (!name || !*name) name = "Untitled";
  if (!PuzzlesIsNameOk(name)) {
    DebugErrorAlt(ENG_FUNC, "Invalid name");
    return 0;
  }
  CopyName(puzzle.name, name);
  puzzle.type = GT_MY_PUZZLES;
  // Width includes the two border columns: 11 leaves columns 1 to 9 for balls.
  puzzle.width = 11;
  puzzle.num_ball_types = 5;
  puzzle.move_down_amount = 5;
  puzzle.remove_up_amount = 2;
  puzzle.fall_up_amount = 5;
  puzzle.arcade_land_up_amount = 1;
  puzzle.difficulty = 0;
  puzzle.level = 0;
  puzzle.num_next_balls = 1;
  puzzle.next_balls_types[0] = 0;
  memset(puzzle.cells, -1, sizeof(puzzle.cells));
  // Play's queue is set along with the record, so both start with the same single ball.
  num_next_balls = 1;
  next_balls_types[0] = 0;
  return 1;
}

void PuzzlesTurnOff() {
  // The game type becomes the one numbered 0, and play stops taking its balls from the queue.
  memset(&puzzle, 0, sizeof(puzzle));
  use_next_balls = 0;
}

GameType PuzzlesGetCurrentGameType() { return puzzle.type; }

// ---- Lists ----------------------------------------------------------------------------------

void PuzzlesLoadAllPuzzles() {
  PuzzlesLoadPuzzlesType(GT_PUZZLE);
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  // Must follow the built-in list's loading and sorting, as it stores indexes into that list.
  PuzzlesUpdateDiffLists();
}

void PuzzlesLoadPuzzlesType(GameType type) {
  if (type != GT_PUZZLE && type != GT_MY_PUZZLES) {
    DebugErrorAlt(ENG_FUNC, "Invalid type");
    return;
  }
  // Every file read replaces the current puzzle: it comes back at the end.
  const PuzzleData saved = puzzle;
  PuzzleFileEntry* list = type == GT_PUZZLE ? puzzle_files : my_puzzle_files;
  EngInt32& count = type == GT_PUZZLE ? num_puzzles : num_my_puzzles;
  // Cleared before the folder is opened, so a missing folder gives an empty list instead of an old
  // one.
  count = 0;

  char folder[PUZZLE_PATH_SIZE];
  snprintf(folder, sizeof(folder), "%s", PuzzleFolder(type));
  DirList dir;
  if (!dir.OpenDir(folder, PuzzleFileFilter, nullptr, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not open directory <%s>", folder);
  } else {
    if (dir.PrepareToGetFilenamesInDir()) {
      while (count < PUZZLE_MAX_FILES) {
        const char* entry = dir.GetNextFilenameInDir();
        if (!entry || !*entry) break;
        const size_t length = strlen(entry);
        // Four characters are the extension, so names of 1 to 14 characters pass: "ABC.bpz" has 7
        // and gives a name of 3. The longest still fits `base` with its terminator.
        if (length < 5 || length > 18) {
          DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Ignoring invalid puzzle filename: [%s]", entry);
          continue;
        }
        char base[PUZZLE_NAME_SIZE];
        memcpy(base, entry, length - 4);
        base[length - 4] = 0;
        // One name under two spellings of its extension is one puzzle.
        bool listed = false;
        for (int i = 0; i < count && !listed; i++) listed = strcmp(list[i].name, base) == 0;
        if (listed) continue;
        // Loading is also the test of the file: one that fails is left out of the list. For an
        // extension such as "BPZ" this call scans the same folder with a second DirList while the
        // outer scan is under way.
        if (!PuzzlesLoadFromFile(type, base)) continue;
        PuzzleFileEntry& e = list[count++];
        memset(&e, 0, sizeof(e));
        memcpy(e.name, base, strnlen(base, sizeof(e.name) - 1));
        if (type == GT_PUZZLE) {
          // Taken from `puzzle`, which the load just above has filled.
          e.difficulty = puzzle.difficulty;
          e.level = puzzle.level;
        }
      }
      dir.CleanupAfterGettingFilenamesInDir();
    }
    dir.CloseDir();
  }

  if (type == GT_PUZZLE) {
    // The name settles ties, and duplicates were dropped, so the result does not depend on the
    // order the directory gives.
    std::sort(list, list + count, [](const PuzzleFileEntry& a, const PuzzleFileEntry& b) {
      if (a.difficulty != b.difficulty) return a.difficulty < b.difficulty;
      if (a.level != b.level) return a.level < b.level;
      return strcmp(a.name, b.name) < 0;
    });
    if (count == 0) DebugErrorAlt(ENG_FUNC, "No puzzles found in dir <%s>", folder);
  } else {
    std::sort(list, list + count,
              [](const PuzzleFileEntry& a, const PuzzleFileEntry& b) { return strcmp(a.name, b.name) < 0; });
  }
  // Puts back the puzzle that was current before the files were read; the editor relies on this
  // when it refreshes the list.
  puzzle = saved;
}

void PuzzlesUpdateDiffLists() {
  // Walks the sorted array in order, so each difficulty's list stays sorted by level and name. A
  // puzzle with a difficulty outside the range appears in no list.
  for (int d = 0; d < PUZZLE_NUM_DIFFICULTIES; d++) {
    puzzle_diff_num[d] = 0;
    for (int i = 0; i < num_puzzles && i < PUZZLE_MAX_FILES; i++)
      if (puzzle_files[i].difficulty == d) puzzle_diff_list[d][puzzle_diff_num[d]++] = i;
  }
}

int PuzzlesDiffListCount(int difficulty) {
  if (difficulty < 0 || difficulty >= PUZZLE_NUM_DIFFICULTIES) return 0;
  return puzzle_diff_num[difficulty];
}

const char* PuzzlesDiffListName(int difficulty, int index) {
  if (index < 0 || index >= PuzzlesDiffListCount(difficulty)) return nullptr;
  const int at = puzzle_diff_list[difficulty][index];
  // Guards against indexes left from a longer list, when the built-in puzzles were read again
  // without PuzzlesUpdateDiffLists.
  if (at < 0 || at >= num_puzzles) return nullptr;
  return puzzle_files[at].name;
}

// ---- Play ---------------------------------------------------------------------------------------

void PuzzleUpdateGridAndNextBallsFromPuzzle(char map_colours) {
  // Mapping through `ball_type_num` is left out during a test, so the balls keep the colour
  // numbers the editor gave them.
  const bool map = map_colours && !cp_testing_mode;
  const int colours = puzzle.num_ball_types;
  auto mapped = [map](int type) { return map ? ball_type_num[type] : static_cast<EngInt8>(type); };

  for (int c = 0; c < QUOBE_MAX_GRID_W; c++) {
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
      GridCell& cell = grid[c][r];
      const int value = puzzle.cells[c][r];
      // With a width of 11, column 0 and the columns from 10 on are emptied whatever the record
      // says.
      const bool border = c == 0 || c >= puzzle.width - 1;
      // A colour counts only below the puzzle's number of ball types: with 5 types, a 6 in a cell
      // gives an empty cell. This test also keeps `mapped` within the colours.
      const bool colour = value >= 0 && value < colours && value < QUOBE_NUM_COLOURS;
      if (border || !(colour || value == BALL_WILDCARD || value == BALL_STONE)) {
        cell.type = BALL_NONE;
        cell.start_layout = 0;
        continue;
      }
      cell.type = static_cast<EngUInt8>(colour ? mapped(value) : value);
      // Marks a ball that belongs to the puzzle's layout, as the editor does when it places one.
      cell.start_layout = 1;
    }
  }

  use_next_balls = 1;
  // The record's list is copied, not shared, so balls taken during play can be restored by calling
  // this again.
  num_next_balls = Clamp(puzzle.num_next_balls, 0, PUZZLE_MAX_NEXT_BALLS);
  for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
    const int value = puzzle.next_balls_types[i];
    const bool colour = value >= 0 && value < colours && value < QUOBE_NUM_COLOURS;
    next_balls_types[i] = colour ? mapped(value) : static_cast<EngInt8>(value);
  }
  // Balls still on the move belong to the grid that was just replaced.
  num_moving_balls = 0;
  num_removing_balls = 0;
  num_falling_balls = 0;
}

EngInt8 PuzzlesGetNextBallType(char remove, char complain) {
  // The first ball is returned, and `remove` tells whether it also leaves the queue: from {3, 1,
  // 4} the answer is 3 and {1, 4} remains. An empty queue gives BALL_NONE_INT8.
  num_next_balls = Clamp(num_next_balls, 0, PUZZLE_MAX_NEXT_BALLS);
  if (num_next_balls == 0) {
    if (complain) DebugErrorAlt(ENG_FUNC, "No next balls");
    return BALL_NONE_INT8;
  }
  const EngInt8 type = next_balls_types[0];
  if (remove) {
    for (int i = 0; i + 1 < num_next_balls; i++) next_balls_types[i] = next_balls_types[i + 1];
    num_next_balls--;
  }
  return type;
}

EngInt8 PuzzlesGetNextBallTypeAt(int index) {
  // Looks without removing; index 0 is the ball PuzzlesGetNextBallType would return.
  if (index < 0 || index >= num_next_balls || index >= PUZZLE_MAX_NEXT_BALLS) return BALL_NONE_INT8;
  return next_balls_types[index];
}

char PuzzlesUsingNextBalls() { return use_next_balls ? 1 : 0; }
int PuzzlesNumNextBalls() { return num_next_balls; }

// ---- The editor -------------------------------------------------------------------------------

namespace {

const int kKeyDelete = 8;
const int kKeyTab = 9;
const int kKeyEscape = 27;
const int kKeyDeleteForward = 127;
const int kKeyLeft = 244;
const int kKeyRight = 245;
const int kKeyUp = 246;
const int kKeyDown = 247;

// What the keys of a tick ask for besides a ball type.
const int kNoBall = -1;
const int kErase = -2;

const char* const kTouchMessage = "BALL MUST BE TOUCHING ANOTHER BALL OR IN THE TOP ROW";

// State 1 does not count as held yet; a key acts from state 2 upwards.
bool Held(int key) { return eng_key_down[key] >= 2; }

// A key that acts once per press: its state goes back to 0.
bool Take(int key) {
  if (!Held(key)) return false;
  eng_key_down[key] = 0;
  return true;
}

// The ball key of this tick.
int BallKey() {
  // Later tests win when several keys are down: with 3 and S held, the ball is first 2 and ends as
  // BALL_STONE. Digit 1 stands for type 0, and digit 0 for type 9.
  int ball = kNoBall;
  for (int d = 1; d <= 9; d++)
    if (Held('0' + d)) ball = d - 1;
  if (Held('0')) ball = 9;
  if (Held(kKeyDelete) || Held(kKeyDeleteForward)) ball = kErase;
  if (Held('W')) ball = BALL_WILDCARD;
  if (Held('E')) ball = BALL_EXPLODING;
  if (Held('S')) ball = BALL_STONE;
  // Digits, W, E and S act once per press; erase repeats while held in grid
  // mode only.
  for (int key = '0'; key <= '9'; key++) Take(key);
  Take('W');
  Take('E');
  Take('S');
  // In the list an erase pulls the later balls up to the cursor, so a held key would empty the
  // list slot by slot.
  if (cp_mode != 0) {
    Take(kKeyDelete);
    Take(kKeyDeleteForward);
  }
  return ball;
}

// With 5 ball types, the keys 1 to 5 give colours 0 to 4 and the digit 6 does nothing.
bool IsColourKey(int ball) { return ball >= 0 && ball < QUOBE_NUM_COLOURS && ball < puzzle.num_ball_types; }

void ShowMessage(const char* text) {
  snprintf(cp_msg_str, sizeof(cp_msg_str), "%s", text);
  cp_show_msg = 1.0f;
}

void GridModeTick(int ball) {
  if (Take(kKeyLeft)) cp_cur_x--;
  if (Take(kKeyRight)) cp_cur_x++;
  if (Take(kKeyUp)) cp_cur_y--;
  if (Take(kKeyDown)) cp_cur_y++;
  // Keeps the cursor off both border columns: a grid 11 wide allows 1 to 9. The inner max keeps
  // the upper bound from falling below 1.
  cp_cur_x = Clamp(cp_cur_x, 1, std::max(1, grid_w - 2));
  cp_cur_y = Clamp(cp_cur_y, 0, grid_h - 2);
  GridCell& cell = grid[cp_cur_x][cp_cur_y];

  // The cell shown and the record saved are separate copies, so both are changed here and below
  // when a ball is placed. Erasing comes before the contact test, as an empty cell needs no
  // neighbour.
  if (ball == kErase) {
    cell.type = BALL_NONE;
    cell.start_layout = 0;
    puzzle.cells[cp_cur_x][cp_cur_y] = -1;
    return;
  }
  // An exploding ball is accepted in the list of coming balls but not in the grid.
  if (!IsColourKey(ball) && ball != BALL_WILDCARD && ball != BALL_STONE) return;
  if (!TickIsGridSpaceConnected(cp_cur_x, cp_cur_y)) {
    ShowMessage(kTouchMessage);
    return;
  }
  cell.type = static_cast<EngUInt8>(ball);
  cell.start_layout = 1;
  puzzle.cells[cp_cur_x][cp_cur_y] = static_cast<EngInt8>(ball);
}

void NextModeTick(int ball) {
  int cur = Clamp(cp_cur_next_ball, 0, PUZZLE_MAX_NEXT_BALLS - 1);
  // All four arrows are taken at once, so a press that means nothing on the current part of the
  // path is used up and not kept for later.
  const bool left = Take(kKeyLeft), right = Take(kKeyRight), up = Take(kKeyUp), down = Take(kKeyDown);
  // Along the run the cursor stands on, then at the slot it reached.
  switch (cp_next_balls_dir[cur]) {
    case CP_SLOT_BOTTOM:
      cur += (left ? 1 : 0) - (right ? 1 : 0);
      break;
    case CP_SLOT_LEFT:
      cur += (up ? 1 : 0) - (down ? 1 : 0);
      break;
    default:
      break;
  }
  cur = Clamp(cur, 0, PUZZLE_MAX_NEXT_BALLS - 1);
  // Corners join two runs: at the bottom left, up goes on and right goes back; at the top left,
  // right goes on and down goes back. Looking at the slot just reached lets left and up pressed
  // together turn the corner in one tick.
  switch (cp_next_balls_dir[cur]) {
    case CP_SLOT_BOTTOM_LEFT:
      cur += (up ? 1 : 0) - (right ? 1 : 0);
      break;
    case CP_SLOT_TOP_LEFT:
      cur += (right ? 1 : 0) - (down ? 1 : 0);
      break;
    case CP_SLOT_TOP:
      cur += (right ? 1 : 0) - (left ? 1 : 0);
      break;
    default:
      break;
  }
  int count = Clamp(puzzle.num_next_balls, 0, PUZZLE_MAX_NEXT_BALLS);
  // The cursor may go one slot past the last ball, the free slot where new balls are appended,
  // unless the list is full.
  cur = Clamp(std::min(cur, count), 0, PUZZLE_MAX_NEXT_BALLS - 1);

  EngInt8* balls = puzzle.next_balls_types;
  if (ball == kErase) {
    if (cur < count) {
      // Closes the gap. With {1, 2, 3} and the cursor on the 3, the list becomes {1, 2} and the
      // cursor moves back to the 2. On the free slot an erase does nothing.
      for (int i = cur; i + 1 < count; i++) balls[i] = balls[i + 1];
      count--;
      if (cur >= count) cur = std::max(0, count - 1);
    }
  } else if (IsColourKey(ball) || ball == BALL_WILDCARD || ball == BALL_EXPLODING || ball == BALL_STONE) {
    // Remembered before the count changes. On the free slot the cursor moves on after the ball, so
    // a row of balls can be typed; elsewhere it stays on the inserted ball.
    const bool on_free_slot = cur == count;
    if (count < PUZZLE_MAX_NEXT_BALLS) {
      // Runs from the end so that no ball is overwritten: inserting 4 at index 1 of {1, 2} gives
      // {1, 4, 2}. In a full list nothing moves and the ball under the cursor is replaced.
      for (int i = count; i > cur; i--) balls[i] = balls[i - 1];
      count++;
    }
    balls[cur] = static_cast<EngInt8>(ball);
    if (on_free_slot) cur = std::min(cur + 1, PUZZLE_MAX_NEXT_BALLS - 1);
  }
  puzzle.num_next_balls = count;
  cp_cur_next_ball = cur;
}

// Escape: both files written, the list read again, the menus entered at the
// puzzle's properties.
void LeaveEditor() {
  // This save comes first because it capitalises `puzzle.name`, from which the test file's path is
  // then built.
  PuzzlesSaveToFile();
  PuzzlesSaveTestFile();
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  game_seams.SoundStopGameSounds(1);
  cp_creating_puzzle = 0;
  game_seams.PuzzlesDestroyGraphics();
  // PuzzlesDoneCB, handed over here, calls PuzzlesDestroyGraphics again, so that seam has to bear
  // a second call.
  game_seams.GameEnterMenus('CPPR', PuzzlesDoneCB, 0);
}

// The grid as the editor shows it: at the top, full size, not rolling.
void StillGrid() {
  grid_scale = 1.0f;
  grid_pos = 0.0f;
  grid_roll = 0.0f;
  grid_rollback = 0;
}

}  // namespace

char PuzzlesCreatingPuzzle() { return cp_creating_puzzle ? 1 : 0; }
char PuzzlesTestingMode() { return cp_testing_mode ? 1 : 0; }

void PuzzlesLayoutNextBallSlots() {
  // The slots start near the middle of the bottom and run left, then up the left side, then right
  // along the top. With `ball_size` 0.1 and `grid_aspect` 1, `left_end` is -0.88; x goes 0.05,
  // -0.05 and so on, and slot 10 at -0.95 is the first corner.
  const float b = ball_size;
  float x = 0.5f * b;
  float y = next_balls_list_ypos;
  const float left_end = -0.98f / grid_aspect + b;
  int run = CP_SLOT_BOTTOM;
  for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
    EngInt8 dir = static_cast<EngInt8>(run);
    if (run == CP_SLOT_BOTTOM && x <= left_end) {
      dir = CP_SLOT_BOTTOM_LEFT;
      run = CP_SLOT_LEFT;
    } else if (run == CP_SLOT_LEFT && y < -0.9f) {
      dir = CP_SLOT_TOP_LEFT;
      run = CP_SLOT_TOP;
    }
    // The corner keeps its own direction value, but `run` has already changed, so the step below
    // leads away along the next side.
    cp_next_balls_pos[i] = {x, y};
    cp_next_balls_dir[i] = dir;
    if (run == CP_SLOT_BOTTOM)
      x -= b;
    else if (run == CP_SLOT_LEFT)
      y -= b;
    else
      x += b;
  }
}

char PuzzlesPrepareToStart() {
  if (puzzle.type != GT_MY_PUZZLES) {
    DebugErrorAlt(ENG_FUNC, "Invalid type");
    return 0;
  }
  // Set before the cursor is limited, since its bounds come from the grid's size.
  grid_w = Clamp(puzzle.width, PUZZLE_MIN_WIDTH, PUZZLE_MAX_WIDTH);
  grid_h = QUOBE_MAX_GRID_H;
  // The cursor keeps its place from one use to the next, inside the grid
  // and never on a border column or the bottom row.
  cp_cur_x = Clamp(cp_cur_x, 1, grid_w - 2);
  cp_cur_y = Clamp(cp_cur_y, 0, grid_h - 2);
  if (cp_cur_next_ball >= puzzle.num_next_balls) cp_cur_next_ball = puzzle.num_next_balls - 1;
  // Also covers an empty list, where the line above gives -1.
  if (cp_cur_next_ball < 0) cp_cur_next_ball = 0;
  if (cp_cur_next_ball >= PUZZLE_MAX_NEXT_BALLS) cp_cur_next_ball = PUZZLE_MAX_NEXT_BALLS - 1;

  // The grid's geometry and the frame's layout.
  QuobeInitGrid();
  // Follows QuobeInitGrid because the slots are placed by the ball size and the grid's aspect.
  PuzzlesLayoutNextBallSlots();
  // Colours are not mapped in the editor, so what is shown matches the number keys and the saved
  // cells.
  PuzzleUpdateGridAndNextBallsFromPuzzle(0);

  game_seams.PuzzlesLoadBottomTexture();
  float panel_x = 0.0f, panel_w = 640.0f;
  game_seams.BordersGetBottomPanel(&panel_x, &panel_w);
  cp_ball_pos_mult = panel_w / (grid_aspect * 3150.0f);
  StillGrid();

  // The result is ignored: missing or unreadable launch records do not keep the editor from
  // opening.
  PuzzlesLoadTestFile();
  cp_creating_puzzle = 1;
  cp_mode = 0;
  return 1;
}

void PuzzlesTick() {
  // During a test the keys belong to play, and with the toolkit on they belong to the menus.
  if (QuobeToolkitIsOn() || cp_testing_mode) return;
  // While the menus are being entered or left, Take is not reached, so Escape keeps its state.
  if (!game_seams.GameIsGameEnteringOrLeavingMenus() && Take(kKeyEscape)) {
    LeaveEditor();
    return;
  }
  game_seams.BordersTick(0);
  if (Take('T')) {
    PuzzlesStartTest(0);
    return;
  }
  // Comes before BallKey, which uses the mode to decide whether an erase key may repeat.
  if (Take(kKeyTab)) cp_mode = cp_mode ? 0 : 1;
  const int ball = BallKey();
  if (cp_mode == 0)
    GridModeTick(ball);
  else
    NextModeTick(ball);
}

void PuzzlesStartTest(char from_properties) {
  game_over = 0;
  cp_creating_puzzle = 0;
  // Set before the level starts, so that filling the grid from the puzzle leaves the colours
  // unmapped from here on.
  cp_testing_mode = from_properties ? 2 : 1;
  PuzzlesSaveToFile();
  PuzzlesLoadPuzzlesType(GT_MY_PUZZLES);
  PuzzlesUpdateDiffLists();
  LevelsTurnOff();
  game_type = puzzle.type;
  play_game_type = PLAY_STEPWISE;
  LevelsNewLevel(0);
  // The test's first launch goes to slot 0 again. Older records stay in the array until they are
  // overwritten.
  cp_num_next_balls_launch_infos = 0;
  SaveGameResetForNewGame();
}

void PuzzlesStartTestFromMWin() {
  // No editor is open in this case, so the grid and its graphics are prepared first; a puzzle that
  // is not the player's starts no test.
  if (PuzzlesPrepareToStart()) PuzzlesStartTest(1);
}

void PuzzlesTestingDone() {
  if (!cp_testing_mode) return;
  game_seams.SoundStopGameSounds(1);
  game_seams.EffectsStopSpecialBallEffects();
  sound_rolling_on = 0;
  // Read before the mode is cleared two lines on, where the difference between 1 and 2 is lost.
  const bool from_properties = cp_testing_mode == 2;
  cp_testing_mode = 0;
  cp_creating_puzzle = 1;
  LevelsTurnOff();
  // Play has changed the grid and used up the queue; both are built again from `puzzle`, which
  // still holds the edited layout.
  PuzzleUpdateGridAndNextBallsFromPuzzle(0);
  StillGrid();
  // The test came from the menus, so it returns there; on the way LeaveEditor also writes the
  // launches just recorded.
  if (from_properties) LeaveEditor();
}

void PuzzlesSaveBallLaunchInfo() {
  const int i = cp_num_next_balls_launch_infos;
  // One record for each coming ball of the puzzle: with 3 balls, slots 0 to 2 are filled and a
  // fourth launch is not recorded.
  if (i < 0 || i >= puzzle.num_next_balls || i >= PUZZLE_MAX_NEXT_BALLS) return;
  PuzzleLaunchInfo& info = cp_next_balls_launch_infos[i];
  info.x = turret_ball_pos.x;
  info.y = turret_ball_pos.y;
  info.z = turret_ball_pos.z;
  info.angle = turret_zrot;
  info.recorded = 1;
  cp_num_next_balls_launch_infos = i + 1;
}

char PuzzlesGetBallLaunchInfo(char query_only) {
  // Replays the records in the order they were made. A query leaves the position alone; otherwise
  // each call turns the turret and moves on to the next record. 0 means that no usable record is
  // left.
  const int i = cp_num_next_balls_launch_infos;
  if (i < 0 || i >= PUZZLE_MAX_NEXT_BALLS) return 0;
  const PuzzleLaunchInfo& info = cp_next_balls_launch_infos[i];
  // Records come from a file: an angle that is no number is no record.
  if (!info.recorded || !std::isfinite(info.angle)) return 0;
  if (query_only) return 1;
  // The angle kept within the turret's range, the ball where that angle
  // puts it (never the stored position).
  QuobeSetTurretRot(info.angle, 0, 0);
  cp_num_next_balls_launch_infos = i + 1;
  return 1;
}

void PuzzlesDoneCB() {
  cp_creating_puzzle = 0;
  game_seams.PuzzlesDestroyGraphics();
}

char PuzzlesSaveTestFile() {
  char name[PUZZLE_NAME_SIZE];
  CopyName(name, puzzle.name);
  if (!PuzzlesSetTestFilename(puzzle.type, name, 1)) return 0;
  // Zeroed first, so the three bytes after each `recorded` are written as 0.
  unsigned char bytes[PUZZLE_TEST_FILE_SIZE] = {};
  PutFloat(bytes, PUZZLE_FILE_VERSION);
  for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
    const PuzzleLaunchInfo& info = cp_next_balls_launch_infos[i];
    // After the 4-byte version come records of 20 bytes: four floats, the flag and three spare
    // bytes. Record 2 starts at 4 + 40 = 44. PuzzlesLoadTestFile reads the same layout.
    unsigned char* at = bytes + 4 + 20 * i;
    PutFloat(at, info.x);
    PutFloat(at + 4, info.y);
    PutFloat(at + 8, info.z);
    PutFloat(at + 12, info.angle);
    at[16] = info.recorded;
  }
  if (!EngFileWriteMemoryContentsToFile(cp_filename, 0, bytes, sizeof(bytes))) {
    DebugErrorAlt(ENG_FUNC, "Could not create testing file <%s>", cp_filename);
    return 0;
  }
  return 1;
}

char PuzzlesLoadTestFile() {
  char name[PUZZLE_NAME_SIZE];
  CopyName(name, puzzle.name);
  // A puzzle type without test files is no error here; 0 is kept for a file that exists but cannot
  // be read.
  if (!PuzzlesSetTestFilename(puzzle.type, name, 0)) return 1;
  // Without a test file the records in memory stay as they are.
  if (!EngFilePathExists_LINUX(cp_filename)) return 1;
  EngFile file;
  if (!file.OpenForReading(cp_filename, 0, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not open testing file <%s>", cp_filename);
    return 0;
  }
  unsigned char bytes[20];
  if (file.FRead(bytes, 4) != 4) {
    DebugErrorAlt(ENG_FUNC, "Problem reading version from file");
    return 0;
  }
  // A file of another version is passed over without a message, and the records in memory stay.
  if (GetFloat(bytes) != PUZZLE_FILE_VERSION) return 1;
  for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
    // Records are stored one by one, so a file that ends early has already replaced those before
    // the break.
    if (file.FRead(bytes, 20) != 20) {
      DebugErrorAlt(ENG_FUNC, "Problem reading file");
      return 0;
    }
    PuzzleLaunchInfo& info = cp_next_balls_launch_infos[i];
    info.x = GetFloat(bytes);
    info.y = GetFloat(bytes + 4);
    info.z = GetFloat(bytes + 8);
    info.angle = GetFloat(bytes + 12);
    info.recorded = bytes[16];
    memset(info.padding, 0, sizeof(info.padding));
  }
  return 1;
}

// ---- A saved game's share --------------------------------------------------------------------

static_assert(SAVE_GAME_NUM_NEXT_BALLS == PUZZLE_MAX_NEXT_BALLS && SAVE_GAME_NUM_LAUNCHES == PUZZLE_MAX_NEXT_BALLS,
              "a saved game keeps the whole list and every launch");

// Takes play's queue and the launch records with their position. The puzzle record itself is not
// part of this state.
void PuzzlesGetSaveGameState(SaveGamePuzzleState* state) {
  state->creating_puzzle = cp_creating_puzzle;
  state->testing_mode = cp_testing_mode;
  state->use_next_balls = use_next_balls;
  state->num_next_balls = num_next_balls;
  memcpy(state->next_balls, next_balls_types, sizeof(state->next_balls));
  for (int i = 0; i < SAVE_GAME_NUM_LAUNCHES; i++) {
    const PuzzleLaunchInfo& from = cp_next_balls_launch_infos[i];
    SaveGameLaunch& to = state->launches[i];
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.angle = from.angle;
    to.recorded = from.recorded;
  }
  state->next_launch = cp_num_next_balls_launch_infos;
}

void PuzzlesSetSaveGameState(const SaveGamePuzzleState* state) {
  cp_creating_puzzle = state->creating_puzzle;
  cp_testing_mode = state->testing_mode;
  use_next_balls = state->use_next_balls;
  // The count comes from a saved game and later limits loops and indexes, so it is brought into
  // range: -3 becomes 0.
  num_next_balls = std::min(std::max(state->num_next_balls, 0), PUZZLE_MAX_NEXT_BALLS);
  memcpy(next_balls_types, state->next_balls, sizeof(next_balls_types));
  for (int i = 0; i < SAVE_GAME_NUM_LAUNCHES; i++) {
    const SaveGameLaunch& from = state->launches[i];
    PuzzleLaunchInfo& to = cp_next_balls_launch_infos[i];
    // Clears the padding too, which the field-by-field copy below would leave as it was.
    memset(&to, 0, sizeof(to));
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.angle = from.angle;
    to.recorded = from.recorded;
  }
  // May equal the list's size, which means that no launch is left; both launch functions test for
  // that before using it as an index.
  cp_num_next_balls_launch_infos = std::min(std::max(state->next_launch, 0), PUZZLE_MAX_NEXT_BALLS);
}
