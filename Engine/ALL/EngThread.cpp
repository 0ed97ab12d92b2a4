// The worker thread over POSIX threads, and the time-out service.
//
// All waiting is polling with short sleeps: 0.1 s for the thread mutex,
// 0.01 s while the worker waits for the other side to let go of it and while
// Destroy waits for the worker, 0.025 s in the time-out service.
#include "EngThread.h"

#include <errno.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"

// Runs one pthread worker per object and, on top of it, calls a function with a time limit. Create
// starts ProcessThread, whose DoThreadMain loop reads atomic request flags, runs InitCB, TickCB
// and ExitCB with the thread mutex released, and finally sets finished; Destroy raises the exit
// request, polls finished and joins. The handoff value settles who deletes an object given up by
// its creator: worker and creator each try to change it atomically from running, and the later one
// sees the earlier one's mark. The time-out class polls IsRunning until a deadline, then calls
// Abandon.
enum { HANDOFF_RUNNING = 0, HANDOFF_ABANDONED = 1, HANDOFF_ENDED = 2 };

// The thread mutex's own errors go to the standard output stream.
static void EngThreadPrintMutexError(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
}

// The comparison is written so that NaN also fails it and becomes 0, as negative values do.
static double EngThreadNonNegative(double seconds) { return seconds > 0 ? seconds : 0.0; }

// Uses the monotonic clock, so setting the system's wall clock neither shortens nor stretches a
// deadline. The value is good for differences, not as a date.
static double EngThreadMonotonicSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

EngThread::EngThread(const char* name_, char debug_level_, char)
    : debug_level(debug_level_),
      tick_sleep_us(1000),
      tick_callback(nullptr),
      tick_context(nullptr),
      exit_callback(nullptr),
      exit_context(nullptr),
      wait_for_mutex_free_max_time(30.0),
      wait_for_mutex_max_time(30.0),
      next_status_time(0),
      init_state(0),
      mutex_owner(std::thread::id()),
      start_requested(0),
      exit_requested(0),
      finished(0),
      exiting(0),
      created(0),
      destroying(0),
      has_handle(0),
      thread_handle(),
      thread_mutex(),
      handoff(HANDOFF_RUNNING) {
  // A null name is stored as an empty string, so the log lines can print it without a check.
  EngSafeStrcpy(name, name_ ? name_ : "", sizeof(name));
  if (debug_level == 2) DebugLine(2, "Thread %s> Constructed.%s");
  ResetVars();
}

EngThread::~EngThread() {
  if (debug_level >= 2) DebugLine(2, "Thread %s> Destructed.%s");
  Destroy(1);
}

// The formats take the name first and extra second, which is why most end in a further %s that is
// normally filled with nothing. The finished text is passed on through "%s", so a percent sign in
// a name is not read as a format. Text beyond 127 characters is cut.
void EngThread::DebugLine(int level, const char* fmt, const char* extra) const {
  if (debug_level < level) return;
  char text[128];
  snprintf(text, sizeof(text), fmt, name, extra);
  DebugInfoQuickAlt(nullptr, "%s", text);
}

// ---- Callbacks and settings -------------------------------------------------------

char EngThread::InitCB() { return 1; }

char EngThread::TickCB() { return tick_callback ? tick_callback(tick_context) : 1; }

// The base version ignores its argument; an override can use it to tell a Destroy request (1) from
// a worker that ended by itself (0).
void EngThread::ExitCB(char) {
  if (exit_callback) exit_callback(exit_context);
}

void EngThread::SetThreadTickCallback(char (*callback)(void*), void* context) {
  tick_callback = callback;
  tick_context = context;
}

void EngThread::SetThreadExitCallback(void (*callback)(void*), void* context) {
  exit_callback = callback;
  exit_context = context;
}

// Fractions of a millisecond are dropped: 0.0259 s is 25.9 ms, stored as 25000 us, while 0.0005 s
// becomes 0.
void EngThread::SetThreadTickSleepTime(double seconds) {
  double ms = EngThreadNonNegative(seconds) * 1000.0;
  // Whole milliseconds, at most what fits the microsecond count.
  const double max_ms = 4294967.0;
  // The limit keeps the multiplication below from wrapping: 4294967 * 1000 = 4294967000, just
  // under the 32-bit maximum of 4294967295. Testing before the cast also keeps huge doubles from
  // being converted out of range.
  EngUInt32 whole = ms < max_ms ? static_cast<EngUInt32>(ms) : static_cast<EngUInt32>(max_ms);
  tick_sleep_us = whole * 1000u;
}

void EngThread::SetWaitForMutexFreeMaxTime(double seconds) {
  wait_for_mutex_free_max_time = EngThreadNonNegative(seconds);
}

void EngThread::SetWaitForMutexMaxTime(double seconds) { wait_for_mutex_max_time = EngThreadNonNegative(seconds); }

// Leaves created, destroying, handoff, the callbacks and the time settings alone. With has_handle
// cleared, Destroy no longer waits for a worker, so this belongs after the join or before the
// start.
void EngThread::ResetVars() {
  has_handle = 0;
  thread_handle = pthread_t();
  mutex_owner = std::thread::id();
  start_requested = 0;
  exit_requested = 0;
  finished = 0;
  exiting = 0;
  init_state = 0;
  next_status_time = 0;
  DebugLine(2, "Thread %s> Vars reset.%s");
}

// ---- The thread mutex -------------------------------------------------------------

char EngThread::HasMutex() const { return mutex_owner.load() == std::this_thread::get_id() ? 1 : 0; }

// The default id stands for "no owner", so a free mutex and one held by the caller both give
// false.
bool EngThread::OtherThreadHoldsMutex() const {
  std::thread::id owner = mutex_owner.load();
  return owner != std::thread::id() && owner != std::this_thread::get_id();
}

// Polls with trylock, so at least one attempt is made even with a maximum of 0. The time is the
// sum of the sleeps asked for, not measured time.
char EngThread::WaitForMutex() {
  if (!created) {
    EngThreadPrintMutexError("Error: EngThread::WaitForMutex - Thread not setup\n");
    return 0;
  }
  // The mutex is not recursive: a second trylock by its owner would report busy until the
  // time-out, so this case is refused at once.
  if (HasMutex()) {
    EngThreadPrintMutexError("Error: EngThread::WaitForMutex - Already have mutex\n");
    return 0;
  }
  double max_time = wait_for_mutex_max_time.load();
  double waited = 0;
  for (;;) {
    int result = pthread_mutex_trylock(&thread_mutex);
    if (result == 0) {
      mutex_owner = std::this_thread::get_id();
      return 1;
    }
    if (result == EINVAL) {
      EngThreadPrintMutexError("Error: EngThread::WaitForMutex - Mutex is invalid\n");
    } else if (result != EBUSY) {
      char text[96];
      snprintf(text, sizeof(text), "Error: EngThread::WaitForMutex - Unexpected result from wait: %d\n", result);
      EngThreadPrintMutexError(text);
    }
    if (waited >= max_time) {
      EngThreadPrintMutexError("Error: EngThread::WaitForMutex - Wait timed-out\n");
      return 0;
    }
    if (debug_level >= 4)
      DebugInfoQuickAlt(nullptr, "Thread %s> Waiting for mutex [%.1f]", name, waited);
    // The last step is shortened to land on the maximum. With 0.25 s the attempts come at 0, 0.1,
    // 0.2 and 0.25, and the fourth failure gives up.
    double step = max_time - waited < 0.1 ? max_time - waited : 0.1;
    EngMiscCallPlatformSleepFunc(step);
    waited += step;
  }
}

char EngThread::DoneWithMutex() {
  if (!created) {
    DebugErrorQuickAlt(ENG_FUNC, "Thread not setup");
    return 0;
  }
  if (!HasMutex()) {
    DebugErrorQuickAlt(ENG_FUNC, "Don't have mutex");
    return 0;
  }
  // The mark goes before the unlock. Once the mutex is free another thread may take it and write
  // its own id, which a later clear would wipe out.
  mutex_owner = std::thread::id();
  pthread_mutex_unlock(&thread_mutex);
  return 1;
}

// ---- Creating and destroying ------------------------------------------------------

char EngThread::Create(const char* new_name) {
  if (new_name) {
    EngSafeStrcpy(name, new_name, sizeof(name));
    DebugLine(2, "Thread %s> Created.%s");
  }
  // A worker from an earlier Create is ended and joined first, since the handle and mutex members
  // are about to be reused.
  if (init_state.load() != 0) {
    DebugErrorQuickAlt(ENG_FUNC, "Already Initialsed [%d]", init_state.load());
    Destroy(1);
  }
  if (HasMutex()) DebugErrorQuickAlt(ENG_FUNC, "Already have mutex");
  if (has_handle) {
    DebugErrorQuickAlt(ENG_FUNC, "Warning: Not exited correctly");
    if (created) pthread_mutex_destroy(&thread_mutex);
    created = 0;
    has_handle = 0;
  }
  DebugLine(2, "Thread %s> Create thread: Starting...%s");
  DebugLine(2, "Thread %s> Create thread: Part 1%s");
  if (pthread_mutex_init(&thread_mutex, nullptr) != 0) {
    DebugErrorQuickAlt(ENG_FUNC, "pthread_mutex_init() failed");
    return 0;
  }
  DebugLine(2, "Thread %s> Create thread: Part 2%s");
  // The worker sees these from its first pass on.
  mutex_owner = std::thread::id();
  finished = 0;
  exit_requested = 0;
  exiting = 0;
  // Makes the worker's first pass call InitCB.
  start_requested = 1;
  handoff = HANDOFF_RUNNING;
  destroying = 0;
  // State 1 lets the worker enter its loop and run InitCB, but ticks wait for state 2.
  init_state = 1;
  created = 1;
  if (pthread_create(&thread_handle, nullptr, ProcessThread, this) != 0) {
    DebugErrorQuickAlt(ENG_FUNC, "pthread_create() failed");
    // With created back at 0, a later Destroy neither waits for a worker nor touches the mutex
    // destroyed here.
    created = 0;
    start_requested = 0;
    pthread_mutex_destroy(&thread_mutex);
    init_state = 0;
    return 0;
  }
  has_handle = 1;
  DebugLine(2, "Thread %s> Create thread: Part 3%s");
  DebugLine(1, "Thread %s> Create thread: Done.%s");
  // Opens the way for ticks, now that the handle has been stored.
  init_state = 2;
  return 1;
}

// Can be called repeatedly: once the worker has been joined, created is 0 and a further call just
// resets the state. Derived destructors rely on this, as the base destructor calls it again.
void EngThread::Destroy(char w) {
  if (debug_level >= 1) {
    DebugInfoQuickAlt(nullptr, "Thread %s> Destroy [ w:%d, i:%d, e:%d ] : Starting...%s", name, w,
                      init_state.load(), exiting.load(), "");
  }
  if (created && has_handle && pthread_equal(pthread_self(), thread_handle)) {
    // The worker would wait for itself.
    DebugErrorQuickAlt(ENG_FUNC, "Thread %s> Destroy called on the thread itself", name);
    return;
  }
  if (created && has_handle && !destroying.exchange(1)) {
    // If the caller kept the mutex, WaitForMutex would refuse it each time and the loop below
    // would not end.
    if (HasMutex()) DoneWithMutex();
    while (!WaitForMutex()) {
    }
    exit_requested = 1;
    // DoThreadExit reads this flag and hands it to ExitCB, which is how the callback learns that
    // the end was requested from outside.
    exiting = 1;
    DoneWithMutex();
    DebugLine(1, "Thread %s> Destroy: Waiting for thread to end...%s");
    int loops = 0;
    char done = 0;
    for (;;) {
      // The worker sets the flag under the mutex as its last step.
      done = finished.load();
      if (done) break;
      EngMiscCallPlatformSleepFunc(0.01);
      loops++;
      // 100 sleeps of 0.01 s make about one report a second.
      if (loops % 100 == 0 && debug_level >= 1)
        DebugInfoQuickAlt(nullptr, "Thread %s> Destroy: Waiting... [%d]%s", name, loops / 100, "");
    }
    if (debug_level >= 1)
      DebugInfoQuickAlt(nullptr, "Thread %s> Destroy: Done waiting [done: %d, loops: %d].%s", name, done, loops, "");
    // The finished flag alone is not enough: after setting it the worker still unlocks the mutex
    // and updates handoff. The join makes sure these last uses are over before the mutex is
    // destroyed.
    pthread_join(thread_handle, nullptr);
    created = 0;
    pthread_mutex_destroy(&thread_mutex);
  }
  ResetVars();
  destroying = 0;
  DebugLine(1, "Thread %s> Destroy: Done.%s");
}

// More than a query: the call that first sees the worker finished also joins it and resets the
// object, so later calls give 0.
char EngThread::IsRunning() {
  if (!created || !has_handle) return 0;
  if (!finished.load()) return 1;
  Destroy(1);
  return 0;
}

char EngThread::Abandon() {
  if (!created || !has_handle) return 0;
  // Copied before the exchange, because once it succeeds the worker may delete this object at any
  // moment and the member can no longer be read.
  pthread_t handle = thread_handle;
  int expected = HANDOFF_RUNNING;
  // Fails if the worker has already stored HANDOFF_ENDED; it will then not delete the object, and
  // the caller must still join it.
  if (!handoff.compare_exchange_strong(expected, HANDOFF_ABANDONED)) return 0;
  // From here on the object is the worker's.
  pthread_detach(handle);
  return 1;
}

// Clearing created lets the Destroy calls in the destructors pass straight through. Otherwise they
// would find the worker destroying itself and return with an error.
void EngThread::ForgetThread() {
  created = 0;
  pthread_mutex_destroy(&thread_mutex);
  ResetVars();
}

// ---- The worker -------------------------------------------------------------------

void* EngThread::ProcessThread(void* param) {
  EngThread* thread = static_cast<EngThread*>(param);
  if (!thread) return nullptr;
  EngInt8 state = thread->init_state.load();
  if (state == 1 || state == 2) {
    thread->DoThreadMain();
  } else {
    DebugErrorQuickAlt(ENG_FUNC, "Invalid pointer");
    thread->EndWithoutExit();
  }
  // After this exchange finds HANDOFF_RUNNING, the worker must not touch the object, since its
  // creator may join and delete it.
  if (thread->handoff.exchange(HANDOFF_ENDED) == HANDOFF_ABANDONED) {
    // Nobody waits for this worker: it lets go of its own object.
    thread->ForgetThread();
    delete thread;
  }
  return nullptr;
}

// ExitCB is skipped here, but finished must still be set or Destroy would poll without end.
void EngThread::EndWithoutExit() {
  if (HasMutex()) DoneWithMutex();
  finished = 1;
}

void EngThread::DoThreadMain() {
  // Carries a tick's wish to end into the next pass, where exit_requested can be set under the
  // mutex.
  bool tick_wants_exit = false;
  for (;;) {
    // 1. Status line.
    if (debug_level >= 3) {
      double now = eng_main_current_time.load();
      if (now > next_status_time) {
        DebugInfoQuickAlt(nullptr, "Thread %s> Loop [ it: %d  hm: %d  imw: %d emw: %d", name, init_state.load(),
                          HasMutex(), start_requested.load(), exit_requested.load());
        next_status_time = now + 2.0;
      }
    }
    // 2.
    EngInt8 state = init_state.load();
    if (state != 1 && state != 2) {
      DebugErrorQuickAlt(ENG_FUNC, "Thread not initialised (A) (%d)", state);
      EndWithoutExit();
      return;
    }
    // 3. Let the other side finish with the mutex. It is never taken from
    // it: after the max time the pass goes on to WaitForMutex, which waits
    // its own max time and skips the pass when that passes too.
    bool held_too_long = false;
    // Gives a thread that is busy with the flags time to finish before this pass goes on.
    if (OtherThreadHoldsMutex()) {
      DebugLine(2, "THREAD: Waiting for mutex to be free...");
      double max_time = wait_for_mutex_free_max_time.load();
      double waited = 0;
      int polls = 0;
      while (OtherThreadHoldsMutex() && waited < max_time) {
        EngMiscCallPlatformSleepFunc(0.01);
        waited += 0.01;
        if (++polls % 10 == 0 && debug_level >= 1)
          DebugInfoQuickAlt(nullptr, "THREAD: Waiting for mutex to be free [%.1f]%s", waited, "");
      }
      if (OtherThreadHoldsMutex()) {
        EngThreadPrintMutexError(
            "Error:  EngThread::DoThreadMain:Mutex - mutex locked for longer than max time allowed\n");
        EngThreadPrintMutexError("Error:  EngThread::DoThreadMain:Mutex - forcing free\n");
        held_too_long = true;
      }
    }
    // 4.
    state = init_state.load();
    if (state != 1 && state != 2) {
      DebugErrorQuickAlt(ENG_FUNC, "Thread not initialised (B) (%d)", state);
      EndWithoutExit();
      return;
    }
    // 5. Requests, under the mutex.
    if (held_too_long || tick_wants_exit || start_requested.load() || exit_requested.load()) {
      if (!WaitForMutex()) {
        // Skip this pass.
        EngUInt32 sleep_us = tick_sleep_us.load();
        // With a tick sleep of 0 a failed pass still pauses 0.01 s, so that retries don't spin.
        EngMiscCallPlatformSleepFunc(sleep_us > 0 ? sleep_us / 1e6 : 0.01);
        continue;
      }
      state = init_state.load();
      if (state != 1 && state != 2) {
        DebugErrorQuickAlt(ENG_FUNC, "Thread not initialised (C) (%d)", state);
        EndWithoutExit();
        return;
      }
      if (tick_wants_exit) {
        exit_requested = 1;
        tick_wants_exit = false;
      }
      if (start_requested.load()) {
        start_requested = 0;
        // InitCB may take long, so it runs unlocked; Destroy can then post its exit request
        // meanwhile. The request is seen at the check below, and the worker exits without a tick.
        DoneWithMutex();
        DebugLine(1, "Thread %s> Init: Starting...%s");
        char ok = InitCB();
        // Keeps trying, because the steps below expect the mutex to be held.
        while (!WaitForMutex()) {
        }
        if (!ok) {
          exit_requested = 1;
          DebugLine(1, "Thread %s> InitCB() returned 0 => Exiting.%s");
        }
        DebugLine(1, "Thread %s> Init: Done.%s");
      }
      if (exit_requested.load()) {
        DoThreadExit();
        return;
      }
      DoneWithMutex();
    }
    // 6. Tick, without the mutex.
    if (init_state.load() == 2 && !start_requested.load() && !exit_requested.load()) {
      if (!TickCB()) {
        DebugLine(1, "Thread %s> TickCB(MWin *mwinp) returned 0 => Exiting.%s");
        tick_wants_exit = true;
        // Skips the sleep, so the exit is handled straight away on the next pass.
        continue;
      }
    }
    // 7.
    EngUInt32 sleep_us = tick_sleep_us.load();
    if (sleep_us > 0) EngMiscCallPlatformSleepFunc(sleep_us / 1e6);
  }
}

// 8. Entered holding the mutex.
void EngThread::DoThreadExit() {
  exit_requested = 0;
  DebugLine(1, "Thread %s> Exit: Starting...%s");
  // Read while the mutex is still held, as Destroy sets exiting and exit_requested together under
  // it.
  char was_exiting = exiting.load();
  DoneWithMutex();
  ExitCB(was_exiting);
  while (!WaitForMutex()) {
  }
  // Set after ExitCB has returned, so whoever sees it knows that the callback is done.
  finished = 1;
  DoneWithMutex();
  DebugLine(1, "Thread %s> Exit: Done.%s");
}

// ---- The time-out service ----------------------------------------------------------

EngWaitThread::EngWaitThread(void (*function_)(void*), void* arg_, void* arg_copy_, size_t arg_size_,
                             const char* name_, char debug_)
    : EngThread(name_, debug_ > 1 ? static_cast<char>(debug_ - 1) : 0, 0),
      function(function_),
      arg(arg_),
      arg_copy(arg_copy_),
      arg_size(arg_size_),
      status(0),
      debug(debug_) {
  EngSafeStrcpy(wt_name, name_ ? name_ : "", sizeof(wt_name));
}

EngWaitThread::~EngWaitThread() {
  // The worker must have ended before the copy is freed, as the function may still be using it.
  // For an abandoned object this runs on the worker itself, after the function has returned.
  Destroy(1);
  free(arg_copy);
}

char EngWaitThread::InitCB() {
  if (debug) DebugInfoQuickAlt(nullptr, "EWT %s> InitCB().", wt_name);
  return 1;
}

// Replaces the base version, so a tick callback set on this object is not called. Returning 0
// leads to ExitCB on the next pass.
char EngWaitThread::TickCB() {
  if (function) {
    if (debug) DebugInfoQuickAlt(nullptr, "EWT %s> Calling function...", wt_name);
    status = 1;
    function(arg_copy ? arg_copy : arg);
    status = 2;
    if (debug) DebugInfoQuickAlt(nullptr, "EWT %s> Done calling function.", wt_name);
  } else if (debug) {
    DebugInfoQuickAlt(nullptr, "EWT %s> No function to call.", wt_name);
  }
  // One call only: the worker ends.
  return 0;
}

void EngWaitThread::ExitCB(char exiting_) {
  status = 3;
  if (debug) DebugInfoQuickAlt(nullptr, "EWT %s> ExitCB(%d).", wt_name, exiting_);
}

// Does all its work in the constructor, blocking the caller until the function ends or time runs
// out. The early returns for a failed start leave result at -1.
EngThreadFunctionWithTimeoutClass::EngThreadFunctionWithTimeoutClass(void (*function)(void*), void* arg,
                                                                     size_t arg_size, double seconds,
                                                                     const char* name, char debug)
    : result(-1) {
  const char* shown = name ? name : "";
  // With a size the worker gets a copy of its own.
  void* arg_copy = nullptr;
  if (arg && arg_size > 0) {
    arg_copy = malloc(arg_size);
    if (!arg_copy) {
      DebugErrorQuickAlt(ENG_FUNC, "Could not create thread");
      return;
    }
    memcpy(arg_copy, arg, arg_size);
  }
  // From here the worker owns arg_copy, so the later failure path deletes the worker alone. Its
  // base class logs one level lower than debug: 2 becomes 1, and 1 becomes 0.
  EngWaitThread* worker = new (std::nothrow) EngWaitThread(function, arg, arg_copy, arg_size, name, debug);
  if (!worker) {
    free(arg_copy);
    DebugErrorQuickAlt(ENG_FUNC, "Could not create thread");
    return;
  }
  if (debug) DebugInfoQuickAlt(nullptr, "ETCFWT %s> Starting WaitThread...", shown);
  // Null keeps the name given to the constructor.
  if (!worker->Create(nullptr)) {
    DebugErrorQuickAlt(ENG_FUNC, "Could not create thread");
    delete worker;
    return;
  }
  if (debug) DebugInfoQuickAlt(nullptr, "ETCFWT %s> Waiting for thread to finish...", shown);
  // Counted from after the start of the thread. With 0 seconds the first check already gives up,
  // unless the worker has finished by then.
  double deadline = EngThreadMonotonicSeconds() + EngThreadNonNegative(seconds);
  // Completion is tested before the deadline, so a function that ends during the last sleep still
  // counts as in time. The wait can overrun by about one step: with 0.06 s the checks fall near 0,
  // 0.025, 0.05 and 0.075, and the last one gives up.
  while (worker->IsRunning()) {
    if (EngThreadMonotonicSeconds() >= deadline) {
      if (worker->Abandon()) {
        // The worker owns itself now and never reaches back here.
        if (debug) DebugInfoQuickAlt(nullptr, "ETCFWT %s> Timeout => Leaving thread running and returning.", shown);
        result = 0;
        return;
      }
      // It ended just now.
      break;
    }
    EngMiscCallPlatformSleepFunc(0.025);
  }
  // The worker has ended (or is about to): wait for it, so that its copy
  // of the argument is no longer in use.
  worker->Destroy(1);
  if (debug) DebugInfoQuickAlt(nullptr, "ETCFWT %s> Thread finished ok.", shown);
  // Must come before the delete, which frees the copy.
  if (worker->arg_copy && arg) memcpy(arg, worker->arg_copy, worker->arg_size);
  result = 1;
  delete worker;
}

// Size 0 means no copy is made. A time-out (0) and a failed start (-1) both come back as 0, so the
// caller can't tell them apart.
char EngThreadCallFunctionWithTimeout(void (*function)(void*), void* arg, double seconds, const char* name,
                                      char debug) {
  EngThreadFunctionWithTimeoutClass call(function, arg, 0, seconds, name, debug);
  return call.GetResult() == 1 ? 1 : 0;
}

// With a null arg or a size of 0 no copy is made, and the function receives arg itself.
char EngThreadCallFunctionWithTimeoutCopy(void (*function)(void*), void* arg, size_t arg_size, double seconds,
                                          const char* name, char debug) {
  EngThreadFunctionWithTimeoutClass call(function, arg, arg_size, seconds, name, debug);
  return call.GetResult() == 1 ? 1 : 0;
}
