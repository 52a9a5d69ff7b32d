// Fuzzing the pen planner: any records of a symbol (the input's bytes in
// threes, x, y and an op-code byte whose low bit makes a move, the first
// byte choosing a price on a lift) are planned to the same segments, within
// 127 records, beginning as a symbol may; with no price, to the least lifts;
// never worse than the symbol was; a symbol kept stays exactly as it was.
#include <cmath>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "glyph/pen_geometry.h"
#include "glyph/pen_planner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // 0: the least lifts first; else a price from 0 to a few grid units.
  double lift_cost = data[0] < 128 ? kLiftsFirst : (data[0] - 128) / 16.0;
  std::vector<SymbolRecord> records;
  for (size_t at = 1; at + 3 <= size && records.size() < static_cast<size_t>(kMaxRecords);
       at += 3) {
    records.push_back({static_cast<int8_t>(data[at]), static_cast<int8_t>(data[at + 1]),
                       (data[at + 2] & 1) ? OP_MOVE : OP_DRAW});
  }
  int count = static_cast<int>(records.size());
  PenPlanner planner;
  std::vector<SymbolRecord> planned;
  int result = planner.Plan(records.data(), count, planned, lift_cost);
  FUZZ_CHECK(result >= -1 && result <= 1, "a plan is 1, 0 or -1");
  if (result != 1) {
    FUZZ_CHECK(planned.size() == records.size(), "a symbol kept keeps its records");
    for (size_t k = 0; k < planned.size(); ++k) {
      FUZZ_CHECK(planned[k].x == records[k].x && planned[k].y == records[k].y &&
                     planned[k].op == records[k].op,
                 "a symbol kept keeps its records");
    }
  }
  int least = LeastLifts(PenGraphOf(DrawnSegments(records.data(), count)));
  PenPath before = PenPathOf(records.data(), count);
  if (result == 1) {
    FUZZ_CHECK(CheckPlan(records.data(), count, planned) == 1,
               "a plan draws the same segments within 127 records");
    PenPath after = PenPathOf(planned.data(), static_cast<int>(planned.size()));
    FUZZ_CHECK(after.lifts >= least, "no plan lifts less than the least lifts");
    if (lift_cost < 0) {
      FUZZ_CHECK(after.lifts == least, "a plan with no price on a lift has the least lifts");
      FUZZ_CHECK(after.lifts < before.lifts ||
                     (after.lifts == before.lifts && after.travel < before.travel),
                 "a plan is better than the symbol");
    } else {
      double cost = lift_cost * after.lifts + after.travel;
      double was = lift_cost * before.lifts + before.travel;
      FUZZ_CHECK(cost < was || (cost <= was + 1e-9 && after.lifts < before.lifts),
                 "a plan costs less than the symbol, or as much with fewer lifts");
    }
  } else if (result == 0 && lift_cost < 0) {
    FUZZ_CHECK(before.lifts == least, "a symbol best already has the least lifts");
  }
  return 0;
}
