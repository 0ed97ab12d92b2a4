#include "Balls.h"

#include <algorithm>
#include <cmath>

namespace ag {

const RGB kBallColours[13] = {
    {1.0f, 0.6957f, 0.5957f}, {0.8618f, 0.5551f, 1.0f}, {0.8863f, 0.9294f, 1.0f}, {1.0f, 0.24f, 0.0f},
    {0.2788f, 1.0f, 0.15f},   {0.45f, 0.55f, 1.0f},     {1.0f, 1.0f, 0.11f},      {0.1569f, 0.8078f, 1.0f},
    {0.83f, 0.66f, 1.0f},     {0.9f, 1.0f, 0.81f},      {1.0f, 0.3f, 1.0f},       {1.0f, 1.0f, 0.0f},
    {0.5f, 0.5f, 0.5f},
};

double RollAngle(int frame) { return (frame + 0.5) * M_PI / kRollFrames; }

namespace {

constexpr int kSuper = 3;      // samples per pixel along each axis, spheres
constexpr int kMaskSuper = 4;  // the same for the masks

// How a surface point looks: its colour before light, and how glossy it is.
struct Surface {
  RGB albedo;
  float gloss;  // 0 matte .. 1 polished
  Vec3 bump;    // added to the normal (small), for rough or engraved faces
  RGB shine = {1, 1, 1};  // colour of the highlights (metals tint them)
};

struct BallLight {
  Vec3 dir;        // towards the light
  float ambient;   // share of light that every side gets
  float window;    // strength of the soft, large reflection
  float sharp;     // strength of the small, sharp highlight
  float rim;       // light reflected at the very edge
};

// Renders a sphere of radius `size`/2 (in pixels, `grow` times larger so it
// overfills the square) with `surface` giving the look at each view-space
// point (x right, y down, z out). Outside the sphere: the colour of its edge,
// with alpha 0 unless `opaque`.
Image RenderSphere(int size, float grow, const BallLight& light, const std::function<Surface(Vec3)>& surface,
                   bool opaque) {
  Image img(size, size);
  float r = size * 0.5f * grow, c = size * 0.5f;
  Vec3 half = Normalize({light.dir.x, light.dir.y, light.dir.z + 1.f});
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float acc[3] = {0, 0, 0}, cover = 0;
      RGB edge = {0, 0, 0};
      for (int sy = 0; sy < kSuper; sy++)
        for (int sx = 0; sx < kSuper; sx++) {
          float u = (x + (sx + 0.5f) / kSuper - c) / r;
          float v = (y + (sy + 0.5f) / kSuper - c) / r;
          float d2 = u * u + v * v;
          bool inside = d2 < 1.f;
          if (!inside) {
            float l = std::sqrt(d2);
            u /= l * 1.0001f;
            v /= l * 1.0001f;
            d2 = u * u + v * v;
          }
          Vec3 p = {u, v, std::sqrt(std::max(0.f, 1.f - d2))};
          Surface s = surface(p);
          Vec3 n = Normalize({p.x + s.bump.x, p.y + s.bump.y, p.z + s.bump.z});
          float facing = std::max(0.f, light.dir.z);
          float diff = std::max(0.f, Dot(n, light.dir));
          float k = light.ambient + (1.f - light.ambient) * diff / std::max(0.35f, facing + 0.25f);
          k = std::min(k, 1.08f);
          float nh = std::max(0.f, Dot(n, half));
          float spec = s.gloss * (light.window * std::pow(nh, 14.f) + light.sharp * std::pow(nh, 90.f));
          float fres = std::pow(1.f - std::max(0.f, n.z), 3.f);
          float rim = light.rim * fres * (0.5f + 0.5f * s.gloss);
          // Darken towards the edge a little before the thin rim light.
          float limb = 1.f - 0.25f * std::pow(1.f - p.z, 2.f);
          RGB col = {s.albedo.r * k * limb, s.albedo.g * k * limb, s.albedo.b * k * limb};
          col.r += spec * s.shine.r + rim * 0.8f;
          col.g += spec * s.shine.g + rim * 0.85f;
          col.b += spec * s.shine.b + rim * 0.95f;
          if (inside) {
            acc[0] += std::min(col.r, 1.f);
            acc[1] += std::min(col.g, 1.f);
            acc[2] += std::min(col.b, 1.f);
            cover += 1;
          } else {
            edge = Scale(s.albedo, light.ambient * 0.55f);
          }
        }
      float n = float(kSuper * kSuper);
      float* o = img.At(x, y);
      // Partly covered pixels take the edge colour for the rest, so that a
      // mask's soft rim shows the ball's dark edge rather than a halo.
      RGB rest = cover < n ? edge : RGB{0, 0, 0};
      if (cover < n && cover > 0) {
        float mean_r = acc[0] / cover, mean_g = acc[1] / cover, mean_b = acc[2] / cover;
        rest = Scale({mean_r, mean_g, mean_b}, 0.6f);
      }
      float a = opaque ? 1.f : cover / n;
      float cr = (acc[0] + rest.r * (n - cover)) / n, cg = (acc[1] + rest.g * (n - cover)) / n,
            cb = (acc[2] + rest.b * (n - cover)) / n;
      if (!opaque && cover > 0) {
        cr = acc[0] / cover;
        cg = acc[1] / cover;
        cb = acc[2] / cover;
      }
      o[0] = cr * a;
      o[1] = cg * a;
      o[2] = cb * a;
      o[3] = a;
    }
  return img;
}

// Light for the rolling balls: from the left and a little in front, level
// with the centre, so that the picture flipped top to bottom is lit alike.
const BallLight kRollLight = {{-0.62167f, 0.f, 0.78328f}, 0.34f, 0.22f, 0.75f, 0.3f};
// Light for balls the game spins: from the front, so any turn looks alike.
const BallLight kFrontLight = {{0.f, 0.f, 1.f}, 0.30f, 0.25f, 0.55f, 0.5f};
// Light for still pictures: the common light from the upper left.
const BallLight kStillLight = {kLight, 0.32f, 0.25f, 0.85f, 0.45f};

// The pattern of a colour ball: a band of the same hue round the circle
// whose plane holds the horizontal axis, thin lighter edges on it, and a
// ring round each of its two poles. `q` is the point in the ball's own frame.
RGB BandPattern(RGB colour, Vec3 q) {
  float ay = std::fabs(q.y);
  float band = 0.17f, edge = 0.045f;
  auto smooth = [](float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
  };
  // 1 inside the band, 0 outside, soft over a small width.
  float in_band = 1.f - smooth(band - 0.012f, band + 0.012f, ay);
  float on_edge = smooth(band - 0.01f, band + 0.002f, ay) * (1.f - smooth(band + edge - 0.01f, band + edge + 0.01f, ay));
  // A ring round each pole.
  float pole = smooth(0.893f, 0.903f, ay) * (1.f - smooth(0.935f, 0.945f, ay));
  float k = 1.f;
  k = k * (1.f - in_band) + 0.66f * in_band;
  k = k * (1.f - on_edge) + 1.12f * on_edge;
  k = k * (1.f - pole) + 0.66f * pole;
  return Scale(colour, k);
}

}  // namespace

Image RollingBall(int size, RGB colour, double angle) {
  float ca = float(std::cos(angle)), sa = float(std::sin(angle));
  return RenderSphere(size, 1.0f, kRollLight,
                      [&](Vec3 p) {
                        // The view point in the ball's own frame: turned
                        // back by the angle about the x axis.
                        Vec3 q = {p.x, p.y * ca + p.z * sa, -p.y * sa + p.z * ca};
                        return Surface{BandPattern(colour, q), 1.f, {0, 0, 0}};
                      },
                      true);
}

Image RollSheet(int sheet) {
  Image img(512, 512);
  img.Fill({0, 0, 0});
  for (int cell = 0; cell < 64; cell++) {
    int k = sheet * 64 + cell;
    if (k >= 10 * kRollFrames) break;
    int c = k / kRollFrames, f = k % kRollFrames;
    Image ball = RollingBall(64, kBallColours[c], RollAngle(f));
    Over(img, ball, (cell % 8) * 64, (cell / 8) * 64);
  }
  return img;
}

Image RoundMask(int size) {
  float r = size * 0.5f - 0.75f * size / 64.f, c = size * 0.5f;
  Image img(size, size);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float acc = 0;
      for (int sy = 0; sy < kMaskSuper; sy++)
        for (int sx = 0; sx < kMaskSuper; sx++) {
          float u = x + (sx + 0.5f) / kMaskSuper - c, v = y + (sy + 0.5f) / kMaskSuper - c;
          float d = std::sqrt(u * u + v * v);
          acc += std::clamp(r - d + 0.5f, 0.f, 1.f);
        }
      float a = acc / (kMaskSuper * kMaskSuper);
      float* o = img.At(x, y);
      o[0] = o[1] = o[2] = o[3] = a;
    }
  return img;
}

namespace {

RGB Hue(float h) {
  h = h - std::floor(h);
  float r = std::clamp(std::fabs(h * 6 - 3) - 1, 0.f, 1.f);
  float g = std::clamp(2 - std::fabs(h * 6 - 2), 0.f, 1.f);
  float b = std::clamp(2 - std::fabs(h * 6 - 4), 0.f, 1.f);
  return {r, g, b};
}

Surface Wildcard(Vec3 p) {
  // Six spiral arms of the rainbow round a white star at the front.
  float ang = std::atan2(p.y, p.x);
  float rad = std::sqrt(p.x * p.x + p.y * p.y);
  float h = ang / float(2 * M_PI) + rad * 0.55f;
  float seg = h * 6.f;
  float f = seg - std::floor(seg);
  float idx = std::floor(seg);
  // Soft steps between the arms, a thin dark seam between colours.
  RGB a = Hue(idx / 6.f), b = Hue((idx + 1) / 6.f);
  float t = std::clamp((f - 0.88f) / 0.12f, 0.f, 1.f);
  RGB col = Mix(a, b, t * t * (3 - 2 * t));
  col = Mix(col, {1, 1, 1}, 0.18f);
  float seam = std::exp(-std::pow((f - 0.02f) / 0.035f, 2.f)) + std::exp(-std::pow((f - 1.02f) / 0.035f, 2.f));
  col = Scale(col, 1.f - 0.25f * seam);
  // The star: five points.
  float star_r = 0.30f * (0.72f + 0.28f * std::cos(5.f * (ang + float(M_PI) / 2.f)));
  float star = std::clamp((star_r - rad) / 0.03f + 0.5f, 0.f, 1.f);
  col = Mix(col, {1.f, 0.98f, 0.92f}, star);
  float glow = std::exp(-rad * rad / 0.12f) * 0.35f;
  col = {std::min(1.f, col.r + glow), std::min(1.f, col.g + glow), std::min(1.f, col.b + glow)};
  return {col, 1.f, {0, 0, 0}};
}

Surface Exploding(Vec3 p) {
  // Polished gold with an embossed eight-point sunburst on the front, set
  // off by a fine groove.
  float ang = std::atan2(p.y, p.x);
  float rad = std::sqrt(p.x * p.x + p.y * p.y);
  RGB gold_hi = {1.0f, 0.86f, 0.36f}, gold_lo = {0.86f, 0.52f, 0.06f};
  RGB col = Mix(gold_hi, gold_lo, std::clamp(rad * 1.1f, 0.f, 1.f));
  float rays = 0.5f + 0.5f * std::cos(8.f * ang);
  float burst_r = 0.30f + 0.24f * std::pow(rays, 2.5f);
  float in_burst = std::clamp((burst_r - rad) / 0.02f + 0.5f, 0.f, 1.f);
  float groove = std::exp(-std::pow((rad - burst_r - 0.025f) / 0.018f, 2.f));
  // The sunburst stands out: near its edge the normal tilts outwards.
  float edge = std::exp(-std::pow((rad - burst_r) / 0.03f, 2.f));
  Vec3 bump = {0, 0, 0};
  if (rad > 1e-4f) bump = {p.x / rad * edge * 0.5f, p.y / rad * edge * 0.5f, 0};
  col = Mix(col, {1.0f, 0.93f, 0.55f}, in_burst);
  col = Scale(col, 1.f - 0.45f * groove);
  return {col, 0.8f, bump, {1.f, 0.88f, 0.55f}};
}

Surface Stone(Vec3 p) {
  // Granite: mottled grey with dark and light grains and a few warm
  // flecks; rough, so barely shiny.
  float x = p.x * 4.6f + 31.f, y = p.y * 4.6f + 17.f, z = p.z * 4.6f;
  float base = Fbm(x + z * 0.7f, y - z * 0.4f, 4, 901u);
  float grain = Fbm(x * 3.1f + z, y * 3.1f - z, 2, 902u);
  float grain2 = Fbm(x * 3.7f - z * 2, y * 3.7f + z, 2, 903u);
  float warm = Fbm(x * 2.6f + 7, y * 2.6f + z, 2, 904u);
  float g = 0.50f + (base - 0.5f) * 0.35f;
  RGB col = {g, g * 0.995f, g * 1.01f};
  auto step = [](float e0, float e1, float v) { return std::clamp((v - e0) / (e1 - e0), 0.f, 1.f); };
  col = Mix(col, Scale(col, 0.5f), step(0.62f, 0.67f, grain));
  col = Mix(col, {0.84f, 0.84f, 0.82f}, 0.75f * step(0.65f, 0.70f, grain2));
  col = Mix(col, {0.66f, 0.54f, 0.50f}, 0.6f * step(0.66f, 0.72f, warm));
  float bx = Fbm(x * 4.f, y * 4.f, 3, 905u) - 0.5f, by = Fbm(x * 4.f + 50, y * 4.f, 3, 906u) - 0.5f;
  return {col, 0.22f, {bx * 0.25f, by * 0.25f, 0}};
}

}  // namespace

Image SpecialBall(int kind, int size) {
  std::function<Surface(Vec3)> s = kind == 0 ? Wildcard : kind == 1 ? Exploding : Stone;
  BallLight light = kFrontLight;
  if (kind == 1) {
    light.sharp = 1.0f;
    light.window = 0.45f;
    light.ambient = 0.4f;
  }
  return RenderSphere(size, 1.0f, light, s, true);
}

Image StillBall(int size, RGB colour, double tilt, bool band) {
  float ca = float(std::cos(tilt)), sa = float(std::sin(tilt));
  return RenderSphere(size, 1.0f, kStillLight,
                      [&](Vec3 p) {
                        Vec3 q = {p.x * ca - p.y * sa, p.x * sa + p.y * ca, p.z};
                        float c2 = 0.8f, s2 = 0.6f;
                        q = {q.x, q.y * c2 + q.z * s2, -q.y * s2 + q.z * c2};
                        RGB a = band ? BandPattern(colour, q) : colour;
                        return Surface{a, 1.f, {0, 0, 0}};
                      },
                      false);
}

}  // namespace ag
