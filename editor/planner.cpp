/*
 * Replaces symbols' records with the pen paths a PenPlanner computes, for one symbol or the whole
 * set, freeing a slot's old array only once its replacement is filled.
 */
#include "editor/planner.h"

#include <algorithm>
#include <cstring>

#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "ui/ui.h"

int PlanSymbol(int code, double lift_cost, PenPlanner* planner) {
  if (code < kFirstSymbol || code > kLastSymbol) return 0;
  SymbolSlot& slot = g_symbols.slots[code];
  if (!slot.records) return 0;
  PenPlanner own;
  std::vector<SymbolRecord> planned;
  int result = (planner ? *planner : own).Plan(slot.records, slot.count, planned, lift_cost);
  // Any other result goes back to the caller as it is, with the slot untouched.
  if (result != 1) return result;
  // A defined symbol keeps an array even when it has no records.
  size_t room = std::max<size_t>(planned.size(), 1) * sizeof(SymbolRecord);
  auto* records = static_cast<SymbolRecord*>(HeapAlloc(room));
  if (!records) return NOMEM("PlanSymbol");
  std::memcpy(records, planned.data(), planned.size() * sizeof(SymbolRecord));
  HeapFree(slot.records);
  slot.records = records;
  slot.count = static_cast<int8_t>(planned.size());
  return 1;
}

int PlanAllSymbols(std::vector<int>& failed, double lift_cost) {
  failed.clear();
  PenPlanner planner;
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) {
    // Only a negative result counts as failed; a slot without records gives 0 and is passed over.
    if (PlanSymbol(code, lift_cost, &planner) < 0) failed.push_back(code);
  }
  return failed.empty();
}
