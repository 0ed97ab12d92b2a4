// The test HTTP server as a program, for tests that run the whole game
// against it: it prints its port and base address, answers the replies
// given on the command line, and runs until it is told to stop (SIGTERM,
// SIGINT) or, when its standard input is a pipe, until that closes.
//
//   quobe_test_http_server [--reply PATH STATUS BODY]... [--reply-post PATH STATUS BODY]...
//                          [--submission-key KEY] [--record FILE]
//
// BODY may hold the escapes \n \r \t \\ and \xHH. --reply answers every
// request of PATH; --reply-post answers its POST requests instead. Requests
// of other paths get 404 " X unknown path". Each request is echoed to the
// standard error stream as its request line and, with --record, appended
// to FILE as "METHOD TARGET". With --submission-key, the body of each POST
// is decoded as a score submission with that key and its JSON recorded as
// "SUBMISSION <json>" (or "SUBMISSION undecodable").
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "EngMisc.h"
#include "EngZlibUtils.h"
#include "TestHttpServer.h"

namespace {

volatile sig_atomic_t stop_requested = 0;
void OnSignal(int) { stop_requested = 1; }

std::string Unescape(const char* text) {
  std::string out;
  for (const char* p = text; *p; p++) {
    if (*p != '\\' || !p[1]) {
      out += *p;
      continue;
    }
    p++;
    switch (*p) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x':
        if (isxdigit(static_cast<unsigned char>(p[1])) && isxdigit(static_cast<unsigned char>(p[2]))) {
          char hex[3] = {p[1], p[2], 0};
          out += static_cast<char>(strtol(hex, nullptr, 16));
          p += 2;
        } else {
          out += 'x';
        }
        break;
      default: out += *p; break;
    }
  }
  return out;
}

// A submission body undone with `key`: the chain's text and one NUL, whose
// plain data is the JSON text and one NUL. Empty when it is not that.
std::string DecodeSubmission(const std::string& body, const std::string& key) {
  if (body.empty() || body.back() != '\0') return "";
  std::string text = body.substr(0, body.size() - 1);
  if (text.find('\0') != std::string::npos) return "";
  EngUInt32 length = 0;
  char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(key.c_str(), text.c_str(), &length);
  if (!plain) return "";
  std::string json;
  if (length > 0 && plain[length - 1] == '\0' && strlen(plain) == length - 1) json.assign(plain, length - 1);
  EngFree(plain, 1, "DecodeSubmission");
  return json;
}

struct Reply {
  int status;
  std::string body;
};

void Usage(const char* program) {
  fprintf(stderr,
          "usage: %s [--reply PATH STATUS BODY]... [--reply-post PATH STATUS BODY]... [--submission-key KEY] "
          "[--record FILE]\n",
          program);
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, Reply> replies, post_replies;
  std::string key, record;
  for (int i = 1; i < argc; i++) {
    bool post = strcmp(argv[i], "--reply-post") == 0;
    if ((post || strcmp(argv[i], "--reply") == 0) && i + 3 < argc) {
      (post ? post_replies : replies)[argv[i + 1]] = Reply{atoi(argv[i + 2]), Unescape(argv[i + 3])};
      i += 3;
    } else if (strcmp(argv[i], "--submission-key") == 0 && i + 1 < argc) {
      key = argv[++i];
    } else if (strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
      record = argv[++i];
    } else {
      Usage(argv[0]);
      return 2;
    }
  }
  FILE* recorded = nullptr;
  if (!record.empty() && !(recorded = fopen(record.c_str(), "a"))) {
    perror(record.c_str());
    return 2;
  }

  testsupport::TestHttpServer server;
  std::set<std::string> paths;
  for (const auto& r : replies) paths.insert(r.first);
  for (const auto& r : post_replies) paths.insert(r.first);
  for (const std::string& path : paths) {
    server.OnFn(path, [&replies, &post_replies, path](const testsupport::RecordedRequest& request) {
      auto post = post_replies.find(path);
      if (request.method == "POST" && post != post_replies.end())
        return testsupport::ReplyPlan::Text(post->second.body, post->second.status);
      auto any = replies.find(path);
      if (any != replies.end()) return testsupport::ReplyPlan::Text(any->second.body, any->second.status);
      return testsupport::ReplyPlan::Text(" X unknown path", 404);
    });
  }
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  printf("PORT %d\nBASE %s\n", server.Port(), server.Base().c_str());
  fflush(stdout);

  struct stat input;
  bool watch_input = fstat(0, &input) == 0 && S_ISFIFO(input.st_mode);
  size_t reported = 0;
  auto report = [&] {
    std::vector<testsupport::RecordedRequest> requests = server.Requests();
    for (; reported < requests.size(); reported++) {
      const testsupport::RecordedRequest& request = requests[reported];
      fprintf(stderr, "%s %s\n", request.method.c_str(), request.target.c_str());
      if (!recorded) continue;
      fprintf(recorded, "%s %s\n", request.method.c_str(), request.target.c_str());
      if (!key.empty() && request.method == "POST") {
        std::string json = DecodeSubmission(request.body, key);
        fprintf(recorded, "SUBMISSION %s\n", json.empty() ? "undecodable" : json.c_str());
      }
      fflush(recorded);
    }
  };
  while (!stop_requested) {
    if (watch_input) {
      pollfd p = {0, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char scrap[256];
        if (read(0, scrap, sizeof(scrap)) <= 0) break;
      }
    } else {
      usleep(50000);
    }
    report();
  }
  server.Stop();
  report();
  if (recorded) fclose(recorded);
  return 0;
}
