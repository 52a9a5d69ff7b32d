// The pen planner: redraws a symbol's segments with the fewest pen lifts
// possible and, among plans with that many lifts, the shortest pen-up travel
// it can find, the pen starting up at the symbol's origin (0, 0). Unlike
// the optimizer it may turn strokes round, cut them and draw them in any
// order; the segments drawn stay exactly the same, each drawn once.
#pragma once

#include <cstdint>
#include <vector>

#include "glyph/glyph.h"

// 1 when `planned` may replace `records`: it draws the same multiset of
// undirected segments, has at most 127 records and begins with a move (or
// with a draw from the origin, where `records` did).
int CheckPlan(const SymbolRecord* records, int count, const std::vector<SymbolRecord>& planned);

// What a pen lift costs, in grid units of pen-up travel: kLiftsFirst (any
// value below 0) plans the least lifts and then the least travel; a cost
// from 0 on minimises cost x lifts + travel, so that more lifts may pay
// where lifting is cheap.
constexpr double kLiftsFirst = -1;

// How the planner solved the symbols it planned: exactly, when the trail
// ends of a symbol make a small enough search, else by improving a
// nearest-end plan with local moves.
struct PlannerCounts {
  int exact = 0;
  int heuristic = 0;
};

// One planner plans the symbols of a set one after the other, keeping the
// tables of its exact search between them.
class PenPlanner {
 public:
  // Plans the records. 1: `planned` holds a checked plan that lifts the pen
  // less often, or as often with less travel (with a lift cost: that costs
  // less, or as much with fewer lifts); 0: the symbol is best as it is (`planned` is then a copy of
  // it); -1: the plan failed its check, and `planned` is a copy of the symbol as it was.
  int Plan(const SymbolRecord* records, int count, std::vector<SymbolRecord>& planned,
           double lift_cost = kLiftsFirst);
  const PlannerCounts& counts() const { return counts_; }

  // The exact search's tables.
  struct Tables {
    std::vector<double> distance;  // between the points the pen may stop at
    std::vector<double> cost;      // of each state
    std::vector<int> parent, entry, slot;
    std::vector<uint32_t> mask;
    std::vector<uint64_t> keys;            // (mask, slot) + 1, or 0: an empty place
    std::vector<int> values;               // the state at each key
    std::vector<std::vector<int>> layers;  // the states by the ends they used
    std::vector<uint64_t> tree_keys;       // a set of pieces + 1, or 0
    std::vector<double> tree_values;       // the tree that joins them
    std::vector<uint64_t> mask_tree_keys;  // mask + 1, or 0
    std::vector<double> mask_tree_values;  // the tree bound after the mask
  };

 private:
  Tables tables_;
  PlannerCounts counts_;
};

// One symbol planned by a planner of its own.
int PlanRecords(const SymbolRecord* records, int count, std::vector<SymbolRecord>& planned,
                double lift_cost = kLiftsFirst);
