// Temporary stand-in.
#include "EngMutex.h"

EngMutex::EngMutex(double seconds) : set_up(0), lock_time(1000) {
  if (seconds > 0) Setup(seconds);
}
EngMutex::~EngMutex() {
  if (set_up) pthread_mutex_destroy(&mutex);
}
char EngMutex::Setup(double seconds) {
  if (seconds > 0) lock_time = static_cast<EngInt32>(seconds * 1000);
  pthread_mutex_init(&mutex, nullptr);
  set_up = 1;
  return 1;
}
char EngMutex::Lock() { return pthread_mutex_lock(&mutex) == 0; }
char EngMutex::Lock(double seconds) {
  if (!set_up) Setup(seconds);
  return Lock();
}
char EngMutex::Unlock() { return pthread_mutex_unlock(&mutex) == 0; }
