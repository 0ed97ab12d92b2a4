// The background reader against the test HTTP server on 127.0.0.1: reads
// polled as the main loop polls them, the buffer limit, every way a read
// ends, cancelling and destroying, and twenty readers at once. Also run
// under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngInternetThread.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "TestHttpServer.h"
#include "TestLog.h"

using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// The steady clock is not moved by changes to the system time, so the limits measured with it
// hold.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

class InternetThreadTest : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    testsupport::UnsetProxies();
  }

  // Polls as the main loop does, refreshing the engine clock each time,
  // until the status is no longer 1; every status seen, in order, without
  // repeats.
  static std::vector<int> PollUntilDone(EngInternetThread* reader, double max_seconds = 10) {
    std::vector<int> seen;
    Clock::time_point start = Clock::now();
    while (Seconds(start) < max_seconds) {
      EngMainUpdateCurrentTime();
      int status = reader->GetReadingStatus(0);
      if (seen.empty() || seen.back() != status) seen.push_back(status);
      if (status != 1) return seen;
      std::this_thread::sleep_for(milliseconds(5));
    }
    ADD_FAILURE() << "still reading after " << max_seconds << " s";
    return seen;
  }

  // Gives "(null)" when there is no data, which keeps that case apart from an empty reply. The
  // text is built from the reported size, so NUL bytes inside it survive, and the byte at
  // data[size] must be the terminator. The caller owns the returned block, hence the EngFree.
  static std::string Collect(EngInternetThread* reader, EngUInt32* size_out = nullptr) {
    EngUInt32 size = 12345;
    char* data = reader->GetDataReadFreeWhenDone(&size);
    if (size_out) *size_out = size;
    if (!data) return "(null)";
    EXPECT_EQ(data[size], 0);
    std::string text(data, size);
    EngFree(data, 1, "test");
    return text;
  }

  TestHttpServer server_;
};

TEST_F(InternetThreadTest, AFinishedReadKeepsItsStatusAndDataUntilCollected) {
  std::string body = "Y \n1 2 3\nend of reply";
  server_.On("/drip", ReplyPlan::Drip(body, milliseconds(20), 3));
  EngInternetThread reader("Drip", 0);
  ASSERT_EQ(reader.StartReading(server_.Url("/drip").c_str(), 8192, 5), 1);
  EXPECT_EQ(reader.GetReadingStatus(0), 1);
  // Asking for data too early yields null and a log line but does not disturb the read, which goes
  // on to finish below.
  EXPECT_EQ(Collect(&reader), "(null)");
  EXPECT_TRUE(LogHas("Reading has not finished"));
  EXPECT_EQ(PollUntilDone(&reader), (std::vector<int>{1, 2}));

  // Polled late: long after the worker's thread has ended.
  std::this_thread::sleep_for(milliseconds(600));
  EXPECT_FALSE(reader.IsThreadRunning());
  EngMainUpdateCurrentTime();
  EXPECT_EQ(reader.GetReadingStatus(0), 2);
  EXPECT_EQ(Collect(&reader), body);
  // Cancelling a finished read changes nothing.
  EXPECT_EQ(reader.CancelReading(), 1);
  EXPECT_EQ(reader.GetReadingStatus(0), 2);
  // The block from the first collection was already freed, so getting the same text again shows
  // that each of these calls handed out a block of its own.
  EXPECT_EQ(Collect(&reader), body);
  ASSERT_EQ(server_.RequestCount(), 1u);
  // The 23 characters are the request line with 18, its line end with 2, and "Hos", the start of
  // the header that must follow directly.
  EXPECT_EQ(server_.Requests()[0].raw.substr(0, 23), "GET /drip HTTP/1.1\r\nHos");
}

// The maximum counts the terminator: with 17, a reply of 16 bytes stays whole and one of 17 loses
// its last byte, while 100000 bytes need 100001. The case with a NUL inside gives its length of 5
// explicitly, because a string built from the bare literal would end at that NUL.
TEST_F(InternetThreadTest, TheBufferKeepsOneByteLessThanTheMaximum) {
  struct Case {
    std::string name;
    ReplyPlan plan;
    EngUInt32 max;
    std::string expected;
  } cases[] = {
      {"max - 1 bytes", ReplyPlan::Text("0123456789abcdef"), 17, "0123456789abcdef"},
      {"max bytes", ReplyPlan::Text("0123456789abcdefg"), 17, "0123456789abcdef"},
      {"much longer", ReplyPlan::Large(100000, 'z'), 17, std::string(16, 'z')},
      {"long and whole", ReplyPlan::Large(100000, 'z'), 100001, std::string(100000, 'z')},
      {"empty", ReplyPlan::Text(""), 17, ""},
      {"maximum 1", ReplyPlan::Text("abc"), 1, ""},
      {"close-delimited", ReplyPlan::CloseDelimited("no length"), 64, "no length"},
      {"chunked", ReplyPlan::Chunked({"one ", "two ", "three"}), 64, "one two three"},
      {"8-bit bytes and NULs", ReplyPlan::Text(std::string("a\0b\xff\x01", 5)), 64, std::string("a\0b\xff\x01", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.On("/body", c.plan);
    EngInternetThread reader("Limit", 0);
    ASSERT_EQ(reader.StartReading(server_.Url("/body").c_str(), c.max, 5), 1);
    // A reply cut at the limit still counts as finished, so the status alone does not tell the
    // owner that bytes were dropped.
    EXPECT_EQ(PollUntilDone(&reader).back(), 2);
    EngUInt32 size = 0;
    EXPECT_TRUE(Collect(&reader, &size) == c.expected);
    EXPECT_EQ(size, c.expected.size());
  }
}

// Status -2 means the read failed and -1 that its time ran out. The failing cases have a time-out
// of 5 seconds but must end within 2, so they cannot pass by waiting for the deadline; the
// stalling ones must take about their full second.
TEST_F(InternetThreadTest, EveryWayAReadFails) {
  server_.On("/missing", ReplyPlan::Text(" X not here", 404));
  server_.On("/truncated", ReplyPlan::Truncated("Y \n1 2", 500));
  server_.On("/reset", ReplyPlan::Reset());
  server_.On("/stall", ReplyPlan::HeadersThenStall());
  server_.On("/silent", ReplyPlan::Silent());
  struct Case {
    std::string name;
    std::string url;
    int timeout;
    int status;
    double at_least, at_most;  // seconds
  } cases[] = {
      {"refused", TestHttpServer::RefusedBase() + "/x", 5, -2, 0, 2},
      {"error status", server_.Url("/missing"), 5, -2, 0, 2},
      {"truncated", server_.Url("/truncated"), 5, -2, 0, 2},
      {"reset", server_.Url("/reset"), 5, -2, 0, 2},
      {"headers then stall", server_.Url("/stall"), 1, -1, 0.9, 2.5},
      {"silent", server_.Url("/silent"), 1, -1, 0.9, 2.5},
      {"not http", "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/x", 5, -2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    EngInternetThread reader("Fail", 0);
    Clock::time_point start = Clock::now();
    // Starting succeeds even for the ftp address; its refusal arrives as a status, unlike the
    // empty address, which StartReading itself turns down.
    ASSERT_EQ(reader.StartReading(c.url.c_str(), 8192, c.timeout), 1);
    std::vector<int> seen = PollUntilDone(&reader);
    double took = Seconds(start);
    EXPECT_EQ(seen.back(), c.status);
    EXPECT_GE(took, c.at_least);
    EXPECT_LE(took, c.at_most);
    // No data (the owner may see the deadline pass before the worker does).
    EXPECT_EQ(Collect(&reader), "(null)");
    // Which message appears depends on whether the worker had already ended when the data was
    // asked for, so either one is accepted.
    EXPECT_TRUE(LogHas("Reading did not complete ok") || LogHas("Reading has not finished")) << LogText();
    // The outcome stays after the worker has ended.
    std::this_thread::sleep_for(milliseconds(300));
    EngMainUpdateCurrentTime();
    EXPECT_EQ(reader.GetReadingStatus(0), c.status);
  }
}

TEST_F(InternetThreadTest, CancellingAStalledReadEndsItAtOnceAndClosesTheConnection) {
  server_.On("/stall", ReplyPlan::HeadersThenStall());
  EngInternetThread reader("Cancel", 0);
  ASSERT_EQ(reader.StartReading(server_.Url("/stall").c_str(), 8192, 10), 1);
  // Waiting for the request makes sure a connection is open; otherwise the cancel could come
  // before there is anything to close.
  ASSERT_TRUE(server_.WaitForRequests(1, milliseconds(3000)));
  EXPECT_EQ(reader.CancelReading(), 1);
  // The status is -3 directly after the call, with no polling in between and far ahead of the
  // time-out of 10 seconds.
  EXPECT_EQ(reader.GetReadingStatus(0), -3);
  EXPECT_TRUE(server_.WaitForClientCloses(1, milliseconds(1000)));
  // Nobody waited, yet the worker ends by itself.
  Clock::time_point start = Clock::now();
  while (reader.IsThreadRunning() && Seconds(start) < 2) std::this_thread::sleep_for(milliseconds(5));
  EXPECT_FALSE(reader.IsThreadRunning());
  EXPECT_EQ(reader.GetReadingStatus(0), -3);
}

TEST_F(InternetThreadTest, DestroyingAStalledReaderReturnsLongBeforeItsTimeOut) {
  server_.On("/stall", ReplyPlan::Silent());
  // Held by pointer so that the destructor runs at a chosen moment and can be timed by itself.
  auto reader = std::make_unique<EngInternetThread>("Destroy", 0);
  ASSERT_EQ(reader->StartReading(server_.Url("/stall").c_str(), 8192, 15), 1);
  ASSERT_TRUE(server_.WaitForRequests(1, milliseconds(3000)));
  Clock::time_point start = Clock::now();
  reader.reset();
  EXPECT_LT(Seconds(start), 1.0);
  EXPECT_TRUE(server_.WaitForClientCloses(1, milliseconds(1000)));

  // A new read replaces a running one the same way.
  EngInternetThread again("Again", 0);
  server_.On("/ok", ReplyPlan::Text("fine"));
  ASSERT_EQ(again.StartReading(server_.Url("/stall").c_str(), 8192, 15), 1);
  // The server counts from its start, so the second request and, further down, the second close
  // belong to this reader; the first of each came from the destroyed one.
  ASSERT_TRUE(server_.WaitForRequests(2, milliseconds(3000)));
  start = Clock::now();
  // Starting again ends the stalled read first, and that must not wait for its 15 seconds.
  ASSERT_EQ(again.StartReading(server_.Url("/ok").c_str(), 8192, 15), 1);
  EXPECT_LT(Seconds(start), 1.0);
  EXPECT_TRUE(server_.WaitForClientCloses(2, milliseconds(1000)));
  EXPECT_EQ(PollUntilDone(&again).back(), 2);
  EXPECT_EQ(Collect(&again), "fine");
}

// All twenty are started before the first is polled. Each has its own path and text, so data that
// landed in the wrong reader would show. Readers polled late have to keep their finished reply
// until their turn.
TEST_F(InternetThreadTest, TwentyReadersAtOnce) {
  const int kReaders = 20;
  std::vector<std::unique_ptr<EngInternetThread>> readers;
  for (int i = 0; i < kReaders; i++) {
    std::string path = "/r" + std::to_string(i);
    server_.On(path, ReplyPlan::Drip("reply of reader " + std::to_string(i), milliseconds(10), 4));
    readers.push_back(std::make_unique<EngInternetThread>(("SCMT" + std::to_string(i)).c_str(), 0));
    ASSERT_EQ(readers.back()->StartReading(server_.Url(path).c_str(), 8192, 10), 1);
  }
  for (int i = 0; i < kReaders; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PollUntilDone(readers[i].get()).back(), 2);
    EXPECT_EQ(Collect(readers[i].get()), "reply of reader " + std::to_string(i));
  }
  EXPECT_EQ(server_.RequestCount(), static_cast<size_t>(kReaders));
}

// With no read started, the status is -2 and there is no data, yet cancelling returns 1, so an
// owner may cancel without asking first. The name keeps 15 characters.
TEST_F(InternetThreadTest, CallsWithoutAReadOrWithBadArguments) {
  EngInternetThread reader("TheLongestNameThatIsCut", 0);
  EXPECT_STREQ(reader.GetName(), "TheLongestNameT");
  EXPECT_EQ(reader.GetReadingStatus(0), -2);
  EXPECT_TRUE(LogHas("No thread."));
  EXPECT_EQ(Collect(&reader), "(null)");
  EXPECT_TRUE(LogHas("No thread"));
  EXPECT_EQ(reader.CancelReading(), 1);
  EXPECT_FALSE(reader.IsThreadRunning());
  ResetLog();
  EXPECT_EQ(reader.StartReading("", 8192, 5), 0);
  EXPECT_EQ(reader.StartReading(nullptr, 8192, 5), 0);
  EXPECT_EQ(reader.StartReading(server_.Url("/x").c_str(), 0, 5), 0);
  // One line for each of the three refused calls; none of them got as far as connecting.
  EXPECT_EQ(testsupport::LogCount("Parameters Error"), 3);
  EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(InternetThreadTest, ASleepingPollWaitsOnlyWhileReading) {
  server_.On("/slow", ReplyPlan::Text("late").DelayFirstByte(milliseconds(400)));
  EngInternetThread reader("Sleep", 0);
  ASSERT_EQ(reader.StartReading(server_.Url("/slow").c_str(), 64, 5), 1);
  Clock::time_point start = Clock::now();
  // The first byte comes after 0.4 seconds, so the read is still running when the 0.2 second wait
  // is over.
  EXPECT_EQ(reader.GetReadingStatus(0.2), 1);
  EXPECT_GE(Seconds(start), 0.19);
  EXPECT_EQ(PollUntilDone(&reader).back(), 2);
  start = Clock::now();
  EXPECT_EQ(reader.GetReadingStatus(0.5), 2);
  // The read is done, so the requested half second is skipped and the status comes back at once.
  EXPECT_LT(Seconds(start), 0.1);
}

}  // namespace
