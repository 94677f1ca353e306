// Rich text layout: one pass over blank-separated words.
#include "presentation/rich_text.h"

#include <string_view>
#include <vector>

namespace presentation {
namespace {

std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const auto blank = text.find(' ', start);
    words.push_back(text.substr(start, blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return words;
}

bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }
bool EndsWith(std::string_view s, char c) { return !s.empty() && s.back() == c; }

// The number between "n{" and "}": leading digits, a missing number counting as 0.
int LineFeedCount(std::string_view inner) {
  long n = 0;
  for (char c : inner) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 10000) break;  // far beyond any panel; keeps the arithmetic small
  }
  return static_cast<int>(n);
}

std::string WithoutCodes(std::string w) {
  for (auto p = w.find("c{"); p != std::string::npos; p = w.find("c{")) w.erase(p, 2);
  for (auto p = w.find('}'); p != std::string::npos; p = w.find('}')) w.erase(p, 1);
  return w;
}

}  // namespace

int DrawRichText(RichTextTarget& target, int left, int top, int right, int lineHeight,
                 const std::string& text, media::Rgb colour, media::Rgb highlight) {
  media::Rgb front = colour;
  int x = left, y = top;
  for (std::string w : SplitAtBlanks(text)) {
    if (w.size() >= 3 && StartsWith(w, "n{") && EndsWith(w, '}')) {
      x = left;
      y += LineFeedCount(std::string_view(w).substr(2, w.size() - 3)) * lineHeight;
      continue;
    }
    if (x + target.Width(WithoutCodes(w)) > right) {
      x = left;
      y += lineHeight;
    }
    if (const auto open = w.find("c{"); open != std::string::npos) {
      if (open > 0) x = target.Draw(x, y, w.substr(0, open), front);
      front = highlight;
      w = w.substr(open + 2);
    }
    if (const auto close = w.find('}'); close != std::string::npos) {
      if (close + 1 == w.size()) {
        w.pop_back();
        x = target.Draw(x, y, w + " ", front);
        front = colour;
      } else {
        x = target.Draw(x, y, w.substr(0, close), front);
        front = colour;
        x = target.Draw(x, y, w.substr(close + 1) + " ", front);
      }
    } else {
      x = target.Draw(x, y, w + " ", front);
    }
  }
  return y;
}

}  // namespace presentation
