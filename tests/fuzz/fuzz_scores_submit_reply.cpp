// The score server's answer to a submission, whatever bytes it holds: one
// of the known results, a message to show, a minimum only with "too low".
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScoresSupport.h"
#include "ScoresSubmit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScoresSetUp();
  // The client keeps at most 15 bytes; longer inputs check the size rule.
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
