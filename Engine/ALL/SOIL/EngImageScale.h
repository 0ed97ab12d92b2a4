// The two-pass image scaler with a bilinear filter: a horizontal pass into a
// temporary image, then a vertical pass into the destination. Weights are
// integers (the real weight x 65535, truncated) so a channel of 255 comes out
// as 254 wherever a pass is not a plain copy.
#ifndef ENG_IMAGE_SCALE_H
#define ENG_IMAGE_SCALE_H

#include "EngTypes.h"

// The bilinear (tent) filter: 1 - |x| inside -1..1.
class CBilinearFilter {
 public:
  double GetWidth() const { return 1.0; }
  double Filter(double x) const {
    if (x < 0.0) x = -x;
    return x < 1.0 ? 1.0 - x : 0.0;
  }
};

// The source indices that make one destination index, and their weights.
struct ContributionType {
  int left;
  int right;
  int* weights;  // right - left + 1 of them
};

// The contributions of every destination index of a line.
struct LineContribType {
  ContributionType* row;
  unsigned window_size;
  unsigned line_length;
};

// Progress in percent (0..50 for the horizontal pass, row by row; 50..100 for
// the vertical pass, column by column); answering 0 aborts the scale.
typedef char (*EngImageScaleProgressFunc)(signed char percent);

template <class FilterClass>
class C2PassScale {
 public:
  explicit C2PassScale(EngImageScaleProgressFunc progress_in = nullptr)
      : bytes_per_pixel(0), progress(progress_in), aborted(0) {}
  virtual ~C2PassScale() {}
  C2PassScale(const C2PassScale&) = delete;
  C2PassScale& operator=(const C2PassScale&) = delete;

  // Scales `src` (src_w x src_h pixels of bpp bytes, rows src_row_bytes apart)
  // into `dst` (dst_w x dst_h, rows dst_row_bytes apart); with `invert` the
  // destination rows are written bottom up. Answers `dst`, or null when the
  // scale was aborted or cannot be done (more than 4 bytes per pixel, sizes of
  // 0, rows shorter than their pixels, no memory).
  unsigned char* Scale(unsigned char* src, unsigned bpp, unsigned src_w, unsigned src_row_bytes, unsigned src_h,
                       unsigned char* dst, unsigned dst_w, unsigned dst_row_bytes, unsigned dst_h, char invert);

  // The weights of line_size destination indices from src_size source
  // indices at `scale` (destination / source); null without memory.
  LineContribType* CalcContributions(unsigned line_size, unsigned src_size, double scale);
  void FreeContributions(LineContribType* contrib);

  int bytes_per_pixel;
  EngImageScaleProgressFunc progress;
  char aborted;

 private:
  LineContribType* AllocContributions(unsigned line_length, unsigned window_size);
  void ScaleRow(const unsigned char* src, unsigned src_w, unsigned char* dst, unsigned dst_w,
                const LineContribType* contrib);
  void HorizScale(const unsigned char* src, unsigned src_w, unsigned src_row_bytes, unsigned src_h,
                  unsigned char* dst, unsigned dst_w, unsigned dst_row_bytes);
  void ScaleCol(const unsigned char* src, unsigned src_row_bytes, unsigned src_h, unsigned char* dst,
                unsigned dst_row_bytes, unsigned dst_h, unsigned x, const LineContribType* contrib, char invert);
  void VertScale(const unsigned char* src, unsigned src_w, unsigned src_row_bytes, unsigned src_h,
                 unsigned char* dst, unsigned dst_row_bytes, unsigned dst_h, char invert);

  FilterClass filter;
};

#endif
