#pragma once

#include "quarn/animate/animation.h"
#include "quarn/modules/cal3d/cal3dmodelguard.h"

namespace quarn::cal3d {

// One core animation of a Cal3D model, played through the model's mixer as a
// blended cycle or triggered as a one-shot action.
class Cal3DAnimation : public quarn::animate::Animation
{
public:
    // Clears the mixer's cycle of the index at once; named after the core
    // animation, or the index when that has no name.
    Cal3DAnimation(Cal3DModelGuard* guard, int animationID);

    void setWeight(float weight) override { setWeightWithDelay(weight, 0.0f); }
    // The weight of the action playing this animation, else of its cycle,
    // else 0.
    float getWeight() const override;
    // 0 without model or with an identifier the model does not have.
    float getDuration() const override;

    // The weight is limited to 0..1; above 0 the cycle blends in over the
    // delay, at 0 it fades out over it.
    void setWeightWithDelay(float weight, float delay);
    // Plays the animation once at full weight. Actions always combine with
    // the cycles: this Cal3D has no composition to keep or change.
    bool trigger(float fadeIn, float fadeOut, bool keepComposition);

    int getAnimationID() const { return m_animationID; }
    void setAnimationID(int animationID) { m_animationID = animationID; }
    Cal3DModelGuard* getModelGuard() const { return m_guard.get(); }

private:
    // Whether the identifier names a core animation of the model.
    bool isPlayable() const;

    int m_animationID;
    Cal3DModelGuardRefPtr m_guard;
};

using Cal3DAnimationRefPtr = quarn::core::RefPtr<Cal3DAnimation>;

} // namespace quarn::cal3d
