#pragma once

#include "apps/pebblewick/renderer/entityrendercallback.h"
#include "quarn/math/orientedbox.h"
#include "quarn/objects/box.h"
#include "quarn/render/renderrequest.h"

namespace quarn::pebblewick::renderer {

// Draws every cut box of the current level as a unit box scaled and placed
// onto it, with the cut-box overlay material.
class CutBoxRenderCallback : public worldmodel::EntityRenderCallback
{
public:
    // The type of the world's cut boxes.
    static constexpr quarn::core::Identifier CUT_BOX_TYPE{"cutbox"};

    CutBoxRenderCallback();

    void execute() override;
    // Enqueues the box visual placed on the cut box's box.
    virtual void draw(const quarn::math::OrientedBox& box, quarn::render::RenderQueue& queue,
                      quarn::render::RenderRequest& drawState);

    quarn::objects::Box* getBoxVisual() const { return m_boxVisual.get(); }

private:
    quarn::core::RefPtr<quarn::objects::Box> m_boxVisual;
    // Of the current execution.
    quarn::math::Matrix m_view;
    quarn::math::Matrix m_projection;
    quarn::math::Vector m_cameraPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quarn::pebblewick::renderer
