#pragma once

#include "quarn/scene/intersector.h"

namespace quarn::gui {

// Finds the windows a pick ray meets. Labels, hidden and unpickable windows
// let the mouse through, and a clipped window only counts inside its clip
// rectangle.
class WindowIntersector : public quarn::scene::Intersector
{
public:
    using Intersector::Intersector;
    void visitNode(quarn::objects::Node* node, int code) override;
};

} // namespace quarn::gui
