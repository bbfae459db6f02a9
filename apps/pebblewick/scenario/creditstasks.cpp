#include "apps/pebblewick/scenario/creditstasks.h"

#include "quarn/objects/node.h"

namespace quarn::pebblewick {

void CreditsMoveController::evaluate(double, double step)
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    const quarn::math::Vector& at = node->getTranslation();
    node->setTranslationXYZ(at.x, at.y + m_speed * static_cast<float>(step), at.z);
}

void CreateCreditsTextTask::run()
{
    record("createCreditsText", m_text, m_x, m_alignment);
}

void CreateCreditsImageTask::run()
{
    record("createCreditsImage", m_key, m_width, m_height, m_x);
}

} // namespace quarn::pebblewick
