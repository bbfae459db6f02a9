#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/modules/ai/raytester.h"
#include "quarn/navigation/route.h"

namespace quarn::pebblewick {

namespace materials {
class PellixMaterial;
}
class DottieAnimationController;
class DottieHole;

// The small creature of the levels: it idles, watches the player, throws
// stones at it or hides, runs along the navigation mesh to holes, jumps in
// and comes out of another, and dies when a stone falls on it. Its states
// (filled in by its entity script) do the deciding; this class gives them
// the senses: the distance to the player, two sight ray testers, the holes
// and routes.
class Dottie : public Actor
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::DOTTIE;

    enum States : std::int32_t {
        STATE_IDLE = 0,
        STATE_COVER = 1,
        STATE_THROW = 2,
        STATE_WATCH = 3,
        STATE_DISABLED = 4,
        STATE_WALK = 5,
        STATE_FLEE = 6,
        STATE_APPEAR = 7,
        STATE_JUMPINHOLE = 8,
        STATE_JUMPDEAD = 9,
        STATE_WALKWAYPOINT = 10,
        STATE_CUTSCENE = 11
    };

    static constexpr float DEFAULT_RANGE = 15.0f;
    // The creature's routes keep this far from the mesh's edges.
    static constexpr float AGENT_RADIUS = 0.25f;
    // A stone resting on a hole heavier than this blocks it.
    static constexpr float BLOCKING_MASS = 200.0f;
    static constexpr double SIGHT_PERIOD = 1.0;

    Dottie();
    // The actor's copy with the tuning; no references, the sight timer at 0
    // and the point-of-interest flag set.
    Dottie(const Dottie& other);
    ~Dottie() override;

    // ---- entity operations ----
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Dottie(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void applyMaterial(renderer::LevelRenderPass* pass) override;
    void update(double time, double dt) override;

    // ---- senses ----
    // From the creature's node to the player's; the zero point without one.
    quarn::math::Vector vectorToPlayer() const;
    float distanceToPlayer() const { return vectorToPlayer().length(); }
    // A dynamic stone lies within a unit around the creature.
    bool isStationaryThreat();
    // An obstacle as high as the head lies ahead.
    bool isBlockedAhead(const quarn::math::Vector& direction);
    // Something only the feet hit lies ahead: one to jump over.
    bool isLowObstacleAhead(const quarn::math::Vector& direction);

    // ---- holes and routes ----
    bool isHoleFarFromPlayer(DottieHole* hole) const;
    bool isHoleBlocked(DottieHole* hole) const;
    // A shuffled pick of the holes away from the player; the last one
    // shuffled when none is; null without holes.
    DottieHole* findOtherHole();
    // The hole with the shortest route that leads away from the player, is
    // not blocked and not the one the creature stands in.
    DottieHole* findNearestHole();
    quarn::navigation::Route createRoute(const quarn::math::Vector& target) const;
    // The route to the world's first waypoint; empty without one.
    quarn::navigation::Route routeToFirstWaypoint() const;

    // Where the creature is: its body, else its node; the origin point
    // without either.
    quarn::math::Vector bodyPosition() const;
    void setBodyPosition(const quarn::math::Vector& position);
    // Shows or hides the creature's node and all below it.
    void setVisible(bool visible);
    // The Cal3D time factor; D(animation) is its duration over it.
    void setTimeFactor(double factor);
    double animationDuration(const std::string& name, bool scaled = true) const;

    // ---- properties ----
    DottieHole* getTargetDottieHole() const;
    void setTargetDottieHole(DottieHole* hole);
    DottieAnimationController* getDottieAnimationController() const;
    materials::PellixMaterial* getMaterial() const { return m_material.get(); }
    quarn::modules::ai::RayTester* getUpperRayTester() const { return m_upperRayTester.get(); }
    quarn::modules::ai::RayTester* getLowerRayTester() const { return m_lowerRayTester.get(); }
    const std::string& getResource() const { return m_resource; }
    void setResource(const std::string& resource) { m_resource = resource; }
    float getScale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    float getRange() const { return m_range; }
    void setRange(float range) { m_range = range; }
    bool getTestForStationary() const { return m_testForStationary; }
    void setTestForStationary(bool value) { m_testForStationary = value; }
    bool getIsPacifist() const { return m_isPacifist; }
    void setIsPacifist(bool value) { m_isPacifist = value; }
    double getSightTimer() const { return m_sightTimer; }

private:
    void aimRayTesters(const quarn::math::Vector& direction);
    void moveAlongHeading(double dt);

    quarn::core::RefPtr<DottieHole> m_targetDottieHole;
    quarn::core::RefPtr<materials::PellixMaterial> m_material;
    quarn::modules::ai::RayTesterRefPtr m_upperRayTester;
    quarn::modules::ai::RayTesterRefPtr m_lowerRayTester;
    std::string m_resource = "dottie";
    float m_scale = 1.0f;
    float m_range = DEFAULT_RANGE;
    bool m_testForStationary = false;
    bool m_isPacifist = false;
    double m_sightTimer = 0.0;
};

using DottieRefPtr = quarn::core::RefPtr<Dottie>;

} // namespace quarn::pebblewick
