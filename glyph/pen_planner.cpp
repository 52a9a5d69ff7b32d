// The pen planner. A symbol's drawn segments are an undirected multigraph
// (its points the vertices, a zero-length segment a loop). With the pen
// moves V added as edges (the first from the start O, where the pen is up at
// the origin), a plan draws every segment once exactly when the graph with V
// has an Euler path from O; the lifts are |V| and the travel their length.
// The least lifts take, per connected piece, one trail per pair of odd
// points (or one closed trail for a piece without odd points), so a plan is
// a sequence O -> (s1 .. t1) -> (s2 .. t2) -> ... where s and t are two odd
// points of one piece (each odd point once) or s = t is any point of a piece
// without odd points (each such piece once); V = {O s1, t1 s2, ...}. Every
// such V has an Euler path from O, whatever trails it then makes, and its
// cost is the sum of |t(i-1) s(i)|. The sequence is found exactly by dynamic
// programming over sets of trail ends when they are few, and otherwise from
// nearest ends improved by local moves, with a bound on the work. With a
// price on a lift, trails are then cut (a point becoming the end of two
// trails keeps its parity, so the Euler path stays) where that saves more
// travel than the lift costs.
#include "glyph/pen_planner.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "glyph/pen_geometry.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Travel is compared with this much room, so that the same path summed in
// another order is no better.
constexpr double kTravelEpsilon = 1e-9;
// The exact search: at most this many trail-end bits, this many states and
// about this many steps; beyond, the local search.
constexpr int kMaxExactBits = 24;
constexpr size_t kMaxExactStates = size_t{1} << 22;
constexpr double kMaxExactWork = 4e6;
// Passes of local moves over a sequence too large for the exact search.
constexpr int kMaxPasses = 60;
// Kicks of the local search out of a local best.
constexpr int kKicks = 100;
// About this many steps of local moves a symbol, whatever its size.
constexpr double kMaxHeuristicWork = 4e6;

// A segment with its ends in one order, so that equal undirected segments
// compare equal.
std::pair<int, int> Key(const PenSegment& segment) {
  int a = segment.from.x * 256 + segment.from.y;
  int b = segment.to.x * 256 + segment.to.y;
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// One trail of a plan: from s to t through piece `piece` (s == t for a
// closed trail).
struct Item {
  int s, t, piece;
};

// The plan of one symbol.
class Planner {
 public:
  Planner(const PenGraph& graph, double lift_cost, PenPlanner::Tables& tables,
          PlannerCounts& counts)
      : graph_(graph), lift_cost_(lift_cost), tables_(tables), counts_(counts) {
    n_ = static_cast<int>(graph_.points.size());
    origin_ = n_;
    std::vector<GridPoint> all = graph_.points;
    all.push_back({0, 0});
    int size = n_ + 1;
    distance_.assign(static_cast<size_t>(size) * size, 0);
    for (int a = 0; a < size; ++a) {
      for (int b = 0; b < size; ++b)
        distance_[static_cast<size_t>(a) * size + b] = Distance(all[a], all[b]);
    }
  }

  // The records of a plan with the least lifts; 0 when none could be made.
  int Plan(std::vector<SymbolRecord>& records) {
    records.clear();
    if (graph_.from.empty()) return 1;
    std::vector<Item> sequence;
    if (!Exact(sequence)) {
      ++counts_.heuristic;
      Heuristic(sequence);
    } else {
      ++counts_.exact;
    }
    if (lift_cost_ >= 0) Trade(sequence);
    return Records(sequence, records);
  }

 private:
  double D(int a, int b) const { return distance_[static_cast<size_t>(a) * (n_ + 1) + b]; }

  bool Even(int piece) const { return graph_.piece_odd[piece].empty(); }

  double Cost(const std::vector<Item>& sequence) const {
    double cost = 0;
    int at = origin_;
    for (const Item& item : sequence) {
      cost += D(at, item.s);
      at = item.t;
    }
    return cost;
  }

  // --- the exact search ---------------------------------------------------------

  // States are (the trail ends used, the point the pen is at). A piece with
  // at most two odd points is one bit; a piece with more has a bit for each
  // odd point.
  int Exact(std::vector<Item>& sequence) {
    std::vector<uint32_t> bit(n_, 0);
    std::vector<int> candidates;
    int bits = 0;
    double steps = 0;
    for (size_t piece = 0; piece < graph_.piece_odd.size(); ++piece) {
      const std::vector<int>& odd = graph_.piece_odd[piece];
      if (odd.size() <= 2) {
        if (bits >= kMaxExactBits) return 0;
        const std::vector<int>& ends = odd.empty() ? graph_.piece_points[piece] : odd;
        for (int v : ends) {
          bit[v] = uint32_t{1} << bits;
          candidates.push_back(v);
        }
        steps += static_cast<double>(ends.size());
        ++bits;
      } else {
        if (bits + static_cast<int>(odd.size()) > kMaxExactBits) return 0;
        for (int v : odd) {
          bit[v] = uint32_t{1} << bits++;
          candidates.push_back(v);
        }
        steps += static_cast<double>(odd.size() * odd.size());
      }
    }
    size_t masks = size_t{1} << bits;
    size_t width = candidates.size();
    if (masks * width > kMaxExactStates) return 0;
    if (static_cast<double>(masks) * static_cast<double>(width) * steps > kMaxExactWork) return 0;

    std::vector<int> slot(n_, -1);
    for (size_t c = 0; c < width; ++c) slot[candidates[c]] = static_cast<int>(c);
    tables_.cost.assign(masks * width, kInfinity);
    tables_.from_state.assign(masks * width, -1);
    tables_.entry.assign(masks * width, -1);
    tables_.reached.assign(masks, 0);

    auto relax = [&](uint32_t mask, int at, double cost, int before, int entry) {
      size_t state = mask * width + slot[at];
      if (cost < tables_.cost[state]) {
        tables_.cost[state] = cost;
        tables_.from_state[state] = before;
        tables_.entry[state] = entry;
        tables_.reached[mask] = 1;
      }
    };
    // Every way on from the pen at point `at` with `mask` used.
    auto expand = [&](uint32_t mask, int at, double cost, int state) {
      for (size_t piece = 0; piece < graph_.piece_odd.size(); ++piece) {
        const std::vector<int>& odd = graph_.piece_odd[piece];
        if (odd.size() <= 2) {
          uint32_t b = bit[graph_.piece_points[piece][0]];
          if (odd.empty()) {
            if (mask & b) continue;
            for (int v : graph_.piece_points[piece]) relax(mask | b, v, cost + D(at, v), state, v);
          } else {
            b = bit[odd[0]];
            if (mask & b) continue;
            relax(mask | b, odd[1], cost + D(at, odd[0]), state, odd[0]);
            relax(mask | b, odd[0], cost + D(at, odd[1]), state, odd[1]);
          }
          continue;
        }
        for (int s : odd) {
          if (mask & bit[s]) continue;
          double to_s = cost + D(at, s);
          for (int t : odd) {
            if (t == s || (mask & bit[t])) continue;
            relax(mask | bit[s] | bit[t], t, to_s, state, s);
          }
        }
      }
    };
    expand(0, origin_, 0, -1);
    uint32_t full = static_cast<uint32_t>(masks - 1);
    for (uint32_t mask = 1; mask < full; ++mask) {
      if (!tables_.reached[mask]) continue;
      for (size_t c = 0; c < width; ++c) {
        size_t state = mask * width + c;
        if (tables_.cost[state] == kInfinity) continue;
        expand(mask, candidates[c], tables_.cost[state], static_cast<int>(state));
      }
    }
    size_t best = full * width;
    for (size_t c = 0; c < width; ++c) {
      if (tables_.cost[full * width + c] < tables_.cost[best]) best = full * width + c;
    }
    if (tables_.cost[best] == kInfinity) return 0;
    sequence.clear();
    for (int state = static_cast<int>(best); state >= 0; state = tables_.from_state[state]) {
      int t = candidates[static_cast<size_t>(state) % width];
      sequence.push_back({tables_.entry[state], t, graph_.piece[t]});
    }
    std::reverse(sequence.begin(), sequence.end());
    return 1;
  }

  // --- the local search ---------------------------------------------------------

  // The start: from where the pen is, the nearest unused trail end; a trail
  // from an odd point ends at the farthest odd point left in its piece.
  void Greedy(std::vector<Item>& sequence) {
    std::vector<char> used(n_, 0), piece_used(graph_.piece_odd.size(), 0);
    int at = origin_;
    sequence.clear();
    for (;;) {
      int best = -1;
      double best_distance = kInfinity;
      for (int v = 0; v < n_; ++v) {
        int piece = graph_.piece[v];
        bool open = Even(piece) ? !piece_used[piece] : (graph_.degree[v] % 2 != 0) && !used[v];
        if (open && D(at, v) < best_distance) {
          best_distance = D(at, v);
          best = v;
        }
      }
      if (best < 0) break;
      int piece = graph_.piece[best];
      if (Even(piece)) {
        piece_used[piece] = 1;
        sequence.push_back({best, best, piece});
        at = best;
        continue;
      }
      used[best] = 1;
      int end = -1;
      for (int t : graph_.piece_odd[piece]) {
        if (!used[t] && (end < 0 || D(best, t) > D(best, end))) end = t;
      }
      used[end] = 1;
      sequence.push_back({best, end, piece});
      at = end;
    }
  }

  int EndBefore(const std::vector<Item>& sequence, size_t i) const {
    return i == 0 ? origin_ : sequence[i - 1].t;
  }

  // Reverses sequence[i..j], each trail drawn the other way.
  bool TwoOpt(std::vector<Item>& sequence) {
    bool improved = false;
    size_t n = sequence.size();
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = i; j < n; ++j) {
        int before = EndBefore(sequence, i);
        double old_cost = D(before, sequence[i].s);
        double new_cost = D(before, sequence[j].t);
        if (j + 1 < n) {
          old_cost += D(sequence[j].t, sequence[j + 1].s);
          new_cost += D(sequence[i].s, sequence[j + 1].s);
        }
        if (new_cost < old_cost - kTravelEpsilon) {
          std::reverse(sequence.begin() + static_cast<std::ptrdiff_t>(i),
                       sequence.begin() + static_cast<std::ptrdiff_t>(j) + 1);
          for (size_t k = i; k <= j; ++k) std::swap(sequence[k].s, sequence[k].t);
          improved = true;
        }
      }
    }
    return improved;
  }

  // Moves a run of up to three trails elsewhere, either way round.
  bool Relocate(std::vector<Item>& sequence) {
    bool improved = false;
    size_t n = sequence.size();
    for (size_t length = 1; length <= 3 && length < n; ++length) {
      for (size_t i = 0; i + length <= n; ++i) {
        size_t last = i + length - 1;
        int before = EndBefore(sequence, i);
        bool has_next = last + 1 < n;
        double removed = D(before, sequence[i].s);
        if (has_next) {
          removed += D(sequence[last].t, sequence[last + 1].s) - D(before, sequence[last + 1].s);
        }
        // The sequence without the run: item q is sequence[q < i ? q : q + length].
        size_t rest = n - length;
        auto item = [&](size_t q) -> const Item& { return sequence[q < i ? q : q + length]; };
        double best_gain = kTravelEpsilon;
        size_t best_place = 0;
        bool best_reversed = false;
        for (size_t q = 0; q <= rest; ++q) {
          int a = q == 0 ? origin_ : item(q - 1).t;
          for (int reversed = 0; reversed < 2; ++reversed) {
            int entry = reversed ? sequence[last].t : sequence[i].s;
            int exit = reversed ? sequence[i].s : sequence[last].t;
            double added = D(a, entry);
            if (q < rest) added += D(exit, item(q).s) - D(a, item(q).s);
            double gain = removed - added;
            if (gain > best_gain) {
              best_gain = gain;
              best_place = q;
              best_reversed = reversed != 0;
            }
          }
        }
        if (best_gain > kTravelEpsilon) {
          std::vector<Item> run(sequence.begin() + static_cast<std::ptrdiff_t>(i),
                                sequence.begin() + static_cast<std::ptrdiff_t>(last) + 1);
          if (best_reversed) {
            std::reverse(run.begin(), run.end());
            for (Item& it : run) std::swap(it.s, it.t);
          }
          sequence.erase(sequence.begin() + static_cast<std::ptrdiff_t>(i),
                         sequence.begin() + static_cast<std::ptrdiff_t>(last) + 1);
          sequence.insert(sequence.begin() + static_cast<std::ptrdiff_t>(best_place), run.begin(),
                          run.end());
          improved = true;
        }
      }
    }
    return improved;
  }

  // Exchanges trail ends between two trails of one piece: other odd points
  // paired up.
  bool SwapEnds(std::vector<Item>& sequence) {
    bool improved = false;
    size_t n = sequence.size();
    // The gaps into items i, i + 1, j and j + 1, each once: all that an
    // exchange between items i and j changes.
    auto gaps = [&](size_t i, size_t j) {
      size_t at[4] = {i, i + 1, j, j + 1};
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        if (at[k] >= n || (k == 2 && at[k] == at[1])) continue;
        sum += D(EndBefore(sequence, at[k]), sequence[at[k]].s);
      }
      return sum;
    };
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = i + 1; j < n; ++j) {
        if (sequence[j].piece != sequence[i].piece) continue;
        work_ += 4;
        for (int which = 0; which < 4; ++which) {
          int& a = which < 2 ? sequence[i].s : sequence[i].t;
          int& b = which % 2 == 0 ? sequence[j].s : sequence[j].t;
          double old_cost = gaps(i, j);
          std::swap(a, b);
          if (gaps(i, j) < old_cost - kTravelEpsilon) {
            improved = true;
          } else {
            std::swap(a, b);
          }
        }
      }
    }
    return improved;
  }

  // Enters each closed trail at its best point for its neighbours (a trail
  // that begins where it ends: every one of a piece without odd points, and
  // those the trade of lifts for travel makes).
  bool MoveEntries(std::vector<Item>& sequence) {
    bool improved = false;
    size_t n = sequence.size();
    for (size_t i = 0; i < n; ++i) {
      Item& it = sequence[i];
      if (it.s != it.t) continue;
      int before = EndBefore(sequence, i);
      auto cost_at = [&](int v) {
        return D(before, v) + (i + 1 < n ? D(v, sequence[i + 1].s) : 0);
      };
      int best = it.s;
      for (int v : graph_.piece_points[it.piece]) {
        if (cost_at(v) < cost_at(best) - kTravelEpsilon) best = v;
      }
      if (best != it.s) {
        it.s = it.t = best;
        improved = true;
      }
    }
    return improved;
  }

  void LocalSearch(std::vector<Item>& sequence) {
    double square = static_cast<double>(sequence.size()) * static_cast<double>(sequence.size());
    for (int pass = 0; pass < kMaxPasses && work_ < kMaxHeuristicWork; ++pass) {
      work_ += 8 * square;
      bool improved = TwoOpt(sequence);
      improved = Relocate(sequence) || improved;
      improved = SwapEnds(sequence) || improved;
      improved = MoveEntries(sequence) || improved;
      if (!improved) break;
    }
  }

  // Nearest ends improved by local moves, then kicked out of its local best
  // a bounded number of times (three runs swapped round, "double bridge"),
  // keeping the best sequence seen. The kicks come from a fixed seed, so a
  // symbol always gets the same plan.
  void Heuristic(std::vector<Item>& sequence) {
    Greedy(sequence);
    LocalSearch(sequence);
    size_t n = sequence.size();
    if (n < 8) return;
    std::vector<Item> best = sequence;
    double best_cost = Cost(best);
    uint32_t seed = 12345u;
    auto random = [&seed](size_t below) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<size_t>((seed >> 8) % below);
    };
    for (int kick = 0; kick < kKicks && work_ < kMaxHeuristicWork; ++kick) {
      sequence = best;
      size_t cut[3] = {1 + random(n - 1), 1 + random(n - 1), 1 + random(n - 1)};
      std::sort(cut, cut + 3);
      if (cut[0] == cut[1] || cut[1] == cut[2]) continue;
      std::vector<Item> kicked(sequence.begin(),
                               sequence.begin() + static_cast<std::ptrdiff_t>(cut[0]));
      kicked.insert(kicked.end(), sequence.begin() + static_cast<std::ptrdiff_t>(cut[1]),
                    sequence.begin() + static_cast<std::ptrdiff_t>(cut[2]));
      kicked.insert(kicked.end(), sequence.begin() + static_cast<std::ptrdiff_t>(cut[0]),
                    sequence.begin() + static_cast<std::ptrdiff_t>(cut[1]));
      kicked.insert(kicked.end(), sequence.begin() + static_cast<std::ptrdiff_t>(cut[2]),
                    sequence.end());
      sequence = kicked;
      LocalSearch(sequence);
      double cost = Cost(sequence);
      if (cost < best_cost - kTravelEpsilon) {
        best = sequence;
        best_cost = cost;
      }
    }
    sequence = best;
  }

  // --- lifts traded for travel ----------------------------------------------------

  // With a price on a lift, a trail may be cut at any of its piece's points
  // u, which then ends one trail and begins another: (s, t) becomes (s, u)
  // here and (u, t), either way round, wherever it costs least. Every point
  // keeps the parity of its count of trail ends, so an Euler path still
  // exists. A cut pays when it saves more travel than a lift costs; no
  // symbol may grow past 127 records.
  bool Split(std::vector<Item>& sequence) {
    bool improved = false;
    for (size_t i = 0; i < sequence.size() && work_ < kMaxHeuristicWork; ++i) {
      if (sequence.size() + 1 + graph_.from.size() > static_cast<size_t>(kMaxRecords)) break;
      size_t n = sequence.size();
      const Item it = sequence[i];
      work_ += 2.0 * static_cast<double>(graph_.piece_points[it.piece].size() * (n + 1));
      double best_gain = kTravelEpsilon;
      int best_u = -1;
      size_t best_place = 0;
      bool best_reversed = false;
      for (int u : graph_.piece_points[it.piece]) {
        double base = i + 1 < n ? D(u, sequence[i + 1].s) - D(it.t, sequence[i + 1].s) : 0;
        for (size_t q = 0; q <= n; ++q) {
          int a = q == 0 ? origin_ : (q - 1 == i ? u : sequence[q - 1].t);
          for (int reversed = 0; reversed < 2; ++reversed) {
            int entry = reversed ? it.t : u;
            int exit = reversed ? u : it.t;
            double added = D(a, entry);
            if (q < n) added += D(exit, sequence[q].s) - D(a, sequence[q].s);
            double gain = -(base + added) - lift_cost_;
            if (gain > best_gain) {
              best_gain = gain;
              best_u = u;
              best_place = q;
              best_reversed = reversed != 0;
            }
          }
        }
      }
      if (best_u < 0) continue;
      sequence[i].t = best_u;
      Item cut = best_reversed ? Item{it.t, best_u, it.piece} : Item{best_u, it.t, it.piece};
      sequence.insert(sequence.begin() + static_cast<std::ptrdiff_t>(best_place), cut);
      improved = true;
    }
    return improved;
  }

  // The other way: two trails of one piece that meet at a trail end become
  // one, where a lift costs more than the travel it saves.
  bool Merge(std::vector<Item>& sequence) {
    bool improved = false;
    for (size_t i = 0; i < sequence.size() && work_ < kMaxHeuristicWork; ++i) {
      for (size_t j = 0; j < sequence.size(); ++j) {
        if (j == i || sequence[j].piece != sequence[i].piece) continue;
        work_ += 4.0 * static_cast<double>(sequence.size());
        double old_cost = Cost(sequence) + lift_cost_;
        // Trail i's end x, trail j's end y, meeting at the other ends.
        for (int which = 0; which < 4; ++which) {
          const Item& a = sequence[i];
          const Item& b = sequence[j];
          int meet_a = which < 2 ? a.t : a.s, x = which < 2 ? a.s : a.t;
          int meet_b = which % 2 == 0 ? b.s : b.t, y = which % 2 == 0 ? b.t : b.s;
          if (meet_a != meet_b) continue;
          std::vector<Item> merged = sequence;
          merged[i] = {x, y, a.piece};
          merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
          if (Cost(merged) < old_cost - kTravelEpsilon) {
            sequence = std::move(merged);
            improved = true;
            break;
          }
        }
        if (improved) return true;
      }
    }
    return improved;
  }

  void Trade(std::vector<Item>& sequence) {
    work_ = 0;  // a bound of its own
    for (int pass = 0; pass < kMaxPasses && work_ < kMaxHeuristicWork; ++pass) {
      bool improved = Split(sequence);
      while (Merge(sequence)) improved = true;
      LocalSearch(sequence);
      if (!improved) break;
    }
  }

  // --- the records ----------------------------------------------------------------

  // The Euler path from O through the segments and the moves of `sequence`
  // (Hierholzer's), as records: a move for each move, a draw for each
  // segment.
  int Records(const std::vector<Item>& sequence, std::vector<SymbolRecord>& records) {
    int vertices = n_ + 1;
    std::vector<int> a = graph_.from, b = graph_.to;
    std::vector<char> drawn(graph_.from.size(), 1);
    int at = origin_;
    for (const Item& item : sequence) {
      a.push_back(at);
      b.push_back(item.s);
      drawn.push_back(0);
      at = item.t;
    }
    std::vector<std::vector<int>> around(vertices);
    for (size_t e = 0; e < a.size(); ++e) {
      around[a[e]].push_back(static_cast<int>(e));
      around[b[e]].push_back(static_cast<int>(e));
    }
    std::vector<size_t> next(vertices, 0);
    std::vector<char> used(a.size(), 0);
    std::vector<int> stack_vertex{origin_}, stack_edge{-1};
    std::vector<int> path_vertex, path_edge;
    while (!stack_vertex.empty()) {
      int v = stack_vertex.back();
      std::vector<int>& edges = around[v];
      while (next[v] < edges.size() && used[edges[next[v]]]) ++next[v];
      if (next[v] == edges.size()) {
        path_vertex.push_back(v);
        path_edge.push_back(stack_edge.back());
        stack_vertex.pop_back();
        stack_edge.pop_back();
      } else {
        int e = edges[next[v]];
        used[e] = 1;
        stack_vertex.push_back(a[e] == v ? b[e] : a[e]);
        stack_edge.push_back(e);
      }
    }
    if (path_edge.size() != a.size() + 1) return 0;
    std::reverse(path_vertex.begin(), path_vertex.end());
    std::reverse(path_edge.begin(), path_edge.end());
    if (path_vertex.front() != origin_) return 0;
    records.clear();
    for (size_t k = 1; k < path_vertex.size(); ++k) {
      const GridPoint& p = graph_.points[path_vertex[k]];
      records.push_back({static_cast<int8_t>(p.x), static_cast<int8_t>(p.y),
                         drawn[path_edge[k]] ? OP_DRAW : OP_MOVE});
    }
    return 1;
  }

  const PenGraph& graph_;
  int n_ = 0;       // points
  int origin_ = 0;  // O's index: n_
  std::vector<double> distance_;
  double lift_cost_;  // below 0: the least lifts first
  double work_ = 0;   // the local search's steps so far
  PenPlanner::Tables& tables_;
  PlannerCounts& counts_;
};

// Puts first, turned or turned round so that it begins at the origin, the
// stroke of `plan` that ends at the origin or passes through it and ends
// where it began; the plan stays as it is when there is none.
void StrokeFromOriginFirst(std::vector<SymbolRecord>& plan) {
  size_t begin = 0;
  while (begin < plan.size()) {
    size_t end = begin + 1;
    while (end < plan.size() && plan[end].op != OP_MOVE) ++end;
    std::vector<SymbolRecord> stroke(plan.begin() + static_cast<std::ptrdiff_t>(begin),
                                     plan.begin() + static_cast<std::ptrdiff_t>(end));
    auto at_origin = [](const SymbolRecord& r) { return r.x == 0 && r.y == 0; };
    bool closed = stroke.front().x == stroke.back().x && stroke.front().y == stroke.back().y;
    size_t from = stroke.size();
    if (stroke.size() >= 2 && stroke[0].op == OP_MOVE) {
      if (at_origin(stroke.front())) {
        from = 0;
      } else if (at_origin(stroke.back())) {
        std::reverse(stroke.begin(), stroke.end());
        from = 0;
      } else if (closed) {
        for (size_t k = 1; k + 1 < stroke.size() && from == stroke.size(); ++k) {
          if (at_origin(stroke[k])) from = k;
        }
        if (from < stroke.size()) {
          // The same closed stroke entered at the origin.
          std::vector<SymbolRecord> turned(stroke.begin() + static_cast<std::ptrdiff_t>(from),
                                           stroke.end());
          turned.insert(turned.end(), stroke.begin() + 1,
                        stroke.begin() + static_cast<std::ptrdiff_t>(from) + 1);
          stroke = turned;
          from = 0;
        }
      }
    }
    if (from == 0) {
      for (SymbolRecord& r : stroke) r.op = OP_DRAW;
      stroke[0].op = OP_MOVE;
      std::vector<SymbolRecord> reordered = stroke;
      reordered.insert(reordered.end(), plan.begin(),
                       plan.begin() + static_cast<std::ptrdiff_t>(begin));
      reordered.insert(reordered.end(), plan.begin() + static_cast<std::ptrdiff_t>(end),
                       plan.end());
      plan = reordered;
      return;
    }
    begin = end;
  }
}

}  // namespace

int CheckPlan(const SymbolRecord* records, int count, const std::vector<SymbolRecord>& planned) {
  if (planned.size() > static_cast<size_t>(kMaxRecords)) return 0;
  // A plan begins with a move, or with a draw from the origin where the
  // symbol itself did.
  bool drew_first = count > 0 && records[0].op != OP_MOVE;
  if (!planned.empty() && planned[0].op != OP_MOVE && !drew_first) return 0;
  std::vector<std::pair<int, int>> before, after;
  for (const PenSegment& segment : DrawnSegments(records, count)) before.push_back(Key(segment));
  for (const PenSegment& segment :
       DrawnSegments(planned.data(), static_cast<int>(planned.size()))) {
    after.push_back(Key(segment));
  }
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  return before == after;
}

int PenPlanner::Plan(const SymbolRecord* records, int count, std::vector<SymbolRecord>& planned,
                     double lift_cost) {
  planned.assign(records, records + count);
  std::vector<SymbolRecord> plan;
  PenGraph graph = PenGraphOf(DrawnSegments(records, count));
  Planner planner(graph, lift_cost, tables_, counts_);
  if (!planner.Plan(plan)) return -1;
  // A symbol that began with a draw from its origin may keep doing so: a
  // plan that begins there needs no move to get there, a record fewer.
  // Where the best plan found begins elsewhere and is a record too long,
  // the stroke that can begin at the origin is drawn first instead.
  if (count > 0 && records[0].op != OP_MOVE) {
    if (plan.size() > static_cast<size_t>(kMaxRecords)) StrokeFromOriginFirst(plan);
    if (plan.size() >= 2 && plan[0].op == OP_MOVE && plan[0].x == 0 && plan[0].y == 0 &&
        plan[1].op != OP_MOVE) {
      plan.erase(plan.begin());
    }
  }
  PenPath before = PenPathOf(records, count);
  PenPath after = PenPathOf(plan.data(), static_cast<int>(plan.size()));
  bool better = lift_cost < 0
                    ? after.lifts < before.lifts || (after.lifts == before.lifts &&
                                                     after.travel < before.travel - kTravelEpsilon)
                    : lift_cost * after.lifts + after.travel <
                          lift_cost * before.lifts + before.travel - kTravelEpsilon;
  if (!better) return 0;
  if (!CheckPlan(records, count, plan)) return -1;
  planned = std::move(plan);
  return 1;
}

int PlanRecords(const SymbolRecord* records, int count, std::vector<SymbolRecord>& planned,
                double lift_cost) {
  PenPlanner planner;
  return planner.Plan(records, count, planned, lift_cost);
}
