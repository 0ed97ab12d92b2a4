// The score server's list reply, whatever bytes it holds: the list comes out
// within its size with every entry passing the entry checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzScoresSupport.h"
#include "ScoresMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScoresSetUp();
  if (size >= SCORES_REPLY_SIZE) size = SCORES_REPLY_SIZE - 1;
  ScoresMain list;
  // The test program writes no cache file.
  if (!list.Setup(SCORES_PROGRAM_TEST, 240, 100, 5100, SCORES_RANGE_DAY, nullptr, 0, 15)) abort();
  EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_NOTHING;
  const char* message = nullptr;
  char result = list.TakeReply(reinterpret_cast<const char*>(data), static_cast<EngUInt32>(size), &status, &message);
  if (result != 1 && result != -1) abort();
  if (list.GetNumScores() < 0 || list.GetNumScores() > 100) abort();
  for (EngInt32 i = 0; i < list.GetNumScores(); i++)
    if (!ScoresMainIsListEntryOk(list.GetScore(i))) abort();
  if (message && strlen(message) >= SCORES_REPLY_SIZE) abort();
  return 0;
}
