// Reading order, focus steps and the picture grid's arrows.
#include "puzzle/focus.h"

#include <algorithm>

namespace puzzle {

// Turns button rectangles into a reading order and moves the focus through it or through the
// picture grid. ReadingOrder sorts by top, cuts the result into rows and sorts each by left.
// StepFocus walks the list it returns, while StepPictureFocus works from picture numbers alone.
std::vector<int> ReadingOrder(std::span<const FocusTarget> targets) {
  std::vector<FocusTarget> byTop(targets.begin(), targets.end());
  std::stable_sort(byTop.begin(), byTop.end(),
                   [](const FocusTarget& a, const FocusTarget& b) { return a.rect.top < b.rect.top; });
  std::vector<int> order;
  order.reserve(byTop.size());
  for (std::size_t first = 0; first < byTop.size();) {
    // A row is measured against its first button only: with spans 10-50, 30-70 and 55-90, the
    // third starts a new row although it overlaps the second.
    std::size_t end = first + 1;
    while (end < byTop.size() && byTop[end].rect.top < byTop[first].rect.bottom) ++end;
    std::stable_sort(byTop.begin() + static_cast<std::ptrdiff_t>(first), byTop.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const FocusTarget& a, const FocusTarget& b) { return a.rect.left < b.rect.left; });
    for (std::size_t i = first; i < end; ++i) order.push_back(byTop[i].number);
    first = end;
  }
  return order;
}

int StepFocus(std::span<const int> order, int current, bool forward) {
  if (order.empty()) return 0;
  const auto it = std::find(order.begin(), order.end(), current);
  if (current == 0 || it == order.end()) return forward ? order.front() : order.back();
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  const std::ptrdiff_t at = it - order.begin();
  // Adding n keeps the remainder from going negative: back from index 0 of 5 gives (-1 + 5) % 5 =
  // 4.
  return order[static_cast<std::size_t>(((forward ? at + 1 : at - 1) + n) % n)];
}

int StepPictureFocus(int current, Arrow arrow) {
  constexpr int kHome = 0, kPerRow = 4;
  if (current < kHome || current > kPictures) {
    return (arrow == Arrow::Down || arrow == Arrow::Right) ? 1 : kHome;
  }
  switch (arrow) {
    case Arrow::Right: return current == kHome ? 1 : current == kPictures ? kHome : current + 1;
    case Arrow::Left: return current == kHome ? kPictures : current == 1 ? kHome : current - 1;
    case Arrow::Down:
      if (current == kHome) return kHome;
      // Pictures 13 to 16 lead home; 12 goes to 16.
      return current > kPictures - kPerRow ? kHome : current + kPerRow;
    case Arrow::Up:
      if (current == kHome) return kPictures - kPerRow + 2;
      // The top row has nothing above it, so the focus stays.
      return current <= kPerRow ? current : current - kPerRow;
  }
  return current;
}

}  // namespace puzzle
