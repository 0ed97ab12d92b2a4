// The timed mutex: a POSIX mutex (default attributes, not recursive) that is
// taken by polling a try-lock once per millisecond, so that no lock waits
// without limit. Reports go through the log's quick forms only (standard
// error stream), never through the log's pipeline, because the log itself
// is built on these mutexes.
#include "EngMutex.h"

#include <errno.h>

#include <climits>

#include "EngDebug.h"
#include "EngMisc.h"

// Lock attempts (one per millisecond) for a time-out in seconds.
static EngInt32 EngMutexAttemptsForSeconds(double seconds) {
  double attempts = seconds * 1000.0;
  if (!(attempts < static_cast<double>(INT32_MAX))) return INT32_MAX;
  return static_cast<EngInt32>(attempts);
}

EngMutex::EngMutex(double seconds) : set_up(0), lock_time(1000) {
  if (seconds > 0) Setup(seconds);
}

EngMutex::~EngMutex() {
  if (set_up) {
    pthread_mutex_destroy(&mutex);
    set_up = 0;
  }
}

char EngMutex::Setup(double seconds) {
  if (set_up) {
    DebugErrorQuickAlt(ENG_FUNC, "%s", DebugGetStringFromErrorNumber('ALSU'));
    return 0;
  }
  if (seconds > 0) lock_time = EngMutexAttemptsForSeconds(seconds);
  if (pthread_mutex_init(&mutex, nullptr) != 0) {
    DebugErrorQuickAlt(ENG_FUNC, "pthread_mutex_init() failed");
    return 0;
  }
  set_up = 1;
  return 1;
}

char EngMutex::SetupIfNeeded() { return set_up ? 1 : Setup(0); }

char EngMutex::SetupIfNeeded(double seconds) { return set_up ? 1 : Setup(seconds); }

void EngMutex::SetLockTime(double seconds) { lock_time = seconds > 0 ? EngMutexAttemptsForSeconds(seconds) : 1000; }

char EngMutex::Lock() {
  if (!set_up) {
    DebugErrorQuickAlt(ENG_FUNC, "Mutex not setup.");
    return 0;
  }
  // At least one attempt, also for a lock time below one millisecond.
  EngInt32 attempts = lock_time > 0 ? lock_time : 1;
  for (EngInt32 i = 0; i < attempts; i++) {
    int result = pthread_mutex_trylock(&mutex);
    if (result == 0) return 1;
    if (result == EBUSY) EngMiscCallPlatformSleepFunc(0.001);
  }
  DebugErrorQuickAlt(ENG_FUNC, "Could not lock mutex.");
  return 0;
}

char EngMutex::Lock(double seconds) {
  if (!set_up && !Setup(seconds)) {
    DebugErrorQuickAlt(ENG_FUNC, "Mutex not setup.");
    return 0;
  }
  return Lock();
}

char EngMutex::LockWaitForever() {
  if (!set_up) {
    DebugErrorQuickAlt(ENG_FUNC, "Mutex not setup (forever).");
    return 0;
  }
  for (;;) {
    int result = pthread_mutex_trylock(&mutex);
    if (result == 0) return 1;
    if (result != EBUSY) {
      // Waiting on cannot help (the mutex is invalid or would be taken
      // twice): report it instead of spinning for ever.
      DebugErrorQuickAlt(ENG_FUNC, "Could not lock mutex.");
      return 0;
    }
    EngMiscCallPlatformSleepFunc(0.001);
  }
}

char EngMutex::Unlock() {
  if (!set_up) return 0;
  return pthread_mutex_unlock(&mutex) == 0 ? 1 : 0;
}

char EngMutex::LockDebug(const char* a, const char* b) {
  if (a && a[0])
    DebugInfoQuick(nullptr, "%s: %s(): Locking mutex.", a, b ? b : "");
  else
    DebugInfoQuick(nullptr, "%s(): Locking mutex.", b ? b : "");
  return Lock();
}

char EngMutex::UnlockDebug(const char* a, const char* b) {
  if (a && a[0])
    DebugInfoQuick(nullptr, "%s: %s(): Unlocking mutex.", a, b ? b : "");
  else
    DebugInfoQuick(nullptr, "%s(): Unlocking mutex.", b ? b : "");
  return Unlock();
}
