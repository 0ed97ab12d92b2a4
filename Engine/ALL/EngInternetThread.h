// The background reader: one URL read on a worker thread while the main
// thread goes on, polled once per frame.
//
// EngInternetThread is the owner's side (main thread only). Each read runs
// on its own EngInternetThreadWorker, a worker thread that ticks every 0.1 s
// and steps the platform's non-blocking reader (EngInternetThread_LINUX).
//
// Status of a read (EngInternetThreadReadResult):
//   1  reading (set as soon as the read is started)
//   2  finished: the reply ended, or the buffer is full
//   0  idle: the worker ended without a result and released its data
//  -1  timed out   -2  failed   -3  cancelled by the owner
// A read that has reached 2, -1, -2 or -3 keeps that status after its
// worker thread has ended; a finished read also keeps its data. Both stay
// until the owner starts another read or destroys the reader, so a late
// poll still finds the reply.
#ifndef ENG_INTERNET_THREAD_H
#define ENG_INTERNET_THREAD_H

#include "EngInternet.h"
#include "EngMutex.h"
#include "EngThread.h"
#include "EngTypes.h"

class EngInternetThread_LINUX;

// Time-out of a background read when the caller gives none above 0.
#define ENG_INTERNET_THREAD_DEFAULT_TIMEOUT_SECONDS 15
// Pause of the worker between two ticks.
#define ENG_INTERNET_THREAD_TICK_SECONDS 0.1
// How long the owner waits for a worker to end before giving up on it.
#define ENG_INTERNET_THREAD_EXIT_WAIT_SECONDS 180.0

// The worker of one read. Its own lock (5 s) guards every field below
// except the platform reader, which only the worker thread touches.
class EngInternetThreadWorker : public EngThread {
 public:
  EngInternetThreadWorker(const char* name, char debug);
  ~EngInternetThreadWorker() override;

  // Stores the request and starts the worker thread: 1, or 0 when the
  // thread could not be started (nothing is kept then).
  char Setup(const char* url, EngUInt32 max_bytes, int timeout_seconds);
  // The status; -1 (without storing it) once the deadline has passed while
  // the read is still running.
  EngInternetThreadReadResult GetWorkerReadingStatus();
  // A new copy of the reply, NUL-terminated (free it with EngFree), and its
  // size; null unless the status is 2.
  char* GetWorkerDataRead(EngUInt32* size);
  // A running read (status 1) becomes -3; in every case the worker is asked
  // to end at its next tick.
  void CancelWorker();
  // Asks the worker to end at its next tick.
  void RequestExit();

  char InitCB() override;
  char TickCB() override;
  void ExitCB(char exiting) override;

 private:
  EngInternetThreadReadResult ReadDataChunk();
  void FreeRequest();

  EngInternetThread_LINUX* reader;  // worker thread only
  EngMutex mutex;
  char start_pending;
  char exit_requested;
  EngInternetThreadReadResult status;
  char* url;
  char* data;  // max_bytes + 1 bytes
  EngUInt32 bytes_read;
  EngUInt32 max_bytes;
  EngUInt32 max_read;
  double deadline;  // engine time
  EngUInt32 timeout_seconds;
  char debug;
};

// The owner's side of a background read (main thread only).
class EngInternetThread {
 public:
  EngInternetThread(const char* name, char debug);
  ~EngInternetThread();
  EngInternetThread(const EngInternetThread&) = delete;
  EngInternetThread& operator=(const EngInternetThread&) = delete;

  // Stops and drops any earlier read, then starts reading `url` (http or
  // https) into a buffer of `max_bytes` + 1 bytes, of which at most
  // max_bytes - 1 are filled, within `timeout_seconds` (15 when 0 or less).
  // 1 when the worker was started.
  char StartReading(const char* url, EngUInt32 max_bytes, int timeout_seconds);
  // The status; while it is 1 and `sleep_seconds` > 0, sleeps that long
  // first. Without a read: "No thread." and -2.
  EngInternetThreadReadResult GetReadingStatus(double sleep_seconds);
  // A new copy of the reply (free it with EngFree) with its size, or null:
  // no read, still reading, or not finished with 2.
  char* GetDataReadFreeWhenDone(EngUInt32* size);
  // A running read becomes -3 and its worker ends at its next tick; nobody
  // waits. A finished read keeps 2 and its data. Always 1.
  char CancelReading();
  // 1 while the worker thread runs.
  char IsThreadRunning();
  // Asks the worker to end and waits for it (checking every 0.1 s, at most
  // 180 s: "Worker did not finish.").
  void WaitForThreadToExit();
  // Ends the worker (waiting for it) and deletes it.
  void Destroy();

  const char* GetName() const { return name; }

 private:
  char name[16];
  char debug;
  EngInternetThreadWorker* worker;
};

#endif
