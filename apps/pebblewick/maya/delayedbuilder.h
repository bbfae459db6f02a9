#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/pebblewick/maya/entitybuilder.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::maya {

// A build that waits until entities of the given names are in the world.
// It holds copies of the attributes it was given, so that it needs nothing
// of the load it came from; the conversions it was handed are only read
// while the load is running, and whoever created it drops it (cancel) when
// the load ends without its names appearing.
class DelayedBuilder : public EntityBuilder, public WorldModelListener
{
public:
    DelayedBuilder(EntityBuilder* builder, const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                   const AttributeMap& attributes, quarn::objects::Node* node);
    ~DelayedBuilder() override;

    void buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                     const AttributeMap& attributes, quarn::objects::Node* node) override;

    void entityAdded(Entity* entity) override;

    void addAwaitedName(const std::string& name) { m_awaitedNames.push_back(name); }
    const std::vector<std::string>& getAwaitedNames() const { return m_awaitedNames; }
    // Done once the stored build ran or was cancelled.
    bool isDone() const { return !m_builder; }
    // Unregisters and forgets the stored build without running it.
    void cancel();
    quarn::objects::Node* getNode() const { return m_node.get(); }

private:
    std::vector<std::string> m_awaitedNames;
    EntityBuilderRefPtr m_builder;
    const quarn::maya::MayaConversion* m_conversions;
    WorldModel* m_worldModel;
    // Owned copies of the attributes and the map over them.
    std::vector<std::unique_ptr<quarn::maya::MayaAttribute>> m_attributeCopies;
    AttributeMap m_attributes;
    quarn::objects::NodeRefPtr m_node;
};

using DelayedBuilderRefPtr = quarn::core::RefPtr<DelayedBuilder>;

} // namespace quarn::pebblewick::maya
