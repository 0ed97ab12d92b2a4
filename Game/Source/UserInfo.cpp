/*
 * Builds default option blocks, turns the player record into its stored bytes and back, bounds
 * what a loaded record holds, and moves options between the global `options` and a record. One set
 * of visit functions walks the record in storage order; passing a writer or a reader decides the
 * direction, so both ways share one layout. Decoding takes values as they come, and bounding them
 * is a separate step. The options version is compared in the hook after creation or loading.
 */
#include "UserInfo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "EngDebug.h"
#include "GameSeams.h"

UserOptions options;

namespace {
// The options hold their defaults from the start, before a player is taken
// over (the rules read them in tests, the simulator and the benchmarks too).
struct OptionsAtTheirDefaults {
  // `options` is defined above in the same file, so it is already in place when this runs. A
  // static constructor in another file may still run earlier and see zeros.
  OptionsAtTheirDefaults() { UserInfoSetDefaultOptions(&options); }
} options_at_their_defaults;
}  // namespace

void UserInfoSetDefaultOptions(UserOptions* block) {
  if (!block) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  // Clears what has no line below, among it the texts, the saved-game flags and the 40 score
  // tables, so a call on a player's block also drops the local high scores.
  memset(block, 0, sizeof(*block));
  block->version = USER_OPTIONS_VERSION;
  block->chosen_type = 0;
  block->play_type = 0;
  block->difficulty[0] = 1;
  block->difficulty[1] = 1;
  block->difficulty[2] = 1;
  block->difficulty[3] = 0;
  block->arcade_start_level = 0;
  for (int i = 0; i < 4; i++) block->speed[i] = 2;
  block->game_effects = 3;
  block->menu_effects = 3;
  block->power = 0;
  block->sensitivity = 4;
  block->sound_volume = 7;
  block->play_music_volume = 0;
  block->menu_music_volume = 7;
  block->music_position = 0;
  block->game_over_music_volume = 7;
  block->auto_submit_asked = 0;
  block->auto_submit = -1;
  block->online_scores = 1;
  block->scores_range = 1;
  block->always_load = 0;
  block->online_position = 0;
  block->ad_num = 0;
  block->strategic_start_level = 0;
}

void UserInfoSetDefaultOptionsCB(Game*, UserInfo* record) {
  UserInfoSetDefaultOptions(&options);
  if (!record) return;
  record->load_count = 0;
  UserInfoSetDefaultOptions(&record->options);
}

void UserInfoGameBeingInitialised() {
  UserInfoSetDefaultOptions(&options);
  game_seams.UserInfoTakeOverLastPlayersOptions();
}

// ---- The record in a player file ----------------------------------------------------

namespace {

// Writes the fields one after the other, little-endian.
struct RecordWriter {
  EngUInt8* at;
  template <typename T>
  void operator()(const T& field) {
    static_assert(std::is_integral<T>::value, "an integer field");
    // Shifting the unsigned form is well defined for negative fields too: a 16-bit -2 becomes
    // 0xFFFE and is stored as FE FF.
    auto value = static_cast<typename std::make_unsigned<T>::type>(field);
    for (size_t i = 0; i < sizeof(T); i++) *at++ = static_cast<EngUInt8>(value >> (8 * i));
  }
  void operator()(const float& field) {
    // The float goes out as its bit pattern through the integer overload; 2.2f is 0x400CCCCD and
    // is stored as CD CC 0C 40.
    EngUInt32 bits;
    memcpy(&bits, &field, sizeof(bits));
    (*this)(bits);
  }
  // Arrays go element by element, so a text is written at its full width, including the bytes
  // after its NUL.
  template <typename T, size_t N>
  void operator()(const T (&fields)[N]) {
    for (const T& field : fields) (*this)(field);
  }
  void Skip(size_t count) {
    // Zeros keep whatever memory held in the padding out of the stored bytes.
    memset(at, 0, count);
    at += count;
  }
};

// Reads the fields one after the other, little-endian.
struct RecordReader {
  const EngUInt8* at;
  template <typename T>
  void operator()(T& field) {
    static_assert(std::is_integral<T>::value, "an integer field");
    typename std::make_unsigned<T>::type value = 0;
    for (size_t i = 0; i < sizeof(T); i++)
      value = static_cast<decltype(value)>(value | static_cast<decltype(value)>(*at++) << (8 * i));
    field = static_cast<T>(value);
  }
  void operator()(float& field) {
    EngUInt32 bits;
    (*this)(bits);
    memcpy(&field, &bits, sizeof(field));
  }
  template <typename T, size_t N>
  void operator()(T (&fields)[N]) {
    for (T& field : fields) (*this)(field);
  }
  // Leaves the record's padding as it is; UserInfoDecode has zeroed it beforehand.
  void Skip(size_t count) { at += count; }
};

// Every field of the record in file order; `R` is the record, const or not.
// Each visit helper lists its type's fields exactly once, for both ways.
template <typename V, typename D>
void VisitDate(V& v, D& d) {
  v(d.year);
  v(d.month);
  v(d.day);
  v.Skip(sizeof(EngMiscDate) - offsetof(EngMiscDate, day) - sizeof(d.day));
}

// The order of the calls is the stored layout. Swapping two fields of equal size would still
// encode and decode consistently and pass the size check, yet existing player files would be
// misread.
template <typename V, typename H>
void VisitHighScore(V& v, H& h) {
  v(h.game_type);
  v(h.difficulty);
  v(h.name);
  v(h.country);
  v(h.reserved_25);
  v(h.user_id);
  VisitDate(v, h.date);
  v(h.start_level);
  v(h.level_reached);
  v(h.speed);
  v(h.reserved_39);
  v(h.score);
  v(h.newest);
  v(h.reserved_45);
}

template <typename V, typename G>
void VisitGameScores(V& v, G& g) {
  v(g.count);
  // Visits all 100 entries whatever the count says, which keeps a table at 4 + 100 x 48 + 4 + 48 +
  // 12 = 4,868 bytes.
  for (auto& entry : g.entries) VisitHighScore(v, entry);
  v(g.last_score_exists);
  v(g.reserved_4805);
  VisitHighScore(v, g.last_score);
  v(g.last_score_entry_num);
  v(g.submit_state);
  v(g.reserved_4861);
  v(g.online_minimum);
}

template <typename V, typename O>
void VisitOptions(V& v, O& o) {
  v(o.version);
  v(o.chosen_type);
  v(o.play_type);
  v(o.difficulty);
  v(o.arcade_start_level);
  v(o.puzzle_start_level);
  v(o.speed);
  v(o.my_puzzle_name);
  v(o.saved_game);
  v(o.game_effects);
  v(o.menu_effects);
  v(o.power);
  v(o.sensitivity);
  v(o.reserved_41);
  v(o.sound_volume);
  v(o.play_music_volume);
  v(o.menu_music_volume);
  v(o.reserved_47);
  v(o.music_position);
  v(o.game_over_music_volume);
  v(o.reserved_53);
  // By game type, then difficulty: 4 x 10 tables of 4,868 bytes from offset 56 end at 194,776,
  // where the next field starts.
  for (auto& type : o.scores)
    for (auto& table : type) VisitGameScores(v, table);
  v(o.auto_submit_asked);
  v(o.auto_submit);
  v(o.online_scores);
  v(o.scores_range);
  v(o.send_name);
  v(o.send_email);
  v(o.always_load);
  v(o.reserved_194881);
  v(o.online_position);
  v(o.reserved_194883);
  v(o.ad_num);
  v(o.reserved_194886);
  v(o.strategic_start_level);
  v(o.reserved_194947);
}

template <typename V, typename R>
void VisitRecord(V& v, R& r) {
  v(r.file_version);
  v(r.user_id);
  v(r.reserved_6);
  VisitOptions(v, r.options);
  v(r.reserved_195020);
  v(r.load_count);
  v(r.country);
  v(r.name);
  v(r.reserved_195051);
  v(r.game_version);
  v(r.reserved_195063);
}

static_assert(sizeof(UserInfo) == USER_INFO_FILE_SIZE, "the record is stored whole");

}  // namespace

// The language does not enforce the array size in the parameter, so the caller has to provide the
// full 195,164 bytes.
void UserInfoEncode(const UserInfo* record, EngUInt8 bytes[USER_INFO_FILE_SIZE]) {
  if (!record || !bytes) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  RecordWriter writer{bytes};
  VisitRecord(writer, *record);
  DebugAssert(writer.at == bytes + USER_INFO_FILE_SIZE, ENG_FUNC, "Record size");
}

// No value is checked here: texts may lack their NUL and counts may be out of range until
// UserInfoPutRightLoadedRecord has run.
void UserInfoDecode(const EngUInt8 bytes[USER_INFO_FILE_SIZE], UserInfo* record) {
  if (!record || !bytes) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  memset(record, 0, sizeof(*record));
  RecordReader reader{bytes};
  VisitRecord(reader, *record);
  DebugAssert(reader.at == bytes + USER_INFO_FILE_SIZE, ENG_FUNC, "Record size");
}

// ---- Putting a loaded record right ---------------------------------------------------

namespace {

// Ends a text inside its field.
template <size_t N>
void Terminate(char (&text)[N]) {
  // Overwrites the last byte even if the text fills its field: 20 characters in a 20-byte name
  // become 19.
  text[N - 1] = 0;
}

// Keeps a value in min..max, else gives it its default.
template <typename T>
void KeepInRange(T& value, int min, int max, int fallback) {
  // Both limits are allowed. A value outside goes to the default, not to the nearest limit: a
  // speed of 9 with 0..4 becomes 2.
  if (value < min || value > max) value = static_cast<T>(fallback);
}

void PutRightHighScore(HighScore& score) {
  Terminate(score.name);
  Terminate(score.country);
}

void PutRightGameScores(GameScores& table) {
  // Bounded first, because the count serves as the range for the index check and the sorting
  // below.
  if (table.count < 0) table.count = 0;
  if (table.count > GAME_SCORES_MAX_ENTRIES) table.count = GAME_SCORES_MAX_ENTRIES;
  for (HighScore& entry : table.entries) PutRightHighScore(entry);
  PutRightHighScore(table.last_score);
  if (table.last_score_entry_num < 0 || table.last_score_entry_num >= table.count) table.last_score_exists = 0;
  // The game enters scores and ranks them by the table's order, highest
  // first: a table out of order is sorted (equal scores keep their order)
  // and the last score's index follows its entry.
  auto higher = [](const HighScore& a, const HighScore& b) { return a.score > b.score; };
  if (std::is_sorted(table.entries, table.entries + table.count, higher)) return;
  // Sorts row numbers instead of entries, so the last score can be followed. Scores 50, 90, 90
  // with the last score at 0 give the order 1, 2, 0, and the index becomes 2.
  int order[GAME_SCORES_MAX_ENTRIES];
  for (int i = 0; i < table.count; i++) order[i] = i;
  std::stable_sort(order, order + table.count,
                   [&](int a, int b) { return higher(table.entries[a], table.entries[b]); });
  HighScore sorted[GAME_SCORES_MAX_ENTRIES];
  int last = -1;
  for (int i = 0; i < table.count; i++) {
    sorted[i] = table.entries[order[i]];
    if (order[i] == table.last_score_entry_num) last = i;
  }
  memcpy(table.entries, sorted, sizeof(HighScore) * static_cast<size_t>(table.count));
  // While the flag is set the index lies inside the count, so the loop has found it and `last` is
  // not -1.
  if (table.last_score_exists) table.last_score_entry_num = last;
}

// The highest difficulty of each game type (My Puzzles keeps the row of
// Puzzle, although none is offered).
const int kMaxDifficulty[USER_NUM_GAME_TYPES] = {3, 5, 2, 2};

}  // namespace

void UserInfoPutRightLoadedRecord(UserInfo* record) {
  if (!record) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  UserOptions defaults;
  UserInfoSetDefaultOptions(&defaults);
  UserOptions& o = record->options;

  Terminate(record->country);
  Terminate(record->name);
  Terminate(record->game_version);
  Terminate(o.my_puzzle_name);
  Terminate(o.send_name);
  Terminate(o.send_email);

  KeepInRange(o.chosen_type, 0, USER_NUM_GAME_TYPES - 1, defaults.chosen_type);
  KeepInRange(o.play_type, 0, 1, defaults.play_type);
  for (int type = 0; type < USER_NUM_GAME_TYPES; type++) {
    // The limit depends on the type: 4 is kept for Strategic (0..5) but becomes 1 for Puzzle
    // (0..2).
    KeepInRange(o.difficulty[type], 0, kMaxDifficulty[type], defaults.difficulty[type]);
    KeepInRange(o.speed[type], 0, 4, defaults.speed[type]);
  }
  KeepInRange(o.arcade_start_level, 0, 9, defaults.arcade_start_level);
  KeepInRange(o.strategic_start_level, 0, 9, defaults.strategic_start_level);
  // 127 is the largest value of a signed byte, so in effect only negative levels are replaced.
  for (EngInt8& level : o.puzzle_start_level) KeepInRange(level, 0, 127, 0);
  KeepInRange(o.game_effects, 0, 3, defaults.game_effects);
  KeepInRange(o.menu_effects, 0, 3, defaults.menu_effects);
  KeepInRange(o.power, 0, 3, defaults.power);
  KeepInRange(o.sensitivity, 0, 9, defaults.sensitivity);
  KeepInRange(o.sound_volume, 0, 10, defaults.sound_volume);
  KeepInRange(o.play_music_volume, 0, 10, defaults.play_music_volume);
  KeepInRange(o.menu_music_volume, 0, 10, defaults.menu_music_volume);
  KeepInRange(o.game_over_music_volume, 0, 10, defaults.game_over_music_volume);
  KeepInRange(o.music_position, 0, 1000, defaults.music_position);
  KeepInRange(o.auto_submit, -1, 1, defaults.auto_submit);
  KeepInRange(o.scores_range, 1, 4, defaults.scores_range);
  KeepInRange(o.online_position, 0, 2, defaults.online_position);
  KeepInRange(o.ad_num, 0, 31, defaults.ad_num);
  for (auto& type : o.scores)
    for (GameScores& table : type) PutRightGameScores(table);
}

// ---- Hooks around the player-profile object -----------------------------------------

void UserInfoAfterUserCreatedOrLoaded(UserInfo* record, char, char) {
  if (!record) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  // Copies the whole block, high scores included; from here on the two copies change independently
  // until a save.
  options = record->options;
  if (options.version != USER_OPTIONS_VERSION) {
    DebugInfoAlt(ENG_FUNC, "V%d not %d", static_cast<int>(options.version), USER_OPTIONS_VERSION);
    // Both copies are replaced, so the player's local high scores go as well.
    UserInfoSetDefaultOptions(&options);
    UserInfoSetDefaultOptions(&record->options);
  }
  // The processing-power choice has no effect on this platform.
}

void UserInfoUserBeingSaved(UserInfo* record) {
  if (!record) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  // Must come before the copy, which replaces the whole block and would otherwise overwrite the
  // record's flag with the one in `options`.
  options.always_load = record->options.always_load;
  record->options = options;
}

void UserInfoNewUserJustSavedCB() { DebugInfoAlt(ENG_FUNC, "."); }
