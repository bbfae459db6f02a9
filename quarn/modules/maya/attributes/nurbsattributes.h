/*
 * Holds the values of NURBS curve and surface attributes as plain fields that setValue fills from
 * a command. The curve keeps its knots and points, and the surface borrows the curve's point type.
 */
#pragma once

#include <vector>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

class NURBSCurveAttribute : public MayaAttribute
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        // Filled only for rational curves; stays 0 otherwise, so check rational before using it.
        float weight = 0.0f;
    };

    NURBSCurveAttribute() : MayaAttribute(ATTRIBUTE_NURBSCURVE) {}

    // Degree, spans (unused), form, rational, dimension, knots, points. Only
    // three-dimensional curves are read.
    void setValue(const MELCommand& command) override;
    // Copies the knot and point lists too, so changing the clone leaves the source alone. It is
    // allocated with new.
    MayaAttribute* clone() const override { return new NURBSCurveAttribute(*this); }

    int degree = 0;
    int form = 0;
    bool rational = false;
    std::vector<float> knots;
    std::vector<Point> points;
};

// Only the shape parameters of a surface are kept.
class NURBSSurfaceAttribute : public MayaAttribute
{
public:
    NURBSSurfaceAttribute() : MayaAttribute(ATTRIBUTE_NURBSSURFACE) {}

    void setValue(const MELCommand& command) override;
    MayaAttribute* clone() const override { return new NURBSSurfaceAttribute(*this); }

    int degreeU = 0;
    int degreeV = 0;
    int formU = 0;
    int formV = 0;
    bool rational = false;
    std::vector<float> knotsU;
    std::vector<float> knotsV;
    std::vector<NURBSCurveAttribute::Point> pointsU;
    std::vector<NURBSCurveAttribute::Point> pointsV;
};

} // namespace quarn::maya
