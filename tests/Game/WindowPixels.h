// Reading the real program's window on the test display: the mean
// brightness and its spread inside a rectangle, and the whole window saved
// as a picture for a person looking into a failure.
#ifndef GAME_WINDOW_PIXELS_H
#define GAME_WINDOW_PIXELS_H

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"

// Last: Xlib defines short macro names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace windowpixels {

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

  Look At(Window window, const Rect& r) {
    Look look;
    XImage* image = XGetImage(display, window, r.x, r.y, r.w, r.h, AllPlanes, ZPixmap);
    if (!image) return look;
    std::vector<double> values;
    values.reserve(static_cast<size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; y++)
      for (int x = 0; x < r.w; x++) {
        unsigned long p = XGetPixel(image, x, y);
        values.push_back((((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0);
      }
    XDestroyImage(image);
    double sum = 0;
    for (double v : values) sum += v;
    look.mean = sum / values.size();
    double squares = 0;
    for (double v : values) squares += (v - look.mean) * (v - look.mean);
    look.spread = std::sqrt(squares / values.size());
    return look;
  }

  // The whole window as a binary PPM, for a person looking into a failure.
  void Save(Window window, const std::string& file) {
    XImage* image = XGetImage(display, window, 0, 0, 640, 480, AllPlanes, ZPixmap);
    if (!image) return;
    std::string ppm = "P6\n640 480\n255\n";
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) {
        unsigned long p = XGetPixel(image, x, y);
        ppm += static_cast<char>((p >> 16) & 0xff);
        ppm += static_cast<char>((p >> 8) & 0xff);
        ppm += static_cast<char>(p & 0xff);
      }
    XDestroyImage(image);
    testsupport::WriteFile(file, ppm);
  }

 private:
  static int IgnoreError(Display*, XErrorEvent*) { return 0; }

  Display* display;
};

}  // namespace windowpixels

#endif
