// Online score lists against the test HTTP server: the exact request, a
// matrix of replies with one row per kind, the cache around fetches,
// offline runs, the ring of readers and the full time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EngInternetThread.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "TestHttpServer.h"

using scorestest::Entry;
using scorestest::ListReply;
using scorestest::PollFetch;
using testsupport::FileExists;
using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Path without its query. Plans are registered under this alone, while the requests arrive with
// "?zz=1&gv=..." behind it, as TheRequestIsExact shows.
const char* const kScript = "/cgi-bin/common/scores/Scores.fcgi";
const EngUInt32 kSet = 6200;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

class ScoresMainNetTest : public scorestest::ScoresTestBase {
 protected:
  void SetUp() override {
    ScoresTestBase::SetUp();
    // Proxy settings of the machine running the tests could send the requests elsewhere than to
    // server_, so they go before any fetch starts.
    testsupport::UnsetProxies();
    SetBase(server_.Base());
  }

  // A list of program 50 with one earlier entry, its cache file removed.
  void SetUpList(ScoresMain* list, ScoresRange range = SCORES_RANGE_MONTH) {
    // The 1 before the 15 lets the list go online. ScoresMainTest passes 0 there and gets 0 from
    // UpdateIfNeeded for a missing or stale cache, where the tests here get 1.
    ASSERT_EQ(1, list->Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, range, nullptr, 1, 15));
    std::string old = ListReply({Entry(1, "Old")});
    // TakeReply writes the cache file too, so the folder is removed after it. "Old" stays in
    // memory, and a cache file found later can only come from the fetch under test.
    ASSERT_EQ(1, list->TakeReply(old.data(), static_cast<EngUInt32>(old.size()), nullptr, nullptr));
    testsupport::RemoveTree(ScoresFolder());
  }

  std::string Cache(ScoresRange range = SCORES_RANGE_MONTH) {
    return CacheName(SCORES_PROGRAM_QUOBE, kSet, range);
  }

  // As a member of the fixture it exists before SetUp asks for its address and outlives the lists
  // local to a test body, whose readers may still be connected to it.
  TestHttpServer server_;
};

TEST_F(ScoresMainNetTest, TheRequestIsExact) {
  // "Y \n" is the shortest list reply: three bytes, no entries.
  server_.On(kScript, ReplyPlan::Text("Y \n"));
  ScoresMain list;
  ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, 240, 100, 5300, SCORES_RANGE_WEEK, nullptr, 1, 15));
  ASSERT_EQ(list.Update(), 1);
  EXPECT_EQ(PollFetch(&list, nullptr, nullptr), 1);
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Setup's arguments traced into the query: version 240 is gv, program 50 is pr, set 5300 is st,
  // the week range becomes ra=3, and a maximum of 100 entries gives ep=99.
  const std::string target = "/cgi-bin/common/scores/Scores.fcgi?zz=1&gv=240&pr=50&st=5300&ra=3&sp=1&ep=99";
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, target);
  EXPECT_EQ(std::string(list.GetUrl()), server_.Base() + target);
  EXPECT_EQ(requests[0].raw.substr(0, requests[0].raw.find("\r\n")), "GET " + target + " HTTP/1.1");
}

TEST_F(ScoresMainNetTest, ReplyMatrix) {
  std::vector<ScoresScore> many;
  for (int i = 0; i < 400; i++) {
    std::string name = "Many" + std::to_string(i);
    // Pads the name to 31 characters, the longest a list line may carry. With 19 characters of
    // text and ten-digit v3 and v4, a line comes to about 100 bytes, so 400 entries make about
    // 40,000.
    name += std::string(31 - name.size(), 'm');
    many.push_back(Entry(90000 - i, name.c_str(), "GB", 7, "nineteen-characters"));
    many.back().v3 = 4000000000u;
    many.back().v4 = 4000000000u;
  }
  const std::string big = ListReply(many);
  int complete_lines = 0;
  // Counts the lines that survive the cut at SCORES_REPLY_SIZE - 1 bytes. It starts at 3 to leave
  // out the newline of the leading "Y \n"; a line cut in the middle has no newline and is not
  // counted.
  for (size_t i = 3; i < SCORES_REPLY_SIZE - 1; i++) complete_lines += big[i] == '\n';
  // Setup allows 100 entries. With 100 or more complete lines that limit, and not the cut, could
  // decide the length of the list, and the "oversized" row would prove nothing.
  ASSERT_LT(complete_lines, 100);
  ASSERT_GT(big.size(), 20000u);

  // The status tells failures apart that share the result -1: -2 for a failed transfer or too few
  // bytes, -4 for a reply that is refused, -5 for an outdated game. A message has status 2 but
  // still result -1, as it brings no list. In " V 240 241 0" the first number must be the list's
  // own version and the second a higher one; 239 in front, or 240 twice, is a version problem.
  struct Case {
    std::string name;
    ReplyPlan plan;
    char result;
    int status;
    int entries;  // -1: the earlier list stays
    bool cached;
    std::string logged;
  } cases[] = {
      {"list", ReplyPlan::Text(ListReply({Entry(900, "Ann"), Entry(800, "Bob")})), 1, 2, 2, true, ""},
      {"empty list", ReplyPlan::Text("Y \n"), 1, 2, 0, true, ""},
      {"list in pieces", ReplyPlan::Chunked({"Y \n900 0 0 0 7 A", "nn GB - 2024-05-17 L\n"}), 1, 2, 1, true, ""},
      {"error", ReplyPlan::Text(" X e\n"), -1, -4, -1, false, "Error received: < X e\\n>"},
      {"message", ReplyPlan::Text(" M hi"), -1, 2, -1, false, "Main scores message received: <hi>"},
      {"out of date", ReplyPlan::Text(" V 240 241 0"), -1, -5, -1, false, ""},
      {"older server", ReplyPlan::Text(" V 239 241 0"), -1, -4, -1, false, "Version problem"},
      {"same version", ReplyPlan::Text(" V 240 240 0"), -1, -4, -1, false, "Version problem"},
      {"version without numbers", ReplyPlan::Text(" V 240"), -1, -4, -1, false, "Version problem"},
      {"unknown", ReplyPlan::Text("Zzz"), -1, -4, -1, false, "Invalid data received: <Zzz>"},
      {"carriage return", ReplyPlan::Text("Y \r\n"), -1, -4, -1, false, "Invalid data received"},
      {"no blank", ReplyPlan::Text("QA\n"), -1, -4, -1, false, "Invalid data received"},
      {"two bytes", ReplyPlan::Text("Y "), -1, -2, -1, false, "No data received"},
      {"empty", ReplyPlan::Text(""), -1, -2, -1, false, "Update failed"},
      {"slow drip", ReplyPlan::Drip(ListReply({Entry(900, "Ann")}), milliseconds(25), 2), 1, 2, 1, true, ""},
      {"truncated", ReplyPlan::Truncated(ListReply({Entry(900, "Ann")}), 400), -1, -2, -1, false,
       "Update failed [-2]"},
      {"oversized", ReplyPlan::Text(big), 1, 2, complete_lines, true, ""},
      {"error status", ReplyPlan::Text(ListReply({Entry(900, "Ann")}), 500), -1, -2, -1, false, "Update failed [-2]"},
      {"reset", ReplyPlan::Reset(), -1, -2, -1, false, "Update failed [-2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    server_.On(kScript, c.plan);
    // A new list for each row: it is destroyed at the end of the pass, before the next row changes
    // the plan and clears the log.
    ScoresMain list;
    SetUpList(&list);
    ASSERT_EQ(list.Update(), 1);
    EXPECT_TRUE(list.IsUpdating());
    EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_NOTHING;
    const char* message = nullptr;
    EXPECT_EQ(PollFetch(&list, &status, &message), c.result);
    EXPECT_EQ(status, c.status);
    // A failed fetch must leave the earlier list as it was, so the count stays 1 and the entry is
    // still "Old".
    EXPECT_EQ(list.GetNumScores(), c.entries < 0 ? 1 : c.entries);
    if (c.entries < 0) {
      EXPECT_STREQ(list.GetScore(0)->name, "Old");
    }
    // Only list replies reach the file, an empty list among them; errors, messages and broken
    // transfers leave no cache behind.
    EXPECT_EQ(FileExists(Cache()), c.cached);
    EXPECT_EQ(message ? std::string(message) : "", c.name == "message" ? "hi" : "");
    if (!c.logged.empty()) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    }
    EXPECT_FALSE(list.IsUpdating());
    // Polling again finds no fetch.
    EXPECT_EQ(list.IsUpdateFinished(nullptr, nullptr), -1);
  }
  // A refused connection.
  SetBase(TestHttpServer::RefusedBase());
  // This case stands outside the table because it needs another base address, not another plan. It
  // ends like a broken transfer, with status -2.
  ScoresMain list;
  SetUpList(&list);
  ASSERT_EQ(list.Update(), 1);
  EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_NOTHING;
  EXPECT_EQ(PollFetch(&list, &status, nullptr), -1);
  EXPECT_EQ(status, -2);
  EXPECT_STREQ(list.GetScore(0)->name, "Old");
  EXPECT_FALSE(FileExists(Cache()));
}

TEST_F(ScoresMainNetTest, FreshCachesAreUsedAndStaleOnesFetched) {
  server_.On(kScript, ReplyPlan::Text(ListReply({Entry(900, "Ann")})));
  ScoresMain list;
  ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_DAY, nullptr, 1, 15));
  // Has to come before the reply is taken, which is when "Ann" is stored as "ANN".
  list.UseAllCaps();
  EngMainUpdateCurrentTime();
  // UpdateIfNeeded returns 1 while a fetch runs, 2 when the cache file was loaded and 0 when there
  // is neither. The second call must not start another fetch, which the request count of 1
  // confirms.
  EXPECT_EQ(list.UpdateIfNeeded(1), 1);
  EXPECT_EQ(list.UpdateIfNeeded(1), 1);  // still fetching
  EXPECT_EQ(PollFetch(&list, nullptr, nullptr), 1);
  EXPECT_STREQ(list.GetScore(0)->name, "ANN");
  EXPECT_EQ(server_.RequestCount(), 1u);

  // Within fifteen minutes the cache serves.
  scorestest::FakeWallClock() = scorestest::kTestNow + 14 * 60;
  // A second list with the same program, set and range shares the cache file, so it is served
  // without having fetched anything itself.
  ScoresMain again;
  ASSERT_EQ(1, again.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_DAY, nullptr, 1, 15));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(again.UpdateIfNeeded(1), 2);
  EXPECT_EQ(server_.RequestCount(), 1u);
  // Later it is fetched again.
  scorestest::FakeWallClock() = scorestest::kTestNow + 16 * 60;
  // Sixteen minutes and not fifteen: at exactly fifteen a cache is still used once. The time has
  // to be refreshed after the fake clock moves and before UpdateIfNeeded looks at it.
  EngMainUpdateCurrentTime();
  EXPECT_EQ(again.UpdateIfNeeded(1), 1);
  EXPECT_EQ(PollFetch(&again, nullptr, nullptr), 1);
  EXPECT_EQ(server_.RequestCount(), 2u);
}

TEST_F(ScoresMainNetTest, ACacheOfAnotherVersionIsFetchedAgainAndReplaced) {
  server_.On(kScript, ReplyPlan::Text(ListReply({Entry(900, "Ann")})));
  ScoresMain list;
  ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_YEAR, nullptr, 1, 15));
  // The same list as written by version 239 of the game.
  ScoresMain older;
  // The version is not part of the file name, so both lists use one file. The wall clock does not
  // move, which leaves the version as the only reason to refuse this cache.
  ASSERT_EQ(1, older.Setup(SCORES_PROGRAM_QUOBE, 239, 100, kSet, SCORES_RANGE_YEAR, nullptr, 0, 15));
  std::string reply = ListReply({Entry(500, "Was")});
  ASSERT_EQ(1, older.TakeReply(reply.data(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr));
  // The first two bytes hold the version, low byte first: 239 is EF 00, and 240 below is F0 00.
  // The length 2 is needed because the second byte is zero and would end a plain C string.
  ASSERT_EQ(testsupport::ReadFile(Cache(SCORES_RANGE_YEAR)).substr(0, 2), std::string("\xef\x00", 2));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(list.UpdateIfNeeded(1), 1);
  EXPECT_EQ(PollFetch(&list, nullptr, nullptr), 1);
  EXPECT_STREQ(list.GetScore(0)->name, "Ann");
  EXPECT_EQ(testsupport::ReadFile(Cache(SCORES_RANGE_YEAR)).substr(0, 2), std::string("\xf0\x00", 2));
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(ScoresMainNetTest, OfflineListsUseTheirCachesOnly) {
  server_.On(kScript, ReplyPlan::Text(ListReply({Entry(900, "Ann")})));
  // A cache written while online.
  {
    ScoresMain list;
    ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_YEAR, nullptr, 1, 15));
    ASSERT_EQ(list.Update(), 1);
    ASSERT_EQ(PollFetch(&list, nullptr, nullptr), 1);
  }
  // From here on RequestCount covers the offline part alone. Connections is not reset by this, so
  // the 1 at the end is the connection of the online fetch.
  server_.ClearRequests();
  SetBase("");
  ScoresMain cached;
  ASSERT_EQ(1, cached.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_YEAR, nullptr, 1, 15));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(cached.UpdateIfNeeded(1), 2);
  EXPECT_EQ(cached.GetNumScores(), 1);
  ScoresMain missing;
  ASSERT_EQ(1, missing.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_WEEK, nullptr, 1, 15));
  // No cache exists for the week range, and no fetch can start. Both calls return 0 and leave no
  // fetch behind, so asking for its end gives -1.
  EXPECT_EQ(missing.UpdateIfNeeded(1), 0);
  EXPECT_EQ(missing.Update(), 0);
  EXPECT_FALSE(missing.IsUpdating());
  EXPECT_EQ(missing.IsUpdateFinished(nullptr, nullptr), -1);
  EXPECT_EQ(missing.GetNumScores(), 0);
  EXPECT_TRUE(LogHas("QUOBE_SCORE_BASE"));
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_EQ(server_.Connections(), 1);
}

TEST_F(ScoresMainNetTest, TheRingOfReadersComesRound) {
  server_.On(kScript, ReplyPlan::HeadersThenStall());
  // On the heap, so that the test can destroy the list at a chosen moment and time it.
  auto list = std::make_unique<ScoresMain>();
  ASSERT_EQ(1, list->Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_DAY, nullptr, 1, 15));
  // Plain pointers for comparison; the readers belong to the list.
  std::vector<EngInternetThread*> started;
  for (int i = 0; i < SCORES_NUM_READERS; i++) {
    EXPECT_EQ(list->GetCurrentSlot(), i);
    ASSERT_EQ(list->Update(), 1);
    started.push_back(list->GetReader(i));
    // The request must have arrived before the fetch is dropped. Otherwise the cancel could come
    // before the connection, and the count of client closes below would fall short.
    ASSERT_TRUE(server_.WaitForRequests(static_cast<size_t>(i + 1), milliseconds(3000)));
    // Dropping a fetch cancels it; its reader stays in its slot.
    list->StopUpdating();
    EXPECT_EQ(list->GetReader(i), started.back());
    EXPECT_EQ(started.back()->GetReadingStatus(0), -3);
  }
  EXPECT_EQ(list->GetCurrentSlot(), 0);
  EXPECT_TRUE(server_.WaitForClientCloses(SCORES_NUM_READERS, milliseconds(3000)));
  // The twenty-first fetch takes slot 0 again, whose reader has ended.
  server_.On(kScript, ReplyPlan::Text(ListReply({Entry(900, "Ann")})));
  ASSERT_EQ(list->Update(), 1);
  EXPECT_EQ(list->GetCurrentSlot(), 0);
  EXPECT_EQ(PollFetch(list.get(), nullptr, nullptr), 1);
  EXPECT_EQ(list->GetNumScores(), 1);
  // Taking the reply moved on in the ring: slot 1 was cleared for the next
  // fetch unless slot 0's reader had already ended; the others stay.
  if (list->GetCurrentSlot() == 1) {
    EXPECT_EQ(list->GetReader(1), nullptr);
  } else {
    EXPECT_EQ(list->GetCurrentSlot(), 0);
    EXPECT_EQ(list->GetReader(1), started[1]);
  }
  // started[0] is left out, since slot 0 has been used for a new fetch.
  for (int i = 2; i < SCORES_NUM_READERS; i++) EXPECT_EQ(list->GetReader(i), started[static_cast<size_t>(i)]) << i;

  // One more stalled fetch, then the list goes: it waits for every reader.
  server_.On(kScript, ReplyPlan::HeadersThenStall());
  ASSERT_EQ(list->Update(), 1);
  // Twenty dropped fetches, the one that was answered and this one make SCORES_NUM_READERS + 2
  // requests.
  ASSERT_TRUE(server_.WaitForRequests(SCORES_NUM_READERS + 2, milliseconds(3000)));
  Clock::time_point start = Clock::now();
  list.reset();
  // Left alone, a stalled fetch runs for about 15 seconds, so ending within 3 shows that the
  // destructor cancels the reader before waiting for it.
  EXPECT_LT(Seconds(start), 3.0);
  EXPECT_TRUE(server_.WaitForNoOpenConnections(milliseconds(2000)));
}

TEST_F(ScoresMainNetTest, AServerMessageIsKeptUntilTheNextFetch) {
  // The two plans are used up in this order, one for each fetch.
  server_.OnNext(kScript, ReplyPlan::Text(" M Back at 5pm\n"));
  server_.OnNext(kScript, ReplyPlan::Text("Y \n"));
  ScoresMain list;
  ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, SCORES_RANGE_DAY, nullptr, 1, 15));
  ASSERT_EQ(list.Update(), 1);
  const char* message = nullptr;
  EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_NOTHING;
  EXPECT_EQ(PollFetch(&list, &status, &message), -1);
  EXPECT_EQ(status, 2);
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message, "Back at 5pm\n");
  ASSERT_EQ(list.Update(), 1);
  EXPECT_EQ(PollFetch(&list, &status, &message), 1);
  // The variable still pointed to the first message, so null here shows that the second fetch
  // overwrote it.
  EXPECT_EQ(message, nullptr);
}

TEST_F(ScoresMainNetTest, AStalledServerEndsTheFetchAtItsFullTimeOut) {
  server_.On(kScript, ReplyPlan::HeadersThenStall());
  ScoresMain list;
  SetUpList(&list);
  // Taken before Update, so that connecting counts towards the measured time.
  Clock::time_point start = Clock::now();
  ASSERT_EQ(list.Update(), 1);
  EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_NOTHING;
  EXPECT_EQ(PollFetch(&list, &status, nullptr, 25), -1);
  double took = Seconds(start);
  EXPECT_EQ(status, -1);
  // Brackets a time-out of 15 seconds: giving up early fails the lower bound, hanging on fails the
  // upper one. Status -1 sets this end apart from a broken transfer (-2) and a dropped fetch (-3).
  EXPECT_GE(took, 14.9);
  EXPECT_LT(took, 17.0);
  EXPECT_STREQ(list.GetScore(0)->name, "Old");
  EXPECT_TRUE(LogHas("Update failed [-1]"));
}

}  // namespace
