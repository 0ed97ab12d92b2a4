// The two-pass scaler. Only the bilinear filter is used, so the template is
// instantiated here for it.
#include "EngImageScale.h"

#include <cmath>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"

// A LineContribType holds one weights array for each destination index, each with room for the
// worst case of window_size ints, so a shorter run leaves the tail of its array unused. A result
// goes back through FreeContributions.
template <class FilterClass>
LineContribType* C2PassScale<FilterClass>::AllocContributions(unsigned line_length, unsigned window_size) {
  LineContribType* res = static_cast<LineContribType*>(EngMalloc(sizeof(LineContribType), "AllocContributions", 0));
  if (!res) return nullptr;
  res->window_size = window_size;
  res->line_length = line_length;
  res->row = static_cast<ContributionType*>(
      EngMalloc(sizeof(ContributionType) * line_length, "AllocContributions", 1));
  if (!res->row) {
    EngFree(res, 0, "AllocContributions");
    return nullptr;
  }
  for (unsigned i = 0; i < line_length; i++) {
    res->row[i].weights = static_cast<int*>(EngMalloc(sizeof(int) * window_size, "AllocContributions", 1));
    if (!res->row[i].weights) {
      FreeContributions(res);
      return nullptr;
    }
  }
  return res;
}

// Works from the inside out, since the weights are reached only through the row array and that
// only through the struct. Null is accepted.
template <class FilterClass>
void C2PassScale<FilterClass>::FreeContributions(LineContribType* contrib) {
  if (!contrib) return;
  if (contrib->row) {
    for (unsigned i = 0; i < contrib->line_length; i++) EngFree(contrib->row[i].weights, 0, "FreeContributions");
    EngFree(contrib->row, 0, "FreeContributions");
  }
  EngFree(contrib, 0, "FreeContributions");
}

// Destination index i is centred on source position i / scale. Halving 4 pixels to 2 gives scale
// 0.5 and width 2: for i = 1 the centre is 2, source indices 1, 2 and 3 weigh 0.25, 0.5 and 0.25,
// and they are stored as 16383, 32767 and 16383. Scale must be above 0.
template <class FilterClass>
LineContribType* C2PassScale<FilterClass>::CalcContributions(unsigned line_size, unsigned src_size, double scale) {
  double width;
  double factor = 1.0;
  double filter_width = filter.GetWidth();
  // Shrinking stretches the filter by 1 / scale so that the pixels between two centres still
  // contribute; at width 1 a shrink to a quarter would skip some. Enlarging keeps the plain width
  // and blends at most two neighbours.
  if (scale < 1.0) {
    width = filter_width / scale;
    factor = scale;
  } else {
    width = filter_width;
  }
  // Room for the indices from floor(center - width) to ceil(center + width): width 2 gives 6, and
  // a centre of 2.5 would span 0 to 5, exactly 6.
  unsigned window_size = 2 * static_cast<unsigned>(ceil(width)) + 2;
  LineContribType* res = AllocContributions(line_size, window_size);
  if (!res) return nullptr;
  double* real = static_cast<double*>(EngMalloc(sizeof(double) * window_size, "CalcContributions", 1));
  if (!real) {
    FreeContributions(res);
    return nullptr;
  }
  for (unsigned i = 0; i < line_size; i++) {
    double center = static_cast<double>(i) / scale;
    int left = static_cast<int>(floor(center - width));
    // Indices off either end are dropped, and the division by total below makes up for their
    // weight. Enlarging 2 pixels to 4, index 3 has centre 1.5: only source 1 is in reach, with
    // 0.5, which becomes the full 65535.
    if (left < 0) left = 0;
    int right = static_cast<int>(ceil(center + width));
    if (right > static_cast<int>(src_size) - 1) right = static_cast<int>(src_size) - 1;
    if (right - left + 1 > static_cast<int>(window_size)) {
      if (left < static_cast<int>(src_size)) {
        left++;
      } else {
        right--;
      }
    }
    // The run of positive weights: zeros before it are skipped, the first
    // zero after it ends it.
    int first = left;
    int last = right;
    bool found = false;
    double total = 0.0;
    // Once a weight is found first stays put, so real fills from 0. Stopping at the next zero
    // suits a filter with a single peak like the tent; one with several positive lobes would lose
    // the later ones.
    for (int j = left; j <= right; j++) {
      double w = factor * filter.Filter(factor * (center - static_cast<double>(j)));
      if (w <= 0.0) {
        if (!found) {
          first = j + 1;
          continue;
        }
        last = j - 1;
        break;
      }
      found = true;
      real[j - first] = w;
      total += w;
    }
    ContributionType* c = &res->row[i];
    // Without a positive weight the index gets a run of one pixel with weight 0, so its
    // destination pixel comes out 0.
    if (!found) {
      DebugError("CalcContributions", "Internal Error (A)");
      c->left = left;
      c->right = left;
      c->weights[0] = 0;
      continue;
    }
    if (total < 0.0) DebugError("CalcContributions", "Internal Error (B)");
    c->left = first;
    c->right = last;
    for (int j = first; j <= last; j++) {
      double w = real[j - first];
      if (total > 0.0) w /= total;
      // Truncation keeps a run's sum within 65535, so 255 x 65535 = 16711425 stays under the
      // 16777215 limit in EngImageScaleBuildPixel.
      c->weights[j - first] = static_cast<int>(w * 65535.0);
    }
  }
  EngFree(real, 0, "CalcContributions");
  return res;
}

// One destination pixel: the weighted sum of its source pixels (the first at
// `first`, the next ones `stride` bytes apart), channel by channel, in 32-bit
// unsigned arithmetic.
static inline void EngImageScaleBuildPixel(const unsigned char* first, size_t stride, const int* weights, int count,
                                           int bpp, unsigned char* out) {
  for (int ch = 0; ch < bpp; ch++) {
    EngUInt32 sum = 0;
    const unsigned char* p = first + ch;
    for (int k = 0; k < count; k++, p += stride)
      sum += static_cast<EngUInt32>(*p) * static_cast<EngUInt32>(weights[k]);
    // The shift divides by 65536 while a full weight is 65535: a lone channel of 100 gives 6553500
    // >> 16 = 99. A sum beyond 24 bits would wrap in the byte cast, so it is held at 255.
    out[ch] = sum > 16777215u ? 255 : static_cast<unsigned char>(sum >> 16);
  }
}

template <class FilterClass>
void C2PassScale<FilterClass>::ScaleRow(const unsigned char* src, unsigned src_w, unsigned char* dst, unsigned dst_w,
                                        const LineContribType* contrib) {
  (void)src_w;
  for (unsigned x = 0; x < dst_w; x++) {
    const ContributionType* c = &contrib->row[x];
    EngImageScaleBuildPixel(src + static_cast<size_t>(c->left) * bytes_per_pixel, bytes_per_pixel, c->weights,
                            c->right - c->left + 1, bytes_per_pixel, dst + static_cast<size_t>(x) * bytes_per_pixel);
  }
}

// An image of the same size: its rows copied, in one block when the row
// lengths agree.
static void EngImageScaleCopyRows(const unsigned char* src, unsigned w, unsigned src_row_bytes, unsigned h,
                                  unsigned char* dst, unsigned dst_row_bytes, int bytes_per_pixel) {
  // The block copy takes the row padding along; the row by row copy leaves the destination's
  // padding as it was.
  if (src_row_bytes == dst_row_bytes) {
    memcpy(dst, src, static_cast<size_t>(src_row_bytes) * h);
  } else {
    size_t row = static_cast<size_t>(w) * bytes_per_pixel;
    for (unsigned y = 0; y < h; y++)
      memcpy(dst + static_cast<size_t>(y) * dst_row_bytes, src + static_cast<size_t>(y) * src_row_bytes, row);
  }
}

// The contributions depend only on the column, so one set serves all rows. Failure shows in
// aborted, which Scale must test before the next pass.
template <class FilterClass>
void C2PassScale<FilterClass>::HorizScale(const unsigned char* src, unsigned src_w, unsigned src_row_bytes,
                                          unsigned src_h, unsigned char* dst, unsigned dst_w, unsigned dst_row_bytes) {
  if (src_w == dst_w) {
    EngImageScaleCopyRows(src, src_w, src_row_bytes, src_h, dst, dst_row_bytes, bytes_per_pixel);
    return;
  }
  LineContribType* contrib = CalcContributions(dst_w, src_w, static_cast<double>(dst_w) / static_cast<double>(src_w));
  if (!contrib) {
    aborted = 1;
    return;
  }
  for (unsigned y = 0; y < src_h; y++) {
    // With 200 rows the last report is 50.0 x 199 / 200, cast to 49. Breaking instead of returning
    // still reaches FreeContributions.
    if (progress && !progress(static_cast<signed char>(50.0 * y / src_h))) {
      aborted = 1;
      break;
    }
    ScaleRow(src + static_cast<size_t>(y) * src_row_bytes, src_w, dst + static_cast<size_t>(y) * dst_row_bytes, dst_w,
             contrib);
  }
  FreeContributions(contrib);
}

template <class FilterClass>
void C2PassScale<FilterClass>::ScaleCol(const unsigned char* src, unsigned src_row_bytes, unsigned src_h,
                                        unsigned char* dst, unsigned dst_row_bytes, unsigned dst_h, unsigned x,
                                        const LineContribType* contrib, char invert) {
  (void)src_h;
  size_t column = static_cast<size_t>(x) * bytes_per_pixel;
  for (unsigned y = 0; y < dst_h; y++) {
    const ContributionType* c = &contrib->row[y];
    // Only the place of writing flips: with dst_h = 4, y = 0 goes to row 3, while its source rows
    // stay those of c.
    unsigned out_row = invert ? dst_h - 1 - y : y;
    EngImageScaleBuildPixel(src + static_cast<size_t>(c->left) * src_row_bytes + column, src_row_bytes, c->weights,
                            c->right - c->left + 1, bytes_per_pixel,
                            dst + static_cast<size_t>(out_row) * dst_row_bytes + column);
  }
}

template <class FilterClass>
void C2PassScale<FilterClass>::VertScale(const unsigned char* src, unsigned src_w, unsigned src_row_bytes,
                                         unsigned src_h, unsigned char* dst, unsigned dst_row_bytes, unsigned dst_h,
                                         char invert) {
  // The copy cannot flip, so an unchanged height with invert goes through the filter: each row
  // takes its one source row at weight 65535, which lowers every nonzero channel by 1.
  if (src_h == dst_h && !invert) {
    EngImageScaleCopyRows(src, src_w, src_row_bytes, src_h, dst, dst_row_bytes, bytes_per_pixel);
    return;
  }
  LineContribType* contrib = CalcContributions(dst_h, src_h, static_cast<double>(dst_h) / static_cast<double>(src_h));
  if (!contrib) {
    aborted = 1;
    return;
  }
  for (unsigned x = 0; x < src_w; x++) {
    if (progress && !progress(static_cast<signed char>(50.0 + 50.0 * x / src_w))) {
      aborted = 1;
      break;
    }
    ScaleCol(src, src_row_bytes, src_h, dst, dst_row_bytes, dst_h, x, contrib, invert);
  }
  FreeContributions(contrib);
}

// The passes share bytes_per_pixel and aborted through the object, so it can run one Scale at a
// time, and the progress function must not start another on it.
template <class FilterClass>
unsigned char* C2PassScale<FilterClass>::Scale(unsigned char* src, unsigned bpp, unsigned src_w,
                                               unsigned src_row_bytes, unsigned src_h, unsigned char* dst,
                                               unsigned dst_w, unsigned dst_row_bytes, unsigned dst_h, char invert) {
  // Cleared here so that an object can be used again after an aborted scale.
  aborted = 0;
  if (bpp >= 5) {
    // Pixels are built channel by channel from at most four bytes.
    DebugError("Scale", "size of pixel is too big");
    return nullptr;
  }
  // Rows may be longer than their pixels: 5 pixels of 3 bytes need 15, so a row of 16 passes.
  if (!src || !dst || bpp == 0 || src_w == 0 || src_h == 0 || dst_w == 0 || dst_h == 0 ||
      static_cast<size_t>(src_row_bytes) < static_cast<size_t>(src_w) * bpp ||
      static_cast<size_t>(dst_row_bytes) < static_cast<size_t>(dst_w) * bpp) {
    DebugError("Scale", "Invalid parameters");
    return nullptr;
  }
  bytes_per_pixel = static_cast<int>(bpp);
  // Destination width by source height: scaling 100 x 50 to 20 x 10 needs 50 rows of 20 pixels.
  // Its rows are as long as those of dst, so an unchanged height becomes a single block copy.
  unsigned char* temp =
      static_cast<unsigned char*>(EngMalloc(static_cast<size_t>(dst_row_bytes) * src_h, "Scale", 0));
  if (!temp) {
    DebugStandardError("Scale", 'OMEM');
    return nullptr;
  }
  // This pass writes only temp, so src has been read completely before VertScale first writes to
  // dst.
  HorizScale(src, src_w, src_row_bytes, src_h, temp, dst_w, dst_row_bytes);
  if (!aborted) VertScale(temp, dst_w, dst_row_bytes, src_h, dst, dst_row_bytes, dst_h, invert);
  EngFree(temp, 0, "Scale");
  // After an abort in the vertical pass dst keeps the columns done so far, although the answer is
  // null.
  return aborted ? nullptr : dst;
}

// The member bodies are defined in this .cpp, so another filter class needs its own line here or
// its callers will not link.
template class C2PassScale<CBilinearFilter>;
