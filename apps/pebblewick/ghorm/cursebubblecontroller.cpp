/*
 * Creates a billboard sized from the target's bounding sphere, hangs it in the level's scene and
 * moves it above the target on each evaluate. The bubble is no child of the target, so it follows
 * only while evaluate is called and has to be removed from the scene separately.
 */
#include "apps/pebblewick/ghorm/cursebubblecontroller.h"

#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick::ghorm {

namespace {

// The render state slot in which the shader's depth buffer state is looked up.
constexpr int DEPTH_SLOT = 3;

// A null node has radius 0, which gives a bubble of no size.
float radiusOf(quarn::objects::Node* node)
{
    quarn::math::Vector centre;
    return node ? node->getBoundingSphere(centre) : 0.0f;
}

} // namespace

CurseBubbleController::CurseBubbleController(quarn::objects::Node* target) : m_target(target)
{
    // The size is fixed here, while evaluate measures the radius anew for the height. A radius of
    // 2 gives a bubble 8 wide, 6 above the origin.
    const float r = radiusOf(target);
    m_bubble = createBillboard(TEXTURE, 4.0f * r, 4.0f * r, 2, FRAMES_PER_SECOND);
    // The bubble is drawn over whatever it overlaps but hides nothing.
    quarn::objects::Visual* visual = m_bubble->getVisual();
    quarn::graphics::Material* material = visual ? visual->getMaterial() : nullptr;
    if (quarn::graphics::Shader* shader = material ? material->shader() : nullptr) {
        // The state is created only when the slot is empty, then read again below to switch off
        // depth writing.
        if (!shader->getRenderState(DEPTH_SLOT))
            shader->getOrCreateDepthBufferState();
        if (auto* depth =
                dynamic_cast<quarn::graphics::DepthBufferState*>(shader->getRenderState(DEPTH_SLOT)))
            depth->setWritable(false);
    }
    LevelServices* level = LevelServices::current();
    if (quarn::objects::Node* scene = level ? level->getLevelScene() : nullptr) {
        // Detached first, so that the node does not hang below two parents. Without a level scene
        // it stays where it was created.
        if (quarn::objects::Node* parent = m_bubble->getParent())
            parent->removeChild(m_bubble.get());
        scene->addChild(m_bubble.get());
    }
}

void CurseBubbleController::evaluate(double, double)
{
    if (!m_target || !m_bubble)
        return;
    const float r = radiusOf(m_target.get());
    const quarn::math::Vector& t = m_target->getTranslation();
    m_bubble->setTranslationXYZ(t.x, t.y + 3.0f * r, t.z);
}

void CurseBubbleController::setBubbleVisible(bool visible)
{
    if (m_bubble)
        m_bubble->hide(!visible, true);
}

} // namespace quarn::pebblewick::ghorm
