#pragma once

#include <map>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::maya {
class MayaAttribute;
struct MayaConversion;
} // namespace quarn::maya

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {
class WorldModel;
}

namespace quarn::pebblewick::maya {

// A node's attributes by lower-case name; not owned.
using AttributeMap = std::map<std::string, quarn::maya::MayaAttribute*>;

// Builds the entity of one converted Maya node and adds it to the world.
class EntityBuilder : public quarn::core::RefCounted
{
public:
    ~EntityBuilder() override = default;
    void finalize() override {}
    virtual void buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                             const AttributeMap& attributes, quarn::objects::Node* node) = 0;
};

using EntityBuilderRefPtr = quarn::core::RefPtr<EntityBuilder>;

} // namespace quarn::pebblewick::maya
