// Score submission against the test HTTP server: the reference peer
// decodes the body as the score server does; a matrix of replies with one
// row per kind; refusals before any request; messages; https to a server
// whose certificate nobody vouches for; the key kept out of the log; the
// full time-out.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScoresSubmit.h"
#include "ScoresTestSupport.h"
#include "TestHttpServer.h"

using scorestest::DecodeSubmission;
using scorestest::TestKey;
using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// ServeReferencePeer, On and the target check share this path, so a submission sent to another
// path would not get the configured reply.
const char* const kScript = "/cgi-bin/common/scores/Scores.fcgi";
const EngUInt16 kVersion = 240;

// Uses steady_clock, so a change of the wall clock during the stalled-server test cannot shift the
// measured time.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

using Toolkit = scorestest::ToolkitStandIn;
// Passing this pointer instead of nullptr lets a submission show its messages, which the tests
// then read back from Toolkit::shown().
MWin* FakeToolkit() { return Toolkit::Toolkit(); }


// The text expected for SubmittedRecord() sent with program 50, version 240 and set 6200. It is
// compared as a whole string, so a change in member order, spacing or number format fails the test
// even if the JSON means the same.
const char* const kExpectedJson =
    "{\"ac\":\"Sub\",\"ver\":1,\"prog\":50,\"gver\":240,\"set\":6200,\"uid\":42,\"name\":\"Ann Lee\",\"cc\":\"GB\","
    "\"fb\":\"\",\"v1\":1500,\"v2\":0,\"v3\":0,\"v4\":196613,\"f1\":0,\"f2\":0,\"f3\":0,\"f4\":0,\"date\":1518267,"
    "\"plat\":\"L\"}";

class SubmitNetTest : public scorestest::ScoresTestBase {
 protected:
  // The base class sets up first, then the proxies are cleared so that requests go straight to the
  // local server, and only then is the score base pointed at it.
  void SetUp() override {
    ScoresTestBase::SetUp();
    testsupport::UnsetProxies();
    SetBase(server_.Base());
    Toolkit::Install();
  }
  void TearDown() override {
    Toolkit::Remove();
    ScoresTestBase::TearDown();
  }

  // The reference score server: decodes each submission with the test key,
  // checks its members and their order, and answers " B <minimum>" for a
  // score below the minimum, " A\n" otherwise; " X bad request" for
  // anything it cannot read.
  void ServeReferencePeer(EngInt32 minimum) {
    // The handler is kept by the server and runs after this method has returned, so minimum is
    // captured by value; a reference would dangle.
    server_.OnFn(kScript, [minimum](const testsupport::RecordedRequest& request) {
      std::string json;
      if (request.method != "POST" || !DecodeSubmission(request.body, TestKey(), &json))
        return ReplyPlan::Text(" X bad request");
      // ordered_json keeps members as they came, where the plain json type would sort them and
      // hide a wrong order. With exceptions turned off, unreadable text gives a discarded value:
      // it is not an object, keys stays empty and the reply is " X bad request".
      nlohmann::ordered_json object = nlohmann::ordered_json::parse(json, nullptr, false);
      static const std::vector<std::string> members = {"ac", "ver", "prog", "gver", "set", "uid", "name",
                                                       "cc", "fb",  "v1",   "v2",   "v3",  "v4",  "f1",
                                                       "f2", "f3",  "f4",   "date", "plat"};
      std::vector<std::string> keys;
      if (object.is_object())
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
      // The member list is compared first, so "ac" here and "v1" below are known to exist when
      // they are read.
      if (keys != members || object["ac"] != "Sub") return ReplyPlan::Text(" X bad request");
      int v1 = object["v1"].get<int>();
      if (v1 < minimum) return ReplyPlan::Text(" B " + std::to_string(minimum));
      return ReplyPlan::Text(" A\n");
    });
  }

  // A member of the fixture, so each test starts with its own server, without requests or
  // connections left from another test.
  TestHttpServer server_;
};

TEST_F(SubmitNetTest, TheServerDecodesExactlyTheRecordSent) {
  server_.On(kScript, ReplyPlan::Text(" A\n"));
  ScoresScore score = scorestest::SubmittedRecord();
  // 77 is a marker that no reply here contains. If it is still there afterwards, the accepted
  // submission did not write to the minimum.
  EngInt32 minimum = 77;
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, FakeToolkit(), &minimum), 4);
  EXPECT_EQ(minimum, 77);
  auto requests = server_.Requests();
  // One call must make one request, with no second attempt. The assertion is fatal because the
  // lines below index requests[0].
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, kScript);
  std::string json;
  ASSERT_TRUE(DecodeSubmission(requests[0].body, TestKey(), &json));
  EXPECT_EQ(json, kExpectedJson);
  // The body is the chain's URL-safe text and its NUL.
  std::string text = requests[0].body.substr(0, requests[0].body.size() - 1);
  // The closing NUL had to be cut off first, since it is outside this alphabet and would itself be
  // found.
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._"),
            std::string::npos);
  // Another key does not read it.
  EXPECT_FALSE(DecodeSubmission(requests[0].body, "OTHER_KEY9", &json) && json == kExpectedJson);

  // The notice shows during the transfer, then the message, which goes after 3 s.
  ASSERT_EQ(Toolkit::shown().size(), 3u);
  EXPECT_EQ(Toolkit::shown()[0].kind, "notice");
  EXPECT_EQ(Toolkit::shown()[0].title, "(none)");
  EXPECT_EQ(Toolkit::shown()[0].text, "Submitting your score...");
  EXPECT_EQ(Toolkit::shown()[1].kind, "message");
  EXPECT_EQ(Toolkit::shown()[1].title, "Congratulations!");
  EXPECT_EQ(Toolkit::shown()[1].text, "Your score was submitted successfully!");
  EXPECT_EQ(Toolkit::shown()[2].kind, "remove");
  EXPECT_EQ(Toolkit::shown()[2].seconds, 3.0);
}

// With a minimum of 1000, the record with 1500 gets " A\n" and result 4, while the one with 900
// gets " B 1000", which gives result 3 and stores 1000.
TEST_F(SubmitNetTest, TheReferencePeerAcceptsAndRefuses) {
  ServeReferencePeer(1000);
  ScoresScore high = scorestest::SubmittedRecord(1500);
  ScoresScore low = scorestest::SubmittedRecord(900);
  EngInt32 minimum = 0;
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &high, nullptr, &minimum), 4);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &low, nullptr, &minimum), 3);
  EXPECT_EQ(minimum, 1000);
  // Without a toolkit nothing is Toolkit::shown(), but the minimum is stored.
  EXPECT_TRUE(Toolkit::shown().empty());
  // A server holding another key cannot read the submission.
  SetBase(server_.Base());
  // Works on a copy of the current settings, so only the key differs when they are set again. The
  // peer still decodes with TestKey(), answers " X bad request", and the client turns that into -1
  // and a log line.
  OnlineSettings settings = *OnlineSettingsGet();
  snprintf(settings.submission_key, sizeof(settings.submission_key), "OTHER_KEY9");
  OnlineSettingsSet(&settings);
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &high, nullptr, nullptr), -1);
  EXPECT_TRUE(LogHas("CE: bad request"));
}

// Each row runs a whole transfer. Replies of fewer than three bytes and failed transfers give -3,
// while a complete reply that is refused or not understood gives -1. For " V a b", a must equal
// kVersion and b must be greater to give 7.
TEST_F(SubmitNetTest, ReplyMatrix) {
  struct Case {
    std::string name;
    ReplyPlan plan;
    int result;
    int minimum;  // 77: untouched
  } cases[] = {
      {"accepted", ReplyPlan::Text(" A\n"), 4, 77},
      {"too low", ReplyPlan::Text(" B 1500"), 3, 1500},
      {"too low without its number", ReplyPlan::Text(" B\n"), 3, 77},
      {"better exists", ReplyPlan::Text(" D\n"), 6, 77},
      {"out of date", ReplyPlan::Text(" V 240 241"), 7, 77},
      {"other game version", ReplyPlan::Text(" V 239 241"), -1, 77},
      {"same version", ReplyPlan::Text(" V 240 240"), -1, 77},
      {"older server", ReplyPlan::Text(" V 240 239"), -1, 77},
      {"version without numbers", ReplyPlan::Text(" V 240"), -1, 77},
      {"server error", ReplyPlan::Text(" X why"), -1, 77},
      {"no blank", ReplyPlan::Text("QA\n"), -1, 77},
      {"unknown letter", ReplyPlan::Text(" Q\n"), -1, 77},
      {"two bytes", ReplyPlan::Text(" A"), -3, 77},
      {"empty", ReplyPlan::Text(""), -3, 77},
      {"oversized, cut to 15 bytes", ReplyPlan::Text(" A" + std::string(38, '!')), 4, 77},
      {"oversized too low", ReplyPlan::Text(" B 12345678901234567890"), 3, 77},
      {"slow but in time", ReplyPlan::Drip(" B 42\n", milliseconds(100)), 3, 42},
      {"truncated", ReplyPlan::Truncated(" A", 10), -3, 77},
      {"error status", ReplyPlan::Text(" A\n", 500), -3, 77},
      {"reset", ReplyPlan::Reset(), -3, 77},
  };
  ScoresScore score = scorestest::SubmittedRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the reply for the same path anew in each round, so it must come before the submission
    // of that round.
    server_.On(kScript, c.plan);
    // Reset for each row, because " B 1500" and the slow " B 42" overwrite it. The oversized " B "
    // reply is cut to 15 bytes, leaving the 12 digits 123456789012; that is too large for 32 bits,
    // so the result is 3 and 77 stays.
    EngInt32 minimum = 77;
    EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, &minimum), c.result);
    EXPECT_EQ(minimum, c.minimum);
  }
  // Nothing answers at this base, so no byte arrives and the log says "(no data)". The call also
  // shows that a null minimum pointer is accepted.
  SetBase(TestHttpServer::RefusedBase());
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), -3);
  EXPECT_TRUE(LogHas("Problem submitting [(no data)]."));
}

TEST_F(SubmitNetTest, BadRecordsAndOfflineRunsMakeNoRequest) {
  server_.On(kScript, ReplyPlan::Text(" A\n"));
  // Four copies of a good record, each spoiled in one field only, so a row that gets through
  // points at the one check that let it pass.
  std::vector<ScoresScore> bad(4, scorestest::SubmittedRecord());
  bad[0].uid = 0;
  bad[1].name[0] = 0;
  bad[2].v1 = 0;
  bad[3].f2 = 10;
  for (const ScoresScore& score : bad) {
    EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, FakeToolkit(), nullptr), -1);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(Toolkit::shown().empty());
    EXPECT_EQ(Toolkit::shown().back().text, "Internal Error 1");
  }
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, nullptr, FakeToolkit(), nullptr), -1);
  // From here the record is good and the base is cleared, so the result changes from -1 to -2 and
  // the message with it.
  SetBase("");
  ScoresScore good = scorestest::SubmittedRecord();
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &good, FakeToolkit(), nullptr), -2);
  EXPECT_EQ(Toolkit::shown().back().text, "Online scores are not available in this version.");
  // Counts connections rather than requests, so even a connection opened and dropped without a
  // request would fail. The server was ready to accept, so a submission that slipped through would
  // also have returned 4 above.
  EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(SubmitNetTest, MessagesOnlyWithTheToolkitOnAndNoPopupUp) {
  server_.On(kScript, ReplyPlan::Text(" B 2000"));
  ScoresScore score = scorestest::SubmittedRecord();
  struct Case {
    std::string name;
    MWin* mwin;
    char on;
    char popup;
    // A too-low message stays up, so there is no third "remove" entry as there is after an
    // accepted score.
    size_t shown;  // the notice and the message
  } cases[] = {
      {"on", FakeToolkit(), 1, 0, 2},
      {"no toolkit", nullptr, 1, 0, 0},
      {"off", FakeToolkit(), 0, 0, 0},
      {"a popup up", FakeToolkit(), 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toolkit::shown().clear();
    Toolkit::on() = c.on;
    Toolkit::popup_up() = c.popup;
    EngInt32 minimum = 0;
    // Result and minimum must be the same in all rows: whether messages can be shown has no
    // influence on the submission itself.
    EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, c.mwin, &minimum), 3);
    EXPECT_EQ(minimum, 2000);
    EXPECT_EQ(Toolkit::shown().size(), c.shown);
  }
  // The last row left a popup up, which would suppress the messages checked below.
  Toolkit::on() = 1;
  Toolkit::popup_up() = 0;
  Toolkit::shown().clear();
  // The minimum pointer is null, yet the message must still name 2000, so the text is built from
  // the reply and not from the caller's variable.
  ScoresSubmitScore(50, kVersion, 6200, &score, FakeToolkit(), nullptr);
  ASSERT_EQ(Toolkit::shown().size(), 2u);
  EXPECT_EQ(Toolkit::shown()[1].title, "Sorry");
  EXPECT_EQ(Toolkit::shown()[1].text,
            "Your score is too low for the internet high scores list.\n\nThe current minimum score needed is: 2000");
}

TEST_F(SubmitNetTest, TheKeyNeverReachesTheLog) {
  ScoresScore score = scorestest::SubmittedRecord();
  server_.On(kScript, ReplyPlan::Text(" A\n"));
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), 4);
  // The reply echoes the key so that the log search has something to find: a count of 1 shows that
  // the search works and that the client adds no copy of its own.
  server_.On(kScript, ReplyPlan::Text(" X " + std::string(TestKey())));
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), -1);
  // Only the server's own text (which happens to be the key) was logged.
  EXPECT_EQ(testsupport::LogCount(TestKey()), 1) << LogText();
  // Removes the echoed key, which would otherwise make the LogHas check below fail.
  ResetLog();
  server_.On(kScript, ReplyPlan::Text(" A\n", 404));
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), -3);
  SetBase("");
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), -2);
  EXPECT_FALSE(LogHas(TestKey())) << LogText();
  EXPECT_EQ(testsupport::ReadFile(dir_.File("log.txt")).find(TestKey()), std::string::npos);
}

// An https server on 127.0.0.1 with a certificate made for this test and
// signed by nobody the system trusts.
class SelfSignedServer {
 public:
  explicit SelfSignedServer(const std::string& folder) {
    std::string key = folder + "/key.pem";
    std::string cert = folder + "/cert.pem";
    int made = testsupport::RunProgram("/usr/bin/openssl",
                                       "req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                                       "subjectAltName=IP:127.0.0.1 -keyout " +
                                           key + " -out " + cert,
                                       0, 0, nullptr);
    // ASSERT macros cannot be used in a constructor, so a failure is recorded here and
    // construction carries on.
    EXPECT_EQ(made, 0) << "openssl could not make a certificate";
    std::string base = TestHttpServer::RefusedBase();
    port_ = base.substr(base.rfind(':') + 1);
    pid_ = fork();
    if (pid_ == 0) {
      // Detaches the child from the input and output of the test run, so that its output does not
      // mix with the test report.
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      std::string accept = "127.0.0.1:" + port_;
      execl("/usr/bin/openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key",
            key.c_str(), "-www", "-quiet", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit ends the child without running the exit handlers or
      // flushing the buffers it copied from the test process.
      _exit(127);
    }
  }
  ~SelfSignedServer() {
    // If fork failed, pid_ is -1, and kill(-1, ...) would signal every process this user may
    // signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      testsupport::WaitForChild(pid_, 10, &status, "openssl s_server");
    }
  }
  std::string Base() const { return "https://127.0.0.1:" + port_; }
  // Waits until the server accepts connections.
  bool WaitUntilListening() const {
    // Up to 100 tries with 50 ms between them, so about five seconds before giving up. Each try
    // opens a new socket, because a socket whose connect failed cannot be relied on for another
    // attempt.
    for (int i = 0; i < 100; i++) {
      int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address = {};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(atoi(port_.c_str())));
      bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
      close(fd);
      if (up) return true;
      std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
  }

 private:
  std::string port_;
  pid_t pid_ = -1;
};

TEST_F(SubmitNetTest, HttpsToAServerNobodyVouchesForFails) {
  // Declared before the server, so it is destroyed after it: the child is stopped while the folder
  // with its key and certificate still exists.
  testsupport::TempDir folder;
  SelfSignedServer tls(folder.Path());
  // Without this wait a refused connection could give the same -3 and hide what is being tested.
  ASSERT_TRUE(tls.WaitUntilListening());
  SetBase(tls.Base());
  ScoresScore score = scorestest::SubmittedRecord();
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), -3);
  // Result -3 covers other transfer failures as well; the error number in the log pins down this
  // one.
  EXPECT_TRUE(LogHas("Problem ( from: 10  error: 60 (")) << LogText();
}

TEST_F(SubmitNetTest, AStalledServerEndsTheSubmissionAtItsFullTimeOut) {
  server_.On(kScript, ReplyPlan::HeadersThenStall());
  ScoresScore score = scorestest::SubmittedRecord();
  Clock::time_point start = Clock::now();
  EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &score, nullptr, nullptr), -3);
  double took = Seconds(start);
  // The lower bound shows that the headers alone do not end the wait early, the upper bound that
  // the stall does not prolong it much beyond 15 seconds.
  EXPECT_GE(took, 14.9);
  EXPECT_LT(took, 17.0);
  // Giving up must also close the connection, which the server has to notice within a second.
  EXPECT_TRUE(server_.WaitForClientCloses(1, milliseconds(1000)));
}

}  // namespace
