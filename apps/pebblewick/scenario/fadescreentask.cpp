/*
 * Starts a fade and returns at once: the controller made here does the fading in later updates.
 */
#include "apps/pebblewick/scenario/fadescreentask.h"

#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/fadecontroller.h"

namespace quarn::pebblewick {

void FadeScreenTask::execute()
{
    Scenario* scenario = m_target;
    if (!scenario)
        return;
    // It is registered with the director even when the overlay has no root to carry it.
    quarn::core::RefPtr<FadeController> fade(new FadeController(m_direction, m_duration));
    if (quarn::objects::Node* root = scenario->getBarController()->getRoot())
        root->addController(fade.get());
    // Registered, so that stopping the cutscene takes it away.
    scenario->attachController(fade.get());
}

} // namespace quarn::pebblewick
