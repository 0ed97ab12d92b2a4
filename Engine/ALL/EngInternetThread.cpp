// The background reader. The worker thread owns the platform reader; the
// owner and the worker share the request state under the worker's lock.
// The stream itself is read outside the lock, straight into the part of the
// buffer behind the bytes already stored, which the owner never touches
// while the status is 1.
#include "EngInternetThread.h"

#include <cstring>
#include <new>

#include "EngDebug.h"
#include "EngInternet_LINUX.h"
#include "EngMain.h"
#include "EngMisc.h"

// Passed to the worker's mutex as its lock time. Lock can fail, so its result is checked at each
// use, and shared fields are left alone when it does.
#define EIT_WORKER_LOCK_SECONDS 5.0

// ---- Worker ----------------------------------------------------------------------------

EngInternetThreadWorker::EngInternetThreadWorker(const char* name_, char debug_)
    : EngThread(name_, debug_, 0),
      reader(nullptr),
      mutex(EIT_WORKER_LOCK_SECONDS),
      start_pending(0),
      exit_requested(0),
      status(ENG_INTERNET_THREAD_READ_NOTHING),
      url(nullptr),
      data(nullptr),
      bytes_read(0),
      max_bytes(0),
      max_read(0),
      deadline(0),
      timeout_seconds(0),
      debug(debug_) {}

EngInternetThreadWorker::~EngInternetThreadWorker() {
  // The worker must have ended before its fields go.
  Destroy(1);
  // ExitCB deletes the reader and nulls the pointer when the thread ends, and deleting null does
  // nothing.
  delete reader;
  reader = nullptr;
  FreeRequest();
}

// Callers hold the lock, except the destructor, which runs after the worker has ended. Nulling the
// pointers makes a repeated call harmless.
void EngInternetThreadWorker::FreeRequest() {
  if (url) EngFree(url, 1, "EngInternetThreadWorker");
  if (data) EngFree(data, 1, "EngInternetThreadWorker");
  url = nullptr;
  data = nullptr;
  bytes_read = 0;
}

// The whole request is stored before Create, because the worker relies on it from its first tick.
// Status is already 1 by then, so an owner polling at once sees a running read.
char EngInternetThreadWorker::Setup(const char* new_url, EngUInt32 new_max_bytes, int timeout) {
  if (!mutex.Lock()) return 0;
  max_bytes = new_max_bytes;
  max_read = new_max_bytes;
  // A timeout of 0 becomes 15, so a read set up at engine time 100.0 has its deadline at 115.0.
  timeout_seconds = timeout > 0 ? static_cast<EngUInt32>(timeout) : ENG_INTERNET_THREAD_DEFAULT_TIMEOUT_SECONDS;
  // From a fresh reading of the clock, so that a main loop that has not
  // refreshed it lately cannot shorten the time allowed.
  deadline = EngMainUpdateCurrentTime() + timeout_seconds;
  FreeRequest();
  url = EngMallocStringFromString(new_url, 1, "EngInternetThreadWorker::Setup");
  // The extra byte is for the terminator. The cast comes before the addition so that the largest
  // 32-bit max_bytes does not wrap to 0 where size_t is 64 bits.
  data = static_cast<char*>(EngMalloc(static_cast<size_t>(max_bytes) + 1, "EngInternetThreadWorker::Setup", 1));
  if (!url || !data) {
    FreeRequest();
    mutex.Unlock();
    return 0;
  }
  bytes_read = 0;
  start_pending = 1;
  exit_requested = 0;
  status = ENG_INTERNET_THREAD_READ_IN_PROGRESS;
  mutex.Unlock();

  SetThreadTickSleepTime(ENG_INTERNET_THREAD_TICK_SECONDS);
  if (!Create(nullptr)) {
    // No thread will run ExitCB in this case, so the request is released and the status reset
    // here.
    if (mutex.Lock()) {
      FreeRequest();
      status = ENG_INTERNET_THREAD_READ_NOTHING;
      start_pending = 0;
      mutex.Unlock();
    }
    return 0;
  }
  return 1;
}

EngInternetThreadReadResult EngInternetThreadWorker::GetWorkerReadingStatus() {
  if (!mutex.Lock()) return ENG_INTERNET_THREAD_READ_FAILED;
  EngInternetThreadReadResult result = status;
  // Compares with the stored engine time without refreshing it. The worker makes its own check
  // with a fresh reading and stores the time-out itself.
  if (result == ENG_INTERNET_THREAD_READ_IN_PROGRESS && eng_main_current_time.load() >= deadline) {
    if (debug) DebugInfoAlt(ENG_FUNC, "ETW> Timeout reading data");
    result = ENG_INTERNET_THREAD_READ_TIMED_OUT;
  }
  mutex.Unlock();
  return result;
}

// Copies under the lock, so the caller's block is independent of the worker and each call returns
// another one to free. An empty reply gives a one-byte block holding just the terminator, with
// size 0, rather than null.
char* EngInternetThreadWorker::GetWorkerDataRead(EngUInt32* size) {
  if (size) *size = 0;
  if (!mutex.Lock()) return nullptr;
  char* copy = nullptr;
  if (status == ENG_INTERNET_THREAD_READ_IN_PROGRESS) {
    DebugErrorAlt(ENG_FUNC, "Reading has not finished");
  } else if (status != ENG_INTERNET_THREAD_READ_FINISHED) {
    DebugErrorAlt(ENG_FUNC, "Reading did not complete ok");
  } else if (!data) {
    DebugErrorAlt(ENG_FUNC, "Not reading data");
  } else {
    copy = static_cast<char*>(EngMalloc(static_cast<size_t>(bytes_read) + 1, "GetWorkerDataRead", 0));
    if (copy) {
      memcpy(copy, data, bytes_read);
      copy[bytes_read] = 0;
      if (size) *size = bytes_read;
    }
  }
  mutex.Unlock();
  return copy;
}

void EngInternetThreadWorker::CancelWorker() {
  if (!mutex.Lock()) return;
  // Only a running read changes, so a reply that finished just before the cancel stays available.
  // A step under way notices the new status when it retakes the lock.
  if (status == ENG_INTERNET_THREAD_READ_IN_PROGRESS) status = ENG_INTERNET_THREAD_READ_CANCELLED;
  exit_requested = 1;
  mutex.Unlock();
}

void EngInternetThreadWorker::RequestExit() {
  if (!mutex.Lock()) return;
  exit_requested = 1;
  mutex.Unlock();
}

char EngInternetThreadWorker::InitCB() {
  // If the allocation fails, reader stays null. The first tick reports that and returns 0, and
  // ExitCB then turns the status from 1 to 0.
  reader = new (std::nothrow) EngInternetThread_LINUX(this, GetName());
  return 1;
}

// One step of the worker: returns 1 to be ticked again and 0 to end the thread. The first tick
// prepares the connection, and later ones each read one chunk until the status leaves 1.
char EngInternetThreadWorker::TickCB() {
  // A lock not had now is tried again at the next tick.
  if (!mutex.Lock()) return 1;
  if (!reader) {
    mutex.Unlock();
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // Tested before start_pending, so a read cancelled before its first tick opens no connection.
  if (exit_requested) {
    mutex.Unlock();
    if (debug) DebugInfoAlt(ENG_FUNC, "ETW> Exiting thread...");
    return 0;
  }
  if (start_pending) {
    start_pending = 0;
    if (!reader->PrepareForReading(url, static_cast<int>(timeout_seconds))) {
      DebugErrorAlt(ENG_FUNC, "Could not prepare for reading.");
      status = ENG_INTERNET_THREAD_READ_FAILED;
      mutex.Unlock();
      return 0;
    }
    status = ENG_INTERNET_THREAD_READ_IN_PROGRESS;
    mutex.Unlock();
    return 1;
  }
  if (status == ENG_INTERNET_THREAD_READ_IN_PROGRESS) {
    if (EngMainUpdateCurrentTime() >= deadline) {
      status = ENG_INTERNET_THREAD_READ_TIMED_OUT;
      mutex.Unlock();
      if (debug) DebugInfoAlt(ENG_FUNC, "ETW> Timeout reading data (B)");
      return 0;
    }
    // The lock is released first because ReadDataChunk takes it itself and must not hold it while
    // waiting on the stream.
    mutex.Unlock();
    EngInternetThreadReadResult result = ReadDataChunk();
    // A finished read still returns 1. The next tick finds status 2, skips this block and returns
    // 0 below, which ends the thread.
    return result == ENG_INTERNET_THREAD_READ_IN_PROGRESS || result == ENG_INTERNET_THREAD_READ_FINISHED ? 1 : 0;
  }
  int now_status = status;
  mutex.Unlock();
  if (debug) DebugInfoAlt(ENG_FUNC, "ETW> status is %d so returning 0.", now_status);
  return 0;
}

// One step of the platform reader; its result becomes the status (a status
// that the owner changed meanwhile, by cancelling, stays).
EngInternetThreadReadResult EngInternetThreadWorker::ReadDataChunk() {
  // Reporting 1 without storing anything makes TickCB carry on, so the step is tried again at the
  // next tick.
  if (!mutex.Lock()) return ENG_INTERNET_THREAD_READ_IN_PROGRESS;
  if (!reader || !data || !url || !url[0]) {
    status = ENG_INTERNET_THREAD_READ_FAILED;
    mutex.Unlock();
    DebugErrorAlt(ENG_FUNC, "Not setup properly");
    return ENG_INTERNET_THREAD_READ_FAILED;
  }
  // One byte is always held back. With max_bytes 1000, the first step offers 999 bytes; once 999
  // are stored, room is 1 and the read counts as finished, even if the reply had more.
  EngUInt32 room = max_read - bytes_read;
  if (room <= 1) {
    // The buffer is full: the read ends here.
    status = ENG_INTERNET_THREAD_READ_FINISHED;
    mutex.Unlock();
    return ENG_INTERNET_THREAD_READ_FINISHED;
  }
  // CancelWorker and RequestExit only set fields and leave the buffer in place, so this pointer
  // remains good while the lock is released.
  char* into = data + bytes_read;
  mutex.Unlock();

  memset(into, 0, room - 1);
  EngUInt32 got = 0;
  EngInternetThreadReadResult result = reader->ReadFromOpenStream(into, room - 1, &got);

  if (!mutex.Lock()) return ENG_INTERNET_THREAD_READ_IN_PROGRESS;
  if (status != ENG_INTERNET_THREAD_READ_IN_PROGRESS) {
    // Cancelled meanwhile: that stays the outcome.
    result = status;
    mutex.Unlock();
    return result;
  }
  // Only an unfinished step can become a time-out; a reply that completes during a late step is
  // kept.
  if (result == ENG_INTERNET_THREAD_READ_IN_PROGRESS && eng_main_current_time.load() >= deadline)
    result = ENG_INTERNET_THREAD_READ_TIMED_OUT;
  if (result == ENG_INTERNET_THREAD_READ_IN_PROGRESS || result == ENG_INTERNET_THREAD_READ_FINISHED) {
    bytes_read += got;
    data[bytes_read] = 0;
    // At most room - 1 bytes were offered, which limits the total to max_bytes - 1. Reaching
    // max_bytes means the reader reported more than it was offered, so the read fails.
    if (bytes_read >= max_bytes) {
      DebugStandardError(ENG_FUNC, 'IERR');
      result = ENG_INTERNET_THREAD_READ_FAILED;
    }
  }
  status = result;
  mutex.Unlock();
  return result;
}

// Final cleanup of the worker. The reader goes before the lock is taken, as no other thread uses
// it, so the connection is closed even if the lock cannot be had.
void EngInternetThreadWorker::ExitCB(char) {
  // Closes any open connection.
  delete reader;
  reader = nullptr;
  if (!mutex.Lock()) return;
  start_pending = 0;
  if (status != ENG_INTERNET_THREAD_READ_FINISHED) {
    // Only a finished read keeps its reply for the owner.
    FreeRequest();
    // The thread is ending, so a status left at 1 would keep the owner polling for a reply that
    // cannot come.
    if (status == ENG_INTERNET_THREAD_READ_IN_PROGRESS) status = ENG_INTERNET_THREAD_READ_NOTHING;
  } else if (url) {
    // A finished read needs only its data from here on; the address is no longer used.
    EngFree(url, 1, "EngInternetThreadWorker");
    url = nullptr;
  }
  mutex.Unlock();
}

// ---- Owner -----------------------------------------------------------------------------

EngInternetThread::EngInternetThread(const char* name_, char debug_) : debug(debug_), worker(nullptr) {
  EngSafeStrcpy(name, name_ ? name_ : "", sizeof(name));
}

EngInternetThread::~EngInternetThread() { Destroy(); }

char EngInternetThread::StartReading(const char* url, EngUInt32 max_bytes, int timeout_seconds) {
  if (debug) DebugInfoAlt(ENG_FUNC, "EIT> StartReading...");
  // Runs before the parameters are checked, so even a refused call drops the earlier read and its
  // reply. It may also block while the old worker ends.
  Destroy();
  if (!url || !url[0] || max_bytes == 0) {
    DebugErrorAlt(ENG_FUNC, "Parameters Error");
    return 0;
  }
  if (worker) {
    DebugErrorAlt(ENG_FUNC, "Thread already created.");
    return 0;
  }
  worker = new (std::nothrow) EngInternetThreadWorker(name, debug);
  if (!worker) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  if (!worker->Setup(url, max_bytes, timeout_seconds)) {
    DebugErrorAlt(ENG_FUNC, "Setup failed.");
    delete worker;
    worker = nullptr;
    return 0;
  }
  return 1;
}

EngInternetThreadReadResult EngInternetThread::GetReadingStatus(double sleep_seconds) {
  if (!worker) {
    DebugErrorAlt(ENG_FUNC, "No thread.");
    return ENG_INTERNET_THREAD_READ_FAILED;
  }
  EngInternetThreadReadResult status = worker->GetWorkerReadingStatus();
  // The status was taken before the sleep, so the value returned can be sleep_seconds old. A sleep
  // of 0 or less polls without pausing.
  if (status == ENG_INTERNET_THREAD_READ_IN_PROGRESS && sleep_seconds > 0) EngMiscCallPlatformSleepFunc(sleep_seconds);
  return status;
}

char* EngInternetThread::GetDataReadFreeWhenDone(EngUInt32* size) {
  if (size) *size = 0;
  if (!worker) {
    DebugErrorAlt(ENG_FUNC, "No thread");
    return nullptr;
  }
  return worker->GetWorkerDataRead(size);
}

char EngInternetThread::CancelReading() {
  if (worker) worker->CancelWorker();
  return 1;
}

char EngInternetThread::IsThreadRunning() { return worker ? worker->IsRunning() : 0; }

// Asking for the exit does not mark the read as cancelled: one cut short here ends with status 0,
// set by ExitCB.
void EngInternetThread::WaitForThreadToExit() {
  if (!worker) return;
  worker->RequestExit();
  double waited = 0;
  while (worker->IsRunning() && waited < ENG_INTERNET_THREAD_EXIT_WAIT_SECONDS) {
    EngMiscCallPlatformSleepFunc(ENG_INTERNET_THREAD_TICK_SECONDS);
    // Adds up the requested pauses rather than measured time, so 180 s means about 1800 passes of
    // 0.1 s.
    waited += ENG_INTERNET_THREAD_TICK_SECONDS;
  }
  if (worker->IsRunning()) DebugErrorAlt(ENG_FUNC, "Worker did not finish.");
}

void EngInternetThread::Destroy() {
  if (!worker) return;
  WaitForThreadToExit();
  // The thread is ended before the delete because its callbacks use the worker's fields. Nulling
  // the pointer afterwards makes a second Destroy, such as the destructor's, do nothing.
  worker->EngThread::Destroy(1);
  delete worker;
  worker = nullptr;
}
