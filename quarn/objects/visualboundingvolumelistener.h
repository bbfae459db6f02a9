#pragma once

namespace quarn::objects {

class Visual;

// Told by a visual whenever its geometry changed, so that the nodes carrying
// it can drop their cached bounds.
class VisualBoundingVolumeListener
{
public:
    virtual ~VisualBoundingVolumeListener() = default;
    virtual void visualChanged(Visual* visual) = 0;
};

} // namespace quarn::objects
