// The timed mutex: set-up rules, the lock time in attempts and locks held by
// another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "EngDebug.h"
#include "EngMutex.h"
#include "TestSupport.h"

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Holds a mutex on a thread of its own until told to let go.
class HolderThread {
 public:
  // Returns only once the thread has made its Lock call, so whatever the test does next meets a
  // mutex that is already held. locked_ is written before holding_, so Locked() is settled by
  // then.
  explicit HolderThread(EngMutex* mutex) : mutex_(mutex) {
    thread_ = std::thread([this] {
      locked_ = mutex_->Lock() == 1;
      holding_ = true;
      while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Release only raises a flag, so the unlock happens on the same thread that took the lock.
      mutex_->Unlock();
    });
    while (!holding_) std::this_thread::yield();
  }
  ~HolderThread() { Release(); }
  // May run twice, once from a test and again from the destructor; the joinable check makes the
  // second call do nothing.
  void Release() {
    release_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool Locked() const { return locked_; }

 private:
  EngMutex* mutex_;
  // The thread is started in the constructor's body, after the flags declared below it have been
  // initialised. Starting it in the initialiser list would let it run before they exist.
  std::thread thread_;
  std::atomic<bool> locked_{false};
  std::atomic<bool> holding_{false};
  std::atomic<bool> release_{false};
};

// Lock with a time sets the mutex up on first use and ignores the time afterwards. The time is
// kept as attempts, 1000 to the second with the fraction dropped: 0.0255 s is 25.5 and becomes 25.
TEST(EngMutex, LockTimeCountsAttemptsAndIsSetOnlyByTheFirstSetUp) {
  struct Case {
    const char* name;
    double first_lock_seconds;
    double second_lock_seconds;
    EngInt32 lock_time;
  };
  const Case cases[] = {
      {"5 then 1", 5.0, 1.0, 5000},
      {"1 then 5", 1.0, 5.0, 1000},
      {"0 gives the default", 0.0, 3.0, 1000},
      {"fractions are cut", 0.0255, 1.0, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngMutex mutex;
    EXPECT_EQ(0, mutex.IsSetup());
    EXPECT_EQ(1000, mutex.GetLockTime());
    ASSERT_EQ(1, mutex.Lock(c.first_lock_seconds));
    EXPECT_EQ(1, mutex.IsSetup());
    EXPECT_EQ(c.lock_time, mutex.GetLockTime());
    ASSERT_EQ(1, mutex.Unlock());
    ASSERT_EQ(1, mutex.Lock(c.second_lock_seconds));
    EXPECT_EQ(c.lock_time, mutex.GetLockTime());
    ASSERT_EQ(1, mutex.Unlock());
  }
}

TEST(EngMutex, SetUpRulesAndLockTimes) {
  EngMutex at_once(2.0);
  EXPECT_EQ(1, at_once.IsSetup());
  EXPECT_EQ(2000, at_once.GetLockTime());

  // The expected text holds a single line, so Setup on a mutex already set up complains while both
  // SetupIfNeeded calls succeed silently and leave 2000 in place.
  testsupport::StreamCapture err;
  EXPECT_EQ(0, at_once.Setup(3.0));
  EXPECT_EQ(1, at_once.SetupIfNeeded(3.0));
  EXPECT_EQ(1, at_once.SetupIfNeeded());
  EXPECT_EQ("( EngMutex::Setup )    Already setup.\n", err.Stop());
  EXPECT_EQ(2000, at_once.GetLockTime());

  at_once.SetLockTime(0.25);
  EXPECT_EQ(250, at_once.GetLockTime());
  at_once.SetLockTime(0);
  EXPECT_EQ(1000, at_once.GetLockTime());
  at_once.SetLockTime(-4);
  EXPECT_EQ(1000, at_once.GetLockTime());

  EngMutex later;
  EXPECT_EQ(1, later.SetupIfNeeded(0.5));
  EXPECT_EQ(500, later.GetLockTime());
}

TEST(EngMutex, AMutexThatIsNotSetUpRefusesEveryOperation) {
  EngMutex mutex;
  testsupport::StreamCapture err;
  EXPECT_EQ(0, mutex.Lock());
  EXPECT_EQ(0, mutex.LockWaitForever());
  // Unlock also returns 0, but without a message: the text below has lines from the two lock calls
  // alone.
  EXPECT_EQ(0, mutex.Unlock());
  EXPECT_EQ(
      "( EngMutex::Lock )    Mutex not setup.\n"
      "( EngMutex::LockWaitForever )    Mutex not setup (forever).\n",
      err.Stop());
  EXPECT_EQ(0, mutex.IsSetup());
}

TEST(EngMutex, ALockHeldElsewhereLongerThanTheLockTimeFails) {
  // 0.05 s gives 50 attempts, which run out because the holder lets go only when Release is called
  // below.
  EngMutex mutex(0.05);
  HolderThread holder(&mutex);
  ASSERT_TRUE(holder.Locked());
  testsupport::StreamCapture err;
  EXPECT_EQ(0, mutex.Lock());
  EXPECT_EQ("( EngMutex::Lock )    Could not lock mutex.\n", err.Stop());

  holder.Release();
  EXPECT_EQ(1, mutex.Lock());
  EXPECT_EQ(1, mutex.Unlock());
}

TEST(EngMutex, ALockReleasedWithinTheLockTimeIsTaken) {
  EngMutex mutex(5.0);
  HolderThread holder(&mutex);
  // The release has to come from a third thread, as this one is busy inside Lock. The hold of 30
  // ms is far below the 5 s lock time.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    holder.Release();
  });
  testsupport::StreamCapture err;
  EXPECT_EQ(1, mutex.Lock());
  EXPECT_EQ("", err.Stop());
  // Joined before the scope ends: the releaser uses holder by reference, and destroying a
  // std::thread that is still joinable ends the process.
  releaser.join();
  EXPECT_EQ(1, mutex.Unlock());
}

TEST(EngMutex, LockWaitForeverWaitsForTheOtherThread) {
  EngMutex mutex(0.01);  // far shorter than the hold below
  HolderThread holder(&mutex);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holder.Release();
  });
  testsupport::StreamCapture err;
  EXPECT_EQ(1, mutex.LockWaitForever());
  EXPECT_EQ("", err.Stop());
  releaser.join();
  EXPECT_EQ(1, mutex.Unlock());
}

TEST(EngMutex, ItIsNotRecursive) {
  EngMutex mutex(0.02);
  ASSERT_EQ(1, mutex.Lock());
  testsupport::StreamCapture err;
  // The owner's second Lock runs out of its 20 attempts like a stranger's would. It adds no second
  // hold, so one Unlock is enough afterwards.
  EXPECT_EQ(0, mutex.Lock());
  EXPECT_TRUE(Contains(err.Stop(), "Could not lock mutex."));
  EXPECT_EQ(1, mutex.Unlock());
}

TEST(EngMutex, ALockTimeBelowOneMillisecondStillTriesOnce) {
  EngMutex mutex(0.0004);
  // 0.0004 s is 0.4 of an attempt and is cut to 0. That differs from passing 0 seconds, which
  // selects the default of 1000.
  EXPECT_EQ(0, mutex.GetLockTime());
  testsupport::StreamCapture err;
  EXPECT_EQ(1, mutex.Lock());
  EXPECT_EQ("", err.Stop());
  EXPECT_EQ(1, mutex.Unlock());
}

TEST(EngMutex, DebugFormsAnnounceThemselvesOnStandardErrorOnly) {
  DebugResetForTests();
  EngMutex mutex(1.0);
  testsupport::StreamCapture err;
  EXPECT_EQ(1, mutex.LockDebug("Reader", "Fetch"));
  EXPECT_EQ(1, mutex.UnlockDebug("Reader", "Fetch"));
  // A null or empty first name drops the "name: " prefix from the line. The message count checked
  // at the end stays 0, so these lines bypass the debug log.
  EXPECT_EQ(1, mutex.LockDebug(nullptr, "Fetch"));
  EXPECT_EQ(1, mutex.UnlockDebug("", "Fetch"));
  EXPECT_EQ(
      "Reader: Fetch(): Locking mutex.\n"
      "Reader: Fetch(): Unlocking mutex.\n"
      "Fetch(): Locking mutex.\n"
      "Fetch(): Unlocking mutex.\n",
      err.Stop());
  EXPECT_EQ(0, DebugGetNumMessages());
}

}  // namespace
