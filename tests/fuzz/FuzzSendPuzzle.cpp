// Sending a puzzle: the server's reply and the encoding of the request's
// fields. The first byte chooses (even: a reply, odd: a text to encode);
// the rest is the reply or the text.
//
// A reply, of whatever bytes, read no further than its length: its title is
// one of the four the screen knows, "sent" only with "PUZZLE SENT OK", and
// its text ends inside the outcome and holds no control character but line
// feeds; the text of a 'Y' or 'N' reply is the server's message as plain
// text. A text to encode is either refused, holding a character outside
// the accepted table once capitalised, or rewritten into as many letters
// and digits, which decode to the capitalised text; a text the decoder
// takes encodes back to itself. A violation aborts.
//
// The seeds are replies of every kind and the fields the game sends: a
// puzzle file as the game writes it, a name, an e-mail address, a note.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzHarness.h"
#include "Puzzles.h"
#include "SendPuzzleText.h"

namespace {

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "FuzzSendPuzzle: %s\n", what);
  abort();
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  const char* replies[] = {
      "_Y THANK YOU FOR YOUR PUZZLE", "_N WE HAVE IT ALREADY\n", "_V 200 201", "_V 199 200", "_X 5", "_X", "_Q"};
  int n = 0;
  for (const char* reply : replies) seeds.Write("reply-" + std::to_string(n++), std::string(1, '\0') + reply);

  PuzzleData p = {};
  p.type = GT_MY_PUZZLES;
  p.width = 11;
  p.num_ball_types = 5;
  p.num_next_balls = 3;
  p.move_down_amount = 5;
  memset(p.cells, -1, sizeof(p.cells));
  for (int c = 1; c < 10; c++) p.cells[c][0] = static_cast<EngInt8>(c % 5);
  char file[2048];
  const int length = PuzzlesComposeFile(&p, file, sizeof(file));
  if (length <= 0) abort();
  seeds.Write("puzzle-file", std::string(1, '\1') + std::string(file, static_cast<size_t>(length)));
  seeds.Write("name", std::string(1, '\1') + "Ann-Marie O. Smith");
  seeds.Write("email", std::string(1, '\1') + "first.last+tag@mail-host.example");
  seeds.Write("note", std::string(1, '\1') + "o'neil!#$%&*/=?^_`{|}");
}

void CheckReply(const uint8_t* data, size_t size) {
  // Exactly the reply's bytes: nothing behind them to read.
  std::vector<char> reply(data, data + size);
  SendPuzzleOutcome outcome;
  memset(&outcome, 'z', sizeof(outcome));
  SendPuzzleInterpretReply(reply.data(), static_cast<int>(size), &outcome);
  Require(memchr(outcome.title, 0, sizeof(outcome.title)) && memchr(outcome.text, 0, sizeof(outcome.text)),
          "terminated");
  const std::string title = outcome.title;
  Require(title == "PUZZLE SENT OK" || title == "PUZZLE NOT SENT" || title == "ERROR" || title == "OLD GAME VERSION",
          "a known title");
  Require(outcome.sent == (title == "PUZZLE SENT OK"), "sent only when sent");
  for (const char* c = outcome.text; *c; c++)
    Require(*c == '\n' || (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7f), "plain text");
  const char code = size > 1 ? static_cast<char>(data[1]) : 0;
  if (code == 'Y' || code == 'N') {
    std::string message;
    for (size_t i = 3; i < size && data[i] && message.size() < sizeof(outcome.text) - 1; i++) {
      const char c = static_cast<char>(data[i]);
      message += (c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)) ? c : ' ';
    }
    Require(message == outcome.text, "the server's message");
  }
}

std::string Capitalised(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void CheckEncoding(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  std::string source = text;
  std::string encoded(text.size() + 1, '?');
  if (!SendPuzzleEncodeString(&source[0], &encoded[0])) {
    bool outside = false;
    for (char c : Capitalised(text)) outside |= strchr(send_puzzle_accepted_chars, c) == nullptr || c == 0;
    Require(outside, "refused only for a character outside the table");
  } else {
    Require(strlen(encoded.c_str()) == text.size(), "as many characters");
    for (size_t i = 0; i < text.size(); i++)
      Require(isalnum(static_cast<unsigned char>(encoded[i])), "letters, digits");
    std::vector<char> decoded(text.size() + 1);
    Require(SendPuzzleDecodeString(encoded.c_str(), decoded.data(), static_cast<int>(decoded.size())), "decodes");
    Require(Capitalised(text) == decoded.data(), "decodes to the capitalised text");
  }
  // The server's side on the same bytes.
  std::vector<char> decoded(text.size() + 1);
  if (SendPuzzleDecodeString(text.c_str(), decoded.data(), static_cast<int>(decoded.size()))) {
    std::string again(decoded.data());
    std::string back(again.size() + 1, '?');
    Require(SendPuzzleEncodeString(&again[0], &back[0]), "a decoded text encodes");
    Require(back.c_str() == text, "and gives the same text");
  }
}

}  // namespace

QUOBE_FUZZ_HARNESS(MakeSeeds)
// The longest field: a puzzle file (under 1,600 bytes); replies are kept to
// 511 bytes.
QUOBE_FUZZ_MAX_LEN(1 + 1600)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1)
    CheckEncoding(data + 1, size - 1);
  else
    CheckReply(data + 1, size - 1);
  return 0;
}
