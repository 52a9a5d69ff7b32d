// The pen planner: redraws a symbol's segments with the fewest pen lifts
// possible and, among plans with that many lifts, the shortest pen-up travel
// it can find, the pen starting up at the symbol's origin (0, 0). Unlike
// Optimize it may turn strokes round, cut them and draw them in any order;
// the segments drawn stay exactly the same, each drawn once.
#pragma once

#include <vector>

#include "symset/symbol_set.h"

// How a plotter spends its time on a symbol, counted as the plot figures
// count it: a lift is each time the pen goes down to begin a stroke (a first
// record that draws is one, with no travel); the travel is the pen-up path
// from the origin through every move that comes before a draw.
struct PenFigures {
  int lifts = 0;
  double travel = 0;
};
PenFigures PenFiguresOf(const SymbolRecord* records, int count);

// 1 when `planned` may replace `records`: it draws the same multiset of
// undirected segments, has at most 127 records and begins with a move.
int CheckPlan(const SymbolRecord* records, int count, const std::vector<SymbolRecord>& planned);

// What a pen lift costs, in grid units of pen-up travel: kLiftsFirst (any
// value below 0) plans the least lifts and then the least travel; a cost
// from 0 on minimises cost x lifts + travel, so that more lifts may pay
// where lifting is cheap.
constexpr double kLiftsFirst = -1;

// Plans the records. 1: `planned` holds a checked plan that lifts the pen
// less often, or as often with less travel (with a lift cost: that costs
// less); 0: the symbol is best as it is (`planned` is then a copy of it);
// -1: the plan failed its check, and `planned` is a copy of the symbol as
// it was.
int PlanRecords(const SymbolRecord* records, int count, std::vector<SymbolRecord>& planned,
                double lift_cost = kLiftsFirst);

// Plans symbol `code` (32..127) of the set in memory in place: 1 rewritten,
// 0 kept as it was (best already, undefined, or memory ran out, which is
// reported), -1 kept because the plan failed its check.
int PlanSymbol(int code, double lift_cost = kLiftsFirst);

// Plans every symbol 32..127 of the set in memory; the codes whose plan
// failed its check (kept as they were) go to `failed`. 1 when every
// symbol was planned or kept on purpose.
int PlanAllSymbols(std::vector<int>& failed, double lift_cost = kLiftsFirst);

// The planner's step of the batch run, with the display of Optimize's "All":
// rows 6 to 23 show the grid of codes, the pen lifts each symbol saved
// ("None" when it saved none; "Kept" in co3 where its plan failed the check
// and the symbol was left as it was) and the totals.
void PlanAllWithDisplay();

// How much exact search a symbol may take: the planner solves a symbol
// exactly when its trail ends make a small enough search, else it improves
// a nearest-end plan by local moves. Counted for the tests.
struct PlannerCounts {
  int exact = 0;
  int heuristic = 0;
};
extern PlannerCounts g_planner_counts;
