#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/maya/delayedbuilder.h"
#include "apps/pebblewick/maya/entitybuilder.h"

namespace quarn::pebblewick {
class Entity;
class Trigger;
} // namespace quarn::pebblewick

namespace quarn::pebblewick::maya {

// The limits of the counts a scene gives: larger (or smaller) values are
// held at them with a warning, since each of them sizes memory or work.
constexpr std::int32_t MIN_ROPE_SEGMENTS = 2;
constexpr std::int32_t MAX_ROPE_SEGMENTS = 256;
constexpr std::int32_t MAX_CLOUD_DENSITY = 100000;
constexpr double MIN_SPAWN_INTERVAL = 0.1;

// Three texts an entity shows when the player cannot act on it.
struct CannotTexts
{
    const char* cut;
    const char* rocketize;
    const char* pull;
};
extern const CannotTexts GENERIC_CANNOT_TEXTS;

// The shared steps of the builders.
void applyName(Entity& entity, const AttributeMap& attributes);
void applyEntityAttributes(Entity& entity, const AttributeMap& attributes);
void applyStaticalAttributes(const AttributeMap& attributes, Entity& entity);
void finishNode(quarn::objects::Node* node, const AttributeMap& attributes);
void applyFaceNormals(quarn::objects::Node* node, const AttributeMap& attributes);
bool isShadowCaster(const AttributeMap& attributes);
void triggerVolume(Trigger& trigger, quarn::objects::Node* node);
void cannotTexts(Entity& entity, const AttributeMap& attributes, const CannotTexts& texts);
// Sets the node's origin to c keeping its vertices in place.
void moveOrigin(quarn::objects::Node* node, const quarn::math::Vector& c);
// The lower-case script name with ".lua" added unless it holds one.
std::string scriptText(const AttributeMap& attributes, const std::string& defaultScript);
// The texts of every attribute not among the trigger's own, in map order.
std::vector<std::string> triggerParameters(const AttributeMap& attributes);
// The heading of a player or antagonist placed by the node, in radians.
float nodeHeading(quarn::objects::Node* node);

#define QUARN_PEBBLEWICK_BUILDER(Name)                                                                           \
    class Name : public EntityBuilder                                                                          \
    {                                                                                                          \
    public:                                                                                                    \
        void buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,               \
                         const AttributeMap& attributes, quarn::objects::Node* node) override;                 \
    };

QUARN_PEBBLEWICK_BUILDER(StaticalBuilder)
QUARN_PEBBLEWICK_BUILDER(ShadowGhostObjectBuilder)
QUARN_PEBBLEWICK_BUILDER(BuoyBuilder)
QUARN_PEBBLEWICK_BUILDER(PellixBuilder)
QUARN_PEBBLEWICK_BUILDER(GhormBuilder)
QUARN_PEBBLEWICK_BUILDER(BoringStoneBuilder)
QUARN_PEBBLEWICK_BUILDER(ItemBuilder)
QUARN_PEBBLEWICK_BUILDER(TapeBuilder)
QUARN_PEBBLEWICK_BUILDER(DottieBuilder)
QUARN_PEBBLEWICK_BUILDER(CrystalBuilder)
QUARN_PEBBLEWICK_BUILDER(BuggyBuilder)
QUARN_PEBBLEWICK_BUILDER(CutboxBuilder)
QUARN_PEBBLEWICK_BUILDER(CloudBuilder)
QUARN_PEBBLEWICK_BUILDER(TriggerBuilder)
QUARN_PEBBLEWICK_BUILDER(SaveMonkeyBuilder)
QUARN_PEBBLEWICK_BUILDER(StoneBoxBuilder)
QUARN_PEBBLEWICK_BUILDER(GhormPortalBuilder)
QUARN_PEBBLEWICK_BUILDER(VegetationBuilder)
QUARN_PEBBLEWICK_BUILDER(ParticleSystemBuilder)
QUARN_PEBBLEWICK_BUILDER(CameraBuilder)
QUARN_PEBBLEWICK_BUILDER(SavePointBuilder)
QUARN_PEBBLEWICK_BUILDER(DottieHoleBuilder)
QUARN_PEBBLEWICK_BUILDER(DottieSpawnBuilder)
QUARN_PEBBLEWICK_BUILDER(WaypointBuilder)

#undef QUARN_PEBBLEWICK_BUILDER

// Builds a rope between two named entities; one whose anchors are not in the
// world yet waits for them in a DelayedBuilder. The waiting builds are kept
// here so that the load can drop those whose anchors never came.
class RopeBuilder : public EntityBuilder
{
public:
    void buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                     const AttributeMap& attributes, quarn::objects::Node* node) override;

    // Cancels every build still waiting, with a warning naming the rope and
    // its missing anchors; returns how many were dropped.
    std::size_t dropWaiting();
    const std::vector<DelayedBuilderRefPtr>& getWaiting() const { return m_waiting; }

private:
    std::vector<DelayedBuilderRefPtr> m_waiting;
};

} // namespace quarn::pebblewick::maya
