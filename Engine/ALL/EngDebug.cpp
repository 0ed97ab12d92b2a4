// The log: every report of the engine and the game passes through here. A
// message gets its code, is kept in a ring of the last messages, is appended
// at once to the log file (opened and closed per message, so that the file
// is complete even when the program dies) and is echoed to the standard
// error stream. Fatal messages and failed assertions end the program.
//
// Locking: three EngMutex, always taken in the order outer (the formatting
// buffers), message (the ring and storing), file (the log file), each with
// a 5 second time-out. They are made once, during static initialisation
// (or by whichever code logs first during static initialisation, through a
// thread-safe local static), never raced for by two threads.
//
// Re-entrancy: a thread that is inside the pipeline and logs again (from the
// extra message callback, for instance) has its nested message dropped, so
// that it never waits for locks it holds itself. Other threads are not
// affected by this: they wait for the locks. Each thread keeps a record of
// the log locks it holds, so that a worker that ends can release them first.
#include "EngDebug.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "EngMain.h"
#include "EngMisc.h"
#include "EngMutex.h"
#include "EngProgram.h"
#include "EngWindow.h"

namespace {

// ---- Data ------------------------------------------------------------------

struct DebugMessage {
  char text[DEBUG_MESSAGE_TEXT_SIZE];
  EngInt32 code;
  DebugNoteType note_type;
  double time;
};

const int DEBUG_NUM_CODES = 7;
const char ed_code_prefixes[DEBUG_NUM_CODES][20] = {
    "<WARNING>", " <ERROR> ", " <EXIT>  ", " <POPUP> ", " : ", " * ", "",
};

// Texts of 483 characters or more are cut to 462 and this suffix.
const size_t DEBUG_TRUNCATE_AT = 483;
const size_t DEBUG_TRUNCATED_LENGTH = 462;
const char DEBUG_TRUNCATED_SUFFIX[] = " ... (TRUNCATED)";

// Protected by the message mutex.
DebugMessage ed_messages[DEBUG_MAX_MESSAGES];
EngInt32 ed_num_messages = 0;

// Protected by the file mutex.
char ed_log_filename[DEBUG_LOG_FILENAME_SIZE] = DEBUG_DEFAULT_LOG_FILENAME;
char ed_first_open_done = 0;

// Protected by the outer mutex: the formatted text and the composed line.
char ed_text[DEBUG_FORMAT_BUFFER_SIZE];
char ed_line[DEBUG_MESSAGE_TEXT_SIZE];

std::atomic<bool> ed_add_time_to_logs{true};
std::atomic<bool> ed_exiting{false};
std::atomic<bool> ed_assert_failed{false};
std::atomic<bool> ed_assert_alt_failed{false};
std::atomic<void (*)(char*)> ed_extra_callback{nullptr};
std::atomic<float> ed_memory_base{0.0f};

// ---- Locks -----------------------------------------------------------------

enum DebugLockId { DEBUG_LOCK_OUTER = 0, DEBUG_LOCK_MESSAGE = 1, DEBUG_LOCK_FILE = 2, DEBUG_NUM_LOCKS = 3 };

const double DEBUG_LOCK_SECONDS = 5.0;

struct DebugLocks {
  EngMutex outer{DEBUG_LOCK_SECONDS};
  EngMutex message{DEBUG_LOCK_SECONDS};
  EngMutex file{DEBUG_LOCK_SECONDS};

  EngMutex& Get(int id) { return id == DEBUG_LOCK_OUTER ? outer : (id == DEBUG_LOCK_MESSAGE ? message : file); }
};

// Made once and never destroyed, so that messages logged while the program
// ends (static destructors, exit handlers) still find working locks.
DebugLocks& Locks() {
  static DebugLocks* locks = new DebugLocks();
  return *locks;
}

// Makes the locks during static initialisation, before any thread exists.
[[maybe_unused]] DebugLocks& ed_locks_made_at_start = Locks();

// The log locks that the calling thread holds. A thread that ends with one
// of them held (it ended from inside the pipeline) releases it on its way
// out, so that the other threads can go on logging.
struct DebugHeldLocks {
  char held[DEBUG_NUM_LOCKS] = {0, 0, 0};
  ~DebugHeldLocks() { Release(); }
  void Release() {
    for (int id = DEBUG_NUM_LOCKS - 1; id >= 0; id--) {
      if (held[id]) {
        held[id] = 0;
        Locks().Get(id).Unlock();
      }
    }
  }
};

thread_local DebugHeldLocks tl_held_locks;
// The calling thread is inside the pipeline (from taking the outer mutex up
// to releasing it); further messages of this thread are dropped meanwhile.
thread_local char tl_in_pipeline = 0;
// The calling thread is writing a line to the log file.
thread_local char tl_writing_line = 0;

char LogLock(int id) {
  if (tl_held_locks.held[id]) return 1;
  if (!Locks().Get(id).Lock()) return 0;
  tl_held_locks.held[id] = 1;
  return 1;
}

void LogUnlock(int id) {
  if (!tl_held_locks.held[id]) return;
  tl_held_locks.held[id] = 0;
  Locks().Get(id).Unlock();
}

// Takes a lock for a scope unless the calling thread already holds it.
class ScopedLogLock {
 public:
  explicit ScopedLogLock(int id) : id_(id), taken_(0), ok_(1) {
    if (!tl_held_locks.held[id]) {
      ok_ = LogLock(id);
      taken_ = ok_;
    }
  }
  ~ScopedLogLock() {
    if (taken_) LogUnlock(id_);
  }
  ScopedLogLock(const ScopedLogLock&) = delete;
  ScopedLogLock& operator=(const ScopedLogLock&) = delete;
  char Ok() const { return ok_; }

 private:
  int id_;
  char taken_;
  char ok_;
};

// ---- Helpers ---------------------------------------------------------------

const char* Safe(const char* s) { return s ? s : ""; }

// Start and length of the qualified name in a signature (see
// DebugGetShortFuncName); 0 when the walk reaches the end of the text.
char ShortNameSpan(const char* func, size_t* start, size_t* length) {
  size_t begin = 0;
  for (size_t i = 0;; i++) {
    char c = func[i];
    if (c == 0) return 0;
    if (c == ' ') {
      begin = i + 1;
      continue;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == ':' ||
        c == '_' || c == '~')
      continue;
    *start = begin;
    *length = i - begin;
    return 1;
  }
}

// The short name without allocating: func itself, or a copy in buf.
const char* ShortNameInto(const char* func, char* buf, size_t size) {
  if (!func) return nullptr;
  size_t start = 0, length = 0;
  if (!ShortNameSpan(func, &start, &length)) return func;
  if (length >= size) length = size - 1;
  memcpy(buf, func + start, length);
  buf[length] = 0;
  return buf;
}

void TimePrefix(double time, int code, char* out, size_t size) {
  if (ed_add_time_to_logs.load() && code != DEBUG_MSG_PLAIN_TEXT)
    snprintf(out, size, "%.1f | ", static_cast<double>(static_cast<float>(time)));
  else
    out[0] = 0;
}

// ---- The pipeline ----------------------------------------------------------

// Writes the newest record to the log file (under the file mutex).
// Removes a log file left by an earlier run. Only a regular file is
// removed: a log name that points at a device or a folder is never unlinked.
void RemoveOldLogFile() {
  struct stat st;
  if (lstat(ed_log_filename, &st) == 0 && S_ISREG(st.st_mode)) unlink(ed_log_filename);
}

void AppendLastMessageToFile(const char* time_prefix) {
  const DebugMessage& message = ed_messages[ed_num_messages - 1];
  if (!LogLock(DEBUG_LOCK_FILE)) {
    DebugErrorQuickAlt("DebugAppendLastMessageToFile", "Log file busy; line not written: %s", message.text);
    return;
  }
  tl_writing_line = 1;
  FILE* file;
  if (!ed_first_open_done) {
    // The first line of the run starts a fresh file.
    RemoveOldLogFile();
    file = fopen(ed_log_filename, "w");
    if (file) ed_first_open_done = 1;
  } else {
    file = fopen(ed_log_filename, "a");
  }
  if (file) {
    fprintf(file, "%s%s\n", time_prefix, message.text);
    fclose(file);
  }
  tl_writing_line = 0;
  LogUnlock(DEBUG_LOCK_FILE);
}

// Stores a line in the ring, writes it to the file and echoes it (under the
// message mutex, which the caller holds).
void StoreMessage(const char* text, int code, DebugNoteType note_type) {
  EngInt32 slot = ed_num_messages;
  DebugMessage& message = ed_messages[slot];
  message.code = code;
  message.note_type = note_type;
  message.time = eng_main_current_time.load();

  char time_prefix[64];
  TimePrefix(message.time, code, time_prefix, sizeof(time_prefix));

  if (text[0]) {
    if (code == DEBUG_MSG_PLAIN_TEXT)
      snprintf(message.text, sizeof(message.text), "%s", text);
    else
      snprintf(message.text, sizeof(message.text), "%s %s", ed_code_prefixes[code], text);
    void (*callback)(char*) = ed_extra_callback.load();
    if (callback) callback(message.text);
    ed_num_messages = slot + 1;
    AppendLastMessageToFile(time_prefix);
    if (ed_num_messages >= DEBUG_MAX_MESSAGES) {
      const int half = DEBUG_MAX_MESSAGES / 2;
      memmove(&ed_messages[0], &ed_messages[half], half * sizeof(DebugMessage));
      ed_num_messages = half;
      EngSafeStrcpy(ed_messages[0].text, DEBUG_LOGS_REMOVED_TEXT, sizeof(ed_messages[0].text));
      ed_messages[0].code = DEBUG_MSG_PLAIN_TEXT;
      ed_messages[0].note_type = DEBUG_NOTE_TYPE_NONE;
    }
  }

  fprintf(stderr, "%s%s\n", time_prefix, text);
}

// What a code 2 or 3 message does once the log's locks are released.
struct DebugAfterMessage {
  int code = -1;
  char text[DEBUG_MESSAGE_TEXT_SIZE] = {0};
};

// The common pipeline for a composed line; the caller holds the outer mutex.
// Fills `after` when the message needs a popup or ends the program.
void DoFormattedString(const char* text, int code, DebugNoteType note_type, DebugAfterMessage* after) {
  if (!text || ed_exiting.load()) return;
  if (code < 0 || code >= DEBUG_NUM_CODES) return;

  char truncated[DEBUG_TRUNCATED_LENGTH + sizeof(DEBUG_TRUNCATED_SUFFIX)];
  if (strlen(text) >= DEBUG_TRUNCATE_AT) {
    fprintf(stderr, "%s\n", text);
    memcpy(truncated, text, DEBUG_TRUNCATED_LENGTH);
    memcpy(truncated + DEBUG_TRUNCATED_LENGTH, DEBUG_TRUNCATED_SUFFIX, sizeof(DEBUG_TRUNCATED_SUFFIX));
    text = truncated;
  }

  if (LogLock(DEBUG_LOCK_MESSAGE)) {
    // Another thread may have ended the run while this one waited.
    if (ed_exiting.load()) {
      LogUnlock(DEBUG_LOCK_MESSAGE);
      return;
    }
    StoreMessage(text, code, note_type);
  } else {
    DebugErrorQuickAlt("DebugDoFormattedString", "Log busy; message not logged: %s", text);
  }

  char handle = 0;
  if (code == DEBUG_MSG_EXIT)
    handle = !ed_exiting.exchange(true);  // only the first exit message ends the run
  else if (code == DEBUG_MSG_POPUP)
    handle = 1;
  LogUnlock(DEBUG_LOCK_MESSAGE);
  if (handle && after) {
    after->code = code;
    EngSafeStrcpy(after->text, text, sizeof(after->text));
  }
}

void HandleAfterMessage(const DebugAfterMessage& after) {
  if (after.code == DEBUG_MSG_POPUP) {
    if (eng_main_window) eng_main_window->TurnOnCursor();
    EngMiscShowPopupMessage(ENG_POPUP_WARNING, "Warning", after.text);
  } else if (after.code == DEBUG_MSG_EXIT) {
    const char* popup = after.text;
    const char* marker = strstr(popup, "<EXIT> ");
    if (marker) popup = marker + strlen("<EXIT> ");
    EngMainForceExitOfMainProgramNow("INTERNAL PROGRAM ERROR", popup);
    EngMainCallExit(-1);
  }
}

// The shapes of the composed line.
enum DebugLineShape {
  SHAPE_TEXT,        // text
  SHAPE_FUNC,        // "( a )    text"
  SHAPE_POPUP,       // "( a )     text" (five blanks); the text alone when a is empty
  SHAPE_ARROW,       // "a > text"
  SHAPE_GAME_INFO,   // "a:text"
  SHAPE_GAME_FUNC,   // "a: b > text"
  SHAPE_GAME_NOTE,   // "a: b > text", "a: text", "b > text" or text
  SHAPE_DBG_NOTICE,  // "a > Dbg> *** text ***"
  SHAPE_COCOA,       // the Cocoa form of the text
};

// Formats into a fixed buffer; longer results are cut on purpose.
void FormatInto(char* out, size_t size, const char* fmt, ...) ENG_PRINTF(3, 4);
void FormatInto(char* out, size_t size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(out, size, fmt, ap);
  va_end(ap);
}

// "|-[Class method:]|rest" becomes "Class::method > rest".
void ComposeCocoa(const char* text, char* out, size_t size) {
  if (text[0] != '|' || (text[1] != '+' && text[1] != '-' && text[1] != '[')) {
    FormatInto(out, size, "%s", text);
    return;
  }
  const char* name = text + 1;
  const char* bar = strchr(name, '|');
  if (!bar) {
    FormatInto(out, size, "%s", text);
    return;
  }
  const char* rest = bar + 1;
  const char* end = bar;
  if (*name == '+' || *name == '-') name++;
  if (name < end && *name == '[') name++;
  if (end > name && end[-1] == ']') end--;
  const char* blank = static_cast<const char*>(memchr(name, ' ', end - name));
  if (blank) {
    const char* method = blank + 1;
    const char* colon = static_cast<const char*>(memchr(method, ':', end - method));
    const char* method_end = colon ? colon : end;
    FormatInto(out, size, "%.*s::%.*s > %s", static_cast<int>(blank - name), name,
               static_cast<int>(method_end - method), method, rest);
  } else {
    FormatInto(out, size, "%.*s > %s", static_cast<int>(end - name), name, rest);
  }
}

void ComposeLine(DebugLineShape shape, const char* a, const char* b, const char* text, char* out, size_t size) {
  switch (shape) {
    case SHAPE_TEXT:
      FormatInto(out, size, "%s", text);
      break;
    case SHAPE_FUNC:
      FormatInto(out, size, "( %s )    %s", Safe(a), text);
      break;
    case SHAPE_POPUP:
      if (a && a[0])
        FormatInto(out, size, "( %s )     %s", a, text);
      else
        FormatInto(out, size, "%s", text);
      break;
    case SHAPE_ARROW:
      FormatInto(out, size, "%s > %s", Safe(a), text);
      break;
    case SHAPE_GAME_INFO:
      FormatInto(out, size, "%s:%s", Safe(a), text);
      break;
    case SHAPE_GAME_FUNC:
      FormatInto(out, size, "%s: %s > %s", Safe(a), Safe(b), text);
      break;
    case SHAPE_GAME_NOTE:
      if (a && a[0] && b && b[0])
        FormatInto(out, size, "%s: %s > %s", a, b, text);
      else if (a && a[0])
        FormatInto(out, size, "%s: %s", a, text);
      else if (b && b[0])
        FormatInto(out, size, "%s > %s", b, text);
      else
        FormatInto(out, size, "%s", text);
      break;
    case SHAPE_DBG_NOTICE:
      FormatInto(out, size, "%s > Dbg> *** %s ***", Safe(a), text);
      break;
    case SHAPE_COCOA:
      ComposeCocoa(text, out, size);
      break;
  }
}

// Formats, composes and logs one message `repeat` times. Every reporting
// function ends here.
void Report(int code, DebugNoteType note_type, DebugLineShape shape, const char* a, const char* b, int repeat,
            const char* fmt, va_list ap) {
  if (!fmt) return;
  // A nested message of a thread already inside the pipeline is dropped:
  // waiting would be for its own locks.
  if (tl_in_pipeline || ed_exiting.load()) return;

  tl_in_pipeline = 1;
  if (!LogLock(DEBUG_LOCK_OUTER)) {
    // The shared buffers are not ours: report on the standard error stream
    // from a buffer of our own instead.
    char text[DEBUG_FORMAT_BUFFER_SIZE];
    vsnprintf(text, sizeof(text), fmt, ap);
    tl_in_pipeline = 0;
    DebugErrorQuickAlt("DebugDoFormattedString", "Log busy; message not logged: %s", text);
    return;
  }

  vsnprintf(ed_text, DEBUG_FORMAT_BUFFER_SIZE, fmt, ap);
  ComposeLine(shape, a, b, ed_text, ed_line, DEBUG_FORMAT_BUFFER_SIZE);
  DebugAfterMessage after;
  for (int i = 0; i < repeat; i++) DoFormattedString(ed_line, code, note_type, &after);

  LogUnlock(DEBUG_LOCK_OUTER);
  tl_in_pipeline = 0;

  HandleAfterMessage(after);
}

void ReportFormatted(int code, const char* fmt, ...) ENG_PRINTF(2, 3);
void ReportFormatted(int code, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  Report(code, DEBUG_NOTE_TYPE_NONE, SHAPE_TEXT, nullptr, nullptr, 1, fmt, ap);
  va_end(ap);
}

// Logs a text as it stands.
void ReportText(int code, const char* text) { ReportFormatted(code, "%s", text); }

// A failed assertion: the explanation, the error line, then the exit.
void AssertionFailed(const char* name, const char* fmt, va_list ap) {
  char text[DEBUG_FORMAT_BUFFER_SIZE] = {0};
  if (fmt) vsnprintf(text, sizeof(text), fmt, ap);
  char line[DEBUG_FORMAT_BUFFER_SIZE];
  ComposeLine(SHAPE_FUNC, name, nullptr, text, line, sizeof(line));

  ReportText(DEBUG_MSG_PLAIN_TEXT, " ");
  ReportText(DEBUG_MSG_PLAIN_TEXT, "EXITING DUE TO FOLLOWING ERROR:");
  ReportText(DEBUG_MSG_PLAIN_TEXT, " ");
  ReportText(DEBUG_MSG_ERROR, line);

  char popup[DEBUG_FORMAT_BUFFER_SIZE + 16];
  snprintf(popup, sizeof(popup), "Reason:\n\n%s", line);
  EngMainForceExitOfMainProgramNow("INTERNAL PROGRAM ERROR", popup);
  EngMainCallExit(-1);
}

char ProgramAcceptsPopups() { return eng_main_program && !eng_main_program->IsExiting(); }

// Resident memory of the process in megabytes; 0 when it cannot be read.
float CurrentMemoryMegabytes() {
  FILE* file = fopen("/proc/self/statm", "r");
  if (!file) return 0.0f;
  unsigned long long total_pages = 0, resident_pages = 0;
  int read = fscanf(file, "%llu %llu", &total_pages, &resident_pages);
  fclose(file);
  if (read != 2) return 0.0f;
  long page_size = sysconf(_SC_PAGESIZE);
  if (page_size <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(resident_pages) * static_cast<double>(page_size) / (1024.0 * 1024.0));
}

}  // namespace

// Shorthand for the reporting functions: formats `fmt` and its arguments.
#define DEBUG_REPORT(code, note_type, shape, a, b, repeat)             \
  do {                                                                 \
    va_list ap;                                                        \
    va_start(ap, fmt);                                                 \
    Report((code), (note_type), (shape), (a), (b), (repeat), fmt, ap); \
    va_end(ap);                                                        \
  } while (0)

// ---- Reporting functions -----------------------------------------------------

void DebugPrintf(DebugMsgCode code, const char* fmt, ...) {
  DEBUG_REPORT(static_cast<int>(code), DEBUG_NOTE_TYPE_NONE, SHAPE_TEXT, nullptr, nullptr, 1);
}

void DebugPrintf2(DebugMsgCode code, const char* func, const char* fmt, ...) {
  DEBUG_REPORT(static_cast<int>(code), DEBUG_NOTE_TYPE_NONE, SHAPE_FUNC, func, nullptr, 1);
}

void DebugInfo(const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_INFO, DEBUG_NOTE_TYPE_NONE, SHAPE_TEXT, nullptr, nullptr, 1);
}

void DebugInfoAlt(const char* func, const char* fmt, ...) {
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_INFO, DEBUG_NOTE_TYPE_NONE, SHAPE_ARROW, name, nullptr, 1);
}

char DebugInfoPeriodically(double* next, double interval, const char* fmt, ...) {
  if (!next) return 0;
  double now = eng_main_current_time.load();
  if (now < *next) return 0;
  DEBUG_REPORT(DEBUG_MSG_INFO, DEBUG_NOTE_TYPE_NONE, SHAPE_TEXT, nullptr, nullptr, 1);
  *next = now + interval;
  return 1;
}

void DebugGameInfo(const char* game, const char* fmt, ...) {
  if (!game || strlen(game) >= 510) return;
  DEBUG_REPORT(DEBUG_MSG_INFO, DEBUG_NOTE_TYPE_NONE, SHAPE_GAME_INFO, game, nullptr, 1);
}

void DebugGameFuncInfo(const char* game, const char* func, const char* fmt, ...) {
  if (!game || !func) return;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  if (strlen(game) + strlen(name) >= 506) return;
  DEBUG_REPORT(DEBUG_MSG_INFO, DEBUG_NOTE_TYPE_NONE, SHAPE_GAME_FUNC, game, name, 1);
}

void DbgInfoForCocoa(const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_INFO, DEBUG_NOTE_TYPE_NONE, SHAPE_COCOA, nullptr, nullptr, 1);
}

void DbgErrorForCocoa(const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_COCOA, nullptr, nullptr, 1);
}

void DebugNote(DebugNoteType type, const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_NOTE, type, SHAPE_TEXT, nullptr, nullptr, 1);
}

void DebugNoteAlt(DebugNoteType type, const char* func, const char* fmt, ...) {
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_NOTE, type, SHAPE_ARROW, name, nullptr, 1);
}

void DebugGameNote(DebugNoteType type, const char* game, const char* func, const char* fmt, ...) {
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_NOTE, type, SHAPE_GAME_NOTE, game, name, 1);
}

void DebugDbgNotice(int times, const char* func, const char* fmt, ...) {
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  long long count = times <= 0 ? 1 : 5LL * times;
  if (count > 1000000000LL) count = 1000000000LL;
  DEBUG_REPORT(DEBUG_MSG_NOTE, DEBUG_NOTE_TYPE_DBG_NOTICE, SHAPE_DBG_NOTICE, name, nullptr, static_cast<int>(count));
}

void DebugPlainText(const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_PLAIN_TEXT, DEBUG_NOTE_TYPE_NONE, SHAPE_TEXT, nullptr, nullptr, 1);
}

void DebugWarning(const char* func, const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_WARNING, DEBUG_NOTE_TYPE_NONE, SHAPE_FUNC, func, nullptr, 1);
}

void DebugError(const char* func, const char* fmt, ...) {
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_FUNC, name, nullptr, 1);
}

void DebugErrorAlt(const char* func, const char* fmt, ...) {
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_FUNC, name, nullptr, 1);
}

void DebugErrorSingle(const char* fmt, ...) {
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_TEXT, nullptr, nullptr, 1);
}

void DebugGameError(const char* game, const char* func, const char* fmt, ...) {
  if (!game) return;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_GAME_FUNC, game, name, 1);
}

void DebugStandardError(const char* func, DebugStandardErrorNumber code) {
  DebugError(func, "%s", DebugGetStringFromErrorNumber(code));
}

char DebugCheckOk(char cond, const char* func, const char* fmt, ...) {
  if (cond) return 1;
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_FUNC, func, nullptr, 1);
  return 0;
}

char DebugCheckOkAlt(char cond, const char* func, const char* fmt, ...) {
  if (cond) return 1;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_ERROR, DEBUG_NOTE_TYPE_NONE, SHAPE_FUNC, name, nullptr, 1);
  return 0;
}

void DebugPopup(const char* func, const char* fmt, ...) {
  if (!ProgramAcceptsPopups()) return;
  DEBUG_REPORT(DEBUG_MSG_POPUP, DEBUG_NOTE_TYPE_NONE, SHAPE_POPUP, func, nullptr, 1);
}

void DebugExitPopup(const char* func, const char* fmt, ...) {
  if (!ProgramAcceptsPopups()) return;
  DEBUG_REPORT(DEBUG_MSG_EXIT, DEBUG_NOTE_TYPE_NONE, SHAPE_POPUP, func, nullptr, 1);
}

void DebugExitPopupAlt(const char* func, const char* fmt, ...) {
  if (!ProgramAcceptsPopups()) return;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  DEBUG_REPORT(DEBUG_MSG_EXIT, DEBUG_NOTE_TYPE_NONE, SHAPE_POPUP, name, nullptr, 1);
}

void DebugAssert(char cond, const char* func, const char* fmt, ...) {
  if (cond) return;
  // Only the first failure of the run is handled; a second one while the
  // first ends the program does nothing.
  if (ed_assert_failed.exchange(true)) return;
  va_list ap;
  va_start(ap, fmt);
  AssertionFailed(func, fmt, ap);
  va_end(ap);
}

void DebugAssertAlt(char cond, const char* func, const char* fmt, ...) {
  if (cond) return;
  if (ed_assert_alt_failed.exchange(true)) return;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  va_list ap;
  va_start(ap, fmt);
  AssertionFailed(name, fmt, ap);
  va_end(ap);
}

// ---- Quick forms ---------------------------------------------------------------

void DebugInfoQuick(const char* func, const char* fmt, ...) {
  if (!fmt) return;
  char text[DEBUG_FORMAT_BUFFER_SIZE];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);
  va_end(ap);
  // The line goes out even when the lock cannot be had: the buffer is ours.
  ScopedLogLock lock(DEBUG_LOCK_OUTER);
  if (func && func[0])
    fprintf(stderr, "%s > %s\n", func, text);
  else
    fprintf(stderr, "%s\n", text);
}

void DebugInfoQuickAlt(const char* func, const char* fmt, ...) {
  if (!fmt) return;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  char text[DEBUG_FORMAT_BUFFER_SIZE];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);
  va_end(ap);
  ScopedLogLock lock(DEBUG_LOCK_OUTER);
  if (name && name[0])
    fprintf(stderr, "%s > %s\n", name, text);
  else
    fprintf(stderr, "%s\n", text);
}

void DebugErrorQuickAlt(const char* func, const char* fmt, ...) {
  // Takes no lock, so that a report about a failed lock never waits.
  if (!fmt || tl_writing_line) return;
  char buf[DEBUG_FORMAT_BUFFER_SIZE];
  const char* name = ShortNameInto(func, buf, sizeof(buf));
  char text[DEBUG_FORMAT_BUFFER_SIZE];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);
  va_end(ap);
  fprintf(stderr, "( %s )    %s\n", Safe(name), text);
}

// ---- Names and codes ---------------------------------------------------------------

const char* DebugGetShortFuncName(const char* func) {
  if (!func) return nullptr;
  size_t start = 0, length = 0;
  if (!ShortNameSpan(func, &start, &length)) return func;
  char* name = static_cast<char*>(EngMalloc(length + 1, "DebugGetShortFuncName", 0));
  if (!name) return func;
  memcpy(name, func + start, length);
  name[length] = 0;
  return name;
}

void DebugFreeShortFuncName(const char* short_name, const char* func) {
  if (short_name && short_name != func) EngFree(const_cast<char*>(short_name), 1, "DebugFreeShortFuncName");
}

const char* DebugGetStringFromErrorNumber(DebugStandardErrorNumber code) {
  static const struct {
    DebugStandardErrorNumber code;
    const char* text;
  } table[] = {
      {'ALEX', "Already exists."},
      {'ALSU', "Already setup."},
      {'BAPA', "Bad parameters."},
      {'CACN', "Cannot call now."},
      {'DNEX', "Does not exist."},
      {'EXOC', "An exception occurred."},
      {'FILL', "Function not present."},
      {'IER2', "Internal error 2."},
      {'IERR', "Internal error."},
      {'LODF', "Load failed."},
      {'NAVL', "Not available."},
      {'NIMP', "Not implemented."},
      {'NLOD', "Not loaded."},
      {'NOGM', "No game."},
      {'NSTP', "Not setup."},
      {'NVAL', "Not valid."},
      {'NVER', "Not verified."},
      {'OMEM', "Out of memory."},
      {'OPFA', "Operation failed."},
      {'STEX', "Still exists."},
      {'UNKN', "(Unknown)"},
      {'UPDT', "Needs updating."},
  };
  for (const auto& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return "?";
}

// ---- The ring ------------------------------------------------------------------

int DebugGetNumMessages() {
  ScopedLogLock lock(DEBUG_LOCK_MESSAGE);
  if (!lock.Ok()) return 0;
  return ed_num_messages;
}

const char* DebugGetMessage(int index) {
  ScopedLogLock lock(DEBUG_LOCK_MESSAGE);
  if (!lock.Ok() || index < 0 || index >= ed_num_messages) return nullptr;
  return ed_messages[index].text;
}

int DebugGetMessageCode(int index) {
  ScopedLogLock lock(DEBUG_LOCK_MESSAGE);
  if (!lock.Ok() || index < 0 || index >= ed_num_messages) return -1;
  return ed_messages[index].code;
}

double DebugGetMessageTime(int index) {
  ScopedLogLock lock(DEBUG_LOCK_MESSAGE);
  if (!lock.Ok() || index < 0 || index >= ed_num_messages) return 0;
  return ed_messages[index].time;
}

void DebugSetMessageText(int index, const char* fmt, ...) {
  if (!fmt) return;
  char text[DEBUG_FORMAT_BUFFER_SIZE];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);
  va_end(ap);

  char bad_index = 0;
  {
    ScopedLogLock lock(DEBUG_LOCK_MESSAGE);
    if (!lock.Ok()) {
      DebugErrorQuickAlt(ENG_FUNC, "Log busy; message %d not changed.", index);
      return;
    }
    // Only a stored message may be changed: anything else would write
    // outside the ring or into a record that is not shown.
    if (index < 0 || index >= ed_num_messages) {
      bad_index = 1;
    } else {
      EngSafeStrcpy(ed_messages[index].text, text, sizeof(ed_messages[index].text));
      ed_messages[index].code = DEBUG_MSG_PLAIN_TEXT;
    }
  }
  if (bad_index) DebugStandardError(ENG_FUNC, 'BAPA');
}

void DebugClearLog(char) {
  ScopedLogLock lock(DEBUG_LOCK_MESSAGE);
  if (!lock.Ok()) return;
  ed_num_messages = 0;
}

void DebugResetLogFile(char) {
  for (int i = 0; i < 50; i++) DebugPlainText("%s", "");
  ScopedLogLock message_lock(DEBUG_LOCK_MESSAGE);
  ScopedLogLock file_lock(DEBUG_LOCK_FILE);
  if (message_lock.Ok()) ed_num_messages = 0;
  if (file_lock.Ok()) ed_first_open_done = 0;
}

// ---- The log file ---------------------------------------------------------------

char DebugSetLogFilename(const char* name, char delete_old_now) {
  char too_long = 0;
  char moved_to_another_file = 0;
  {
    ScopedLogLock lock(DEBUG_LOCK_FILE);
    if (!lock.Ok()) return 0;
    if (!name || !name[0]) {
      EngSafeStrcpy(ed_log_filename, DEBUG_DEFAULT_LOG_FILENAME, sizeof(ed_log_filename));
    } else if (strlen(name) >= DEBUG_LOG_FILENAME_SIZE) {
      EngSafeStrcpy(ed_log_filename, DEBUG_DEFAULT_LOG_FILENAME, sizeof(ed_log_filename));
      too_long = 1;
    } else {
      // A file other than the one written so far has not been written in
      // this run either (the first lines of a run can go to the default
      // file before the data folder names the real one): it is begun
      // afresh too.
      if (strcmp(ed_log_filename, name) != 0) moved_to_another_file = 1;
      EngSafeStrcpy(ed_log_filename, name, sizeof(ed_log_filename));
    }
    if (!too_long && delete_old_now && (!ed_first_open_done || moved_to_another_file)) RemoveOldLogFile();
  }
  if (too_long) {
    DebugErrorAlt(ENG_FUNC, "Filename too long");
    return 0;
  }
  return 1;
}

const char* DebugGetLogFilename() { return ed_log_filename; }

void DebugAppendToExistingLogFile() {
  ScopedLogLock lock(DEBUG_LOCK_FILE);
  if (lock.Ok()) ed_first_open_done = 1;
}

void DebugSetExtraMessageLogCallback(void (*cb)(char*)) { ed_extra_callback.store(cb); }

void DebugAddTimeToLogs(char on) { ed_add_time_to_logs.store(on != 0); }

// ---- Memory use -----------------------------------------------------------------

void DebugDisplayMemoryUsage(const char* label_a, const char* label_b) {
  float megabytes = CurrentMemoryMegabytes();
  if (megabytes <= 0) {
    DebugErrorAlt(ENG_FUNC, "Memory use not available");
    return;
  }
  float base = ed_memory_base.load();
  if (base <= 0) {
    base = megabytes;
    ed_memory_base.store(base);
  }
  float percent = megabytes / base * 100.0f;
  char change[64];
  if (percent >= 100.0f)
    snprintf(change, sizeof(change), "+%.3f%%", static_cast<double>(percent - 100.0f));
  else
    snprintf(change, sizeof(change), "-%.3f%%", static_cast<double>(100.0f - percent));
  double mb = static_cast<double>(megabytes);
  if (label_a && label_b)
    DebugInfo("[ Mem: %.3f (%s)  ] (%s - %s)", mb, change, label_a, label_b);
  else if (label_a)
    DebugInfo("[ Mem: %.3f (%s) ] (%s)", mb, change, label_a);
  else
    DebugInfo("[ Mem: %.3f (%s) ]", mb, change);
}

void DebugDisplayMemoryUsagePeriodically(double* next, double interval, const char* label_a, const char* label_b) {
  if (!next) return;
  double now = eng_main_current_time.load();
  if (now < *next) return;
  DebugDisplayMemoryUsage(label_a, label_b);
  *next = now + interval;
}

void DebugSetCurrentMemoryAsBase(const char* label) {
  float megabytes = CurrentMemoryMegabytes();
  if (megabytes <= 0) {
    DebugErrorAlt(ENG_FUNC, "Memory use not available");
    return;
  }
  if (label) DebugInfo("[ Memory base: %.2f ] (%s)", static_cast<double>(megabytes), label);
  ed_memory_base.store(megabytes);
}

// ---- Threads and tests -------------------------------------------------------------

void DebugReleaseLocksHeldByThisThread() {
  tl_held_locks.Release();
  tl_in_pipeline = 0;
  tl_writing_line = 0;
}

void DebugResetForTests() {
  ScopedLogLock message_lock(DEBUG_LOCK_MESSAGE);
  ScopedLogLock file_lock(DEBUG_LOCK_FILE);
  memset(ed_messages, 0, sizeof(ed_messages));
  ed_num_messages = 0;
  // The file name stays: a test that set its own keeps writing there.
  ed_first_open_done = 0;
  ed_add_time_to_logs.store(true);
  ed_exiting.store(false);
  ed_assert_failed.store(false);
  ed_assert_alt_failed.store(false);
  ed_extra_callback.store(nullptr);
  ed_memory_base.store(0.0f);
}
