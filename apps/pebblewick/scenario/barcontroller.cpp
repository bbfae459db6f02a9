#include "apps/pebblewick/scenario/barcontroller.h"

namespace quarn::pebblewick {

BarController::BarController(const BarController& other)
    : quarn::logic::NodeController(other), RecordedCalls(other),
      m_fadeAlpha(other.m_fadeAlpha),
      m_barHeight(other.m_barHeight),
      m_shownHeight(other.m_shownHeight),
      m_shown(other.m_shown)
{
}

void BarController::evaluate(double, double) {}

void BarController::setFadeAlpha(float alpha)
{
    record("setFadeAlpha", alpha);
    m_fadeAlpha = alpha;
}

} // namespace quarn::pebblewick
