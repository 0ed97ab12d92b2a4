// The OpenGL half of dimming: a black quad with a colour array spanning all
// of normalised device coordinates, so it darkens exactly the current
// viewport whatever the caller's matrices; blending and 2D mode are put back
// as they were.
#include <GL/glew.h>

#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngDim.h"

char eng_gl_dim_on = 0;
float eng_gl_dim_level = 1.0f;

void EngDimDarkenScreen_GL(float darkness) {
  EngDevice* device = eng_main_device;
  if (!device) return;
  char entered_2d = device->PrepareFor2DIfNeeded(1);
  char blending_on = 0;
  int src = 0, dest = 0;
  device->GetBlendingState(&blending_on, &src, &dest);
  device->EnableBlendingType(0);

  const GLfloat vertices[12] = {-1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};
  const GLfloat colours[16] = {0, 0, 0, darkness, 0, 0, 0, darkness, 0, 0, 0, darkness, 0, 0, 0, darkness};
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glColorPointer(4, GL_FLOAT, 0, colours);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);

  device->SetBlendingState(blending_on, src, dest);
  if (entered_2d) device->RestoreAfter2D();
}

void EngDimSetLevel_GL(float level) {
  eng_gl_dim_on = 1;
  eng_gl_dim_level = level;
}

float EngDimGetLevel_GL() { return eng_gl_dim_level; }

void EngDimTurnOff_GL() { eng_gl_dim_on = 0; }

char EngDimIsOn_GL() { return eng_gl_dim_on; }

void EngDimDo_GL() {
  if (eng_gl_dim_on) EngDimDarkenScreen(1.0f - eng_gl_dim_level);
}

void EngDimDeleteGraphics_GL() {}
