/*
 * Builds the drivable buggy's body when it enters a Bullet space. The start pose is just stored by
 * the constructors and setters; createBody turns it into a node with a scaled model, a vehicle
 * tuned by script and the controller that links the two. Each call builds these anew, so a pose
 * set later waits for the next call.
 */
#include "apps/pebblewick/actor/buggy.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <stdexcept>
#include <string>

#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/logic/script.h"
#include "quarn/modules/bullet/bulletconvert.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

namespace {

// Unlit shadow casters, the whole tree.
void prepareModel(quarn::objects::Node& node)
{
    // getOrCreateLightState gives a shader without a light state one of its own, so that lighting
    // can be switched off there too.
    if (quarn::objects::Visual* visual = node.getVisual())
        if (quarn::graphics::Shader* shader = visual->shader())
            if (quarn::graphics::LightState* light = shader->getOrCreateLightState())
                if (light->isEnabled())
                    light->setEnabled(false);
    node.setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    for (const auto& child : node.getChildren())
        prepareModel(*child);
}

} // namespace

Buggy::Buggy() : Buggy(quarn::math::Quaternion::IDENTITY, quarn::math::Vector(0.0f, 0.0f, 0.0f)) {}

Buggy::Buggy(const quarn::math::Quaternion& orientation, const quarn::math::Vector& position)
    : Entity(AB_NEVER, RB_RESET, BO_DYNAMIC), m_orientation(orientation)
{
    setPosition(position);
}

void Buggy::setPosition(const quarn::math::Vector& position)
{
    m_position = position;
    // The position is a point, so w is forced to 1 whatever the caller passed.
    m_position.w = 1.0f;
}

// The vehicle and its controller stay null in the copy; sharing them would tie two buggies to one
// body.
Buggy::Buggy(const Buggy& other) : Entity(other), m_position(other.m_position), m_orientation(other.m_orientation) {}

Buggy::~Buggy()
{
    // The controller was built on the vehicle, so it is let go first.
    m_vehicleController = nullptr;
    m_vehicle = nullptr;
}

void Buggy::createBody(quarn::physics::Space* space)
{
    // The space and the model are checked before any member changes, so either throw leaves the
    // buggy as it was.
    auto* bulletSpace = dynamic_cast<quarn::bullet::BulletSpace*>(space);
    if (!bulletSpace)
        throw std::runtime_error("Buggy: a vehicle needs a Bullet space");
    auto* source = quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>(MODEL);
    if (!source)
        throw std::runtime_error(std::string("Buggy: no model resource '") + MODEL + "'");

    const quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    // The resource is shared by every buggy and its restores: each one
    // scales and hangs its own copy.
    const quarn::objects::NodeRefPtr model(source->clone());
    // The scale sits on the child, apart from the outer node that the controller drives: a model
    // 200 units long becomes 2.
    model->setScale(quarn::math::Vector(0.01f, 0.01f, 0.01f, 1.0f));
    prepareModel(*model);
    node->addChild(model.get());
    setNode(node.get());

    const quarn::core::RefPtr<quarn::bullet::BulletVehicle> vehicle = new quarn::bullet::BulletVehicle(bulletSpace);
    const quarn::logic::ScriptRefPtr script(quarn::logic::Script::loadFromFile(TUNING_SCRIPT));
    // The script gets the vehicle as its one argument and runs before the controller is built and
    // the start pose is set.
    script->call("setSettings", {quarn::reflect::Value(vehicle.get())});
    m_vehicle = vehicle;
    m_vehicleController = new quarn::bullet::BulletVehicleController(bulletSpace, m_vehicle.get());
    m_vehicle->setOrientation(m_orientation);
    // The engine's vehicle keeps its chassis out of the body kinds that
    // setOrientation turns: the start rotation goes onto the chassis here,
    // or every buggy would start facing +z.
    if (btRigidBody* chassis = m_vehicle->rigidBody())
        chassis->getWorldTransform().setRotation(quarn::bullet::toBullet(m_orientation));
    m_vehicle->setPosition(m_position);
    node->addController(m_vehicleController.get());
    // Handed to the entity last, when the vehicle is tuned, posed and has its controller.
    setBody(m_vehicle.get());
}

} // namespace quarn::pebblewick
