// A score cache file, whatever bytes it holds: it is refused, or read into
// a list within its size whose entries all pass the entry checks and which
// reads back the same once written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzScoresSupport.h"
#include "ScoresMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScoresSetUp();
  const EngMiscDateAndTime now = {{2024, 5, 17}, {12, 7, 0}};
  ScoresMain list;
  if (!list.Setup(SCORES_PROGRAM_QUOBE, 240, 20, 5100, SCORES_RANGE_WEEK, nullptr, 0, 15)) abort();
  EngUInt32 minutes = 0;
  if (!list.ReadCacheData(data, size, &now, &minutes)) {
    if (list.GetNumScores() != 0) abort();
    return 0;
  }
  if (list.GetNumScores() < 0 || list.GetNumScores() >= 20) abort();
  for (EngInt32 i = 0; i < list.GetNumScores(); i++)
    if (!ScoresMainIsListEntryOk(list.GetScore(i))) abort();
  std::string again = list.MakeCacheData(&now);
  ScoresMain copy;
  if (!copy.Setup(SCORES_PROGRAM_QUOBE, 240, 20, 5100, SCORES_RANGE_WEEK, nullptr, 0, 15)) abort();
  if (!copy.ReadCacheData(again.data(), again.size(), &now, &minutes)) abort();
  if (copy.GetNumScores() != list.GetNumScores()) abort();
  for (EngInt32 i = 0; i < list.GetNumScores(); i++)
    if (memcmp(copy.GetScore(i), list.GetScore(i), sizeof(ScoresScore)) != 0) abort();
  return 0;
}
