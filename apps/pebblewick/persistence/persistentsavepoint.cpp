/*
 * Turns positions into whole thousandths of a unit and back into matches against live entities.
 * Item records are compared with entities through one distance measure, which removeCollectedItems
 * uses to take already collected items out of a world and credit them to a progress.
 */
#include "apps/pebblewick/persistence/persistentsavepoint.h"

#include <cmath>
#include <limits>

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/core/logger.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::persistence {

namespace {

// A coordinate in thousandths of a unit, to the nearest integer; values
// beyond what a record holds are clamped, not wrapped.
std::int64_t thousandths(float value)
{
    const double scaled = std::round(static_cast<double>(value) * 1000.0);
    // NaN fails both range comparisons below and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(scaled))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // 1.5 gives 1500; 3000000.0 would give 3000000000 and is held at 2147483647.
    return static_cast<std::int64_t>(scaled < lowest ? lowest : scaled > highest ? highest : scaled);
}

} // namespace

PersistentSavePoint::PersistentSavePoint() : m_position(0.0f, 0.0f, 0.0f, 1.0f), m_progress(new pellix::PlayerProgress)
{
}

PersistentSavePoint::ItemRecord PersistentSavePoint::makeItemRecord(const quarn::math::Vector& position,
                                                                    quarn::core::Identifier type)
{
    // Zeroing also sets the reserved field, so equal items give equal bytes in the file.
    ItemRecord record{};
    record.x = static_cast<std::int32_t>(thousandths(position.x));
    record.y = static_cast<std::int32_t>(thousandths(position.y));
    record.z = static_cast<std::int32_t>(thousandths(position.z));
    record.type = type.code();
    return record;
}

quarn::math::Vector PersistentSavePoint::entityPosition(Entity& entity)
{
    quarn::objects::Node* node = entity.getNode();
    return node ? node->translationAbsolute() : quarn::math::Vector();
}

std::int64_t PersistentSavePoint::distance(const ItemRecord& record, const quarn::math::Vector& position)
{
    const std::int64_t deltas[] = {record.x - thousandths(position.x), record.y - thousandths(position.y),
                                   record.z - thousandths(position.z)};
    std::int64_t sum = 0;
    // Far beyond any match; keeps the squares of 33-bit differences from
    // overflowing.
    constexpr std::int64_t far = std::int64_t(1) << 24;
    for (std::int64_t delta : deltas) {
        if (delta > far || delta < -far)
            return std::numeric_limits<std::int64_t>::max();
        // Each axis is divided before summing, so fractions drop: 104 off gives 10816 / 1000 = 10
        // and still matches, 105 off gives 11 and does not.
        sum += delta * delta / 1000;
    }
    return sum;
}

bool PersistentSavePoint::matches(const ItemRecord& record, const quarn::math::Vector& position)
{
    return distance(record, position) <= MATCH_DISTANCE;
}

bool PersistentSavePoint::ItemRecord::matches(Entity& entity, std::int64_t tolerance) const
{
    if (!(entity.identifier() == quarn::core::Identifier(type)))
        return false;
    // The tolerance is scaled as distance scales an axis: 200 becomes 40.
    return distance(*this, entityPosition(entity)) <= tolerance * tolerance / 1000;
}

void PersistentSavePoint::removeCollectedItems(WorldModel& world, pellix::PlayerProgress& progress) const
{
    for (const ItemRecord& record : m_items) {
        // A copy: removing the entity changes the world's list.
        const WorldModel::EntityList candidates = world.getEntitiesOfType(quarn::core::Identifier(record.type));
        for (Entity* entity : candidates) {
            if (!matches(record, entityPosition(*entity)))
                continue;
            QUARN_LOG(LOG_DEBUG) << "Removing collected item " << entity->getName() << std::endl;
            // Keeps the entity alive through both calls, whichever references they drop.
            EntityRefPtr held(entity);
            progress.addCollectedEntity(entity);
            world.removeEntity(entity);
            // One record accounts for one entity, so two items saved at the same spot need two
            // records.
            break;
        }
    }
}

void PersistentSavePoint::setPlayerProgress(pellix::PlayerProgress* progress)
{
    m_progress = progress ? progress : new pellix::PlayerProgress;
}

} // namespace quarn::pebblewick::persistence
