// The score server's answer to a submission, whatever bytes it holds: one
// of the known results with a message to show, and a minimum only with
// "too low".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzHarness.h"
#include "ScoresSubmit.h"

static void MakeSeeds(const fuzz::Seeds& seeds) {
  int n = 0;
  for (const char* reply : {" A\n", " B 1500", " B\n", " D\n", " V 240 241", " V 239 241", " V 240 240",
                            " V 240 239", " V 240", " X why", "QA\n", " A", " A!!!!!!!!!!!!!"})
    seeds.Write("reply-" + std::to_string(n++), reply);
}

QUOBE_FUZZ_HARNESS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The client keeps at most 15 bytes; longer inputs try the size rule.
  if (size > 64) size = 64;
  ScoresSubmitReplyOutcome outcome =
      ScoresSubmitInterpretReply(reinterpret_cast<const char*>(data), static_cast<EngUInt32>(size), 240);
  switch (outcome.result) {
    case SCORES_SUBMIT_PROBLEM_COMMUNICATING:
    case SCORES_SUBMIT_ERROR:
    case SCORES_SUBMIT_TOO_LOW:
    case SCORES_SUBMIT_SUBMITTED:
    case SCORES_SUBMIT_BETTER_EXISTS:
    case SCORES_SUBMIT_OUT_OF_DATE:
      break;
    default:
      abort();
  }
  if (outcome.has_minimum && outcome.result != SCORES_SUBMIT_TOO_LOW) abort();
  if (outcome.text.empty()) abort();
  return 0;
}
