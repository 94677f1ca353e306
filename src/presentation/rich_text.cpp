// Rich text layout: words wrapped into lines, each line handed over as runs of one colour.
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

// One line being filled: its runs and its text without codes, measured whole so that the blanks
// between words are the font's own.
class Line {
 public:
  bool Empty() const { return runs_.empty(); }
  const std::string& Plain() const { return plain_; }
  const std::vector<RichRun>& Runs() const { return runs_; }
  void Clear() {
    runs_.clear();
    plain_.clear();
  }
  void Add(std::string_view piece, media::Rgb front) {
    if (piece.empty()) return;
    if (runs_.empty() || !(runs_.back().front == front)) runs_.push_back({std::string(), front});
    runs_.back().text += piece;
    plain_ += piece;
  }

 private:
  std::vector<RichRun> runs_;
  std::string plain_;
};

}  // namespace

int DrawRichText(RichTextTarget& target, int left, int top, int right, int lineHeight,
                 const std::string& text, media::Rgb colour, media::Rgb highlight) {
  media::Rgb front = colour;
  int y = top;
  Line line;
  const auto flush = [&] {
    if (!line.Empty()) target.DrawLine(left, y, line.Runs());
    line.Clear();
  };
  bool firstOnLine = true;
  for (const std::string& w : SplitAtBlanks(text)) {
    if (w.size() >= 3 && StartsWith(w, "n{") && EndsWith(w, '}')) {
      flush();
      firstOnLine = true;
      y += LineFeedCount(std::string_view(w).substr(2, w.size() - 3)) * lineHeight;
      continue;
    }
    std::string plain;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (w.compare(i, 2, "c{") == 0) ++i;
      else if (w[i] != '}') plain += w[i];
    }
    const std::string before = firstOnLine ? std::string() : line.Plain() + " ";
    if (left + target.Width(before + plain) > right) {
      flush();
      y += lineHeight;
    } else if (!firstOnLine) {
      // The blank takes the colour of the word before it.
      line.Add(" ", front);
    }
    firstOnLine = false;
    std::size_t from = 0;
    const auto piece = [&](std::size_t to) { line.Add(std::string_view(w).substr(from, to - from), front); };
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (w.compare(i, 2, "c{") == 0) {
        piece(i);
        front = highlight;
        from = i + 2;
        ++i;
      } else if (w[i] == '}') {
        piece(i);
        front = colour;
        from = i + 1;
      }
    }
    piece(w.size());
  }
  flush();
  return y;
}

}  // namespace presentation
