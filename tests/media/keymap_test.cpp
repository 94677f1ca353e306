// The key table: SDL scancodes (USB usage numbers) against DirectInput scan codes.
#include "media/keymap.h"

#include <gtest/gtest.h>

#include "media/media.h"

namespace {

TEST(KeyMap, GameKeysLettersDigitsAndFunctionKeys) {
  // SDL scancodes are the USB HID usage numbers: a = 4, 1 = 30, F1 = 58, Escape = 41, ...
  struct Case {
    int sdl;
    int dik;
  };
  const Case cases[] = {
      {59, media::key::kF2},     {16, media::key::kM},         {17, media::key::kN},
      {10, media::key::kG},      {11, media::key::kH},         {41, media::key::kEscape},
      {87, media::key::kPadPlus}, {86, media::key::kPadMinus}, {4, media::key::kA},
      {29, media::key::kZ},      {20, media::key::kQ},         {30, media::key::k1},
      {39, media::key::k0},      {58, media::key::kF1},        {67, media::key::kF10},
      {68, media::key::kF11},    {69, media::key::kF12},       {44, media::key::kSpace},
      {40, media::key::kReturn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(media::DirectInputFromScancode(c.sdl), c.dik) << c.sdl;
    EXPECT_EQ(media::ScancodeFromDirectInput(c.dik), c.sdl) << c.dik;
  }
  // Every letter maps to a distinct code, and the map is one-to-one both ways.
  for (int sdl = 4; sdl <= 29; ++sdl) {
    const int dik = media::DirectInputFromScancode(sdl);
    ASSERT_GT(dik, 0) << sdl;
    EXPECT_EQ(media::ScancodeFromDirectInput(dik), sdl);
  }
  EXPECT_EQ(media::DirectInputFromScancode(0), 0);
  EXPECT_EQ(media::ScancodeFromDirectInput(0xFF), 0);
}

}  // namespace
