// Water and ice pictures: a harbour in snow, a frozen river at sunset, a frozen waterfall, an ice cave.
#include <algorithm>
#include <cmath>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/calm_water.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// A small fishing boat afloat at waterline y, bow to the right, with its reflection under it broken by
// the same waves as the water around it, and the shade its hull casts on the water.
void PaintBoat(Canvas& c, float x, float y, float length, Col hull, Col cabin, const MirrorWaves& waves, Col tint) {
  const float height = length * 0.16f;
  // 0 nothing, 1 hull, 2 wheelhouse, 3 mast and rigging, 4 snow, 5 lit window, 6 rim stripe
  auto shape = [&](float fx, float fy) -> int {
    const float u = (fx - x) / length;  // 0 stern .. 1 bow
    if (u < -0.01f || u > 1.08f) return 0;
    const float deck = y - height * (0.55f + 0.35f * u * u);  // the sheer rises to the bow
    if (fy >= deck && fy <= y) {
      // The stem rakes forward towards the top; the stern is upright.
      const float stem = 1.0f + 0.07f * (y - fy) / (y - deck + 1e-3f);
      if (u >= 0 && u <= stem) return fy < deck + height * 0.1f ? 6 : 1;
    }
    if (u >= 0 && u <= 1.0f && fy < deck && fy >= deck - height * 0.1f) return 4;  // snow along the deck
    const float houseTop = y - height * 1.55f;
    if (u > 0.14f && u < 0.42f && fy < deck && fy > houseTop - height * 0.12f) {
      if (fy < houseTop) return 4;
      const float wu = std::fmod((u - 0.14f) / 0.28f * 3.0f, 1.0f);
      if (fy > houseTop + height * 0.12f && fy < houseTop + height * 0.4f && wu > 0.25f && wu < 0.75f) return 5;
      return 2;
    }
    const float mastX = x + length * 0.66f, mastTop = y - height * 4.2f;
    if (std::fabs(fx - mastX) < std::max(1.0f, length * 0.006f) && fy < deck && fy > mastTop) return 3;
    if (fy > mastTop + height * 0.5f && fy < mastTop + height * 0.5f + std::max(1.0f, length * 0.005f) &&
        std::fabs(fx - mastX) < length * 0.09f)
      return 3;
    // A stay from the masthead to the bow.
    const float t = (fx - mastX) / (x + length * 1.0f - mastX);
    if (t > 0 && t < 1 && std::fabs(fy - (mastTop + t * (deck - mastTop))) < std::max(0.7f, length * 0.002f)) return 3;
    return 0;
  };
  const Box box{static_cast<int>(x - length * 0.05f), static_cast<int>(y - height * 4.5f), static_cast<int>(x + length * 1.12f),
                static_cast<int>(y + height * 4.5f)};
  ForBox(c, box, [&](int px, int py, Col& p) {
    const float fx = px + 0.5f, fy = py + 0.5f;
    int kind = shape(fx, fy);
    bool mirror = false;
    if (kind == 0 && fy > y) {
      // The hull darkens the water right under it.
      const float u = (fx - x) / length;
      if (u > 0.0f && u < 1.02f) p = p * (1.0f - 0.45f * std::exp(-(fy - y) / (height * 0.12f)));
      float dx = 0, up = 0;
      waves.Offset(fx, fy, dx, up);
      kind = shape(fx + dx, 2 * y - fy - up * 0.5f);
      mirror = true;
    }
    Col col;
    switch (kind) {
      case 1: col = hull * (0.75f + 0.25f * Clamp01((y - fy) / height)); break;
      case 2: col = cabin; break;
      case 3: col = Srgb(36, 30, 30); break;
      case 4: col = Srgb(225, 230, 245); break;
      case 5: col = Srgb(255, 200, 110) * 1.6f; break;
      case 6: col = Srgb(220, 215, 200) * 0.6f; break;
      default: return;
    }
    if (mirror) {
      if (kind == 5) col = col * 0.6f;
      p = Lerp(p, col * tint, 0.8f * (0.55f + 0.45f * std::exp(-(fy - y) / (height * 3.0f))));
    } else {
      p = col;
    }
  });
}

}  // namespace

Canvas SnowHarbour(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.56f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(20, 40, 70), Srgb(40, 80, 110), Srgb(110, 130, 150), Srgb(230, 150, 110)};
  sky.horizon = horizon;
  sky.bend = 60 * S;
  sky.glowX = w * 0.3f;
  sky.glowY = horizon;
  sky.glowRadius = h * 0.25f;
  sky.glow = Srgb(255, 150, 90) * 0.4f;
  sky.cloudCover = 0.2f;
  sky.cloudScaleX = 1400 * S;
  sky.cloudScaleY = 220 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon;
  sky.cloudLit = Srgb(230, 170, 150);
  sky.cloudShade = Srgb(40, 60, 90);
  sky.cloudOpacity = 0.75f;
  sky.tintLeft = Srgb(255, 240, 230);
  sky.tintRight = Srgb(210, 235, 255);
  sky.texture = 0.3f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  MountainStyle hills;
  hills.snowLit = Srgb(170, 170, 190);
  hills.snowShadow = Srgb(60, 80, 110);
  hills.rock = Srgb(30, 40, 50);
  hills.haze = Srgb(100, 120, 140);
  hills.hazeAmount = 0.4f;
  hills.rockAmount = 0.3f;
  hills.seed = Seed(rng);
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.12f, h * 0.1f, w * 0.3f, 6, 0.5f), horizon + 1, hills);
  // The quay of tall wooden houses on the far side, gables to the water.
  std::vector<House> houses;
  std::vector<Glow> glows;
  const Col walls[] = {Srgb(170, 40, 30), Srgb(210, 150, 50), Srgb(230, 225, 210), Srgb(60, 90, 120), Srgb(150, 60, 40), Srgb(90, 120, 80)};
  float x = w * 0.22f;
  while (x < w * 1.02f) {
    House hs;
    const float width = static_cast<float>(rng.Range(200, 300)) * S;
    hs.left = x;
    hs.right = x + width;
    hs.base = horizon + 2 * S;
    hs.wallHeight = static_cast<float>(rng.Range(280, 420)) * S;
    hs.roofHeight = width * 0.55f;
    hs.overhang = 14 * S;
    hs.gable = true;
    hs.wall = walls[rng.Int(0, 5)] * 0.45f;
    hs.wallShadow = hs.wall * 0.6f;
    hs.roofEdge = Srgb(30, 20, 20);
    hs.snowLit = Srgb(235, 230, 240);
    hs.snowShadow = Srgb(120, 130, 160);
    hs.window = Srgb(255, 190, 100) * 1.8f;
    hs.frame = Srgb(230, 225, 215) * 0.5f;
    hs.lit = 0.55f;
    hs.floors = 3;
    hs.windowsPerFloor = 2;
    hs.chimney = false;
    hs.seed = Seed(rng);
    FinishHouse(hs);
    houses.push_back(hs);
    HouseGlows(hs, glows, 26 * S, 0.05f);
    x += width + static_cast<float>(rng.Range(6, 30)) * S;
  }
  PaintHouses(c, houses);
  PaintGlows(c, glows);
  // A snowy far shore to the left of the quay.
  std::vector<Tree> trees;
  AddForest(trees, rng, 0, w * 0.22f, 16 * S, 90 * S, [&](float) { return horizon + 3 * S; }, 0.3f, Srgb(90, 110, 130), 1);
  TintTrees(trees, Srgb(14, 22, 30), Srgb(30, 44, 50), Srgb(200, 200, 215), Srgb(80, 95, 120));
  StyleTrees(trees, SpireFir());
  SortTrees(trees);
  PaintTrees(c, trees);
  // The quay the houses stand on: a wall of granite blocks under a lip of snow, lamp-lit from the
  // windows above; the water starts at its foot.
  const float quayLeft = w * 0.2f, quayTop = horizon + 2 * S, quayBottom = horizon + 70 * S;
  const Noise stone(Seed(rng));
  auto paintQuay = [&] {
  ForBox(c, {static_cast<int>(quayLeft), static_cast<int>(quayTop), w, static_cast<int>(quayBottom)}, [&](int x, int y, Col& p) {
    const float fromTop = y - quayTop;
    const float lip = 14 * S + 6 * S * stone.Fbm1(x / (50 * S), 3);
    if (x < quayLeft + (y - quayTop) * 0.6f) return;  // the quay's end slants back
    if (fromTop < lip) {
      p = Lerp(Srgb(200, 205, 225), Srgb(240, 240, 250), Clamp01(0.5f + stone.Fbm2(x / (30 * S), y / (10 * S), 3)));
      return;
    }
    const float course = (fromTop - lip) / (18 * S);
    const int row = static_cast<int>(course);
    const float bx = (x + row * 23 * S) / (46 * S);
    const bool mortar = course - row < 0.12f || bx - std::floor(bx) < 0.06f;
    const float shade = 0.7f + 0.4f * HashUnit(static_cast<int>(std::floor(bx)), row, 91);
    Col col = Srgb(60, 62, 72) * shade * (0.85f + 0.15f * stone.Fbm2(x / (12 * S), y / (12 * S), 2));
    if (mortar) col = Srgb(28, 30, 36);
    col = col * (0.75f + 0.25f * Smooth(quayBottom, quayTop, static_cast<float>(y)));
    p = col;
  });
  };
  paintQuay();
  // One water surface: beside the quay it reaches the far shore and mirrors the trees and hills
  // there; in front of the quay it mirrors the wall, the houses and the sky above them.
  MirrorStyle sea;
  const float quayEnd = quayLeft + (quayBottom - quayTop) * 0.6f;
  for (int px = 0; px < w; ++px) sea.line.push_back(px < quayEnd ? horizon + 3 * S : quayBottom);
  // Above the houses' roofs the water mirrors the hills and sky about the far shore, as it does beside the quay.
  sea.reach.assign(static_cast<std::size_t>(w), -1e9f);
  for (int px = static_cast<int>(std::ceil(quayEnd)); px < w; ++px) sea.reach[static_cast<std::size_t>(px)] = quayTop;
  for (const House& hs : houses) {
    const float cx = (hs.left + hs.right) * 0.5f, half = (hs.right - hs.left) * 0.5f + hs.overhang;
    for (int px = std::max(static_cast<int>(std::ceil(quayEnd)), static_cast<int>(cx - half)); px < std::min(w, static_cast<int>(cx + half) + 1); ++px) {
      const float roof = hs.base - hs.wallHeight - hs.roofHeight * Clamp01(1.0f - std::fabs(px - cx) / half) - hs.roofHeight * 0.3f;
      sea.reach[static_cast<std::size_t>(px)] = std::min(sea.reach[static_cast<std::size_t>(px)], roof);
    }
  }
  sea.farLine = horizon + 3 * S;
  sea.horizon = horizon - 40 * S;
  sea.y1 = static_cast<float>(h);
  sea.tint = Col{0.72f, 0.76f, 0.82f};
  sea.water = Srgb(10, 20, 34);
  sea.nearMix = 0.35f;
  sea.ripple = 1.0f;
  sea.streaks = 0.35f;
  sea.seed = Seed(rng);
  PaintMirror(c, sea);
  paintQuay();  // its slanting end stands in front of the water beside it
  const MirrorWaves waves(sea, w);
  // Boats moored in the harbour.
  const Col hulls[] = {Srgb(160, 30, 30), Srgb(30, 60, 110), Srgb(220, 220, 215), Srgb(40, 100, 80)};
  for (int i = 0; i < 4; ++i) {
    const float by = h * (0.63f + 0.07f * i);
    const float len = (300 + 170 * i) * S;
    const float bx = w * (0.5f - 0.13f * i) + static_cast<float>(rng.Range(-80, 80)) * S;
    PaintBoat(c, bx, by, len, hulls[i % 4] * 0.6f, Srgb(200, 190, 170) * 0.5f, waves, sea.tint);
  }
  // The pier in the lower right with lamps.
  const float pierTop = h * 0.8f;
  const Noise planks(Seed(rng));
  ForPixelRows(c, static_cast<int>(pierTop - 30 * S), h, [&](int px, int py, Col& p) {
    const float edge = w * 0.7f - (py - pierTop) * 1.3f;
    if (px < edge) return;
    Col col;
    if (py < pierTop) {
      col = Srgb(220, 225, 240) * (0.8f + 0.2f * planks.Fbm2(px / (40 * S), py / (20 * S), 3));
      const float lump = planks.Fbm2(px / (120 * S), 0.5f, 3);
      if (py < pierTop - 30 * S * (0.5f + lump)) return;
    } else {
      // Planks running out along the pier under an even cover of snow; a trodden path down its
      // middle shows the wood between drifts drawn out along the planks, footprints in it, a ridge of
      // snow along the edge and the lamps' warm pools of light.
      const float along = py - pierTop, q = px - edge;
      const float pathX = 560 * S + 70 * S * std::sin(along / (230 * S)) + along * 0.3f;
      const float pathHalf = 120 * S + along * 0.35f;
      const float inPath = Smooth(pathHalf, pathHalf * 0.55f, std::fabs(q - pathX));
      const float streak = planks.Fbm2(q / (26 * S + along * 0.04f), along / (240 * S), 4);
      const float cover = Clamp01(1.0f - 0.85f * inPath * Smooth(-0.35f, 0.25f, -streak));
      const float plankW = 60 * S;
      const float plankPos = q / plankW;
      const float inPlank = plankPos - std::floor(plankPos);
      const float grain = 0.8f + 0.2f * planks.Noise2(q / (4 * S), along / (90 * S));
      Col wood = Srgb(96, 70, 54) * (0.7f * grain * (0.75f + 0.5f * HashUnit(static_cast<int>(std::floor(plankPos)), 3, 17)));
      if (inPlank < 0.08f) wood = wood * 0.35f;
      // The snow: lit from the windows behind, in soft undulations along the planks, bluer in the lee of the edge ridge.
      const float lumps = planks.Fbm2(q / (160 * S), along / (120 * S), 3);
      const float ridge = std::exp(-q / (50 * S));
      Col snowCol = Lerp(Srgb(120, 132, 170), Srgb(214, 220, 240), Clamp01(0.62f + 0.35f * lumps + 0.5f * ridge - 0.4f * std::exp(-(q - 50 * S) * (q - 50 * S) / (1800 * S * S))));
      snowCol = snowCol * (0.92f + 0.08f * planks.Noise2(px / (7 * S), py / (5 * S)));
      // The snow sags a little into the gaps between the planks.
      snowCol = snowCol * (1.0f - 0.12f * Smooth(0.12f, 0.0f, std::min(inPlank, 1.0f - inPlank)));
      for (int i = 0; i < 3; ++i) {
        const float fx = w * (0.74f + 0.1f * i), fy = pierTop + (20 + 40 * i) * S;
        const float ex = (px - fx) / (260 * S), ey = (py - fy) / (110 * S);
        snowCol += Srgb(255, 170, 90) * (0.6f / (1.0f + 6.0f * (ex * ex + ey * ey)));
        // The post's foot: a small mound of snow and its dark shadow towards us.
        const float sx = (px - fx) / (14 * S), sy = (py - fy) / (30 * S + 60 * S * i);
        if (sy > 0 && sy < 1) snowCol = snowCol * (1.0f - 0.45f * Smooth(1.0f, 0.2f, std::fabs(sx) + sy * 0.3f) * (1.0f - sy));
      }
      col = Lerp(wood, snowCol, cover);
      const float stepLen = 60 * S + along * 0.25f;
      const int step = static_cast<int>(along / stepLen);
      const float foot = along / stepLen - step;
      const float fx = edge + pathX + (step % 2 ? 1.0f : -1.0f) * (14 * S + along * 0.05f);
      if (std::fabs(px - fx) < 9 * S + along * 0.03f && foot < 0.4f) col = col * Col{0.62f, 0.66f, 0.82f};
      if (px < edge + 30 * S) col = Srgb(40, 30, 28);
    }
    p = col;
  });
  std::vector<Glow> lamps;
  for (int i = 0; i < 3; ++i) {
    const float lx = w * (0.74f + 0.1f * i), ly = h * (0.8f - 0.28f + 0.02f * i);
    ForBox(c, {static_cast<int>(lx - 7 * S), static_cast<int>(ly), static_cast<int>(lx + 7 * S), static_cast<int>(pierTop + (20 + 40 * i) * S)},
           [&](int, int, Col& p) { p = Srgb(20, 18, 20); });
    ForBox(c, {static_cast<int>(lx - 24 * S), static_cast<int>(ly - 40 * S), static_cast<int>(lx + 24 * S), static_cast<int>(ly)},
           [&](int, int py, Col& p) { p = py < ly - 34 * S ? Srgb(230, 230, 240) : Srgb(255, 210, 130) * 2.0f; });
    lamps.push_back(MakeGlow(lx, ly - 20 * S, 30 * S, Srgb(255, 190, 100) * 0.9f, 25));
  }
  PaintGlows(c, lamps);
  PaintSnowfall(c, rng, 2200, 1.5f * S, 11 * S, Srgb(225, 230, 245), 0.75f);
  Bloom(c, 0.55f, 0.45f, 70 * S);
  Vignette(c, 0.3f);
  return c;
}

Canvas SunsetRiver(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.52f;
  const float sunX = w * 0.62f, sunY = horizon - h * 0.03f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(40, 30, 90), Srgb(120, 60, 130), Srgb(230, 100, 90), Srgb(255, 150, 60), Srgb(255, 200, 90)};
  sky.horizon = horizon;
  sky.bend = 80 * S;
  sky.glowX = sunX;
  sky.glowY = sunY;
  sky.glowRadius = h * 0.12f;
  sky.glow = Srgb(255, 170, 70) * 1.5f;
  sky.cloudCover = 0.2f;
  sky.cloudScaleX = 1100 * S;
  sky.cloudScaleY = 160 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon + h * 0.15f;
  sky.cloudLit = Srgb(255, 170, 90);
  sky.cloudShade = Srgb(90, 40, 90);
  sky.cloudOpacity = 0.85f;
  sky.tintLeft = Srgb(205, 190, 255);
  sky.tintRight = Srgb(255, 228, 200);
  sky.texture = 0.9f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon) + 2);
  std::vector<Glow> sun{MakeGlow(sunX, sunY, 40 * S, Srgb(255, 220, 150) * 12.0f, 10)};
  PaintGlows(c, sun);
  MountainStyle hills;
  hills.snowLit = Srgb(240, 150, 130);
  hills.snowShadow = Srgb(90, 60, 110);
  hills.rock = Srgb(50, 30, 50);
  hills.haze = Srgb(200, 110, 110);
  hills.hazeAmount = 0.45f;
  hills.rockAmount = 0.2f;
  hills.lightFromLeft = -1;
  hills.seed = Seed(rng);
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.01f, h * 0.04f, w * 0.2f, 5, 0.3f), horizon + 1, hills);
  std::vector<Tree> far;
  const Noise bank(Seed(rng));
  AddForest(far, rng, -20, w + 20, 12 * S, 55 * S, [&](float x) { return horizon + 2 * S + 4 * S * bank.Fbm1(x / 300.0f, 3); }, 0.2f,
            Srgb(120, 60, 90), -1);
  TintTrees(far, Srgb(30, 14, 30), Srgb(60, 30, 40), Srgb(230, 140, 130), Srgb(90, 60, 110));
  SortTrees(far);
  PaintTrees(c, far);
  // Open water mirrors the burning sky about the far bank, still enough to show the clouds; the
  // sun lays a path of glints down it.
  MirrorStyle river;
  river.line.assign(static_cast<std::size_t>(w), horizon + 3 * S);
  river.horizon = horizon;
  river.y1 = static_cast<float>(h);
  river.tint = Col{0.92f, 0.86f, 0.9f};
  river.water = Srgb(26, 20, 52);
  river.nearMix = 0.5f;
  river.ripple = 0.7f;
  river.waveScale = 0.8f;
  river.streaks = 0.45f;
  river.seed = Seed(rng);
  PaintMirror(c, river);
  const Noise glint(Seed(rng));
  ForPixelRows(c, static_cast<int>(horizon + 3 * S), h, [&](int px, int py, Col& p) {
    const float dz = py - horizon;
    const float spread = (px - sunX) / (30 * S + dz * 0.16f);
    if (std::fabs(spread) > 3.0f) return;
    const float lines = glint.Noise2(px / (14 * S + dz * 0.06f), py / (1.5f * S + dz * 0.012f));
    const float g = Smooth(0.25f, 0.6f, lines) * std::exp(-spread * spread) * (1.0f - 0.6f * Clamp01(dz / (h - horizon)));
    p += Srgb(255, 200, 120) * (g * 1.6f);
  });
  // The banks: snow everywhere outside the river's winding course.
  SnowStyle snow;
  snow.horizon = horizon;
  snow.lit = Srgb(255, 190, 150);
  snow.shadow = Srgb(90, 80, 160);
  snow.far = Srgb(220, 140, 140);
  snow.lightX = 0.95f;
  snow.lightZ = -0.2f;
  snow.drift = 1.2f;
  snow.ripple = 1.5f;
  snow.seed = Seed(rng);
  const Noise course(Seed(rng));
  const Noise pools(Seed(rng));
  auto riverCentre = [&](float t) { return sunX + (w * 0.2f * std::sin(t * 7.0f) + w * 0.1f * course.Fbm1(t * 3.0f, 3)) * std::pow(t, 0.8f); };
  // How far (x, y) lies outside the river's edge (below 0 on the water).
  auto riverEdge = [&](float x, float y) {
    const float t = (y - horizon) / (h - horizon);
    const float half = w * 0.005f + w * 0.3f * t * t + w * 0.01f * t;
    return std::fabs(x - riverCentre(t)) - half * (1.0f + 0.15f * course.Fbm1(y / 80.0f, 3));
  };
  ForPixelRows(c, static_cast<int>(horizon + 3 * S), h, [&](int px, int py, Col& p) {
    const float t = (py - horizon) / (h - horizon);
    const float half = w * 0.005f + w * 0.3f * t * t + w * 0.01f * t;
    const float d = riverEdge(static_cast<float>(px), static_cast<float>(py));
    const float cover = Clamp01(d / (2.0f + 6.0f * t));
    if (cover <= 0) {
      // Shelf ice along the banks: pale plates with a broken edge, a thin dark crack line at the
      // water, catching the sunset on their snow.
      const float shelf = (10 * S + half * 0.12f) * (0.6f + 0.8f * Smooth(-0.4f, 0.5f, course.Fbm2(px / (90 * S + 300 * S * t), py / (12 * S + 40 * S * t), 4)));
      if (d < -shelf) return;
      const float plate = course.Fbm2(px / (40 * S + 200 * S * t) + 50.0f, py / (8 * S + 30 * S * t), 3);
      Col ice = Lerp(Srgb(110, 90, 165), Srgb(250, 190, 165), Clamp01(0.45f + 0.6f * plate + 0.3f * (d + shelf) / shelf - 0.3f));
      if (d < -shelf + 1.5f + 2.0f * t) ice = Srgb(40, 24, 50);
      p = Lerp(p, ice, Clamp01((d + shelf) / (1.0f + 2.0f * t)));
      return;
    }
    const float shade = SnowShade(course, snow, px + 0.5f, py + 0.5f, w);
    Col col = Lerp(snow.lit, snow.shadow, Smooth(-0.5f, 1.3f, shade));
    // Broad swells of the ground: the sunward slopes glow, the far sides sink into violet.
    const float dz = std::max(4.0f, py - horizon);
    const float swell = pools.Fbm2((px - w * 0.5f) / dz / 2.2f, w / dz / 5.0f, 3);
    col = Lerp(col, swell > 0 ? Srgb(255, 150, 90) : Srgb(70, 50, 140), Clamp01(std::fabs(swell) * 1.3f)) * (1.0f + 0.35f * swell);
    col = Lerp(col, snow.far, Clamp01(std::exp(-(py - horizon) / (h * 0.1f))));
    // The bank's lip casts a violet shadow onto the snow beside the ice.
    col = Lerp(col, snow.shadow, 0.5f * std::exp(-d / (4.0f + 40.0f * t)));
    p = Lerp(p, col, cover);
  });
  // A fox's line of prints along the left bank, out of the distance.
  Track fox;
  fox.horizon = horizon;
  fox.farX = sunX - w * 0.1f;
  fox.farY = horizon + h * 0.04f;
  fox.nearX = w * 0.3f;
  fox.nearY = h * 1.02f;
  fox.bend = -w * 0.08f;
  fox.width = 70 * S;
  fox.shadow = Srgb(90, 60, 150);
  fox.seed = Seed(rng);
  PaintTrack(c, fox);
  // Birches and pines along the banks, dark against the sunset, their long shadows reaching towards
  // us from the point under the sun.
  Rng birch(Seed(rng));
  for (int i = 0; i < 5; ++i) {
    const float t = 0.3f + 0.17f * i;
    const float side = i % 2 ? 1.0f : -1.0f;
    const float half = w * 0.005f + w * 0.3f * t * t;
    // Well clear of the bank, whatever the river's wobble there.
    const float bx = riverCentre(t) + side * (half * 1.35f + w * (0.07f + 0.06f * t));
    const float by = horizon + t * (h - horizon), height = h * 0.5f * t, trunk = 22 * S * t;
    const float ux = bx - sunX, uy = by - horizon, len = std::sqrt(ux * ux + uy * uy);
    const float ex = bx + ux / len * height * 0.9f, ey = by + uy / len * height * 0.9f;
    const Noise twigs(Seed(birch));
    ForBox(c, {static_cast<int>(std::min(bx, ex) - height * 0.2f), static_cast<int>(by - 2), static_cast<int>(std::max(bx, ex) + height * 0.2f),
               std::min(h, static_cast<int>(ey + height * 0.1f))},
           [&](int px, int py, Col& p) {
             const float vx = ex - bx, vy = ey - by;
             const float a = ((px + 0.5f - bx) * vx + (py + 0.5f - by) * vy) / (vx * vx + vy * vy);
             if (a < 0 || a > 1.05f || riverEdge(static_cast<float>(px), static_cast<float>(py)) < 0) return;
             const float across = std::fabs((px + 0.5f - bx) * vy - (py + 0.5f - by) * vx) / std::sqrt(vx * vx + vy * vy);
             // The trunk's sharp line, then the crown's lacy shade widening towards its end.
             float dark = Smooth(trunk * 0.9f + 1.5f, trunk * 0.4f, across) * (1.0f - 0.5f * a);
             const float crown = height * 0.12f * Smooth(0.35f, 0.8f, a) * Smooth(1.05f, 0.85f, a);
             dark = std::max(dark, 0.6f * Smooth(crown, crown * 0.4f, across) * Smooth(-0.3f, 0.3f, twigs.Fbm2(px / (30 * S + 30 * S * t), py / (10 * S + 12 * S * t), 3)));
             p = Lerp(p, p * Srgb(120, 100, 200), dark * 0.8f);
           });
    PaintBareTree(c, birch, bx, by, height, trunk, Srgb(40, 24, 36), Srgb(255, 190, 160));
  }
  std::vector<Tree> near;
  AddForest(near, rng, -40 * S, w * 0.12f, 120 * S, 800 * S, [&](float) { return h * 1.02f; }, 0, Col{}, -1);
  AddForest(near, rng, w * 0.93f, w + 40 * S, 120 * S, 700 * S, [&](float) { return h * 1.03f; }, 0, Col{}, -1);
  TintTrees(near, Srgb(20, 10, 24), Srgb(60, 30, 40), Srgb(255, 180, 150), Srgb(90, 70, 130));
  FirStyle pine = WindPine(0.12f);
  pine.bark = Srgb(46, 24, 32);  // backlit by the sun
  StyleTrees(near, pine);
  SortTrees(near);
  PaintTrees(c, near);
  Bloom(c, 0.7f, 0.4f, 80 * S);
  Vignette(c, 0.28f);
  return c;
}

Canvas FrozenWaterfall(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(70, 130, 210), Srgb(150, 190, 235), Srgb(220, 235, 250)};
  sky.horizon = h * 0.3f;
  sky.bend = 30 * S;
  sky.glowX = w * 0.2f;
  sky.glowY = -h * 0.1f;
  sky.glowRadius = h * 0.3f;
  sky.glow = Srgb(255, 255, 240) * 0.4f;
  sky.cloudCover = 0.0f;
  sky.cloudScaleX = 700 * S;
  sky.cloudScaleY = 260 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = h * 0.3f;
  sky.cloudLit = Srgb(255, 255, 255);
  sky.cloudShade = Srgb(170, 190, 220);
  sky.cloudOpacity = 0.9f;
  sky.tintLeft = Srgb(255, 255, 250);
  sky.tintRight = Srgb(225, 235, 255);
  sky.texture = 0.5f;
  sky.cloudCover = 0.15f;
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(h * 0.4f));
  const Noise rock(Seed(rng));
  const float fallX = w * 0.5f;
  // The cliff top line dips into a notch where the water went over.
  std::vector<float> top(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    top[static_cast<std::size_t>(x)] = h * (0.2f + 0.05f * rock.Fbm1(u * 6.0f, 5) + 0.06f * Smooth(0.1f, 0.0f, std::fabs(u - 0.5f)) - 0.08f * std::fabs(u - 0.5f));
  }
  std::vector<Tree> ridge;
  AddForest(ridge, rng, -20, w + 20, 40 * S, 200 * S, GroundAlong(top, w, 20 * S), 0.15f, Srgb(180, 200, 230), 1);
  TintTrees(ridge, Srgb(16, 36, 40), Srgb(50, 80, 70), Srgb(255, 255, 255), Srgb(150, 175, 220));
  StyleTrees(ridge, SpireFir());
  SortTrees(ridge);
  PaintTrees(c, ridge);
  const float poolY = h * 0.8f;
  auto want = [&](int x, int y) { return y >= top[static_cast<std::size_t>(x)]; };
  auto field = [&](float x, float fy) -> std::array<float, 6> {
    // The beds dip gently to the right and swell and pinch along their length.
    return {fy / (110 * S) + 3.2f * x / w * (1.0f + 0.3f * rock.Fbm1(x / (1200 * S) + 40.0f, 2)) + 1.6f * rock.Fbm2(x / (900 * S), fy / (700 * S), 3) + 0.2f * rock.Fbm2(x / (160 * S) + 9.0f, fy / (160 * S), 2),
            rock.Ridged2(x / (90 * S), fy / (400 * S), 3),
            rock.Fbm2(x / (80 * S), fy / (60 * S), 4), rock.Fbm2(x / (100 * S), fy / (30 * S), 3),
            rock.Ridged2(x / (28 * S), fy / (700 * S), 4), rock.Fbm2(x / (8 * S), fy / (120 * S), 2)};
  };
  ForPixelRowsCoarse<6>(c, static_cast<int>(h * 0.1f), static_cast<int>(poolY + 40 * S), 2, want, field,
                        [&](int x, int y, Col& p, const std::array<float, 6>& v) {
    const float t0 = top[static_cast<std::size_t>(x)];
    const float fy = static_cast<float>(y);
    // Rock in layered strata of uneven thickness, each bed broken by joints into blocks of their own
    // shade; the ledges hold snow where a block's top is wide enough.
    const float strata = v[0] + 0.55f * rock.Noise1(v[0] * 0.31f + 7.0f);
    const float layer = strata - std::floor(strata);
    const int bedIndex = static_cast<int>(std::floor(strata));
    const float bed = HashUnit(bedIndex, 0, 71);
    const float blockW = (220.0f + 420.0f * HashUnit(bedIndex, 1, 71)) * S;
    const float bx = (x + bedIndex * 137.0f * S) / blockW;
    const int block = static_cast<int>(std::floor(bx));
    const float joint = bx - block;
    const float blockShade = HashUnit(bedIndex, block, 72);
    Col stone = Lerp(Lerp(Srgb(70, 66, 74), Srgb(100, 76, 60), bed), Lerp(Srgb(146, 140, 138), Srgb(158, 128, 102), bed), 0.5f + 0.5f * v[2]);
    stone = stone * (0.75f + 0.4f * blockShade);
    // Dark streaks where meltwater ran down from the ledges, and the joints between blocks.
    stone = stone * (1.0f - 0.35f * Smooth(0.2f, 0.6f, v[3]) * Smooth(0.9f, 0.2f, layer));
    stone = stone * (0.65f + 0.35f * Smooth(0.0f, 0.5f, layer)) * (1.0f - 0.5f * Smooth(0.8f, 0.97f, v[1]));
    stone = stone * (1.0f - 0.6f * Smooth(0.03f, 0.0f, std::min(joint, 1.0f - joint)));
    const float ledge = Smooth(0.82f, 0.92f, layer) * Smooth(-0.2f, 0.3f, v[3]) * Smooth(0.15f, 0.4f, HashUnit(bedIndex, block, 73));
    Col col = Lerp(stone, Lerp(Srgb(170, 190, 230), Srgb(250, 252, 255), layer), ledge);
    // Short icicles hanging from the snowy ledges.
    const float dripCell = x / (18 * S);
    const float drip = HashUnit(static_cast<int>(dripCell), bedIndex, 74);
    const float across = 1.0f - 2.0f * std::fabs(dripCell - std::floor(dripCell) - 0.5f);  // 1 in the middle of the cell
    const float dripLen = 0.35f * (drip - 0.6f) / 0.4f * Smooth(0.15f, 0.4f, HashUnit(bedIndex - 1, block, 73));
    if (ledge < 0.5f && drip > 0.6f && layer < dripLen * across * across)
      col = Lerp(col, Lerp(Srgb(120, 170, 215), Srgb(235, 245, 255), across), 0.85f);
    if (y < t0 + 25 * S) col = Srgb(245, 248, 255);
    // The frozen fall: a curtain of fluted ice columns widening downwards to a cone at its foot, the
    // flutes rounded and lit from the left, deep blue in the clefts, frosted white where spray froze on
    // the bulges; its sides hang in icicle fringes over the rock, and the rock beside it is in shade.
    const float t = (fy - t0) / (poolY - t0);
    const float cone = Smooth(0.72f, 1.0f, t);
    const float half = w * (0.065f + 0.05f * t + 0.06f * cone * cone) * (1.0f + 0.12f * rock.Fbm1(fy / (300 * S), 3));
    const float fringe = 0.12f * Smooth(0.3f, 0.9f, rock.Ridged1(x / (16 * S) + 3.0f, 2)) * (1.0f - cone);
    const float d = std::fabs(x - fallX) / half;
    col = col * (1.0f - 0.35f * std::exp(-(d - 1.0f) * (d - 1.0f) * 3.0f) * Smooth(0.8f, 1.0f, d));
    if (d < 1.0f + fringe && t > -0.05f) {
      // Flutes: a ridged field long along the fall, so columns run down it; its slope across gives
      // their rounded light.
      const float fu = (x - fallX) / (150 * S), fv = fy / (420 * S);
      const float f0 = rock.Ridged2(fu - 0.12f, fv, 2), f1 = rock.Ridged2(fu + 0.12f, fv, 2);
      const float flute = 0.5f * (f0 + f1), slope = (f1 - f0) / 0.24f;
      const float lit = Clamp01(0.5f - 0.35f * slope);
      // Soft bulges where the flow once thickened, weaker than the columns.
      const float tierPos = fy / (240 * S) + 0.9f * rock.Fbm2(x / (300 * S), fy / (500 * S), 3);
      const float bulge = std::sin((tierPos - std::floor(tierPos)) * 3.14159f);
      // Cauliflower lumps of frozen spray: lit on their upper side, shaded under.
      const float l0 = rock.Fbm2(x / (55 * S) + 9.0f, fy / (48 * S), 3), l1 = rock.Fbm2(x / (55 * S) + 9.0f, (fy + 14 * S) / (48 * S), 3);
      const float lumpLight = Clamp01(0.5f + 2.5f * (l1 - l0));
      const float frost = Smooth(0.0f, 0.4f, l0 + 0.35f * bulge + 0.5f * cone - 0.25f);
      Col iceCol = Lerp(Srgb(14, 70, 120), Srgb(110, 190, 225), Smooth(0.15f, 0.85f, flute));
      iceCol = Lerp(iceCol, Srgb(200, 235, 250), lit * Smooth(0.3f, 0.9f, flute) * 0.8f);
      iceCol = Lerp(iceCol, Lerp(Srgb(150, 195, 230), Srgb(248, 252, 255), lumpLight), frost * (0.4f + 0.5f * lit));
      iceCol = iceCol * (1.0f - 0.18f * Smooth(0.6f, 1.0f, d));
      // The icicle fringe: tips hanging from the fall's edges over the rock.
      const float edge = d - 1.0f;
      const float cover = edge < 0 ? Smooth(0.0f, -0.03f, edge) : Smooth(fringe, fringe * 0.5f, edge) * Smooth(0.0f, 0.02f, fringe);
      col = Lerp(col, iceCol, Clamp01(std::max(cover, Smooth(1.0f, 0.96f, d))));
    }
    p = col;
  });
  // The frozen pool and the snow bank before it.
  WaterStyle pool;
  pool.horizon = poolY;
  pool.y0 = poolY;
  pool.y1 = h * 0.9f;
  pool.tint = Col{0.7f, 0.85f, 0.95f};
  pool.water = Srgb(40, 90, 130);
  pool.mix = 0.35f;
  pool.ripple = 0.15f;
  pool.ice = 1.0f;
  pool.seed = Seed(rng);
  PaintWater(c, pool);
  SnowStyle snow;
  snow.horizon = poolY - h * 0.1f;
  snow.lit = Srgb(255, 255, 255);
  snow.shadow = Srgb(140, 170, 225);
  snow.far = Srgb(230, 240, 255);
  snow.lightX = 0.7f;
  snow.lightZ = 0.6f;
  snow.seed = Seed(rng);
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    snow.edge.push_back(h * (0.88f - 0.15f * Smooth(0.35f, 0.0f, u) - 0.12f * Smooth(0.65f, 1.0f, u)) + h * 0.015f * rock.Fbm1(u * 12.0f, 4));
  }
  snow.pools = 0.45f;
  snow.poolSize = 0.45f;
  snow.poolTint = Srgb(255, 246, 228);
  snow.drift = 1.5f;
  snow.ripple = 0.6f;
  snow.worldScale = 1.4f;
  PaintSnowField(c, snow);
  // Someone walked down to the ice to look at the fall; boulders stick out of the bank along the pool.
  Track steps;
  steps.horizon = snow.horizon;
  steps.farX = w * 0.56f;
  steps.farY = h * 0.895f;
  steps.nearX = w * 0.4f;
  steps.nearY = h * 1.03f;
  steps.bend = w * 0.04f;
  steps.width = 110 * S;
  steps.shadow = Srgb(120, 150, 215);
  steps.seed = Seed(rng);
  PaintTrack(c, steps);
  std::vector<Rock> rocks;
  for (const float u : {0.2f, 0.27f, 0.71f, 0.79f, 0.84f}) {
    Rock r;
    r.x = w * (u + static_cast<float>(rng.Range(-0.015, 0.015)));
    r.base = snow.edge[static_cast<std::size_t>(std::clamp(static_cast<int>(r.x), 0, w - 1))] + static_cast<float>(rng.Range(30, 90)) * S;
    r.width = static_cast<float>(rng.Range(150, 320)) * S;
    r.height = r.width * static_cast<float>(rng.Range(0.45, 0.7));
    r.stone = Srgb(96, 84, 80);
    r.snowLit = Srgb(255, 255, 255);
    r.snowShadow = Srgb(150, 175, 225);
    r.shadow = Srgb(120, 145, 205);
    r.lightFromLeft = 1;
    r.seed = Seed(rng);
    rocks.push_back(r);
  }
  std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  PaintRocks(c, rocks);
  std::vector<Tree> sides;
  AddForest(sides, rng, -40 * S, w * 0.14f, 130 * S, 900 * S, [&](float) { return h * 1.03f; }, 0, Col{}, 1);
  AddForest(sides, rng, w * 0.88f, w + 40 * S, 130 * S, 800 * S, [&](float) { return h * 1.04f; }, 0, Col{}, 1);
  TintTrees(sides, Srgb(10, 30, 32), Srgb(46, 80, 66), Srgb(255, 255, 255), Srgb(130, 160, 215));
  StyleTrees(sides, HeavySpruce());
  SortTrees(sides);
  PaintTrees(c, sides);
  Bloom(c, 0.9f, 0.2f, 40 * S);
  Vignette(c, 0.22f);
  return c;
}

Canvas IceCave(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  // The world outside the cave mouth first: a bright mountain day.
  const float horizon = h * 0.58f;
  SkyStyle sky;
  sky.ramp = Ramp<256>{Srgb(60, 120, 210), Srgb(140, 190, 240), Srgb(230, 240, 250)};
  sky.horizon = horizon;
  sky.glowX = w * 0.6f;
  sky.glowY = h * 0.2f;
  sky.glowRadius = h * 0.3f;
  sky.glow = Srgb(255, 255, 240) * 0.4f;
  sky.cloudCover = 0.0f;
  sky.cloudScaleX = 600 * S;
  sky.cloudScaleY = 250 * S;
  sky.cloudTop = -h * 0.3f;
  sky.cloudBottom = horizon;
  sky.cloudLit = Srgb(255, 255, 255);
  sky.cloudShade = Srgb(180, 200, 230);
  sky.seed = Seed(rng);
  PaintSky(c, sky, 0, static_cast<int>(horizon + 30 * S));
  MountainStyle peaks;
  peaks.snowLit = Srgb(255, 255, 255);
  peaks.snowShadow = Srgb(150, 180, 230);
  peaks.rock = Srgb(90, 100, 120);
  peaks.haze = Srgb(210, 225, 250);
  peaks.hazeAmount = 0.2f;
  peaks.lightFromLeft = 1;
  peaks.seed = Seed(rng);
  PaintMountain(c, MakeRidge(w, Seed(rng), horizon - h * 0.05f, h * 0.14f, w * 0.12f, 6, 0.9f), horizon + 30 * S, peaks);
  SnowStyle outside;
  outside.horizon = horizon;
  outside.startY = horizon + 20 * S;
  outside.lit = Srgb(255, 255, 255);
  outside.shadow = Srgb(160, 190, 235);
  outside.far = Srgb(235, 245, 255);
  outside.seed = Seed(rng);
  for (int x = 0; x < w; ++x) outside.edge.push_back(horizon + 20 * S);
  outside.pools = 0.3f;
  outside.poolSize = 0.6f;
  outside.poolTint = Srgb(235, 248, 255);
  PaintSnowField(c, outside);
  Blur(c, 6 * S);  // the outside is far and out of focus
  // The cave: walls of old blue ice with scalloped surfaces, lit from the mouth.
  const Noise ice(Seed(rng));
  const float mx = w * 0.56f, my = h * 0.5f, rx = w * 0.22f, ry = h * 0.27f;
  const Ramp<256> iceRamp{Srgb(4, 16, 40), Srgb(10, 50, 100), Srgb(30, 120, 170), Srgb(120, 210, 230), Srgb(230, 250, 255)};
  auto mouth = [&](float x, float y) {
    const float dx = (x - mx) / rx, dy = (y - my) / ry;
    const float angle = std::atan2(dy, dx);
    const float r = std::sqrt(dx * dx + dy * dy);
    // The outline's noise is sampled around a circle, so it closes on itself without a seam.
    const float wobble = ice.Fbm2(std::cos(angle) * 1.3f + 10.0f, std::sin(angle) * 1.3f + 4.0f, 5);
    return r - (1.0f + 0.2f * wobble + 0.1f * std::sin(angle * 3.0f));  // < 0 the mouth
  };
  auto field = [&](float x, float y) -> std::array<float, 5> {
    // Scallops: ridged fields at two sizes read as melted hollows; long layers of old ice across them.
    // The ribs' spacing changes around the mouth (noise taken around a circle, so it closes up).
    const float a = std::atan2((y - my) / ry, (x - mx) / rx);
    return {mouth(x, y), ice.Ridged2(x / (180 * S), y / (140 * S), 3), ice.Ridged2(x / (60 * S) + 40.0f, y / (50 * S), 2),
            ice.Fbm2(x / (900 * S), y / (90 * S), 4), ice.Fbm2(std::cos(a) * 1.4f + 60.0f, std::sin(a) * 1.4f + 20.0f, 3)};
  };
  // The walls recede towards the mouth in ribs of old ice: each rib is a ring at one depth around the
  // mouth, lit on the face that looks at the daylight, its far side in shadow; each ring has its own
  // ice (clear turquoise, milky, dark with trapped stones), and the ceiling is paler than the sides.
  const float lanternX = w * 0.22f, lanternY = h * 0.9f;
  ForPixelRowsCoarse<5>(c, 0, h, 2, [](int, int) { return true; }, field, [&](int x, int y, Col& p, const std::array<float, 5>& v) {
    const float inside = v[0];
    if (inside < 0) return;
    const float light = std::exp(-inside * 1.1f);
    const float ringPos = std::sqrt(inside) * (5.0f + 1.6f * v[4]) + 0.35f * v[3] + 0.2f * (v[1] - 0.5f) + 1.5f * v[4];
    const int ring = static_cast<int>(std::floor(ringPos));
    const float f = ringPos - ring;
    const float kind = HashUnit(ring, 0, 77);
    const float face = Smooth(0.0f, 0.18f, f) * Smooth(1.0f, 0.55f, f);  // the lit face of the rib
    const float shadow = Smooth(0.75f, 1.0f, f);
    float t = 0.18f + 0.6f * light + 0.22f * (v[1] - 0.5f) + 0.1f * (v[2] - 0.5f) + 0.25f * face * (0.3f + light) - 0.2f * shadow;
    const float dx = (x - mx) / rx, dy = (y - my) / ry;
    const float ceiling = Smooth(0.0f, -1.0f, dy / std::max(0.3f, std::sqrt(dx * dx + dy * dy)));
    t += 0.08f * ceiling;
    Col col = iceRamp(t);
    if (kind < 0.3f) col = Lerp(col, Col{0.9f, 1.3f, 1.8f} * Luma(col) + Col{0.01f, 0.03f, 0.06f}, 0.4f);   // milky ice
    else if (kind > 0.8f) col = col * (0.55f + 0.45f * Smooth(0.2f, 0.7f, v[2]));                           // dirty ice
    // Bright rims where the scallops' crests catch the light.
    col += Srgb(200, 240, 255) * (Smooth(0.86f, 0.97f, v[1]) * (0.15f + 0.8f * light));
    // The lantern's warm light on the walls near it.
    const float lx = (x - lanternX) / (w * 0.16f), ly = (y - lanternY) / (h * 0.22f);
    col += Srgb(255, 150, 60) * (0.18f / (1.0f + 4.0f * (lx * lx + ly * ly)));
    p = Lerp(p, col, Clamp01(inside * 60.0f));
  });
  // Someone stands in the mouth looking out: a dark figure against the daylight, a rim of light on
  // the side towards it; the ice floor below mirrors them.
  const float figX = mx + rx * 0.22f, figH = 300 * S;
  const float figBase = h * 0.8f + h * 0.03f * ice.Fbm1(figX / (600.0f * S), 3) + 6 * S;
  ForBox(c, {static_cast<int>(figX - figH * 0.3f), static_cast<int>(figBase - figH * 1.02f), static_cast<int>(figX + figH * 0.3f), static_cast<int>(figBase)},
         [&](int x, int y, Col& p) {
           const float u = (x + 0.5f - figX) / figH, v = (figBase - (y + 0.5f)) / figH;  // v: 0 feet, 1 top of the head
           // Each part's coverage from its distance to the edge, so the outline is smooth.
           auto band = [&](float du, float half) { return Clamp01((half - std::fabs(du)) * figH + 0.5f); };
           float body = 0, pack = 0;
           const float hd = std::sqrt(u * u + (v - 0.925f) * (v - 0.925f));
           body = std::max(body, Clamp01((0.062f - hd) * figH + 0.5f));                              // hooded head
           if (v > 0.42f && v < 0.875f) {
             // A parka flaring to its hem, with rounded shoulders and the arms hanging at its sides.
             float half = 0.074f + 0.026f * Smooth(0.8f, 0.45f, v);
             if (v > 0.8f) half *= std::sqrt(Clamp01(1.0f - (v - 0.8f) * (v - 0.8f) / (0.075f * 0.075f))) * 0.5f + 0.5f;
             body = std::max(body, band(u + 0.01f * (v - 0.42f), half) * Clamp01((v - 0.42f) * figH + 0.5f));
           }
           if (v < 0.45f) {
             // Legs a little apart, boots at their feet.
             const float spread = 0.042f + 0.012f * (0.45f - v), half = v < 0.05f ? 0.036f : 0.028f + 0.008f * v / 0.45f;
             const float shift = v < 0.05f ? 0.01f : 0.0f;
             body = std::max(body, std::max(band(u - spread - shift, half), band(u + spread - shift, half)));
           }
           if (v > 0.52f && v < 0.85f) {
             const float cu = u + 0.115f, cv = v - 0.685f;
             const float q = std::max(std::fabs(cu) - 0.03f, 0.0f), r = std::max(std::fabs(cv) - 0.13f, 0.0f);
             pack = Clamp01((0.025f - std::sqrt(q * q + r * r)) * figH + 0.5f);
           }
           const float cover = std::max(body, pack);
           if (cover <= 0) return;
           // Backlit: dark, the parka's red barely showing, a thin rim of daylight along the right edge.
           Col col = pack > body ? Srgb(22, 30, 40) : Srgb(18, 26, 44);
           if (body >= pack && v > 0.42f && v < 0.86f) col = Lerp(col, Srgb(150, 40, 40), 0.3f);
           const float rim = body > pack ? Smooth(0.9f, 0.3f, body) * (u > 0 ? 1.0f : 0.3f) : 0.0f;
           col = Lerp(col, Srgb(200, 225, 245), rim * 0.5f);
           p = Lerp(p, col, cover);
         });
  // The floor: a mirror of dark ice under the mouth, snow blown in over it towards us, a trail of
  // footprints from the lantern out to the daylight.
  const float floorTop = h * 0.77f;
  const Noise drift(Seed(rng));
  ForPixelRows(c, static_cast<int>(floorTop), h, [&](int x, int y, Col& p) {
    const float floorY = h * 0.8f + h * 0.03f * ice.Fbm1(x / (600.0f * S), 3);
    if (y < floorY) return;
    const float depth = (y - floorY) / (h - floorY);
    const float wob = 30 * S * ice.Fbm2(x / (200 * S), y / (30 * S), 3);
    const float sy = std::min(floorTop - 1.0f, floorY - (y - floorY) * 1.4f + wob);
    const Col mirror = c.Sample(x + wob * 0.5f, sy) * Col{0.55f, 0.8f, 1.0f};
    const float layers = ice.Fbm2(x / (700 * S) + 9.0f, y / (60 * S), 4);
    Col base = iceRamp(0.12f + 0.2f * layers + 0.1f * (1.0f - depth));
    const float scratch = Smooth(0.85f, 0.97f, ice.Ridged2(x / (300 * S), y / (25 * S), 3));
    Col col = Lerp(base, mirror, 0.45f * (1.0f - 0.5f * depth)) + Srgb(120, 200, 230) * (scratch * 0.15f);
    // Drifts: tongues of snow reaching in from the sides, bright towards the mouth, blue in the dark.
    const float u = (x - mx) / (w * 0.5f);
    const float tongue = drift.Fbm2(x / (500 * S), y / (90 * S) - 3.0f, 4) + 0.9f * std::fabs(u) - 0.25f + 0.3f * depth;
    const float cover = Smooth(0.0f, 0.06f, tongue);
    if (cover > 0) {
      const float rip = drift.Fbm2(x / (120 * S), y / (25 * S), 3);
      const float near = Clamp01(1.0f - std::fabs(u) * 0.9f);
      Col snow = Lerp(Srgb(30, 80, 150), Srgb(200, 235, 255), Clamp01(0.1f + 0.7f * near * near * (1.0f - depth) + 0.3f * rip));
      const float lx = (x - lanternX) / (w * 0.1f), ly = (y - lanternY) / (h * 0.1f);
      snow = Lerp(snow, Srgb(255, 200, 140), 0.7f / (1.0f + 5.0f * (lx * lx + ly * ly)));
      col = Lerp(col, snow, cover);
    }
    p = col;
  });
  Track steps;
  steps.horizon = h * 0.78f;
  steps.farX = figX;
  steps.farY = figBase + 8 * S;
  steps.nearX = lanternX + w * 0.08f;
  steps.nearY = h * 1.03f;
  steps.bend = w * 0.05f;
  steps.width = 240 * S;
  steps.shadow = Srgb(40, 80, 150);
  steps.seed = Seed(rng);
  PaintTrack(c, steps);
  // Columns where icicles met the floor, dark against the mouth, lit on the side facing it.
  for (int k = 0; k < 2; ++k) {
    const float cxk = w * (k == 0 ? 0.09f : 0.86f) + static_cast<float>(rng.Range(-0.02, 0.02)) * w, wid = static_cast<float>(rng.Range(50, 80)) * S;
    const float bottom = h * static_cast<float>(0.86 + 0.06 * k);
    ForBox(c, {static_cast<int>(cxk - wid * 3), 0, static_cast<int>(cxk + wid * 3), static_cast<int>(bottom)}, [&](int x, int y, Col& p) {
      const float v = y / bottom;  // 0 at the ceiling, 1 at the floor
      const float waist = wid * (0.55f + 1.6f * (v - 0.5f) * (v - 0.5f) * 4.0f) * (1.0f + 0.15f * ice.Noise1(y / (90 * S) + k * 10.0f));
      const float d = (x + 0.5f - cxk) / waist;
      if (std::fabs(d) >= 1.0f) return;
      const float towardsMouth = (cxk < mx ? 1.0f : -1.0f) * d;
      Col col = iceRamp(0.2f + 0.35f * Smooth(-0.6f, 1.0f, towardsMouth) + 0.1f * ice.Fbm2(x / (20 * S), y / (120 * S), 3));
      col += Srgb(220, 250, 255) * Smooth(0.7f, 0.95f, towardsMouth) * 0.5f;
      p = Lerp(p, col, Clamp01((1.0f - std::fabs(d)) * waist * 0.5f));
    });
  }
  // The lantern standing on the snow: warm glass in a dark frame, a ring on top, its glow.
  const float lw = 60 * S, lh = 170 * S;
  ForBox(c, {static_cast<int>(lanternX - lw), static_cast<int>(lanternY - lh * 1.15f), static_cast<int>(lanternX + lw), static_cast<int>(lanternY)},
         [&](int x, int y, Col& p) {
           const float u = (x + 0.5f - lanternX) / lw, v = (lanternY - y) / lh;
           if (v > 1.0f) {
             const float ring = std::sqrt(u * u * 9.0f + (v - 1.07f) * (v - 1.07f) * 400.0f);
             if (ring > 0.6f && ring < 1.0f) p = Srgb(30, 24, 20);
           } else if (v > 0.82f) {
             if (std::fabs(u) < 0.9f - (v - 0.82f) * 3.0f) p = Srgb(40, 30, 26);
           } else if (v > 0.72f || v < 0.1f || std::fabs(u) > 0.78f || std::fabs(u) < 0.05f) {
             p = Srgb(40, 30, 26);
           } else {
             p = Srgb(255, 200, 120) * (2.4f - 1.4f * std::fabs(u)) * (0.8f + 0.4f * v);
           }
         });
  PaintGlows(c, {MakeGlow(lanternX, lanternY - lh * 0.45f, 70 * S, Srgb(255, 170, 80) * 0.9f, 20)});
  // Icicles hanging over the upper rim of the mouth.
  for (int i = 0; i < 60; ++i) {
    const float u = static_cast<float>(rng.Range(-1.1, 1.1));
    const float ix = mx + u * rx * 0.9f;
    const float angle = std::atan2(-0.7f, u);
    (void)angle;
    const float iy = my - ry * std::sqrt(std::max(0.0f, 1.0f - u * u * 0.8f)) * 1.05f - 10 * S;
    const float len = static_cast<float>(rng.Range(60, 380)) * S, wid = static_cast<float>(rng.Range(8, 26)) * S;
    ForBox(c, {static_cast<int>(ix - wid), static_cast<int>(iy - 20 * S), static_cast<int>(ix + wid + 1), static_cast<int>(iy + len)},
           [&](int x, int y, Col& p) {
             const float t = (y - iy) / len;
             const float half = wid * std::pow(Clamp01(1.0f - t), 1.3f);
             const float d = (x + 0.5f - ix) / std::max(0.5f, half);
             if (std::fabs(d) >= 1 || t < -0.1f) return;
             Col col = Lerp(Srgb(60, 150, 200), Srgb(240, 252, 255), Smooth(0.6f, -0.4f, d));
             p = Lerp(p, col, Clamp01((1 - std::fabs(d)) * half));
           });
  }
  Bloom(c, 0.8f, 0.3f, 60 * S);
  Vignette(c, 0.35f);
  return c;
}

}  // namespace assetgen::pictures
