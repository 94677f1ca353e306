// A mountain railway in winter: a red train crossing a stone viaduct over a snowy valley under high
// peaks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pictures/firs.h"
#include "pictures/layers.h"
#include "pictures/scenes.h"

namespace assetgen::pictures {

namespace {

// The forested slope below the peaks, in the same light.
MountainStyle ForestedSlope(const MountainStyle& peaks, std::uint32_t seed) {
  MountainStyle slope = peaks;
  slope.hazeAmount = 0.05f;
  slope.rockAmount = 0.1f;
  slope.detail = 1.4f;
  slope.seed = seed;
  return slope;
}

// A stone viaduct across the valley, arches below, the track on its deck.
struct Viaduct {
  float deck, deckH, bottom, archW;
};

void PaintViaduct(Canvas& c, const Viaduct& v, const Noise& stone, float S) {
  const int w = c.width;
  const float deck = v.deck, deckH = v.deckH, bottom = v.bottom, archW = v.archW;
  ForBox(c, {0, static_cast<int>(deck - 24 * S), w, static_cast<int>(bottom)}, [&](int x, int y, Col& p) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    // A lumpy cap of snow on the parapet, thicker in places where it drifted.
    const float cap = 10 * S + 10 * S * Smooth(-0.2f, 0.6f, stone.Fbm1(fx / (120 * S) + 3.0f, 3));
    if (fy < deck - cap) return;
    if (fy < deck) {
      p = Lerp(Srgb(200, 210, 240), Srgb(252, 252, 255), Smooth(deck, deck - cap, fy));
      return;
    }
    const float local = std::fmod(fx + archW * 0.3f, archW) - archW * 0.5f;
    const float pier = archW * 0.14f;
    const float archTop = deck + deckH + 80 * S;
    const float r = archW * 0.5f - pier;
    const float ay = fy - archTop - r * 0.3f;
    const bool inArch = std::fabs(local) < r && (ay > 0 || local * local + ay * ay < r * r);
    if (inArch && fy > deck + deckH) return;
    // Courses of dressed stone, each block its own shade, weathered darker low down.
    const int course = static_cast<int>(fy / (28 * S));
    const float bxs = (fx + (course % 2) * 20 * S) / (40 * S);
    const bool joint = std::fmod(fy, 28 * S) < 2.5f * S || bxs - std::floor(bxs) < 2.5f / 40.0f;
    const float blockShade = 0.85f + 0.3f * HashUnit(static_cast<int>(std::floor(bxs)), course, 61);
    Col col = Lerp(Srgb(150, 130, 120), Srgb(128, 122, 128), HashUnit(static_cast<int>(std::floor(bxs)), course, 62)) *
              ((0.75f + 0.25f * stone.Fbm2(fx / (50 * S), fy / (50 * S), 3)) * blockShade);
    if (joint) col = col * 0.7f;
    // The piers are square: the face towards the sun (on the right) lit, the left face in shade, and
    // the stone ring of each arch a little proud of the wall.
    const float side = local / r;  // -1 .. 1 across an arch; beyond, on a pier
    if (std::fabs(local) > r) {
      // 0 at the pier's left edge, 1 at its right edge; a chamfer in shade on the left.
      const float pos = local > 0 ? (local - r) / (2 * pier) : 0.5f + (local + archW * 0.5f) / (2 * pier);
      col = col * (0.8f + 0.35f * pos) * (pos < 0.12f ? 0.62f : 1.0f);
    } else {
      const float ring = std::sqrt(local * local + std::min(0.0f, ay) * std::min(0.0f, ay)) - r;  // outside the arch's curve
      if (ring < 22 * S && ay < 0) col = col * (1.08f + 0.1f * Smooth(0.0f, 0.5f, side));
    }
    col = col * (1.0f - 0.25f * Smooth(deck + deckH + 200 * S, bottom, fy));
    // A snowy ledge at the arches' springing line.
    const float spring = archTop + r * 0.3f;
    if (fy > spring - 8 * S && fy < spring + 6 * S && std::fabs(local) > r - 4 * S) {
      col = fy < spring - 1 * S ? Srgb(240, 244, 252) : col * 0.55f;
    }
    if (fy < deck + deckH) col = Lerp(Srgb(120, 110, 110), Srgb(80, 72, 74), Smooth(deck, deck + deckH, fy));  // the coping
    p = col;
  });
}

// The train: a red engine and coaches with windows, on the deck at trainY. Every part is a rounded
// solid lit from the sky: a vertical shading term `round` (1 on the lit top of a curved surface, 0 in
// the shade under it) turns flat shapes into bodies.
struct Train {
  float trainY, carH, engineX;
};

// A spoked wheel at (wx, wy): false when (fx, fy) lies outside it, else its colour in out.
bool Wheel(float fx, float fy, float wx, float wy, float r, Col rim, Col& out) {
  const float d = std::sqrt((fx - wx) * (fx - wx) + (fy - wy) * (fy - wy)) / r;
  if (d > 1.0f) return false;
  const float a = std::atan2(fy - wy, fx - wx);
  const bool spoke = d < 0.8f && std::fabs(std::sin(a * 4.0f)) < 0.18f;
  out = d > 0.8f ? rim * (0.6f + 0.4f * Smooth(0.0f, -1.0f, (fy - wy) / r)) : (d < 0.2f || spoke) ? rim * 0.8f : Srgb(24, 20, 22);
  return true;
}

// The engine, from the cab's back at engineX to the buffer beam.
void PaintEnginePixel(const Train& train, float fx, float fy, float S, Col& p) {
  const float trainY = train.trainY, carH = train.carH, engineX = train.engineX;
  const Col red = Srgb(165, 22, 28), black = Srgb(30, 26, 30), brass = Srgb(220, 180, 90), snow = Srgb(250, 250, 255);
  Col out;
  const float ex = fx - engineX;  // 0 at the cab's back, 300 S at the buffer beam
  const float boilerTop = trainY - carH * 0.82f, boilerBottom = trainY - 42 * S;
  const float wheelY = trainY - 26 * S;
  for (int k = 0; k < 3; ++k)
    if (Wheel(fx, fy, engineX + (60 + 75 * k) * S, wheelY, 30 * S, red * 1.1f, out)) {
      p = out;
      return;
    }
  if (Wheel(fx, fy, engineX + 268 * S, trainY - 16 * S, 16 * S, red, out)) {
    p = out;
    return;
  }
  // Connecting rod across the driving wheels.
  if (ex > 55 * S && ex < 215 * S && std::fabs(fy - (wheelY + 8 * S)) < 4 * S) {
    p = Srgb(150, 150, 160);
    return;
  }
  Col col;
  bool hit = false;
  if (ex < 115 * S && fy > trainY - carH - 26 * S && fy < boilerBottom + 10 * S) {
    // The cab: a lit window, a curved roof under snow.
    const float roof = trainY - carH - 26 * S;
    col = red * (0.75f + 0.35f * Smooth(boilerBottom, roof, fy));
    if (fy < roof + 12 * S) col = snow * (0.85f + 0.15f * Smooth(roof + 12 * S, roof, fy));
    else if (ex > 30 * S && ex < 90 * S && fy > roof + 30 * S && fy < roof + 75 * S) col = Srgb(255, 210, 130) * 1.3f;
    hit = true;
  } else if (ex < 290 * S && fy > boilerTop && fy < boilerBottom) {
    // The boiler: a cylinder, lit along its top, with brass bands.
    const float v = (fy - boilerTop) / (boilerBottom - boilerTop);
    const float round = std::sin((1.0f - v) * 1.5708f);
    col = (ex > 250 * S ? black * 1.4f : red) * (0.35f + 0.85f * round) + Srgb(255, 240, 230) * (0.25f * Smooth(0.15f, 0.0f, v));
    if (std::fmod(ex, 62 * S) < 5 * S && ex < 250 * S) col = brass * (0.5f + 0.6f * round);
    col = Lerp(col, snow, Smooth(0.1f, 0.0f, v) * 0.7f);
    hit = true;
  } else if (fy >= boilerBottom && fy < trainY - 8 * S && ex < 305 * S) {
    col = black * (1.0f + 0.3f * Smooth(trainY, boilerBottom, fy));  // the frame
    hit = true;
  }
  // Funnel and dome on top of the boiler.
  const float fxc = engineX + 236 * S, dxc = engineX + 160 * S;
  if (std::fabs(fx - fxc) < (fy < boilerTop - 55 * S ? 24 : 17) * S && fy > boilerTop - 65 * S && fy <= boilerTop + 4 * S) {
    const float u = (fx - fxc) / (24 * S);
    col = black * (1.0f + 1.2f * Smooth(0.2f, -0.6f, u));
    if (fy < boilerTop - 60 * S) col = snow;
    hit = true;
  } else if (fy > boilerTop - 24 * S && fy <= boilerTop + 4 * S && std::fabs(fx - dxc) < 26 * S * std::sqrt(Clamp01((fy - boilerTop + 24 * S) / (24 * S)))) {
    col = brass * (0.5f + 0.7f * Smooth(0.5f, -0.5f, (fx - dxc) / (26 * S)));
    hit = true;
  }
  if (hit) p = col;
  return;
}

// The coaches behind the engine, with the bellows between them.
void PaintCoachPixel(const Train& train, float fx, float fy, float S, Col& p) {
  const float trainY = train.trainY, carH = train.carH, engineX = train.engineX;
  const Col red = Srgb(165, 22, 28), black = Srgb(30, 26, 30), brass = Srgb(220, 180, 90), snow = Srgb(250, 250, 255);
  Col out;
  const float carW = 330 * S, gap = 18 * S;
  const float local = std::fmod(engineX - fx, carW + gap);
  const float roofTop = trainY - carH, bodyBottom = trainY - 30 * S;
  if (local < gap) {
    // The bellows between the coaches.
    if (fy > roofTop + 26 * S && fy < bodyBottom) p = black * (0.8f + 0.4f * std::fabs(std::sin(fy / (4 * S))));
    return;
  }
  const float u = (local - gap) / carW;  // 0 at the coach's front end, 1 at its back
  // Bogies with two wheels each under both ends.
  for (const float bu : {0.15f, 0.85f})
    for (const float du : {-0.05f, 0.05f})
      if (Wheel(fx, fy, engineX - (std::floor((engineX - fx) / (carW + gap)) * (carW + gap) + gap + (bu + du) * carW), trainY - 14 * S, 14 * S, Srgb(60, 56, 60), out)) {
        p = out;
        return;
      }
  if (fy < roofTop || fy > trainY - 12 * S) return;
  // The roof: an arch whose ends round down, under a lumpy cap of snow.
  const float endRound = 12 * S * (1.0f - std::sqrt(Clamp01(1.0f - std::pow(std::fabs(u - 0.5f) * 2.0f, 8.0f))));
  if (fy < roofTop + endRound) return;
  Col col;
  if (fy < roofTop + 26 * S) {
    const float v = (fy - roofTop) / (26 * S);
    const float lumps = 4 * S * HashUnit(static_cast<int>(local / (9 * S)), 2, 5);
    col = fy < roofTop + 12 * S + lumps ? snow * (0.85f + 0.15f * (1.0f - v)) : Srgb(70, 70, 78) * (0.7f + 0.5f * (1.0f - v));
  } else if (fy < bodyBottom) {
    // The body bows out a little: lit above the waist, in shade towards the sole bar.
    const float v = (fy - roofTop - 26 * S) / (bodyBottom - roofTop - 26 * S);
    col = red * (1.05f - 0.45f * v * v);
    const float wu = std::fmod(local - gap - 20 * S, 56 * S);
    const bool windowRow = v > 0.12f && v < 0.5f;
    if (windowRow && wu > 8 * S && wu < 46 * S && local - gap > 20 * S && local - gap < carW - 20 * S) {
      // Lit windows with a pale reflection of the sky across their top.
      const float wv = (v - 0.12f) / 0.38f;
      col = Lerp(Srgb(255, 215, 140) * 1.3f, Srgb(220, 230, 250), Smooth(0.3f, 0.0f, wv) * 0.6f);
    } else if (std::fabs(v - 0.62f) < 0.035f) {
      col = brass * 0.9f;  // the waist stripe
    }
    if (std::fabs(u - 0.5f) > 0.485f) col = col * 0.6f;  // the coach's ends
  } else {
    col = black * 1.2f;  // the under-frame
  }
  p = col;
}

void PaintTrain(Canvas& c, const Train& train, float S) {
  const int w = c.width;
  const float trainY = train.trainY, carH = train.carH, engineX = train.engineX;
  ForBox(c, {static_cast<int>(w * 0.18f), static_cast<int>(trainY - carH - 110 * S), static_cast<int>(engineX + 330 * S), static_cast<int>(trainY + 4 * S)},
         [&](int x, int y, Col& p) {
           const float fx = x + 0.5f, fy = y + 0.5f;
           if (fx > engineX) {
             PaintEnginePixel(train, fx, fy, S, p);
             return;
           }
           PaintCoachPixel(train, fx, fy, S, p);
         });
}

// The snowy foreground slope, its drifts heaped against the foot of each pier.
SnowStyle SlopeBelowPiers(int w, int h, float horizon, float archW, const Noise& hill, std::uint32_t seed) {
  SnowStyle snow{
    .horizon = horizon,
    .lit = Srgb(255, 252, 248),
    .shadow = Srgb(130, 155, 215),
    .far = Srgb(230, 235, 250),
    .lightX = 0.9f,
    .lightZ = -0.3f,
      .drift = 0.7f,
      .ripple = 1.6f,
      .pools = 0.3f,
      .poolSize = 0.6f,
      .poolTint = Srgb(255, 236, 215),
      .seed = seed,
  };
  for (int x = 0; x < w; ++x) {
    const float local = std::fmod(x + archW * 0.3f, archW) - archW * 0.5f;
    const int pierIndex = static_cast<int>(std::floor((x + archW * 0.3f) / archW + 0.5f));
    const float size = 0.4f + 0.9f * HashUnit(pierIndex, 0, 63);
    // Blown against the piers from the right: steep on the lee side, a long tail to the windward.
    const float fromPier = archW * 0.5f - std::fabs(local) + (local > 0 ? 0.0f : archW * 0.04f);
    const float tail = local < 0 ? 0.05f : 0.015f;
    const float heap = h * 0.03f * size * std::exp(-fromPier * fromPier / (archW * archW * tail * size));
    snow.edge.push_back(h * 0.9f - h * 0.12f * Smooth(0.3f, 0.0f, static_cast<float>(x) / w) + h * 0.02f * hill.Fbm1(x / 300.0f + 7, 4) - heap);
  }
  return snow;
}

// Mountain spruces by the line: slimmer than the valley's heavy ones, their tiers loaded with snow.
FirStyle MountainSpruce() {
  FirStyle spruce = HeavySpruce();
  spruce.slender = 0.2f;
  spruce.tiersMin = 8;
  spruce.snowClumps = 1.5f;
  return spruce;
}


SkyStyle MountainDaySky(int w, int h, float horizon, float S, std::uint32_t seed) {
  return {
      .ramp = Ramp<256>{Srgb(40, 80, 160), Srgb(90, 140, 210), Srgb(180, 200, 230), Srgb(240, 220, 200)},
      .horizon = horizon,
      .bend = 60 * S,
      .glowX = w * 0.9f,
      .glowY = h * 0.15f,
      .glowRadius = h * 0.3f,
      .glow = Srgb(255, 230, 190) * 0.4f,
      .cloudCover = 0.1f,
      .cloudScaleX = 1000 * S,
      .cloudScaleY = 200 * S,
      .cloudTop = -h * 0.3f,
      .cloudBottom = h * 0.4f,
      .cloudLit = Srgb(255, 250, 240),
      .cloudShade = Srgb(150, 165, 200),
      .cloudOpacity = 0.9f,
      .tintLeft = Srgb(230, 240, 255),
      .tintRight = Srgb(255, 245, 235),
      .texture = 0.5f,
      .seed = seed,
  };
}

MountainStyle GranitePeaks(std::uint32_t seed) {
  return {
      .snowLit = Srgb(255, 250, 240),
      .snowShadow = Srgb(120, 140, 200),
      .rock = Srgb(70, 70, 90),
      .haze = Srgb(190, 200, 230),
      .hazeAmount = 0.2f,
      .lightFromLeft = -1,
      .rockAmount = 0.5f,
      .detail = 0.6f,  // finer ribs and couloirs than the other ranges: high, steep granite
      .seed = seed,
  };
}

SnowStyle ValleyFloorSnow(int h, std::uint32_t seed) {
  return {
      .horizon = h * 0.55f,
      .lit = Srgb(250, 250, 255),
      .shadow = Srgb(140, 160, 215),
      .far = Srgb(210, 220, 245),
      .lightX = 0.9f,
      .lightZ = -0.3f,
      .pools = 0.3f,
      .poolSize = 0.6f,
      .poolTint = Srgb(255, 240, 222),
      .seed = seed,
  };
}

}  // namespace

Canvas WinterRailway(int w, int h, Rng& rng) {
  Canvas c(w, h);
  const float S = h / 2160.0f;
  const float horizon = h * 0.55f;
  const SkyStyle sky = MountainDaySky(w, h, horizon, S, Seed(rng));
  PaintSky(c, sky, 0, static_cast<int>(h * 0.62f));
  const MountainStyle peaks = GranitePeaks(Seed(rng));
  PaintMountain(c, MakeRidge(w, Seed(rng), h * 0.42f, h * 0.22f, w * 0.35f, 7, 0.9f), h * 0.62f, peaks);
  const MountainStyle slope = ForestedSlope(peaks, Seed(rng));
  const Noise hill(Seed(rng));
  std::vector<float> mid(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) mid[static_cast<std::size_t>(x)] = h * 0.56f + h * 0.04f * hill.Fbm1(x / (w * 0.3f), 4);
  PaintMountain(c, mid, h, slope);
  std::vector<Tree> forest;
  AddForest(forest, rng, -20, w + 20, 26 * S, 130 * S, GroundAlong(mid, w, 120 * S), 0.1f, Srgb(170, 185, 215), -1);
  TintTrees(forest, Srgb(16, 34, 38), Srgb(50, 80, 70), Srgb(255, 252, 245), Srgb(130, 150, 200));
  StyleTrees(forest, SpireFir());
  SortTrees(forest);
  PaintTrees(c, forest);
  // The valley floor far below the viaduct, with a strip of forest along its river.
  SnowStyle floor = ValleyFloorSnow(h, Seed(rng));
  for (int x = 0; x < w; ++x) floor.edge.push_back(h * 0.8f + h * 0.012f * hill.Fbm1(x / (400 * S) + 21.0f, 3));
  PaintSnowField(c, floor);
  std::vector<Tree> valley;
  AddForest(valley, rng, -20, w + 20, 22 * S, 100 * S, GroundAlong(floor.edge, w, 40 * S),
            0.12f, Srgb(180, 195, 225), -1);
  TintTrees(valley, Srgb(16, 34, 38), Srgb(50, 80, 70), Srgb(255, 252, 245), Srgb(130, 150, 200));
  StyleTrees(valley, SpireFir());
  SortTrees(valley);
  PaintTrees(c, valley);
  // A stone viaduct across the valley, arches below, the track on top.
  const Viaduct viaduct{.deck = h * 0.66f, .deckH = 40 * S, .bottom = h * 0.95f, .archW = 300 * S};
  const float deck = viaduct.deck, archW = viaduct.archW;
  const Noise stone(Seed(rng));
  PaintViaduct(c, viaduct, stone, S);
  // The train, its shadow on the viaduct's parapet, its headlamp and its steam.
  const float trainY = deck - 12 * S, carH = 150 * S;
  const float engineX = w * 0.62f;
  PaintTrain(c, {trainY, carH, engineX}, S);
  ForBox(c, {static_cast<int>(w * 0.18f), static_cast<int>(trainY - 12 * S), static_cast<int>(engineX + 310 * S), static_cast<int>(deck + 14 * S)},
         [&](int, int y, Col& p) { if (y > trainY) p = p * 0.75f; });
  PaintGlows(c, {MakeGlow(engineX + 300 * S, trainY - carH * 0.6f, 14 * S, Srgb(255, 220, 150) * 1.2f, 14)});
  PaintSmoke(c, engineX + 236 * S, trainY - carH * 0.82f - 70 * S, h * 0.3f, 40 * S, -700 * S, Srgb(245, 245, 250), 0.75f, Seed(rng));
  // Snowy foreground slope with pines.
  const SnowStyle snow = SlopeBelowPiers(w, h, horizon, archW, hill, Seed(rng));
  PaintSnowField(c, snow);
  std::vector<Tree> front;
  AddForest(front, rng, -50 * S, w * 0.15f, 120 * S, 700 * S, [&](float) { return h * 1.03f; }, 0, Col{}, -1);
  AddForest(front, rng, w * 0.9f, w + 50 * S, 120 * S, 600 * S, [&](float) { return h * 1.05f; }, 0, Col{}, -1);
  TintTrees(front, Srgb(12, 28, 30), Srgb(50, 80, 66), Srgb(255, 255, 250), Srgb(120, 140, 200));
  StyleTrees(front, MountainSpruce());
  SortTrees(front);
  PaintTrees(c, front);
  Bloom(c, 0.9f, 0.2f, 40 * S);
  Vignette(c, 0.22f);
  return c;
}

}  // namespace assetgen::pictures
