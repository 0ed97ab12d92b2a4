// Puzzles: the puzzle being played, edited or sent (one record, `puzzle`),
// its text file ".bpz" (reader and writer), the two puzzle folders (the
// built-in puzzles of the Puzzle game type among the resources, the
// player's own puzzles of the My Puzzles type in the data folder), the lists
// of puzzle files with their sort orders and the lists by difficulty that
// give the Puzzle game type its levels, the test file ".tes" that keeps the
// launches recorded while a puzzle is test-played, deletion, and putting a
// puzzle's layout and coming balls onto the play grid.
//
// Also the puzzle editor's rules: it builds a My Puzzles puzzle on the play
// field itself (a cursor over the grid or along the list of coming balls,
// keys that place, change and remove balls) and test-plays it with two
// extra keys (undo the last shot, repeat a shot recorded in an earlier test
// run). Its drawing and help page are in PuzzlesRender.
//
// A puzzle fixes the grid's width, its colours, the start layout, the fixed
// sequence of balls the turret receives and how far the grid moves for each
// landing, removal and drop. The saved game stores the record whole, so its
// layout is fixed (404 bytes).
//
// Puzzle files come from outside: the reader is lenient but every value that
// reaches play is range-checked, and a name never reaches a path before
// PuzzlesIsNameOk accepted it. Files are written whole to a temporary file
// and renamed over the old one.
//
// Main thread only.
#ifndef PUZZLES_H
#define PUZZLES_H

#include <cstddef>

#include "EngMath.h"
#include "EngTypes.h"
#include "Quobe.h"

#define PUZZLE_NAME_SIZE 16
// The longest name a puzzle can be given (and so the longest base name of a
// puzzle file that is listed).
#define PUZZLE_MAX_NAME_LENGTH 14
#define PUZZLE_MAX_NEXT_BALLS 50
// A puzzle's amounts run 0..29 (tenths of a ball radius).
#define PUZZLE_MAX_AMOUNT 29
#define PUZZLE_MIN_WIDTH 7
#define PUZZLE_MAX_WIDTH 22
// Lists hold at most this many puzzles each.
#define PUZZLE_MAX_FILES 100
#define PUZZLE_NUM_DIFFICULTIES 3
#define PUZZLE_FILE_VERSION 2.0f
// The test file: a float version and 50 launch records of 20 bytes.
#define PUZZLE_TEST_FILE_SIZE 1004
#define PUZZLE_PATH_SIZE 1024
// Where the built-in puzzles are, from the working folder (the resources).
#define PUZZLE_BUILT_IN_FOLDER "../Resources/Puzzles"
#define PUZZLE_MY_PUZZLES_FOLDER "MyPuzzles"
#define PUZZLE_TESTING_FOLDER "MyPuzzlesTesting"

struct PuzzleData {
  char name[PUZZLE_NAME_SIZE];                        // 1 to 15 characters, the base name of its file
  GameType type;                                      // GT_PUZZLE (built in) or GT_MY_PUZZLES
  EngInt32 num_next_balls;                            // valid entries of next_balls_types, 0..50
  EngInt8 next_balls_types[PUZZLE_MAX_NEXT_BALLS];    // the turret's balls in order
  EngInt32 width;                                     // grid width with the two empty border columns, 7..22
  EngInt32 num_ball_types;                            // colours in use, 1..10
  EngInt8 difficulty;                                 // built in: the difficulty list it belongs to, 0..2
  EngInt32 level;                                     // built in: sort key inside its list; My Puzzles: suggested level
  EngInt8 cells[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];  // start layout, column-major; -1 empty
  EngInt8 move_down_amount;                           // advance per landing
  EngInt8 remove_up_amount;                           // climb-back per removal
  EngInt8 fall_up_amount;                             // climb-back per dropped ball
  EngInt8 arcade_land_up_amount;                      // stored, not used in play
};

static_assert(sizeof(PuzzleData) == 404, "PuzzleData is 404 bytes");
static_assert(offsetof(PuzzleData, type) == 16, "");
static_assert(offsetof(PuzzleData, num_next_balls) == 20, "");
static_assert(offsetof(PuzzleData, next_balls_types) == 24, "");
static_assert(offsetof(PuzzleData, width) == 76, "");
static_assert(offsetof(PuzzleData, num_ball_types) == 80, "");
static_assert(offsetof(PuzzleData, difficulty) == 84, "");
static_assert(offsetof(PuzzleData, level) == 88, "");
static_assert(offsetof(PuzzleData, cells) == 92, "");
static_assert(offsetof(PuzzleData, move_down_amount) == 400, "");
static_assert(offsetof(PuzzleData, arcade_land_up_amount) == 403, "");

// One launch of a test run, recorded to be replayed in a later run.
struct PuzzleLaunchInfo {
  float x, y, z;  // the turret ball's position
  float angle;    // the turret's angle (as turret_zrot)
  EngUInt8 recorded;
  EngUInt8 padding[3];
};

static_assert(sizeof(PuzzleLaunchInfo) == 20, "PuzzleLaunchInfo is 20 bytes");

// One entry of a list of puzzle files.
struct PuzzleFileEntry {
  char name[PUZZLE_NAME_SIZE - 1];  // the file's base name
  EngInt8 difficulty;               // built in: from the file; My Puzzles: 0
  EngInt32 level;                   // built in: from the file; My Puzzles: 0
};

// ---- Records and lists --------------------------------------------------------------

// The current puzzle, and the scratch record a file is read into.
extern PuzzleData puzzle;
extern PuzzleData cp_loading;

// The built-in puzzles and the player's, each sorted.
extern PuzzleFileEntry puzzle_files[PUZZLE_MAX_FILES];
extern EngInt32 num_puzzles;
extern PuzzleFileEntry my_puzzle_files[PUZZLE_MAX_FILES];
extern EngInt32 num_my_puzzles;
// By difficulty: how many built-in puzzles, and their places in puzzle_files.
extern EngInt32 puzzle_diff_num[PUZZLE_NUM_DIFFICULTIES];
extern EngInt32 puzzle_diff_list[PUZZLE_NUM_DIFFICULTIES][PUZZLE_MAX_FILES];

// The path that the last file-name call formatted.
extern char cp_filename[PUZZLE_PATH_SIZE];

// The turret's coming balls while it takes them from the puzzle's list.
extern EngUInt8 use_next_balls;
extern EngInt32 num_next_balls;
extern EngInt8 next_balls_types[PUZZLE_MAX_NEXT_BALLS];

// ---- Puzzle names, paths and files ------------------------------------------------------

// 1 when `name` can be a puzzle's name: 1 to 14 characters of ASCII letters,
// digits, blank, '_' and '-', not starting with a blank. Checked before any
// path is built from a name.
char PuzzlesIsNameOk(const char* name);

// Points the built-in puzzles' folder elsewhere (tools and tests); null
// puts back PUZZLE_BUILT_IN_FOLDER.
void PuzzlesSetBuiltInFolder(const char* folder);
const char* PuzzlesGetBuiltInFolder();

// Formats the ".bpz" path of a puzzle into cp_filename: My Puzzles always,
// Puzzle only when allow_built_in is set. 1, or 0 with "No name", "Invalid
// name", "Invalid puzzle type" or a path too long (never cut).
char PuzzlesSetFilename(GameType type, const char* name, char allow_built_in);
// Formats the ".tes" path (My Puzzles only) into cp_filename; another type
// gives 0, logged only with complain.
char PuzzlesSetTestFilename(GameType type, const char* name, char complain);

// Reads the named puzzle of the type into `puzzle`; 1, or 0 with `puzzle`
// unchanged.
char PuzzlesLoadFromFile(GameType type, const char* name);
// The file's text for a record (26 lines ending in CR LF) into buffer;
// its length, or 0 when it does not fit.
int PuzzlesComposeFile(const PuzzleData* data, char* buffer, int size);
// Writes `puzzle` to its My Puzzles file (upper-casing its name first); 1/0.
char PuzzlesSaveToFile();
// Deletes a player's puzzle file and its test file; 1/0.
char PuzzleDeleteFile(GameType type, const char* name);

// A new My Puzzles puzzle named `name` (null or empty: "Untitled"); 1/0.
char PuzzlesReset(GameType type, const char* name);
// Clears the record and turns the coming-ball list off.
void PuzzlesTurnOff();
GameType PuzzlesGetCurrentGameType();

// ---- Lists ------------------------------------------------------------------------------

// Both lists and the difficulty lists (once the graphics device is set up).
void PuzzlesLoadAllPuzzles();
// Rebuilds the list of one type from its folder.
void PuzzlesLoadPuzzlesType(GameType type);
// Rebuilds puzzle_diff_num and puzzle_diff_list from puzzle_files.
void PuzzlesUpdateDiffLists();
// The difficulty list's length and the name at a place (null outside it).
int PuzzlesDiffListCount(int difficulty);
const char* PuzzlesDiffListName(int difficulty, int index);

// ---- Play ----------------------------------------------------------------------------------

// Puts the puzzle on the grid and its coming balls into the turret's list;
// map_colours maps colours through ball_type_num (never in a test run).
void PuzzleUpdateGridAndNextBallsFromPuzzle(char map_colours);
// The first coming ball (-1 when none; "No next balls" with complain);
// remove takes it off the list.
EngInt8 PuzzlesGetNextBallType(char remove, char complain);
// The coming ball at a place of the list (-1 outside it).
EngInt8 PuzzlesGetNextBallTypeAt(int index);
char PuzzlesUsingNextBalls();
int PuzzlesNumNextBalls();

// ---- The editor -----------------------------------------------------------------------------

#define PUZZLE_EDITOR_MSG_SIZE 64

// Slot direction codes along the path of the coming balls.
enum : EngInt8 {
  CP_SLOT_BOTTOM = 0,        // the bottom run, leftwards
  CP_SLOT_LEFT = 1,          // the left run, upwards
  CP_SLOT_TOP = 2,           // the top run, rightwards
  CP_SLOT_BOTTOM_LEFT = 10,  // the corner from the bottom run to the left run
  CP_SLOT_TOP_LEFT = 20,     // the corner from the left run to the top run
};

extern EngUInt8 cp_creating_puzzle;  // the editor is on
extern EngUInt8 cp_testing_mode;     // 0 no test run; 1 started from the editor; 2 from the properties screen
extern EngUInt8 cp_mode;             // 0 grid mode, 1 next-ball mode
extern EngInt32 cp_cur_x, cp_cur_y;  // the grid cursor (column, row)
extern EngInt32 cp_cur_next_ball;    // the cursor in the list of coming balls
extern Vector2d cp_next_balls_pos[PUZZLE_MAX_NEXT_BALLS];
extern EngInt8 cp_next_balls_dir[PUZZLE_MAX_NEXT_BALLS];
extern char cp_msg_str[PUZZLE_EDITOR_MSG_SIZE];
extern float cp_show_msg;       // 1 when a message is shown, falling to 0
extern float cp_ball_pos_mult;  // spacing of the colour palette
extern PuzzleLaunchInfo cp_next_balls_launch_infos[PUZZLE_MAX_NEXT_BALLS];
extern EngInt32 cp_num_next_balls_launch_infos;  // the next launch of the test run

char PuzzlesCreatingPuzzle();
char PuzzlesTestingMode();

// Enters the editor for the current puzzle (My Puzzles only); 1/0.
char PuzzlesPrepareToStart();
// One editor tick: the keys.
void PuzzlesTick();
// Starts a test run: from the editor (0) or the properties screen (1).
void PuzzlesStartTest(char from_properties);
// The properties screen's test run: the editor set up, then the run.
void PuzzlesStartTestFromMWin();
// Ends a test run (level completed or lost, or Escape).
void PuzzlesTestingDone();
// Records the launch of the current ball of the test run.
void PuzzlesSaveBallLaunchInfo();
// Whether the current ball of the test run has a recorded launch; without
// query_only the turret takes its angle (kept within range) and the ball
// is launched from where that angle puts it.
char PuzzlesGetBallLaunchInfo(char query_only);
// After the menus have taken over from the editor.
void PuzzlesDoneCB();
// Writes the test file of the current puzzle; 1/0.
char PuzzlesSaveTestFile();
// Reads the test file of the current puzzle into the launch records when it
// exists; 1 when there was nothing to read or it was read whole.
char PuzzlesLoadTestFile();
// Lays out the 50 slots of the coming balls around the play field.
void PuzzlesLayoutNextBallSlots();

// A saved game's share of the puzzles: the editor's state, the coming balls
// and the test run's launches (the counts kept within their lists).
struct SaveGamePuzzleState;
void PuzzlesGetSaveGameState(SaveGamePuzzleState* state);
void PuzzlesSetSaveGameState(const SaveGamePuzzleState* state);

// ---- Drawing (PuzzlesRender, on the graphics device) -------------------------------------

// The editor: the frame, the bottom panel, the grid, the palette, the coming
// balls and the cursor, the message; while K is held only the key help.
void PuzzlesRender();
// Loads the editor's bottom panel picture unless it is loaded; 1/0.
char PuzzlesLoadBottomTexture();
void PuzzlesDestroyGraphics();
// Connects the seams that name the drawing functions.
void PuzzlesRenderInstallSeams();

#endif
