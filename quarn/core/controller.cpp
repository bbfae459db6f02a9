#include "quarn/core/controller.h"

namespace quarn::core {

Controller::Controller(const Controller& other)
    : RefCounted(other), Controllable(other), m_enabled(other.m_enabled)
{
}

void Controller::setControllable(Controllable* controllable)
{
    if (controllable == m_controllable)
        return;
    controllableChanged(controllable);
    // Leaving the old list may drop the last reference other than this one.
    ControllerRefPtr self(this);
    if (Controllable* old = m_controllable) {
        m_controllable = nullptr;
        old->removeController(this);
    }
    m_controllable = controllable;
    if (controllable)
        controllable->addController(this);
}

void Controller::controllableChanged(Controllable*) {}

} // namespace quarn::core
