// A mutex whose lock never waits without limit: it tries once per
// millisecond up to its lock time and reports "Could not lock mutex.".
#ifndef ENG_MUTEX_H
#define ENG_MUTEX_H

#include <pthread.h>

#include "EngTypes.h"

class EngMutex {
 public:
  // Sets up at once when seconds > 0; otherwise the first Lock(seconds) or
  // Setup does.
  explicit EngMutex(double seconds = 0);
  ~EngMutex();

  char Setup(double seconds);
  char SetupIfNeeded();
  char SetupIfNeeded(double seconds);
  char IsSetup() const { return set_up; }
  void SetLockTime(double seconds);
  EngInt32 GetLockTime() const { return lock_time; }

  char Lock();
  char Lock(double seconds);
  char LockWaitForever();
  char Unlock();
  char LockDebug(const char* a, const char* b);
  char UnlockDebug(const char* a, const char* b);

 private:
  pthread_mutex_t mutex;
  char set_up;
  EngInt32 lock_time;
};

#endif
