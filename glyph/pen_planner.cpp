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
// travel than the lift costs, each cut tried with the trails around it
// paired and ordered again.
#include "glyph/pen_planner.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
constexpr int kMaxExactBits = 30;
constexpr size_t kMaxExactStates = size_t{1} << 21;
constexpr double kQuickExactWork = 5e4;
constexpr double kMaxExactWork = 1e6;
// Beyond this many bits the search is not expected to finish: a smaller
// budget, the kicked sequence standing where it runs out.
constexpr int kLargeExactBits = 18;
// Up to this many bits ties between equal plans go by the exact search.
constexpr int kTieBits = 12;
constexpr double kLargeExactWork = 2e5;
// Passes of local moves over a sequence too large for the exact search.
constexpr int kMaxPasses = 60;
// Kicks of the local search out of a local best.
constexpr int kKicks = 100;
// About this many steps of local moves a symbol, whatever its size.
constexpr double kMaxHeuristicWork = 1e6;
// Less for a symbol too large for the exact search, whose kicks cost the
// most and have no search after them to set up.
constexpr double kBeyondExactWork = 2.5e5;
// The steps of local moves that cuts tried with a price on a lift may take
// a symbol.
constexpr double kRecutWork = 2e7;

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

// Values computed once for a key (a set of trail ends or of pieces, plus
// one, so that 0 marks an empty place): open addressing over tables kept
// from symbol to symbol, doubled when half full.
class Memo {
 public:
  Memo(std::vector<uint64_t>& keys, std::vector<double>& values) : keys_(keys), values_(values) {
    keys_.assign(kStart, 0);
    values_.assign(kStart, 0);
  }
  template <typename Compute>
  double Get(uint64_t key, Compute compute) {
    size_t at = Place(key, keys_.size());
    if (keys_[at] == key) return values_[at];
    double value = compute();
    keys_[at] = key;
    values_[at] = value;
    if (++size_ * 2 > keys_.size()) Grow();
    return value;
  }

 private:
  static constexpr size_t kStart = 64;
  size_t Place(uint64_t key, size_t capacity) const {
    size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (capacity - 1);
    while (keys_[at] != 0 && keys_[at] != key) at = (at + 1) & (capacity - 1);
    return at;
  }
  void Grow() {
    std::vector<uint64_t> keys(keys_.size() * 2, 0);
    std::vector<double> values(keys_.size() * 2, 0);
    keys.swap(keys_);
    values.swap(values_);
    for (size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == 0) continue;
      size_t at = Place(keys[k], keys_.size());
      keys_[at] = keys[k];
      values_[at] = values[k];
    }
  }
  std::vector<uint64_t>& keys_;
  std::vector<double>& values_;
  size_t size_ = 0;
};

// The plan of one symbol.
class Planner {
 public:
  Planner(const PenGraph& graph, double lift_cost, PenPlanner::Tables& tables,
          PlannerCounts& counts)
      : graph_(graph), lift_cost_(lift_cost), tables_(tables), counts_(counts) {
    n_ = static_cast<int>(graph_.points.size());
    origin_ = n_;
    points_ = graph_.points;
    points_.push_back({0, 0});
  }

  // The records of a plan with the least lifts; 0 when none could be made.
  int Plan(std::vector<SymbolRecord>& records) {
    records.clear();
    if (graph_.from.empty()) return 1;
    // Nearest ends improved by local moves give a bound for the exact
    // search; where that search is too large, kicks better the bound and a
    // larger search tries again.
    std::vector<Item> sequence;
    Greedy(sequence);
    LocalSearch(sequence);
    int exact = Exact(sequence, Cost(sequence), kQuickExactWork);
    if (exact < 0) {
      budget_ = kBeyondExactWork;
      Kick(sequence);
      budget_ = kMaxHeuristicWork;
    } else if (exact == 0 && !resumed_) {
      if (!kicked_) Kick(sequence);
      exact = Exact(sequence, Cost(sequence), kMaxExactWork);
    }
    ++(exact > 0 ? counts_.exact : counts_.heuristic);
    if (lift_cost_ >= 0) {
      Recut(sequence);
      Trade(sequence);
    }
    return Records(sequence, records);
  }

 private:
  // Squared lengths are exact in integers; a root is taken only for a length
  // that is summed.
  int Square(int a, int b) const {
    int dx = points_[a].x - points_[b].x, dy = points_[a].y - points_[b].y;
    return dx * dx + dy * dy;
  }
  double D(int a, int b) const {
    if (!lengths_.empty()) return lengths_[static_cast<size_t>(a) * (n_ + 1) + b];
    return std::sqrt(static_cast<double>(Square(a, b)));
  }
  // The kicks measure the same gaps over and over: their lengths once.
  void TabulateLengths() {
    if (!lengths_.empty()) return;
    size_t size = static_cast<size_t>(n_) + 1;
    std::vector<double> lengths(size * size, 0);
    for (size_t a = 0; a < size; ++a) {
      for (size_t b = 0; b < a; ++b) {
        double length = D(static_cast<int>(a), static_cast<int>(b));
        lengths[a * size + b] = length;
        lengths[b * size + a] = length;
      }
    }
    lengths_.swap(lengths);
  }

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

  // States are (the trail ends used, the point the pen is at), reached layer
  // by layer in the number of ends used. A piece with at most two odd points
  // is one bit (a stroke: two ends, either way round; a loop: entered at any
  // of its points); a piece with more has a bit for each odd point, a trail
  // taking two. A state is dropped when its travel and a lower bound on the
  // rest cannot beat `bound` (the best sequence known): the bound halves,
  // for each move still to come, the distances from its two ends to their
  // nearest possible other ends. 1 when the search ran to its end: then
  // `sequence` is the best there is (replaced where it could be bettered);
  // 0 when it took more than `max_work` steps (the first time, after the
  // kicks have bettered `sequence`, or gone on as the longer search where
  // they could not); -1 when the symbol has too many trail ends to try.
  int Exact(std::vector<Item>& sequence, double bound, double max_work) {
    enum Kind { kStroke, kLoop, kOdd };
    struct Group {
      Kind kind;
      int piece, first_bit, bits;
    };
    std::vector<Group> groups;
    std::vector<int> slot_point;  // the points the pen may stop at
    std::vector<int> slot_group, slot_bit;
    int bits = 0;
    for (size_t piece = 0; piece < graph_.piece_odd.size(); ++piece) {
      const std::vector<int>& odd = graph_.piece_odd[piece];
      Kind kind = odd.empty() ? kLoop : odd.size() == 2 ? kStroke : kOdd;
      int take = kind == kOdd ? static_cast<int>(odd.size()) : 1;
      if (bits + take > kMaxExactBits) return -1;
      groups.push_back({kind, static_cast<int>(piece), bits, take});
      bits += take;
      int k = 0;
      for (int v : kind == kLoop ? graph_.piece_points[piece] : odd) {
        slot_point.push_back(v);
        slot_group.push_back(static_cast<int>(groups.size()) - 1);
        slot_bit.push_back(groups.back().first_bit + (kind == kOdd ? k++ : 0));
      }
    }
    const int width = static_cast<int>(slot_point.size());
    const int origin = width;
    std::vector<int> slot(n_, -1);
    for (int c = 0; c < width; ++c) slot[slot_point[c]] = c;
    std::vector<double>& d = tables_.distance;
    d.assign(static_cast<size_t>(width + 1) * (width + 1), 0);
    auto point_of = [&](int c) { return c == origin ? origin_ : slot_point[c]; };
    for (int a = 0; a <= width; ++a) {
      for (int b = 0; b < a; ++b) {
        double length = D(point_of(a), point_of(b));
        d[static_cast<size_t>(a) * (width + 1) + b] = length;
        d[static_cast<size_t>(b) * (width + 1) + a] = length;
      }
    }
    auto dist = [&](int a, int b) { return d[static_cast<size_t>(a) * (width + 1) + b]; };

    // The nearest possible other end of a move at each slot: any slot of
    // another group, or another odd point of its own piece.
    std::vector<double> nearest(width, 0);
    for (int a = 0; a < width; ++a) {
      double best = kInfinity;
      for (int b = 0; b < width; ++b) {
        bool other =
            slot_group[b] != slot_group[a] || (groups[slot_group[a]].kind == kOdd && b != a);
        if (other) best = std::min(best, dist(a, b));
      }
      nearest[a] = best == kInfinity ? 0 : best;
    }
    // Each bit's ends of moves still to come, and their halved bound; a
    // loop's point is the end of two moves, the one in and the one out.
    std::vector<double> weight(bits, 0);
    std::vector<std::pair<double, int>> ends;  // (nearest, bit), largest first
    std::vector<double> loop_least(groups.size(), kInfinity);
    for (int c = 0; c < width; ++c) {
      const Group& g = groups[slot_group[c]];
      if (g.kind == kLoop) {
        loop_least[slot_group[c]] = std::min(loop_least[slot_group[c]], nearest[c]);
      } else {
        weight[slot_bit[c]] += nearest[c];
        ends.push_back({nearest[c], slot_bit[c]});
      }
    }
    for (size_t k = 0; k < groups.size(); ++k) {
      if (groups[k].kind != kLoop) continue;
      weight[groups[k].first_bit] = 2 * loop_least[k];
      ends.push_back({loop_least[k], groups[k].first_bit});
      ends.push_back({loop_least[k], groups[k].first_bit});
    }
    std::sort(ends.begin(), ends.end(), [](const auto& x, const auto& y) {
      return x.first > y.first || (x.first == y.first && x.second < y.second);
    });
    // The bound on what is left after `mask` but the first move: every end
    // still to come but the first move's and the last trail's.
    auto halves = [&](uint32_t mask, double left) {
      double drop = 0;
      int found = 0;
      for (const auto& [value, b] : ends) {
        if (mask & (uint32_t{1} << b)) continue;
        drop += value;
        if (++found == 2) break;
      }
      return (left - drop) / 2;
    };
    // The moves between trails still to come also join their groups: no
    // fewer than a tree spanning the groups left, with the least distance
    // between two groups their length (moves within a group count 0).
    const int group_count = static_cast<int>(groups.size());
    std::vector<double> apart(static_cast<size_t>(group_count) * group_count, kInfinity);
    for (int a = 0; a < width; ++a) {
      for (int b = 0; b < width; ++b) {
        double& x = apart[static_cast<size_t>(slot_group[a]) * group_count + slot_group[b]];
        if (slot_group[a] != slot_group[b]) x = std::min(x, dist(a, b));
      }
    }
    std::vector<uint32_t> group_bits(group_count, 0);
    for (int g = 0; g < group_count; ++g) {
      group_bits[g] = ((groups[g].bits == 32 ? 0 : uint32_t{1} << groups[g].bits) - 1)
                      << groups[g].first_bit;
    }
    // A group of many odd points has a trail for each two still open: its
    // trails beyond the first are each joined by a move no shorter than
    // its nearest two odd points or its nearest other group.
    std::vector<double> inside(group_count, kInfinity);
    for (int a = 0; a < width; ++a) {
      if (groups[slot_group[a]].kind != kOdd) continue;
      for (int b = 0; b < width; ++b) {
        if (b != a && slot_group[b] == slot_group[a]) {
          inside[slot_group[a]] = std::min(inside[slot_group[a]], dist(a, b));
        }
      }
    }
    std::vector<int> open_groups;
    std::vector<double> reach;
    auto tree = [&](uint32_t open) {
      open_groups.clear();
      for (int g = 0; g < group_count; ++g) {
        if (open & (uint32_t{1} << g)) open_groups.push_back(g);
      }
      size_t m = open_groups.size();
      if (m < 2) return 0.0;
      reach.assign(m, kInfinity);
      double sum = 0;
      size_t last = m - 1;  // joins the tree first; then the nearest one left
      for (size_t step = 1; step < m; ++step) {
        int from = open_groups[last];
        open_groups[last] = open_groups[m - step];
        reach[last] = reach[m - step];
        size_t pick = 0;
        for (size_t k = 0; k < m - step; ++k) {
          double x = apart[static_cast<size_t>(from) * group_count + open_groups[k]];
          if (x < reach[k]) reach[k] = x;
          if (reach[k] < reach[pick]) pick = k;
        }
        sum += reach[pick];
        last = pick;
      }
      return sum;
    };
    // The tree of a set of open groups, kept for the masks that share it.
    Memo trees(tables_.tree_keys, tables_.tree_values);
    auto mask_tree = [&](uint32_t mask) {
      uint32_t open = 0;
      double more = 0;
      for (int g = 0; g < group_count; ++g) {
        uint32_t left = group_bits[g] & ~mask;
        if (!left) continue;
        open |= uint32_t{1} << g;
        if (groups[g].kind == kOdd && std::popcount(left) > 2) {
          double least = inside[g];
          for (int h = 0; h < group_count; ++h) {
            if (h != g && (group_bits[h] & ~mask)) {
              least = std::min(least, apart[static_cast<size_t>(g) * group_count + h]);
            }
          }
          more += (std::popcount(left) / 2 - 1) * least;
        }
      }
      return trees.Get(uint64_t{open} + 1, [&] { return tree(open); }) + more;
    };
    // Once a mask: every state of the mask shares it.
    Memo mask_trees(tables_.mask_tree_keys, tables_.mask_tree_values);
    auto tree_bound = [&](uint32_t mask) {
      return mask_trees.Get(uint64_t{mask} + 1, [&] { return mask_tree(mask); });
    };
    auto rest_bound = [&](uint32_t mask, double left) {
      return std::max(halves(mask, left), tree_bound(mask));
    };
    // Each slot's others, nearest first: the first move's least length.
    std::vector<int> near(static_cast<size_t>(width) * width);
    for (int a = 0; a < width; ++a) {
      int* row = &near[static_cast<size_t>(a) * width];
      for (int b = 0; b < width; ++b) row[b] = b;
      std::stable_sort(row, row + width, [&](int x, int y) { return dist(a, x) < dist(a, y); });
    }
    auto first_move = [&](uint32_t mask, int at) {
      const int* row = &near[static_cast<size_t>(at) * width];
      for (int k = 0; k < width; ++k) {
        if (!(mask & (uint32_t{1} << slot_bit[row[k]]))) return dist(at, row[k]);
      }
      return 0.0;
    };

    // The states, and a table from (mask, slot) to a state.
    PenPlanner::Tables& t = tables_;
    t.cost.clear();
    t.parent.clear();
    t.entry.clear();
    t.slot.clear();
    t.mask.clear();
    size_t capacity = 1024;
    t.keys.assign(capacity, 0);
    t.values.assign(capacity, -1);
    t.layers.resize(static_cast<size_t>(bits) + 1);
    for (std::vector<int>& layer : t.layers) layer.clear();
    auto hash = [](uint64_t key, size_t size) {
      return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (size - 1);
    };
    auto grow = [&] {
      std::vector<uint64_t> keys(capacity * 2, 0);
      std::vector<int> values(capacity * 2, -1);
      for (size_t k = 0; k < capacity; ++k) {
        if (t.keys[k] == 0) continue;
        size_t at = hash(t.keys[k], capacity * 2);
        while (keys[at] != 0) at = (at + 1) & (capacity * 2 - 1);
        keys[at] = t.keys[k];
        values[at] = t.values[k];
      }
      capacity *= 2;
      t.keys.swap(keys);
      t.values.swap(values);
    };
    const uint32_t full = bits == 32 ? ~uint32_t{0} : (uint32_t{1} << bits) - 1;
    double work = 0;
    // A small search also takes plans as good as `bound`, and of equal ones
    // the one that ends at the first slot, so that ties go the same way
    // whatever the local search found.
    const bool ties = bits <= kTieBits;
    int best = -1;
    double best_cost = bound + (ties ? kTravelEpsilon : -kTravelEpsilon);
    std::vector<int> ends_found(width, -1);
    bool overflow = false;
    auto relax = [&](uint32_t mask, int at, double cost, double left, int parent, int entry) {
      ++work;
      if (cost >= best_cost) return;
      // The cheap bounds first; the tree only for a state that is kept.
      double first = mask == full ? 0 : first_move(mask, at);
      if (mask != full && cost + first + halves(mask, left) >= best_cost) return;
      uint64_t key = (static_cast<uint64_t>(mask) * static_cast<uint64_t>(width + 1)) +
                     static_cast<uint64_t>(at) + 1;
      size_t at_key = hash(key, capacity);
      while (t.keys[at_key] != 0 && t.keys[at_key] != key) at_key = (at_key + 1) & (capacity - 1);
      int state = t.values[at_key];
      if (state >= 0 && cost >= t.cost[state]) return;
      if (mask != full && cost + first + tree_bound(mask) >= best_cost) return;
      if (state < 0) {
        if (t.cost.size() >= kMaxExactStates) {
          overflow = true;
          return;
        }
        state = static_cast<int>(t.cost.size());
        t.keys[at_key] = key;
        t.values[at_key] = state;
        t.cost.push_back(0);
        t.parent.push_back(0);
        t.entry.push_back(0);
        t.slot.push_back(at);
        t.mask.push_back(mask);
        t.layers[static_cast<size_t>(std::popcount(mask))].push_back(state);
        if (t.cost.size() * 2 > capacity) grow();
      }
      t.cost[state] = cost;
      t.parent[state] = parent;
      t.entry[state] = entry;
      if (mask == full) {
        ends_found[at] = state;
        best_cost = ties ? std::min(best_cost, cost + kTravelEpsilon) : cost;
        best = state;
      }
    };
    double total = 0;
    for (double w : weight) total += w;
    // Every way on from slot `at` with `mask` used.
    auto expand = [&](uint32_t mask, int at, double cost, int state) {
      double left = total;
      for (int b = 0; b < bits; ++b) {
        if (mask & (uint32_t{1} << b)) left -= weight[b];
      }
      // The first move goes to one of the ends still open.
      double first = kInfinity;
      for (int c = 0; c < width; ++c) {
        if (!(mask & (uint32_t{1} << slot_bit[c]))) first = std::min(first, dist(at, c));
      }
      if (first < kInfinity && cost + first + rest_bound(mask, left) >= best_cost) return;
      int c = 0;
      for (const Group& g : groups) {
        const int* points = &slot_point[c];
        int count = g.kind == kLoop ? static_cast<int>(graph_.piece_points[g.piece].size())
                                    : static_cast<int>(graph_.piece_odd[g.piece].size());
        int base = c;
        c += count;
        if (g.kind == kStroke || g.kind == kLoop) {
          uint32_t b = uint32_t{1} << g.first_bit;
          if (mask & b) continue;
          double rest = left - weight[g.first_bit];
          if (g.kind == kStroke) {
            relax(mask | b, base + 1, cost + dist(at, base), rest, state, points[0]);
            relax(mask | b, base, cost + dist(at, base + 1), rest, state, points[1]);
          } else {
            for (int k = 0; k < count; ++k) {
              relax(mask | b, base + k, cost + dist(at, base + k), rest, state, points[k]);
            }
          }
          continue;
        }
        for (int s = 0; s < count; ++s) {
          uint32_t bs = uint32_t{1} << (g.first_bit + s);
          if (mask & bs) continue;
          double to_s = cost + dist(at, base + s);
          for (int e = 0; e < count; ++e) {
            uint32_t be = uint32_t{1} << (g.first_bit + e);
            if (e == s || (mask & be)) continue;
            relax(mask | bs | be, base + e, to_s,
                  left - weight[g.first_bit + s] - weight[g.first_bit + e], state, points[s]);
          }
        }
      }
    };
    expand(0, origin, 0, -1);
    // The short search's end: the kicks run now. Where they better nothing,
    // the longer search would begin with the same bound and so repeat this
    // one step for step: it goes on from here instead. 0: the search ends.
    auto run_out = [&] {
      if (overflow || kicked_) return 0;
      kicked_ = true;
      Kick(sequence);
      if (Cost(sequence) != bound) return 0;
      resumed_ = true;
      max_work = kMaxExactWork;
      return 1;
    };
    auto limit = [&] {
      return bits > kLargeExactBits ? std::min(max_work, kLargeExactWork) : max_work;
    };
    double layer_start = 0;  // the work done before the last layer
    for (int layer = 1; layer < bits && !overflow; ++layer) {
      // The layers grow to the middle one and shrink after it: one before
      // the middle that took so much that as much again for each layer up
      // to its mirror would run out shows a search that will not finish,
      // which then runs out now rather than at its limit.
      if (layer > 1 && 2 * layer < bits &&
          work + (work - layer_start) * (bits - 2 * layer) > limit() && !run_out()) {
        return 0;
      }
      layer_start = work;
      // States of this layer are all known once the layers before it ran;
      // the layer may grow no more while it runs.
      for (size_t k = 0; k < t.layers[layer].size(); ++k) {
        int state = t.layers[layer][k];
        if (t.cost[state] >= best_cost) continue;
        expand(t.mask[state], t.slot[state], t.cost[state], state);
        if ((work > limit() || overflow) && !run_out()) return 0;
      }
    }
    if (overflow) return 0;
    if (ties) {
      best = -1;
      for (int c = 0; c < width; ++c) {
        int state = ends_found[c];
        if (state >= 0 && (best < 0 || t.cost[state] < t.cost[best])) best = state;
      }
    }
    if (best < 0) return 1;  // nothing beats the sequence known
    sequence.clear();
    for (int state = best; state >= 0; state = t.parent[state]) {
      int end = slot_point[t.slot[state]];
      sequence.push_back({t.entry[state], end, graph_.piece[end]});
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
      int best_distance = std::numeric_limits<int>::max();
      for (int v = 0; v < n_; ++v) {
        int piece = graph_.piece[v];
        bool open = Even(piece) ? !piece_used[piece] : (graph_.degree[v] % 2 != 0) && !used[v];
        if (open && Square(at, v) < best_distance) {
          best_distance = Square(at, v);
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
        if (!used[t] && (end < 0 || Square(best, t) > Square(best, end))) end = t;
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
    for (int pass = 0; pass < kMaxPasses && work_ < budget_; ++pass) {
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
  void Kick(std::vector<Item>& sequence) {
    size_t n = sequence.size();
    if (n < 8) return;
    TabulateLengths();
    std::vector<Item> best = sequence;
    double best_cost = Cost(best);
    uint32_t seed = 12345u;
    auto random = [&seed](size_t below) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<size_t>((seed >> 8) % below);
    };
    for (int kick = 0; kick < kKicks && work_ < budget_; ++kick) {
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
    for (size_t i = 0; i < sequence.size() && work_ < budget_; ++i) {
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

  // What a sequence costs with its lifts priced.
  double Priced(const std::vector<Item>& sequence) const {
    return Cost(sequence) + lift_cost_ * static_cast<double>(sequence.size());
  }

  // A cut whose worth shows only once the trails around it are paired and
  // ordered again: each round tries a visit at every point that two trails
  // may meet at (a new trail end twice over, parity kept), put where it
  // costs least and followed by the local moves, and keeps the best that
  // saves more than a lift costs; until none does, the records run out or
  // the work does.
  void Recut(std::vector<Item>& sequence) {
    double best_cost = Priced(sequence);
    double spent = 0;
    std::vector<Item> trial, best;
    while (spent < kRecutWork &&
           graph_.from.size() + sequence.size() + 1 <= static_cast<size_t>(kMaxRecords)) {
      best.clear();
      for (int u = 0; u < n_ && spent < kRecutWork; ++u) {
        if (graph_.degree[u] < 2) continue;  // a trail's end already, and its only one
        size_t place = 0;
        double least = kInfinity;
        for (size_t q = 0; q <= sequence.size(); ++q) {
          int a = EndBefore(sequence, q);
          double added = D(a, u);
          if (q < sequence.size()) added += D(u, sequence[q].s) - D(a, sequence[q].s);
          if (added < least) {
            least = added;
            place = q;
          }
        }
        trial = sequence;
        trial.insert(trial.begin() + static_cast<std::ptrdiff_t>(place),
                     Item{u, u, graph_.piece[u]});
        work_ = 0;
        LocalSearch(trial);
        spent += work_ + static_cast<double>(sequence.size());
        double cost = Priced(trial);
        if (cost < best_cost - kTravelEpsilon) {
          best_cost = cost;
          best.swap(trial);
        }
      }
      if (best.empty()) break;
      sequence.swap(best);
    }
    // The trails so cut, kicked out of their local best as the least-lift
    // plan was (the kicks keep the number of trails).
    work_ = 0;
    Kick(sequence);
    work_ = 0;
  }

  // The other way: two trails of one piece that meet at a trail end become
  // one, where a lift costs no less than the travel it saves (a lift that
  // saves nothing is not worth its record).
  bool Merge(std::vector<Item>& sequence) {
    bool improved = false;
    for (size_t i = 0; i < sequence.size() && work_ < budget_; ++i) {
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
          if (Cost(merged) <= old_cost + kTravelEpsilon) {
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
    for (int pass = 0; pass < kMaxPasses && work_ < budget_; ++pass) {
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
  int n_ = 0;                          // points
  int origin_ = 0;                     // O's index: n_
  std::vector<GridPoint> points_;      // the graph's points, then the origin
  std::vector<double> lengths_;        // between them, once the kicks need them
  double lift_cost_;                   // below 0: the least lifts first
  double work_ = 0;                    // the local search's steps so far
  bool kicked_ = false;                // the kicks have run
  bool resumed_ = false;               // and the short search went on as the long one
  double budget_ = kMaxHeuristicWork;  // and how many it may take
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
  bool better = after.lifts < before.lifts ||
                (after.lifts == before.lifts && after.travel < before.travel - kTravelEpsilon);
  if (lift_cost >= 0) {
    // The cheaper plan, or one as cheap with fewer lifts.
    double cost = lift_cost * after.lifts + after.travel;
    double was = lift_cost * before.lifts + before.travel;
    better =
        cost < was - kTravelEpsilon || (after.lifts < before.lifts && cost <= was + kTravelEpsilon);
  }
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
