#pragma once

#include "quarn/core/controller.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::ghorm {

// An animated cursing bubble floating three bounding radii above the
// antagonist's origin, shown and hidden by scripts.
class CurseBubbleController : public quarn::core::Controller
{
public:
    static constexpr const char* TEXTURE = "textures.bubblecurses";
    static constexpr float FRAMES_PER_SECOND = 1.5f;

    // A billboard four radii of the target's bounding sphere across, in the
    // current level's scene.
    explicit CurseBubbleController(quarn::objects::Node* target);
    // Shares the target and the bubble.
    CurseBubbleController(const CurseBubbleController& other) = default;

    void evaluate(double time, double deltaTime) override;
    quarn::core::Controller* clone() const override { return new CurseBubbleController(*this); }

    // Shows or hides the bubble and everything below it.
    void setBubbleVisible(bool visible);

    quarn::objects::Node* getTarget() const { return m_target.get(); }
    quarn::objects::Node* getBubble() const { return m_bubble.get(); }

private:
    quarn::objects::NodeRefPtr m_target;
    quarn::objects::NodeRefPtr m_bubble;
};

using CurseBubbleControllerRefPtr = quarn::core::RefPtr<CurseBubbleController>;

} // namespace quarn::pebblewick::ghorm
