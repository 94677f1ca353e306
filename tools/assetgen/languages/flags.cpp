// Small national flags shown beside the language files.
#include "languages/flags.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "ui/paint.h"

namespace assetgen::languages {

namespace {

using ui::Canvas;
using ui::Colour;
using ui::Paint;
using ui::RoundRect;

constexpr float W = FlagWidth, H = FlagHeight;

void Rect(Canvas& c, float left, float top, float right, float bottom, Paint p) {
  c.Fill(RoundRect(left, top, right, bottom, 0), p);
}

Image Stripes(bool vertical, std::initializer_list<Paint> colours) {
  Canvas c(FlagWidth, FlagHeight);
  const float n = static_cast<float>(colours.size());
  float i = 0;
  for (Paint p : colours) {
    if (vertical) {
      Rect(c, W * i / n, 0, W * (i + 1) / n, H, p);
    } else {
      Rect(c, 0, H * i / n, W, H * (i + 1) / n, p);
    }
    ++i;
  }
  return c.ToImage();
}

Image UnionFlag() {
  Canvas c(FlagWidth, FlagHeight, Colour(1, 33, 105));
  const Paint white = Colour(255, 255, 255), red = Colour(200, 16, 46);
  const ui::Vec corners[][2] = {{{0, 0}, {W, H}}, {{W, 0}, {0, H}}};
  for (const auto& d : corners) c.Fill(ui::Segment(d[0], d[1], H * 0.1f), white);
  // The red saltire is offset from the centre line, turning with the arms.
  const float off = H * 0.033f;
  const float len = std::hypot(W, H);
  const float nx = H / len * off, ny = W / len * off;
  c.Fill(ui::Segment({0 - nx, 0 + ny}, {W / 2 - nx, H / 2 + ny}, H * 0.033f), red);
  c.Fill(ui::Segment({W / 2 + nx, H / 2 - ny}, {W + nx, H - ny}, H * 0.033f), red);
  c.Fill(ui::Segment({W + nx, 0 + ny}, {W / 2 + nx, H / 2 + ny}, H * 0.033f), red);
  c.Fill(ui::Segment({W / 2 - nx, H / 2 - ny}, {0 - nx, H - ny}, H * 0.033f), red);
  Rect(c, W / 2 - H / 6, 0, W / 2 + H / 6, H, white);
  Rect(c, 0, H / 2 - H / 6, W, H / 2 + H / 6, white);
  Rect(c, W / 2 - H / 10, 0, W / 2 + H / 10, H, red);
  Rect(c, 0, H / 2 - H / 10, W, H / 2 + H / 10, red);
  return c.ToImage();
}

// The cross's bands in the country's own units: hoist, cross and fly across; above, cross and
// below down. The flag is drawn at this image's proportion, not the country's.
struct CrossBands {
  float hoist, across, fly, above, down, below;
};

Image NordicCross(Paint field, Paint cross, CrossBands b) {
  Canvas c(FlagWidth, FlagHeight, field);
  const float length = b.hoist + b.across + b.fly, height = b.above + b.down + b.below;
  Rect(c, W * b.hoist / length, 0, W * (b.hoist + b.across) / length, H, cross);
  Rect(c, 0, H * b.above / height, W, H * (b.above + b.down) / height, cross);
  return c.ToImage();
}

Image Czechia() {
  Canvas c(FlagWidth, FlagHeight, Colour(255, 255, 255));
  Rect(c, 0, H / 2, W, H, Colour(215, 20, 26));
  c.Fill(ui::Polygon({{0, 0}, {W / 2, H / 2}, {0, H}}), Colour(17, 69, 126));
  return c.ToImage();
}

// The three stripes with the arms in the hoist half: a red shield edged in white, the white
// double cross standing on the middle one of three blue hills.
Image Slovakia() {
  const Paint white = Colour(255, 255, 255), blue = Colour(11, 78, 162), red = Colour(238, 28, 37);
  Canvas c(FlagWidth, FlagHeight, white);
  Rect(c, 0, H / 3, W, H * 2 / 3, blue);
  Rect(c, 0, H * 2 / 3, W, H, red);
  const float cx = W * 0.32f, top = H * 0.22f, bottom = H * 0.80f, half = W * 0.135f;
  // Straight sides down to the shoulder, then a round arc to the point.
  const auto shield = [&](float grow) {
    std::vector<ui::Vec> points = {{cx - half - grow, top - grow}, {cx + half + grow, top - grow}};
    const float shoulder = top + (bottom - top) * 0.55f;
    for (int i = 0; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12 * 1.5707964f;
      points.push_back({cx + (half + grow) * std::cos(t), shoulder + (bottom + grow - shoulder) * std::sin(t)});
    }
    for (int i = 12; i >= 0; --i) {
      const float t = static_cast<float>(i) / 12 * 1.5707964f;
      points.push_back({cx - (half + grow) * std::cos(t), shoulder + (bottom + grow - shoulder) * std::sin(t)});
    }
    return ui::Polygon(points);
  };
  c.Fill(shield(1.5f), white);
  c.Fill(shield(0), red);
  const float hill = half * 0.42f, hillTop = bottom - (bottom - top) * 0.30f;
  c.Fill(ui::Intersect(shield(0), ui::Union({ui::Circle(cx - hill * 1.45f, hillTop + hill * 1.3f, hill),
                                             ui::Circle(cx + hill * 1.45f, hillTop + hill * 1.3f, hill),
                                             ui::Circle(cx, hillTop + hill, hill)})),
         blue);
  const float bar = half * 0.09f, crossTop = top + (bottom - top) * 0.10f;
  Rect(c, cx - bar, crossTop, cx + bar, hillTop + 0.5f, white);
  const float upper = crossTop + (hillTop - crossTop) * 0.28f, lower = crossTop + (hillTop - crossTop) * 0.62f;
  Rect(c, cx - half * 0.40f, upper - bar, cx + half * 0.40f, upper + bar, white);
  Rect(c, cx - half * 0.58f, lower - bar, cx + half * 0.58f, lower + bar, white);
  return c.ToImage();
}

// Norway's: a white-edged cross; the cross stands at 8/22 of the width, as the flag's own ratio.
Image BorderedNordicCross(Paint field, Paint edge, Paint cross) {
  Canvas c(FlagWidth, FlagHeight, field);
  Rect(c, W * 6 / 22, 0, W * 10 / 22, H, edge);
  Rect(c, 0, H * 6 / 16, W, H * 10 / 16, edge);
  Rect(c, W * 7 / 22, 0, W * 9 / 22, H, cross);
  Rect(c, 0, H * 7 / 16, W, H * 9 / 16, cross);
  return c.ToImage();
}

// Green and red at two to three, the armillary sphere and the shield on the line between them.
Image Portugal() {
  Canvas c(FlagWidth, FlagHeight, Colour(255, 0, 0));
  Rect(c, 0, 0, W * 2 / 5, H, Colour(0, 102, 0));
  const float cx = W * 2 / 5, cy = H / 2, r = H * 0.26f;
  const Paint gold = Colour(255, 255, 0), red = Colour(255, 0, 0), white = Colour(255, 255, 255);
  c.Fill(ui::Subtract(ui::Circle(cx, cy, r), ui::Circle(cx, cy, r - H * 0.045f)), gold);
  c.Fill(RoundRect(cx - r, cy - H * 0.02f, cx + r, cy + H * 0.02f, 0), gold);
  c.Fill(RoundRect(cx - H * 0.13f, cy - H * 0.15f, cx + H * 0.13f, cy + H * 0.12f, H * 0.1f), red);
  c.Fill(RoundRect(cx - H * 0.085f, cy - H * 0.105f, cx + H * 0.085f, cy + H * 0.075f, H * 0.065f), white);
  c.Fill(ui::Circle(cx, cy - H * 0.015f, H * 0.035f), Colour(0, 56, 168));
  return c.ToImage();
}

// The yellow rhombus on green, the blue globe with its white band.
Image Brazil() {
  Canvas c(FlagWidth, FlagHeight, Colour(0, 156, 59));
  const float m = H * 0.085f;
  c.Fill(ui::Polygon({{m * 1.4f, H / 2}, {W / 2, m}, {W - m * 1.4f, H / 2}, {W / 2, H - m}}), Colour(255, 223, 0));
  const float r = H * 0.25f;
  const ui::Shape globe = ui::Circle(W / 2, H / 2, r);
  c.Fill(globe, Colour(0, 39, 118));
  // The band is a piece of a ring about a point below and left of the globe.
  const float bx = W / 2 - r * 0.9f, by = H / 2 + r * 2.6f, br = r * 2.85f;
  const ui::Shape band = ui::Subtract(ui::Circle(bx, by, br), ui::Circle(bx, by, br - H * 0.05f));
  c.Fill(ui::Intersect(globe, band), Colour(255, 255, 255));
  return c.ToImage();
}

// The white crescent and star on red, placed by the flag's own fractions of its height.
Image Turkey() {
  Canvas c(FlagWidth, FlagHeight, Colour(227, 10, 23));
  const Paint white = Colour(255, 255, 255);
  const float x0 = H / 2, y0 = H / 2;
  c.Fill(ui::Subtract(ui::Circle(x0, y0, H / 4), ui::Circle(x0 + H / 16, y0, H / 5)), white);
  const float sx = x0 + H / 3 + H / 8, sr = H / 8;
  std::vector<ui::Vec> star;
  for (int i = 0; i < 10; ++i) {
    const float a = std::numbers::pi_v<float> * (1 + i / 5.0f);  // a point towards the crescent
    const float rr = i % 2 == 0 ? sr : sr * 0.382f;
    star.push_back({sx + rr * std::cos(a), y0 + rr * std::sin(a)});
  }
  c.Fill(ui::Polygon(star), white);
  return c.ToImage();
}

Image Spain() {
  Canvas c(FlagWidth, FlagHeight, Colour(170, 21, 27));
  Rect(c, 0, H / 4, W, H * 3 / 4, Colour(241, 191, 0));
  return c.ToImage();
}

}  // namespace

Image MakeFlag(std::string_view id) {
  const Paint white = Colour(255, 255, 255);
  if (id == "en_GB") return UnionFlag();
  if (id == "de_DE") return Stripes(false, {Colour(0, 0, 0), Colour(221, 0, 0), Colour(255, 206, 0)});
  if (id == "fr_FR") return Stripes(true, {Colour(0, 35, 149), white, Colour(237, 41, 57)});
  if (id == "es_ES") return Spain();
  if (id == "it_IT") return Stripes(true, {Colour(0, 146, 70), white, Colour(206, 43, 55)});
  if (id == "nl_NL") return Stripes(false, {Colour(174, 28, 40), white, Colour(33, 70, 139)});
  if (id == "sv_SE") return NordicCross(Colour(0, 106, 167), Colour(254, 204, 0), {5, 2, 9, 4, 2, 4});
  if (id == "pl_PL") return Stripes(false, {white, Colour(220, 20, 60)});
  if (id == "nb_NO") return BorderedNordicCross(Colour(186, 12, 47), white, Colour(0, 32, 91));
  if (id == "pt_PT") return Portugal();
  if (id == "pt_BR") return Brazil();
  if (id == "ru_RU") return Stripes(false, {white, Colour(0, 57, 166), Colour(213, 43, 30)});
  if (id == "bg_BG") return Stripes(false, {white, Colour(0, 150, 110), Colour(214, 38, 18)});
  if (id == "tr_TR") return Turkey();
  if (id == "cs_CZ") return Czechia();
  if (id == "sk_SK") return Slovakia();
  if (id == "hu_HU") return Stripes(false, {Colour(206, 41, 57), white, Colour(71, 112, 80)});
  if (id == "ro_RO") return Stripes(true, {Colour(0, 43, 127), Colour(252, 209, 22), Colour(206, 17, 38)});
  if (id == "da_DK") return NordicCross(Colour(200, 16, 46), white, {12, 4, 21, 12, 4, 12});
  if (id == "fi_FI") return NordicCross(white, Colour(0, 47, 108), {5, 3, 10, 4, 3, 4});
  return {};
}

}  // namespace assetgen::languages
