// The score server's list reply, whatever bytes it holds: the list comes out
// within its size, every entry passing the entry checks, and a message from
// the server comes back as plain text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzHarness.h"
#include "PrefFolder.h"
#include "ScoresMain.h"

static void SetUp() { PrefFolderSetup("Quobe", 0, nullptr, 1); }

static void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("list", "Y \n900 0 0 0 7 Ann_Lee GB - 2024-05-17 L\n800 -1 5 6 65535 Bob UK txt 2023-01-02 W\n");
  seeds.Write("star", "Y \n*\n900 0 0 0 7 Ann GB - 2024-05-17 L\n");
  seeds.Write("bad-lines",
              "Y \n400 0 0 0 0 Bad GB - 1999-05-17 L\n99999999999 0 0 0 7 Big GB - 2024-05-17 L\n"
              "400 0 0 0 7 Short GB - 2024-05-17\n400 0 0 0 70000 Uid ZZ - 2024-13-32 L\nno newline");
  seeds.Write("error", " X no such set\n");
  seeds.Write("message", " M Back at 5\x01pm\r\n");
  seeds.Write("version", " V 240 241 0");
  seeds.Write("version-short", " V 240");
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The background reader keeps at most this much of a reply.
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
  if (message)
    for (const char* c = message; *c; c++)
      if ((static_cast<unsigned char>(*c) < 0x20 && *c != '\n') || *c == 0x7f) abort();
  return 0;
}
