// The pen planner (glyph/pen_planner.h) on the set in memory: a symbol
// planned in place, or every symbol of the set.
#pragma once

#include <vector>

#include "glyph/pen_planner.h"

// Plans symbol `code` (32..127) of the set in memory in place, with
// `planner` (null: one of its own): 1 rewritten, 0 kept as it was (best
// already, undefined, or memory ran out, which is reported), -1 kept
// because the plan failed its check.
int PlanSymbol(int code, double lift_cost = kLiftsFirst, PenPlanner* planner = nullptr);

// Plans every symbol 32..127 of the set in memory with one planner; the
// codes whose plan failed its check (kept as they were) go to `failed`. 1
// when every symbol was planned or kept on purpose.
int PlanAllSymbols(std::vector<int>& failed, double lift_cost = kLiftsFirst);
