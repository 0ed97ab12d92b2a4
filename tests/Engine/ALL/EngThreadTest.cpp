// The worker thread: callback order, ending through TickCB or InitCB,
// Destroy, the thread mutex and its owner, a mutex held too long by the
// other side, and the time-out service (finished and abandoned workers).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngThread.h"
#include "TestSupport.h"

using testsupport::Has;

namespace {

// Waits (polling) until `done` holds; false after 20 s.
bool WaitUntil(const std::function<bool()>& done) {
  // The steady clock does not follow changes of the system time, so the limit stays 20 s of real
  // waiting. The condition is tested before the deadline, so one that already holds returns true
  // without a sleep.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Records its callbacks. TickCB returns 0 on call number `zero_at_tick`
// (never when 0).
class RecordingThread : public EngThread {
 public:
  // With the defaults the worker runs until it is destroyed: the tick number starts at 1 and so
  // does not match a `zero_at_tick` of 0.
  explicit RecordingThread(char init_result = 1, int zero_at_tick = 0, char debug = 0)
      : EngThread("rec", debug, 0), init_result_(init_result), zero_at_tick_(zero_at_tick) {}
  // The worker calls the overrides below, which use this class's members. It must therefore have
  // ended before those members are destroyed, which is too late to do in the base destructor.
  ~RecordingThread() override { Destroy(1); }

  char InitCB() override {
    Record("init");
    return init_result_;
  }
  char TickCB() override {
    int n = ++ticks;
    // Only the first tick is recorded, so the event list does not depend on how many ticks the
    // timing allows. The full number is in `ticks`.
    if (n == 1) Record("tick");
    return n == zero_at_tick_ ? 0 : 1;
  }
  void ExitCB(char exiting) override {
    Record(std::string("exit(") + std::to_string(exiting) + ")");
    // Counted after the event is stored, so a test that has seen the count rise also finds the
    // exit entry in Events().
    exit_calls++;
  }
  // Returns a copy made under the lock, because the worker may be appending while the test
  // compares.
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  // Written by the worker and polled by the test thread without the mutex, hence atomic.
  std::atomic<int> ticks{0};
  std::atomic<int> exit_calls{0};

 private:
  void Record(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }
  char init_result_;
  int zero_at_tick_;
  std::mutex mutex_;
  std::vector<std::string> events_;
};

class EngThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
  }
  testsupport::TempDir dir;
};

using Events = std::vector<std::string>;

TEST_F(EngThreadTest, CallbacksRunInitThenTicksThenExit) {
  RecordingThread thread(1, 0, 1);
  // A failing ASSERT inside this lambda leaves only the lambda; the checks after the capture still
  // run.
  std::string err = testsupport::StderrOf([&] {
    ASSERT_EQ(1, thread.Create(nullptr));
    EXPECT_EQ(1, thread.IsInitialised());
    ASSERT_TRUE(WaitUntil([&] { return thread.ticks >= 3; }));
    EXPECT_EQ(1, thread.IsRunning());
    thread.Destroy(0);
  });
  int ticks = thread.ticks;
  EXPECT_EQ((Events{"init", "tick", "exit(1)"}), thread.Events());
  EXPECT_EQ(1, thread.exit_calls);
  EXPECT_EQ(0, thread.IsInitialised());
  EXPECT_EQ(0, thread.IsRunning());
  EXPECT_EQ(0, thread.IsExiting());
  // The default tick sleep is 1 ms, so a worker still alive would have time for several ticks in
  // these 20 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks, thread.ticks) << "no tick after Destroy";
  EXPECT_TRUE(Has(err, "Thread rec> Create thread: Done."));
  EXPECT_TRUE(Has(err, "Thread rec> Destroy: Done waiting [done: 1,"));
  EXPECT_TRUE(Has(err, "Thread rec> Destroy: Done."));

  // The same object starts again.
  ASSERT_EQ(1, thread.Create("again"));
  EXPECT_STREQ("again", thread.GetName());
  // The counter is not reset by Create, so the wait is for a value above the old one. For the same
  // reason the second run adds no "tick" event: its first call is not number 1.
  ASSERT_TRUE(WaitUntil([&] { return thread.ticks > ticks; }));
  thread.Destroy(0);
  EXPECT_EQ(2, thread.exit_calls);

  // Created while running: the running worker is destroyed first.
  ASSERT_EQ(1, thread.Create(nullptr));
  // Create on a running worker still succeeds. The old worker's ExitCB raises the count from 2 to
  // 3, and a fresh worker is running afterwards.
  err = testsupport::StderrOf([&] { ASSERT_EQ(1, thread.Create(nullptr)); });
  EXPECT_TRUE(Has(err, "Already Initialsed [2]"));
  EXPECT_EQ(3, thread.exit_calls);
  EXPECT_EQ(1, thread.IsRunning());
  thread.Destroy(0);
  EXPECT_EQ(4, thread.exit_calls);
  // Four starts give four init and exit pairs, but "tick" appears once, since only call number 1
  // is recorded.
  EXPECT_EQ((Events{"init", "tick", "exit(1)", "init", "exit(1)", "init", "exit(1)", "init", "exit(1)"}),
            thread.Events());
}

TEST_F(EngThreadTest, AZeroFromTheCallbacksEndsTheWorkerThroughExitCB) {
  struct Case {
    const char* name;
    char init_result;
    int zero_at_tick;
    Events events;
    int ticks;
  };
  // The exit argument tells the two endings apart: 0 when a callback ended the worker, 1 when
  // Destroy did. In the second row calls 1 and 2 return 1 and call 3 returns 0, so three ticks are
  // counted but one is listed.
  const Case cases[] = {
      {"TickCB returns 0 on its first call", 1, 1, {"init", "tick", "exit(0)"}, 1},
      {"TickCB returns 0 on its third call", 1, 3, {"init", "tick", "exit(0)"}, 3},
      {"InitCB returns 0", 0, 0, {"init", "exit(0)"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingThread thread(c.init_result, c.zero_at_tick);
    ASSERT_EQ(1, thread.Create(nullptr));
    // Polling the exit count first shows that ExitCB came from the worker's own ending, before
    // IsRunning had a chance to clean up.
    ASSERT_TRUE(WaitUntil([&] { return thread.exit_calls > 0; }));
    // Running until the worker reports finished; then IsRunning destroys it.
    ASSERT_TRUE(WaitUntil([&] { return thread.IsRunning() == 0; }));
    EXPECT_EQ(0, thread.IsInitialised()) << "destroyed by IsRunning";
    EXPECT_EQ(c.events, thread.Events());
    EXPECT_EQ(c.ticks, thread.ticks);
    EXPECT_EQ(0, thread.IsRunning());
  }
}

TEST_F(EngThreadTest, DestroyDuringATickSleepEndsAfterThatSleepWithExitCB1) {
  RecordingThread thread;
  const double sleep = 1.0;
  // Set before Create so that the sleep after the very first tick already lasts the full second.
  thread.SetThreadTickSleepTime(sleep);
  ASSERT_EQ(1, thread.Create(nullptr));
  ASSERT_TRUE(WaitUntil([&] { return thread.ticks >= 1; }));
  // The first tick has been counted by now, so the worker is in, or about to enter, its one-second
  // sleep.
  auto start = std::chrono::steady_clock::now();
  thread.Destroy(0);
  double took = SecondsSince(start);
  EXPECT_EQ((Events{"init", "tick", "exit(1)"}), thread.Events());
  EXPECT_EQ(1, thread.ticks) << "no further tick";
  // At most the one sleep under way, not a second one.
  EXPECT_LT(took, 2 * sleep);
}

TEST_F(EngThreadTest, ANeverCreatedThreadIsOnlyReset) {
  EngThread thread("idle", 0, 0);
  // Both streams are captured, because the mutex error is expected in this one with its full text
  // and in stderr as well.
  testsupport::StreamCapture out(1);
  std::string err = testsupport::StderrOf([&] {
    thread.Destroy(0);
    EXPECT_EQ(0, thread.IsInitialised());
    EXPECT_EQ(0, thread.IsRunning());
    EXPECT_EQ(0, thread.HasMutex());
    EXPECT_EQ(0, thread.IsExiting());
    EXPECT_EQ(0, thread.WaitForMutex());
    EXPECT_EQ(0, thread.DoneWithMutex());
  });
  EXPECT_TRUE(Has(out.Stop(), "Error: EngThread::WaitForMutex - Thread not setup\n"));
  EXPECT_TRUE(Has(err, "Thread not setup"));
}

TEST_F(EngThreadTest, TickSleepKeepsWholeMilliseconds) {
  struct Case {
    double seconds;
    EngUInt32 microseconds;
  };
  // Fractions of a millisecond are cut off, not rounded: 0.0019 s is 1.9 ms, which is kept as 1 ms
  // or 1000 microseconds, and 0.0005 s becomes 0. A negative time also becomes 0.
  const Case cases[] = {{0.0005, 0}, {0.001, 1000}, {0.0019, 1000}, {0.25, 250000}, {0, 0}, {-1, 0}};
  EngThread thread("sleep", 0, 0);
  EXPECT_EQ(1000u, thread.GetThreadTickSleepTime()) << "default";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    thread.SetThreadTickSleepTime(c.seconds);
    EXPECT_EQ(c.microseconds, thread.GetThreadTickSleepTime());
  }
}

struct CallbackCounts {
  std::atomic<int> ticks{0};
  std::atomic<int> exits{0};
};

// Returns 1 for the first two calls and 0 for the third, which ends the worker. The context must
// point to a CallbackCounts.
char CountTicksUntilThree(void* context) {
  return ++static_cast<CallbackCounts*>(context)->ticks < 3 ? 1 : 0;
}

void CountExit(void* context) { static_cast<CallbackCounts*>(context)->exits++; }

TEST_F(EngThreadTest, TheBaseCallbacksCallTheCallbacksSet) {
  // Declared before both threads, so it is destroyed after them and their callbacks never hold a
  // dangling address.
  CallbackCounts counts;
  EngThread thread("base", 0, 0);
  thread.SetThreadTickCallback(CountTicksUntilThree, &counts);
  thread.SetThreadExitCallback(CountExit, &counts);
  thread.SetThreadTickSleepTime(0.0005);
  ASSERT_EQ(1, thread.Create(nullptr));
  // IsRunning gives 0 once the finished worker has been destroyed, so the counts read below can no
  // longer change.
  ASSERT_TRUE(WaitUntil([&] { return thread.IsRunning() == 0; }));
  EXPECT_EQ(3, counts.ticks);
  EXPECT_EQ(1, counts.exits);

  // Without a tick callback the worker ticks on until destroyed.
  EngThread plain("plain", 0, 0);
  plain.SetThreadExitCallback(CountExit, &counts);
  ASSERT_EQ(1, plain.Create(nullptr));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(1, plain.IsRunning());
  plain.Destroy(0);
  EXPECT_EQ(2, counts.exits);
}

TEST_F(EngThreadTest, TheMutexMarkDescribesTheCallingThread) {
  EngThread thread("mark", 0, 0);
  ASSERT_EQ(1, thread.Create(nullptr));
  // Keeps each refused wait below down to 0.2 s.
  thread.SetWaitForMutexMaxTime(0.2);
  testsupport::StreamCapture out(1);
  std::string err = testsupport::StderrOf([&] {
    ASSERT_EQ(1, thread.WaitForMutex());
    EXPECT_EQ(1, thread.HasMutex());
    // A second wait by the holder is refused instead of blocking, and it does not add a hold: the
    // single DoneWithMutex further down frees the mutex.
    EXPECT_EQ(0, thread.WaitForMutex()) << "not recursive";

    // The mark belongs to the asking thread, so this one sees 0 although the mutex is locked. It
    // is joined before the main thread releases, which makes the time-out certain.
    std::thread other([&] {
      EXPECT_EQ(0, thread.HasMutex());
      EXPECT_EQ(0, thread.DoneWithMutex()) << "cannot release the main thread's hold";
      EXPECT_EQ(0, thread.WaitForMutex()) << "held by the main thread";
    });
    other.join();

    EXPECT_EQ(1, thread.HasMutex());
    EXPECT_EQ(1, thread.DoneWithMutex());
    EXPECT_EQ(0, thread.HasMutex());
    EXPECT_EQ(0, thread.DoneWithMutex());

    // The two flags fix the order: the holder has the mutex before the main thread asks, and keeps
    // it until told to let go.
    std::atomic<bool> taken{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
      EXPECT_EQ(1, thread.WaitForMutex());
      EXPECT_EQ(1, thread.HasMutex());
      taken = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(1, thread.DoneWithMutex());
    });
    ASSERT_TRUE(WaitUntil([&] { return taken.load(); }));
    EXPECT_EQ(0, thread.HasMutex());
    // Must come before the join, since the holder loops until it sees this flag.
    release = true;
    holder.join();
    // Destroy takes the mutex itself.
    ASSERT_EQ(1, thread.WaitForMutex());
    // Called while this same thread holds the mutex; it has to return and leave no hold behind.
    thread.Destroy(0);
    EXPECT_EQ(0, thread.HasMutex());
  });
  std::string printed = out.Stop();
  EXPECT_TRUE(Has(printed, "Error: EngThread::WaitForMutex - Already have mutex\n"));
  EXPECT_TRUE(Has(printed, "Error: EngThread::WaitForMutex - Wait timed-out\n"));
  EXPECT_TRUE(Has(err, "Don't have mutex"));
}

TEST_F(EngThreadTest, AMutexHeldTooLongIsNeverTakenFromItsHolder) {
  RecordingThread thread;
  // A blocked pass of the worker costs about 0.1 + 0.1 = 0.2 s with these limits, so the 0.7 s
  // sleep below covers about three passes.
  thread.SetWaitForMutexFreeMaxTime(0.1);
  thread.SetWaitForMutexMaxTime(0.1);
  ASSERT_EQ(1, thread.Create(nullptr));
  ASSERT_TRUE(WaitUntil([&] { return thread.ticks >= 1; }));

  testsupport::StreamCapture out(1);
  ASSERT_EQ(1, thread.WaitForMutex());
  int ticks_when_taken = thread.ticks;
  // Several passes of the worker: each waits 0.1 s for the mutex to be
  // free, then 0.1 s in WaitForMutex, then skips the pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(1, thread.HasMutex());
  // Still locked: a third thread cannot have it.
  std::thread other([&] { EXPECT_EQ(0, thread.WaitForMutex()); });
  other.join();
  EXPECT_LE(thread.ticks, ticks_when_taken + 1) << "at most the tick already under way";
  EXPECT_EQ(1, thread.DoneWithMutex());
  std::string printed = out.Stop();

  size_t longer = printed.find(
      "Error:  EngThread::DoThreadMain:Mutex - mutex locked for longer than max time allowed\n");
  // Despite this message the mutex is not freed: HasMutex and DoneWithMutex above still gave 1 to
  // the holder.
  size_t forcing = printed.find("Error:  EngThread::DoThreadMain:Mutex - forcing free\n");
  size_t timed_out = printed.find("Error: EngThread::WaitForMutex - Wait timed-out\n", forcing);
  ASSERT_NE(std::string::npos, longer);
  ASSERT_NE(std::string::npos, forcing);
  EXPECT_LT(longer, forcing);
  EXPECT_NE(std::string::npos, timed_out) << "the worker's own wait times out";

  // Released: the ticks go on.
  ASSERT_TRUE(WaitUntil([&] { return thread.ticks > ticks_when_taken + 1; }));
  thread.Destroy(0);
  EXPECT_EQ("exit(1)", thread.Events().back());
}

// ---- The time-out service ------------------------------------------------------------------

struct Payload {
  int in;
  int out;
};

void Double(void* arg) {
  Payload* p = static_cast<Payload*>(arg);
  p->out = p->in * 2;
}

// Handshake with SlowWrite. These are globals because an abandoned worker goes on reading them
// after the call that started it has returned, and each test using them must first set both back
// to false.
std::atomic<bool> slow_release{false};
std::atomic<bool> slow_done{false};

// Waits until released, then writes into its argument.
void SlowWrite(void* arg) {
  while (!slow_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Payload* p = static_cast<Payload*>(arg);
  p->out = p->in + 1;
  // Set last, so whoever sees it true also sees the finished write to `out`.
  slow_done = true;
}

// After the function of an abandoned worker returned: give the worker the
// moment it needs to end and delete its own state (a leak shows otherwise).
void LetAbandonedWorkerEnd() {
  ASSERT_TRUE(WaitUntil([] { return slow_done.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST_F(EngThreadTest, TheServiceReturnsOnceTheFunctionHasReturned) {
  Payload plain{20, 0};
  std::string err = testsupport::StderrOf([&] {
    // Ten seconds is far more than the doubling needs, so a result of 1 means the function
    // returned and not that the limit passed.
    EXPECT_EQ(1, EngThreadCallFunctionWithTimeout(Double, &plain, 10.0, "dbl", 1));
  });
  EXPECT_EQ(40, plain.out);
  for (const char* line : {"ETCFWT dbl> Starting WaitThread...", "ETCFWT dbl> Waiting for thread to finish...",
                           "EWT dbl> InitCB().", "EWT dbl> Calling function...", "EWT dbl> Done calling function.",
                           "EWT dbl> ExitCB(0).", "ETCFWT dbl> Thread finished ok."})
    EXPECT_TRUE(Has(err, line)) << line;

  // The function works on a copy of these bytes; as it ends in time, the 10 is written back here.
  Payload copied{5, 0};
  EXPECT_EQ(1, EngThreadCallFunctionWithTimeoutCopy(Double, &copied, sizeof(copied), 10.0, "cpy", 0));
  EXPECT_EQ(10, copied.out) << "the copy's result comes back";

  // Having no function to call still counts as finishing in time.
  err = testsupport::StderrOf([&] { EXPECT_EQ(1, EngThreadCallFunctionWithTimeout(nullptr, nullptr, 10.0, "none", 1)); });
  EXPECT_TRUE(Has(err, "EWT none> No function to call."));
}

TEST_F(EngThreadTest, AnAbandonedWorkerWithACopyNeverTouchesTheCallersArgument) {
  slow_release = false;
  slow_done = false;
  // On the heap so that it can be deleted while the worker is still waiting. A late write through
  // this pointer would then be a use after free, which a memory checker can report.
  Payload* arg = new Payload{1, 0};
  std::string err = testsupport::StderrOf([&] {
    // The flag is still false during these 0.05 s, so the function cannot return and the time-out
    // is certain.
    EXPECT_EQ(0, EngThreadCallFunctionWithTimeoutCopy(SlowWrite, arg, sizeof(*arg), 0.05, "slow", 1));
  });
  EXPECT_TRUE(Has(err, "ETCFWT slow> Timeout => Leaving thread running and returning."));
  EXPECT_FALSE(Has(err, "Thread finished ok."));
  // The caller's argument goes; the worker writes into its own copy later.
  delete arg;
  // Released only after the delete, so the worker's write surely happens when the caller's
  // argument is gone.
  slow_release = true;
  LetAbandonedWorkerEnd();
}

// Has static storage because this variant makes no copy: the worker writes here after the call has
// returned, when a local could be out of scope.
Payload long_lived{7, 0};

TEST_F(EngThreadTest, AnAbandonedWorkerGoesOnWithALongLivedArgument) {
  slow_release = false;
  slow_done = false;
  long_lived = Payload{7, 0};
  EXPECT_EQ(0, EngThreadCallFunctionWithTimeout(SlowWrite, &long_lived, 0.05, "slow", 0));
  // Reading is free of a race here, because the worker does not touch the payload until it is
  // released.
  EXPECT_EQ(0, long_lived.out);
  slow_release = true;
  LetAbandonedWorkerEnd();
  // The worker's 7 + 1, read only after `slow_done` was seen.
  EXPECT_EQ(8, long_lived.out);
}

}  // namespace
