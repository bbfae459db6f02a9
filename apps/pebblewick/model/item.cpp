/*
 * Puts a pick-up into the level as parts that move together: a physics box, a model with a corona,
 * and a trigger volume. addToWorld makes the model and corona, createBody the box, and from then
 * on the box leads: update copies its position to the nodes and to the entity each frame.
 * Collecting is left to the enter handlers that the public constructors install. removeFromWorld
 * detaches and drops both nodes, so an item that enters a world again gets new ones.
 */
#include "apps/pebblewick/model/item.h"

#include <cmath>

#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/itemcollecthandler.h"
#include "apps/pebblewick/model/livingplayer.h"
#include "apps/pebblewick/scenario/playcutscenehandler.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/quaternion.h"
#include "quarn/physics/physicssurface.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

namespace {

constexpr float PI = 3.14159265358979f;

// The director's handler with the test that every item handler makes.
class ItemCutsceneHandler : public PlayCutsceneHandler
{
public:
    bool canTrigger(Trigger*, Entity* entity) override { return livingPlayer(entity) != nullptr; }
};

materials::DefaultMaterial* findMaterial(const char* key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<materials::DefaultMaterial>(key);
}

// Passes over null and over a node without a parent, so removeFromWorld can call it for the
// entity's node and the model node even when they are the same.
void detach(quarn::objects::Node* node)
{
    if (!node)
        return;
    if (quarn::objects::Node* parent = node->getParent())
        parent->removeChild(node);
}

} // namespace

Item::Item() : Item(std::string(), "materials.item.corona")
{
    // The cutscene first: it backs the world up while the item is still in it.
    setEnterHandlers(newCutsceneHandler(), new ItemCollectHandler("sounds.pellix.pickitem"));
}

// Installs no enter handlers: a constructor that builds on this one has to call setEnterHandlers
// itself, as the default constructor does.
Item::Item(const std::string& itemIcon, const std::string& coronaTexture)
    : m_itemIcon(itemIcon), m_coronaTexture(coronaTexture)
{
    applySettings();
}

Item::Item(const Item& other)
    : ScriptTrigger(other),
      m_itemIcon(other.m_itemIcon),
      m_coronaTexture(other.m_coronaTexture),
      m_initialPosition(other.m_initialPosition)
{
    setName(other.getName());
    applySettings();
    // New handlers are made for the copy, and setEnterHandlers first clears whatever the base
    // class copy brought along.
    setEnterHandlers(newCutsceneHandler(), new ItemCollectHandler("sounds.pellix.pickitem"));
}

Item::~Item() = default;

void Item::applySettings()
{
    setCollider(CO_BOX);
    setBodyBehavior(BO_DYNAMIC);
    setUpdateBehaviour(UB_UPDATE);
    setActivationBehaviour(AB_AUTOMATIC);
}

void Item::setEnterHandlers(trigger::TriggerHandler* first, trigger::TriggerHandler* second)
{
    clearEnterTriggerHandlers();
    addEnterTriggerHandler(first);
    addEnterTriggerHandler(second);
}

trigger::TriggerHandler* Item::newCutsceneHandler() { return new ItemCutsceneHandler; }

// ---- the world ----

void Item::addToWorld(LevelServices* stage)
{
    // The trigger's entry, without the script trigger's script handlers.
    Trigger::addToWorld(stage);
    createModel(stage);
    // The volume is 2 units wide against 0.75 for the physics box, so it reaches 0.625 beyond each
    // face of the upright box and the player can enter it without touching the box.
    setAabox(quarn::math::AxisAlignedBox(Vector(-1.0f, -1.0f, -1.0f, 1.0f), Vector(1.0f, 1.0f, 1.0f, 1.0f)));
}

void Item::createModel(LevelServices* stage)
{
    auto* icon = quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>(m_itemIcon);
    // Without an icon there is no corona either. The item still works as a box and a trigger,
    // since update tests both nodes for null.
    if (!icon)
        return;
    m_modelNode = icon->clone();
    if (materials::DefaultMaterial* hatch = findMaterial("materials.hatch"))
        materials::applyMaterial(*hatch, *m_modelNode, true);
    if (quarn::objects::Node* root = stage ? stage->getSceneRoot() : nullptr)
        root->addChild(m_modelNode.get());
    setNode(m_modelNode.get());
    createCorona();
}

void Item::createCorona()
{
    m_coronaNode = new quarn::objects::Node;
    quarn::core::RefPtr<quarn::animate::TileSheetAnimationController> controller =
        new quarn::animate::TileSheetAnimationController(2, 2);
    // Four frames on a sheet of two by two, at ten frames a second; the
    // billboard goes into the level's particle scene.
    initBillboard(*m_coronaNode, *controller, m_coronaTexture, 2.0f, 2.0f, 2, 10.0f);
}

void Item::removeFromWorld(LevelServices* stage)
{
    // The base class call may release the last outside reference, and the members are still needed
    // after it.
    const ItemRefPtr self(this);
    ScriptTrigger::removeFromWorld(stage);
    detach(getNode());
    detach(m_modelNode.get());
    detach(m_coronaNode.get());
    setNode(nullptr);
    m_modelNode = nullptr;
    m_coronaNode = nullptr;
}

void Item::createBody(quarn::physics::Space* space)
{
    if (!space)
        return;
    quarn::physics::BodyRefPtr body = space->createBody();
    body->createBoxShape(Vector(BOX_HALF_EXTENT, BOX_HALF_EXTENT, BOX_HALF_EXTENT, 0.0f));
    body->setDynamic(true);
    body->setMass(BOX_MASS);
    // So rough and damped that the box settles where it lands.
    quarn::physics::PhysicsSurfaceRefPtr surface = new quarn::physics::PhysicsSurface;
    surface->setFriction(2000000.0f);
    surface->setBounciness(0.0f);
    surface->setLinearDamping(0.5f);
    surface->setAngularDamping(0.9f);
    body->setSurface(surface.get());
    body->build();
    space->addBody(body.get());
    // The entity's position places the box only this once; afterwards update copies the other way,
    // from box to entity.
    body->setPosition(getPosition());
    setBody(body.get());
}

void Item::applyMaterial(renderer::LevelRenderPass*)
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return;
    // Goes over the hatch material that createModel put on; if the default item material is not
    // found, the hatch stays.
    if (materials::DefaultMaterial* material = findMaterial("materials.item.default"))
        materials::applyMaterial(*material, *node, true);
}

// ---- per frame ----

void Item::update(double time, double)
{
    quarn::physics::Body* body = getBody();
    // Until createBody has run with a space there is no box to follow, so model, corona and
    // position stay as they are.
    if (!body)
        return;
    Vector at = body->position();
    at.w = 1.0f;
    if (m_coronaNode)
        m_coronaNode->setTranslation(at);
    if (m_modelNode) {
        m_modelNode->setTranslation(at);
        // The model's own turn, whatever the box's tumbling.
        const float angle = float(std::fmod(time, TURN_SECONDS)) * PI;
        // At time 2.5 the remainder is 0.5 and the angle half of PI, a quarter turn. The factor PI
        // makes a full turn only because TURN_SECONDS is 2: with 4 the angle would run to 4 PI,
        // two turns in that time. Taking the remainder first also keeps the float precise when
        // time grows large.
        m_modelNode->setRotation(quarn::math::Quaternion(Vector(0.0f, 1.0f, 0.0f, 0.0f), angle));
    }
    setPosition(at);
}

} // namespace quarn::pebblewick
