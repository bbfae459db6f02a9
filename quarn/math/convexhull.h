#pragma once

#include <vector>

#include "quarn/math/plane.h"
#include "quarn/math/vector.h"

namespace quarn::math {

// One face of the hull ("Polyeder") being built: its plane, normal pointing
// out of the hull, and its three corners.
struct PolyederFace
{
    Plane plane;
    Vector corners[3];
};

// Fills hull (cleared first) with vertices of the convex hull of points, found
// in at most 50 face steps. The vertices are slightly perturbed copies of input
// points. Throws quarn::core::Exception for degenerate clouds.
void convexHull(const std::vector<Vector>& points, std::vector<Vector>& hull);

class Random;

// The hull builder's own generator, which start-up seeds.
Random& convexHullRandom();

} // namespace quarn::math
