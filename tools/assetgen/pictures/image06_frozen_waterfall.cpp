// A frozen waterfall: fluted ice down a gorge of layered rock, a frozen pool and a snow bank with
// boulders and footprints before it.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The cliff top line dips into a notch where the water went over.
std::vector<float> NotchedCliffTop(int w, int h, const Noise& rock) {
  std::vector<float> top(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    top[static_cast<std::size_t>(x)] = h * (0.2f + 0.05f * rock.Fbm1(u * 6.0f, 5) + 0.06f * Smooth(0.1f, 0.0f, std::fabs(u - 0.5f)) - 0.08f * std::fabs(u - 0.5f));
  }
  return top;
}

// Rock in layered strata of uneven thickness, each bed broken by joints into blocks of their own
// shade; the ledges hold snow where a block's top is wide enough. v is the field sampled at the pixel.
Col LayeredRock(const Noise& rock, const std::array<float, 6>& v, int x, int y, float t0, float S) {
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
  return col;
}

// The frozen fall over the rock colour col: a curtain of fluted ice columns widening downwards to a
// cone at its foot, the flutes rounded and lit from the left, deep blue in the clefts, frosted white
// where spray froze on the bulges; its sides hang in icicle fringes over the rock, and the rock beside
// it is in shade.
Col FrozenFall(Col col, const Noise& rock, int x, float fy, float t0, float fallX, float poolY, int w, float S) {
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
  return col;
}

// The gorge's rock face below the cliff top, with the frozen fall down its middle to the pool.
void PaintGorge(Canvas& c, const Noise& rock, const std::vector<float>& top, float fallX, float poolY, float S) {
  const int w = c.width, h = c.height;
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
    p = FrozenFall(LayeredRock(rock, v, x, y, t0, S), rock, x, fy, t0, fallX, poolY, w, S);
  });
}

// Boulders sticking out of the bank (edge) along the pool, back to front.
std::vector<Rock> BouldersAlongPool(Rng& rng, const std::vector<float>& edge, int w, float S) {
  std::vector<Rock> rocks;
  for (const float u : {0.2f, 0.27f, 0.71f, 0.79f, 0.84f}) {
    const float x = w * (u + static_cast<float>(rng.Range(-0.015, 0.015)));
    const float base = edge[static_cast<std::size_t>(std::clamp(static_cast<int>(x), 0, w - 1))] + static_cast<float>(rng.Range(30, 90)) * S;
    const float width = static_cast<float>(rng.Range(150, 320)) * S;
    rocks.push_back({
        .x = x,
        .base = base,
        .width = width,
        .height = width * static_cast<float>(rng.Range(0.45, 0.7)),
        .stone = Srgb(96, 84, 80),
        .snowLit = Srgb(255, 255, 255),
        .snowShadow = Srgb(150, 175, 225),
        .shadow = Srgb(120, 145, 205),
        .lightFromLeft = 1,
        .seed = Seed(rng),
    });
  }
  std::stable_sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.base < b.base; });
  return rocks;
}

SkyStyle ClearMorningSky(int w, int h, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(70, 130, 210), Srgb(150, 190, 235), Srgb(220, 235, 250)},
      .horizon = h * 0.3f,
      .bend = 30 * S,
      .glowX = w * 0.2f,
      .glowY = -h * 0.1f,
      .glowRadius = h * 0.3f,
      .glow = Srgb(255, 255, 240) * 0.4f,
      .cloudCover = 0.15f,
      .cloudScaleX = 700 * S,
      .cloudScaleY = 260 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.3f,
      .cloudLit = Srgb(255, 255, 255),
      .cloudShade = Srgb(170, 190, 220),
      .cloudOpacity = 0.9f,
      .tintLeft = Srgb(255, 255, 250),
      .tintRight = Srgb(225, 235, 255),
      .texture = 0.5f,
      .seed = seed,
  };
}

WaterStyle FrozenPool(int h, float poolY, std::uint32_t seed) {
  return {
      .horizon = poolY,
      .y0 = poolY,
      .y1 = h * 0.9f,
      .tint = Col{0.7f, 0.85f, 0.95f},
      .water = Srgb(40, 90, 130),
      .mix = 0.35f,
      .ripple = 0.15f,
      .ice = 1.0f,
      .seed = seed,
  };
}

SnowStyle BankBeforeThePool(int h, float poolY, std::uint32_t seed) {
  return {
      .horizon = poolY - h * 0.1f,
      .lit = Srgb(255, 255, 255),
      .shadow = Srgb(140, 170, 225),
      .far = Srgb(230, 240, 255),
      .lightX = 0.7f,
      .lightZ = 0.6f,
      .drift = 1.5f,
      .ripple = 0.6f,
      .worldScale = 1.4f,
      .pools = 0.45f,
      .poolSize = 0.45f,
      .poolTint = Srgb(255, 246, 228),
      .seed = seed,
  };
}

Track FootprintsToTheIce(int w, int h, float S, const SnowStyle& snow, std::uint32_t seed) {
  return {
      .farX = w * 0.56f,
      .farY = h * 0.895f,
      .nearX = w * 0.4f,
      .nearY = h * 1.03f,
      .bend = w * 0.04f,
      .width = 110 * S,
      .horizon = snow.horizon,
      .shadow = Srgb(120, 150, 215),
      .seed = seed,
  };
}

}  // namespace

Canvas FrozenWaterfall(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const SkyStyle sky = ClearMorningSky(w, h, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(h * 0.4f));
  const Noise rock(Seed(rng));
  const float fallX = w * 0.5f;
  const std::vector<float> top = NotchedCliffTop(w, h, rock);
  std::vector<Tree> ridge;
  AddForest(ridge, rng, -20, w + 20, 40 * S, 200 * S, GroundAlong(top, w, 20 * S), 0.15f, Srgb(180, 200, 230), 1);
  TintTrees(ridge, Srgb(16, 36, 40), Srgb(50, 80, 70), Srgb(255, 255, 255), Srgb(150, 175, 220));
  StyleTrees(ridge, SpireFir());
  SortTrees(ridge);
  PaintTrees(c, ridge);
  const float poolY = h * 0.8f;
  PaintGorge(c, rock, top, fallX, poolY, S);
  // The frozen pool and the snow bank before it.
  const WaterStyle pool = FrozenPool(h, poolY, Seed(rng));
  PaintWater(c, pool);
  SnowStyle snow = BankBeforeThePool(h, poolY, Seed(rng));
  for (int x = 0; x < w; ++x) {
    const float u = static_cast<float>(x) / w;
    snow.edge.push_back(h * (0.88f - 0.15f * Smooth(0.35f, 0.0f, u) - 0.12f * Smooth(0.65f, 1.0f, u)) + h * 0.015f * rock.Fbm1(u * 12.0f, 4));
  }
  PaintSnowField(c, snow);
  // Someone walked down to the ice to look at the fall; boulders stick out of the bank along the pool.
  const Track steps = FootprintsToTheIce(w, h, S, snow, Seed(rng));
  PaintTrack(c, steps);
  PaintRocks(c, BouldersAlongPool(rng, snow.edge, w, S));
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

}  // namespace assetgen::pictures
