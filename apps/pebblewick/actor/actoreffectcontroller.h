#pragma once

#include <string>

#include "apps/pebblewick/actor/actorcontroller.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::graphics {
class DepthBufferState;
class Material;
namespace uniforms {
class VectorUniform;
}
} // namespace quarn::graphics

namespace quarn::pebblewick {

class Actor;

// Turns the ground colour the character samples into the actor's look.
class ActorEffectController : public ActorController, public quarn::core::Updateable, public quarn::core::RefCounted
{
public:
    explicit ActorEffectController(Actor* actor);
    ~ActorEffectController() override;

    void update(double time, double dt) override;
    virtual void bindMaterial(quarn::graphics::Material* material);

    // A new particle system shown by a node in the level's particle scene
    // (set up by the script's "init"); replaces the walk dust.
    void createEffect(const std::string& scriptKey, const std::string& textureKey);
    // Takes the dust node out of the scene and drops the node and system.
    void removeEffects();

    // Blends one colour sample of the ground in: a dark sample is brightened
    // to a sum of 0.5 (grey when nearly black), then mixed in at 0.1.
    void blendGroundSample(float r, float g, float b);

    Actor* getActor() const { return m_actor; }
    quarn::graphics::uniforms::VectorUniform* getGroundLight() const { return m_groundLight; }
    quarn::graphics::DepthBufferState* getDepthState() const { return m_depthState; }
    const float* getGroundColour() const { return m_groundColour; }
    void setGroundColour(float r, float g, float b)
    {
        m_groundColour[0] = r;
        m_groundColour[1] = g;
        m_groundColour[2] = b;
    }
    float getGroundIntensity() const { return m_groundIntensity; }
    void setGroundIntensity(float intensity) { m_groundIntensity = intensity; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float getTransparency() const { return m_transparency; }
    void setTransparency(float transparency) { m_transparency = transparency; }
    quarn::physics::particlesystem::ParticleSystem* getDustSystem() const { return m_dustSystem.get(); }
    quarn::objects::Node* getDustNode() const { return m_dustNode.get(); }
    float getBaseRate() const { return m_baseRate; }

private:
    Actor* m_actor;
    quarn::graphics::uniforms::VectorUniform* m_groundLight = nullptr;
    quarn::graphics::DepthBufferState* m_depthState = nullptr;
    float m_groundColour[3] = {0.0f, 0.0f, 0.0f};
    float m_groundIntensity = 1.0f;
    bool m_active = false;
    float m_speed = 0.0f;
    float m_transparency = 0.0f;
    quarn::physics::particlesystem::ParticleSystemRefPtr m_dustSystem;
    quarn::objects::NodeRefPtr m_dustNode;
    float m_baseRate = 0.0f;
};

using ActorEffectControllerRefPtr = quarn::core::RefPtr<ActorEffectController>;

} // namespace quarn::pebblewick
