#pragma once

#include "apps/pebblewick/actor/actorstate.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/pellix/animationstrategy.h"
#include "apps/pebblewick/pellix/camerastrategy.h"
#include "apps/pebblewick/pellix/inputstrategy.h"

namespace quarn::pebblewick::pellix {

class Pellix;

// A state of the player: an actor state whose input, animation and camera
// work is split into three strategies that the player's controllers call.
class PellixState : public ActorState
{
public:
    static constexpr float DEFAULT_OCCLUSION_LIMIT = 0.9f;

    // The owner is always the player; the name is the state's class name.
    PellixState(Actor* owner, const char* name) : ActorState(owner, name) {}
    ~PellixState() override = default;

    void update(double time, double dt) override
    {
        (void)time;
        (void)dt;
    }

    Pellix* getPellix() const;

    // Whether the state holds the crystal (the aim state's grip): a held
    // crystal never hurts the player.
    virtual bool holdsCrystal(const Entity& crystal) const
    {
        (void)crystal;
        return false;
    }

    strategies::InputStrategy* getInputStrategy() const { return m_inputStrategy.get(); }
    strategies::AnimationStrategy* getAnimationStrategy() const { return m_animationStrategy.get(); }
    strategies::CameraStrategy* getCameraStrategy() const { return m_cameraStrategy.get(); }
    void setInputStrategy(strategies::InputStrategy* strategy) { m_inputStrategy = strategy; }
    void setAnimationStrategy(strategies::AnimationStrategy* strategy) { m_animationStrategy = strategy; }
    void setCameraStrategy(strategies::CameraStrategy* strategy) { m_cameraStrategy = strategy; }

    // The effect controller keeps the occlusion level below this while the
    // state is current.
    float getOcclusionLimit() const { return m_occlusionLimit; }
    void setOcclusionLimit(float limit) { m_occlusionLimit = limit; }

protected:
    strategies::InputStrategyRefPtr m_inputStrategy;
    strategies::AnimationStrategyRefPtr m_animationStrategy;
    strategies::CameraStrategyRefPtr m_cameraStrategy;
    float m_occlusionLimit = DEFAULT_OCCLUSION_LIMIT;
};

using PellixStateRefPtr = quarn::core::RefPtr<PellixState>;

} // namespace quarn::pebblewick::pellix
