// The strokes of a drawing joined where they meet and ordered for the pen
// (exchange/plot_order.h).
//
// One grid of the stroke ends gives each end a list of the ends nearest it.
// Ends that meet are joined from those lists; then the order is a tour: the
// runs and one more node for the pen's own ends (leaving `start`, coming
// back to `end`) in a ring, each run drawn one way or the other. A tour and
// the same ring read backwards with every run turned round are the same
// plan, which lets a stretch be reversed by reversing the rest of the ring
// when that is shorter. The tour starts as the nearest free end taken each
// time, then 2-opt moves (a stretch reversed) and Or-opt moves (one to
// three runs moved elsewhere, either way round) are tried from each run's
// ends to the ends in their lists, a run looked at again only when a move
// touched it, up to a number of looks in proportion to the runs. Runs that
// close are then begun at their best point for the runs either side, and
// the moves tried again around them.
#include "exchange/plot_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using Point = PlotPoint;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Beyond this a drawing is only joined: no plotter's sheet, and room for the
// sums of distances to stay exact enough to compare.
constexpr double kMaxOrderedMm = 1e9;
// The ends listed near each end, which joins and moves are tried with.
// With four, single runs moved and one round (below), a page of prose
// travels 7 % further than with eight, chains of three and three rounds,
// in half the time.
constexpr int kNeighbours = 4;
// The most points looked at for one point's list or its nearest, so that
// a crowd of points in a few cells costs no more than so many each.
constexpr int kMostLooked = 128;
// The longest chain of runs an Or-opt move carries.
constexpr int kMaxChain = 1;
// Looks at a run's moves allowed, per run, in each round.
constexpr int kLooksPerRun = 40;
// The longest stretch a move reverses: one move's cost stays bounded
// however large the drawing.
constexpr int kLongestReversal = 25000;
// Rounds of choosing where closed runs begin and improving again.
constexpr int kRounds = 1;

double Distance(Point a, Point b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

double Squared(Point a, Point b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The same double values, bit for bit: a point kept once for two must be
// either of them exactly (0 and -0 are not the same here).
bool SameBits(Point a, Point b) {
  return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
         std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
}

bool Usable(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxOrderedMm &&
         std::fabs(p.y) <= kMaxOrderedMm;
}

// --- the grid of points -------------------------------------------------------------

// The kNeighbours nearest of the points offered, kept in no order: once
// there are that many, the furthest gives way to a nearer one.
struct Few {
  static constexpr int k = kNeighbours;
  double squared_of[k];
  int list[k];
  int kept = 0, furthest = 0;
  double far = kInf;  // squared_of[furthest] once there are k

  // Point j at `squared`, below `far`.
  void Offer(int j, double squared) {
    if (kept < k) {
      squared_of[kept] = squared;
      list[kept++] = j;
      if (kept < k) return;
    } else {
      squared_of[furthest] = squared;
      list[furthest] = j;
    }
    far = squared_of[0];
    furthest = 0;
    for (int n = 1; n < k; ++n) {
      if (squared_of[n] > far) far = squared_of[n], furthest = n;
    }
  }

  // Nearest first into out[0..k), -1 past the last: each put at its rank,
  // with no branches to guess wrong; the places not filled rank last.
  void Sorted(int* out) {
    for (int n = kept; n < k; ++n) squared_of[n] = kInf, list[n] = -1;
    for (int n = 0; n < k; ++n) {
      int rank = 0;
      for (int m = 0; m < k; ++m) {
        rank += (squared_of[m] < squared_of[n]) | ((squared_of[m] == squared_of[n]) & (m < n));
      }
      out[rank] = list[n];
    }
  }
};

// Points in square cells over their box, about two to a cell, for the
// nearest of them to a point; points may be taken out. A point outside the
// cells goes in the one nearest it, where it lies further off than the
// cell says: the rings of cells still find it in time.
class Grid {
 public:
  Grid() = default;
  explicit Grid(const std::vector<Point>& points) {
    int count = static_cast<int>(points.size());
    // The cells cover the points but the furthest hundredth each way, which
    // go in the cells at the sides: a few points far out do not make the
    // cells so large that the rest crowd into a few.
    double x1 = 0, y1 = 0;
    if (count > 0) {
      std::vector<double> xs(count), ys(count);
      for (int i = 0; i < count; ++i) xs[i] = points[i].x, ys[i] = points[i].y;
      int low = count / 100, high = count - 1 - count / 100;
      std::nth_element(xs.begin(), xs.begin() + low, xs.end());
      x0_ = xs[low];
      std::nth_element(xs.begin(), xs.begin() + high, xs.end());
      x1 = xs[high];
      std::nth_element(ys.begin(), ys.begin() + low, ys.end());
      y0_ = ys[low];
      std::nth_element(ys.begin(), ys.begin() + high, ys.end());
      y1 = ys[high];
    }
    double w = x1 - x0_, h = y1 - y0_;
    double cells = std::max(1.0, count / 2.0);
    cell_ = std::max(std::sqrt(w * h / cells), std::max(w, h) / cells);
    if (!(cell_ > 0)) cell_ = 1;
    // The bound above keeps the cells within about three times the points;
    // the loop makes sure of it.
    for (;;) {
      cols_ = static_cast<int>(w / cell_) + 1;
      rows_ = static_cast<int>(h / cell_) + 1;
      if (static_cast<double>(cols_) * rows_ <= 4.0 * cells + 16) break;
      cell_ *= 1.5;
    }
    // Counting sort by cell, each cell's points in index order.
    size_t total = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
    first_.assign(total + 1, 0);
    cell_of_.resize(count);
    for (int i = 0; i < count; ++i) {
      cell_of_[i] = CellX(points[i].x) + cols_ * CellY(points[i].y);
      ++first_[cell_of_[i] + 1];
    }
    for (size_t c = 0; c < total; ++c) first_[c + 1] += first_[c];
    live_.assign(total, 0);
    items_.resize(count);
    at_.resize(count);
    slot_.resize(count);
    for (int i = 0; i < count; ++i) {
      int c = cell_of_[i];
      slot_[i] = first_[c] + live_[c]++;
      items_[slot_[i]] = i;
      at_[slot_[i]] = points[i];
    }
    left_ = count;
  }

  void Remove(int i) {
    int c = cell_of_[i];
    int last = first_[c] + --live_[c];
    int moved = items_[last];
    int from = slot_[i];
    items_[from] = moved;
    at_[from] = at_[last];
    slot_[moved] = from;
    --left_;
  }

  // The nearest point left to `p`, the lower index of equals; -1 for none.
  // In a crowd, the nearest of the first kMostLooked points found.
  int Nearest(Point p) const {
    int best = -1, looked = 0;
    double best_squared = kInf;
    Visit(p, [&](int i, double squared) {
      if (squared < best_squared || (squared == best_squared && i < best)) {
        best = i;
        best_squared = squared;
      }
      return ++looked < kMostLooked ? best_squared : -1;
    });
    return best;
  }

  // For every point i, up to kNeighbours near points of other groups than
  // group[i], nearest first, at lists[i * kNeighbours] on (-1 past the
  // last). Near: the nearest in the 3 x 3 cells around its own, and only
  // where those hold too few, the nearest ring by ring. For a grid nothing
  // was taken out of, where a row of cells holds its points one after the
  // other. cut[i] tells a list cut from the first kMostLooked points only.
  void Neighbours(const std::vector<int>& group, std::vector<int>& lists,
                  std::vector<char>& cut) const {
    int count = static_cast<int>(group.size());
    lists.assign(static_cast<size_t>(count) * kNeighbours, -1);
    cut.assign(count, 0);
    // The groups in the cells' order, read as the points are.
    std::vector<int> group_at(count);
    for (int s = 0; s < count; ++s) group_at[s] = group[items_[s]];
    for (int s = 0; s < count; ++s) {
      int i = items_[s];
      Point p = at_[s];
      int own = group[i];
      int cx = cell_of_[i] % cols_, cy = cell_of_[i] / cols_;
      Few few;
      int xl = std::max(cx - 1, 0), xh = std::min(cx + 1, cols_ - 1);
      int looked = 0;
      for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, rows_ - 1); ++y) {
        int t = first_[cols_ * y + xl], e = first_[cols_ * y + xh + 1];
        // Where points crowd a few cells, enough of them.
        if (e - t > kMostLooked - looked) {
          e = t + kMostLooked - looked;
          cut[i] = 1;
        }
        looked += e - t;
        for (; t < e; ++t) {
          double squared = Squared(p, at_[t]);
          if (squared < few.far && group_at[t] != own) few.Offer(items_[t], squared);
        }
      }
      if (few.kept < kNeighbours && Inside(p, cx - 1, cx + 1, cy - 1, cy + 1) < kInf) {
        few = Few();
        Visit(p, [&](int j, double squared) {
          if (squared < few.far && group[j] != own) few.Offer(j, squared);
          return few.far;
        });
      }
      few.Sorted(&lists[static_cast<size_t>(i) * kNeighbours]);
    }
  }

  // Visits the points left ring by ring of cells around p's cell:
  // visit(point, squared distance) returns the squared distance within
  // which it still wants points (below 0: none), and the rings stop when
  // every point not visited lies beyond it.
  template <typename Visitor>
  void Visit(Point p, const Visitor& visit) const {
    if (left_ == 0) return;
    int cx = CellX(p.x), cy = CellY(p.y);
    double wanted = kInf;
    auto scan = [&](int x, int y) {
      int c = x + cols_ * y;
      for (int s = first_[c], e = first_[c] + live_[c]; s < e && wanted >= 0; ++s) {
        wanted = visit(items_[s], Squared(p, at_[s]));
      }
    };
    for (int r = 0;; ++r) {
      int xl = cx - r, xh = cx + r, yl = cy - r, yh = cy + r;
      if (r == 0) {
        scan(cx, cy);
      } else {
        for (int x = std::max(xl, 0); x <= std::min(xh, cols_ - 1); ++x) {
          if (yl >= 0) scan(x, yl);
          if (yh < rows_) scan(x, yh);
        }
        for (int y = std::max(yl + 1, 0); y <= std::min(yh - 1, rows_ - 1); ++y) {
          if (xl >= 0) scan(xl, y);
          if (xh < cols_) scan(xh, y);
        }
      }
      double beyond = Inside(p, xl, xh, yl, yh);
      if (beyond == kInf || wanted <= beyond * beyond) return;
    }
  }

  double cell() const { return cell_; }

 private:
  int CellX(double x) const { return Clamped((x - x0_) / cell_, cols_); }
  int CellY(double y) const { return Clamped((y - y0_) / cell_, rows_); }
  // How far the points outside the cells xl..xh by yl..yh lie from p at
  // least: its distance to the nearest side beyond which the grid goes on
  // (kInf for none).
  double Inside(Point p, int xl, int xh, int yl, int yh) const {
    double inside = kInf;
    if (xl > 0) inside = std::min(inside, p.x - (x0_ + xl * cell_));
    if (xh < cols_ - 1) inside = std::min(inside, x0_ + (xh + 1) * cell_ - p.x);
    if (yl > 0) inside = std::min(inside, p.y - (y0_ + yl * cell_));
    if (yh < rows_ - 1) inside = std::min(inside, y0_ + (yh + 1) * cell_ - p.y);
    return std::max(inside, 0.0);
  }
  static int Clamped(double v, int n) {
    if (!(v > 0)) return 0;
    return v >= n - 1 ? n - 1 : static_cast<int>(v);
  }

  double x0_ = 0, y0_ = 0, cell_ = 1;
  int cols_ = 1, rows_ = 1, left_ = 0;
  // first_[c]: where cell c's points begin in items_ and at_; the first
  // live_[c] of them are left.
  std::vector<int> first_, live_, items_, slot_, cell_of_;
  std::vector<Point> at_;
};

// --- the plan ----------------------------------------------------------------------

int Root(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

class Planner {
 public:
  // Takes the strokes' points: `strokes` is left empty strokes.
  Planner(std::vector<PlotStroke>& strokes, Point start, Point end, bool order)
      : strokes_(strokes), order_(order) {
    int n = static_cast<int>(strokes.size());
    // Stroke end 2s is stroke s's first point, 2s + 1 its last; the pen's
    // are 2n (where it parks) and 2n + 1 (where it starts). A dot is one
    // point, its first end; ends that are no number join nothing.
    std::vector<Point> points;
    std::vector<int> group;
    point_of_end_.assign(2 * static_cast<size_t>(n) + 2, -1);
    for (int s = 0; s <= n; ++s) {
      bool pen = s == n;
      if (!pen && strokes[s].empty()) {
        ++empty_;
        continue;
      }
      Point first = pen ? end : strokes[s].front(), last = pen ? start : strokes[s].back();
      for (int side = 0; side < (!pen && strokes[s].size() == 1 ? 1 : 2); ++side) {
        Point p = side ? last : first;
        if (!Usable(p) || (pen && !order)) continue;
        point_of_end_[2 * s + side] = static_cast<int>(points.size());
        points.push_back(p);
        group.push_back(s);
        stroke_end_of_.push_back(2 * s + side);
      }
    }
    grid_ = Grid(points);
    grid_.Neighbours(group, point_lists_, cut_);
    points_ = std::move(points);
  }

  // The runs in the plan's order and directions, then the empty strokes.
  std::vector<PlotStroke> Plan(Point start, Point end) {
    Join();
    std::vector<PlotStroke> out;
    if (order_ && !runs_.empty()) {
      Start(start, end);
      NearestFirst();
      queued_.assign(n_, 0);
      queue_.resize(n_);
      for (int k = 0; k < n_; ++k) Look(tour_[k]);
      for (int round = 0; round < kRounds; ++round) {
        Improve();
        // Then only the runs begun elsewhere, and the runs either side.
        if (!BeginClosedRunsBest()) break;
      }
      out = Runs();
    } else {
      out = std::move(runs_);
    }
    out.resize(out.size() + empty_);
    return out;
  }

 private:
  // --- joining

  // Each end in turn takes the nearest free end of another run: the first
  // in its list, or where the whole list meets it or the list was cut
  // short (many ends at one point), the nearest in the grid. Ends joined leave the grid, which
  // then holds the ends of runs alone.
  void Join() {
    int n = static_cast<int>(strokes_.size());
    std::vector<int> partner(2 * static_cast<size_t>(n), -1);
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    constexpr double kMeetSquared = kMeetMm * kMeetMm;
    auto joins = [&](int f, int root) {
      int s = f / 2;
      return s < n && strokes_[s].size() >= 2 && partner[f] < 0 && Root(parent, s) != root;
    };
    bool fine = grid_.cell() < 2 * kMeetMm;  // the cells around may not reach
    for (size_t j = 0; j < points_.size(); ++j) {
      int e = stroke_end_of_[j];
      if (e / 2 == n || strokes_[e / 2].size() < 2 || partner[e] >= 0) continue;
      int root = Root(parent, e / 2);
      int best = -1;
      bool crowded = true;
      const int* list = &point_lists_[j * kNeighbours];
      for (int k = 0; k < kNeighbours && best < 0; ++k) {
        if (list[k] < 0 || Squared(points_[j], points_[list[k]]) > kMeetSquared) {
          crowded = false;
          break;
        }
        if (joins(stroke_end_of_[list[k]], root)) best = stroke_end_of_[list[k]];
      }
      if (best < 0 && (crowded || fine || cut_[j])) {
        double best_squared = kInf;
        grid_.Visit(points_[j], [&](int i, double squared) {
          int f = stroke_end_of_[i];
          if (squared <= kMeetSquared && f != e && joins(f, root) &&
              (squared < best_squared || (squared == best_squared && f < best))) {
            best = f;
            best_squared = squared;
          }
          return best_squared == 0 ? -1 : kMeetSquared;
        });
      }
      if (best < 0) continue;
      partner[e] = best;
      partner[best] = e;
      parent[root] = Root(parent, best / 2);
      grid_.Remove(static_cast<int>(j));
      grid_.Remove(point_of_end_[best]);
    }

    // The joins make paths (never rings), each walked from its first free
    // end; run r becomes node r + 1 of the tour, its ends 2r + 2 and 2r + 3.
    node_end_.assign(2 * static_cast<size_t>(n) + 2, -1);
    std::vector<char> used(n, 0);
    for (int s = 0; s < n; ++s) {
      if (used[s] || strokes_[s].empty()) continue;
      int entry = 2 * s;
      if (partner[entry] >= 0) {
        if (partner[entry + 1] >= 0) continue;  // inside a path: walked from one of its ends
        entry = 2 * s + 1;
      }
      int node = static_cast<int>(runs_.size()) + 1;
      node_end_[entry] = 2 * node;
      PlotStroke run;
      for (;;) {
        int at = entry / 2;
        used[at] = 1;
        PlotStroke& stroke = strokes_[at];
        if (entry % 2) std::reverse(stroke.begin(), stroke.end());
        if (run.empty()) {
          run.swap(stroke);
        } else {
          size_t from = SameBits(run.back(), stroke.front()) ? 1 : 0;
          run.insert(run.end(), stroke.begin() + static_cast<std::ptrdiff_t>(from), stroke.end());
          stroke.clear();
        }
        int next = partner[entry ^ 1];
        if (next < 0) {
          node_end_[entry ^ 1] = 2 * node + 1;
          break;
        }
        entry = next;
      }
      runs_.push_back(std::move(run));
    }
    // The pen's ends.
    node_end_[2 * n] = 0;
    node_end_[2 * n + 1] = 1;
  }

  // --- the tour's nodes

  void Start(Point start, Point end) {
    n_ = static_cast<int>(runs_.size()) + 1;
    ends_.resize(2 * static_cast<size_t>(n_));
    entry_.assign(n_, 0);
    closed_.assign(n_, 0);
    one_point_.assign(n_, 0);
    // Node 0 is the pen's: drawn forward it leaves `start` and is come back
    // to at `end`.
    ends_[0] = end;
    ends_[1] = start;
    double extent =
        std::max({std::fabs(start.x), std::fabs(start.y), std::fabs(end.x), std::fabs(end.y)});
    for (int i = 1; i < n_; ++i) {
      const PlotStroke& run = runs_[i - 1];
      closed_[i] = run.size() >= 3 && SameBits(run.front(), run.back());
      ends_[2 * i] = run.front();
      ends_[2 * i + 1] = run.back();
      extent = std::max({extent, std::fabs(run.front().x), std::fabs(run.front().y)});
    }
    for (int i = 0; i < n_; ++i) one_point_[i] = SameBits(ends_[2 * i], ends_[2 * i + 1]);
    // Gains below this are rounding, not gains: taking them could go round
    // in circles.
    epsilon_ = 1e-9 * std::max(1.0, extent);

    // Each node end's list from its stroke end's: the ends of other runs,
    // where a node whose ends are one point (a dot, a run that closes, the
    // pen's when it starts where it parks) is listed by its first end
    // alone, which stands for both.
    int strokes = static_cast<int>(strokes_.size());
    point_of_node_end_.assign(2 * static_cast<size_t>(n_), -1);
    for (int e = 0; e < 2 * strokes + 2; ++e) {
      if (node_end_[e] >= 0) point_of_node_end_[node_end_[e]] = point_of_end_[e];
    }
    std::vector<int> node_end_of_point(points_.size());
    for (size_t j = 0; j < points_.size(); ++j) {
      int f = node_end_[stroke_end_of_[j]];
      node_end_of_point[j] = f >= 0 && one_point_[f / 2] ? f & ~1 : f;
    }
    neighbours_.assign(2 * static_cast<size_t>(n_) * kNeighbours, -1);
    for (int e = 0; e < 2 * n_; ++e) {
      int* list = &neighbours_[static_cast<size_t>(e) * kNeighbours];
      if (e % 2 && one_point_[e / 2]) {
        std::copy(list - kNeighbours, list, list);
        continue;
      }
      int j = point_of_node_end_[e];
      if (j < 0) continue;
      const int* near = &point_lists_[static_cast<size_t>(j) * kNeighbours];
      int kept = 0;
      for (int k = 0; k < kNeighbours && near[k] >= 0; ++k) {
        int f = node_end_of_point[near[k]];
        if (f < 0 || f / 2 == e / 2) continue;
        // Both ends of a node of one point may be near.
        if (one_point_[f / 2] && std::find(list, list + kept, f) != list + kept) continue;
        list[kept++] = f;
      }
    }
  }

  // The runs in the tour's order and directions.
  std::vector<PlotStroke> Runs() {
    std::vector<PlotStroke> out;
    out.reserve(n_ - 1);
    bool backwards = orientation_[0];
    int at = 0;
    for (int k = 1; k < n_; ++k) {
      at = backwards ? Prev(at) : Next(at);
      PlotStroke& run = runs_[at - 1];
      if (closed_[at] && entry_[at] != 0) {
        // Begun at point k: k..last, then 1..k, the first point left out
        // for the last, which is the same.
        PlotStroke turned(run.begin() + entry_[at], run.end());
        turned.insert(turned.end(), run.begin() + 1, run.begin() + entry_[at] + 1);
        run = std::move(turned);
      }
      if (orientation_[at] != backwards) std::reverse(run.begin(), run.end());
      out.push_back(std::move(run));
    }
    return out;
  }

  // End 2i is where node i begins drawn forward, 2i + 1 where it ends.
  int InEnd(int i) const { return 2 * i + orientation_[i]; }
  int OutEnd(int i) const { return 2 * i + 1 - orientation_[i]; }
  Point InPoint(int i) const { return ends_[InEnd(i)]; }
  Point OutPoint(int i) const { return ends_[OutEnd(i)]; }
  int Next(int i) const { return tour_[pos_[i] + 1 == n_ ? 0 : pos_[i] + 1]; }
  int Prev(int i) const { return tour_[pos_[i] == 0 ? n_ - 1 : pos_[i] - 1]; }
  double Travel(int from, int to) const { return Distance(OutPoint(from), InPoint(to)); }
  const int* NeighboursOf(int e) const {
    return neighbours_.data() + static_cast<std::ptrdiff_t>(e) * kNeighbours;
  }

  // The tour as the nearest free end taken each time: the first free one
  // in the current end's list, else the nearest left in the grid. A run
  // that closes is begun at its point nearest the pen.
  void NearestFirst() {
    auto take = [&](int i) {
      for (int e = 2 * i; e <= 2 * i + 1; ++e) {
        if (point_of_node_end_[e] >= 0) grid_.Remove(point_of_node_end_[e]);
      }
    };
    std::vector<char> taken(n_, 0);
    taken[0] = 1;
    take(0);
    tour_.assign(1, 0);
    orientation_.assign(n_, 0);
    int at = 1;
    for (int k = 1; k < n_; ++k) {
      int next = -1;
      const int* near = NeighboursOf(at);
      for (int n = 0; n < kNeighbours && near[n] >= 0 && next < 0; ++n) {
        if (!taken[near[n] / 2]) next = near[n];
      }
      if (next < 0) next = node_end_[stroke_end_of_[grid_.Nearest(ends_[at])]];
      int i = next / 2;
      taken[i] = 1;
      take(i);
      if (closed_[i]) {
        const PlotStroke& run = runs_[i - 1];
        Point from = ends_[at];
        for (size_t q = 1; q + 1 < run.size(); ++q) {
          if (Squared(from, run[q]) < Squared(from, run[entry_[i]]))
            entry_[i] = static_cast<int>(q);
        }
        ends_[2 * i] = ends_[2 * i + 1] = run[entry_[i]];
      } else {
        orientation_[i] = next % 2;
      }
      tour_.push_back(i);
      at = OutEnd(i);
    }
    pos_.resize(n_);
    for (int k = 0; k < n_; ++k) pos_[tour_[k]] = k;
  }

  // --- the moves

  // Reverses the stretch from node `from` on to node `to`, each node in it
  // turned round; or the rest of the ring, when that is shorter.
  void Reverse(int from, int to) {
    int i = pos_[from], j = pos_[to];
    int length = j - i + 1 + (j < i ? n_ : 0);
    if (2 * length > n_) {
      int rest_from = j + 1 == n_ ? 0 : j + 1;
      j = i == 0 ? n_ - 1 : i - 1;
      i = rest_from;
      length = n_ - length;
    }
    for (int k = 0; k < length / 2; ++k) {
      int a = tour_[j], b = tour_[i];
      tour_[i] = a;
      tour_[j] = b;
      pos_[a] = i;
      pos_[b] = j;
      orientation_[a] ^= 1;
      orientation_[b] ^= 1;
      i = i + 1 == n_ ? 0 : i + 1;
      j = j == 0 ? n_ - 1 : j - 1;
    }
    if (length % 2) orientation_[tour_[i]] ^= 1;
  }

  // The nodes between a and b, the shorter way round the ring.
  int Apart(int a, int b) const {
    int apart = std::abs(pos_[a] - pos_[b]);
    return std::min(apart, n_ - apart);
  }

  // The ring's travel a→b and c→d (d after c the way b is after a) made
  // a→c and b→d.
  void TwoOptMove(int a, int b, int c) {
    if (Next(a) == b) {
      Reverse(b, c);
    } else {
      Reverse(c, b);
    }
  }

  // Queues node i to be looked at, once: the ring of n_ places holds them.
  void Look(int i) {
    if (queued_[i]) return;
    queued_[i] = 1;
    queue_[(first_queued_ + queued_count_++) % n_] = i;
  }

  // `a` turned round where it is.
  bool TryTurn(int a) {
    int p = Prev(a), q = Next(a);
    if (p == a) return false;
    double delta = Distance(OutPoint(p), OutPoint(a)) + Distance(InPoint(a), InPoint(q)) -
                   Travel(p, a) - Travel(a, q);
    if (!(delta < -epsilon_)) return false;
    Reverse(a, a);
    Look(p), Look(q);
    return true;
  }

  // 2-opt from each end of `a` to an end near it of the same kind (both
  // left or both come to), the stretch between reversed.
  bool TryTwoOpt(int a) {
    for (int leaving = 1; leaving >= 0; --leaving) {
      int e = leaving ? OutEnd(a) : InEnd(a);
      int b = leaving ? Next(a) : Prev(a);
      double removed = leaving ? Travel(a, b) : Travel(b, a);
      const int* near = NeighboursOf(e);
      for (int k = 0; k < kNeighbours && near[k] >= 0; ++k) {
        int c = near[k] / 2;
        int f = leaving ? OutEnd(c) : InEnd(c);
        if (!one_point_[c] && f != near[k]) continue;
        double added_squared = Squared(ends_[e], ends_[f]);
        if (added_squared >= removed * removed) break;
        if (c == a || c == b) continue;
        double added = std::sqrt(added_squared);
        int d = leaving ? Next(c) : Prev(c);
        double delta = leaving
                           ? added + Distance(InPoint(b), InPoint(d)) - removed - Travel(c, d)
                           : added + Distance(OutPoint(b), OutPoint(d)) - removed - Travel(d, c);
        if (!(delta < -epsilon_) || Apart(b, c) > kLongestReversal) continue;
        if (leaving) {
          TwoOptMove(a, b, c);
        } else {
          TwoOptMove(b, a, d);
        }
        Look(a), Look(b), Look(c), Look(d);
        return true;
      }
    }
    return false;
  }

  // Or-opt: a chain of one to kMaxChain nodes with `a` at one end moved
  // between two others, either way round, one of its ends next to an end
  // near it.
  bool TryOrOpt(int a) {
    for (int length = 1; length <= kMaxChain && length + 3 <= n_; ++length) {
      for (int a_first = 1; a_first >= (length == 1 ? 1 : 0); --a_first) {
        int s1 = a, s2 = a;
        for (int k = 1; k < length; ++k) {
          if (a_first) {
            s2 = Next(s2);
          } else {
            s1 = Prev(s1);
          }
        }
        int p = Prev(s1), q = Next(s2);
        int x = InEnd(s1), y = OutEnd(s2);
        double removed = Travel(p, s1) + Travel(s2, q) - Travel(p, q);
        if (!(removed > epsilon_)) continue;
        auto in_chain = [&](int c) {
          int offset = pos_[c] - pos_[s1];
          if (offset < 0) offset += n_;
          return offset < length;
        };
        for (int chain_end : {x, y}) {
          const int* near = NeighboursOf(chain_end);
          for (int k = 0; k < kNeighbours && near[k] >= 0; ++k) {
            int c = near[k] / 2;
            if (Squared(ends_[chain_end], ends_[near[k]]) >= removed * removed) break;
            if (in_chain(c)) continue;
            // Next to the end of c that is left (between c and the next
            // node) or to the one come to (between the one before and c);
            // one point stands for both.
            for (int side = 0; side < (one_point_[c] ? 2 : 1); ++side) {
              bool f_leaves = one_point_[c] ? side == 0 : near[k] == OutEnd(c);
              int u = f_leaves ? c : Prev(c);
              int v = f_leaves ? Next(c) : c;
              if (in_chain(u) || in_chain(v)) continue;
              // Turned when the chain's first end goes next to v or its
              // last next to u.
              bool turned = (chain_end == x) != f_leaves;
              Point first = ends_[turned ? y : x], last = ends_[turned ? x : y];
              double inserted =
                  Distance(OutPoint(u), first) + Distance(last, InPoint(v)) - Travel(u, v);
              if (!(inserted - removed < -epsilon_) || Apart(q, u) > kLongestReversal) continue;
              // p s1..s2 q .. u v  ->  p u .. q s2..s1 v  ->  p q .. u s2..s1 v (with
              // u = q the second move turns q back round)
              TwoOptMove(p, s1, u);
              TwoOptMove(p, u, q);
              if (!turned) TwoOptMove(u, s2, s1);
              Look(p), Look(q), Look(s1), Look(s2), Look(u), Look(v);
              return true;
            }
          }
        }
      }
    }
    return false;
  }

  // The moves tried from each node queued until none is, or the looks
  // allowed are spent.
  void Improve() {
    int64_t looks = static_cast<int64_t>(kLooksPerRun) * n_;
    while (queued_count_ > 0 && looks-- > 0) {
      int a = queue_[first_queued_];
      first_queued_ = (first_queued_ + 1) % n_;
      --queued_count_;
      queued_[a] = 0;
      if (TryTurn(a) || TryTwoOpt(a) || TryOrOpt(a)) Look(a);
    }
    // What the budget left queued waits for the next round.
  }

  // Each run that closes begun at the point nearest the runs either side of
  // it, and queued with them; true when one changed.
  bool BeginClosedRunsBest() {
    bool changed = false;
    for (int i = 1; i < n_; ++i) {
      if (!closed_[i]) continue;
      Point from = OutPoint(Prev(i)), to = InPoint(Next(i));
      const PlotStroke& run = runs_[i - 1];
      int best = entry_[i];
      double best_cost = Distance(from, run[best]) + Distance(run[best], to);
      for (size_t k = 0; k + 1 < run.size(); ++k) {
        double cost = Distance(from, run[k]) + Distance(run[k], to);
        if (cost < best_cost - epsilon_) {
          best = static_cast<int>(k);
          best_cost = cost;
        }
      }
      if (best == entry_[i]) continue;
      entry_[i] = best;
      ends_[2 * i] = ends_[2 * i + 1] = run[best];
      Look(Prev(i)), Look(i), Look(Next(i));
      changed = true;
    }
    return changed;
  }

  std::vector<PlotStroke>& strokes_;
  bool order_;
  size_t empty_ = 0;  // strokes with no points
  // The grid of the stroke ends: points_[j] is end stroke_end_of_[j];
  // point_lists_ holds kNeighbours points near each point.
  Grid grid_;
  std::vector<Point> points_;
  std::vector<int> stroke_end_of_, point_of_end_, point_lists_;
  std::vector<char> cut_;  // a list cut short in a crowd
  std::vector<PlotStroke> runs_;
  std::vector<int> node_end_;  // the node end a stroke end became; -1 inside a run
  std::vector<int> point_of_node_end_;

  int n_ = 0;
  double epsilon_ = 0;
  std::vector<Point> ends_;
  std::vector<int> entry_;  // the point a closed run begins at
  std::vector<char> closed_;
  std::vector<char> one_point_;  // both ends one point, as the lists were made
  std::vector<int> tour_, pos_;
  std::vector<char> orientation_;  // 1: drawn from its last end
  std::vector<int> neighbours_;    // kNeighbours node ends for each, -1 past the last
  std::vector<char> queued_;
  std::vector<int> queue_;
  int first_queued_ = 0, queued_count_ = 0;
};

}  // namespace

void PlanStrokeOrder(std::vector<PlotStroke>& strokes, PlotPoint start, PlotPoint end) {
  bool order = Usable(start) && Usable(end);
  for (const PlotStroke& stroke : strokes) {
    for (const Point& p : stroke) order = order && Usable(p);
  }
  Planner planner(strokes, start, end, order);
  strokes = planner.Plan(start, end);
}

double PenUpTravel(const std::vector<PlotStroke>& strokes, PlotPoint start, PlotPoint end) {
  double travel = 0;
  Point at = start;
  for (const PlotStroke& stroke : strokes) {
    if (stroke.empty()) continue;
    travel += Distance(at, stroke.front());
    at = stroke.back();
  }
  return travel + Distance(at, end);
}
