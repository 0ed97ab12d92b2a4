// Temporary stand-in: every message goes to the standard error stream.
#include "EngDebug.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

void DebugPrintf(DebugMsgCode code, const char* fmt, ...) {
  (void)code;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugPrintf2(DebugMsgCode code, const char* func, const char* fmt, ...) {
  (void)code;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugInfo(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugInfoAlt(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

char DebugInfoPeriodically(double* next, double interval, const char* fmt, ...) {
  (void)next;
  (void)interval;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
  return 0;
}

void DebugGameInfo(const char* game, const char* fmt, ...) {
  (void)game;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugGameFuncInfo(const char* game, const char* func, const char* fmt, ...) {
  (void)game;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DbgInfoForCocoa(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DbgErrorForCocoa(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugNote(DebugNoteType type, const char* fmt, ...) {
  (void)type;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugNoteAlt(DebugNoteType type, const char* func, const char* fmt, ...) {
  (void)type;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugGameNote(DebugNoteType type, const char* game, const char* func, const char* fmt, ...) {
  (void)type;
  (void)game;
  (void)func;
  (void)fmt;
}

void DebugDbgNotice(int times, const char* func, const char* fmt, ...) {
  (void)times;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugPlainText(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugWarning(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugError(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugErrorAlt(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugErrorSingle(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugGameError(const char* game, const char* func, const char* fmt, ...) {
  (void)game;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugStandardError(const char* func, DebugStandardErrorNumber code) {
  (void)func;
  (void)code;
}

char DebugCheckOk(char cond, const char* func, const char* fmt, ...) {
  (void)cond;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
  return 0;
}

char DebugCheckOkAlt(char cond, const char* func, const char* fmt, ...) {
  (void)cond;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
  return 0;
}

void DebugPopup(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugExitPopup(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugExitPopupAlt(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugAssert(char cond, const char* func, const char* fmt, ...) {
  (void)cond;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugAssertAlt(char cond, const char* func, const char* fmt, ...) {
  (void)cond;
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugInfoQuick(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugInfoQuickAlt(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

void DebugErrorQuickAlt(const char* func, const char* fmt, ...) {
  (void)func;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

const char* DebugGetShortFuncName(const char* func) {
  (void)func;
  return nullptr;
}

void DebugFreeShortFuncName(const char* short_name, const char* func) {
  (void)short_name;
  (void)func;
}

const char* DebugGetStringFromErrorNumber(DebugStandardErrorNumber code) {
  (void)code;
  return nullptr;
}

int DebugGetNumMessages() {
  return 0;
}

const char* DebugGetMessage(int index) {
  (void)index;
  return nullptr;
}

int DebugGetMessageCode(int index) {
  (void)index;
  return 0;
}

double DebugGetMessageTime(int index) {
  (void)index;
  return 0;
}

void DebugSetMessageText(int index, const char* fmt, ...) {
  (void)index;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
}

char DebugSetLogFilename(const char* name, char delete_old_now) {
  (void)name;
  (void)delete_old_now;
  return 0;
}

const char* DebugGetLogFilename() {
  return nullptr;
}

void DebugAppendToExistingLogFile() {
}

void DebugResetLogFile(char unused) {
  (void)unused;
}

void DebugClearLog(char unused) {
  (void)unused;
}

void DebugSetExtraMessageLogCallback(void (*cb)(char*)) {
  (void)cb;
}

void DebugAddTimeToLogs(char on) {
  (void)on;
}

void DebugDisplayMemoryUsage(const char* label_a, const char* label_b) {
  (void)label_a;
  (void)label_b;
}

void DebugDisplayMemoryUsagePeriodically(double* next, double interval, const char* label_a, const char* label_b) {
  (void)next;
  (void)interval;
  (void)label_a;
  (void)label_b;
}

void DebugSetCurrentMemoryAsBase(const char* label) {
  (void)label;
}

void DebugReleaseLocksHeldByThisThread() {
}

void DebugResetForTests() {
}
