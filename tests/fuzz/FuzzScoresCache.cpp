// A score cache file, whatever bytes it holds: it is refused with the list
// left empty, or read into a list within its size whose entries all pass
// the entry checks and which reads back the same once written out again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzHarness.h"
#include "PrefFolder.h"
#include "ScoresMain.h"

// The moment every input is read at: 12:07 on 2024-05-17.
static const EngMiscDateAndTime kNow = {{2024, 5, 17}, {12, 7, 0}};

static void SetUp() { PrefFolderSetup("Quobe", 0, nullptr, 1); }

static void NewList(ScoresMain* list) {
  if (!list->Setup(SCORES_PROGRAM_QUOBE, 240, 20, 5100, SCORES_RANGE_WEEK, nullptr, 0, 15)) abort();
}

static void MakeSeeds(const fuzz::Seeds& seeds) {
  // Cache files as a list writes them, from list replies.
  const char* replies[] = {
      "Y \n",
      "Y \n900 0 0 0 7 ANN GB - 2024-05-17 L\n800 -1 5 6 65535 BOB UK txt 2023-01-02 W\n",
  };
  EngMiscDateAndTime written = {{2024, 5, 17}, {12, 0, 30}};
  int n = 0;
  for (const char* reply : replies) {
    ScoresMain list;
    if (!list.Setup(SCORES_PROGRAM_TEST, 240, 20, 5100, SCORES_RANGE_WEEK, nullptr, 0, 15)) abort();
    list.TakeReply(reply, static_cast<EngUInt32>(strlen(reply)), nullptr, nullptr);
    seeds.Write("cache-" + std::to_string(n++), list.MakeCacheData(&written));
  }
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScoresMain list;
  NewList(&list);
  EngUInt32 minutes = 0;
  if (!list.ReadCacheData(data, size, &kNow, &minutes)) {
    if (list.GetNumScores() != 0) abort();
    return 0;
  }
  if (list.GetNumScores() < 0 || list.GetNumScores() >= 20) abort();
  for (EngInt32 i = 0; i < list.GetNumScores(); i++)
    if (!ScoresMainIsListEntryOk(list.GetScore(i))) abort();
  std::string again = list.MakeCacheData(&kNow);
  ScoresMain copy;
  NewList(&copy);
  if (!copy.ReadCacheData(again.data(), again.size(), &kNow, &minutes)) abort();
  if (copy.GetNumScores() != list.GetNumScores()) abort();
  for (EngInt32 i = 0; i < list.GetNumScores(); i++)
    if (memcmp(copy.GetScore(i), list.GetScore(i), sizeof(ScoresScore)) != 0) abort();
  return 0;
}
