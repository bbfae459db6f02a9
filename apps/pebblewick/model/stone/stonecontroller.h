#pragma once

#include <vector>

#include "apps/pebblewick/model/stone/stonestate.h"
#include "quarn/core/controller.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

// Throws unless the controllable is a crystal: stone states move crystal
// bodies only.
void validateEntityType(quarn::core::Controllable* controllable);

} // namespace quarn::pebblewick

namespace quarn::pebblewick::stone {

// Runs a queue of stone states on the crystal it is attached to, one after
// the other, and detaches itself when the queue is used up. States that
// ask for it show a glowing corona on the stone's side facing the camera.
class StoneController : public quarn::core::Controller
{
public:
    using StoneStateList = std::vector<StoneStateRefPtr>;

    // The step taken when an update gives none.
    static constexpr double DEFAULT_STEP = 1.0 / 60.0;

    StoneController() = default;
    // A copy of every state of the source's queue; no corona.
    StoneController(const StoneController& other);
    ~StoneController() override;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override { return new StoneController(*this); }
    // Only crystals take a stone controller; detaching hides the corona.
    void setControllable(quarn::core::Controllable* controllable) override;

    void addStoneState(StoneState* state);
    // Erases the first entry holding the state.
    void removeStoneState(StoneState* state);
    void clearStoneStates();
    const StoneStateList& getStoneStates() const { return m_stoneStates; }

    quarn::objects::Node* getCorona() const { return m_corona.get(); }
    // The stone entity the controller is attached to, else null.
    Entity* getStone() const;
    // The step of the update running now (or of the last one).
    double getStep() const { return m_step; }

protected:
    // Attaches or detaches without the type check; detaching hides the corona.
    void moveTo(quarn::core::Controllable* controllable);

private:
    void showCorona();
    void hideCorona();
    void placeCorona();

    StoneStateList m_stoneStates;
    quarn::objects::NodeRefPtr m_corona;
    double m_step = 0.0;
};

using StoneControllerRefPtr = quarn::core::RefPtr<StoneController>;

} // namespace quarn::pebblewick::stone
