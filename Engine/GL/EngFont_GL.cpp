// The OpenGL half of fonts: sheet textures (GL_ALPHA for one channel,
// GL_LUMINANCE_ALPHA for two), the letter quads drawn from client arrays, and
// the projection of the text-drawing state.
//
// The bookkeeping (pen, x-record, letter records) runs whatever the context;
// OpenGL itself is called only while the device is ready (eng_gl_3d_setup).
// After a drawing the texture binding is cleared and the client arrays are
// off; a drawing in the font's own colour puts the current colour back to
// white.
#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngWindow.h"

// ---- Sheets -------------------------------------------------------------------------

void EngFont::GenerateSheetTextures_GL() {
  // Creates one texture name per sheet in a single call. With no array, no sheets or no ready
  // context it returns without a report, and the entries of sheet_textures stay as they were.
  if (!sheet_textures || sheet_count <= 0 || !eng_gl_3d_setup) return;
  glGenTextures(sheet_count, sheet_textures);
}

// Uploads the one shared sheet_data buffer into the texture of the given sheet. A bad index or a
// missing buffer returns 0, but a context that is not ready returns 1: the caller carries on with
// its bookkeeping as if the upload had happened.
char EngFont::CopySheetDataToTexture_GL(int sheet) {
  if (!sheet_textures || !sheet_data || sheet < 0 || sheet >= sheet_count) return 0;
  if (!eng_gl_3d_setup) return 1;
  const GLenum format = two_channels ? GL_LUMINANCE_ALPHA : GL_ALPHA;
  EngUtilsGL_ErrorCheck(ENG_FUNC, "Pre Create Sheet", 1);
  glBindTexture(GL_TEXTURE_2D, sheet_textures[sheet]);
  EngUtilsGL_ErrorCheck(ENG_FUNC, "1", 1);
  // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without this line
  // the texture would be incomplete and sample as if no texture were there.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  EngUtilsGL_ErrorCheck(ENG_FUNC, "2", 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), sheet_size, sheet_size, 0, format, GL_UNSIGNED_BYTE,
               sheet_data);
  EngUtilsGL_ErrorCheck(ENG_FUNC, "3", 1);
  glBindTexture(GL_TEXTURE_2D, 0);
  EngUtilsGL_ErrorCheck(ENG_FUNC, "Post Create Sheet", 1);
  return 1;
}

// Packs one rendered character cell into the sheet in memory, then records where it sits and how
// to draw it. The pixels reach OpenGL only through CopySheetDataToTexture_GL.
char EngFont::CreateTextureFromData_GL(int c, const unsigned char* cell, int w, int h, float left, float bottom,
                                       float advance) {
  if (eng_main_device_type != ENG_DEVICE_TYPE_GL || !sheet_textures) return 0;
  if (!sheet_data) {
    DebugErrorAlt(ENG_FUNC, "Sheet data not created");
    return 0;
  }
  int x = 0, y = 0;
  if (!AllocSheetPart(1, &pack_sheets, &pack_x, &pack_y, &pack_row_height, w, h, &x, &y)) return 0;
  const int ch = two_channels ? 2 : 1;
  const size_t row_bytes = static_cast<size_t>(w) * ch;
  for (int row = 0; row < h; row++) {
    // Copies row by row, since a sheet row is longer than a cell row. With two channels, a 256
    // wide sheet and a cell at x 10, y 3, the first row lands at byte (3 * 256 + 10) * 2 = 1556.
    memcpy(sheet_data + (static_cast<size_t>(y + row) * sheet_size + x) * ch, cell + row * row_bytes, row_bytes);
  }
  // This test comes after the copy, so a code outside the range still uses up its place on the
  // sheet but gets no record.
  if (c < 0 || c >= char_count) return 0;
  sheet_of_char[c] = pack_sheets - 1;
  if (!letters) {
    DebugErrorAlt(ENG_FUNC, "letter draw list not setup");
    return 0;
  }
  const float s = static_cast<float>(sheet_size);
  // Widens the texture rectangle by half the border on each side, in sheet units. A border of 2 on
  // a 256 wide sheet gives 1/256, one texel.
  const float d = static_cast<float>(effects.border) * 0.5f / s;
  EngFontLetterInfo& l = letters[c];
  l.sheet = static_cast<EngUInt8>(pack_sheets - 1);
  l.left = left;
  l.bottom = bottom;
  l.advance = advance;
  l.tex_left = static_cast<float>(x) / s - d;
  l.tex_top = static_cast<float>(y) / s - d;
  l.tex_right = static_cast<float>(x + w) / s + d;
  l.tex_bottom = static_cast<float>(y + h) / s + d;
  l.quad_width = static_cast<float>(w) * create_x_scale;
  l.quad_height = static_cast<float>(h) * create_y_scale;
  // DrawLetter_GL skips every record without this flag, so it is set once all the other values are
  // in place.
  l.valid = 1;
  return 1;
}

// The names can be deleted only while the context is ready, but the arrays are freed in either
// case. Both pointers are cleared, which makes a second call harmless.
void EngFont::Destroy_GL() {
  if (sheet_textures && sheet_count > 0 && eng_gl_3d_setup) glDeleteTextures(sheet_count, sheet_textures);
  free(sheet_textures);
  sheet_textures = nullptr;
  free(letters);
  letters = nullptr;
}

// ---- Drawing --------------------------------------------------------------------------

void EngFont::DrawLetter_GL(unsigned char c, char gl) {
  if (!letters || c >= char_count) return;
  const EngFontLetterInfo& l = letters[c];
  if (!l.valid || l.sheet >= sheet_count) return;
  // The strip runs bottom left, bottom right, top left, top right. Elements 0, 1, 3 and 4 are not
  // written here and must already hold the quad's origin. DrawStringPart_GL has pointed OpenGL at
  // these arrays, so writing them in place is enough for the next draw.
  quad_vertices[2] = l.quad_width;
  quad_vertices[5] = l.quad_height;
  quad_vertices[6] = l.quad_width;
  quad_vertices[7] = l.quad_height;
  quad_texcoords[0] = l.tex_left;
  quad_texcoords[1] = l.tex_bottom;
  quad_texcoords[2] = l.tex_right;
  quad_texcoords[3] = l.tex_bottom;
  quad_texcoords[4] = l.tex_left;
  quad_texcoords[5] = l.tex_top;
  quad_texcoords[6] = l.tex_right;
  quad_texcoords[7] = l.tex_top;
  if (!gl) return;
  glBindTexture(GL_TEXTURE_2D, sheet_textures[l.sheet]);
  glTranslatef(l.left, l.bottom, 0.0f);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // Undoes the bottom offset and leaves the matrix moved on by exactly the advance. With left 2,
  // bottom -3 and advance 10 the two moves are (2, -3) and (8, 3), together (10, 0).
  glTranslatef(l.advance - l.left, -l.bottom, 0.0f);
}

float EngFont::DrawStringPart_GL(float x, float y, const char* text, int count, float x_limit) {
  const char gl = eng_gl_3d_setup;
  const size_t length = strlen(text);
  int n = static_cast<int>(length > 0x7fffffff ? 0x7fffffff : length);
  // A count of zero or less means the whole string.
  if (count > 0 && count < n) n = count;
  float t;
  // Turns a y measured downwards into OpenGL's upward one. In the 480 high layout y 100 becomes
  // 380; any setting other than 0 or 1 only changes the sign.
  if (eng_font_using_ratio == 1) {
    t = 480.0f - y;
  } else if (eng_font_using_ratio == 0) {
    t = static_cast<float>(eng_main_window_height) - y;
  } else {
    t = -y;
  }
  // The scale actually drawn: a scale with a zero component is off.
  const float sx = scaling_on ? scale_x : 1.0f;
  if (gl) {
    glPushMatrix();
    glTranslatef(x, t, 0.0f);
    if (scaling_on) glScalef(scale_x, scale_y, 1.0f);
    if (colour_set) glColor4f(colour.r, colour.g, colour.b, colour.a);
  }
  float p = x;
  if (letters) {
    if (gl) {
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glVertexPointer(2, GL_FLOAT, 0, quad_vertices);
      glTexCoordPointer(2, GL_FLOAT, 0, quad_texcoords);
    }
    const unsigned char* u = reinterpret_cast<const unsigned char*>(text);
    for (int i = 0; i < n; i++) {
      const unsigned char c = u[i];
      // A code beyond the font's range has no record and no advance.
      const float advance = (c < char_count) ? letters[c].advance : 0.0f;
      const float next = p + advance * sx;
      // A letter whose end would reach the limit is left out without moving the pen, and the loop
      // goes on, so a narrower one may still fit. With limit 100 and pen 90, an advance of 12 is
      // skipped and a following 6 is drawn.
      if (x_limit > 0.0f && next >= x_limit) continue;
      if (x_start_on && p < x_start) {
        // The matrix already carries the scale, so the move uses the plain advance while p uses
        // the scaled one.
        if (gl) glTranslatef(advance, 0.0f, 0.0f);
      } else {
        DrawLetter_GL(c, gl);
      }
      if (i == record_char) recorded_x = p;
      p = next;
    }
    if (gl) {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisableClientState(GL_VERTEX_ARRAY);
    }
    // An index equal to the length records the pen after the last letter, the place for a caret at
    // the end.
    if (record_char == n) recorded_x = p;
  }
  if (gl) {
    glBindTexture(GL_TEXTURE_2D, 0);
    if (colour_set) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
  }
  return p;
}

// ---- The text-drawing state's projection -----------------------------------------------

void EngFontPrepareProjection_GL(char mode) {
  if (!eng_main_device || !eng_gl_3d_setup) return;
  EngMatrix* projection = eng_main_device->GetProjectionMatrix();
  if (!projection) return;
  // There is one saved matrix, so a second prepare before the restore would overwrite the
  // projection to go back to.
  ef_save_proj_mat_gl = *projection;
  EngMatrix ortho;
  if (mode == 1) {
    ortho.SetOrthoMatrix(0.0f, 640.0f, 0.0f, 480.0f, -1.0f, 1.0f);
  } else {
    ortho.SetOrthoMatrix(0.0f, static_cast<float>(eng_main_window_width), 0.0f,
                         static_cast<float>(eng_main_window_height), -1.0f, 1.0f);
  }
  projection->SetOrientationMatrix();
  projection->PreMultiplyByMatrix(&ortho);
  eng_main_device->SetProjectionMatrixToCurrent();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void EngFontRestoreProjection_GL(char mode) {
  if (!eng_main_device || !eng_gl_3d_setup) return;
  // Mode 2 leaves the projection and the matrix stack alone and resets only the colour. With any
  // other mode the pop must match a push made by EngFontPrepareProjection_GL.
  if (mode != 2) {
    eng_main_device->SetProjectionMatrixToMatrix(&ef_save_proj_mat_gl);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
