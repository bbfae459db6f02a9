/*
 * Ends the wait on the step that brings the duration to zero.
 */
#include "apps/pebblewick/model/stone/delaystate.h"

namespace quarn::pebblewick::stone {

bool DelayState::step(double, double dt)
{
    m_duration -= dt;
    return m_duration > 0.0;
}

} // namespace quarn::pebblewick::stone
