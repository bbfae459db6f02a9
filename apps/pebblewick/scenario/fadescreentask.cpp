#include "apps/pebblewick/scenario/fadescreentask.h"

namespace quarn::pebblewick {

void FadeScreenTask::execute()
{
    if (m_target)
        m_target->record("fadeScreen", static_cast<int>(m_direction), m_duration);
}

} // namespace quarn::pebblewick
