// A recorder behind every entry of the game's seam registry, for the tests
// of the play side (GameSideFixture), which then connect the game's own
// modules over it and keep the rest recorded (the rules' sounds, their
// drawing halves, the menu screens' hooks, the players): each call is
// recorded as "Name(arg,arg,...)" and answered with what the test chose for
// that name (else the entry's neutral answer).
#ifndef SEAM_RECORDER_H
#define SEAM_RECORDER_H

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "EngTypes.h"
#include "GameSeams.h"

namespace seamrec {

// The calls in order.
inline std::vector<std::string> calls;
// Answers of the entries that return a number, by name.
inline std::map<std::string, long> answers;
// Answers of the entries that return a pointer, by name.
inline std::map<std::string, void*> pointers;
// Entries whose calls are answered but not recorded.
inline std::set<std::string> quiet = {"GameGetMWin"};
// Runs after each call is recorded, with its name (for tests that act on a
// call, such as a fake that changes state).
inline void (*on_call)(const std::string& name) = nullptr;

inline std::string Fmt(int v) { return std::to_string(v); }
inline std::string Fmt(unsigned v) { return std::to_string(v); }
inline std::string Fmt(char v) { return std::to_string(static_cast<int>(v)); }
inline std::string Fmt(signed char v) { return std::to_string(static_cast<int>(v)); }
inline std::string Fmt(double v) {
  char text[32];
  snprintf(text, sizeof(text), "%g", v);
  return text;
}
inline std::string Fmt(float v) { return Fmt(static_cast<double>(v)); }
inline std::string Fmt(EngInputParm v) { return std::to_string(v.i); }
inline std::string Fmt(const char* s) { return s ? std::string(s) : "null"; }
template <typename T>
std::string Fmt(T* p) {
  return p ? "p" : "null";
}
template <typename R, typename... A>
std::string Fmt(R (*f)(A...)) {
  return f ? "p" : "null";
}

template <typename... A>
std::string Args(A... a) {
  std::string s;
  ((s += (s.empty() ? "" : ",") + Fmt(a)), ...);
  return s;
}

inline void Note(const char* name, const std::string& args) {
  if (quiet.count(name) == 0) calls.push_back(std::string(name) + "(" + args + ")");
  if (on_call) on_call(name);
}

template <typename T>
T Answer(const char* name, T neutral) {
  if constexpr (std::is_pointer_v<T>) {
    auto it = pointers.find(name);
    return it == pointers.end() ? neutral : static_cast<T>(it->second);
  } else {
    auto it = answers.find(name);
    return it == answers.end() ? neutral : static_cast<T>(it->second);
  }
}

#define QUOBE_SEAMREC_REC(ret, name, params, args, neutral) \
  inline ret Rec_##name params {                            \
    Note(#name, Args args);                                 \
    return Answer<ret>(#name, neutral);                     \
  }
#define QUOBE_SEAMREC_REC_VOID(name, params, args) \
  inline void Rec_##name params { Note(#name, Args args); }
QUOBE_GAME_SEAMS(QUOBE_SEAMREC_REC, QUOBE_SEAMREC_REC_VOID)
#undef QUOBE_SEAMREC_REC
#undef QUOBE_SEAMREC_REC_VOID

// Every entry to its recorder; the recorded calls, answers and hook emptied.
inline void Install() {
#define QUOBE_SEAMREC_INSTALL(ret, name, params, args, neutral) game_seams.name = Rec_##name;
#define QUOBE_SEAMREC_INSTALL_VOID(name, params, args) game_seams.name = Rec_##name;
  QUOBE_GAME_SEAMS(QUOBE_SEAMREC_INSTALL, QUOBE_SEAMREC_INSTALL_VOID)
#undef QUOBE_SEAMREC_INSTALL
#undef QUOBE_SEAMREC_INSTALL_VOID
}

inline void Reset() {
  calls.clear();
  answers.clear();
  pointers.clear();
  on_call = nullptr;
}

// The names of the calls, without their arguments.
inline std::vector<std::string> Names(const std::vector<std::string>& list) {
  std::vector<std::string> names;
  for (const std::string& c : list) names.push_back(c.substr(0, c.find('(')));
  return names;
}

inline int Count(const std::string& call) {
  int n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

// Index of the first call equal to `call` (or, with `prefix`, starting
// with it), -1 when none.
inline int Index(const std::string& call, bool prefix = false) {
  for (size_t i = 0; i < calls.size(); i++)
    if (prefix ? calls[i].rfind(call, 0) == 0 : calls[i] == call) return static_cast<int>(i);
  return -1;
}

}  // namespace seamrec

#endif
