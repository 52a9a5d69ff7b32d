// The order in which a plotter draws a drawing's strokes: the strokes whose
// ends meet joined into one pen-down run, and the runs put in an order, each
// in the direction, that keeps the pen-up travel short. The same strokes
// always give the same order: the effort is counted in moves, not timed.
#pragma once

#include <vector>

#include "exchange/exchange.h"

// Stroke ends this close (mm) are one point.
constexpr double kMeetMm = 0.001;

// Joins the strokes whose ends meet into one pen-down run, turning a stroke
// round as needed: where more than two ends meet, they are joined two by
// two, and one left over stays an end. A run is never joined to itself, so a
// ring of strokes becomes one run whose last point is its first. Where the
// two ends joined are the same point to the bit, the run holds it once;
// where they differ (by at most kMeetMm), it holds both, and the pen draws
// the gap between them. One-point strokes (dots) are never joined.
//
// Then orders the runs from `start` and back to `end`: the nearest free end
// first, improved by reversing stretches of the order and by moving runs and
// short chains of them elsewhere, either way round, tried among each end's
// nearest neighbours. A run that closes exactly may be begun at any of its
// points. Every segment drawn is one drawn before (but for those gaps), each
// as often, every point the same double. Strokes with no points are left at the end, for the
// writers to refuse; a drawing with a point that is not a number, or beyond 1e9 mm, is only joined,
// in its order.
void PlanStrokeOrder(std::vector<PlotStroke>& strokes, PlotPoint start, PlotPoint end);

// The pen-up travel in mm: from `start` to the first stroke, from each
// stroke's last point to the next one's first, from the last to `end`.
double PenUpTravel(const std::vector<PlotStroke>& strokes, PlotPoint start, PlotPoint end);
