#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick {
class Entity;
class WorldModel;
} // namespace quarn::pebblewick

namespace quarn::pebblewick::persistence {

// Where the player last saved: the player's position, a copy of the level
// progress and the items collected up to then, stored as positions in
// thousandths of a unit with the entity's type.
class PersistentSavePoint : public quarn::core::RefCounted
{
public:
    // Stored as raw 24-byte records in the profile file.
    struct ItemRecord
    {
        std::int32_t x;
        std::int32_t y;
        std::int32_t z;
        std::uint32_t reserved;
        std::uint64_t type;

        // Whether the entity is of the record's type and stands within the
        // tolerance (thousandths of a unit) of where the record says.
        bool matches(Entity& entity, std::int64_t tolerance) const;
    };
    using ItemList = std::vector<ItemRecord>;

    // Squared distance (in thousandths, per axis divided by 1000) up to
    // which an entity stands where a record says: a tenth of a unit.
    static constexpr std::int64_t MATCH_DISTANCE = 100 * 100 / 1000;

    PersistentSavePoint();

    static ItemRecord makeItemRecord(const quarn::math::Vector& position, quarn::core::Identifier type);
    // Where an entity stands, as its item record keeps it.
    static quarn::math::Vector entityPosition(Entity& entity);
    // The record's distance measure to a position; larger than any match
    // when an axis is far apart.
    static std::int64_t distance(const ItemRecord& record, const quarn::math::Vector& position);
    static bool matches(const ItemRecord& record, const quarn::math::Vector& position);

    // Takes the entities the records name out of the world and hands them
    // to the progress as collected: per record, the first entity of its
    // type that stands where the record says.
    void removeCollectedItems(WorldModel& world, pellix::PlayerProgress& progress) const;

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const quarn::math::Vector& getPellixPosition() const { return m_position; }
    void setPellixPosition(const quarn::math::Vector& position) { m_position = position; }
    pellix::PlayerProgress* getPlayerProgress() const { return m_progress.get(); }
    // Replaces the progress; the old one goes unless someone else holds it.
    // Null makes a fresh empty progress, so the save point always has one.
    void setPlayerProgress(pellix::PlayerProgress* progress);
    const ItemList& getItems() const { return m_items; }
    ItemList& editItems() { return m_items; }

private:
    std::string m_name;
    quarn::math::Vector m_position;
    pellix::PlayerProgressRefPtr m_progress;
    ItemList m_items;
};

static_assert(sizeof(PersistentSavePoint::ItemRecord) == 24, "an item record is 24 bytes");

using PersistentSavePointRefPtr = quarn::core::RefPtr<PersistentSavePoint>;

} // namespace quarn::pebblewick::persistence
