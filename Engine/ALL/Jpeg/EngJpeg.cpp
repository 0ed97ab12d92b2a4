// The JPEG reader on libjpeg-turbo. libjpeg's errors come to an error manager
// of ours that jumps back to the reader, which then releases everything and
// fails the read; a file that ends before its image does (libjpeg only warns
// about that and fills the rest with grey) fails the same way.
#include "EngJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "EngDebug.h"
#include "EngImageLoader.h"
#include "EngMisc.h"

// ---- Error manager ----------------------------------------------------------------------

struct EngJpegErrorManager {
  // pub has to stay the first member: libjpeg only knows a jpeg_error_mgr pointer, and the
  // callbacks cast cinfo->err back to the whole struct.
  jpeg_error_mgr pub;
  // Filled by setjmp in the function that drives libjpeg. It must be set before the first libjpeg
  // call, because EngJpegErrorExit jumps to it without checking.
  jmp_buf jump;
  // Text of the fatal error, or of the early end of the file. The failure paths read it for the
  // log and the last result.
  char message[JMSG_LENGTH_MAX];
  // Set to 1 by EngJpegEmitMessage when the data runs out. libjpeg itself carries on after that
  // warning, so the decoder has to look at this flag.
  char premature_end;
};

// libjpeg requires that error_exit does not return to it. The message is formatted first, while
// cinfo still holds the error code and its parameters, and then control goes back to the setjmp of
// the running read.
static void EngJpegErrorExit(j_common_ptr cinfo) {
  EngJpegErrorManager* err = reinterpret_cast<EngJpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // The 1 becomes the second return value of setjmp, which sends the caller into its failure
  // branch.
  longjmp(err->jump, 1);
}

// Warnings arrive with level -1, trace messages with 0 or more. Of the warnings only JWRN_JPEG_EOF
// marks the read as failed; any other is just counted, and decoding goes on.
static void EngJpegEmitMessage(j_common_ptr cinfo, int level) {
  EngJpegErrorManager* err = reinterpret_cast<EngJpegErrorManager*>(cinfo->err);
  if (level >= 0) return;  // trace messages
  cinfo->err->num_warnings++;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    err->premature_end = 1;
    (*cinfo->err->format_message)(cinfo, err->message);
  }
}

// libjpeg's messages go to our log, never to the standard error stream.
static void EngJpegOutputMessage(j_common_ptr) {}

// Everything one read holds; on the heap so that nothing the jump back needs
// lives in a register.
struct EngJpegState {
  // cinfo.err points at err.pub in this same block, so the state must not be copied or moved once
  // EngJpegOpen has set it up.
  jpeg_decompress_struct cinfo;
  EngJpegErrorManager err;
  // 1 once jpeg_create_decompress has returned. An error raised inside that call leaves it 0, and
  // EngJpegClose then skips the destroy.
  char created;
  FILE* file;
  // Pixels to be handed to the caller, from EngMalloc. The state owns them until EngJpegDecode
  // takes the pointer out at the very end.
  unsigned char* buffer;
  // One decoded row of 3-byte pixels, from malloc; used only when an alpha channel is added.
  unsigned char* row;
};

// Static, so the text outlives the EngJpegState whose message it was copied from. The next failure
// overwrites it.
static char ej_last_result[JMSG_LENGTH_MAX + 64];

static void EngJpegSetLastResult(const char* text) {
  EngSafeStrcpy(ej_last_result, text ? text : "", sizeof(ej_last_result));
  EngImageLoaderSetLastResult(ej_last_result);
}

// Returns a state with the file open and the error callbacks in place, or null after logging why.
// The caller must call setjmp on err.jump before it uses cinfo, and must release the state with
// EngJpegClose.
static EngJpegState* EngJpegOpen(const char* func, const char* file) {
  // Zeroed memory makes a half-built state closable: created is 0 and the pointers are null until
  // each step succeeds.
  EngJpegState* st = static_cast<EngJpegState*>(calloc(1, sizeof(EngJpegState)));
  if (!st) {
    DebugStandardError(func, 'OMEM');
    return nullptr;
  }
  st->file = fopen(file, "rb");
  if (!st->file) {
    DebugErrorAlt(func, "Cannot open file %s", file);
    EngJpegSetLastResult("Cannot open file");
    free(st);
    return nullptr;
  }
  // jpeg_std_error fills in the whole table with the library's defaults, including an error_exit
  // that ends the process, so our three callbacks must be set after it.
  st->cinfo.err = jpeg_std_error(&st->err.pub);
  st->err.pub.error_exit = EngJpegErrorExit;
  st->err.pub.emit_message = EngJpegEmitMessage;
  st->err.pub.output_message = EngJpegOutputMessage;
  return st;
}

// Releases whatever the state has acquired so far, so every exit can use it. The pixel buffer goes
// back through EngFree to match EngMalloc, while row and the state itself come from the C heap.
static void EngJpegClose(EngJpegState* st, char free_buffer) {
  if (!st) return;
  if (st->created) jpeg_destroy_decompress(&st->cinfo);
  if (st->file) fclose(st->file);
  if (free_buffer && st->buffer) EngFree(st->buffer, 0, "EngJpeg");
  free(st->row);
  free(st);
}

// Sizes that any reader here accepts: both sides 1..ENG_IMAGE_MAX_SIDE and no
// more than ENG_IMAGE_MAX_PIXELS pixels.
static bool EngJpegSizeAcceptable(unsigned w, unsigned h) {
  // Zero is refused here as well, so the row and buffer sizes computed later are not zero through
  // an empty side.
  if (w == 0 || h == 0 || w > ENG_IMAGE_MAX_SIDE || h > ENG_IMAGE_MAX_SIDE) return false;
  // Both sides are widened before multiplying, so the product is formed in size_t and not in
  // unsigned.
  return static_cast<size_t>(w) * static_cast<size_t>(h) <= ENG_IMAGE_MAX_PIXELS;
}

// ---- Header ------------------------------------------------------------------------------

char EngJpegGetFileInfo(const char* file, unsigned* width, unsigned* height, unsigned* components) {
  // Reads no further than the header and allocates no pixels. The outputs are optional and are
  // written only after the header has been read, so a failed call leaves them as they were.
  if (!file) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  EngJpegState* st = EngJpegOpen(ENG_FUNC, file);
  if (!st) return 0;
  // setjmp returns 0 the first time and execution goes on below. If a later libjpeg call fails,
  // execution resumes here with a nonzero result and err.message filled in.
  if (setjmp(st->err.jump)) {
    DebugErrorAlt(ENG_FUNC, "Bad JPEG file <%s>: %s", file, st->err.message);
    EngJpegSetLastResult(st->err.message);
    EngJpegClose(st, 1);
    return 0;
  }
  // This call can already raise an error, so it has to come after setjmp.
  jpeg_create_decompress(&st->cinfo);
  st->created = 1;
  jpeg_stdio_src(&st->cinfo, st->file);
  jpeg_read_header(&st->cinfo, TRUE);
  if (width) *width = st->cinfo.image_width;
  if (height) *height = st->cinfo.image_height;
  if (components) *components = static_cast<unsigned>(st->cinfo.num_components);
  EngJpegClose(st, 1);
  return 1;
}

// ---- Decoding ----------------------------------------------------------------------------

// The whole read behind both public readers.
static unsigned char* EngJpegDecode(const char* func, const char* file, char with_alpha, char alpha_type,
                                    unsigned* width, unsigned* height) {
  // st is not changed after setjmp, so it still has its value after the jump back. Everything that
  // does change during the read sits behind it in the heap block.
  EngJpegState* st = EngJpegOpen(func, file);
  if (!st) return nullptr;
  if (setjmp(st->err.jump)) {
    DebugErrorAlt(func, "Bad JPEG file <%s>: %s", file, st->err.message);
    EngJpegSetLastResult(st->err.message);
    EngJpegClose(st, 1);
    return nullptr;
  }
  jpeg_create_decompress(&st->cinfo);
  st->created = 1;
  jpeg_stdio_src(&st->cinfo, st->file);
  jpeg_read_header(&st->cinfo, TRUE);
  unsigned w = st->cinfo.image_width, h = st->cinfo.image_height;
  // The sizes are stored before the checks below, so a caller can receive them even when the read
  // then fails.
  if (width) *width = w;
  if (height) *height = h;
  // A header may declare up to 65500 x 65500 pixels whatever the file holds:
  // refuse what no texture could take before allocating anything.
  if (!EngJpegSizeAcceptable(w, h)) {
    DebugErrorAlt(func, "Invalid JPEG size [%d,%d] in <%s>", static_cast<int>(w), static_cast<int>(h), file);
    EngJpegSetLastResult("Invalid JPEG size");
    EngJpegClose(st, 1);
    return nullptr;
  }
  // The alpha loop steps through 3 bytes per pixel, so files with 1 or 4 components are turned
  // away before decompression starts.
  if (with_alpha && st->cinfo.num_components != 3) {
    DebugErrorAlt(func, "Not supported (yet) for jpegs with %d components <%s>", st->cinfo.num_components, file);
    EngJpegSetLastResult("Not supported for this number of components");
    EngJpegClose(st, 1);
    return nullptr;
  }
  jpeg_start_decompress(&st->cinfo);
  // The output fields are valid only after jpeg_start_decompress, and the buffer is sized from
  // them.
  size_t out_w = st->cinfo.output_width;
  size_t out_h = st->cinfo.output_height;
  size_t comps = static_cast<size_t>(st->cinfo.output_components);
  size_t row_bytes = out_w * comps;
  size_t out_row_bytes = with_alpha ? out_w * 4 : row_bytes;
  // For a 100 x 50 picture with 3 components this is 50 * 300 = 15000 bytes, or 50 * 400 = 20000
  // with alpha.
  st->buffer = static_cast<unsigned char*>(EngMalloc(out_h * out_row_bytes, "EngJpegReadFileToBuffer", 0));
  if (!st->buffer) {
    DebugStandardError(func, 'OMEM');
    EngJpegSetLastResult("Out of memory");
    EngJpegClose(st, 1);
    return nullptr;
  }
  if (with_alpha) {
    st->row = static_cast<unsigned char*>(malloc(row_bytes));
    if (!st->row) {
      DebugStandardError(func, 'OMEM');
      EngJpegSetLastResult("Out of memory");
      EngJpegClose(st, 1);
      return nullptr;
    }
  }
  size_t lines = 0;
  while (st->cinfo.output_scanline < st->cinfo.output_height) {
    // Without alpha, libjpeg writes straight into the result at the current row. With alpha it
    // fills the scratch row, which is then widened from 3 to 4 bytes per pixel.
    JSAMPROW row = with_alpha ? st->row : st->buffer + lines * row_bytes;
    JDIMENSION got = jpeg_read_scanlines(&st->cinfo, &row, 1);
    if (got != 1) break;
    if (with_alpha) {
      unsigned char* out = st->buffer + lines * out_row_bytes;
      const unsigned char* in = st->row;
      for (size_t x = 0; x < out_w; x++, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        // The types 0, 2 and 9 give an opaque pixel and type 1 a fully transparent one. Any other
        // type is worked out from the three colour bytes.
        if (alpha_type == 0 || alpha_type == 2 || alpha_type == 9) {
          out[3] = 255;
        } else if (alpha_type == 1) {
          out[3] = 0;
        } else {
          out[3] = EngTexture_GetPixelAlphaFromBrightness(alpha_type, in[0], in[1], in[2]);
        }
      }
    }
    lines++;
  }
  // Only logged here. If rows are still missing, jpeg_finish_decompress raises an error and the
  // read fails through the jump.
  if (lines != out_h) {
    DebugErrorAlt(func, "Warning: Read %d lines not %d.", static_cast<int>(lines), static_cast<int>(out_h));
  }
  if (st->err.premature_end) {
    // The rest of the picture would be grey filler: not a picture to show.
    DebugErrorAlt(func, "Bad JPEG file <%s>: %s", file, st->err.message);
    EngJpegSetLastResult(st->err.message);
    EngJpegClose(st, 1);
    return nullptr;
  }
  // This can still jump to the failure branch, so the buffer stays in the state until it has
  // returned.
  jpeg_finish_decompress(&st->cinfo);
  unsigned char* result = st->buffer;
  // Ownership passes to the caller. The pointer is cleared and free_buffer is 0, so closing the
  // state leaves the pixels alone.
  st->buffer = nullptr;
  EngJpegClose(st, 0);
  return result;
}

unsigned char* EngJpegReadFileToBuffer(const char* file, unsigned* width, unsigned* height) {
  if (!file) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  // The alpha type of 0 is only a filler: it is not looked at when with_alpha is 0.
  return EngJpegDecode(ENG_FUNC, file, 0, 0, width, height);
}

unsigned char* EngJpegReadFileToBufferWithAlpha(const char* file, char alpha_type, unsigned* width,
                                                unsigned* height) {
  if (!file) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  return EngJpegDecode(ENG_FUNC, file, 1, alpha_type, width, height);
}

char EngJpegDoesFileHaveJpegExtension(const char* name) {
  if (!name) return 0;
  size_t len = strlen(name);
  // Also keeps name + len - 5 inside the string. The bare name ".jpg" has 4 characters and gives
  // 0, while "a.jpg" has 5 and gives 1.
  if (len < 5) return 0;
  if (EngAnsiStrnicmp(name + len - 4, ".jpg", 4) == 0) return 1;
  return EngAnsiStrnicmp(name + len - 5, ".jpeg", 5) == 0 ? 1 : 0;
}

// ---- The texture loader's JPEG path -------------------------------------------------------

unsigned char* EngTextureGL_JpegLoadTextureToData(const char* file, int force_channels, char alpha_type, int* width,
                                                  int* height, int* channels) {
  if (!file) return nullptr;
  // 0 passes this test and means the file's own component count. A forced count of 2 is refused
  // outright.
  if (force_channels < 0 || force_channels > 4 || force_channels == 2) {
    DebugErrorAlt(ENG_FUNC, "Force channels %d not supported <%s>", force_channels, file);
    EngJpegSetLastResult("Force channels not supported");
    return nullptr;
  }
  unsigned w = 0, h = 0, comps = 0;
  // The file is opened twice, first for the header and then for the pixels. The component count
  // from this first pass decides which reader to use.
  if (!EngJpegGetFileInfo(file, &w, &h, &comps)) return nullptr;
  if (!EngJpegSizeAcceptable(w, h)) {
    DebugErrorAlt(ENG_FUNC, "Invalid JPEG size [%d,%d] in <%s>", static_cast<int>(w), static_cast<int>(h), file);
    EngJpegSetLastResult("Invalid JPEG size");
    return nullptr;
  }
  // With 3 components in the file, force_channels 0 or 3 gives a plain read and 4 adds alpha. With
  // 1 component, 0 or 1 works and 3 or 4 ends in the conversion error below.
  int target = force_channels ? force_channels : static_cast<int>(comps);
  unsigned char* data = nullptr;
  if (target == static_cast<int>(comps)) {
    data = EngJpegReadFileToBuffer(file, nullptr, nullptr);
    if (!data) {
      DebugErrorAlt(ENG_FUNC, "Could not read picture <%s>", file);
      return nullptr;
    }
  } else if (comps == 3 && target == 4) {
    data = EngJpegReadFileToBufferWithAlpha(file, alpha_type, nullptr, nullptr);
    if (!data) {
      DebugErrorAlt(ENG_FUNC, "Could not read picture [fc: %d] <%s>", force_channels, file);
      return nullptr;
    }
  } else {
    DebugErrorAlt(ENG_FUNC, "Converting channels not supported for [ %d to %d ] <%s>", static_cast<int>(comps), target,
                  file);
    EngJpegSetLastResult("Converting channels not supported");
    return nullptr;
  }
  // Reached only with pixels in hand, so the outputs stay untouched on every failure. The caller
  // owns the returned block.
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  if (channels) *channels = target;
  return data;
}
