// Image decoders from memory: PNG, JPEG and BMP into 0xAARRGGBB pixels, with size limits.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "media/media.h"

namespace media {

// The reason a decoder gives when memory ran out, so that the caller can name the cause.
inline constexpr const char* kNotEnoughMemory = "not enough memory";

// Decodes a PNG, JPEG or BMP file held in bytes (chosen by its signature). Reads at most
// bytes.size() bytes; refuses images larger than kMaxSide per side or kMaxPixels before
// allocating their pixels. False (and out left empty) on any malformed or unsupported input;
// reason, when given, then receives a short explanation for the log (and is cleared on success).
// JPEG only: when maxWidth and maxHeight are given, decodes at the smallest of libjpeg's scales
// 1/8 to 1/1 that still covers maxWidth x maxHeight, so a later resize has less to do.
bool DecodeImage(std::span<const std::uint8_t> bytes, Pixels& out, int maxWidth = 0, int maxHeight = 0,
                 std::string* reason = nullptr);

bool DecodePng(std::span<const std::uint8_t> bytes, Pixels& out, std::string* reason = nullptr);
// fileWidth and fileHeight, when given, receive the size of the whole picture. A decode whose
// cancel flag is set gives up before its next row (false).
bool DecodeJpeg(std::span<const std::uint8_t> bytes, Pixels& out, int maxWidth = 0, int maxHeight = 0,
                int* fileWidth = nullptr, int* fileHeight = nullptr, std::string* reason = nullptr,
                const std::atomic<bool>* cancel = nullptr);
bool DecodeBmp(std::span<const std::uint8_t> bytes, Pixels& out, std::string* reason = nullptr);
// The bitmap inside a .ico/.cur entry: a BMP info header without its file header, twice as tall
// (colour rows, then the 1-bit AND mask).
bool DecodeIconDib(std::span<const std::uint8_t> bytes, Pixels& out, std::string* reason = nullptr);

}  // namespace media
