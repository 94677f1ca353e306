// The system's box sizes itself to its longest line: one of a few thousand characters makes a
// window wider than X allows, and the box dies without showing anything.
#include "media/message_text.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "formats/utf8.h"

namespace media {
namespace {

// Plain dots: the box's font may have no ellipsis character.
constexpr std::u32string_view kElided = U"...";

std::string Encode(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) formats::AppendUtf8(out, c);
  return out;
}

std::u32string FitWord(std::u32string_view word) {
  const std::size_t most = kBoxLineChars;
  if (word.size() <= most) return std::u32string(word);
  const std::size_t head = (most - kElided.size()) / 2, tail = most - kElided.size() - head;
  std::u32string fitted(word.substr(0, head));
  fitted += kElided;
  fitted += word.substr(word.size() - tail);
  return fitted;
}

// One line of the text as the lines of the box.
void WrapLine(std::u32string_view line, std::vector<std::u32string>& lines) {
  if (line.size() <= static_cast<std::size_t>(kBoxLineChars)) {
    lines.emplace_back(line);
    return;
  }
  std::u32string current;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t blank = line.find(U' ', at);
    const std::size_t end = blank == std::u32string_view::npos ? line.size() : blank;
    const std::u32string word = FitWord(line.substr(at, end - at));
    if (!current.empty() && current.size() + 1 + word.size() > static_cast<std::size_t>(kBoxLineChars)) {
      lines.push_back(std::move(current));
      current.clear();
    } else if (!current.empty()) {
      current += U' ';
    }
    current += word;
    at = end + 1;
  }
  lines.push_back(std::move(current));
}

}  // namespace

std::string FitMessageBoxText(const std::string& text) {
  const std::u32string all = formats::DecodeUtf8(text);
  std::vector<std::u32string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = all.find(U'\n', start);
    WrapLine(std::u32string_view(all).substr(start, end == std::u32string::npos ? std::u32string::npos : end - start),
             lines);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  if (lines.size() > static_cast<std::size_t>(kBoxLines)) {
    lines.resize(kBoxLines);
    lines.back() = kElided;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += Encode(lines[i]);
  }
  return out;
}

}  // namespace media
