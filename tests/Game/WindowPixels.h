// Reading the real program's window on the test display: the mean
// brightness and its spread inside a rectangle, the columns holding bright
// pixels, and the whole window saved as a picture for a person looking into
// a failure.
#ifndef GAME_WINDOW_PIXELS_H
#define GAME_WINDOW_PIXELS_H

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"

// Last: Xlib defines short macro names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gametest {

// A rectangle of the 640 x 480 menu layout (the window's size here).
struct Rect {
  int x, y, w, h;
};

// What a rectangle of the window shows: its mean brightness (0..255) and
// how much the brightness varies inside it (text and edges vary, a plain
// background hardly does).
struct Look {
  double mean = 0;
  double spread = 0;
};

// The columns of a rectangle holding a pixel brighter than a threshold:
// the first and the last (both -1 when there is none), relative to the
// window.
struct Span {
  int first = -1;
  int last = -1;
  int Width() const { return first < 0 ? 0 : last - first + 1; }
};

// Reads the window's pixels through Xlib.
class WindowPixels {
 public:
  // A window not (yet) shown, or smaller than the rectangle, makes
  // XGetImage fail; that reads as nothing drawn rather than ending the test.
  WindowPixels() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreError); }
  ~WindowPixels() {
    if (display) XCloseDisplay(display);
  }
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  bool Ok() const { return display != nullptr; }

  // The window's size in pixels; false when it cannot be read.
  bool Size(Window window, int* w, int* h) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    *w = attributes.width;
    *h = attributes.height;
    return true;
  }

  Look At(Window window, const Rect& r) {
    Look look;
    std::vector<double> values = Brightness(window, r);
    if (values.empty()) return look;
    double sum = 0;
    for (double v : values) sum += v;
    look.mean = sum / values.size();
    double squares = 0;
    for (double v : values) squares += (v - look.mean) * (v - look.mean);
    look.spread = std::sqrt(squares / values.size());
    return look;
  }

  Span Bright(Window window, const Rect& r, double threshold) {
    Span span;
    std::vector<double> values = Brightness(window, r);
    if (values.empty()) return span;
    for (int x = 0; x < r.w; x++)
      for (int y = 0; y < r.h; y++)
        if (values[static_cast<size_t>(y) * r.w + x] > threshold) {
          if (span.first < 0) span.first = r.x + x;
          span.last = r.x + x;
          break;
        }
    return span;
  }

  // The whole window as a binary PPM, for a person looking into a failure
  // or at what a screen looks like.
  void Save(Window window, const std::string& file) {
    int w = 0, h = 0;
    if (!Size(window, &w, &h)) return;
    XImage* image = XGetImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) return;
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        unsigned long p = XGetPixel(image, x, y);
        ppm += static_cast<char>((p >> 16) & 0xff);
        ppm += static_cast<char>((p >> 8) & 0xff);
        ppm += static_cast<char>(p & 0xff);
      }
    XDestroyImage(image);
    testsupport::WriteFile(file, ppm);
  }

  // The brightness of each pixel of `r`, row by row (empty when the
  // window cannot be read).
  std::vector<double> Brightness(Window window, const Rect& r) {
    std::vector<double> values;
    XImage* image = XGetImage(display, window, r.x, r.y, r.w, r.h, AllPlanes, ZPixmap);
    if (!image) return values;
    values.reserve(static_cast<size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; y++)
      for (int x = 0; x < r.w; x++) {
        unsigned long p = XGetPixel(image, x, y);
        values.push_back((((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0);
      }
    XDestroyImage(image);
    return values;
  }

 private:
  static int IgnoreError(Display*, XErrorEvent*) { return 0; }

  Display* display;
};

}  // namespace gametest

#endif
