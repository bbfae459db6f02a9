#pragma once

#include <vector>

#include "quarn/core/updateable.h"

namespace quarn::core {

class Controller;

// An updateable that carries an ordered list of controllers, each held by one
// reference. Updating it updates the controllers in order.
class Controllable : public Updateable
{
public:
    using ControllerList = std::vector<Controller*>;

    Controllable() = default;
    // Clones the source's controllers, so the copy never shares one.
    Controllable(const Controllable& other);
    Controllable& operator=(const Controllable&) = delete;
    // Detaches every controller, also when one of them throws while detaching.
    ~Controllable() override;

    void update(double time, double deltaTime) override;

    void addController(Controller* controller);
    void removeController(Controller* controller);
    void removeAllControllers();

    const ControllerList& getControllers() const { return m_controllers; }
    bool hasController(const Controller* controller) const;

private:
    void appendController(Controller* controller);

    ControllerList m_controllers;
};

} // namespace quarn::core
