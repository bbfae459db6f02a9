#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::physics {
class Body;
}

namespace quarn::pebblewick {
class Entity;
}

namespace quarn::pebblewick::stone {

class StoneController;

// One step of a stone's force-driven motion: a stone controller runs its
// states one after the other, starting each on its first update and
// dropping it once its step reports that it is done.
class StoneState : public quarn::core::RefCounted
{
public:
    StoneState() = default;
    StoneState(const StoneState& other) = default;
    StoneState& operator=(const StoneState&) = delete;
    ~StoneState() override;

    void finalize() override {}
    virtual void start();
    virtual void stop();
    // A new state of the same class with every field copied.
    virtual StoneState* clone() const = 0;
    // One frame; true while the state goes on. time is the absolute time.
    virtual bool step(double time, double dt) = 0;

    bool isActive() const { return m_active; }
    bool getShowCorona() const { return m_showCorona; }
    void setShowCorona(bool show) { m_showCorona = show; }
    StoneController* getStoneController() const { return m_stoneController; }
    void setStoneController(StoneController* controller) { m_stoneController = controller; }

protected:
    virtual void onStart() {}
    virtual void onStop() {}

    // The stone the owning controller is attached to, and its body; null
    // when the state runs on no stone.
    Entity* getStone() const;
    quarn::physics::Body* getBody() const;

private:
    bool m_active = false;
    bool m_showCorona = false;
    StoneController* m_stoneController = nullptr;
};

using StoneStateRefPtr = quarn::core::RefPtr<StoneState>;

} // namespace quarn::pebblewick::stone
