/*
 * Tests a window against the pick ray and records the hits that count. The cheap refusals come
 * first; then hits on a clipped window are compared with its clip rectangle one by one, so a
 * window can keep some hits and lose others.
 */
#include "quarn/modules/gui/input/windowintersector.h"

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/view/hyperlinktext.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "quarn/objects/visual.h"

namespace quarn::gui {

namespace {

bool isClipped(const Window& window)
{
    // The clip planes enabled on the fill shader decide this; a window without a rectangle, fill
    // shader or cull state counts as unclipped.
    const WindowRectangle* rectangle = window.getRectangle();
    if (!rectangle || !rectangle->getFillShader())
        return false;
    const quarn::graphics::CullState* cull = rectangle->getFillShader()->getCullState();
    return cull && cull->getClipPlaneMask() != 0;
}

} // namespace

void WindowIntersector::visitNode(quarn::objects::Node* node, int code)
{
    // Null for a node that is no window. Casting null again gives null, so the label test can run
    // before the null check.
    auto* window = dynamic_cast<Window*>(node);
    // Labels are never hit; links are, as the buttons they stand for.
    const bool label = dynamic_cast<StaticText*>(window) && !dynamic_cast<HyperlinkText*>(window);
    if (!isValid() || code == 0 || !window || window->isHidden() || label || !window->getVisual() ||
        !window->isPickable())
        return;
    const bool clipped = isClipped(*window);
    const ClipRectangle& clip = window->getClipRectangle();
    const quarn::math::Vector origin = window->translationAbsolute();
    for (const quarn::scene::Intersection* record : window->getVisual()->intersect(getRay(), node)) {
        const quarn::scene::Intersection& hit = *record;
        if (clipped) {
            const float x = hit.position.x - origin.x;
            // Clip rectangles measure y downwards from the window's origin while the scene's y
            // points up, hence the sign change. With the origin at (100, -50), a hit at (130, -70)
            // becomes (30, 20), which a clip right edge of 25 rejects. Points exactly on an edge
            // still count.
            const float y = -(hit.position.y - origin.y);
            if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom)
                continue;
        }
        addIntersection(hit);
    }
}

} // namespace quarn::gui
