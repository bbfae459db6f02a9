#pragma once

#include <vector>

#include "apps/pebblewick/model/cuttingvolume.h"
#include "apps/pebblewick/pellix/cutplan.h"
#include "quarn/graphics/material.h"
#include "quarn/math/ray.h"
#include "quarn/physics/rayintersector.h"

namespace quarn::objects {
class Node;
}
namespace quarn::mesh {
class MeshSplitter;
}
namespace quarn::physics {
class Space;
}

namespace quarn::pebblewick {
class WorldModel;
}

namespace quarn::pebblewick::pellix::cutmechanics {

// The refusals, in the order the validation tests them.
inline constexpr const char* MESSAGE_LINE_TOO_SHORT = "You have to create a line by moving the cursor!";
inline constexpr const char* MESSAGE_COVERED = "The stone is covered by another object!";
inline constexpr const char* MESSAGE_NOTHING_MARKED = "You have to mark some stones!";
inline constexpr const char* MESSAGE_TOO_CLOSE = "That's too close!";
inline constexpr const char* MESSAGE_TOO_FAR = "That's too far away!";
inline constexpr const char* MESSAGE_NOT_WHOLE = "You have the cover the whole object!";

// What the aim state hands to a validation: the drawn line, the aimed
// point and entity, and the player drawing it.
struct AimLine
{
    quarn::math::Vector lineStart;
    quarn::math::Vector lineEnd;
    quarn::math::Vector targetPoint;
    // The entity under the cursor when aiming began; may be none.
    Entity* target = nullptr;
    // The player's camera node.
    quarn::objects::Node* camera = nullptr;
    // Where the player's character stands.
    quarn::math::Vector playerPosition;
    // The player's laser range.
    float range = 0.0f;
    WorldModel* world = nullptr;
};

using HitList = quarn::physics::RayIntersector::IntersectionList;

// Rebuilds the plan; the result is its marked stones and its message.
void validateCut(CutPlan& plan, const AimLine& aim);
void updateLinePoints(CutPlan& plan, const AimLine& aim);
bool isLineLongEnough(const CutPlan& plan);
// Every hit of an all-hits ray of the given length, nearest first.
HitList castRay(const quarn::math::Ray& ray, float length, quarn::physics::Space& space);
void collectRayHits(const HitList& hits, const quarn::math::Vector& direction, float t, const WorldModel& world,
                    MarkedStoneList& records);
MarkedStone& addRayHit(Entity* entity, MarkedStoneList& records);
// The first hit (in list order) on a crystal's body, or none.
const quarn::physics::RayIntersector::Intersection* firstCrystalHit(const HitList& hits, const WorldModel& world);
void checkDistances(CutPlan& plan, const WorldModel& world, quarn::physics::Space& space);
void collectMarkedStones(const MarkedStoneList& in, MarkedStoneList& out);
// Whether a lies wholly in front of b on some ray that hit both.
bool occludes(const MarkedStone& a, const MarkedStone& b);
void filterOverlapping(const MarkedStoneList& in, MarkedStoneList& out);
void checkRange(const quarn::math::Vector& playerPosition, const CutPlan& plan, MarkedStoneList& in,
                MarkedStoneList& out);
void updateCutRange(CutPlan& plan);
// The record of the entity: whether there is one, and its position.
bool findMarkedStone(const MarkedStoneList& records, const Entity* entity, std::size_t& position);

// ---- the cut ----

// What the aim state hands to a cut: its cut-face material and whether the
// player is in the cut state.
struct CutTools
{
    // For sources without a cut material of their own.
    quarn::graphics::MaterialRefPtr cutEdgeMaterial;
    bool inCutState = false;
};

// One new stone of a cut, with its glowing cut faces when it has any.
struct CutPiece
{
    CrystalRefPtr m_crystal;
    CuttingVolumeRefPtr m_cuttingVolume;
};
using CutPieceList = std::vector<CutPiece>;

// The half width of the laser's kerf.
inline constexpr float KERF_HALF_WIDTH = 0.025f;
inline constexpr const char* MESSAGE_BUGGY_MESH = "one mesh is buggy. skip it";

// Holding stores each marked crystal's body state in its record and
// freezes it; releasing restores it.
void setStonesHeld(CutPlan& plan, bool hold);
// Cuts one marked crystal and puts its pieces in its place.
void cutCrystal(CutPlan& plan, const CutTools& tools, Crystal* crystal);
// Cuts every crystal still marked, the last record first.
void cutRemainingStones(CutPlan& plan, const CutTools& tools);
void splitCrystal(const quarn::math::Vector& toLineEnd, Crystal& crystal, const quarn::math::Vector& cameraPosition,
                  const quarn::math::Vector& toLineStart, CutPieceList& pieces);
// Copies the island's cap, moved by the offset, into its own part.
bool extractCutFaces(quarn::mesh::MeshSplitter& mesh, std::uint16_t island, std::uint16_t cutPart,
                     const quarn::math::Vector& offset);
void initPiece(const Crystal& source, Crystal& piece, int index);

} // namespace quarn::pebblewick::pellix::cutmechanics
