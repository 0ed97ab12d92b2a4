// The player record as file bytes, what a damaged record is put right to,
// and the hooks that move the options between the record and `options`.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestLog.h"
#include "UserInfo.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// Offsets of the two padding bytes after every date (not fields: the
// codec writes them as zero), found from the layout of the tables.
std::vector<size_t> DatePaddingOffsets() {
  // Lists the file offsets that must read zero after encoding. With 40 tables of 100 entries plus
  // the last score, two bytes each, that is 40 * 101 * 2 = 8080 offsets, worked out from the
  // layout and not taken from the codec under test.
  std::vector<size_t> at;
  // The options start at offset 8 and the score tables 56 bytes into them, so table 0 begins at 64
  // and table 1 at 64 + 4868 = 4932.
  const size_t scores = 8 + 56;
  for (size_t table = 0; table < 40; table++) {
    size_t base = scores + table * 4868;
    for (size_t entry = 0; entry < 100; entry++) {
      // A table opens with a 4-byte count, then 48-byte entries whose padding sits at bytes 34 and
      // 35. For table 0, entry 1 this gives 64 + 4 + 48 + 34 = 150 and 151.
      at.push_back(base + 4 + entry * 48 + 34);
      at.push_back(base + 4 + entry * 48 + 35);
    }
    // The last score has the same 48-byte shape as an entry but starts at 4808, four bytes after
    // the entries end at 4 + 100 * 48 = 4804.
    at.push_back(base + 4808 + 34);
    at.push_back(base + 4808 + 35);
  }
  return at;
}

// The stored record equals the layout in memory (whose offsets are checked
// at compile time against the file's table): a byte pattern with no two
// neighbours alike decodes to exactly those bytes in memory and encodes
// back to the same bytes, so every field sits at its own offset.
TEST(UserInfoCodec, EveryFieldSitsAtItsOffsetBothWays) {
  std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
  // Each step adds 131, or 132 where i / 251 goes up, so neighbours always differ: 7, 138, 13 and
  // so on. The i / 251 term also keeps the pattern from repeating every 256 bytes, which would
  // hide a field shifted by that distance.
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<EngUInt8>((i * 131 + i / 251 + 7) & 0xFF);
  // The encoder writes these bytes as zero, so the input must hold zero there too or the round
  // trip could not match.
  for (size_t at : DatePaddingOffsets()) bytes[at] = 0;

  // The buffer starts zeroed, so a padding byte that decoding left untouched would still equal the
  // zero in the input.
  std::vector<EngUInt8> decoded(sizeof(UserInfo));
  UserInfoDecode(bytes.data(), reinterpret_cast<UserInfo*>(decoded.data()));
  EXPECT_EQ(0, memcmp(decoded.data(), bytes.data(), bytes.size()));

  // The 0xEE filling exposes gaps: a byte the encoder skipped would keep 0xEE and differ from the
  // pattern nearly everywhere.
  std::vector<EngUInt8> encoded(USER_INFO_FILE_SIZE, 0xEE);
  UserInfoEncode(reinterpret_cast<const UserInfo*>(decoded.data()), encoded.data());
  EXPECT_EQ(encoded, bytes);

  // A few fields read by name, at the offsets of the file's table.
  const UserInfo& r = *reinterpret_cast<const UserInfo*>(decoded.data());
  // Reads four bytes lowest first, so 01 02 00 00 gives 513. The top byte is made unsigned before
  // the shift by 24, because as a plain int it could run into the sign bit.
  auto u32 = [&](size_t at) {
    return static_cast<EngUInt32>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                  static_cast<EngUInt32>(bytes[at + 3]) << 24);
  };
  EXPECT_EQ(r.user_id, bytes[4] | bytes[5] << 8);
  EXPECT_EQ(r.options.version, u32(8));
  EXPECT_EQ(static_cast<EngUInt32>(r.options.music_position), u32(8 + 48));
  // Row 3, column 9 is flat table 3 * 10 + 9 = 39, the last one, so an error in the size of a
  // table would add up 39 times before it reaches this field.
  EXPECT_EQ(static_cast<EngUInt32>(r.options.scores[3][9].online_minimum), u32(8 + 56 + 39 * 4868 + 4864));
  EXPECT_EQ(static_cast<EngUInt8>(r.options.strategic_start_level), bytes[8 + 194946]);
  EXPECT_EQ(r.load_count, u32(195024));
  EXPECT_EQ(static_cast<EngUInt8>(r.name[0]), bytes[195031]);
}

TEST(UserInfoCodec, DatePaddingIsWrittenAsZero) {
  UserInfo* record = new UserInfo;
  // Fills the padding in memory as well, so a plain copy of the struct would carry 0xAB into the
  // file bytes.
  memset(record, 0xAB, sizeof(*record));
  std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
  UserInfoEncode(record, bytes.data());
  // ASSERT ends the test at the first wrong offset and prints it, where EXPECT could report
  // thousands.
  for (size_t at : DatePaddingOffsets()) ASSERT_EQ(bytes[at], 0) << at;
  // A byte outside the padding still carries the record's 0xAB, so the zeros above do not come
  // from an encoder that wrote nothing.
  EXPECT_EQ(bytes[195164 - 1], 0xAB);
  delete record;
}

// ---- Putting a damaged record right -------------------------------------------------

struct Damage {
  // Shown through SCOPED_TRACE when the row fails, so it should tell the rows apart.
  const char* what;
  // Spoils a fresh record from GoodRecord in place; fields it leaves alone keep their good values.
  std::function<void(UserInfo&)> damage;
  // Runs after the repair and returns true when the fields this row spoiled hold their expected
  // values.
  std::function<bool(const UserInfo&)> put_right;
};

// A record whose options are the defaults, with a named player.
UserInfo* GoodRecord() {
  // The caller owns the record and must delete it.
  UserInfo* r = new UserInfo;
  // Must come before the fields are set. It also gives padding and unused text bytes a known
  // value, which the whole-record memcmp further down relies on.
  memset(r, 0, sizeof(*r));
  r->file_version = USER_INFO_FILE_VERSION;
  r->user_id = 77;
  UserInfoSetDefaultOptions(&r->options);
  strcpy(r->name, "Ann");
  strcpy(r->country, "FR");
  strcpy(r->game_version, "2420");
  return r;
}

// Two kinds of repair show up here. Texts and table counts keep as much as fits: a 20-byte name
// without a terminator keeps 19 characters, a count of 500 becomes 100 and -3 becomes 0. Most
// options instead fall back to a fixed value, not to the nearest end of their range.
const Damage kDamages[] = {
    {"unterminated name", [](UserInfo& r) { memset(r.name, 'A', sizeof(r.name)); },
     [](const UserInfo& r) { return strlen(r.name) == 19; }},
    {"unterminated country", [](UserInfo& r) { memset(r.country, 'Z', sizeof(r.country)); },
     [](const UserInfo& r) { return std::string(r.country) == "ZZ"; }},
    {"unterminated version text", [](UserInfo& r) { memset(r.game_version, '9', sizeof(r.game_version)); },
     [](const UserInfo& r) { return strlen(r.game_version) == 9; }},
    {"unterminated puzzle name", [](UserInfo& r) { memset(r.options.my_puzzle_name, 'P', 15); },
     [](const UserInfo& r) { return strlen(r.options.my_puzzle_name) == 14; }},
    {"unterminated sender", [](UserInfo& r) { memset(r.options.send_name, 'S', 50); },
     [](const UserInfo& r) { return strlen(r.options.send_name) == 49; }},
    {"unterminated e-mail", [](UserInfo& r) { memset(r.options.send_email, 'E', 50); },
     [](const UserInfo& r) { return strlen(r.options.send_email) == 49; }},
    {"unterminated high-score texts",
     [](UserInfo& r) {
       // Spoils the highest entry index, 99, and the separate last score, so a repair loop that
       // stops early or passes over last_score fails this row.
       GameScores& t = r.options.scores[2][1];
       memset(t.entries[99].name, 'N', 20);
       memset(t.entries[99].country, 'C', 3);
       memset(t.last_score.name, 'L', 20);
     },
     [](const UserInfo& r) {
       const GameScores& t = r.options.scores[2][1];
       return strlen(t.entries[99].name) == 19 && strlen(t.entries[99].country) == 2 &&
              strlen(t.last_score.name) == 19;
     }},
    {"table count 500", [](UserInfo& r) { r.options.scores[0][0].count = 500; },
     [](const UserInfo& r) { return r.options.scores[0][0].count == 100; }},
    {"negative table count", [](UserInfo& r) { r.options.scores[3][9].count = -3; },
     [](const UserInfo& r) { return r.options.scores[3][9].count == 0; }},
    {"last index beyond the entries",
     [](UserInfo& r) {
       GameScores& t = r.options.scores[1][4];
       t.count = 3;
       t.last_score_exists = 1;
       // With a count of 3 the valid indexes are 0 to 2, so 3 is the first one outside. The repair
       // drops the last score by clearing its flag instead of moving the index.
       t.last_score_entry_num = 3;
     },
     [](const UserInfo& r) { return r.options.scores[1][4].last_score_exists == 0; }},
    {"negative last index",
     [](UserInfo& r) {
       GameScores& t = r.options.scores[1][4];
       t.count = 3;
       t.last_score_exists = 1;
       t.last_score_entry_num = -1;
     },
     [](const UserInfo& r) { return r.options.scores[1][4].last_score_exists == 0; }},
    {"a table out of order",
     [](UserInfo& r) {
       GameScores& t = r.options.scores[1][2];
       t.count = 4;
       // Sorting gives A 300, D 300, C 200, B 100, hence "ADCB". A stands before D in the file, so
       // a sort that does not keep equal scores in order could give "DACB" and fail.
       const EngInt32 scores[4] = {100, 300, 200, 300};
       const char* const names[4] = {"B", "A", "C", "D"};
       for (int i = 0; i < 4; i++) {
         t.entries[i].score = scores[i];
         strcpy(t.entries[i].name, names[i]);
       }
       t.last_score_exists = 1;
       // Points at B, the lowest score, which sorting moves from index 0 to 3. An index left as it
       // was would then name A.
       t.last_score_entry_num = 0;
       // Copied after the loop has filled entry 0, so that the last score and the entry it points
       // at agree.
       t.last_score = t.entries[0];
     },
     [](const UserInfo& r) {
       // Highest score first, equal scores in the file's order; the last
       // score's index follows its entry.
       const GameScores& t = r.options.scores[1][2];
       std::string order;
       for (int i = 0; i < t.count; i++) order += t.entries[i].name;
       return order == "ADCB" && t.entries[0].score == 300 && t.entries[3].score == 100 && t.last_score_exists &&
              t.last_score_entry_num == 3;
     }},
    {"game type 4", [](UserInfo& r) { r.options.chosen_type = 4; },
     [](const UserInfo& r) { return r.options.chosen_type == 0; }},
    {"play type 2", [](UserInfo& r) { r.options.play_type = 2; },
     [](const UserInfo& r) { return r.options.play_type == 0; }},
    {"difficulties beyond each type",
     [](UserInfo& r) {
       // The first three values are one above the highest allowed for their type (3, 5 and 2), and
       // the fourth is below zero. The fallback also depends on the type: 1 for the first three, 0
       // for the last.
       const EngInt8 bad[4] = {4, 6, 3, -1};
       memcpy(r.options.difficulty, bad, 4);
     },
     [](const UserInfo& r) {
       return r.options.difficulty[0] == 1 && r.options.difficulty[1] == 1 && r.options.difficulty[2] == 1 &&
              r.options.difficulty[3] == 0;
     }},
    {"speeds -1 and 5",
     [](UserInfo& r) {
       // Speeds run from 0 to 4, and a value off either end goes to the middle one, 2, not to the
       // nearer end.
       r.options.speed[0] = -1;
       r.options.speed[3] = 5;
     },
     [](const UserInfo& r) { return r.options.speed[0] == 2 && r.options.speed[3] == 2; }},
    {"start levels 10, -1 and -5",
     [](UserInfo& r) {
       r.options.arcade_start_level = 10;
       r.options.strategic_start_level = -1;
       // Puzzle levels are tried with a negative value here and not with 10, since they may go
       // past 9: the test of values in range keeps 40.
       r.options.puzzle_start_level[2] = -5;
     },
     [](const UserInfo& r) {
       return r.options.arcade_start_level == 0 && r.options.strategic_start_level == 0 &&
              r.options.puzzle_start_level[2] == 0;
     }},
    {"effects 4 and -1",
     [](UserInfo& r) {
       r.options.game_effects = 4;
       r.options.menu_effects = -1;
     },
     [](const UserInfo& r) { return r.options.game_effects == 3 && r.options.menu_effects == 3; }},
    {"power 4", [](UserInfo& r) { r.options.power = 4; }, [](const UserInfo& r) { return r.options.power == 0; }},
    {"sensitivity 200 as stored", [](UserInfo& r) { r.options.sensitivity = static_cast<EngInt8>(200); },
     [](const UserInfo& r) { return r.options.sensitivity == 4; }},
    {"volumes 11 and -1",
     [](UserInfo& r) {
       // The four volumes do not share one result: 11 and 127 become 7, while the -1 in
       // play_music_volume becomes 0.
       r.options.sound_volume = 11;
       r.options.play_music_volume = -1;
       r.options.menu_music_volume = 127;
       r.options.game_over_music_volume = 11;
     },
     [](const UserInfo& r) {
       return r.options.sound_volume == 7 && r.options.play_music_volume == 0 && r.options.menu_music_volume == 7 &&
              r.options.game_over_music_volume == 7;
     }},
    {"music position beyond the song", [](UserInfo& r) { r.options.music_position = 5000; },
     [](const UserInfo& r) { return r.options.music_position == 0; }},
    {"auto-submit 2", [](UserInfo& r) { r.options.auto_submit = 2; },
     [](const UserInfo& r) { return r.options.auto_submit == -1; }},
    {"score range 5", [](UserInfo& r) { r.options.scores_range = 5; },
     [](const UserInfo& r) { return r.options.scores_range == 1; }},
    {"online position 3", [](UserInfo& r) { r.options.online_position = 3; },
     [](const UserInfo& r) { return r.options.online_position == 0; }},
    {"ad row 32", [](UserInfo& r) { r.options.ad_num = 32; }, [](const UserInfo& r) { return r.options.ad_num == 0; }},
    {"negative ad row", [](UserInfo& r) { r.options.ad_num = -1; },
     [](const UserInfo& r) { return r.options.ad_num == 0; }},
};

TEST(UserInfoPutRight, EachDamageIsPutRightAndNothingElseChanges) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    // A new record for each row, so one row's damage cannot reach the next.
    UserInfo* r = GoodRecord();
    d.damage(*r);
    UserInfoPutRightLoadedRecord(r);
    EXPECT_TRUE(d.put_right(*r));
    delete r;
  }
}

// Values at the ends of their ranges and a full, consistent table stay.
TEST(UserInfoPutRight, ValuesInsideTheirRangesStay) {
  UserInfo* r = GoodRecord();
  UserOptions& o = r->options;
  o.chosen_type = 3;
  o.play_type = 1;
  // One below the bad values 4, 6 and 3 in the damage table, so the two tests together fix each
  // upper limit. The fourth type's highest value tried is 2.
  const EngInt8 top[4] = {3, 5, 2, 2};
  memcpy(o.difficulty, top, 4);
  o.speed[1] = 4;
  o.speed[2] = 0;
  o.arcade_start_level = 9;
  o.strategic_start_level = 9;
  o.puzzle_start_level[0] = 40;
  o.game_effects = 0;
  o.power = 3;
  o.sensitivity = 9;
  o.sound_volume = 10;
  o.play_music_volume = 10;
  o.music_position = 1000;
  o.auto_submit = 1;
  o.scores_range = 4;
  o.online_position = 2;
  o.ad_num = 31;
  GameScores& t = o.scores[0][3];
  // A full table: index 99 is the last valid one for a count of 100, so the flag must survive.
  t.count = 100;
  t.last_score_exists = 1;
  t.last_score_entry_num = 99;
  // Exactly 19 characters, which with the terminator fill the 20-byte name, so cutting one
  // character too many would show.
  strcpy(t.entries[0].name, "Nineteen characters");
  UserInfo* before = new UserInfo(*r);
  UserInfoPutRightLoadedRecord(r);
  // Compares the whole record, so a change to a field not set above is caught as well.
  EXPECT_EQ(0, memcmp(r, before, sizeof(UserInfo)));
  delete before;
  delete r;
}

// ---- Hooks around the player-profile object -----------------------------------------

class UserInfoHooks : public testsupport::OwnLogTest {};

TEST_F(UserInfoHooks, LoadedOptionsBecomeTheCurrentOptions) {
  UserInfo* r = GoodRecord();
  r->options.sound_volume = 2;
  r->options.scores[1][1].count = 5;
  // Puts `options` into a known state first, so that the match below comes from the hook and not
  // from what an earlier test left there.
  UserInfoSetDefaultOptions(&options);
  UserInfoAfterUserCreatedOrLoaded(r, 0, 0);
  EXPECT_EQ(0, memcmp(&options, &r->options, sizeof(options)));
  EXPECT_FALSE(LogHas("not 2200"));
  delete r;
}

TEST_F(UserInfoHooks, OptionsOfAnotherVersionAreReplacedByTheDefaultsInBothPlaces) {
  UserInfo* r = GoodRecord();
  // One below the accepted 2200. The volume and count set next are there to be lost, since options
  // of another version are dropped whole.
  r->options.version = 2199;
  r->options.sound_volume = 2;
  r->options.scores[0][0].count = 9;
  UserInfoAfterUserCreatedOrLoaded(r, 0, 0);
  EXPECT_TRUE(LogHas("V2199 not 2200")) << LogText();
  UserOptions defaults;
  // `defaults` starts uninitialised, so the memcmp calls below need this call to set every byte of
  // the struct, padding included.
  UserInfoSetDefaultOptions(&defaults);
  EXPECT_EQ(0, memcmp(&options, &defaults, sizeof(defaults)));
  EXPECT_EQ(0, memcmp(&r->options, &defaults, sizeof(defaults)));
  delete r;
}

// Before a save the record's own always-load flag wins over the one in
// `options`; everything else comes from `options`.
TEST_F(UserInfoHooks, SavingCopiesTheOptionsInButKeepsTheRecordsAlwaysLoadFlag) {
  UserInfo* r = GoodRecord();
  for (EngUInt8 record_flag : {0, 1}) {
    SCOPED_TRACE(record_flag);
    r->options.always_load = record_flag;
    UserInfoSetDefaultOptions(&options);
    // The two flags are opposite in both rounds, so a plain copy in either direction would leave
    // the wrong value in the record or in `options`.
    options.always_load = static_cast<EngUInt8>(1 - record_flag);
    options.menu_effects = 1;
    UserInfoUserBeingSaved(r);
    EXPECT_EQ(r->options.always_load, record_flag);
    // The record's flag is also written back to `options`, so both agree after a save.
    EXPECT_EQ(options.always_load, record_flag);
    EXPECT_EQ(r->options.menu_effects, 1);
  }
  delete r;
}

TEST_F(UserInfoHooks, NullRecordsAreRefused) {
  UserInfoAfterUserCreatedOrLoaded(nullptr, 0, 0);
  UserInfoUserBeingSaved(nullptr);
  UserInfoPutRightLoadedRecord(nullptr);
  // One message from each of the three calls. A hook that took null silently, or logged twice,
  // would change the count.
  EXPECT_EQ(testsupport::LogCount("Bad parameters."), 3) << LogText();
}

}  // namespace
