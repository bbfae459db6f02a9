#pragma once

#include "quarn/core/identifier.h"
#include "quarn/core/weakptr.h"
#include "quarn/objects/node.h"
#include "quarn/physics/particlesystem/particlesystem.h"
#include "quarn/visuals/crowd.h"

namespace quarn::physics::particlesystem {

// Moves a particle system's emitter with a node, runs the system and writes
// its particles, one vertex each, into the node's crowd visual.
class ParticleCrowdController : public quarn::visuals::CrowdController
{
public:
    // Optional per-vertex float attributes of the crowd's format.
    static constexpr quarn::core::Identifier SIZE_ATTRIBUTE{"size"};
    static constexpr quarn::core::Identifier ROTATION_ATTRIBUTE{"rotation"};

    ParticleCrowdController(ParticleSystem* system, quarn::objects::Node* node);

    void update(double time, double deltaTime) override;

    ParticleSystem* getSystem() const { return m_system.get(); }
    quarn::objects::Node* getNode() const { return m_node.get(); }

private:
    void writeVertices(quarn::visuals::Crowd& crowd);

    ParticleSystemRefPtr m_system;
    quarn::core::WeakPtr<quarn::objects::Node> m_node;
};

using ParticleCrowdControllerRefPtr = quarn::core::RefPtr<ParticleCrowdController>;

} // namespace quarn::physics::particlesystem
