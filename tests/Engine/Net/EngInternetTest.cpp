// HTTP reading against a small HTTP server of the test's own on 127.0.0.1:
// the blocking read (results, texts, cut replies, time-outs, refused
// schemes, its lock) and the non-blocking reader stepped like the
// background worker steps it. Nothing here reaches beyond 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngInternet.h"
#include "EngInternet_LINUX.h"
#include "TestHttpServer.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::ReplyPlan;
using testsupport::TestHttpServer;
using testsupport::LogHas;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// ---- The test server's replies -------------------------------------------------------

const std::string kNormalBody = "Hello, reader!\r\nSecond line \x01\x7f\xe9\xff end.";

// Byte i is 'A' + (i * 7) % 26, so the body runs A, H, O, V, C and so on and repeats after 26
// bytes, since 7 and 26 share no factor. Two neighbouring bytes differ, so a lost, doubled or
// swapped piece shows up in a comparison unless it shifts the text by a multiple of 26.
std::string LongBody() {
  std::string body(100000, 0);
  for (size_t i = 0; i < body.size(); i++) body[i] = static_cast<char>('A' + (i * 7) % 26);
  return body;
}

// By the request's path:
//   /normal      200 with kNormalBody
//   /long        200 with LongBody()
//   /drip        200 with kNormalBody sent in small pieces with pauses
//   /empty       200 with an empty body
//   /stall-head  reads the request and never answers
//   /stall-body  headers and the first bytes of the body, then nothing
//   /close       closes without any reply
//   /missing     404 with a body
//   /redirect    302 to /normal
void ServeTheReplies(TestHttpServer* server) {
  server->On("/normal", ReplyPlan::Text(kNormalBody));
  server->On("/long", ReplyPlan::Text(LongBody()));
  server->On("/drip", ReplyPlan::Drip(kNormalBody, std::chrono::milliseconds(30), 9));
  server->On("/empty", ReplyPlan::Text(""));
  server->On("/stall-head", ReplyPlan::Silent());
  // The ten digits before the stall matter to two tests: the blocking read must drop them, while
  // the stepped reader must have handed them out before it fails.
  server->On("/stall-body", ReplyPlan::Raw(testsupport::HttpHead(200, 100) + "0123456789").ThenStall());
  server->On("/close", ReplyPlan::Raw(""));
  server->On("/missing", ReplyPlan::Text("not here", 404));
  // The target is on this same server, so a reader that followed it would leave a second request
  // for /normal in the server's record.
  server->On("/redirect", ReplyPlan::Raw("HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: /normal\r\n"
                                         "Connection: close\r\n\r\n"));
}

// An address on 127.0.0.1 where nothing listens.
std::string RefusedUrl() { return TestHttpServer::RefusedBase() + "/normal"; }

// ---- Fixture ---------------------------------------------------------------------------

class InternetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loopback only: no proxy may stand in between.
    testsupport::UnsetProxies();
    ServeTheReplies(&server_);
    DebugResetForTests();
    DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 1);
  }

  // One blocking read with a caller buffer of `size` bytes.
  struct Read {
    // On success the body holds exactly `length` bytes; on failure it holds whatever stands before
    // the first NUL in the buffer, so an empty body proves that the buffer was terminated at its
    // start.
    char result;
    std::string body;
    EngUInt32 length;
    std::string error;
  };
  // Every output starts with a marker value: 'X' in the buffer, 'Z' in the error text and 12345 in
  // the length. A test can then tell "written" from "left alone". The buffer gets one byte more
  // than the size passed on, and that last 'X' is the guard checked at the end.
  Read BlockingRead(const std::string& url, EngUInt32 size, int timeout, const char* prefix = nullptr) {
    std::vector<char> buffer(size + 1, 'X');
    char error[ENG_INTERNET_ERROR_TEXT_SIZE];
    memset(error, 'Z', sizeof(error));
    // The terminator lets an untouched error text be copied as a string, which then is
    // ENG_INTERNET_ERROR_TEXT_SIZE - 1 times 'Z'.
    error[sizeof(error) - 1] = 0;
    EngUInt32 length = 12345;
    char result = EngInternetConnectAndReadURL(url.c_str(), buffer.data(), size, &length, error, prefix, timeout, 0);
    Read read;
    read.result = result;
    read.length = length;
    // A failed read gives no length to go by, so the search for the end is bounded by `size`; a
    // buffer left full of 'X' comes back as `size` characters instead of running on.
    read.body = size > 0 ? std::string(buffer.data(), strnlen(buffer.data(), size)) : "";
    // After a success the reported length decides, not the first NUL, so a wrong length changes
    // the body and is noticed.
    if (result == 1) read.body.assign(buffer.data(), length);
    read.error = error;
    // Nothing is ever written past the caller's buffer.
    EXPECT_EQ(buffer[size], 'X');
    return read;
  }

  TempDir log_dir_;
  TestHttpServer server_;
};

// ---- Blocking read ---------------------------------------------------------------------

TEST_F(InternetTest, NormalReplyComesBackExactlyWithItsLength) {
  Read read = BlockingRead(server_.Url("/normal"), 256, 5);
  EXPECT_EQ(read.result, 1);
  EXPECT_EQ(read.body, kNormalBody);
  EXPECT_EQ(read.length, kNormalBody.size());
  // The error text is not touched on success.
  EXPECT_EQ(read.error, std::string(ENG_INTERNET_ERROR_TEXT_SIZE - 1, 'Z'));
  // One recorded request also shows that the read asked once and did not repeat itself.
  std::vector<testsupport::RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].raw.substr(0, requests[0].raw.find("\r\n")), "GET /normal HTTP/1.1");
}

// The last byte of the buffer is kept for the terminator. kNormalBody has 37 bytes: a size of 38
// returns all of them, a size of 37 returns 36, and a size of 1 returns none. Cutting is no
// failure: the result stays 1, and the length counts the bytes handed out, not those the server
// had.
TEST_F(InternetTest, ReplyIsCutToOneLessThanTheBuffer) {
  struct Case {
    std::string path;
    EngUInt32 size;
    std::string expected;
  } cases[] = {
      {"/normal", static_cast<EngUInt32>(kNormalBody.size() + 1), kNormalBody},  // fits exactly
      {"/normal", static_cast<EngUInt32>(kNormalBody.size()), kNormalBody.substr(0, kNormalBody.size() - 1)},
      {"/normal", 1, ""},
      {"/long", 1000, LongBody().substr(0, 999)},
      {"/long", 200000, LongBody()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " size " + std::to_string(c.size));
    Read read = BlockingRead(server_.Url(c.path), c.size, 5);
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.length, c.expected.size());
    EXPECT_EQ(read.body, c.expected);
  }
}

TEST_F(InternetTest, EmptyReplyEndsAtOnceWithLengthZero) {
  Read read = BlockingRead(server_.Url("/empty"), 64, 5);
  EXPECT_EQ(read.result, 1);
  EXPECT_EQ(read.length, 0u);
  EXPECT_EQ(read.body, "");
  // Without this check, an end reached by way of the time-out could pass for a normal end of the
  // reply.
  EXPECT_FALSE(LogHas("Timeout"));
}

// The dripped reply arrives with pauses, so a time-out taken literally as zero seconds would
// expire before the body is complete.
TEST_F(InternetTest, ZeroTimeOutMeansTheDefaultNotAnImmediateFailure) {
  Read read = BlockingRead(server_.Url("/drip"), 256, 0);
  EXPECT_EQ(read.result, 1);
  EXPECT_EQ(read.body, kNormalBody);
}

// Result 0 stands for bad parameters, internal errors and time-outs; -1 stands for a transfer that
// failed or a status other than success. With a prefix the text becomes, for example, "Updater -
// Timeout occured". The log carries the closer reason, such as the HTTP status, which the caller's
// text leaves out.
TEST_F(InternetTest, FailuresGiveTheirResultTextAndAnEmptyBuffer) {
  TempDir files;
  // The file really exists, so a read that accepted the file scheme would succeed and return this
  // text; the failure can then come from the scheme alone.
  WriteFile(files.File("secret.txt"), "local file contents");
  struct Case {
    std::string name;
    std::string url;
    int timeout;
    char result;
    std::string text;
    std::string logged;
    bool reaches_server;
  } cases[] = {
      {"empty address", "", 5, 0, "Parameters Error", "Parameters Error", false},
      {"stall before reply", server_.Url("/stall-head"), 1, 0, "Timeout occured", "Timeout after 1 seconds", true},
      {"stall in the body", server_.Url("/stall-body"), 1, 0, "Timeout occured", "Timeout after 1 seconds", true},
      {"refused", RefusedUrl(), 5, -1, "Download Problem", "Transfer Error 7", false},
      {"closed without reply", server_.Url("/close"), 5, -1, "Download Problem", "Transfer Error", true},
      {"error status", server_.Url("/missing"), 5, -1, "Download Problem", "HTTP status 404", true},
      {"redirect not followed", server_.Url("/redirect"), 5, -1, "Download Problem", "HTTP status 302", true},
      {"ftp", "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/normal", 5, 0, "Internal Error EIM:04",
       "Unsupported scheme", false},
      {"file", "file://" + files.File("secret.txt"), 5, 0, "Internal Error EIM:04", "Unsupported scheme", false},
      {"no scheme", "127.0.0.1/normal", 5, 0, "Internal Error EIM:01", "curl_url_set() failed", false},
  };
  for (const Case& c : cases) {
    // Both passes run the whole read again, so the two stalling cases with their time-out of one
    // second cost about four seconds together.
    for (const char* prefix : {static_cast<const char*>(nullptr), "Updater"}) {
      SCOPED_TRACE(c.name + (prefix ? " with prefix" : ""));
      DebugResetForTests();
      int connections = server_.Connections();
      Read read = BlockingRead(c.url, 128, c.timeout, prefix);
      EXPECT_EQ(read.result, c.result);
      EXPECT_EQ(read.error, prefix ? std::string(prefix) + " - " + c.text : c.text);
      EXPECT_TRUE(LogHas(c.logged)) << c.logged;
      // This holds for the stall in the body too: the ten bytes that had arrived are not handed
      // out, and the length goes back to 0.
      EXPECT_EQ(read.body, "");
      EXPECT_EQ(read.length, 0u);
      // The count is compared with the one taken just before the read, because the server lives
      // through all cases. The ftp address names this server's own port, so an attempt to connect
      // would be counted.
      EXPECT_EQ(server_.Connections(), connections + (c.reaches_server ? 1 : 0));
    }
  }
  // A redirect is never followed: /normal was never asked for.
  for (const testsupport::RecordedRequest& request : server_.Requests())
    EXPECT_NE(request.target, "/normal") << request.raw;
}

// The address is valid in the first two calls, so the missing buffer or the zero size alone causes
// the failure. With size 0 not even a terminator may be written.
TEST_F(InternetTest, MissingBufferOrSizeIsAParametersError) {
  char buffer[16] = "untouched";
  char error[ENG_INTERNET_ERROR_TEXT_SIZE] = "";
  EngUInt32 length = 7;
  std::string url = server_.Url("/normal");
  EXPECT_EQ(EngInternetConnectAndReadURL(url.c_str(), nullptr, 16, &length, error, nullptr, 5, 0), 0);
  EXPECT_STREQ(error, "Parameters Error");
  error[0] = 0;
  EXPECT_EQ(EngInternetConnectAndReadURL(url.c_str(), buffer, 0, &length, error, nullptr, 5, 0), 0);
  EXPECT_STREQ(error, "Parameters Error");
  EXPECT_STREQ(buffer, "untouched");
  // The length and the error text are optional outputs: null for both must be accepted even on the
  // failing path, where they would be filled.
  EXPECT_EQ(EngInternetConnectAndReadURL(nullptr, buffer, 16, nullptr, nullptr, nullptr, 5, 0), 0);
  EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(InternetTest, LongPrefixIsCutAtTheErrorTextRoom) {
  std::string prefix(300, 'p');
  // The 64 bytes beyond the documented room keep their 'Z' if the text is cut in time, which the
  // loop below checks byte by byte.
  char error[ENG_INTERNET_ERROR_TEXT_SIZE + 64];
  memset(error, 'Z', sizeof(error));
  char buffer[8];
  EXPECT_EQ(EngInternetConnectAndReadURL("", buffer, sizeof(buffer), nullptr, error, prefix.c_str(), 5, 0), 0);
  EXPECT_EQ(strlen(error), static_cast<size_t>(ENG_INTERNET_ERROR_TEXT_SIZE - 1));
  EXPECT_EQ(std::string(error), prefix.substr(0, ENG_INTERNET_ERROR_TEXT_SIZE - 1));
  for (size_t i = ENG_INTERNET_ERROR_TEXT_SIZE; i < sizeof(error); i++) ASSERT_EQ(error[i], 'Z') << i;

  // A prefix that leaves room: the whole text follows it.
  std::string fits(100, 'q');
  EXPECT_EQ(EngInternetConnectAndReadURL("", buffer, sizeof(buffer), nullptr, error, fits.c_str(), 5, 0), 0);
  // The full text has 100 + 3 + 16 = 119 characters. The expected value is cut with the same
  // limit, so the check does not depend on how large the constant is.
  EXPECT_EQ(std::string(error), (fits + " - Parameters Error").substr(0, ENG_INTERNET_ERROR_TEXT_SIZE - 1));
}

TEST_F(InternetTest, HeldLockFailsTheReadInsteadOfGoingOnUnguarded) {
  EngMutex* lock = EngInternetGetReadLockForTests_LINUX();
  // The short lock time makes the read give up after about 0.05 seconds. The lock is held by this
  // same thread, so the test relies on a lock that its holder cannot take a second time.
  lock->SetLockTime(0.05);
  ASSERT_EQ(lock->Lock(), 1);
  Read read;
  testsupport::StderrOf([&] { read = BlockingRead(server_.Url("/normal"), 64, 5, "Scores"); });
  lock->Unlock();
  // The lock comes from a free function and not from the fixture, so the time is raised again
  // before the next read uses it.
  lock->SetLockTime(5);
  EXPECT_EQ(read.result, 0);
  EXPECT_EQ(read.error, "Scores - Internal Error EIM:05");
  EXPECT_TRUE(LogHas("Could not lock mutex."));
  EXPECT_EQ(server_.Connections(), 0);
  // Once free again, reads work.
  EXPECT_EQ(BlockingRead(server_.Url("/normal"), 64, 5).result, 1);
}

// ---- Non-blocking reader ---------------------------------------------------------------

// The worker that owns a reader is only ever pointed at, never used.
int fake_worker;
// The address serves as a parent that is not null. It points at an int, so a reader that looked
// inside its parent would read unrelated memory.
EngInternetThreadWorker* FakeParent() { return reinterpret_cast<EngInternetThreadWorker*>(&fake_worker); }

// `results` has one entry per call, the final one included; `bytes` joins what the calls with
// result 1 delivered.
struct Steps {
  std::vector<int> results;
  std::string bytes;
};

// Steps the reader as the background worker does, with `room` bytes per
// step and a short pause between steps, until a result other than 1 (or a
// generous step limit).
Steps StepUntilDone(EngInternetThread_LINUX* reader, EngUInt32 room) {
  Steps steps;
  std::vector<char> buffer(room);
  // With 2 ms between steps the limit allows at least 40 seconds. If it runs out, the last result
  // is still 1, and the callers' check of the last entry fails.
  for (int i = 0; i < 20000; i++) {
    EngUInt32 got = 99999;
    int result = reader->ReadFromOpenStream(buffer.data(), room, &got);
    steps.results.push_back(result);
    if (result == 1) {
      // Zero bytes with result 1 are allowed and mean that nothing new has arrived yet. The start
      // value 99999 exposes a call that leaves the count unset.
      EXPECT_LE(got, room);
      steps.bytes.append(buffer.data(), got);
    } else {
      EXPECT_EQ(got, 0u);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return steps;
}

TEST_F(InternetTest, ReaderOnAWorkerThreadGivesInProgressThenFinishedWithTheSameBytes) {
  Steps steps;
  int again = 0;
  EngUInt32 again_got = 1;
  // The reader is made, used and destroyed on the worker thread. The test reads the captured
  // results after the join, so no lock is needed for them.
  std::thread worker([&] {
    EngInternetThread_LINUX reader(FakeParent(), "TestReaderWithALongName");
    EXPECT_STREQ(reader.GetName(), "TestReaderWithA");
    // A failed ASSERT in here leaves the lambda, not the test; `steps` then stays empty and the
    // size check after the join stops the test.
    ASSERT_EQ(reader.PrepareForReading(server_.Url("/drip").c_str(), 5), 1);
    // Seven bytes per step spread the 37 bytes over at least six steps, so the joins between
    // pieces are tested as well.
    steps = StepUntilDone(&reader, 7);
    char buffer[8];
    again = reader.ReadFromOpenStream(buffer, sizeof(buffer), &again_got);
  });
  worker.join();
  ASSERT_GE(steps.results.size(), 2u);
  for (size_t i = 0; i + 1 < steps.results.size(); i++) EXPECT_EQ(steps.results[i], 1) << i;
  EXPECT_EQ(steps.results.back(), 2);
  EXPECT_EQ(steps.bytes, kNormalBody);
  // Finished stays finished.
  EXPECT_EQ(again, 2);
  EXPECT_EQ(again_got, 0u);
}

TEST_F(InternetTest, ReaderHandsOutALongReplyWhole) {
  EngInternetThread_LINUX reader(FakeParent(), "Long");
  ASSERT_EQ(reader.PrepareForReading(server_.Url("/long").c_str(), 10), 1);
  Steps steps = StepUntilDone(&reader, 4096);
  EXPECT_EQ(steps.results.back(), 2);
  EXPECT_EQ(steps.bytes.size(), LongBody().size());
  // Comparing inside EXPECT_TRUE keeps 100000 characters out of the output when the texts differ.
  EXPECT_TRUE(steps.bytes == LongBody());
}

TEST_F(InternetTest, ReaderEmptyReplyFinishesWithoutBytes) {
  EngInternetThread_LINUX reader(FakeParent(), "Empty");
  ASSERT_EQ(reader.PrepareForReading(server_.Url("/empty").c_str(), 5), 1);
  Steps steps = StepUntilDone(&reader, 64);
  EXPECT_EQ(steps.results.back(), 2);
  EXPECT_EQ(steps.bytes, "");
}

// Unlike the blocking read, the reader has one result, -2, for time-outs and transfer failures
// alike, so the log is what tells them apart.
TEST_F(InternetTest, ReaderFailuresGiveMinusTwo) {
  struct Case {
    std::string name;
    std::string url;
    int timeout;
    std::string logged;
  } cases[] = {
      {"refused", RefusedUrl(), 5, "EITM > Could not read any data."},
      {"closed without reply", server_.Url("/close"), 5, "EITM > Could not read any data."},
      {"error status", server_.Url("/missing"), 5, "HTTP status 404"},
      {"stall", server_.Url("/stall-head"), 1, "Timeout after 1 seconds"},
      {"stall in the body", server_.Url("/stall-body"), 1, "Timeout after 1 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugResetForTests();
    EngInternetThread_LINUX reader(FakeParent(), "Fail");
    // Preparing succeeds even for a refused address: the connection's outcome first shows in the
    // reading steps.
    ASSERT_EQ(reader.PrepareForReading(c.url.c_str(), c.timeout), 1);
    Steps steps = StepUntilDone(&reader, 64);
    EXPECT_EQ(steps.results.back(), -2);
    EXPECT_TRUE(LogHas(c.logged)) << c.logged;
    if (c.name == "stall in the body") {
      // Bytes handed out in earlier steps cannot be taken back, so the caller keeps a partial body
      // here and must judge it by the final result.
      EXPECT_EQ(steps.bytes, "0123456789");
    }
    // The request stays until it is cleaned up; then the reader is not set up.
    char buffer[8];
    EngUInt32 got = 5;
    EXPECT_EQ(reader.ReadFromOpenStream(buffer, sizeof(buffer), &got), -2);
    reader.Cleanup();
    DebugResetForTests();
    EXPECT_EQ(reader.ReadFromOpenStream(buffer, sizeof(buffer), &got), -2);
    EXPECT_TRUE(LogHas("Not setup properly"));
  }
}

TEST_F(InternetTest, ReaderPreparationFailures) {
  EngInternetThread_LINUX orphan(nullptr, "Orphan");
  EXPECT_EQ(orphan.PrepareForReading(server_.Url("/normal").c_str(), 5), 0);
  EXPECT_TRUE(LogHas("No parent."));

  EngInternetThread_LINUX reader(FakeParent(), "Prep");
  EXPECT_EQ(reader.PrepareForReading("", 5), 0);
  EXPECT_TRUE(LogHas("No URL"));
  EXPECT_EQ(reader.PrepareForReading(nullptr, 5), 0);
  EXPECT_EQ(reader.PrepareForReading("file:///etc/hostname", 5), 0);
  EXPECT_EQ(reader.PrepareForReading(("ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/").c_str(), 5), 0);
  EXPECT_TRUE(LogHas("Unsupported scheme"));

  // A second request before the first is cleaned up fails and releases both.
  ASSERT_EQ(reader.PrepareForReading(server_.Url("/stall-head").c_str(), 5), 1);
  // The caller gets neither request: the failed call also drops the first one, as the next read
  // shows, and a third call can then start cleanly.
  EXPECT_EQ(reader.PrepareForReading(server_.Url("/normal").c_str(), 5), 0);
  EXPECT_TRUE(LogHas("Streams are not NULL."));
  char buffer[8];
  EngUInt32 got = 0;
  EXPECT_EQ(reader.ReadFromOpenStream(buffer, sizeof(buffer), &got), -2);
  EXPECT_TRUE(LogHas("Not setup properly"));
  // Usable again afterwards.
  ASSERT_EQ(reader.PrepareForReading(server_.Url("/normal").c_str(), 5), 1);
  Steps steps = StepUntilDone(&reader, 5);
  EXPECT_EQ(steps.results.back(), 2);
  EXPECT_EQ(steps.bytes, kNormalBody);
}

TEST_F(InternetTest, ReaderBadArgumentsAndHeldLockFail) {
  EngInternetThread_LINUX reader(FakeParent(), "Args");
  ASSERT_EQ(reader.PrepareForReading(server_.Url("/normal").c_str(), 5), 1);
  char buffer[8];
  EngUInt32 got = 3;
  // The count is set to 0 even when the other arguments are refused, so a caller that ignores the
  // result does not use the stale 3.
  EXPECT_EQ(reader.ReadFromOpenStream(nullptr, sizeof(buffer), &got), -2);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(reader.ReadFromOpenStream(buffer, 0, &got), -2);
  EXPECT_EQ(reader.ReadFromOpenStream(buffer, sizeof(buffer), nullptr), -2);
  EXPECT_TRUE(LogHas("Parameters error"));

  DebugResetForTests();
  EngMutex* lock = reader.GetLockForTests();
  lock->SetLockTime(0.05);
  ASSERT_EQ(lock->Lock(), 1);
  int result = 0;
  testsupport::StderrOf([&] { result = reader.ReadFromOpenStream(buffer, sizeof(buffer), &got); });
  // The lock must be free before the stepping below, or its first step would fail with -2 as well.
  lock->Unlock();
  EXPECT_EQ(result, -2);
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(LogHas("Could not lock mutex."));
  // The request itself is intact.
  Steps steps = StepUntilDone(&reader, 8);
  EXPECT_EQ(steps.results.back(), 2);
  // The whole body from its first byte shows that the refused calls neither used up bytes nor
  // ended the request.
  EXPECT_EQ(steps.bytes, kNormalBody);
}

}  // namespace
