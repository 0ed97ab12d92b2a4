// The test HTTP server as a program, for tests that run the whole game
// against it: it prints its port and base address, answers the replies
// given on the command line, and runs until it is told to stop (SIGTERM,
// SIGINT) or, when its standard input is a pipe, until that closes.
//
//   quobe_test_http_server [--reply PATH STATUS BODY]...
//
// BODY may hold the escapes \n \r \t \\ and \xHH. Requests of other paths
// get 404 " X unknown path". Each request is echoed to the standard error
// stream as its request line.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  testsupport::TestHttpServer server;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--reply") == 0 && i + 3 < argc) {
      server.On(argv[i + 1], testsupport::ReplyPlan::Text(Unescape(argv[i + 3]), atoi(argv[i + 2])));
      i += 3;
    } else {
      fprintf(stderr, "usage: %s [--reply PATH STATUS BODY]...\n", argv[0]);
      return 2;
    }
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
    std::vector<testsupport::RecordedRequest> requests = server.Requests();
    for (; reported < requests.size(); reported++)
      fprintf(stderr, "%s %s\n", requests[reported].method.c_str(), requests[reported].target.c_str());
  }
  server.Stop();
  return 0;
}
