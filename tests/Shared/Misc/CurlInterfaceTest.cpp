// The blocking HTTP client against the test HTTP server on 127.0.0.1: the
// reply limit, skipped newlines, the exact request bytes of a POST, every
// way a transfer fails, and an exit asked for from another thread.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "CurlInterface.h"
#include "TestHttpServer.h"
#include "TestLog.h"

using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Uses the steady clock, so a change of the system time during a test can't distort the measured
// wait.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Gives each test its own log and its own server. Because server_ is a member, GoogleTest builds
// it anew for each test, so planned replies and recorded requests don't carry over. A test plans a
// reply for a path, runs a transfer through a CurlInterface, then checks the result, the data, the
// log and sometimes the requests the server saw.
class CurlInterfaceTest : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    // libcurl takes proxies from environment variables, and a proxy would receive the requests
    // meant for the local server.
    testsupport::UnsetProxies();
  }

  // The reply as the getters give it; "(null)" for none.
  static std::string Data(CurlInterface* ci) {
    const char* data = ci->GetDownloadedData();
    // Built from pointer and size, so NUL bytes inside a reply survive the comparison. "(null)"
    // keeps a missing reply apart from an empty one.
    return data ? std::string(data, ci->GetDownloadedDataSize()) : "(null)";
  }

  TestHttpServer server_;
};

TEST_F(CurlInterfaceTest, RepliesAreKeptUpToOneByteLessThanTheMaximum) {
  struct Case {
    std::string name;
    ReplyPlan plan;
    // With 17, the 16-byte reply fits whole and the 17-byte reply loses its last "g". With 16,
    // fifteen bytes are kept, however the reply is split up on its way.
    EngUInt32 max;
    std::string expected;
  } cases[] = {
      {"max - 1 bytes", ReplyPlan::Text("0123456789abcdef"), 17, "0123456789abcdef"},
      {"max bytes", ReplyPlan::Text("0123456789abcdefg"), 17, "0123456789abcdef"},
      {"far longer", ReplyPlan::Large(200000, 'q'), 16, std::string(15, 'q')},
      {"in small pieces", ReplyPlan::Drip(" A and more and more", milliseconds(5), 2), 16, " A and more and"},
      {"chunked", ReplyPlan::Chunked({" A", "\n"}), 16, " A\n"},
      {"close-delimited", ReplyPlan::CloseDelimited(" B 1500"), 16, " B 1500"},
      {"NULs and 8-bit bytes", ReplyPlan::Text(std::string(" A\0\xe9", 4)), 16, std::string(" A\0\xe9", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.On("/r", c.plan);
    CurlInterface ci("Limit", 0);
    // A reply cut at the limit still counts as success, so the return value doesn't tell the
    // caller that bytes were dropped.
    EXPECT_EQ(ci.DownloadFromUrl(server_.Url("/r").c_str(), nullptr, c.max, 0, 5, nullptr), 1);
    EXPECT_TRUE(Data(&ci) == c.expected) << Data(&ci);
  }
  // An empty reply is received, but there is no data to hand out.
  server_.On("/empty", ReplyPlan::Text(""));
  CurlInterface ci("Empty", 0);
  EXPECT_EQ(ci.DownloadFromUrl(server_.Url("/empty").c_str(), nullptr, 16, 0, 5, nullptr), 1);
  // Success alone doesn't promise data: after an empty reply the pointer is null, so callers have
  // to check it.
  EXPECT_EQ(ci.GetDownloadedData(), nullptr);
  EXPECT_EQ(ci.GetDownloadedDataSize(), 0u);
  EXPECT_TRUE(LogHas("No Data"));
}

TEST_F(CurlInterfaceTest, SkippedNewlines) {
  struct Case {
    std::string reply;
    // When set, at most two leading "\n" are dropped: three leave one. A "\r" in front stops the
    // skipping, and newlines behind the text stay.
    char skip;
    std::string text;
  } cases[] = {
      {"\n\nA", 1, "A"},   {"\nA", 1, "A"},     {"\n", 1, ""},     {"\n\n", 1, ""},
      {"\n\n\nA", 1, "\nA"}, {"A\n", 1, "A\n"}, {"\r\nA", 1, "\r\nA"}, {"\nA", 0, "\nA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reply) + (c.skip ? " skipped" : ""));
    server_.On("/r", ReplyPlan::Text(c.reply));
    CurlInterface ci("Skip", 0);
    ASSERT_EQ(ci.DownloadFromUrl(server_.Url("/r").c_str(), nullptr, 16, c.skip, 5, nullptr), 1);
    const char* data = ci.GetDownloadedData();
    // A reply made up only of skipped newlines gives an empty string, not null as an empty reply
    // does.
    ASSERT_NE(data, nullptr);
    // Reads up to the terminating NUL, so this also shows that the text is terminated right behind
    // its last byte.
    EXPECT_EQ(std::string(data), c.text);
    EXPECT_EQ(ci.GetDownloadedDataSize(), c.text.size());
  }
}

TEST_F(CurlInterfaceTest, RequestsGoOutExactly) {
  server_.On("/s", ReplyPlan::Text(" A\n"));
  // The explicit length keeps both NULs: 5 + 1 + 6 + 1 + 1 = 14 bytes. Without it the string would
  // end after "first".
  const std::string body("first\0second\xff\0", 14);
  {
    CurlInterface ci("Post", 0);
    ASSERT_EQ(ci.DownloadFromUrlUsingPost(server_.Url("/s").c_str(), nullptr, 16, body.data(),
                                          static_cast<EngUInt32>(body.size()), 0, 5, nullptr),
              1);
    EXPECT_EQ(Data(&ci), " A\n");
  }
  {
    CurlInterface ci("Empty", 0);
    // The body pointer is valid here, but size 0 alone turns the request into a GET.
    ASSERT_EQ(ci.DownloadFromUrlUsingPost(server_.Url("/s").c_str(), "a=1&b=two", 16, body.data(), 0, 0, 5, nullptr),
              1);
  }
  {
    CurlInterface ci("None", 0);
    // The reverse case: a size of 5 with no body is a GET as well. The query is empty but not
    // null, which still adds the "?", while the null query of the first request adds nothing.
    ASSERT_EQ(ci.DownloadFromUrlUsingPost(server_.Url("/s").c_str(), "", 16, nullptr, 5, 0, 5, nullptr), 1);
  }
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/s");
  EXPECT_TRUE(requests[0].body == body);
  EXPECT_EQ(requests[0].headers["content-length"], "14");
  // A body of size 0 goes as a GET, with the query behind a "?".
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].target, "/s?a=1&b=two");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_EQ(requests[2].method, "GET");
  EXPECT_EQ(requests[2].target, "/s?");
}

// Names are resolved to IPv4 addresses only; an address written as an IPv6
// literal has no name to resolve and is reached as it stands, so a server
// set as "http://[::1]:<port>" answers.
TEST_F(CurlInterfaceTest, AnIPv6LiteralAddressIsReached) {
  // A second server is needed because server_ listens on the IPv4 loopback address.
  TestHttpServer v6(TestHttpServer::Loopback::kIPv6);
  v6.On("/s", ReplyPlan::Text(" A six\n"));
  CurlInterface ci("Six", 0);
  ASSERT_EQ(ci.DownloadFromUrlUsingPost(v6.Url("/s").c_str(), "q=1", 64, "body", 4, 0, 5, nullptr), 1) << LogText();
  EXPECT_EQ(Data(&ci), " A six\n");
  ASSERT_EQ(v6.RequestCount(), 1u);
  EXPECT_EQ(CurlInterfaceIpResolveFor("http://[::1]:8080/x"), CURL_IPRESOLVE_WHATEVER);
  EXPECT_EQ(CurlInterfaceIpResolveFor("https://[2001:db8::1]/x"), CURL_IPRESOLVE_WHATEVER);
  // Only brackets around the host mark an IPv6 literal. Here they stand in the path, so the name
  // is still resolved to IPv4.
  EXPECT_EQ(CurlInterfaceIpResolveFor("http://localhost:8080/[x]"), CURL_IPRESOLVE_V4);
  EXPECT_EQ(CurlInterfaceIpResolveFor("http://127.0.0.1/x"), CURL_IPRESOLVE_V4);
}

TEST_F(CurlInterfaceTest, FailuresGiveNothingAndSayWhy) {
  server_.On("/missing", ReplyPlan::Text(" A\n", 404));
  // Points at /ok, which would answer normally, so a redirect that was followed would show up as a
  // success and as a request for /ok.
  server_.On("/redirect", ReplyPlan::Raw("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n"));
  server_.On("/ok", ReplyPlan::Text(" A\n"));
  server_.On("/truncated", ReplyPlan::Truncated(" A", 10));
  server_.On("/reset", ReplyPlan::Reset());
  server_.On("/stall", ReplyPlan::HeadersThenStall());
  server_.On("/silent", ReplyPlan::Silent());
  struct Case {
    std::string name;
    std::string url;
    EngUInt32 max;
    int timeout;
    // The numbers are libcurl's result codes: 18 is a partial transfer, 56 a receive error, 28 a
    // timeout and 1 an unsupported protocol. A refused connection and an HTTP status have messages
    // of their own.
    std::string logged;
  } cases[] = {
      {"refused", TestHttpServer::RefusedBase() + "/x", 16, 5, "[Refused] Could not connect."},
      {"error status", server_.Url("/missing"), 16, 5, "[Refused] HTTP status 404"},
      {"redirect", server_.Url("/redirect"), 16, 5, "[Refused] HTTP status 302"},
      {"truncated", server_.Url("/truncated"), 16, 5, "Problem ( from: 10  error: 18 ("},
      {"reset", server_.Url("/reset"), 16, 5, "Problem ( from: 10  error: 56 ("},
      {"headers then stall", server_.Url("/stall"), 16, 1, "Problem ( from: 10  error: 28 ("},
      {"silent", server_.Url("/silent"), 16, 1, "Problem ( from: 10  error: 28 ("},
      {"ftp", "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/ok", 16, 5,
       "Problem ( from: 10  error: 1 (Unsupported protocol) )"},
      {"file", "file:///etc/hostname", 16, 5, "Problem ( from: 10  error: 1 (Unsupported protocol) )"},
      {"no address", "", 16, 5, "Parameters error."},
      {"no room", server_.Url("/ok"), 0, 5, "Parameters error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message left by an earlier case could satisfy the check of a later one.
    ResetLog();
    CurlInterface ci("Refused", 0);
    // 9 is neither of the values a transfer stores, so it shows whether the flag was written at
    // all.
    char was_exiting = 9;
    Clock::time_point start = Clock::now();
    EXPECT_EQ(ci.DownloadFromUrl(c.url.c_str(), nullptr, c.max, 0, c.timeout, &was_exiting), 0);
    // The slack of 1.5 s allows for a slow machine, yet the stalled cases still have to end at
    // about their own limit of 1 s.
    EXPECT_LT(Seconds(start), c.timeout + 1.5);
    EXPECT_TRUE(LogHas(c.logged)) << LogText();
    // Bad parameters are refused before the flag is touched. Once a transfer was tried, the flag
    // is 0, since no exit was asked for.
    if (c.url.empty() || c.max == 0) {
      EXPECT_EQ(was_exiting, 9);
    } else {
      EXPECT_EQ(was_exiting, 0);
    }
    EXPECT_EQ(Data(&ci), "(null)");
    EXPECT_TRUE(LogHas("No Data"));
  }
  // The redirect was never followed.
  for (const auto& request : server_.Requests()) EXPECT_NE(request.path, "/ok");
}

TEST_F(CurlInterfaceTest, AnExitFromAnotherThreadEndsTheTransfer) {
  server_.On("/drip", ReplyPlan::Drip(std::string(200, 'd'), milliseconds(20)));
  CurlInterface ci("Exit", 1);
  char was_exiting = 0;
  char result = 9;
  Clock::time_point start = Clock::now();
  std::thread transfer(
      [&] { result = ci.DownloadFromUrl(server_.Url("/drip").c_str(), nullptr, 4096, 0, 10, &was_exiting); });
  // The exit must meet a running transfer, so wait until the request has reached the server.
  ASSERT_TRUE(server_.WaitForRequests(1, milliseconds(3000)));
  // At 20 ms a step, about ten steps of the reply go out in this time, so there is partial data to
  // discard.
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_EQ(ci.ExitWithWait(), 1);
  // Taken before the join, so it measures how long ExitWithWait took, plus the start and the 200
  // ms of sleep.
  double waited = Seconds(start);
  // The thread writes result and was_exiting, so they may be read only after the join.
  transfer.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(was_exiting, 1);
  // The whole reply would have taken 4 s.
  EXPECT_LT(waited, 2.0);
  // The bytes received before the exit are not handed out.
  EXPECT_EQ(Data(&ci), "(null)");
  EXPECT_TRUE(server_.WaitForNoOpenConnections(milliseconds(1000)));
  // Usable again.
  server_.On("/ok", ReplyPlan::Text(" A\n"));
  // The exit request doesn't stick: the same object runs a new transfer and sets the flag back to
  // 0.
  EXPECT_EQ(ci.DownloadFromUrl(server_.Url("/ok").c_str(), nullptr, 16, 0, 5, &was_exiting), 1);
  EXPECT_EQ(was_exiting, 0);
  EXPECT_EQ(Data(&ci), " A\n");
}

TEST_F(CurlInterfaceTest, TheLibraryIsSetUpOnceAndNeverTornDown) {
  EXPECT_EQ(CurlInterface_IsCurlInitialised(), 1);
  // A repeated setup reports success and only logs that there was nothing to do.
  EXPECT_EQ(CurlInterface_InitCurl(), 1);
  EXPECT_TRUE(LogHas("Already setup."));
  // Leaves the library set up, as the next check shows, so one user's exit can't take it away from
  // the others.
  CurlInterface_ExitCurl();
  EXPECT_EQ(CurlInterface_IsCurlInitialised(), 1);
  CURL* handle = CurlInterface_CallCurlEasyInit();
  EXPECT_NE(handle, nullptr);
  // The caller owns the handle and has to free it.
  curl_easy_cleanup(handle);
  // Objects come and go; transfers keep working.
  server_.On("/ok", ReplyPlan::Text(" A\n"));
  for (int i = 0; i < 3; i++) {
    CurlInterface ci(nullptr, 0);
    EXPECT_EQ(ci.DownloadFromUrl(server_.Url("/ok").c_str(), nullptr, 16, 0, 5, nullptr), 1);
  }
  server_.On("/missing", ReplyPlan::Text("", 404));
  CurlInterface unnamed(nullptr, 0);
  EXPECT_EQ(unnamed.DownloadFromUrl(server_.Url("/missing").c_str(), nullptr, 16, 0, 5, nullptr), 0);
  // An object made without a name logs as "CurlI".
  EXPECT_TRUE(LogHas("[CurlI] HTTP status 404")) << LogText();
}

}  // namespace
