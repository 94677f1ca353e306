// Small national flags shown beside the language files.
#include "languages/flags.h"

#include <cmath>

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

Image NordicCross(Paint field, Paint cross) {
  Canvas c(FlagWidth, FlagHeight, field);
  Rect(c, W * 5 / 16, 0, W * 7 / 16, H, cross);
  Rect(c, 0, H * 4 / 10, W, H * 6 / 10, cross);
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
  if (id == "sv_SE") return NordicCross(Colour(0, 106, 167), Colour(254, 204, 0));
  if (id == "pl_PL") return Stripes(false, {white, Colour(220, 20, 60)});
  return {};
}

}  // namespace assetgen::languages
