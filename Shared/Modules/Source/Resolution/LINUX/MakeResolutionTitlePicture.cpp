// Build tool: draws the start-up dialog's title picture, a row of glossy
// coloured balls behind the game's name, and writes it as PNG.
//   make_resolution_title_picture <output.png> [title]
#include <cairo.h>

#include <cmath>
#include <cstdio>

static const int kWidth = 420;
static const int kHeight = 110;

struct Colour {
  double r, g, b;
};

// A disc of `grey` fading from `alpha` at its centre to nothing at its rim.
static void FillFadingDisc(cairo_t* cr, double x, double y, double radius, double grey, double alpha) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  cairo_pattern_add_color_stop_rgba(glow, 0, grey, grey, grey, alpha);
  cairo_pattern_add_color_stop_rgba(glow, 1, grey, grey, grey, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

// A ball lit from the upper left: a radial gradient from a near-white
// highlight through the colour to a darker rim, with a soft shadow below.
static void DrawBall(cairo_t* cr, double x, double y, double radius, Colour c) {
  cairo_save(cr);
  FillFadingDisc(cr, x + radius * 0.15, y + radius * 0.9, radius, 0, 0.35);

  cairo_pattern_t* body = cairo_pattern_create_radial(x - radius * 0.35, y - radius * 0.4, radius * 0.05, x, y, radius);
  cairo_pattern_add_color_stop_rgb(body, 0, 0.5 + c.r * 0.5, 0.5 + c.g * 0.5, 0.5 + c.b * 0.5);
  cairo_pattern_add_color_stop_rgb(body, 0.45, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(body, 1, c.r * 0.35, c.g * 0.35, c.b * 0.35);
  cairo_set_source(cr, body);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  // The highlight.
  FillFadingDisc(cr, x - radius * 0.35, y - radius * 0.45, radius * 0.45, 1, 0.85);
  cairo_restore(cr);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s <output.png> [title]\n", argv[0]);
    return 2;
  }
  const char* title = argc > 2 ? argv[2] : "Quobe!";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);

  // Night-blue background with rounded corners.
  cairo_pattern_t* back = cairo_pattern_create_linear(0, 0, 0, kHeight);
  cairo_pattern_add_color_stop_rgb(back, 0, 0.10, 0.16, 0.36);
  cairo_pattern_add_color_stop_rgb(back, 1, 0.03, 0.05, 0.14);
  const double corner = 14;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kWidth - corner, corner, corner, -M_PI / 2, 0);
  cairo_arc(cr, kWidth - corner, kHeight - corner, corner, 0, M_PI / 2);
  cairo_arc(cr, corner, kHeight - corner, corner, M_PI / 2, M_PI);
  cairo_arc(cr, corner, corner, corner, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_set_source(cr, back);
  cairo_fill(cr);
  cairo_pattern_destroy(back);

  // Balls on both sides of the name, in a gentle arc.
  const Colour colours[] = {{0.90, 0.15, 0.15}, {0.98, 0.70, 0.10}, {0.20, 0.75, 0.25},
                            {0.15, 0.45, 0.95}, {0.65, 0.25, 0.85}, {0.10, 0.80, 0.80}};
  const int per_side = 3;
  for (int side = 0; side < 2; side++) {
    for (int i = 0; i < per_side; i++) {
      double t = (i + 0.5) / per_side;
      double x = side == 0 ? 18 + t * 80 : kWidth - 18 - t * 80;
      double y = kHeight * 0.5 + std::sin(t * M_PI) * -14 + 8;
      double radius = 13 + 3 * std::sin(t * M_PI);
      DrawBall(cr, x, y, radius, colours[(side * per_side + i) % 6]);
    }
  }

  // The name: bold, outlined, with a warm gradient.
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 54);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, title, &extents);
  double tx = (kWidth - extents.width) / 2 - extents.x_bearing;
  double ty = (kHeight - extents.height) / 2 - extents.y_bearing;
  cairo_move_to(cr, tx + 3, ty + 3);
  cairo_text_path(cr, title);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, title);
  cairo_pattern_t* letters = cairo_pattern_create_linear(0, ty + extents.y_bearing, 0, ty);
  cairo_pattern_add_color_stop_rgb(letters, 0, 1.0, 0.95, 0.55);
  cairo_pattern_add_color_stop_rgb(letters, 1, 0.98, 0.55, 0.10);
  cairo_set_source(cr, letters);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(letters);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.35, 0.12, 0.02);
  cairo_stroke(cr);

  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    fprintf(stderr, "Could not write %s: %s\n", argv[1], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
