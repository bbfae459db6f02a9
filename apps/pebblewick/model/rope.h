#pragma once

#include <cstdint>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/physics/ropejoint.h"

namespace quarn::pebblewick {

class RopeVisual;

// A rope between two entities, or an entity and a fixed world point: a
// physics rope joint and a tube drawn along it. It builds itself once both
// ends are in its world and tears itself down when one leaves.
class Rope : public Entity, public WorldModelListener
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"rope"};
    static constexpr const char* TOO_FEW_SEGMENTS = "RopeJoint must have >=2 Elements\n";
    static constexpr float ELEMENT_MASS = 30.0f;

    Rope();
    // The player's rope from the actor to the target.
    Rope(Entity* actor, Entity* target, const quarn::math::Vector& localOrigin1,
         const quarn::math::Vector& localOrigin2);
    // Ends, origins and segments; no joint, visual, entities or length uniform.
    Rope(const Rope& other);
    ~Rope() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Rope(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void update(double, double) override {}

    void entityAdded(Entity* entity) override;
    void entityRemoved(Entity* entity) override;

    // Builds the joint, its visual and node; nothing while the joint exists.
    // Throws a core::Exception for fewer than two segments, before any joint
    // is made.
    void build();
    void tearDown();

    void setConnection1(Entity* entity, const quarn::math::Vector& localOrigin);
    void setConnection2(Entity* entity, const quarn::math::Vector& localOrigin);
    // An eighth of the lighter dynamic end's mass; 0 without one.
    float elementMass() const;

    std::uint32_t getConnects1() const { return m_connects1; }
    void setConnects1(std::uint32_t id) { m_connects1 = id; }
    std::uint32_t getConnects2() const { return m_connects2; }
    void setConnects2(std::uint32_t id) { m_connects2 = id; }
    const quarn::math::Vector& getLocalOrigin1() const { return m_localOrigin1; }
    void setLocalOrigin1(const quarn::math::Vector& origin) { m_localOrigin1 = origin; }
    const quarn::math::Vector& getLocalOrigin2() const { return m_localOrigin2; }
    void setLocalOrigin2(const quarn::math::Vector& origin) { m_localOrigin2 = origin; }
    std::int32_t getSegments() const { return m_segments; }
    void setSegments(std::int32_t segments) { m_segments = segments; }
    quarn::physics::RopeJoint* getJoint() const { return m_joint.get(); }
    RopeVisual* getVisual() const { return m_visual.get(); }
    Entity* getEntity1() const { return m_entity1.get(); }
    Entity* getEntity2() const { return m_entity2.get(); }

private:
    // Body and attachment, or else a world anchor, of one end.
    void attachEnd(int end);
    void setRopeLengthUniform();

    std::uint32_t m_connects1 = 0;
    std::uint32_t m_connects2 = 0;
    quarn::math::Vector m_localOrigin1{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_localOrigin2{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t m_segments = 15;
    quarn::core::RefPtr<quarn::physics::RopeJoint> m_joint;
    quarn::core::RefPtr<RopeVisual> m_visual;
    EntityRefPtr m_entity1;
    EntityRefPtr m_entity2;
    // This rope's length, in its shader in place of the material's shared one.
    quarn::core::RefPtr<quarn::graphics::uniforms::FloatUniform> m_lengthUniform;
};

using RopeRefPtr = quarn::core::RefPtr<Rope>;

} // namespace quarn::pebblewick
