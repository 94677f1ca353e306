// Colours in linear light, with sRGB conversion and perceptual (Oklab) mixing.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace assetgen {

// Holds colours as three linear-light floats and does the arithmetic, conversion and blending on
// them. Srgb brings 8-bit components in through SrgbToLinear, and LinearToSrgb takes one channel
// back out, clamped to 0 to 1. The operators do not clamp, so components above 1 survive sums and
// products. MixOklab blends by way of ToOklab and FromOklab, while Lerp blends directly in linear
// light. Ramp does the costly Oklab mixing once, when it is built, and each lookup is then a
// single Lerp.
struct Col {
  float r = 0, g = 0, b = 0;
};

inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col operator-(Col a, Col b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Col operator*(Col a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Col operator*(Col a, Col b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Col& operator+=(Col& a, Col b) { return a = a + b; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// An S-curve from 0 at e0 to 1 at e1, flat at both ends; the edges must differ. Smooth(0, 10, 2.5)
// has t = 0.25 and gives 0.15625.
inline float Smooth(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
inline Col Lerp(Col a, Col b, float t) { return a + (b - a) * t; }
inline float Luma(Col c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

inline float SrgbToLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
inline float LinearToSrgb(float v) {
  v = Clamp01(v);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}
// An sRGB colour given as 0-255 components, in linear light.
inline Col Srgb(int r, int g, int b) {
  return {SrgbToLinear(r / 255.0f), SrgbToLinear(g / 255.0f), SrgbToLinear(b / 255.0f)};
}

struct Lab {
  float l = 0, a = 0, b = 0;
};

inline Lab ToOklab(Col c) {
  const float l = std::cbrt(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
  const float m = std::cbrt(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
  const float s = std::cbrt(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// Undoes ToOklab by cubing what it took the cube root of. A mix can fall outside the RGB gamut, so
// negative components are cut to 0; there is no upper limit.
inline Col FromOklab(Lab c) {
  const float l = c.l + 0.3963377774f * c.a + 0.2158037573f * c.b;
  const float m = c.l - 0.1055613458f * c.a - 0.0638541728f * c.b;
  const float s = c.l - 0.0894841775f * c.a - 1.2914855480f * c.b;
  const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
  return {std::max(0.0f, 4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3),
          std::max(0.0f, -1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3),
          std::max(0.0f, -0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3)};
}

// Mixes two colours evenly in perceived lightness and hue (gradients without a grey or dark middle).
inline Col MixOklab(Col a, Col b, float t) {
  const Lab x = ToOklab(a), y = ToOklab(b);
  return FromOklab({x.l + (y.l - x.l) * t, x.a + (y.a - x.a) * t, x.b + (y.b - x.b) * t});
}

// A gradient through evenly spaced stops, mixed in Oklab; precomputed into a table for per-pixel use.
template <int N>
struct Ramp {
  Col table[N];
  Ramp(std::initializer_list<Col> stops) {
    const Col* s = stops.begin();
    const int count = static_cast<int>(stops.size());
    for (int i = 0; i < N; ++i) {
      const float t = static_cast<float>(i) / (N - 1) * (count - 1);
      // Needs at least two stops. Capping k lets the last entry reach the last stop without
      // reading past it: with three stops and N = 5, i = 4 gives t = 2, k = 1 and a mix of 1.
      const int k = std::min(static_cast<int>(t), count - 2);
      table[i] = MixOklab(s[k], s[k + 1], t - k);
    }
  }
  Col operator()(float t) const {
    const float f = Clamp01(t) * (N - 1);
    // The same cap as in the constructor: at t = 1 the last pair is used with a fraction of 1,
    // which is table[N - 1].
    const int i = std::min(static_cast<int>(f), N - 2);
    return Lerp(table[i], table[i + 1], f - i);
  }
};

}  // namespace assetgen
