// Reads the game's window on the test display for the whole-game journey
// script: what a rectangle shows, whether a screen's controls are drawn,
// and the whole window saved as a picture.
//
//   window_probe look WINDOW X Y W H            prints "<mean> <spread>"
//   window_probe bright WINDOW X Y W H LEVEL    prints the width of the columns brighter than LEVEL
//   window_probe is WINDOW TEST...              status 0 when every TEST holds
//   window_probe wait SECONDS WINDOW TEST...    status 0 once every TEST holds, 1 when the time ran out
//   window_probe dark WINDOW X Y W H LEVEL      prints the width of the columns darker than LEVEL
//   window_probe sign WINDOW X Y W H LEVEL      prints a hash of which pixels are brighter than LEVEL
//   window_probe shot WINDOW FILE               the window, whatever its size, as a binary PPM
//
// A TEST is KIND:X,Y,W,H with KIND one of "drawn" (text or edges: spread
// over 20), "plain" (spread under 8), "mean>N", "mean<N", "spread>N",
// "spread<N".
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "WindowPixels.h"

namespace {

using gametest::Look;
using gametest::Rect;
using gametest::WindowPixels;

struct Test {
  std::string kind;
  double level = 0;
  Rect r = {0, 0, 0, 0};
};

bool ParseTest(const char* text, Test* test) {
  const char* colon = strchr(text, ':');
  if (!colon) return false;
  std::string kind(text, colon - text);
  if (sscanf(colon + 1, "%d,%d,%d,%d", &test->r.x, &test->r.y, &test->r.w, &test->r.h) != 4) return false;
  if (test->r.w <= 0 || test->r.h <= 0) return false;
  if (kind == "drawn" || kind == "plain") {
    test->kind = kind;
    return true;
  }
  size_t op = kind.find_first_of("<>");
  if (op == std::string::npos) return false;
  test->kind = kind.substr(0, op + 1);
  if (test->kind != "mean>" && test->kind != "mean<" && test->kind != "spread>" && test->kind != "spread<")
    return false;
  char* end = nullptr;
  test->level = strtod(kind.c_str() + op + 1, &end);
  return end && !*end && end != kind.c_str() + op + 1;
}

bool Holds(WindowPixels& pixels, Window window, const Test& test) {
  Look look = pixels.At(window, test.r);
  if (test.kind == "drawn") return look.spread > 20;
  if (test.kind == "plain") return look.spread < 8 && look.mean > 0;
  if (test.kind == "mean>") return look.mean > test.level;
  if (test.kind == "mean<") return look.mean < test.level;
  if (test.kind == "spread>") return look.spread > test.level;
  return look.spread < test.level;
}

bool AllHold(WindowPixels& pixels, Window window, const std::vector<Test>& tests) {
  for (const Test& test : tests)
    if (!Holds(pixels, window, test)) return false;
  return true;
}

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The window's pixels at `r` as 0x00RRGGBB values, row by row; a whole
// window when `r` is empty. Empty when it cannot be read.
std::vector<unsigned long> Read(Window window, Rect* r) {
  std::vector<unsigned long> out;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return out;
  if (r->w <= 0) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
      XCloseDisplay(display);
      return out;
    }
    // The part on the screen (a dialog may be taller than a small one).
    int root_x = 0, root_y = 0;
    Window child;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &root_x, &root_y, &child);
    int w = std::min(attributes.width, WidthOfScreen(attributes.screen) - std::max(root_x, 0));
    int h = std::min(attributes.height, HeightOfScreen(attributes.screen) - std::max(root_y, 0));
    *r = Rect{0, 0, std::max(w, 0), std::max(h, 0)};
  }
  XImage* image = XGetImage(display, window, r->x, r->y, r->w, r->h, AllPlanes, ZPixmap);
  if (image) {
    out.reserve(static_cast<size_t>(r->w) * r->h);
    for (int y = 0; y < r->h; y++)
      for (int x = 0; x < r->w; x++) out.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return out;
}

double Brightness(unsigned long p) { return (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0; }

int Usage() {
  fprintf(stderr,
          "usage: window_probe look WINDOW X Y W H | bright WINDOW X Y W H LEVEL | is WINDOW TEST... |\n"
          "       dark WINDOW X Y W H LEVEL | sign WINDOW X Y W H LEVEL | wait SECONDS WINDOW TEST... |\n"
          "       shot WINDOW FILE\n");
  return 2;
}

bool ParseRect(char** args, Rect* r) {
  r->x = atoi(args[0]);
  r->y = atoi(args[1]);
  r->w = atoi(args[2]);
  r->h = atoi(args[3]);
  return r->w > 0 && r->h > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string command = argv[1];
  WindowPixels pixels;
  if (!pixels.Ok()) {
    fprintf(stderr, "window_probe: no display\n");
    return 2;
  }
  if (command == "look" || command == "bright") {
    Rect r;
    if (argc != (command == "look" ? 7 : 8) || !ParseRect(argv + 3, &r)) return Usage();
    Window window = strtoul(argv[2], nullptr, 0);
    if (command == "look") {
      Look look = pixels.At(window, r);
      printf("%.1f %.1f\n", look.mean, look.spread);
    } else {
      printf("%d\n", pixels.Bright(window, r, atof(argv[7])).Width());
    }
    return 0;
  }
  if (command == "dark" || command == "sign") {
    Rect r;
    if (argc != 8 || !ParseRect(argv + 3, &r)) return Usage();
    std::vector<unsigned long> values = Read(strtoul(argv[2], nullptr, 0), &r);
    if (values.empty()) return 1;
    double level = atof(argv[7]);
    if (command == "dark") {
      int first = -1, last = -1;
      for (int x = 0; x < r.w; x++)
        for (int y = 0; y < r.h; y++)
          if (Brightness(values[static_cast<size_t>(y) * r.w + x]) < level) {
            if (first < 0) first = x;
            last = x;
            break;
          }
      printf("%d\n", first < 0 ? 0 : last - first + 1);
    } else {
      unsigned long long hash = 1469598103934665603ull;
      for (unsigned long p : values) hash = (hash ^ (Brightness(p) > level ? 1u : 0u)) * 1099511628211ull;
      printf("%016llx\n", hash);
    }
    return 0;
  }
  if (command == "shot") {
    if (argc != 4) return Usage();
    Rect r = {0, 0, 0, 0};
    std::vector<unsigned long> values = Read(strtoul(argv[2], nullptr, 0), &r);
    if (values.empty()) return 1;
    std::string ppm = "P6\n" + std::to_string(r.w) + " " + std::to_string(r.h) + "\n255\n";
    for (unsigned long p : values) {
      ppm += static_cast<char>((p >> 16) & 0xff);
      ppm += static_cast<char>((p >> 8) & 0xff);
      ppm += static_cast<char>(p & 0xff);
    }
    testsupport::WriteFile(argv[3], ppm);
    return 0;
  }
  bool wait = command == "wait";
  if (!wait && command != "is") return Usage();
  int first = wait ? 4 : 3;
  if (argc <= first) return Usage();
  double seconds = wait ? atof(argv[2]) : 0;
  Window window = strtoul(argv[wait ? 3 : 2], nullptr, 0);
  std::vector<Test> tests;
  for (int i = first; i < argc; i++) {
    Test test;
    if (!ParseTest(argv[i], &test)) {
      fprintf(stderr, "window_probe: bad test \"%s\"\n", argv[i]);
      return 2;
    }
    tests.push_back(test);
  }
  double end = Now() + seconds;
  for (;;) {
    if (AllHold(pixels, window, tests)) return 0;
    if (Now() >= end) return 1;
    struct timespec pause = {0, 100 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}
