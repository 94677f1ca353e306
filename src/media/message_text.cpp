// The system's box sizes itself to its longest line: one of a few thousand characters makes a
// window wider than X allows, and the box dies without showing anything.
#include "media/message_text.h"

#include <cstddef>
#include <string_view>

#include "formats/utf8.h"

namespace media {
namespace {

constexpr char32_t kEllipsis = U'\u2026';

std::string Encode(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) formats::AppendUtf8(out, c);
  return out;
}

std::string FitLine(std::u32string_view line) {
  const std::size_t most = kBoxLineChars;
  if (line.size() <= most) return Encode(line);
  const std::size_t head = (most - 1) / 2, tail = most - 1 - head;
  std::u32string fitted(line.substr(0, head));
  fitted += kEllipsis;
  fitted += line.substr(line.size() - tail);
  return Encode(fitted);
}

}  // namespace

std::string FitMessageBoxText(const std::string& text) {
  const std::u32string all = formats::DecodeUtf8(text);
  std::string out;
  std::size_t start = 0;
  for (int lines = 0;; ++lines) {
    const std::size_t end = all.find(U'\n', start);
    if (lines == kBoxLines - 1 && end != std::u32string::npos) {
      out += Encode(std::u32string(1, kEllipsis));
      break;
    }
    const std::u32string_view line =
        std::u32string_view(all).substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    out += FitLine(line);
    if (end == std::u32string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace media
