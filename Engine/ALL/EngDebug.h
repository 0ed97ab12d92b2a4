// The log: message codes, the in-memory ring of recent messages, the log
// file, the standard error echo, standard error codes, fatal exits and
// assertions.
#ifndef ENG_DEBUG_H
#define ENG_DEBUG_H

#include "EngTypes.h"

enum DebugMsgCode {
  DEBUG_MSG_WARNING = 0,
  DEBUG_MSG_ERROR = 1,
  DEBUG_MSG_EXIT = 2,
  DEBUG_MSG_POPUP = 3,
  DEBUG_MSG_INFO = 4,
  DEBUG_MSG_NOTE = 5,
  DEBUG_MSG_PLAIN_TEXT = 6,
};

typedef EngInt32 DebugNoteType;
#define DEBUG_NOTE_TYPE_NONE 0
#define DEBUG_NOTE_TYPE_STANDARD 2
#define DEBUG_NOTE_TYPE_DBG_NOTICE 3

// Four-character codes, high byte first ('BAPA', 'NSTP', ...).
typedef euint DebugStandardErrorNumber;

// Sizes of the ring and its records.
#define DEBUG_MAX_MESSAGES 200
#define DEBUG_MESSAGE_TEXT_SIZE 544
#define DEBUG_FORMAT_BUFFER_SIZE 512
#define DEBUG_LOG_FILENAME_SIZE 256
#define DEBUG_DEFAULT_LOG_FILENAME "ErrorLog.txt"
#define DEBUG_LOGS_REMOVED_TEXT "--- LOGS REMOVED ---"

// Reporting functions. `func` is the caller's signature (ENG_FUNC); the "Alt"
// forms shorten it to the qualified name.
void DebugPrintf(DebugMsgCode code, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugPrintf2(DebugMsgCode code, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugInfo(const char* fmt, ...) ENG_PRINTF(1, 2);
void DebugInfoAlt(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
char DebugInfoPeriodically(double* next, double interval, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugGameInfo(const char* game, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugGameFuncInfo(const char* game, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DbgInfoForCocoa(const char* fmt, ...) ENG_PRINTF(1, 2);
void DbgErrorForCocoa(const char* fmt, ...) ENG_PRINTF(1, 2);
void DebugNote(DebugNoteType type, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugNoteAlt(DebugNoteType type, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugGameNote(DebugNoteType type, const char* game, const char* func, const char* fmt, ...) ENG_PRINTF(4, 5);
void DebugDbgNotice(int times, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugPlainText(const char* fmt, ...) ENG_PRINTF(1, 2);
void DebugWarning(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugError(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugErrorAlt(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugErrorSingle(const char* fmt, ...) ENG_PRINTF(1, 2);
void DebugGameError(const char* game, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugStandardError(const char* func, DebugStandardErrorNumber code);
char DebugCheckOk(char cond, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
char DebugCheckOkAlt(char cond, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugPopup(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugExitPopup(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugExitPopupAlt(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugAssert(char cond, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);
void DebugAssertAlt(char cond, const char* func, const char* fmt, ...) ENG_PRINTF(3, 4);

// Quick forms: standard error stream only, never the ring or the file.
void DebugInfoQuick(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugInfoQuickAlt(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);
void DebugErrorQuickAlt(const char* func, const char* fmt, ...) ENG_PRINTF(2, 3);

// The qualified name of a compiler-style signature. Returns null for null,
// the argument itself when no shortening applies, else a new string
// (allocated with EngMalloc) that the caller frees with EngFree.
const char* DebugGetShortFuncName(const char* func);
// Frees what DebugGetShortFuncName returned (nothing when it returned func).
void DebugFreeShortFuncName(const char* short_name, const char* func);

const char* DebugGetStringFromErrorNumber(DebugStandardErrorNumber code);

int DebugGetNumMessages();
const char* DebugGetMessage(int index);
// Code and time of a stored message (for the log viewer and tests); -1 / 0
// for an index outside the ring.
int DebugGetMessageCode(int index);
double DebugGetMessageTime(int index);
void DebugSetMessageText(int index, const char* fmt, ...) ENG_PRINTF(2, 3);

char DebugSetLogFilename(const char* name, char delete_old_now);
const char* DebugGetLogFilename();
void DebugAppendToExistingLogFile();
void DebugResetLogFile(char unused);
void DebugClearLog(char unused);
void DebugSetExtraMessageLogCallback(void (*cb)(char*));
void DebugAddTimeToLogs(char on);

void DebugDisplayMemoryUsage(const char* label_a, const char* label_b);
void DebugDisplayMemoryUsagePeriodically(double* next, double interval, const char* label_a,
                                         const char* label_b);
void DebugSetCurrentMemoryAsBase(const char* label);

// Ends a worker thread's hold on the log's locks before the thread ends.
void DebugReleaseLocksHeldByThisThread();

// Test support: forgets every state of the current run (ring, file-open
// flag, exit latch, assertion latches), as at process start; the log file
// name stays as it is.
void DebugResetForTests();

#endif
