// Online score lists: cache files, background fetches through a ring of
// readers, the reply grammar and the record checks.
//
// Every number from the server or a cache file is range-checked; a line or
// record that fails a check is skipped. Server text reaches the log cut and
// with its control characters escaped.
#include "ScoresMain.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngInternetThread.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "ScoresHooks.h"
#include "ServerText.h"

// Records are copied byte for byte between memory and the cache files, so their layout is part of
// the file format. These checks stop the build when a changed field or different padding would
// make existing files read wrongly.
static_assert(sizeof(ScoresScore) == 88, "the score record is 88 bytes");
static_assert(offsetof(ScoresScore, v1) == 0 && offsetof(ScoresScore, v2) == 4 && offsetof(ScoresScore, v3) == 8 &&
                  offsetof(ScoresScore, v4) == 12,
              "score values");
static_assert(offsetof(ScoresScore, date) == 16 && offsetof(EngMiscDate, month) == 4 &&
                  offsetof(EngMiscDate, day) == 5 && sizeof(EngMiscDate) == 8,
              "score date");
static_assert(offsetof(ScoresScore, uid) == 24 && offsetof(ScoresScore, name) == 26 &&
                  offsetof(ScoresScore, country) == 58 && offsetof(ScoresScore, text) == 61 &&
                  offsetof(ScoresScore, platform) == 81 && offsetof(ScoresScore, f1) == 82 &&
                  offsetof(ScoresScore, f4) == 85,
              "score fields");
// The cache header stores the date at byte 2 and the time at byte 10, which is the same distance
// of 8 as in this structure.
static_assert(sizeof(EngMiscDateAndTime) == 16 && offsetof(EngMiscDateAndTime, time) == 8,
              "date and time in the cache header");

// Both tables are indexed by the range number, so their order must match it: index 2 gives 'M' and
// "MONTH". The letter becomes part of the cache file name, so changing one orphans the files
// already written.
const char scores_ranges_chars[SCORES_NUM_RANGES + 1] = "AYMWD";
const char* const scores_ranges_caps_strs[SCORES_NUM_RANGES] = {"ALL TIME", "YEAR", "MONTH", "WEEK", "DAY"};

// The longest part of a reply that the version and invalid-reply log lines
// show.
#define SM_LOG_SHORT_CHARS 64
// A fetch that is being scheduled waits this long before the cache check.
#define SM_FIRST_CHECK_DELAY 0.2

// ---- Record checks and numbers -----------------------------------------------------------

char ScoresMainParseDecimal(const char* text, size_t length, EngInt64 min, EngInt64 max, EngInt64* out) {
  if (!text || length == 0) return 0;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '-') {
    if (min >= 0) return 0;
    negative = true;
    i = 1;
  }
  // A minus sign with nothing behind it.
  if (i == length) return 0;
  EngInt64 value = 0;
  for (; i < length; i++) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // Far beyond any 32-bit range: refuse before it could overflow.
    if (value > 99999999999LL) return 0;
  }
  if (negative) value = -value;
  if (value < min || value > max) return 0;
  if (out) *out = value;
  return 1;
}

static bool TerminatedWithin(const char* text, size_t size, size_t min_length) {
  // strnlen gives back the full size when no terminator is found, so n < size proves that the
  // string ends inside its field.
  size_t n = strnlen(text, size);
  return n < size && n >= min_length;
}

// The gate for records from both the server and the cache file. It logs nothing, as one bad record
// is simply skipped. A score of 0 passes here, while ScoresMainIsScoreValid asks for at least 1.
char ScoresMainIsListEntryOk(const ScoresScore* score) {
  if (!score) return 0;
  if (score->v1 < 0 || score->uid < 1) return 0;
  if (!TerminatedWithin(score->name, sizeof(score->name), 1)) return 0;
  if (!TerminatedWithin(score->text, sizeof(score->text), 1)) return 0;
  // The field has 3 bytes, so at least 2 characters plus a terminator means exactly 2.
  if (!TerminatedWithin(score->country, sizeof(score->country), 2)) return 0;
  if (ScoresHooksCountryNumFromCode(score->country, 1) < 0) return 0;
  if (score->date.year < 2000 || score->date.month < 1 || score->date.month > 12 || score->date.day < 1 ||
      score->date.day > 31)
    return 0;
  if (score->f1 > 9 || score->f2 > 9 || score->f3 > 9 || score->f4 > 9) return 0;
  return 1;
}

// Stricter than the list entry check and reports what it refuses: the score must be at least 1 and
// the second value must not be negative. The platform is looked at only on request.
char ScoresMainIsScoreValid(const ScoresScore* score, char check_platform) {
  if (!score) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  char name[SCORES_NAME_SIZE];
  EngSafeStrcpy(name, "", sizeof(name));
  // The log line below prints the name with %s, so it works on a copy that is terminated even when
  // the record's own name is not.
  memcpy(name, score->name, sizeof(name) - 1);
  name[sizeof(name) - 1] = 0;
  if (score->v1 < 1 || score->v2 < 0 || !name[0] || score->uid == 0) {
    DebugErrorAlt(ENG_FUNC, "IE_IS [%ld %ld %s %d]", static_cast<long>(score->v1), static_cast<long>(score->v2),
                  name, score->uid);
    return 0;
  }
  if (score->f1 > 9 || score->f2 > 9 || score->f3 > 9 || score->f4 > 9) {
    DebugErrorAlt(ENG_FUNC, "IS_IF [%d %d %d %d]", score->f1, score->f2, score->f3, score->f4);
    return 0;
  }
  if (!EngMiscIsDateValid(&score->date, 1)) return 0;
  if (check_platform && !ScoresHooksPlatformIsValid(score->platform, 1)) return 0;
  return 1;
}

// ---- File name ---------------------------------------------------------------------------

char ScoresMain_GetFileName(ScoresProgram program, EngUInt32 set, ScoresRange range, char* buffer, int size) {
  if (!buffer || size < 2) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  const char* folder = PrefFolderGetSubFolder("Scores", 1);
  int n;
  if (program == SCORES_PROGRAM_TEST) {
    n = snprintf(buffer, static_cast<size_t>(size), "%s%sScoresMainTest.sco", folder, "/");
  } else {
    char letter = range >= 0 && range < SCORES_NUM_RANGES ? scores_ranges_chars[range] : '?';
    n = snprintf(buffer, static_cast<size_t>(size), "%s%sScores_%d_%u_%c.sco", folder, "/", program, set, letter);
  }
  if (n < 0 || n >= size) {
    DebugErrorAlt(ENG_FUNC, "File name too long");
    // Emptied so that a caller ignoring the result does not go on with a cut path; WriteCacheFile
    // skips an empty name.
    buffer[0] = 0;
    return 0;
  }
  return 1;
}

// ---- Object ------------------------------------------------------------------------------

ScoresMain::ScoresMain()
    : set_up(0),
      program(0),
      set(0),
      range(SCORES_RANGE_ALL_TIME),
      filter(nullptr),
      game_version(0),
      max_scores(0),
      online(0),
      refresh_minutes(0),
      all_caps(0),
      num_scores(0),
      list(nullptr),
      next_update(0),
      updating(0),
      reply(nullptr),
      cache_file_name(nullptr),
      reply_length(0),
      start_position(1),
      end_position(1),
      url(static_cast<char*>(EngMalloc(SCORES_URL_SIZE, "ScoresMain", 1))),
      readers(),
      current_slot(0) {}

ScoresMain::~ScoresMain() {
  // Comes before the loop because it cancels a running fetch, which leaves less to wait for when
  // the readers are deleted.
  End();
  for (EngInternetThread*& reader : readers) {
    // Each waits for its worker to end.
    delete reader;
    reader = nullptr;
  }
  if (url) EngFree(url, 1, "ScoresMain");
}

double ScoresMain::Now() const { return eng_main_current_time.load(); }

// Makes the object ready for one list, dropping whatever it held before. Bad values or a failed
// allocation leave it ended, not half set up. The capitals setting and the reader ring are not
// reset here, so cancelled readers from an earlier list can still wind down.
char ScoresMain::Setup(ScoresProgram program_, EngUInt16 game_version_, EngInt32 max_scores_, EngUInt32 set_,
                       ScoresRange range_, SCORES_FILTER_CB filter_, char online_, EngUInt32 refresh_minutes_) {
  if (program_ == 0 || max_scores_ <= 0 || game_version_ == 0 || range_ < 0 || range_ >= SCORES_NUM_RANGES ||
      refresh_minutes_ == 0) {
    End();
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  End();
  program = program_;
  game_version = game_version_;
  max_scores = max_scores_;
  set = set_;
  range = range_;
  filter = filter_;
  online = online_;
  refresh_minutes = refresh_minutes_;
  next_update = 0;
  updating = 0;
  start_position = 1;
  // Positions count from 1, so max_scores of 100 asks for 1 to 99, which is one entry fewer than
  // the list has room for. ReadCacheData has the matching limit and refuses a count of 100.
  end_position = static_cast<EngUInt32>(max_scores - 1);
  num_scores = 0;
  list = static_cast<ScoresScore*>(
      EngMalloc(static_cast<size_t>(max_scores) * sizeof(ScoresScore), "ScoresMain::Setup", 1));
  cache_file_name = static_cast<char*>(EngMalloc(SCORES_FILE_NAME_SIZE, "ScoresMain::Setup", 1));
  if (!list || !cache_file_name || !ScoresMain_GetFileName(program, set, range, cache_file_name, SCORES_FILE_NAME_SIZE)) {
    End();
    return 0;
  }
  set_up = 1;
  return 1;
}

// Takes effect when a reply or a cache file is next read in; names already in the list stay as
// they are.
void ScoresMain::UseAllCaps() { all_caps = 1; }

void ScoresMain::End() {
  // Has to run while set_up is still 1, as StopUpdating refuses to work on an object that is not
  // set up.
  if (set_up && updating) StopUpdating();
  if (cache_file_name) EngFree(cache_file_name, 1, "ScoresMain::End");
  if (list) EngFree(list, 1, "ScoresMain::End");
  if (reply) EngFree(reply, 1, "ScoresMain::End");
  cache_file_name = nullptr;
  list = nullptr;
  reply = nullptr;
  num_scores = 0;
  updating = 0;
  set_up = 0;
}

ScoresScore* ScoresMain::GetScoresList(char complain) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  if (!list || num_scores <= 0) {
    if (complain) DebugErrorAlt(ENG_FUNC, "No scores");
    return nullptr;
  }
  return list;
}

// The pointer leads into the list itself. It must not be kept across DeleteScore, a new fetch
// result, Setup or End, which move, overwrite or free the records.
ScoresScore* ScoresMain::GetScore(EngInt32 index) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  if (!list) {
    DebugErrorAlt(ENG_FUNC, "No scores");
    return nullptr;
  }
  if (index < 0 || index >= num_scores) {
    DebugErrorAlt(ENG_FUNC, "Bad num %d (%d)", index, num_scores);
    return nullptr;
  }
  return &list[index];
}

char ScoresMain::DeleteScore(const ScoresScore* score) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // By address: compared as numbers, as the pointer may be from anywhere.
  uintptr_t at = reinterpret_cast<uintptr_t>(score);
  uintptr_t first = reinterpret_cast<uintptr_t>(list);
  if (!score || !list || at < first || at >= first + static_cast<uintptr_t>(num_scores) * sizeof(ScoresScore) ||
      (at - first) % sizeof(ScoresScore) != 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  EngInt32 index = static_cast<EngInt32>((at - first) / sizeof(ScoresScore));
  // Closes the gap and keeps the order. With 5 entries and index 2 deleted, records 3 and 4 move
  // to 2 and 3, the count becomes 4 and the old last slot is zeroed. Pointers to later entries
  // then show the entry that followed.
  memmove(&list[index], &list[index + 1], static_cast<size_t>(num_scores - index - 1) * sizeof(ScoresScore));
  num_scores--;
  memset(&list[num_scores], 0, sizeof(ScoresScore));
  return 1;
}

EngInternetThread* ScoresMain::GetReader(int slot) const {
  return slot >= 0 && slot < SCORES_NUM_READERS ? readers[slot] : nullptr;
}

// ---- Cache ---------------------------------------------------------------------------------

static EngUInt32 ReadU32(const unsigned char* p) {
  return static_cast<EngUInt32>(p[0]) | static_cast<EngUInt32>(p[1]) << 8 | static_cast<EngUInt32>(p[2]) << 16 |
         static_cast<EngUInt32>(p[3]) << 24;
}

static void PutU32(std::string* out, EngUInt32 value) {
  for (int i = 0; i < 4; i++) out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Takes the list from the bytes of a cache file. The header is checked completely before the list
// is touched, so a refused file leaves the old entries in place. Single bad records are dropped
// without refusing the file, and a file with no usable record still counts as a valid, empty list.
char ScoresMain::ReadCacheData(const void* bytes, size_t size, const EngMiscDateAndTime* now, EngUInt32* file_minutes) {
  if (!set_up || !list || !bytes || !now) return 0;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  if (size < SCORES_CACHE_HEADER_SIZE) return 0;
  // Header layout: version at 0, year at 2, month at 6, day at 7, hours at 10, minutes at 14,
  // seconds at 15, count at 18. Bytes 8, 9, 16 and 17 are padding. MakeCacheData writes the same
  // order, and the two must change together.
  EngUInt16 version = static_cast<EngUInt16>(p[0] | p[1] << 8);
  // A file written by another game version is refused, which leads to a new fetch.
  if (version != game_version) return 0;
  EngMiscDateAndTime written = {};
  written.date.year = static_cast<EngInt32>(ReadU32(p + 2));
  written.date.month = static_cast<EngInt8>(p[6]);
  written.date.day = static_cast<EngInt8>(p[7]);
  written.time.hours = static_cast<EngInt32>(ReadU32(p + 10));
  written.time.minutes = p[14];
  written.time.seconds = p[15];
  EngInt32 count = static_cast<EngInt32>(ReadU32(p + 18));
  // A date and time that no clock gives is not trusted either.
  if (!EngMiscIsDateValid(&written.date, 0) || written.date.year > 9999 || written.time.hours < 0 ||
      written.time.hours > 23 || written.time.minutes > 59 || written.time.seconds > 59)
    return 0;

  EngUInt32 minutes_file = EngMiscGetMinutesFromDateAndTime(&written);
  EngUInt32 minutes_now = EngMiscGetMinutesFromDateAndTime(now);
  // Fresh while written no longer than the refresh time ago; a file dated
  // after now is not trusted.
  if (minutes_file > minutes_now || minutes_file < minutes_now - refresh_minutes) return 0;
  // Checked before the size calculation below, so that a negative or huge count cannot reach the
  // multiplication.
  if (count < 0 || count >= max_scores) return 0;
  if (size < SCORES_CACHE_HEADER_SIZE + static_cast<size_t>(count) * sizeof(ScoresScore)) return 0;

  EngInt32 kept = 0;
  for (EngInt32 i = 0; i < count; i++) {
    ScoresScore record;
    // Copied out instead of read in place, because records that start behind a 22-byte header are
    // not aligned for their 32-bit fields.
    memcpy(&record, p + SCORES_CACHE_HEADER_SIZE + static_cast<size_t>(i) * sizeof(ScoresScore), sizeof(record));
    if (!ScoresMainIsListEntryOk(&record)) continue;
    // Whatever stood behind the terminators and in the padding goes.
    ScoresScore clean;
    memset(&clean, 0, sizeof(clean));
    clean.v1 = record.v1;
    clean.v2 = record.v2;
    clean.v3 = record.v3;
    clean.v4 = record.v4;
    clean.date.year = record.date.year;
    clean.date.month = record.date.month;
    clean.date.day = record.date.day;
    clean.uid = record.uid;
    // The name is shown: as plain text on one line.
    ServerTextToPlainLine(record.name, sizeof(record.name), clean.name, sizeof(clean.name));
    EngSafeStrcpy(clean.country, record.country, sizeof(clean.country));
    EngSafeStrcpy(clean.text, record.text, sizeof(clean.text));
    clean.platform = record.platform;
    clean.f1 = record.f1;
    clean.f2 = record.f2;
    clean.f3 = record.f3;
    clean.f4 = record.f4;
    if (filter && !filter(&clean)) continue;
    // The write index advances only for kept records, so the list has no gaps: if the second of
    // three is refused, the third lands at index 1.
    list[kept++] = clean;
  }
  num_scores = kept;
  if (file_minutes) *file_minutes = minutes_file;
  return 1;
}

// Writes the header and the raw records in the layout that ReadCacheData expects. The time given
// becomes the age stamp by which the file is later judged fresh or stale.
std::string ScoresMain::MakeCacheData(const EngMiscDateAndTime* now) const {
  std::string out;
  out.push_back(static_cast<char>(game_version & 0xff));
  out.push_back(static_cast<char>(game_version >> 8));
  PutU32(&out, static_cast<EngUInt32>(now->date.year));
  out.push_back(static_cast<char>(now->date.month));
  out.push_back(static_cast<char>(now->date.day));
  out.append(2, '\0');
  PutU32(&out, static_cast<EngUInt32>(now->time.hours));
  out.push_back(static_cast<char>(now->time.minutes));
  out.push_back(static_cast<char>(now->time.seconds));
  out.append(2, '\0');
  EngInt32 count = list ? num_scores : 0;
  PutU32(&out, static_cast<EngUInt32>(count));
  if (count > 0) out.append(reinterpret_cast<const char*>(list), static_cast<size_t>(count) * sizeof(ScoresScore));
  return out;
}

void ScoresMain::WriteCacheFile() {
  if (!cache_file_name || !cache_file_name[0]) return;
  // The folder may have gone since the list was set up.
  PrefFolderGetSubFolder("Scores", 1);
  EngMiscDateAndTime now;
  EngMiscGetCurrentDateAndTime(&now);
  std::string contents = MakeCacheData(&now);
  EngFileWriteMemoryContentsToFile(cache_file_name, 0, contents.data(), static_cast<EngUInt32>(contents.size()));
}

// Changes only the ASCII letters a to z; other bytes, such as those of accented letters, stay as
// they are.
void ScoresMain::TurnNamesToCapitals() {
  if (!list) return;
  for (EngInt32 i = 0; i < num_scores; i++) {
    for (char* c = list[i].name; c < list[i].name + sizeof(list[i].name) && *c; c++)
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
}

// ---- Fetching ------------------------------------------------------------------------------

char ScoresMain::UpdateIfNeeded(char force) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!cache_file_name || !list) return 0;
  if (updating) return 1;
  double now = Now();
  // Set slightly into the past so that the time check below lets this call through.
  if (force) next_update = now - 0.1;
  // The first unforced call only sets the time of the check; the work is done by a call after the
  // delay.
  if (!force && next_update == 0) {
    next_update = EngMainUpdateCurrentTime() + SM_FIRST_CHECK_DELAY;
    return 0;
  }
  if (now < next_update) return 0;

  if (program != SCORES_PROGRAM_TEST) {
    EngFile file;
    if (file.OpenForReadingIfExists(cache_file_name, 0)) {
      EngUInt32 size = file.GetSize();
      // Reads no more than a full list needs, so an oversized file cannot cause a large
      // allocation.
      size_t cap = SCORES_CACHE_HEADER_SIZE + static_cast<size_t>(max_scores) * sizeof(ScoresScore);
      if (size > cap) size = static_cast<EngUInt32>(cap);
      std::string contents(size, '\0');
      bool read = size > 0 && file.Read(&contents[0], size, 0);
      file.Close();
      EngMiscDateAndTime date_now;
      EngMiscGetCurrentDateAndTime(&date_now);
      EngUInt32 file_minutes = 0;
      if (read && ReadCacheData(contents.data(), contents.size(), &date_now, &file_minutes)) {
        // The minutes for which the file stays fresh. Written 45 minutes ago with a refresh time
        // of 60 leaves 15, so the next check comes 900 seconds from now. Exactly 60 minutes leaves
        // 0, and the file is deleted below.
        EngInt64 left = static_cast<EngInt64>(file_minutes) - EngMiscGetMinutesFromDateAndTime(&date_now) +
                        refresh_minutes;
        next_update = now + static_cast<double>(left) * 60.0;
        // Used this once more; the next check fetches it anew.
        if (next_update <= now) EngFileDelete(cache_file_name, 0);
        if (all_caps) TurnNamesToCapitals();
        return 2;
      }
    }
  }
  if (online) return Update();
  return 0;
}

// Starts a background fetch and returns at once; IsUpdateFinished has to be called until it takes
// in the reply. The old entries stay readable until then. Gives 1 when a fetch is running, also
// when it was started earlier, and 0 when none could be started.
char ScoresMain::Update() {
  if (!set_up || !url) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (updating) return 1;
  // Leaves the current slot empty in every case, so the new reader stored below cannot overwrite
  // one that is still in use.
  MoveOnInReaderRing();
  // The pointer to a server message handed out earlier becomes invalid here.
  message.clear();
  reply_length = 0;
  if (!reply) {
    reply = static_cast<char*>(EngMalloc(SCORES_REPLY_SIZE, "Update", 1));
    if (!reply) return 0;
  }
  const char* base = OnlineSettingsGetScoreBase();
  if (!base) {
    // Offline: the list stays as it is.
    StopUpdating();
    return 0;
  }
  int n = snprintf(url, SCORES_URL_SIZE, "%s" SCORES_PATH "%s?zz=%d&gv=%u&pr=%d&st=%d&ra=%d&sp=%d&ep=%d", base,
                   SCORES_SCRIPT, 1, static_cast<unsigned>(game_version), program, static_cast<int>(set),
                   static_cast<int>(range), static_cast<int>(start_position), static_cast<int>(end_position));
  if (n < 0 || n >= SCORES_URL_SIZE) {
    // Never a cut request.
    DebugErrorAlt(ENG_FUNC, "URL too long");
    url[0] = 0;
    StopUpdating();
    return 0;
  }
  char name[16];
  snprintf(name, sizeof(name), "SCMT%d", current_slot);
  EngInternetThread* reader = new (std::nothrow) EngInternetThread(name, 0);
  if (!reader) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    StopUpdating();
    return 0;
  }
  // Stored before the start, so that on failure StopUpdating finds the reader in the ring and
  // disposes of it.
  readers[current_slot] = reader;
  if (!reader->StartReading(url, SCORES_REPLY_SIZE, SCORES_FETCH_TIMEOUT_SECONDS)) {
    DebugErrorAlt(ENG_FUNC, "StartReading() failed");
    StopUpdating();
    return 0;
  }
  updating = 1;
  next_update = Now() + refresh_minutes * 60.0;
  return 1;
}

// Frees the current slot without waiting for the current reader. A reader that has ended is
// deleted and its slot used again. One that still runs is cancelled and left where it is to wind
// down: with slot 0 busy, slot 1 is emptied and becomes the current one. Waiting is needed only
// when the next slot also holds a running reader.
void ScoresMain::MoveOnInReaderRing() {
  EngInternetThread* current = readers[current_slot];
  if (!current) return;
  if (!current->IsThreadRunning()) {
    delete current;
    readers[current_slot] = nullptr;
    return;
  }
  int next = (current_slot + 1) % SCORES_NUM_READERS;
  if (readers[next]) {
    if (readers[next]->IsThreadRunning()) readers[next]->CancelReading();
    // Waits for its worker when it still runs.
    delete readers[next];
    readers[next] = nullptr;
  }
  current->CancelReading();
  current_slot = next;
}

// Drops the reply buffer and the current reader but keeps the list, so entries from an earlier
// fetch or the cache remain. It is also the cleanup after a normal finish, and calling it twice
// does no harm.
void ScoresMain::StopUpdating() {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return;
  }
  if (reply) EngFree(reply, 1, "StopUpdating");
  reply = nullptr;
  reply_length = 0;
  MoveOnInReaderRing();
  updating = 0;
}

void ScoresMain::FinishFetch(EngInternetThreadReadResult status_value, EngInternetThreadReadResult* status) {
  if (status) *status = status_value;
  StopUpdating();
}

// Polls the fetch and takes in its reply. Gives 0 while it runs, 1 when a new list was read, -2
// when the reader had nothing to read, and -1 otherwise. That -1 also covers a server message,
// which arrives with the finished status and message_out set, so callers must look at both. With
// no fetch running the result is -1 and status is not written.
char ScoresMain::IsUpdateFinished(EngInternetThreadReadResult* status, const char** message_out) {
  if (message_out) *message_out = nullptr;
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  EngInternetThread* reader = readers[current_slot];
  if (!list || !updating || !reader) return -1;
  EngInternetThreadReadResult read = reader->GetReadingStatus(0);
  if (read == ENG_INTERNET_THREAD_READ_IN_PROGRESS) {
    if (status) *status = read;
    return 0;
  }
  if (read == ENG_INTERNET_THREAD_READ_NOTHING) {
    FinishFetch(read, status);
    return -2;
  }
  if (read != ENG_INTERNET_THREAD_READ_FINISHED) {
    DebugErrorAlt(ENG_FUNC, "Update failed [%d]", static_cast<int>(read));
    FinishFetch(read, status);
    return -1;
  }
  EngUInt32 size = 0;
  char* data = reader->GetDataReadFreeWhenDone(&size);
  // A reply of exactly SCORES_REPLY_SIZE is refused too, since the copy needs one more byte for
  // its terminator.
  if (!data || size == 0 || size >= SCORES_REPLY_SIZE) {
    DebugErrorAlt(ENG_FUNC, "%s", !data || size == 0 ? "Update failed" : "Too much data read.");
    if (data) EngFree(data, 1, "IsUpdateFinished");
    FinishFetch(ENG_INTERNET_THREAD_READ_FAILED, status);
    return -1;
  }
  char result = TakeReply(data, size, status, message_out);
  // The data belongs to this method once the reader has handed it over; TakeReply works on its own
  // copy.
  EngFree(data, 1, "IsUpdateFinished");
  return result;
}

// Sorts a reply by its first three characters: "Y " and a newline for a list, " X " for an error,
// " M " for a message and " V " for a version answer. Only the list gives 1. Each way out after
// the buffer is there goes through FinishFetch, which frees the reply.
char ScoresMain::TakeReply(const char* data, EngUInt32 size, EngInternetThreadReadResult* status,
                           const char** message_out) {
  if (message_out) *message_out = nullptr;
  if (!set_up || !list) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return -1;
  }
  // Data that is missing or too large is treated as an empty reply and ends in the failure below.
  if (!data || size >= SCORES_REPLY_SIZE) size = 0;
  if (!reply) {
    reply = static_cast<char*>(EngMalloc(SCORES_REPLY_SIZE, "TakeReply", 1));
    if (!reply) {
      FinishFetch(ENG_INTERNET_THREAD_READ_FAILED, status);
      return -1;
    }
  }
  if (size > 0) memcpy(reply, data, size);
  reply[size] = 0;
  reply_length = size;
  MoveOnInReaderRing();
  updating = 0;
  // Counted from the arrival of the reply, whatever it says, so a server error also waits a full
  // refresh time before an unforced check asks again.
  next_update = Now() + refresh_minutes * 60.0;

  if (reply_length < 3) {
    DebugErrorAlt(ENG_FUNC, "No data received");
    FinishFetch(ENG_INTERNET_THREAD_READ_FAILED, status);
    return -1;
  }
  char logged[SERVER_TEXT_LOG_SIZE];
  if (reply[0] == 'Y' && reply[1] == ' ' && reply[2] == '\n') {
    ParseList(reply, reply_length);
    if (program != SCORES_PROGRAM_TEST) {
      // Done before the file is written, so the cache holds the names as they are shown.
      if (all_caps) TurnNamesToCapitals();
      WriteCacheFile();
    }
    FinishFetch(ENG_INTERNET_THREAD_READ_FINISHED, status);
    return 1;
  }
  EngInternetThreadReadResult outcome = SCORES_STATUS_SERVER_ERROR;
  if (reply[0] == ' ' && reply[1] == 'X' && reply[2] == ' ') {
    DebugErrorAlt(ENG_FUNC, "Error received: <%s>",
                  ServerTextForLog(reply, reply_length, SERVER_TEXT_LOG_MAX_CHARS, logged, sizeof(logged)));
  } else if (reply[0] == ' ' && reply[1] == 'M' && reply[2] == ' ') {
    DebugInfoAlt(ENG_FUNC, "Main scores message received: <%s>",
                 ServerTextForLog(reply + 3, reply_length - 3, SERVER_TEXT_LOG_MAX_CHARS, logged, sizeof(logged)));
    char plain[SCORES_REPLY_SIZE];
    ServerTextToPlain(reply + 3, reply_length - 3, plain, sizeof(plain));
    // Copied into the object because the reply buffer is freed by FinishFetch below, while the
    // caller still reads the text. It lasts until the next fetch starts.
    message = plain;
    if (message_out) *message_out = message.c_str();
    outcome = ENG_INTERNET_THREAD_READ_FINISHED;
  } else if (reply[0] == ' ' && reply[1] == 'V' && reply[2] == ' ') {
    // Three numbers, each ended by a blank, a line end or the reply's end.
    EngInt64 numbers[3] = {0, 0, 0};
    int found = 0;
    const char* p = reply + 3;
    const char* end = reply + reply_length;
    while (found < 3 && p < end) {
      const char* q = p;
      while (q < end && *q != ' ' && *q != '\n' && *q != '\r') q++;
      // Two blanks in a row make an empty field, which is refused and ends the search with fewer
      // than three numbers.
      if (!ScoresMainParseDecimal(p, static_cast<size_t>(q - p), 0, 0xffffffffLL, &numbers[found])) break;
      found++;
      if (q < end && *q == ' ') q++;
      p = q;
    }
    // The server must repeat this game's version and name a higher one. For game version 105, " V
    // 105 107 0" means out of date, while " V 104 107 0" or " V 105 105 0" is logged as a version
    // problem.
    if (found == 3 && numbers[0] == game_version && numbers[0] < numbers[1]) {
      outcome = SCORES_STATUS_OUT_OF_DATE;
    } else {
      DebugErrorAlt(ENG_FUNC, "Version problem: <%s>  <%d,%d> <%d> <%d>",
                    ServerTextForLog(reply, reply_length, SM_LOG_SHORT_CHARS, logged, sizeof(logged)),
                    static_cast<int>(numbers[0]), game_version, static_cast<int>(numbers[1]),
                    static_cast<int>(numbers[2]));
    }
  } else {
    DebugErrorAlt(ENG_FUNC, "Invalid data received: <%s>",
                  ServerTextForLog(reply, reply_length, SM_LOG_SHORT_CHARS, logged, sizeof(logged)));
  }
  FinishFetch(outcome, status);
  return -1;
}

// The list lines: "v1 v2 v3 v4 uid name country text date platform", fields
// separated by single blanks, each line ended by a newline.
void ScoresMain::ParseList(const char* text, EngUInt32 length) {
  num_scores = 0;
  const char* p = text + 3;
  const char* end = text + length;
  char logged[SERVER_TEXT_LOG_SIZE];
  while (p < end && num_scores < max_scores) {
    if (*p == '*') break;
    const char* line_end = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    // A last line without its newline is not read.
    if (!line_end) break;
    const char* line = p;
    // Moved on before the line is examined, so that each continue below goes to the next line and
    // cannot loop on the same one.
    p = line_end + 1;

    const char* field[10];
    size_t field_length[10];
    int fields = 0;
    const char* start = line;
    // Nine blanks close the first nine fields, and whatever follows the ninth is the tenth. Blanks
    // cannot occur inside a name, which is why the server sends underscores for them.
    for (const char* c = line; c < line_end && fields < 9; c++) {
      if (*c == ' ') {
        field[fields] = start;
        field_length[fields] = static_cast<size_t>(c - start);
        fields++;
        start = c + 1;
      }
    }
    if (fields < 9) {
      DebugErrorAlt(ENG_FUNC, "Invalid line received: <%s>",
                    ServerTextForLog(line, static_cast<size_t>(line_end - line), SERVER_TEXT_LOG_MAX_CHARS, logged,
                                     sizeof(logged)));
      continue;
    }
    field[9] = start;
    field_length[9] = static_cast<size_t>(line_end - start);

    ScoresScore entry;
    // Zeroing supplies the terminators for the copied strings and clears the padding, which would
    // otherwise reach the cache file. The four small fields f1 to f4 are not sent and stay 0.
    memset(&entry, 0, sizeof(entry));
    EngInt64 number = 0;
    if (!ScoresMainParseDecimal(field[0], field_length[0], 0, 0x7fffffffLL, &number)) continue;
    entry.v1 = static_cast<EngInt32>(number);
    if (!ScoresMainParseDecimal(field[1], field_length[1], -0x80000000LL, 0x7fffffffLL, &number)) continue;
    entry.v2 = static_cast<EngInt32>(number);
    if (!ScoresMainParseDecimal(field[2], field_length[2], 0, 0xffffffffLL, &number)) continue;
    entry.v3 = static_cast<EngUInt32>(number);
    if (!ScoresMainParseDecimal(field[3], field_length[3], 0, 0xffffffffLL, &number)) continue;
    entry.v4 = static_cast<EngUInt32>(number);
    if (!ScoresMainParseDecimal(field[4], field_length[4], 1, 0xffff, &number)) continue;
    entry.uid = static_cast<EngUInt16>(number);
    // A length equal to the field size is refused as well, since the terminator needs the last
    // byte.
    if (field_length[5] < 1 || field_length[5] >= sizeof(entry.name)) continue;
    memcpy(entry.name, field[5], field_length[5]);
    for (size_t i = 0; i < field_length[5]; i++)
      if (entry.name[i] == '_') entry.name[i] = ' ';
    if (field_length[6] < 2) continue;
    memcpy(entry.country, field[6], 2);
    if (field_length[7] < 1 || field_length[7] >= sizeof(entry.text)) continue;
    memcpy(entry.text, field[7], field_length[7]);
    if (field_length[8] != 10) continue;
    const char* date = field[8];
    EngInt64 year = 0, month = 0, day = 0;
    // In "2024-05-03" the year is read at offset 0, the month at 5 and the day at 8. The length
    // check above keeps these reads inside the field.
    if (!ScoresMainParseDecimal(date, 4, 2000, 9999, &year) || !ScoresMainParseDecimal(date + 5, 2, 1, 12, &month) ||
        !ScoresMainParseDecimal(date + 8, 2, 1, 31, &day))
      continue;
    entry.date.year = static_cast<EngInt32>(year);
    entry.date.month = static_cast<EngInt8>(month);
    entry.date.day = static_cast<EngInt8>(day);
    entry.platform = field_length[9] > 0 ? field[9][0] : 0;
    // A name or text with a NUL inside, an unknown country: skipped.
    if (!ScoresMainIsListEntryOk(&entry) || strlen(entry.name) != field_length[5] ||
        strlen(entry.text) != field_length[7])
      continue;
    // The name is shown: as plain text on one line.
    ServerTextToPlainLine(entry.name, sizeof(entry.name), entry.name, sizeof(entry.name));
    list[num_scores] = entry;
    // The entry is stored first and counted only if the filter accepts it; a refused one is
    // overwritten by the next line or left beyond the count.
    if (!filter || filter(&list[num_scores])) num_scores++;
  }
}
