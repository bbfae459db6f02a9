#pragma once

#include <string>

#include "apps/pebblewick/pellix/markedstone.h"
#include "quarn/math/spline.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick::pellix::cutmechanics {

// The result of validating the line the player draws: the stones a cut
// takes, the part of the line they cover, the path the laser sweeps, and
// the one message that says why a cut is refused.
struct CutPlan
{
    MarkedStone m_targetStone;
    quarn::math::Vector m_lineStart;
    quarn::math::Vector m_lineEnd;
    quarn::math::Vector m_targetPoint;
    quarn::math::Vector m_cameraPosition;
    quarn::math::Vector m_viewDirection;
    MarkedStoneList m_markedStones;
    std::string m_message;
    float m_minDistance = 0.0f;
    float m_maxDistance = 0.0f;
    // Control points (t on the line, point) the laser moves along.
    quarn::math::Spline m_laserPath{3};
    float m_cutRangeStart = 0.0f;
    float m_cutRangeEnd = 1.0f;
};

} // namespace quarn::pebblewick::pellix::cutmechanics
