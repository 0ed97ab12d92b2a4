// The worker thread: InitCB once at the start, TickCB over and over with a
// sleep between calls, ExitCB once at the end, all on the worker. The
// creating thread starts and stops the worker and exchanges flags with it
// under the thread's own mutex.
//
// Also the time-out service: a function called on a worker, waited for up
// to a given time.
//
// Rules for users:
// - A derived class calls Destroy() in its own destructor, so that the
//   worker has ended before the derived part of the object goes.
// - The has-mutex mark belongs to a thread: HasMutex() tells whether the
//   CALLING thread holds the thread mutex (through WaitForMutex), and
//   DoneWithMutex() releases only a mutex the calling thread holds.
// - Data that a derived class shares between the worker and other threads
//   needs a mutex of its own.
// - Reports go to the standard error stream (quick log forms); the thread
//   mutex's own errors go to the standard output stream.
#ifndef ENGTHREAD_H
#define ENGTHREAD_H

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <thread>

#include "EngTypes.h"

#define ENG_THREAD_NAME_SIZE 16

class EngThread {
 public:
  // The third argument is not used.
  EngThread(const char* name, char debug_level, char unused);
  virtual ~EngThread();
  EngThread(const EngThread&) = delete;
  EngThread& operator=(const EngThread&) = delete;

  // Called on the worker. InitCB returning 0 ends the worker (through
  // ExitCB); so does TickCB returning 0. The base InitCB returns 1, the base
  // TickCB returns the tick callback's result (1 without one), the base
  // ExitCB calls the exit callback when there is one.
  virtual char InitCB();
  virtual char TickCB();
  virtual void ExitCB(char exiting);

  // Set these before Create.
  void SetThreadTickCallback(char (*callback)(void*), void* context);
  void SetThreadExitCallback(void (*callback)(void*), void* context);
  // Sleep of the worker after each TickCB that returned non-zero: whole
  // milliseconds of the seconds given (0.0005 gives no sleep).
  void SetThreadTickSleepTime(double seconds);
  EngUInt32 GetThreadTickSleepTime() const { return tick_sleep_us.load(); }  // microseconds
  // How long the worker waits for the other side to let go of the thread
  // mutex before a pass, and how long WaitForMutex tries (30 s each unless
  // set; negative values count as 0).
  void SetWaitForMutexFreeMaxTime(double seconds);
  void SetWaitForMutexMaxTime(double seconds);

  // Starts the worker (a given name replaces the stored one). 1, or 0 when
  // the thread could not be started.
  char Create(const char* name);
  // Asks the worker to end, waits until it has run ExitCB(1) and ended, and
  // resets the state. A thread never created is only reset. Must not be
  // called from the worker itself.
  void Destroy(char unused);

  // Takes the thread mutex, trying every 0.1 s up to the wait-for-mutex max
  // time. 1 when taken.
  char WaitForMutex();
  // Releases the thread mutex held by the calling thread.
  char DoneWithMutex();

  char IsInitialised() const { return init_state.load() == 2 ? 1 : 0; }
  char HasMutex() const;
  char IsExiting() const { return exiting.load(); }
  // 1 while the worker runs; once it has finished, destroys the thread and
  // gives 0 (0 also before creation).
  char IsRunning();
  // Clears the state (handle, flags, init state, status time).
  void ResetVars();

  const char* GetName() const { return name; }

 protected:
  // Gives the running worker up: from now on the worker owns this object
  // (which must have been made with new) and deletes it when it ends; the
  // caller must not touch it again. 0 when the worker has already ended:
  // the caller then destroys and deletes the object as usual.
  char Abandon();

  char debug_level;
  char name[ENG_THREAD_NAME_SIZE];

 private:
  static void* ProcessThread(void* param);
  void DoThreadMain();
  // The worker's last steps: ExitCB, then "finished".
  void DoThreadExit();
  // Marks the worker finished when it ends without its exit steps.
  void EndWithoutExit();
  // The worker of an abandoned object lets go of the thread state.
  void ForgetThread();
  bool OtherThreadHoldsMutex() const;
  void DebugLine(int level, const char* fmt, const char* extra = "") const;

  std::atomic<EngUInt32> tick_sleep_us;
  char (*tick_callback)(void*);
  void* tick_context;
  void (*exit_callback)(void*);
  void* exit_context;
  std::atomic<double> wait_for_mutex_free_max_time;
  std::atomic<double> wait_for_mutex_max_time;
  double next_status_time;

  std::atomic<EngInt8> init_state;  // 0 none, 1 being created, 2 created
  // The thread holding the thread mutex through WaitForMutex (none: the
  // default id).
  std::atomic<std::thread::id> mutex_owner;
  // Written under the thread mutex.
  std::atomic<char> start_requested;
  std::atomic<char> exit_requested;
  std::atomic<char> finished;
  std::atomic<char> exiting;

  std::atomic<char> created;
  std::atomic<char> destroying;
  char has_handle;
  pthread_t thread_handle;
  pthread_mutex_t thread_mutex;
  // Who lets go of the object last: running, abandoned by its creator, or
  // ended on the worker.
  std::atomic<int> handoff;
};

// The worker of the time-out service: calls the function once from its
// TickCB, then ends. Status: 0 not started, 1 calling, 2 returned, 3 exit
// callback reached.
class EngWaitThread : public EngThread {
 public:
  // `arg_copy` (may be null) is a block from malloc of `arg_size` bytes that
  // the object owns and frees; the function gets it instead of `arg`.
  EngWaitThread(void (*function)(void*), void* arg, void* arg_copy, size_t arg_size, const char* name,
                char debug);
  ~EngWaitThread() override;
  char InitCB() override;
  char TickCB() override;
  void ExitCB(char exiting) override;
  char GetStatus() const { return status.load(); }

 private:
  friend class EngThreadFunctionWithTimeoutClass;
  void (*function)(void*);
  void* arg;
  void* arg_copy;
  size_t arg_size;
  std::atomic<char> status;
  char wt_name[ENG_THREAD_NAME_SIZE];
  char debug;
};

// Starts an EngWaitThread and waits in 0.025 s steps until it has finished
// or the seconds have passed. On a time-out the worker is left running and
// owns itself: it deletes its own state (and its copy of the argument) when
// the function returns, and touches nothing of this object or of the caller
// again, except what the function itself does with its argument.
// `arg_size` 0: the function gets `arg` itself; otherwise it gets a copy of
// the `arg_size` bytes at arg, copied back into arg when it returns in time.
class EngThreadFunctionWithTimeoutClass {
 public:
  EngThreadFunctionWithTimeoutClass(void (*function)(void*), void* arg, size_t arg_size, double seconds,
                                    const char* name, char debug);
  // 1 finished in time, 0 timed out, -1 could not be started.
  int GetResult() const { return result; }

 private:
  int result;
};

// Calls function(arg) on a worker and waits up to `seconds` for it. 1 when
// the function returned in time; 0 when it timed out (the worker is left
// running and ends by itself) or could not be started.
//
// On a time-out the function goes on running with `arg`: arg must stay
// valid until the function returns, whenever that is. Where that cannot be
// promised, use EngThreadCallFunctionWithTimeoutCopy.
char EngThreadCallFunctionWithTimeout(void (*function)(void*), void* arg, double seconds, const char* name,
                                      char debug);
// As above, but the function works on the worker's own copy of the
// `arg_size` bytes at `arg`. When it returns in time the copy is copied back
// into arg; after a time-out the worker never touches arg again and frees
// its copy itself.
char EngThreadCallFunctionWithTimeoutCopy(void (*function)(void*), void* arg, size_t arg_size, double seconds,
                                          const char* name, char debug);

#endif
