#pragma once

#include <vector>

#include "apps/pebblewick/model/entity.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

// A saved world state: clones of the entities to bring back. The clones
// never enter a world themselves; a restore adds clones of them.
class WorldModelBackup : public quarn::core::RefCounted
{
public:
    std::vector<EntityRefPtr>& getEntities() { return m_entities; }
    const std::vector<EntityRefPtr>& getEntities() const { return m_entities; }

private:
    std::vector<EntityRefPtr> m_entities;
};

using WorldModelBackupRefPtr = quarn::core::RefPtr<WorldModelBackup>;

} // namespace quarn::pebblewick
