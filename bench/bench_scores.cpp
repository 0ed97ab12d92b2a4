// Figures for the online scores: parsing a full list reply (8,191 bytes),
// reading a cache file of 99 records, the main thread's CPU per polled
// frame while a list is fetched in the background, and the wall time of a
// submission, all against the test HTTP server on 127.0.0.1. Prints the
// figures; checks nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "ScoresMain.h"
#include "ScoresSubmit.h"
#include "TestHttpServer.h"

namespace {

const char* const kScript = "/cgi-bin/common/scores/Scores.fcgi";

// One list line as the server sends it, about 80 bytes (99 of them fit a
// reply).
std::string Line(int i) {
  char line[160];
  snprintf(line, sizeof(line), "%d 0 0 %u %u Player_number_%04d_named GB entry_text_%03d 2024-05-%02d L\n",
           900000 - i * 37, 65536u * 3 + 5, 1000u + static_cast<unsigned>(i), i, i, 1 + i % 28);
  return line;
}

}  // namespace

int main() {
  const std::string folder = bench::MakeTempFolder("bench-scores");
  if (folder.empty()) return 1;
  setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  testsupport::UnsetProxies();

  // A full reply: as many lines as fit, cut at 8,191 bytes as the reader
  // keeps it.
  std::string reply = "Y \n";
  for (int i = 0; reply.size() < SCORES_REPLY_SIZE; i++) reply += Line(i);
  reply.resize(SCORES_REPLY_SIZE - 1);
  ScoresMain parser;
  parser.Setup(SCORES_PROGRAM_TEST, 240, 1000, 5100, SCORES_RANGE_DAY, nullptr, 0, 15);
  double parse = bench::Median(201, [&] {
    parser.TakeReply(reply.data(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr);
  });
  int parsed = parser.GetNumScores();

  // A cache file of 99 records, read by a new list each time.
  ScoresMain writer;
  writer.Setup(SCORES_PROGRAM_QUOBE, 240, 100, 5100, SCORES_RANGE_DAY, nullptr, 0, 15);
  std::string ninety_nine = "Y \n";
  for (int i = 0; i < 99; i++) ninety_nine += Line(i);
  writer.TakeReply(ninety_nine.data(), static_cast<EngUInt32>(ninety_nine.size()), nullptr, nullptr);
  int cached = 0;
  double cache = bench::Median(201, [&] {
    ScoresMain reader;
    reader.Setup(SCORES_PROGRAM_QUOBE, 240, 100, 5100, SCORES_RANGE_DAY, nullptr, 0, 15);
    EngMainUpdateCurrentTime();
    if (reader.UpdateIfNeeded(1) == 2) cached = reader.GetNumScores();
  });

  // A fetch polled once per frame (60 frames a second) while the server
  // sends its 99-line list over about a second.
  testsupport::TestHttpServer server;
  OnlineSettings settings = OnlineSettingsFromBuild();
  snprintf(settings.score_base, sizeof(settings.score_base), "%s", server.Base().c_str());
  snprintf(settings.submission_key, sizeof(settings.submission_key), "BENCH_KEY1");
  OnlineSettingsSet(&settings);
  server.On(kScript, testsupport::ReplyPlan::Drip(ninety_nine, std::chrono::milliseconds(10), 80));
  ScoresMain fetched;
  fetched.Setup(SCORES_PROGRAM_QUOBE, 240, 100, 5200, SCORES_RANGE_WEEK, nullptr, 1, 15);
  std::vector<double> polls;
  double last_poll = 0;
  double fetch_start = bench::Wall();
  fetched.Update();
  char result = 0;
  while (result == 0 && bench::Wall() - fetch_start < 20) {
    double cpu = bench::ThreadCpu();
    EngMainUpdateCurrentTime();
    result = fetched.IsUpdateFinished(nullptr, nullptr);
    double used = bench::ThreadCpu() - cpu;
    if (result == 0) {
      polls.push_back(used);
    } else {
      last_poll = used;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  double fetch_wall = bench::Wall() - fetch_start;
  std::sort(polls.begin(), polls.end());
  double poll_median = polls.empty() ? 0 : polls[polls.size() / 2];
  double poll_max = polls.empty() ? 0 : polls.back();

  // Submissions answered at once by the server.
  server.On(kScript, testsupport::ReplyPlan::Text(" A\n"));
  ScoresScore score = {};
  score.v1 = 123456;
  score.uid = 42;
  snprintf(score.name, sizeof(score.name), "BENCH PLAYER");
  snprintf(score.country, sizeof(score.country), "GB");
  score.date = {2024, 5, 17};
  score.platform = 'L';
  int accepted = 0;
  double submit = bench::Median(41, [&] {
    if (ScoresSubmitScore(50, 240, 5200, &score, nullptr, nullptr) == SCORES_SUBMIT_SUBMITTED) accepted++;
  });

  printf("Parse a full list reply (%zu bytes, %d entries): %.1f us\n", reply.size(), parsed, parse * 1e6);
  printf("Read a cache file of 99 records (%d kept): %.1f us\n", cached, cache * 1e6);
  printf("Fetch of %d entries polled every frame: %zu frames over %.2f s (result %d); main-thread CPU per polled "
         "frame %.2f us (median), %.2f us (most); the frame that takes the list (parse and cache write) %.0f us\n",
         fetched.GetNumScores(), polls.size() + 1, fetch_wall, result, poll_median * 1e6, poll_max * 1e6,
         last_poll * 1e6);
  printf("Submission on the local server (%d of 41 accepted): %.2f ms wall\n", accepted, submit * 1e3);
  server.Stop();
  bench::RemoveFolder(folder);
  return 0;
}
