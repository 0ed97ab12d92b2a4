/*
 * Turns the running game into a fixed-size byte record and back, for one resume file per game type
 * and slot and for an in-memory undo stack. VisitRecord walks the game's globals with their
 * offsets, and the same walk serves writing, reading and the float check, so these three agree on
 * the layout. Saving goes from the globals through SaveGameWriteRecord to the file. Resuming reads
 * the file, has SaveGameCheckRecord judge the bytes, and only then overwrites the globals,
 * rebuilds what depends on them and replays the random generator. Undo restores its own records
 * without that check.
 */
#include "SaveGame.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "EngDebug.h"
#include "EngFile.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "Tick.h"
#include "UserInfo.h"

// Newest first: slot 0 is the latest snapshot, and slots 0 to sg_num_undos_saved - 1 hold valid
// records. What lies beyond the count is stale.
EngUInt8 sg_undos[SAVE_GAME_NUM_UNDOS][SAVE_GAME_SIZE];
EngInt32 sg_num_undos_saved = 0;

namespace {

// ---- The layout -------------------------------------------------------------------

constexpr size_t kVersion = 0;
// These offsets are the file format. Moving one makes existing saves unreadable unless the version
// changes too, so that SaveGameCheckRecord refuses them.
constexpr size_t kSeed = 4;
constexpr size_t kRandomCalls = 8;
constexpr size_t kGameType = 12;
constexpr size_t kPlayType = 16;
constexpr size_t kGrid = 20;
// The distance from one cell to the next. Bytes between and after the fields that are not visited
// stay zero in the record.
constexpr size_t kCellSize = 24;
constexpr size_t kGridW = 7412;
constexpr size_t kGridH = 7416;
constexpr size_t kGridRoll = 7420;
constexpr size_t kGridRollback = 7424;
constexpr size_t kGridPos = 7428;
constexpr size_t kGaps = 7432;
constexpr size_t kMargins = 7440;
constexpr size_t kTurretZrot = 7452;
constexpr size_t kTurretBallPos = 7456;
constexpr size_t kTurretBallScale = 7468;
constexpr size_t kTurretBallType = 7472;
// The two turret types sit in adjacent bytes; the next field starts at 7476, which leaves two
// bytes of padding.
constexpr size_t kNextTurretBallType = 7473;
constexpr size_t kTurretBallRoll = 7476;
constexpr size_t kMovingBalls = 7480;
constexpr size_t kMovingSize = 52;
constexpr size_t kNumMoving = 10080;
constexpr size_t kRemovingBalls = 10084;
// Four bytes more than a falling ball takes: a removing ball also stores its scale, which pushes
// its sound from byte 28 to byte 32.
constexpr size_t kRemovingSize = 44;
constexpr size_t kNumRemoving = 23636;
constexpr size_t kFallingBalls = 23640;
constexpr size_t kFallingSize = 40;
constexpr size_t kNumFalling = 35960;
constexpr size_t kToBeRemoved = 35964;
constexpr size_t kToFall = 36272;
constexpr size_t kGridScale = 36580;
constexpr size_t kGridAspect = 36584;
constexpr size_t kArcadeRoll = 36588;
constexpr size_t kStrategicRoll = 36600;
constexpr size_t kBallTypeNum = 36608;
constexpr size_t kScore = 36620;
constexpr size_t kLives = 36624;
constexpr size_t kGameOver = 36628;
constexpr size_t kLevel = 36632;
constexpr size_t kArcadeAmounts = 36636;
constexpr size_t kStrategicAmounts = 36664;
constexpr size_t kLevelInts = 36688;
constexpr size_t kNextLevel = 36728;
constexpr size_t kLevelStage = 36732;
constexpr size_t kTitle = 36736;
constexpr size_t kConnected = 36748;
constexpr size_t kEditorActive = 37056;
constexpr size_t kEditorTesting = 37057;
constexpr size_t kPuzzle = 37060;
// The puzzle's bytes are also read by offset in CheckPuzzle, so a change to its fields has to be
// made there as well as in VisitRecord.
constexpr size_t kPuzzleSize = 404;
constexpr size_t kUseNextBalls = 37464;
constexpr size_t kNumNextBalls = 37468;
constexpr size_t kNextBalls = 37472;
constexpr size_t kLaunches = 37524;
constexpr size_t kLaunchSize = 20;
constexpr size_t kNextLaunch = 38524;
constexpr size_t kStrip = 38528;
constexpr size_t kStripFloats = 6;

// The cells of the largest grid, 308. The assertions below tie the end of each block to the start
// of the next, for example 20 + 308 * 24 = 7412, so a changed limit or field size stops the build
// instead of silently shifting the format.
constexpr size_t kCells = QUOBE_MAX_GRID_W * QUOBE_MAX_GRID_H;
static_assert(kGrid + kCells * kCellSize == kGridW, "the grid ends at grid_w");
static_assert(kTurretBallRoll + 4 == kMovingBalls, "the turret ends at the balls in flight");
static_assert(kMovingBalls + QUOBE_MAX_MOVING_BALLS * kMovingSize == kNumMoving, "50 balls in flight");
static_assert(kRemovingBalls + QUOBE_MAX_REMOVING_BALLS * kRemovingSize == kNumRemoving, "308 removing balls");
static_assert(kFallingBalls + QUOBE_MAX_FALLING_BALLS * kFallingSize == kNumFalling, "308 falling balls");
static_assert(kToBeRemoved + kCells == kToFall && kToFall + kCells == kGridScale, "two cell maps");
static_assert(kBallTypeNum + QUOBE_NUM_COLOURS + 2 == kScore, "ten colours and padding");
static_assert(kArcadeAmounts + 7 * 4 == kStrategicAmounts && kStrategicAmounts + 6 * 4 == kLevelInts,
              "the level's float amounts");
static_assert(kLevelInts + 10 * 4 == kNextLevel, "the level's whole-number amounts");
static_assert(kTitle + 3 * 4 == kConnected && kConnected + kCells == kEditorActive, "title and connection map");
static_assert(kPuzzle + kPuzzleSize == kUseNextBalls && sizeof(PuzzleData) == kPuzzleSize, "the puzzle");
static_assert(kNextBalls + SAVE_GAME_NUM_NEXT_BALLS + 2 == kLaunches, "the turret's list and padding");
static_assert(kLaunches + SAVE_GAME_NUM_LAUNCHES * kLaunchSize == kNextLaunch, "the test run's launches");
static_assert(kStrip + kStripFloats * 4 == SAVE_GAME_SIZE, "the record is 38,552 bytes");

// ---- Bytes ------------------------------------------------------------------------

template <typename T>
struct Raw {
  // The unsigned integer of the same width (floats by their bits).
  using type = std::make_unsigned_t<
      std::conditional_t<std::is_same<T, float>::value, EngUInt32,
                         std::conditional_t<std::is_enum<T>::value, EngInt32, T>>>;
};

// Stores a value with its lowest byte first, whatever the machine's byte order: 0x01020304 becomes
// 04 03 02 01. Floats go by their bit pattern and enums as 32-bit integers. The offset is not
// bounds-checked; the caller supplies a buffer that is large enough.
template <typename T>
void Put(EngUInt8* bytes, size_t offset, T value) {
  typename Raw<T>::type raw;
  // Fails the build for an enum that is not four bytes wide, which would otherwise be copied with
  // the wrong size.
  static_assert(sizeof(raw) == sizeof(value), "same width");
  memcpy(&raw, &value, sizeof(raw));
  for (size_t i = 0; i < sizeof(raw); i++) bytes[offset + i] = static_cast<EngUInt8>(raw >> (8 * i));
}

// The inverse of Put. The type given decides the width and sign: the byte FF read as EngInt8 is
// -1, read as EngUInt8 it is 255.
template <typename T>
T Get(const EngUInt8* bytes, size_t offset) {
  typename Raw<T>::type raw = 0;
  // The byte is widened to the unsigned type before the shift, so the top byte of a 32-bit value
  // does not shift into the sign bit of an int.
  for (size_t i = 0; i < sizeof(raw); i++)
    raw = static_cast<decltype(raw)>(raw | static_cast<decltype(raw)>(bytes[offset + i]) << (8 * i));
  T value;
  memcpy(&value, &raw, sizeof(value));
  return value;
}

// Visitors of the fields: each field at its offset.
struct Writer {
  EngUInt8* bytes;
  template <typename T>
  void operator()(size_t offset, const T& field) {
    Put<T>(bytes, offset, field);
  }
};

struct Reader {
  const EngUInt8* bytes;
  template <typename T>
  void operator()(size_t offset, T& field) {
    // Takes the bits as they come, with no range test, so a record from a file has to pass
    // SaveGameCheckRecord first.
    field = Get<T>(bytes, offset);
  }
};

// Finds the first float of a record that is not finite.
struct FloatCheck {
  const EngUInt8* bytes;
  size_t bad = SIZE_MAX;
  template <typename T>
  void operator()(size_t offset, const T&) {
    // Uses the field for its type alone and reads the value from the record, so the game's globals
    // are neither read nor changed. Later bad floats do not replace the first offset found.
    if (std::is_same<T, float>::value && bad == SIZE_MAX && !std::isfinite(Get<float>(bytes, offset))) bad = offset;
  }
};

// The cell maps are [column][row], column-major.
template <typename V, typename Map>
void VisitMap(V& v, size_t offset, Map& map) {
  // Covers the largest grid whatever the current grid_w and grid_h are, one byte per cell; column
  // 2, row 3 lies at 2 * QUOBE_MAX_GRID_H + 3.
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) v(offset + c * QUOBE_MAX_GRID_H + r, map[c][r]);
}

// The stride is in bytes and has to match the element's stored width: 1 for the type lists, 4 for
// the strip's floats.
template <typename V, typename Array>
void VisitArray(V& v, size_t offset, size_t stride, Array& array) {
  size_t i = 0;
  for (auto& element : array) v(offset + stride * i++, element);
}

// The 28 bytes that removing and falling balls have in common. The caller visits the rest from
// byte 28 on, where the two layouts part.
template <typename V, typename Ball>
void VisitLeavingBall(V& v, size_t at, Ball& ball) {
  v(at + 0, ball.x);
  v(at + 4, ball.y);
  v(at + 8, ball.column);
  v(at + 12, ball.row);
  v(at + 16, ball.type);
  v(at + 20, ball.roll);
  v(at + 24, ball.spin_angle);
}

// Every field of the record but the version, at its offset.
template <typename V>
void VisitRecord(V& v, SaveGamePuzzleState& ps, float (&strip)[kStripFloats]) {
  // From here on the visitor gets references to the live globals: Writer reads them, Reader
  // overwrites them. A field added to the game state is saved and restored only if it gets an
  // offset and a line here.
  v(kSeed, game_seed);
  v(kRandomCalls, game_random_calls);
  v(kGameType, game_type);
  v(kPlayType, play_game_type);
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++) {
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
      GridCell& cell = grid[c][r];
      size_t at = kGrid + (c * QUOBE_MAX_GRID_H + r) * kCellSize;
      v(at + 0, cell.x);
      v(at + 4, cell.y);
      v(at + 8, cell.type);
      v(at + 12, cell.roll);
      v(at + 16, cell.spin_angle);
      v(at + 20, cell.row_parity);
      v(at + 21, cell.start_layout);
    }
  }
  v(kGridW, grid_w);
  v(kGridH, grid_h);
  v(kGridRoll, grid_roll);
  v(kGridRollback, grid_rollback);
  v(kGridPos, grid_pos);
  v(kGaps, balls_xgap);
  v(kGaps + 4, balls_ygap);
  v(kMargins, ball_left_margin);
  v(kMargins + 4, ball_right_margin);
  v(kMargins + 8, ball_top_margin);
  v(kTurretZrot, turret_zrot);
  v(kTurretBallPos, turret_ball_pos.x);
  v(kTurretBallPos + 4, turret_ball_pos.y);
  v(kTurretBallPos + 8, turret_ball_pos.z);
  v(kTurretBallScale, turret_ball_scale);
  v(kTurretBallType, turret_ball_type);
  v(kNextTurretBallType, next_turret_ball_type);
  v(kTurretBallRoll, turret_ball_roll);
  // Slots beyond the ball count are visited too, which keeps the offsets and the record's size
  // constant. The same goes for the removing and falling lists below.
  for (int i = 0; i < QUOBE_MAX_MOVING_BALLS; i++) {
    MovingBall& ball = moving_balls[i];
    size_t at = kMovingBalls + i * kMovingSize;
    v(at + 0, ball.position.x);
    v(at + 4, ball.position.y);
    v(at + 8, ball.position.z);
    v(at + 12, ball.velocity.x);
    v(at + 16, ball.velocity.y);
    v(at + 20, ball.velocity.z);
    v(at + 24, ball.type);
    v(at + 28, ball.roll);
    v(at + 32, ball.spin_angle);
    v(at + 36, ball.exploding_effect);
    v(at + 40, ball.wildcard_effect);
    v(at + 44, ball.bounces);
    v(at + 48, ball.bounce_side);
  }
  v(kNumMoving, num_moving_balls);
  for (int i = 0; i < QUOBE_MAX_REMOVING_BALLS; i++) {
    RemovingBall& ball = removing_balls[i];
    size_t at = kRemovingBalls + i * kRemovingSize;
    VisitLeavingBall(v, at, ball);
    v(at + 28, ball.scale);
    v(at + 32, ball.sound);
    v(at + 36, ball.last_frequency);
    v(at + 40, ball.done);
  }
  v(kNumRemoving, num_removing_balls);
  for (int i = 0; i < QUOBE_MAX_FALLING_BALLS; i++) {
    FallingBall& ball = falling_balls[i];
    size_t at = kFallingBalls + i * kFallingSize;
    VisitLeavingBall(v, at, ball);
    v(at + 28, ball.sound);
    v(at + 32, ball.last_frequency);
    v(at + 36, ball.done);
  }
  v(kNumFalling, num_falling_balls);
  VisitMap(v, kToBeRemoved, balls_to_be_removed);
  VisitMap(v, kToFall, balls_to_fall);
  v(kGridScale, grid_scale);
  v(kGridAspect, grid_aspect);
  v(kArcadeRoll, arcade_current_roll_speed);
  v(kArcadeRoll + 4, arcade_desired_roll_speed);
  v(kArcadeRoll + 8, arcade_rollback_amount);
  v(kStrategicRoll, strategic_current_roll_speed);
  v(kStrategicRoll + 4, strategic_amount_to_roll);
  VisitArray(v, kBallTypeNum, 1, ball_type_num);
  v(kScore, score);
  v(kLives, lives);
  v(kGameOver, game_over);
  v(kLevel, level);
  // The order of these pointers is the order in the file: entry i lies at 4 * i. Reordering them
  // would swap values in existing saves.
  float* arcade[] = {&l_arcade_max_roll_speed,         &l_arcade_max_roll_back_speed,
                     &l_arcade_roll_velocity,          &l_arcade_roll_back_velocity,
                     &l_arcade_land_rollback_amount,   &l_arcade_remove_rollback_amount,
                     &l_arcade_falling_rollback_amount};
  for (size_t i = 0; i < 7; i++) v(kArcadeAmounts + 4 * i, *arcade[i]);
  float* stepwise[] = {&l_strategic_max_roll_speed,          &l_strategic_roll_velocity,
                       &l_strategic_roll_back_velocity,      &l_stategic_land_roll_amount,
                       &l_strategic_falling_rollback_amount, &l_strategic_remove_rollback_amount};
  for (size_t i = 0; i < 6; i++) v(kStrategicAmounts + 4 * i, *stepwise[i]);
  // SaveGameCheckRecord reads three of these by position: the rows at byte 0, the ball types at 12
  // and the grid width at 16. Their places here and there have to stay in step.
  EngInt32* ints[] = {&l_num_rows,           &l_wildcard_ball_chance,    &l_exploding_ball_chance,
                      &l_num_ball_types,     &l_grid_w,                  &l_score_arcade_level_up,
                      &l_score_strategic_level_up, &l_score_puzzle_level_up, &l_score_falling_ball,
                      &l_score_removing_balls};
  for (size_t i = 0; i < 10; i++) v(kLevelInts + 4 * i, *ints[i]);
  v(kNextLevel, next_level);
  v(kLevelStage, level_stage);
  v(kTitle, l_font_size);
  v(kTitle + 4, l_fade_col);
  v(kTitle + 8, l_ypos);
  VisitMap(v, kConnected, connected);
  // The ps fields belong to the puzzle module. They are fetched before a write and handed back
  // after a read, so this walk touches just the caller's copy.
  v(kEditorActive, ps.creating_puzzle);
  v(kEditorTesting, ps.testing_mode);
  // The puzzle goes field by field, not as one block, so that its integers get the same byte order
  // as the rest of the record.
  VisitArray(v, kPuzzle, 1, puzzle.name);
  v(kPuzzle + 16, puzzle.type);
  v(kPuzzle + 20, puzzle.num_next_balls);
  VisitArray(v, kPuzzle + 24, 1, puzzle.next_balls_types);
  v(kPuzzle + 76, puzzle.width);
  v(kPuzzle + 80, puzzle.num_ball_types);
  v(kPuzzle + 84, puzzle.difficulty);
  v(kPuzzle + 88, puzzle.level);
  VisitMap(v, kPuzzle + 92, puzzle.cells);
  v(kPuzzle + 400, puzzle.move_down_amount);
  v(kPuzzle + 401, puzzle.remove_up_amount);
  v(kPuzzle + 402, puzzle.fall_up_amount);
  v(kPuzzle + 403, puzzle.arcade_land_up_amount);
  v(kUseNextBalls, ps.use_next_balls);
  v(kNumNextBalls, ps.num_next_balls);
  VisitArray(v, kNextBalls, 1, ps.next_balls);
  for (int i = 0; i < SAVE_GAME_NUM_LAUNCHES; i++) {
    SaveGameLaunch& launch = ps.launches[i];
    size_t at = kLaunches + i * kLaunchSize;
    v(at + 0, launch.x);
    v(at + 4, launch.y);
    v(at + 8, launch.z);
    v(at + 12, launch.angle);
    v(at + 16, launch.recorded);
  }
  v(kNextLaunch, ps.next_launch);
  VisitArray(v, kStrip, 4, strip);
}

// ---- Checks -----------------------------------------------------------------------

// What a check refused, logged once with the record's value.
char Refuse(const char* what, long long value) {
  // The function returns 0, the checks' own failure value, so a check can log and fail in a single
  // return statement.
  DebugErrorAlt("SaveGameCheckRecord", "Invalid saved game: %s (%lld)", what, value);
  return 0;
}

bool InRange(long long value, long long min, long long max) { return value >= min && value <= max; }

// A type of the grid, the turret and the lists: a ball type or none.
bool IsTypeOrNone(int type) { return InRange(static_cast<EngUInt8>(type), 0, BALL_STONE) || QuobeIsNoBall(type); }

char CheckPuzzle(const EngUInt8* b, GameType type) {
  // The name must end inside its field; otherwise code that treats it as a string would run on
  // into the fields after it.
  if (!memchr(b + kPuzzle, 0, PUZZLE_NAME_SIZE)) return Refuse("puzzle name", 0);
  // An Arcade or Strategic game may carry no puzzle at all.
  bool in_play = type == GT_PUZZLE || type == GT_MY_PUZZLES;
  bool empty = true;
  // Stops at the first non-zero byte. Just a block of 404 zeros counts as no puzzle; anything else
  // has to pass the checks below, whatever the game type.
  for (size_t i = 0; i < kPuzzleSize && empty; i++) empty = b[kPuzzle + i] == 0;
  if (!in_play && empty) return 1;
  EngInt32 puzzle_type = Get<EngInt32>(b, kPuzzle + 16);
  if (puzzle_type != GT_PUZZLE && puzzle_type != GT_MY_PUZZLES) return Refuse("puzzle type", puzzle_type);
  EngInt32 count = Get<EngInt32>(b, kPuzzle + 20);
  // Has to come before the loop, which uses the count as its bound for reading the list of types.
  if (!InRange(count, 0, PUZZLE_MAX_NEXT_BALLS)) return Refuse("puzzle's ball count", count);
  for (int i = 0; i < count; i++) {
    EngInt8 next = Get<EngInt8>(b, kPuzzle + 24 + i);
    if (!InRange(next, 0, BALL_STONE)) return Refuse("puzzle's ball type", next);
  }
  EngInt32 width = Get<EngInt32>(b, kPuzzle + 76);
  if (!InRange(width, 7, QUOBE_MAX_GRID_W)) return Refuse("puzzle width", width);
  EngInt32 colours = Get<EngInt32>(b, kPuzzle + 80);
  if (!InRange(colours, 1, QUOBE_NUM_COLOURS)) return Refuse("puzzle colours", colours);
  // The four one-byte amounts at the end of the puzzle, bytes 400 to 403.
  for (size_t i = 400; i < 404; i++) {
    EngInt8 amount = Get<EngInt8>(b, kPuzzle + i);
    if (!InRange(amount, 0, PUZZLE_MAX_AMOUNT)) return Refuse("puzzle amount", amount);
  }
  return 1;
}

}  // namespace

// ---- The record ---------------------------------------------------------------------

void SaveGameWriteRecord(EngUInt8 record[SAVE_GAME_SIZE]) {
  // The visitors skip padding, so clearing first gives those bytes a fixed value and leaves
  // nothing from the buffer's earlier use in the file.
  memset(record, 0, SAVE_GAME_SIZE);
  SaveGamePuzzleState ps;
  memset(&ps, 0, sizeof(ps));
  PuzzlesGetSaveGameState(&ps);
  float strip[kStripFloats] = {};
  game_seams.BordersGetBottomStripLayout(strip);
  // The version is written apart from the walk, because VisitRecord leaves it out: a restore has
  // no global to put it in.
  Put<float>(record, kVersion, SAVE_GAME_VERSION);
  Writer writer{record};
  VisitRecord(writer, ps, strip);
}

// Works on the bytes alone and leaves the game as it is, so a refused record costs nothing but a
// log line. Counts and grid sizes are tested before the loops and cell checks that rely on them.
// Returns 1 if the record is accepted, 0 at the first thing it refuses.
char SaveGameCheckRecord(const EngUInt8 record[SAVE_GAME_SIZE]) {
  const EngUInt8* b = record;
  float version = Get<float>(b, kVersion);
  // An exact comparison works here, since Put and Get keep the float's bits. It comes first
  // because the offsets below hold for this version only.
  if (version != SAVE_GAME_VERSION) {
    DebugErrorAlt(ENG_FUNC, "Invalid version (%f) in file (expecting %f)", static_cast<double>(version),
                  static_cast<double>(SAVE_GAME_VERSION));
    return 0;
  }
  EngUInt32 calls = Get<EngUInt32>(b, kRandomCalls);
  // ResumeSavedGame repeats this many draws one by one, so the limit also bounds how long a load
  // can take.
  if (calls > SAVE_GAME_MAX_RANDOM_CALLS) return Refuse("random draws", calls);
  EngInt32 type = Get<EngInt32>(b, kGameType);
  if (!InRange(type, GT_ARCADE, GT_MY_PUZZLES)) return Refuse("game type", type);
  EngInt32 play = Get<EngInt32>(b, kPlayType);
  if (!InRange(play, PLAY_CONTINUOUS, PLAY_STEPWISE)) return Refuse("play type", play);
  EngInt32 w = Get<EngInt32>(b, kGridW), h = Get<EngInt32>(b, kGridH);
  if (!InRange(w, 4, QUOBE_MAX_GRID_W)) return Refuse("grid width", w);
  if (!InRange(h, 1, QUOBE_MAX_GRID_H)) return Refuse("grid height", h);
  // Looks at the type byte, 8 bytes into each cell, for the whole stored grid and not just the
  // part inside w and h.
  for (size_t i = 0; i < kCells; i++) {
    EngUInt8 cell = b[kGrid + i * kCellSize + 8];
    if (!IsTypeOrNone(cell)) return Refuse("cell type", cell);
  }
  for (size_t at : {kTurretBallType, kNextTurretBallType}) {
    EngInt8 t = Get<EngInt8>(b, at);
    if (!IsTypeOrNone(t)) return Refuse("turret ball type", t);
  }

  EngInt32 moving = Get<EngInt32>(b, kNumMoving);
  if (!InRange(moving, 0, QUOBE_MAX_MOVING_BALLS)) return Refuse("balls in flight", moving);
  // Types and effects are checked just for slots in use. Floats are checked in all slots, by the
  // walk at the end.
  for (int i = 0; i < moving; i++) {
    size_t at = kMovingBalls + i * kMovingSize;
    EngInt8 t = Get<EngInt8>(b, at + 24);
    if (!InRange(t, 0, BALL_STONE)) return Refuse("type of a ball in flight", t);
    for (size_t slot : {at + 36, at + 40}) {
      EngInt32 effect = Get<EngInt32>(b, slot);
      if (!InRange(effect, -1, 4)) return Refuse("effect slot", effect);
    }
  }
  struct Leaving {
    const char* what;
    size_t count_at, first, size, sound;
    int max;
  };
  // The two lists share the layout of their first 28 bytes, so one loop checks both; the table
  // holds what differs, including where the sound is stored.
  const Leaving lists[] = {
      {"removing balls", kNumRemoving, kRemovingBalls, kRemovingSize, 32, QUOBE_MAX_REMOVING_BALLS},
      {"falling balls", kNumFalling, kFallingBalls, kFallingSize, 28, QUOBE_MAX_FALLING_BALLS},
  };
  for (const Leaving& list : lists) {
    EngInt32 count = Get<EngInt32>(b, list.count_at);
    if (!InRange(count, 0, list.max)) return Refuse(list.what, count);
    for (int i = 0; i < count; i++) {
      size_t at = list.first + i * list.size;
      EngInt32 c = Get<EngInt32>(b, at + 8), r = Get<EngInt32>(b, at + 12);
      // Measured against the record's own grid size, checked above. The log value packs both
      // numbers: column 3, row 12 is reported as 312.
      if (!InRange(c, 0, w - 1) || !InRange(r, 0, h - 1)) return Refuse("cell of a leaving ball", static_cast<long long>(c) * 100 + r);
      EngInt8 t = Get<EngInt8>(b, at + 16);
      if (!InRange(t, 0, BALL_STONE)) return Refuse("type of a leaving ball", t);
      EngInt32 sound = Get<EngInt32>(b, at + list.sound);
      if (!InRange(sound, -1, 4)) return Refuse("sound of a leaving ball", sound);
    }
  }

  for (int i = 0; i < QUOBE_NUM_COLOURS; i++) {
    EngInt8 colour = Get<EngInt8>(b, kBallTypeNum + i);
    if (!InRange(colour, 0, QUOBE_NUM_COLOURS - 1)) return Refuse("colour", colour);
  }
  // Entries 0, 3 and 4 of the integer block: l_num_rows, l_num_ball_types and l_grid_w in
  // VisitRecord.
  EngInt32 rows = Get<EngInt32>(b, kLevelInts), colours = Get<EngInt32>(b, kLevelInts + 12),
           width = Get<EngInt32>(b, kLevelInts + 16);
  if (!InRange(rows, 0, QUOBE_MAX_GRID_H)) return Refuse("level's rows", rows);
  if (!InRange(colours, 1, QUOBE_NUM_COLOURS)) return Refuse("level's colours", colours);
  if (!InRange(width, 2, 20)) return Refuse("level's width", width);
  EngInt32 lvl = Get<EngInt32>(b, kLevel), next = Get<EngInt32>(b, kNextLevel);
  if (!InRange(lvl, 0, LEVELS_MAX_LEVEL)) return Refuse("level", lvl);
  if (!InRange(next, 0, LEVELS_MAX_LEVEL)) return Refuse("next level", next);
  if (type == GT_PUZZLE) {
    // The list of the difficulty the player plays Puzzle at, whatever game
    // ran before in this run of the program.
    int listed = PuzzlesDiffListCount(LevelsGetDifficultyOfType(GT_PUZZLE));
    // Both levels are already known to be 0 or more, so the upper bound is enough. With an empty
    // list, any level is refused.
    if (lvl >= listed) return Refuse("level beyond its puzzle list", lvl);
    if (next >= listed) return Refuse("next level beyond its puzzle list", next);
  }
  EngInt8 stage = Get<EngInt8>(b, kLevelStage);
  if (!InRange(stage, 0, 6)) return Refuse("level stage", stage);

  EngInt32 listed = Get<EngInt32>(b, kNumNextBalls);
  if (!InRange(listed, 0, SAVE_GAME_NUM_NEXT_BALLS)) return Refuse("listed balls", listed);
  for (int i = 0; i < listed; i++) {
    EngInt8 t = Get<EngInt8>(b, kNextBalls + i);
    if (!IsTypeOrNone(t)) return Refuse("listed ball type", t);
  }
  EngInt32 launch = Get<EngInt32>(b, kNextLaunch);
  // The upper end is included, so an index one past the last launch is accepted.
  if (!InRange(launch, 0, SAVE_GAME_NUM_LAUNCHES)) return Refuse("launch index", launch);
  if (!CheckPuzzle(b, static_cast<GameType>(type))) return 0;

  // Every float of the record is a number.
  SaveGamePuzzleState ps;
  float strip[kStripFloats];
  // ps and strip can stay uninitialised here, because FloatCheck never reads the fields it is
  // given. They are there to satisfy the walk's parameters.
  FloatCheck floats{b};
  VisitRecord(floats, ps, strip);
  if (floats.bad != SIZE_MAX) return Refuse("float at offset", static_cast<long long>(floats.bad));
  return 1;
}

// Overwrites the live game without checking anything: ResumeSavedGame has the record checked
// first, and undo passes records this module wrote itself.
void SaveGameRestoreRecord(const EngUInt8 record[SAVE_GAME_SIZE]) {
  SaveGamePuzzleState ps;
  memset(&ps, 0, sizeof(ps));
  float strip[kStripFloats];
  Reader reader{record};
  VisitRecord(reader, ps, strip);
  // Comes after the walk, which has just filled ps. The strip was read into a local because the
  // walk needs a target, and it is dropped on return.
  PuzzlesSetSaveGameState(&ps);
  TickGetBottomBall();
  game_seams.SoundStopGameSounds(1);
  game_seams.SoundStopGameOverMusic();
}

// ---- Files ----------------------------------------------------------------------------

const char* SaveGameGetFileEnding(int type, int slot, char* buffer, int size) {
  // Type 1 and slot 0 give ".SavedGame1_0.dat". snprintf returns the length it needed, so a result
  // of size or more means the text was cut off; null then keeps a shortened name from being used.
  int written = snprintf(buffer, size, ".SavedGame%d_%d.dat", type, slot);
  if (written < 0 || written >= size) return nullptr;
  return buffer;
}

namespace {

// The chosen game type, 0..3 (an impossible one is an internal error and
// becomes 0).
int ChosenType() {
  if (options.chosen_type < 0 || options.chosen_type >= USER_NUM_GAME_TYPES) {
    DebugStandardError(ENG_FUNC, 'IERR');
    options.chosen_type = 0;
  }
  return options.chosen_type;
}

// The saved-game flag of the chosen type.
EngUInt8& SavedGameFlag() { return options.saved_game[ChosenType()]; }

// The generator seeded as the level's start seeds it.
void SeedAsTheLevelStarted() { game_random.InitWithSeed(game_seed + static_cast<EngUInt32>(level) + 1); }

// A fresh non-zero seed of the game's own, taken from its generator, and the
// generator seeded from it with no draws made.
void ReseedPastTheDrawBound() {
  // Zero is drawn again because ResumeSavedGame takes a seed of 0 to mean that there is nothing to
  // replay.
  EngUInt32 seed = 0;
  while (seed == 0) seed = game_random.RandomUnsigned();
  // The seed has to be stored before the generator is set up, as SeedAsTheLevelStarted reads it.
  // With the count back at 0, a resume that seeds and replays no draws reaches the same generator
  // state as here.
  game_seed = seed;
  SeedAsTheLevelStarted();
  game_random_calls = 0;
}

}  // namespace

char SaveGameGetFileName(EngInt8 slot, char* buffer, int size) {
  char ending[32];
  // The name depends on the chosen type, so each game type has its own file. A result of 0 also
  // covers the case where no player file name can be built.
  if (!SaveGameGetFileEnding(ChosenType(), slot, ending, sizeof(ending))) return 0;
  return game_seams.GameGetPlayerFileName(ending, buffer, size) ? 1 : 0;
}

// Saves the running game to the chosen type's file. Returns 1 only once the record is written; on
// a failure the saved-game flag keeps its earlier value.
char SaveGameToBeResumed(EngInt8 slot) {
  int type = ChosenType();
  if (type == GT_MY_PUZZLES) {
    DebugInfoAlt(ENG_FUNC, "My Puzzles games are not saved");
    return 0;
  }
  // The file is named after the chosen type, so a running game of another type would be stored
  // under the wrong name.
  if (game_type != type) {
    DebugErrorAlt(ENG_FUNC, "Game type %d is not the chosen type %d: not saved", static_cast<int>(game_type), type);
    return 0;
  }
  char path[SAVE_GAME_PATH_SIZE];
  if (!SaveGameGetFileName(slot, path, sizeof(path))) {
    DebugErrorAlt(ENG_FUNC, "No player loaded: the game is not saved");
    return 0;
  }
  // SaveGameCheckRecord refuses a higher draw count, so the game gets a new seed and a count of 0
  // before it is recorded. This changes the draws still to come in the running game as well.
  if (game_random_calls > SAVE_GAME_MAX_RANDOM_CALLS) ReseedPastTheDrawBound();
  // Static because 38,552 bytes are a lot for the stack; the function therefore must not run twice
  // at the same time.
  static EngUInt8 record[SAVE_GAME_SIZE];
  SaveGameWriteRecord(record);
  if (!EngFileWriteMemoryContentsToFile(path, 0, record, SAVE_GAME_SIZE)) {
    DebugErrorAlt(ENG_FUNC, "Could not write to file");
    return 0;
  }
  // Set after the write has succeeded, so a failed write does not announce a game that is not
  // there.
  SavedGameFlag() = 1;
  return 1;
}

char DoesASavedGameExist(EngInt8 slot) {
  // My Puzzles games are not saved, so there is no file to look for. The answer comes from the
  // disk and not from the saved-game flag.
  if (ChosenType() > GT_PUZZLE) return 0;
  char path[SAVE_GAME_PATH_SIZE];
  if (!SaveGameGetFileName(slot, path, sizeof(path))) return 0;
  return EngFileExists(path, 0);
}

char ResumeSavedGame(EngInt8 slot) {
  // Cleared before anything can fail, so a file that cannot be opened, read or accepted is no
  // longer flagged in memory as a game to resume.
  SavedGameFlag() = 0;
  char path[SAVE_GAME_PATH_SIZE];
  if (!SaveGameGetFileName(slot, path, sizeof(path))) {
    DebugErrorAlt(ENG_FUNC, "No player loaded: no saved game to resume");
    return 0;
  }
  static EngUInt8 record[SAVE_GAME_SIZE];
  {
    // The inner block ends the file object's life before the record is checked and the game state
    // changes.
    EngFile file;
    if (!file.OpenForReading(path, 0, 0)) {
      DebugErrorAlt(ENG_FUNC, "Could not open saved game file");
      return 0;
    }
    if (!file.Read(record, SAVE_GAME_SIZE, 0)) {
      DebugErrorAlt(ENG_FUNC, "Could not read from file");
      return 0;
    }
  }
  // The last point at which a refusal leaves the running game as it was; from here on it is
  // replaced.
  if (!SaveGameCheckRecord(record)) return 0;

  game_seams.EffectsStopGameOver();
  // The record goes in on both sides of QuobeInitGrid. The call runs with the saved state in
  // place, and the second restore makes the record's values final, whatever the call wrote over
  // them.
  SaveGameRestoreRecord(record);
  QuobeInitGrid();
  SaveGameRestoreRecord(record);

  game_seams.BordersSetNextRandomBorderColour(0);
  game_seams.RenderUpdateLevelTexture();
  game_seams.RenderUpdateScoreTexture();
  game_seams.BordersInitSizes();
  game_seams.LevelsResolutionChanged();
  LevelsSetLevelAmounts();

  game_seams.PauseGameBeingResumed();
  game_seams.GameEnterMenus('PAUS', nullptr, 1);
  // The sizes are set again after the menu is entered, and TickNewLevelOrGameLoaded follows once
  // they are in place.
  game_seams.BordersInitSizes();
  game_seams.LevelsResolutionChanged();
  TickNewLevelOrGameLoaded();

  // Brings the generator to where the saved game left it: seeded as at the level's start, then
  // advanced by the recorded draws. With 3 calls, three values are thrown away and the next draw
  // is the fourth. This stays last, because a draw made by a later step would move the generator
  // on.
  if (game_seed != 0) {
    EngUInt32 calls = game_random_calls;
    SeedAsTheLevelStarted();
    for (EngUInt32 i = 0; i < calls; i++) game_random.RandomUnsigned();
    // The count is kept in a local and put back, so it matches the record however the steps in
    // between change it.
    game_random_calls = calls;
  }
  return 1;
}

void SaveGameRemoveAnyCurrentSavedGame() {
  EngUInt8& flag = SavedGameFlag();
  // Remembered before the flag is cleared, because the decision to write the player's file below
  // depends on the old value.
  const EngUInt8 was_set = flag;
  flag = 0;
  char path[SAVE_GAME_PATH_SIZE];
  // Without a player file name there is nothing on disk to deal with; the flag in memory is
  // cleared all the same.
  if (!SaveGameGetFileName(0, path, sizeof(path))) return;
  const char exists = EngFileExists(path, 0);
  // The player's file may still name the game (the flag set in memory, or
  // cleared by a resume while the file keeps it until the game ends): it is
  // written with the flag clear before the game's file goes. A kill in
  // between leaves a saved game that no flag names, which nothing offers,
  // the next save overwrites and the next removal deletes.
  if (was_set || exists) game_seams.GameSaveUserWithoutGame(0);
  if (exists) {
    EngFileDelete(path, 1);
    // The undo snapshots are dropped together with the file. If there was no file, they stay.
    SaveGameResetForNewGame();
  }
}

void SaveGameUserBeingSaved() {
  // These tests pass over the cases SaveGameToBeResumed would log as refusals, such as My Puzzles
  // or a type that is not the chosen one, so saving the player stays quiet then. A finished game
  // is not saved either.
  if (!game_seams.GameIsGameBeingPlayed()) return;
  if (game_over) return;
  if (game_type < GT_ARCADE || game_type > GT_PUZZLE || game_type != options.chosen_type) return;
  SaveGameToBeResumed(0);
}

// ---- Undo -----------------------------------------------------------------------------

void SaveGameResetForNewGame() { sg_num_undos_saved = 0; }

void SaveCurrentGameForUndo() {
  // Moves each snapshot one slot down and drops the oldest once the stack is full: C on top of B,
  // A gives C, B, A. The ranges overlap, which memmove allows and memcpy does not.
  memmove(sg_undos[1], sg_undos[0], (SAVE_GAME_NUM_UNDOS - 1) * sizeof(sg_undos[0]));
  SaveGameWriteRecord(sg_undos[0]);
  // Stops at the capacity, since from then on a new snapshot replaces the oldest one.
  if (sg_num_undos_saved < SAVE_GAME_NUM_UNDOS) sg_num_undos_saved++;
}

void RestoreGameFromUndo() {
  if (sg_num_undos_saved <= 0) return;
  SaveGameRestoreRecord(sg_undos[0]);
  // The restored snapshot is removed by moving the others up, but the last one stays: with a
  // single record left, repeated undos return to that same state. SaveGameResetForNewGame is what
  // empties the stack.
  if (sg_num_undos_saved > 1) {
    memmove(sg_undos[0], sg_undos[1], (SAVE_GAME_NUM_UNDOS - 1) * sizeof(sg_undos[0]));
    sg_num_undos_saved--;
  }
}
