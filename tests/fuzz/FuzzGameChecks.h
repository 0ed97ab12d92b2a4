// What the game's harnesses require of the play state and of a player
// record, whatever the input they came from. A violation names itself on
// standard error and aborts.
#ifndef FUZZ_GAME_CHECKS_H
#define FUZZ_GAME_CHECKS_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Levels.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "SaveGame.h"
#include "UserInfo.h"

namespace fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

inline bool In(long long value, long long min, long long max) { return value >= min && value <= max; }

// A running or resumed game: every count, size, type, cell, index, stage,
// effect slot and sound inside its range, and the state saves as a record
// its own check takes.
inline void CheckPlayState() {
  auto type_or_none = [](int type) { return In(static_cast<EngUInt8>(type), 0, BALL_STONE) || QuobeIsNoBall(type); };
  Require(In(num_moving_balls, 0, QUOBE_MAX_MOVING_BALLS), "balls in flight");
  Require(In(num_removing_balls, 0, QUOBE_MAX_REMOVING_BALLS), "removing balls");
  Require(In(num_falling_balls, 0, QUOBE_MAX_FALLING_BALLS), "falling balls");
  Require(In(grid_w, 4, QUOBE_MAX_GRID_W) && In(grid_h, 1, QUOBE_MAX_GRID_H), "grid size");
  Require(In(game_type, GT_ARCADE, GT_MY_PUZZLES) && In(play_game_type, 0, 1), "game and play type");
  for (auto& column : grid)
    for (GridCell& cell : column) Require(type_or_none(cell.type), "cell type");
  Require(type_or_none(turret_ball_type) && type_or_none(next_turret_ball_type), "turret types");
  for (int i = 0; i < num_moving_balls; i++) {
    const MovingBall& b = moving_balls[i];
    Require(In(b.type, 0, BALL_STONE), "ball in flight type");
    Require(In(b.exploding_effect, -1, 4) && In(b.wildcard_effect, -1, 4), "effect slots");
  }
  for (int i = 0; i < num_removing_balls; i++) {
    const RemovingBall& b = removing_balls[i];
    Require(In(b.column, 0, grid_w - 1) && In(b.row, 0, grid_h - 1), "removing ball cell");
    Require(In(b.sound, -1, 4) && In(b.type, 0, BALL_STONE), "removing ball sound and type");
  }
  for (int i = 0; i < num_falling_balls; i++) {
    const FallingBall& b = falling_balls[i];
    Require(In(b.column, 0, grid_w - 1) && In(b.row, 0, grid_h - 1), "falling ball cell");
    Require(In(b.sound, -1, 4) && In(b.type, 0, BALL_STONE), "falling ball sound and type");
  }
  for (EngInt8 colour : ball_type_num) Require(In(colour, 0, QUOBE_NUM_COLOURS - 1), "colour");
  Require(In(l_num_ball_types, 1, QUOBE_NUM_COLOURS) && In(l_grid_w, 2, 20) && In(l_num_rows, 0, 14), "amounts");
  Require(level >= 0 && next_level >= 0 && In(level_stage, 0, 6), "level and stage");
  Require(game_random_calls <= SAVE_GAME_MAX_RANDOM_CALLS, "random draws");
  Require(memchr(puzzle.name, 0, sizeof(puzzle.name)) != nullptr, "puzzle name");
  static EngUInt8 record[SAVE_GAME_SIZE];
  SaveGameWriteRecord(record);
  Require(SaveGameCheckRecord(record) == 1, "the state saves as a sound record");
}

template <size_t N>
void RequireText(const char (&text)[N], const char* what) {
  Require(memchr(text, 0, N) != nullptr, what);
}

// A player record a load accepted: every text ends inside its field, every
// option with a range lies in it, every table count lies in 0..100 and its
// entries run highest score first, a last-score flag only with an index
// inside its table.
inline void CheckPlayerRecord(const UserInfo& r) {
  RequireText(r.name, "name");
  RequireText(r.country, "country");
  RequireText(r.game_version, "game version");
  const UserOptions& o = r.options;
  RequireText(o.my_puzzle_name, "puzzle name");
  RequireText(o.send_name, "sender name");
  RequireText(o.send_email, "sender e-mail");
  Require(o.chosen_type >= 0 && o.chosen_type < USER_NUM_GAME_TYPES, "game type");
  Require(o.sensitivity >= 0 && o.sensitivity <= 9, "sensitivity");
  Require(o.ad_num >= 0 && o.ad_num <= 31, "ad row");
  for (const auto& type : o.scores)
    for (const GameScores& t : type) {
      Require(t.count >= 0 && t.count <= GAME_SCORES_MAX_ENTRIES, "table count");
      Require(!t.last_score_exists || (t.last_score_entry_num >= 0 && t.last_score_entry_num < t.count), "last index");
      for (int i = 0; i < t.count; i++) {
        Require(i == 0 || t.entries[i - 1].score >= t.entries[i].score, "highest score first");
        RequireText(t.entries[i].name, "high-score name");
        RequireText(t.entries[i].country, "high-score country");
      }
      RequireText(t.last_score.name, "last score name");
    }
}

}  // namespace fuzz

#endif
