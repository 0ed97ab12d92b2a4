// The OpenGL draw of a particle system: fixed function with client arrays,
// one triangle strip of four vertices per live particle in its own colour.
// Leaves texture 0 bound, the client arrays off and the colour white.
#include <GL/glew.h>

#include "EngMatrix.h"
#include "EngParticles.h"
#include "EngTexture.h"

void EngParticles::RenderParticles_GL() {
  // Texture coordinates of every square; the bottom edge stops at 0.99.
  static const GLfloat kTexCoords[8] = {0.0f, 0.0f, 0.0f, 0.99f, 1.0f, 0.0f, 1.0f, 0.99f};
  GLfloat vertices[12];

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  EngTexture* texture = parms.texture;
  if (texture) texture->BindTexture_GL();
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, kTexCoords);

  const char premultiply = parms.blend_mode == 1;
  const char coloured = parms.coloured ? 1 : 0;
  const char turn = parms.turn_active ? 1 : 0;
  for (int i = 0; i < max_particles; i++) {
    EngParticle& p = particles[i];
    float alpha = p.fading_in ? p.fade_in_alpha : p.alpha;
    p.colour.a = alpha;
    p.plain_colour.a = alpha;
    if (!(p.age > -1.0f)) continue;

    if (premultiply) {
      glColor4f(p.colour.r * alpha, p.colour.g * alpha, p.colour.b * alpha, alpha);
    } else if (coloured) {
      glColor4f(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
    } else {
      glColor4f(p.plain_colour.r, p.plain_colour.g, p.plain_colour.b, p.plain_colour.a);
    }

    // Corners: top left, bottom left, top right, bottom right.
    const float h = p.size * 0.5f;
    const float dx[4] = {-h, -h, h, h};
    const float dy[4] = {h, -h, h, -h};
    if (turn) {
      EngMatrix m;
      m.SetRotationXYZMatrix(p.turn_speed.x * p.age, p.turn_speed.y * p.age, p.turn_speed.z * p.age);
      for (int c = 0; c < 4; c++) {
        Vector3d corner = {dx[c], dy[c], 0.0f};
        m.TransformVectorByMatrix(&corner);
        vertices[c * 3 + 0] = p.position.x + corner.x;
        vertices[c * 3 + 1] = p.position.y + corner.y;
        vertices[c * 3 + 2] = p.position.z + corner.z;
      }
    } else {
      for (int c = 0; c < 4; c++) {
        vertices[c * 3 + 0] = p.position.x + dx[c];
        vertices[c * 3 + 1] = p.position.y + dy[c];
        vertices[c * 3 + 2] = p.position.z;
      }
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  if (texture) texture->UnbindTexture_GL();
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
