/*
 * Keeps a floating marker near the place where it entered the world and moves the active mark,
 * shown as a corona, from one buoy to the next. addToWorld records the origin that swing and
 * pullToOrigin later measure from, so it has to run before update. Each update adds forces to the
 * physics body, then puts the corona above the node. The corona exists apart from these forces:
 * setActive makes and removes it.
 */
#include "apps/pebblewick/model/buoy.h"

#include <cmath>

#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

namespace {

// How near its origin a swinging buoy must be to go on bobbing.
constexpr float SWING_RANGE = 1.0f;
// Below this the spring's pull is not worth a force.
constexpr float PULL_THRESHOLD = 1.0f;
constexpr float PULL_STRENGTH = 60.0f;
constexpr float DAMPING = 1.5f;

} // namespace

void Buoy::addToWorld(LevelServices* stage)
{
    Statical::addToWorld(stage);
    if (quarn::objects::Node* node = getNode()) {
        const Vector at = node->translationAbsolute();
        m_originPosition = Vector(at.x, at.y, at.z, 1.0f);
        m_originRotation = node->rotationAbsolute();
    }
}

void Buoy::setRadius(float radius)
{
    // Written as a negation so that NaN is logged as well; pullToOrigin's own test turns it away
    // too.
    if (!(radius > 0.0f))
        QUARN_LOG(LOG_WARNING) << "Buoy '" << getName() << "': radius " << radius
                               << " is not above 0, it will not be pulled back to its origin" << std::endl;
    m_radius = radius;
}

// ---- the corona ----

void Buoy::setActive(bool active)
{
    if (active)
        createCorona();
    else
        removeCorona();
    m_active = active;
}

void Buoy::createCorona()
{
    // Switching an active buoy on again must not leave a second corona
    // glowing for ever under the particle scene.
    if (m_coronaNode)
        return;
    // The billboard hangs itself under the level's particle scene.
    m_coronaNode = createBillboard(m_coronaTexture, CORONA_WIDTH, CORONA_HEIGHT, CORONA_ROWS, CORONA_SPEED);
    for (quarn::core::Controller* controller : m_coronaNode->getControllers())
        if (auto* billboard = dynamic_cast<BillboardController*>(controller))
            billboard->setMode(BillboardController::MODE_AXIS_Y);
}

void Buoy::removeCorona()
{
    if (!m_coronaNode)
        return;
    // The parent is told first: clearing m_coronaNode alone would leave the node in the scene.
    if (quarn::objects::Node* parent = m_coronaNode->getParent())
        parent->removeChild(m_coronaNode.get());
    m_coronaNode = nullptr;
}

bool Buoy::activateNextBuoy()
{
    LevelServices* level = LevelServices::current();
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    if (!world)
        return false;
    // A copy: switching buoys does not change the list, but it is not ours.
    const WorldModel::EntityList buoys = world->getEntitiesOfType(IDENTIFIER);
    // Starting at -1 makes number 0 the next one when none is active; with buoy 3 active it is 4.
    // The 64 bits keep the + 1 from overflowing at the largest id.
    std::int64_t current = -1;
    for (Entity* entity : buoys) {
        auto* buoy = static_cast<Buoy*>(entity);
        if (buoy->isActive()) {
            current = buoy->getBuoyId();
            buoy->setActive(false);
            break;
        }
    }
    for (Entity* entity : buoys) {
        auto* buoy = static_cast<Buoy*>(entity);
        if (buoy->getBuoyId() == current + 1) {
            buoy->setActive(true);
            return true;
        }
    }
    return false;
}

// ---- per frame ----

void Buoy::update(double time, double)
{
    if (getNode() && m_swinging)
        swing(time);
    if (getBody() && m_returnToOrigin)
        pullToOrigin();
    if (getNode() && m_coronaNode) {
        const Vector at = getNode()->translationAbsolute();
        // The corona is not a child of the buoy's node, so its place must be copied every frame.
        m_coronaNode->setTranslationXYZ(at.x, at.y + CORONA_HEIGHT_ABOVE, at.z);
    }
}

void Buoy::swing(double time)
{
    quarn::physics::Body* body = getBody();
    if (!body)
        return;
    if ((body->position() - m_originPosition).length() > SWING_RANGE)
        return;
    const float mass = body->getMass();
    // Scaling by mass gives each buoy the same acceleration, between -2 and 2: at mass 3 the force
    // peaks at 6.
    body->addForce(Vector(0.0f, float(std::sin(time)) * 2.0f * mass, 0.0f));
}

void Buoy::pullToOrigin()
{
    // Not checked for null here, as update calls this only with a body.
    quarn::physics::Body* body = getBody();
    const float mass = body->getMass();
    quarn::physics::Space* space = body->getSpace();
    if (!space && getWorldModel())
        space = getWorldModel()->getPhysicsSpace();
    // Cancels gravity, so the spring need not carry the weight.
    if (space)
        body->addForce(space->getGravity() * -mass);
    const Vector spring = (m_originPosition - body->position()) * (2.0f * mass);
    // The threshold applies to the mass-scaled vector: at mass 1 the pull starts beyond 0.5 units.
    // Two units away, with radius 20, the force is 4 * 60 / 20 = 12.
    if (spring.length() > PULL_THRESHOLD && m_radius > 0.0f)
        body->addForce(spring * (PULL_STRENGTH / m_radius));
    // Applied inside the threshold too, so that drift dies down where the spring is silent.
    body->addForce(body->linearVelocity() * (-DAMPING * mass));
    body->setOrientation(m_originRotation);
}

} // namespace quarn::pebblewick
