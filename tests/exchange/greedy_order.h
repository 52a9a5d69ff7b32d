// The yardsticks of the stroke order, written apart from it and kept plain
// (quadratic): the nearest stroke end taken each time, and that improved by
// reversing stretches of a bounded length. The test of the order and its
// benchmark compare the plan with them.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "exchange/exchange.h"

namespace greedy {

inline double Gap(const PlotPoint& a, const PlotPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// From `start`, each time the stroke whose nearer end is nearest, drawn from
// that end.
inline std::vector<PlotStroke> NearestEndOrder(std::vector<PlotStroke> strokes, PlotPoint start) {
  std::vector<PlotStroke> order;
  std::vector<bool> taken(strokes.size(), false);
  PlotPoint at = start;
  for (size_t n = 0; n < strokes.size(); ++n) {
    size_t best = 0;
    bool best_backwards = false;
    double best_gap = INFINITY;
    for (size_t s = 0; s < strokes.size(); ++s) {
      if (taken[s]) continue;
      double forwards = Gap(at, strokes[s].front()), backwards = Gap(at, strokes[s].back());
      if (std::min(forwards, backwards) < best_gap) {
        best = s;
        best_backwards = backwards < forwards;
        best_gap = std::min(forwards, backwards);
      }
    }
    taken[best] = true;
    PlotStroke stroke = std::move(strokes[best]);
    if (best_backwards) stroke = PlotStroke(stroke.rbegin(), stroke.rend());
    at = stroke.back();
    order.push_back(std::move(stroke));
  }
  return order;
}

// For each i, the strokes i..j reversed (each turned round) for j up to
// i + window where that shortens the travel, until no reversal does.
inline void ReverseStretches(std::vector<PlotStroke>& order, PlotPoint start, PlotPoint end,
                             size_t window) {
  size_t n = order.size();
  for (bool better = true; better;) {
    better = false;
    for (size_t i = 0; i < n; ++i) {
      PlotPoint before = i == 0 ? start : order[i - 1].back();
      for (size_t j = i; j < n && j <= i + window; ++j) {
        PlotPoint after = j + 1 == n ? end : order[j + 1].front();
        double now = Gap(before, order[i].front()) + Gap(order[j].back(), after);
        double reversed = Gap(before, order[j].back()) + Gap(order[i].front(), after);
        if (reversed < now - 1e-9) {
          for (size_t a = i, b = j; a < b; ++a, --b) std::swap(order[a], order[b]);
          for (size_t k = i; k <= j; ++k) {
            order[k] = PlotStroke(order[k].rbegin(), order[k].rend());
          }
          better = true;
        }
      }
    }
  }
}

}  // namespace greedy
