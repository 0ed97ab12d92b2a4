// The country flag atlases: 16 x 16 cells, cell n holding the flag of row
// n of the country table, stretched over the square cell (the game draws
// them about 4 : 3 again). The flags are rendered with librsvg from
// Debian's public-domain iso-flags-svg; England, Northern Ireland and the
// Netherlands Antilles, which the package lacks (its gb.svg is the Union
// flag, used for the "UK" cell), are drawn here.
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "AssetGen.h"

namespace ag {

namespace {

// The country table's codes, row by row.
const char* const kCodes =
    "AF AL DZ AS AD AO AI AQ AG AR AM AW AU AT AZ BS BH BD BB BY BE BZ BJ BM BT BO BA BW BR BN BG BF BI KH CM CA "
    "CV KY CF TD CL CN CO KM CG CD CK CR CI HR CU CY CZ DK DJ DM DO EC EG SV GB GQ ER EE ET FJ FI FR GA GM GE DE "
    "GH GI GR GL GD GP GU GT GN GW GY HT HN HK HU IS IN ID IR IQ IE IM IL IT JM JP JO KZ KE KI KP KR KW KG LA LV "
    "LB LS LR LY LI LT LU MO MK MG MW MY MV ML MT MH MQ MR MU MX FM MD MC MN ME MS MA MZ MM NA NR NP NL AN NC NZ "
    "NI NE NG G2 NO OM PK PW PS PA PG PY PE PH PL PT PR QA RE RO RU RW KN LC VC WS SM ST SA G3 SN RS SC SL SG SK "
    "SI SB SO ZA ES LK SD SR SZ SE CH SY TW TJ TZ TH TL TG TO TT TN TR TM TC TV UG UA AE US UY UZ VU VA VE VN VG "
    "VI G4 EH YE ZM ZW";

constexpr int kRenderSize = 128;  // each flag is drawn this size, then reduced
constexpr int kUkCell = 223;
constexpr int kNewCaledoniaRow = 142;

std::vector<std::string> Codes() {
  std::vector<std::string> codes;
  std::istringstream in(kCodes);
  std::string c;
  while (in >> c) codes.push_back(c);
  return codes;
}

// The SVG text without its <text> elements: the few flags that have them
// would need the system's fonts, and at these sizes the words cannot be
// read anyway.
std::string WithoutTexts(std::string svg) {
  size_t at;
  while ((at = svg.find("<text")) != std::string::npos) {
    size_t end = svg.find("</text>", at);
    size_t self = svg.find("/>", at);
    size_t close = svg.find('>', at);
    if (close != std::string::npos && self == close - 1) {
      svg.erase(at, close + 1 - at);
    } else if (end != std::string::npos) {
      svg.erase(at, end + 7 - at);
    } else {
      break;
    }
  }
  return svg;
}

// Renders an SVG flag stretched over a square of kRenderSize.
bool RenderSvg(const std::string& file, Image* out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  std::string svg = WithoutTexts(s.str());
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  bool ok = true;
  *out = Draw(kRenderSize, kRenderSize, [&](cairo_t* cr) {
    // A 4 : 3 viewport, stretched to the square.
    cairo_scale(cr, 1.0, 4.0 / 3.0);
    RsvgRectangle viewport = {0, 0, double(kRenderSize), kRenderSize * 0.75};
    GError* e = nullptr;
    if (!rsvg_handle_render_document(handle, cr, &viewport, &e)) {
      ok = false;
      if (e) g_error_free(e);
    }
  });
  g_object_unref(handle);
  return ok;
}

// The flags drawn here, in a 640 x 480 design stretched to the square.
Image DrawnFlag(const std::string& code) {
  return Draw(kRenderSize, kRenderSize, [&](cairo_t* cr) {
    cairo_scale(cr, kRenderSize / 640.0, kRenderSize / 480.0);
    const double red[3] = {0.80, 0.07, 0.14}, blue[3] = {0.0, 0.17, 0.50};
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (code == "GB") {
      // England: a red cross on white.
      cairo_set_source_rgb(cr, red[0], red[1], red[2]);
      cairo_rectangle(cr, 0, 192, 640, 96);
      cairo_rectangle(cr, 272, 0, 96, 480);
      cairo_fill(cr);
    } else if (code == "G2") {
      // Northern Ireland: a red saltire on white.
      cairo_set_source_rgb(cr, red[0], red[1], red[2]);
      cairo_set_line_width(cr, 72);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 640, 480);
      cairo_move_to(cr, 640, 0);
      cairo_line_to(cr, 0, 480);
      cairo_stroke(cr);
    } else if (code == "AN") {
      // Netherlands Antilles: white, a red upright stripe, a blue band
      // across with five white stars.
      cairo_set_source_rgb(cr, red[0], red[1], red[2]);
      cairo_rectangle(cr, 272, 0, 96, 480);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, blue[0], blue[1], blue[2]);
      cairo_rectangle(cr, 0, 180, 640, 120);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      const double stars[5][2] = {{250, 215}, {390, 215}, {215, 262}, {425, 262}, {320, 275}};
      for (const auto& st : stars) Star(cr, st[0], st[1], 22, 9, 5, 0);
      cairo_fill(cr);
    }
  });
}

// Reduces a rendered flag to a cell and finishes it: softly rounded
// corners, a thin dark edge and a faint sheen from the upper left, so that
// white flags read on light backgrounds.
Image Finish(const Image& flag, int cell) {
  Image img = Resize(flag, cell, cell);
  // Some drawings leave hairline gaps where their shapes meet: every pixel
  // takes its own colour at full strength (white where nothing is drawn).
  for (int y = 0; y < cell; y++)
    for (int x = 0; x < cell; x++) {
      float* p = img.At(x, y);
      if (p[3] > 0.f) {
        for (int c = 0; c < 3; c++) p[c] /= p[3];
      } else {
        p[0] = p[1] = p[2] = 1.f;
      }
      p[3] = 1.f;
    }
  float k = cell / 64.f;
  Mask shape = PathMask(cell, cell, [&](cairo_t* cr) { RoundedRect(cr, 0.5 * k, 0.5 * k, cell - k, cell - k, 3 * k); });
  Mask inner = PathMask(cell, cell, [&](cairo_t* cr) {
    RoundedRect(cr, 1.7 * k, 1.7 * k, cell - 3.4 * k, cell - 3.4 * k, 2 * k);
  });
  for (int y = 0; y < cell; y++)
    for (int x = 0; x < cell; x++) {
      float* p = img.At(x, y);
      float sheen = 1.04f - 0.08f * (x + y) / (2.f * cell);
      float edge = 1.f - 0.3f * (shape.At(x, y) - inner.At(x, y));
      float a = shape.At(x, y);
      for (int c = 0; c < 3; c++) p[c] = std::min(p[3], p[c] * sheen * edge) * a;
      p[3] *= a;
    }
  return img;
}

}  // namespace

void MakeFlags(Context& ctx) {
  bool small = ctx.Wanted("CountryFlags512.png"), large = ctx.Wanted("CountryFlags1024.png");
  if (!small && !large) return;
  std::vector<std::string> codes = Codes();
  Image atlas512(512, 512), atlas1024(1024, 1024);
  bool ok = codes.size() == 222;
  auto place = [&](int n, const Image& flag) {
    Over(atlas512, Finish(flag, 32), (n % 16) * 32, (n / 16) * 32);
    Over(atlas1024, Finish(flag, 64), (n % 16) * 64, (n / 16) * 64);
  };
  auto svg = [&](const std::string& name, Image* out) {
    if (RenderSvg(ctx.flags_dir + "/" + name, out)) return true;
    fprintf(stderr, "assetgen: could not render %s/%s\n", ctx.flags_dir.c_str(), name.c_str());
    return false;
  };
  for (int n = 0; n < int(codes.size()); n++) {
    const std::string& code = codes[n];
    if (n == kNewCaledoniaRow) continue;  // drawn with the flag of France
    Image flag;
    if (code == "GB" || code == "G2" || code == "AN") {
      flag = DrawnFlag(code);
    } else {
      std::string name = code == "G3" ? "_scotland.svg" : code == "G4" ? "_wales.svg" : "";
      if (name.empty()) {
        name = code + ".svg";
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      }
      if (!svg(name, &flag)) {
        ok = false;
        continue;
      }
    }
    place(n, flag);
  }
  Image uk;
  if (svg("gb.svg", &uk))
    place(kUkCell, uk);
  else
    ok = false;
  const char* making =
      "country flags, 16 x 16 cells (cell n = country row n, 223 = UK): iso-flags-svg (public domain) rendered "
      "with librsvg; England, Northern Ireland and the Netherlands Antilles drawn with cairo";
  if (small) ctx.Made("CountryFlags512.png", making, ok && WritePng(ctx.Path("CountryFlags512.png"), atlas512, true));
  if (large)
    ctx.Made("CountryFlags1024.png", making, ok && WritePng(ctx.Path("CountryFlags1024.png"), atlas1024, true));
}

}  // namespace ag
