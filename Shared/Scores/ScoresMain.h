// One online high-score list: the best scores of one program, score set and
// time range as the score server keeps them. The list is taken from its
// cache file while that is fresh, otherwise fetched from the score server
// in the background, parsed, cached, and handed out by index.
//
// The score record ScoresScore is the same in memory and in the cache
// files (88 bytes, little-endian); the submission sends the same record.
#ifndef SCORES_MAIN_H
#define SCORES_MAIN_H

#include <string>

#include "EngInternet.h"
#include "EngMiscDate.h"
#include "EngTypes.h"

class EngInternetThread;

// The program number of the score service: 50 for this game; 99 is a test
// program that never reads or writes a cache file.
typedef EngInt32 ScoresProgram;
#define SCORES_PROGRAM_QUOBE 50
#define SCORES_PROGRAM_TEST 99

enum ScoresRange : EngInt32 {
  SCORES_RANGE_ALL_TIME = 0,
  SCORES_RANGE_YEAR = 1,
  SCORES_RANGE_MONTH = 2,
  SCORES_RANGE_WEEK = 3,
  SCORES_RANGE_DAY = 4,
  SCORES_NUM_RANGES = 5,
};
// "AYMWD": the ranges' letters in cache file names.
extern const char scores_ranges_chars[SCORES_NUM_RANGES + 1];
// "ALL TIME", "YEAR", "MONTH", "WEEK", "DAY".
extern const char* const scores_ranges_caps_strs[SCORES_NUM_RANGES];

#define SCORES_NAME_SIZE 32
#define SCORES_COUNTRY_SIZE 3
#define SCORES_TEXT_SIZE 20

// One online score record (88 bytes, laid out as in the cache files).
struct ScoresScore {
  EngInt32 v1;        // the score
  EngInt32 v2;        // second value (0 from this game)
  EngUInt32 v3;       // third value (0 from this game)
  EngUInt32 v4;       // fourth value (levels, packed by the local scores)
  EngMiscDate date;   // year at 16, month at 20, day at 21, 2 bytes padding
  EngUInt16 uid;      // user id, at least 1
  char name[SCORES_NAME_SIZE];
  char country[SCORES_COUNTRY_SIZE];
  char text[SCORES_TEXT_SIZE];
  char platform;      // platform letter
  EngUInt8 f1, f2, f3, f4;  // single digits 0..9 (0 from this game)
  // 2 bytes padding
};

// Keeps an entry when it returns non-zero.
typedef char (*SCORES_FILTER_CB)(ScoresScore* score);

// Statuses of a fetch besides the background reader's own (1, 2, 0, -1,
// -2, -3): the server answered with an error or an unreadable reply, and
// this program is older than the server's current version.
const EngInternetThreadReadResult SCORES_STATUS_SERVER_ERROR = static_cast<EngInternetThreadReadResult>(-4);
const EngInternetThreadReadResult SCORES_STATUS_OUT_OF_DATE = static_cast<EngInternetThreadReadResult>(-5);

#define SCORES_REPLY_SIZE 8192
#define SCORES_URL_SIZE 512
#define SCORES_FILE_NAME_SIZE 512
#define SCORES_NUM_READERS 20
#define SCORES_FETCH_TIMEOUT_SECONDS 15
// Cache file: version (2 bytes), date and time of writing (16), count (4),
// then the records.
#define SCORES_CACHE_HEADER_SIZE 22
#define SCORES_SCRIPT "Scores.fcgi"
#define SCORES_PATH "/cgi-bin/common/scores/"

class ScoresMain {
 public:
  ScoresMain();
  ~ScoresMain();
  ScoresMain(const ScoresMain&) = delete;
  ScoresMain& operator=(const ScoresMain&) = delete;

  // Needs a program, max_scores > 0, a game version, a range below 5 and
  // refresh_minutes > 0 ('BAPA' otherwise). Starts an empty list. `online`
  // allows a stale or missing cache to be fetched again.
  char Setup(ScoresProgram program, EngUInt16 game_version, EngInt32 max_scores, EngUInt32 set, ScoresRange range,
             SCORES_FILTER_CB filter, char online, EngUInt32 refresh_minutes);
  // Names are turned to capitals.
  void UseAllCaps();

  // 0 nothing done (not due, not set up, or a fetch could not start);
  // 1 a fetch runs or was started; 2 the list was taken from the cache.
  // The first call only schedules a check 0.2 s later; `force` makes it
  // due now.
  char UpdateIfNeeded(char force);
  // Starts a fetch; 1 when one runs (also when one ran already).
  char Update();
  // Polled every frame while a fetch runs: 0 still fetching (or not set
  // up); 1 a list was received; -1 no fetch, or it ended otherwise (the
  // status tells how: -1 timed out, -2 error or no data, -3 cancelled, -4
  // the server's error or an unreadable reply, -5 this program is out of
  // date, 2 with a message from the server); -2 the reader was found idle.
  // `message` receives the server's message (plain text, kept until the
  // next fetch starts). Both pointers may be null.
  char IsUpdateFinished(EngInternetThreadReadResult* status, const char** message);
  // Drops a running fetch.
  void StopUpdating();
  // Stops, and frees the list; not set up afterwards.
  void End();

  // The list (GetNumScores() entries), or null ("No scores" when complain
  // is set).
  ScoresScore* GetScoresList(char complain);
  // Entry `index`, or null ("Bad num %d (%d)").
  ScoresScore* GetScore(EngInt32 index);
  EngInt32 GetNumScores() const { return num_scores; }
  // Takes the entry at `score` (a pointer into the list, as GetScore gives
  // it) out of the list; the later entries move up. 1, or 0 ('BAPA') for a
  // pointer that is not an entry of the list. The cache file is untouched.
  char DeleteScore(const ScoresScore* score);

  char IsSetup() const { return set_up; }
  ScoresProgram GetProgram() const { return program; }
  EngUInt32 GetSet() const { return set; }
  ScoresRange GetRange() const { return range; }
  char IsUpdating() const { return updating; }
  double GetNextUpdateTime() const { return next_update; }
  const char* GetCacheFileName() const { return cache_file_name; }
  // The request of the last fetch.
  const char* GetUrl() const { return url; }

  // Handles a whole reply as a fetch does once its data are in: the list,
  // the server's error, message and version forms. The same results as
  // IsUpdateFinished. Also used to check replies without a network.
  char TakeReply(const char* reply, EngUInt32 length, EngInternetThreadReadResult* status, const char** message);
  // Reads a cache file's contents: 1 and the list replaced when it is
  // usable (same game version, fresh at `now`, a count of 0 to max - 1,
  // every record present; records that fail the checks are skipped), with
  // its minutes of writing in `file_minutes`; 0 with the list unchanged
  // otherwise.
  char ReadCacheData(const void* bytes, size_t size, const EngMiscDateAndTime* now, EngUInt32* file_minutes);
  // The cache file's contents for the current list, written at `now`.
  std::string MakeCacheData(const EngMiscDateAndTime* now) const;

  // The reader in ring slot `slot` (null when empty) and the current slot.
  EngInternetThread* GetReader(int slot) const;
  int GetCurrentSlot() const { return current_slot; }

 private:
  void MoveOnInReaderRing();
  void FinishFetch(EngInternetThreadReadResult status_value, EngInternetThreadReadResult* status);
  void ParseList(const char* reply, EngUInt32 length);
  void TurnNamesToCapitals();
  void WriteCacheFile();
  double Now() const;

  char set_up;
  ScoresProgram program;
  EngUInt32 set;
  ScoresRange range;
  SCORES_FILTER_CB filter;
  EngUInt16 game_version;
  EngInt32 max_scores;
  char online;
  EngUInt32 refresh_minutes;
  char all_caps;
  EngInt32 num_scores;
  ScoresScore* list;
  double next_update;
  char updating;
  char* reply;
  char* cache_file_name;
  EngUInt32 reply_length;
  EngUInt32 start_position;
  EngUInt32 end_position;
  char* url;
  EngInternetThread* readers[SCORES_NUM_READERS];
  EngInt32 current_slot;
  std::string message;
};

// The cache file's path: "<data folder>/Scores/Scores_<program>_<set>_<range
// letter>.sco" ("ScoresMainTest.sco" in that folder for the test program).
// 'BAPA' and 0 without a buffer or with a size below 2; 0 when it does not
// fit.
char ScoresMain_GetFileName(ScoresProgram program, EngUInt32 set, ScoresRange range, char* buffer, int size);

// 1 when the record can be submitted: v1 >= 1, v2 >= 0, a name, a uid, the
// digits 0..9, a valid date and (with check_platform) a valid platform
// letter. Failures are logged.
char ScoresMainIsScoreValid(const ScoresScore* score, char check_platform);

// 1 when a record stands as a list entry: v1 >= 0, uid >= 1, a name of 1 to
// 31 characters, a known country, a text of 1 to 19 characters, a date
// from 2000 with month 1..12 and day 1..31, digits 0..9. The texts must be
// terminated within their fields.
char ScoresMainIsListEntryOk(const ScoresScore* score);

// Reads a decimal number that fills the `length` bytes at `text` exactly
// (digits, with a leading '-' only when `min` is negative) and lies within
// min..max. 1 with the number in `out`, else 0 and `out` untouched.
char ScoresMainParseDecimal(const char* text, size_t length, EngInt64 min, EngInt64 max, EngInt64* out);

#endif
