/*
 * Two tasks each build one credits entry, a text node or a textured window, under the stage's root
 * and pass it to scrollUp. That attaches a CreditsMoveController, which raises the entry on every
 * update from then on. The start position is derived from the stage's height, so that entries come
 * in from below. Without a stage or a root, neither task creates anything.
 */
#include "apps/pebblewick/scenario/creditstasks.h"

#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

namespace {

void scrollUp(quarn::objects::Node& entry, float speed)
{
    quarn::core::RefPtr<CreditsMoveController> mover(new CreditsMoveController(speed));
    entry.addController(mover.get());
}

} // namespace

void CreditsMoveController::evaluate(double, double step)
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    const quarn::math::Vector& at = node->getTranslation();
    // Scaling by the step ties the speed to time, not to the number of updates: at 60 pixels per
    // second a step of 0.5 adds 30 to y. No end is tested here, so the entry keeps rising while
    // the controller is evaluated.
    node->setTranslationXYZ(at.x, at.y + m_speed * static_cast<float>(step), at.z);
}

void CreateCreditsTextTask::run()
{
    quarn::objects::Node* root = m_target ? m_target->getCreditsRoot() : nullptr;
    if (!root)
        return;
    const float height = m_target->getCreditsHeight();
    const std::u16string text(m_text.begin(), m_text.end());
    quarn::objects::Node* node = quarn::gui::Window::createTextNode(root, text, m_font);
    if (!node)
        return;
    if (auto* visual = dynamic_cast<quarn::gui::GuiText*>(node->getVisual())) {
        visual->updateMeshIfDirty();
        visual->align(m_alignment);
        visual->clearStateFlags();
    }
    quarn::math::Vector minimum;
    quarn::math::Vector maximum;
    // Measured only after the mesh is updated and aligned, as the position below depends on the
    // final box.
    node->getBoundingBox(minimum, maximum);
    // Subtracting the box's top puts the text's upper edge, not its origin, one screen height
    // down: height 600 and a top of 12 give y = -612.
    node->setTranslationXYZ(m_x, -height - maximum.y, 10.0f);
    scrollUp(*node, m_target->getCreditsScrollSpeed());
}

void CreateCreditsImageTask::run()
{
    quarn::objects::Node* root = m_target ? m_target->getCreditsRoot() : nullptr;
    if (!root)
        return;
    const float height = m_target->getCreditsHeight();
    // Borderless: a frame would draw a black box round the picture over a
    // running level.
    quarn::core::RefPtr<quarn::gui::Window> window(quarn::gui::Window::createWindowWidthStyle(
        quarn::gui::WindowRectangle::NO_BORDER, m_key, "", m_width, m_height));
    if (quarn::gui::WindowRectangle* rectangle = window->getRectangle())
        rectangle->setTexture(
            quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(m_key));
    // Here the window's origin itself goes to minus the height, without the box correction the
    // text gets.
    window->setTranslationXYZ(m_x, -height, 10.0f);
    root->addChild(window.get());
    scrollUp(*window, m_target->getCreditsScrollSpeed());
}

} // namespace quarn::pebblewick
