/*
 * Cleans polygons and cuts them into triangle fans. validate drops repeated corners and rejects
 * faces with nothing left to draw; triangulate gathers the positions, rotates faces of more than
 * three corners so the widest angle leads, and lets cutFan emit the usable triangles. Both work in
 * the same per-thread scratch positions, and both may reorder the face's own corners, so corner
 * numbers taken earlier do not stay valid.
 */
#include "quarn/visuals/geometry/face.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "quarn/core/logger.h"

namespace quarn::visuals::geometry {

double interiorAngle(const Position& corner, const Position& first, const Position& second)
{
    return std::acos(interiorCosine(corner, first, second));
}

double interiorCosine(const Position& corner, const Position& first, const Position& second)
{
    const double ax = first[0] - corner[0], ay = first[1] - corner[1], az = first[2] - corner[2];
    const double bx = second[0] - corner[0], by = second[1] - corner[1], bz = second[2] - corner[2];
    // One square root over the product of the squared lengths serves both edges. An edge of length
    // zero makes this 0 and the quotient NaN.
    const double lengths = std::sqrt((ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz));
    // Rounding may push the cosine of a straight angle just past 1.
    return std::clamp((ax * bx + ay * by + az * bz) / lengths, -1.0, 1.0);
}

Position triangleCross(const Position& a, const Position& b, const Position& c)
{
    // With a, b, c at (0, 0, 0), (1, 0, 0), (0, 1, 0) the result is (0, 0, 1): corners running
    // counter-clockwise give a normal pointing at the viewer.
    const double ux = a[0] - b[0], uy = a[1] - b[1], uz = a[2] - b[2];
    const double vx = b[0] - c[0], vy = b[1] - c[1], vz = b[2] - c[2];
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

std::vector<Position> Face::gatherPositions(const AttributeSource& positions) const
{
    std::vector<Position> result;
    gatherPositions(positions, result);
    return result;
}

void Face::gatherPositions(const AttributeSource& positions, std::vector<Position>& result) const
{
    // Attribute 0 of a corner is its position index.
    gatherCornerPositions(positions, m_corners.size(), [&](std::size_t i) { return m_corners[i].valueIndex(0); },
                          result);
}

std::size_t fanApex(const std::vector<Position>& positions)
{
    const std::size_t n = positions.size();
    if (n < 3)
        return 0;
    std::size_t apex = 0;
    double largest = 0.0;
    for (std::size_t step = 0; step < n; ++step) {
        // Visits n - 1, 0, 1 and so on. In a square whose four angles come out equal, corner 3 is
        // met first and stays the apex, because later ones must be strictly larger.
        const std::size_t v = (step + n - 1) % n;
        const double angle = interiorAngle(positions[v], positions[(v + 1) % n], positions[(v + n - 1) % n]);
        // A NaN angle fails this test, so a corner beside a zero-length edge is never chosen. If
        // no angle is above 0, the apex stays 0.
        if (angle > largest) {
            largest = angle;
            apex = v;
        }
    }
    return apex;
}

bool cutFan(const std::vector<Position>& p, double minimumArea, std::vector<FanTriangle>& triangles)
{
    bool complete = true;
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        const Position c = triangleCross(p[0], p[k], p[k + 1]);
        const double squared = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        // Written as a negation so that NaN is dropped too. The squared length is compared, so the
        // cut-off is a cross product of about 1.5e-8, whatever minimum area was asked for.
        if (!(squared > DBL_EPSILON)) {
            complete = false;
            continue;
        }
        const double length = std::sqrt(squared);
        const double area = length * 0.5;
        if (area < minimumArea) {
            QUARN_LOG(LOG_DEBUG) << "Ditching face with area " << area << " (< " << minimumArea << ")" << std::endl;
            complete = false;
            continue;
        }
        // The place k refers to the positions as passed in, so the caller's corners must be in the
        // same order.
        triangles.push_back(FanTriangle{std::uint32_t(k),
                                        quarn::math::Vector(float(c[0] / length), float(c[1] / length),
                                                            float(c[2] / length), 1.0f),
                                        area});
    }
    return complete;
}

namespace {

// Scratch of the triangulation, reused from face to face.
std::vector<Position>& scratchPositions()
{
    // One vector per thread, so its storage is kept between faces. A later call on the same thread
    // overwrites what an earlier one left here.
    thread_local std::vector<Position> positions;
    return positions;
}

std::vector<FanTriangle>& scratchFan()
{
    thread_local std::vector<FanTriangle> fan;
    return fan;
}

} // namespace

void Face::chooseFanApex(std::vector<Position>& positions)
{
    const std::size_t n = positions.size();
    if (n < 3 || m_corners.size() != n)
        return;
    const std::size_t apex = fanApex(positions);
    if (apex == 0)
        return;
    // Corners and positions turn by the same amount to stay paired, and a rotation keeps the
    // winding: with apex 2, A B C D becomes C D A B.
    std::rotate(positions.begin(), positions.begin() + std::ptrdiff_t(apex), positions.end());
    std::rotate(m_corners.begin(), m_corners.begin() + std::ptrdiff_t(apex), m_corners.end());
}

bool Face::triangulate(const AttributeSource& positions, double minimumArea, std::vector<FanTriangle>& triangles)
{
    std::vector<Position>& p = scratchPositions();
    gatherPositions(positions, p);
    if (m_corners.size() > 3)
        chooseFanApex(p);
    return cutFan(p, minimumArea, triangles);
}

bool Face::triangulate(const AttributeSource& positions, double minimumArea, std::vector<FaceTriangle>& triangles)
{
    std::vector<FanTriangle>& fan = scratchFan();
    // The overload called next only appends, so triangles of the previous face would otherwise
    // remain.
    fan.clear();
    const bool complete = triangulate(positions, minimumArea, fan);
    for (const FanTriangle& cut : fan) {
        FaceTriangle& triangle = triangles.emplace_back();
        // The corners are read after the cut, since the call above may have rotated them and k
        // counts in the rotated order.
        triangle.m_corners = {m_corners[0], m_corners[cut.m_k], m_corners[cut.m_k + 1]};
        triangle.m_normal = cut.m_normal;
        triangle.m_key = m_key;
        triangle.m_area = cut.m_area;
    }
    return complete;
}

bool Face::validate(const AttributeSource& positions, double minimumArea)
{
    const std::size_t n = m_corners.size();
    if (n < 3)
        return false;
    std::vector<Position>& p = scratchPositions();
    gatherPositions(positions, p);
    std::vector<bool> repeat;
    const std::size_t repeats =
        markRepeatedCorners(n, [&](std::size_t i) { return m_corners[i].valueIndex(0); }, p, repeat);
    // A face without repeats is accepted here with no area test; small or degenerate triangles are
    // left for triangulate to drop.
    if (repeats == 0)
        return true;
    if (n - repeats < 3)
        return false;
    std::vector<FaceCorner> kept;
    kept.reserve(n - repeats);
    for (std::size_t i = 0; i < n; ++i)
        if (!repeat[i])
            kept.push_back(std::move(m_corners[i]));
    // Position indices 5, 6, 6, 7 leave 5, 6, 7, in their old order.
    m_corners = std::move(kept);
    std::vector<FaceTriangle> scratch;
    // A trial cut whose triangles are thrown away: the face passes if at least one survives. It
    // gathers positions again from the reduced corners, overwriting the scratch that p refers to.
    triangulate(positions, minimumArea, scratch);
    return !scratch.empty();
}

} // namespace quarn::visuals::geometry
