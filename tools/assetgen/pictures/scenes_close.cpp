// Pictures seen from close by: a pine forest in falling snow, icicles in sunlight.
#include <algorithm>
#include <cmath>

#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

// Paints from back to front: sky, six rows of snow and pines, deer tracks, near snowfall. Later
// layers cover earlier ones, so the order of the steps is the depth of the scene. The rng is
// shared by every step, so adding or moving a draw changes whatever is painted after it.
Canvas ForestSnowfall(int w, int h, Rng& rng) {
  Canvas c(w, h);
  // Lengths multiplied by S are given for a picture 2160 pixels high. At h = 1080, S is 0.5 and a
  // length of 18 * S comes to 9 pixels.
  const float S = h / 2160.0f;
  const float horizon = h * 0.5f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(150, 160, 178), Srgb(190, 196, 208), Srgb(222, 222, 226)};
  sky.horizon = horizon;
  sky.bend = 50 * S;
  sky.glowX = w * 0.7f;
  sky.glowY = h * 0.15f;
  sky.glowRadius = h * 0.3f;
  sky.glow = Srgb(255, 245, 230) * 0.15f;
  sky.cloudCover = 0.5f;
  sky.cloudScaleX = 900 * S;
  sky.cloudScaleY = 380 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon;
  sky.cloudLit = Srgb(235, 235, 238);
  sky.cloudShade = Srgb(146, 152, 168);
  sky.cloudOpacity = 0.7f;
  sky.tintLeft = Srgb(235, 240, 255);
  sky.tintRight = Srgb(255, 250, 245);
  sky.texture = 0.15f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(h * 0.6f));
  const Noise ground(Seed(rng));
  const Col fog = Srgb(205, 208, 216);
  // Rows of pines from the fog to the front; each nearer row darker and larger.
  constexpr int rows = 6;
  for (int r = 0; r < rows; ++r) {
    // Runs from 0 at the farthest row to 1 at the front in steps of 0.2. The divisor means rows
    // must be at least 2.
    const float t = static_cast<float>(r) / (rows - 1);
    // From the first row to the last, base goes from 0.5 h to 0.97 h and height from 0.12 h to
    // 0.87 h. The cubic term in height keeps most of the extra growth for the nearest rows.
    const float base = h * (0.5f + 0.09f * r + 0.02f * t * t);
    const float height = h * (0.12f + 0.1f * r + 0.25f * t * t * t);
    SnowStyle snow;
    snow.horizon = horizon - h * 0.05f;
    snow.lit = Srgb(245, 246, 250);
    snow.shadow = Srgb(170, 180, 205);
    snow.far = fog;
    snow.lightX = 0.2f;
    snow.lightZ = -0.9f;
    snow.drift = 0.8f;
    snow.sparkle = 0.3f;
    snow.seed = Seed(rng);
    // One entry per column, lifted above the base by 5% of the tree height. The offset r * 7 reads
    // a different stretch of the same noise, so rows don't repeat one outline.
    for (int x = 0; x < w; ++x) snow.edge.push_back(base - height * 0.05f + h * 0.012f * ground.Fbm1(x / (500 * S) + r * 7.0f, 4));
    // Repeats the base, height and edge formulas above for row r + 1, so a change to one must be
    // made to both. For r = 0 the next edge averages about 0.580 h and endY is about 0.595 h. The
    // extra 0.015 h exceeds the 0.012 h noise factor, which lets the next field overlap this one
    // without a gap. The last row has no successor and keeps the default endY.
    if (r + 1 < rows) {
      const float t1 = static_cast<float>(r + 1) / (rows - 1);
      const float nextBase = h * (0.5f + 0.09f * (r + 1) + 0.02f * t1 * t1);
      const float nextHeight = h * (0.12f + 0.1f * (r + 1) + 0.25f * t1 * t1 * t1);
      snow.endY = nextBase - nextHeight * 0.05f + h * 0.015f;
    }
    PaintSnowField(c, snow);
    std::vector<Tree> trees;
    // A clearing down the middle leads into the forest.
    const float gap = w * (0.05f + 0.025f * r);
    auto line = GroundAlong(snow.edge, w, height * 0.06f);
    AddForest(trees, rng, -height * 0.2f, w * 0.5f - gap, height * 0.28f, height, line, 0.85f * (1 - t), fog, 1);
    AddForest(trees, rng, w * 0.5f + gap * 0.6f, w + height * 0.2f, height * 0.28f, height, line, 0.85f * (1 - t), fog, 1);
    TintTrees(trees, Srgb(20, 34, 36), Srgb(50, 70, 64), Srgb(248, 250, 255), Srgb(150, 160, 185));
    for (Tree& tr : trees) tr.snow = 0.95f;
    SortTrees(trees);
    PaintTrees(c, trees);
    // Falling snow between the rows gives depth: farther rows are seen through more of it.
    Rng fall(Seed(rng));
    // The row's flakes come from their own generator, so however many numbers they use, the later
    // rows stay the same.
    PaintSnowfall(c, fall, 700, (1.0f + 1.5f * t) * S, (2.5f + 5.0f * t) * S, Srgb(245, 246, 250), 0.5f);
  }
  // A deer's tracks through the clearing.
  ForPixelRows(c, static_cast<int>(h * 0.62f), h, [&](int x, int y, Col& p) {
    const float t = (y - h * 0.62f) / (h * 0.38f);
    // The sway is multiplied by t, so the trail starts exactly at the centre and swings wider as
    // it nears the viewer.
    const float cx = w * 0.5f + w * 0.05f * std::sin(t * 5.0f) * t;
    const float step = 18 * S + 90 * S * t * t;
    const float phase = std::fmod(y, step) / step;
    const float side = (static_cast<int>(y / step) % 2 ? 1.0f : -1.0f) * (6 * S + 30 * S * t);
    const float dx = (x - cx - side) / (4 * S + 16 * S * t), dy = (phase - 0.5f) * 3.0f;
    // Multiplying keeps the snow's own shading inside the print, and the higher blue factor turns
    // it cool.
    if (dx * dx + dy * dy < 1) p = p * Col{0.78f, 0.8f, 0.9f};
  });
  PaintSnowfall(c, rng, 2500, 2 * S, 16 * S, Srgb(250, 250, 252), 0.85f);
  Vignette(c, 0.2f);
  return c;
}

// The garden is painted sharp and then blurred as a whole; bokeh, sun, sill, eave and icicles
// follow and stay in focus. The icicles refract a copy of the picture taken before the eave is
// painted, so that copy must come after the sill and before the eave.
Canvas SunIcicles(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float sunX = w * 0.8f, sunY = h * 0.3f;
  // A sunlit garden out of focus behind the icicles.
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(40, 110, 210), Srgb(110, 170, 235), Srgb(210, 230, 250)};
  sky.horizon = h * 0.65f;
  sky.glowX = sunX;
  sky.glowY = sunY;
  sky.glowRadius = h * 0.25f;
  sky.glow = Srgb(255, 230, 170) * 0.5f;
  sky.cloudCover = -0.1f;
  sky.cloudScaleX = 800 * S;
  sky.cloudScaleY = 400 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = h * 0.6f;
  sky.cloudLit = Srgb(255, 255, 250);
  sky.cloudShade = Srgb(180, 200, 230);
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(h * 0.8f));
  std::vector<Tree> trees;
  AddForest(trees, rng, -100 * S, w + 100 * S, 260 * S, 900 * S, [&](float) { return h * 0.8f; }, 0, Col{}, -1);
  TintTrees(trees, Srgb(20, 50, 40), Srgb(80, 110, 60), Srgb(255, 255, 250), Srgb(160, 190, 230));
  SortTrees(trees);
  PaintTrees(c, trees);
  SnowStyle snow;
  snow.horizon = h * 0.6f;
  snow.lit = Srgb(255, 252, 240);
  snow.shadow = Srgb(150, 180, 230);
  snow.far = Srgb(240, 245, 255);
  snow.seed = Seed(rng);
  // This edge lies above the feet of the trees (0.8 h) and the houses (0.79 h), so the snow
  // painted after them buries both.
  for (int x = 0; x < w; ++x) snow.edge.push_back(h * 0.78f);
  // Out of focus behind the trees: a red farmhouse and a yellow barn with lit windows.
  std::vector<House> farm;
  for (int k = 0; k < 2; ++k) {
    House hs;
    hs.left = w * (k == 0 ? 0.08f : 0.52f);
    hs.right = hs.left + w * (k == 0 ? 0.26f : 0.2f);
    hs.base = h * 0.79f;
    hs.wallHeight = h * (k == 0 ? 0.2f : 0.15f);
    hs.roofHeight = h * 0.1f;
    hs.overhang = 20 * S;
    hs.wall = k == 0 ? Srgb(170, 40, 30) : Srgb(220, 170, 60);
    hs.wallShadow = hs.wall * 0.6f;
    hs.roofEdge = Srgb(40, 30, 30);
    hs.snowLit = Srgb(255, 255, 250);
    hs.snowShadow = Srgb(170, 190, 230);
    hs.window = Srgb(255, 210, 130) * 1.5f;
    hs.frame = Srgb(240, 240, 235);
    hs.lit = 0.7f;
    hs.floors = 2;
    hs.windowsPerFloor = k == 0 ? 4 : 3;
    hs.seed = Seed(rng);
    // Called once the fields are set and before the copy into farm, so the list holds the finished
    // house.
    FinishHouse(hs);
    farm.push_back(hs);
  }
  PaintHouses(c, farm);
  snow.pools = 0.3f;
  snow.poolSize = 0.6f;
  snow.poolTint = Srgb(255, 240, 210);
  PaintSnowField(c, snow);
  // Blurs everything painted so far. Anything moved above this line goes soft, anything moved
  // below it stays crisp.
  Blur(c, 40 * S);
  // Bokeh: soft discs of sunlight glinting off the snow.
  std::vector<Glow> bokeh;
  for (int i = 0; i < 300; ++i) {
    const float bx = static_cast<float>(rng.Range(0, w)), by = static_cast<float>(rng.Range(h * 0.35, h));
    const float r = static_cast<float>(rng.Range(20, 90)) * S;
    bokeh.push_back({{static_cast<int>(bx - r - 2), static_cast<int>(by - r - 2), static_cast<int>(bx + r + 3), static_cast<int>(by + r + 3)}, bx, by, r,
                     (i % 3 ? Srgb(255, 240, 200) : Srgb(170, 210, 255)) * static_cast<float>(rng.Range(0.04, 0.3))});
  }
  PaintObjects(c, bokeh, [](const Glow& g, int x, int y, Col& p) {
    const float d = std::sqrt((x - g.x) * (x - g.x) + (y - g.y) * (y - g.y)) / g.radius;
    // Full strength out to 0.9 of the radius, then a soft fall to nothing at the rim. The second
    // factor makes the disc brighter outwards, 0.7 at the centre and 0.85 halfway, as a defocused
    // highlight looks.
    p += g.colour * (Smooth(1.0f, 0.9f, d) * (0.7f + 0.3f * d));
  });
  // The sun with a starburst.
  const Noise rays(Seed(rng));
  auto sunLight = [&](float x, float y) -> std::array<float, 1> {
    const float dx = x - sunX, dy = y - sunY;
    const float d = std::sqrt(dx * dx + dy * dy) / (h * 0.05f);
    const float a = std::atan2(dy, dx);
    // The absolute cosine of three times the angle peaks six times round the circle, and the 40th
    // power thins the peaks to narrow spokes. The noise adds weaker, uneven rays between them.
    const float spokes = std::pow(std::fabs(std::cos(a * 3.0f)), 40.0f) + 0.4f * Smooth(0.3f, 1.0f, rays.Noise1(a * 12.0f + 50.0f));
    return {1.2f / (1.0f + d * d * d) + 0.25f * spokes / (1.0f + d)};
  };
  ForPixelRowsCoarse<1>(c, 0, h, 2, [](int, int) { return true; }, sunLight,
                        [&](int, int, Col& p, const std::array<float, 1>& v) { p += Srgb(255, 240, 200) * v[0]; });
  // A snowy window sill in focus across the bottom.
  SnowStyle sill;
  sill.horizon = h * 0.7f;
  sill.lit = Srgb(255, 250, 240);
  sill.shadow = Srgb(140, 170, 230);
  sill.far = Srgb(230, 236, 250);
  sill.lightX = -0.6f;
  sill.lightZ = 0.7f;
  sill.drift = 1.6f;
  sill.ripple = 1.5f;
  sill.sparkle = 3;
  sill.seed = Seed(rng);
  const Noise lip(Seed(rng));
  for (int x = 0; x < w; ++x) sill.edge.push_back(h * 0.8f + h * 0.02f * lip.Fbm1(x / (300 * S), 4));
  sill.pools = 0.3f;
  sill.poolSize = 0.6f;
  sill.poolTint = Srgb(255, 244, 220);
  PaintSnowField(c, sill);
  // The icicles and the eave they hang from sample the background as lenses do.
  const Canvas back = c;
  const float eave = h * 0.1f;
  const Noise wood(Seed(rng));
  // Goes 60 * S past the eave because the rim of ice hangs 18 to 60 * S below it.
  ForPixelRows(c, 0, static_cast<int>(eave + 60 * S), [&](int x, int y, Col& p) {
    const float snowLine = eave * 0.45f + 20 * S * wood.Fbm1(x / (200 * S), 4);
    if (y < snowLine) {
      p = Lerp(Srgb(200, 215, 240), Srgb(255, 255, 250), Clamp01(0.5f + 0.5f * wood.Fbm2(x / (40 * S), y / (20 * S), 3)));
    } else if (y < eave) {
      const float grain = wood.Fbm2(x / (300 * S), y / (6 * S), 4);
      p = Srgb(70, 44, 30) * (0.7f + 0.3f * grain) * (y < snowLine + 10 * S ? 0.6f : 1.0f);
    } else if (y < eave + 60 * S * (0.3f + 0.7f * Smooth(-0.2f, 0.6f, wood.Fbm1(x / (90 * S), 3)))) {
      p = Lerp(Srgb(180, 210, 240), Srgb(250, 252, 255), 0.6f);  // a rim of ice under the eave
    }
  });
  // The box bounds the pixels to visit; bend is the tip's sideways shift as a fraction of the
  // length.
  struct Icicle {
    Box box;
    float x, top, length, width, bend;
  };
  std::vector<Icicle> icicles;
  for (float x = 20 * S; x < w; x += static_cast<float>(rng.Range(40, 140)) * S) {
    // Mostly short ones, a few long spears.
    const float len = static_cast<float>(std::pow(rng.Uniform(), 1.6) * 0.62 + 0.04) * h;
    // The power of 1.6 above favours short lengths: a draw of 0.5 gives about 0.33, hence a length
    // near 0.24 h. The width grows with it, here to about 31 * S before the random factor.
    const float wid = (16 + len / h * 60) * S * static_cast<float>(rng.Range(0.7, 1.3));
    icicles.push_back({{static_cast<int>(x - wid - 4), static_cast<int>(eave), static_cast<int>(x + wid + 5), static_cast<int>(eave + len + 30 * S)},
                       x, eave + 20 * S, len, wid, static_cast<float>(rng.Range(-0.04, 0.04))});
  }
  const Noise ripples(Seed(rng));
  PaintObjects(c, icicles, [&](const Icicle& ic, int x, int y, Col& p) {
    const float t = (y - ic.top) / ic.length;
    if (t < -0.1f || t > 1.0f) return;
    // The square of t keeps the root nearly straight and puts most of the bend near the tip.
    const float cx = ic.x + ic.bend * ic.length * t * t;
    const float wob = 1.0f + 0.12f * ripples.Noise2(ic.x * 0.01f, y / (25 * S));
    // Clamping keeps the full width above the root, where t is negative, and stops pow from
    // getting a negative base. Halfway down, the width is about 0.44 of the root's before the
    // wobble.
    const float half = ic.width * std::pow(Clamp01(1.0f - t), 1.2f) * wob;
    // Signed distance from the axis, with the rims at -1 and 1. The lower limit of 0.5 avoids
    // dividing by zero at the tip.
    const float d = (x + 0.5f - cx) / std::max(0.5f, half);
    // The drop at the tip.
    const float dropY = ic.top + ic.length + 8 * S;
    const float dd = std::sqrt((x - cx) * (x - cx) + (y - dropY) * (y - dropY)) / (7 * S);
    if (std::fabs(d) >= 1.0f && dd >= 1.0f) return;
    if (std::fabs(d) >= 1.0f) {
      p = Lerp(p, back.Sample(x - (x - cx) * 3.0f, y - 60 * S) * 1.2f + Srgb(255, 250, 230) * 0.3f, Smooth(1.0f, 0.6f, dd));
      return;
    }
    // A cylinder of ice: the view through it is flipped and squeezed, the rims are darker, one edge shines.
    const float nz = std::sqrt(1.0f - d * d);
    // The minus sign mirrors the view and the 6 squeezes it: with half = 20 and d = 0.5 it reads
    // 60 pixels left of the axis. Reading back instead of c keeps the eave and icicles already
    // painted out of the refraction.
    const Col through = back.Sample(cx - d * half * 6.0f, y + (1.0f - nz) * 80 * S);
    Col col = Lerp(Srgb(170, 210, 235), through * Col{0.85f, 0.95f, 1.05f}, 0.55f + 0.3f * nz);
    const float rings = ripples.Fbm2(x / (10 * S), y / (18 * S), 3);
    col = col * (0.85f + 0.15f * rings);
    // A band on the left flank, between d = -0.95 and -0.55.
    col += Srgb(255, 250, 235) * (2.2f * Smooth(0.55f, 0.75f, -d) * Smooth(0.95f, 0.8f, -d));
    col += Srgb(255, 255, 255) * (0.5f * Smooth(0.75f, 0.9f, d));
    // Softens the rim by its distance in pixels: 0.4 pixels inside gives 0.32 coverage, and 1.25
    // pixels or more is solid.
    p = Lerp(p, col, Clamp01((1.0f - std::fabs(d)) * half * 0.8f));
  });
  Bloom(c, 1.0f, 0.35f, 70 * S);
  Vignette(c, 0.2f);
  return c;
}

}  // namespace assetgen::pictures
