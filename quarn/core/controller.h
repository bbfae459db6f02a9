#pragma once

#include "quarn/core/controllable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::core {

// Attaches to one controllable at a time and is evaluated with its updates.
// The controllable holds the reference; the controller keeps a plain back
// pointer. A controller can carry controllers of its own.
class Controller : public RefCounted, public Controllable
{
public:
    Controller() = default;
    // Clones the source's controllers; the copy is not attached anywhere.
    Controller(const Controller& other);
    Controller& operator=(const Controller&) = delete;
    ~Controller() override = default;

    // Moves the controller: leaves the old controllable's list and joins the
    // new one's. A controller nobody else holds is destroyed when it leaves.
    virtual void setControllable(Controllable* controllable);
    Controllable* getControllable() const { return m_controllable; }

    virtual void evaluate(double time, double deltaTime) = 0;
    virtual Controller* clone() const = 0;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    // Told before the controllable changes.
    virtual void controllableChanged(Controllable* controllable);

private:
    friend class Controllable;

    Controllable* m_controllable = nullptr;
    bool m_enabled = true;
};

using ControllerRefPtr = RefPtr<Controller>;

} // namespace quarn::core
