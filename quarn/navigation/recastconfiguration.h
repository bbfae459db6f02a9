#pragma once

namespace quarn::navigation {

// The agent and voxel sizes a navigation mesh is built for, in world units
// (the slope in degrees).
struct RecastConfiguration
{
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.45f;
    float agentRadius = 1.0f;
    float agentSlopeAngle = 45.0f;
    float rcCs = 0.125f;
    float rcCh = 0.125f;
};

} // namespace quarn::navigation
