#pragma once

#include <string>

#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

// A pick-up of a level: in the world a small heavy box that carries a
// slowly turning model and a glowing corona, and a trigger that the living
// player collects it with. A plain item may name a cutscene in its id
// string, played when it is picked up.
class Item : public ScriptTrigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::ITEM;
    // Half the edge of the box, its mass, and the seconds of one turn of
    // the model.
    static constexpr float BOX_HALF_EXTENT = 0.375f;
    static constexpr float BOX_MASS = 1000.0f;
    static constexpr double TURN_SECONDS = 2.0;

    Item();
    // The script trigger part, name, icon and placed position; no model or
    // corona; the class's own settings and handlers.
    Item(const Item& other);
    ~Item() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Item(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    void createBody(quarn::physics::Space* space) override;
    void applyMaterial(renderer::LevelRenderPass* pass) override;
    // Replaces the entity's update: model and corona follow the box, the
    // model turns, the trigger volume moves along.
    void update(double time, double step) override;

    const std::string& getItemIcon() const { return m_itemIcon; }
    void setItemIcon(const std::string& key) { m_itemIcon = key; }
    const quarn::math::Vector& getInitialPosition() const { return m_initialPosition; }
    void setInitialPosition(const quarn::math::Vector& position) { m_initialPosition = position; }
    const std::string& getCoronaTexture() const { return m_coronaTexture; }
    quarn::objects::Node* getModelNode() const { return m_modelNode.get(); }
    quarn::objects::Node* getCoronaNode() const { return m_coronaNode.get(); }

protected:
    Item(const std::string& itemIcon, const std::string& coronaTexture);
    // Replaces the enter handlers by these two, in this order.
    void setEnterHandlers(trigger::TriggerHandler* first, trigger::TriggerHandler* second);
    // The director's cutscene handler, answering the living player only.
    static trigger::TriggerHandler* newCutsceneHandler();

private:
    void applySettings();
    void createModel(LevelServices* stage);
    void createCorona();

    quarn::objects::NodeRefPtr m_coronaNode;
    quarn::objects::NodeRefPtr m_modelNode;
    std::string m_itemIcon;
    std::string m_coronaTexture;
    quarn::math::Vector m_initialPosition{0.0f, 0.0f, 0.0f, 1.0f};
};

using ItemRefPtr = quarn::core::RefPtr<Item>;

} // namespace quarn::pebblewick
