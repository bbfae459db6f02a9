/*
 * Puts off another builder's work until the entities it waits for have been added to the world
 * model. The constructor stores what that build will need; entityAdded strikes names off the
 * awaited list and, once it is empty, stops listening and runs the builder a single time.
 */
#include "apps/pebblewick/maya/delayedbuilder.h"

#include <algorithm>

#include "apps/pebblewick/maya/mayabuilders.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::pebblewick::maya {

DelayedBuilder::DelayedBuilder(EntityBuilder* builder, const quarn::maya::MayaConversion* conversions,
                               WorldModel* worldModel, const AttributeMap& attributes, quarn::objects::Node* node)
    : m_builder(builder), m_conversions(conversions), m_worldModel(worldModel), m_node(node)
{
    for (const auto& [name, attribute] : attributes) {
        if (!attribute)
            continue;
        // The map holds plain pointers, so they must point to clones this object owns. The clones
        // stay where they are when the vector of owners grows.
        m_attributeCopies.emplace_back(attribute->clone());
        m_attributes.emplace(name, m_attributeCopies.back().get());
    }
}

DelayedBuilder::~DelayedBuilder() = default;

void DelayedBuilder::buildEntity(const quarn::maya::MayaConversion* conversions, WorldModel* worldModel,
                                 const AttributeMap& attributes, quarn::objects::Node* node)
{
    StaticalBuilder().buildEntity(conversions, worldModel, attributes, node);
}

void DelayedBuilder::entityAdded(Entity* entity)
{
    if (!entity || !m_builder)
        return;
    const auto found = std::find(m_awaitedNames.begin(), m_awaitedNames.end(), entity->getName());
    if (found != m_awaitedNames.end())
        m_awaitedNames.erase(found);
    if (!m_awaitedNames.empty())
        return;
    // Held while it runs: unregistering may drop the last other reference.
    const DelayedBuilderRefPtr self(this);
    const EntityBuilderRefPtr builder = m_builder;
    // Cleared before the build, so that entities the builder adds itself return early above
    // instead of starting it again.
    m_builder = nullptr;
    if (m_worldModel)
        m_worldModel->removeListener(this);
    builder->buildEntity(m_conversions, m_worldModel, m_attributes, m_node.get());
}

void DelayedBuilder::cancel()
{
    if (m_worldModel)
        m_worldModel->removeListener(this);
    // Without a builder entityAdded does nothing, even if it is still called.
    m_builder = nullptr;
    m_conversions = nullptr;
}

} // namespace quarn::pebblewick::maya
