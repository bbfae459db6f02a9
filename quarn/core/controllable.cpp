#include "quarn/core/controllable.h"

#include <algorithm>
#include <exception>

#include "quarn/core/controller.h"
#include "quarn/core/logger.h"

namespace quarn::core {

namespace {

void runController(Controller& controller, double time, double deltaTime)
{
    // A disabled controller still runs its update: by default that updates
    // its own controllers; a controller may override it (an agent runs its
    // components instead).
    controller.update(time, deltaTime);
    if (controller.isEnabled())
        controller.evaluate(time, deltaTime);
}

} // namespace

Controllable::Controllable(const Controllable& other) : Updateable(other)
{
    try {
        for (Controller* controller : other.m_controllers) {
            Controller* clone = controller->clone();
            if (clone && !hasController(clone)) {
                appendController(clone);
                clone->setControllable(this);
            }
        }
    } catch (...) {
        removeAllControllers();
        throw;
    }
}

Controllable::~Controllable()
{
    while (!m_controllers.empty()) {
        ControllerRefPtr controller(m_controllers.front());
        try {
            removeController(controller.get());
        } catch (const std::exception& e) {
            QUARN_LOG(LOG_ERROR) << "Exception while detaching a controller: " << e.what() << std::endl;
        } catch (...) {
            QUARN_LOG(LOG_ERROR) << "Unknown exception while detaching a controller" << std::endl;
        }
        // A controller that threw before it let go must not point at us.
        if (controller->m_controllable == this)
            controller->m_controllable = nullptr;
    }
}

void Controllable::update(double time, double deltaTime)
{
    if (m_controllers.empty())
        return;
    // Controllers may attach or detach others during the update; the
    // references taken here keep every one of them alive until it is done.
    if (m_controllers.size() == 1) {
        ControllerRefPtr controller(m_controllers.front());
        runController(*controller, time, deltaTime);
        return;
    }
    const std::vector<ControllerRefPtr> snapshot(m_controllers.begin(), m_controllers.end());
    for (const ControllerRefPtr& controller : snapshot)
        runController(*controller, time, deltaTime);
}

void Controllable::addController(Controller* controller)
{
    if (!controller || hasController(controller))
        return;
    appendController(controller);
    controller->setControllable(this);
}

void Controllable::removeController(Controller* controller)
{
    if (!controller)
        return;
    const auto it = std::find(m_controllers.begin(), m_controllers.end(), controller);
    if (it == m_controllers.end())
        return;
    m_controllers.erase(it);
    // The list's reference goes also when detaching throws.
    struct Release
    {
        Controller* controller;
        ~Release() { controller->release(); }
    } release{controller};
    controller->setControllable(nullptr);
}

void Controllable::removeAllControllers()
{
    while (!m_controllers.empty())
        removeController(m_controllers.front());
}

bool Controllable::hasController(const Controller* controller) const
{
    return std::find(m_controllers.begin(), m_controllers.end(), controller) != m_controllers.end();
}

void Controllable::appendController(Controller* controller)
{
    m_controllers.push_back(controller);
    controller->addReference();
}

} // namespace quarn::core
