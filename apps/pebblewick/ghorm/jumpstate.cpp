/*
 * Carries the antagonist along a precomputed arc to a numbered portal. On entry the character
 * stops driving the body, and startJump computes the flight time, samples the arc into m_path and
 * makes the ribbon and the start sound. Each update then places character, body and node at the
 * point for m_time, until land hands control back and sets off the effects. m_time and m_duration
 * steer all of it, and three flags make the landing animation, the landing and the end sound
 * happen once each. Leaving the state ends flying however far the jump got.
 */
#include "apps/pebblewick/ghorm/jumpstate.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/fx/particlesystemnode.h"
#include "apps/pebblewick/fx/typo.h"
#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"
#include "apps/pebblewick/ghorm/ghormportal.h"
#include "apps/pebblewick/ghorm/jumptailcontroller.h"
#include "apps/pebblewick/ghorm/jumptailvisual.h"
#include "apps/pebblewick/materials/scriptmaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/logic/controllers/timetriggeredactioncontroller.h"
#include "quarn/logic/removenodeaction.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::ghorm {

using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

namespace {

constexpr const char* START_SOUND = "sounds.ghorm.jumpstart";
constexpr const char* END_SOUND = "sounds.ghorm.jumpend";
constexpr float SOUND_REFERENCE_DISTANCE = 1000.0f;
constexpr const char* TAIL_MATERIAL = "materials.ghormtail";
// Seconds before the end of the flight at which the landing animation starts, on top of the
// current frame's dt.
constexpr double LANDING_LEAD = 0.05;
constexpr double END_SOUND_LEAD = 1.0;
constexpr float LAST_TIME_MINIMUM = 1e-5f;

// The node leaves its parent that many seconds from now.
void removeLater(Node& node, double delay)
{
    node.addController(new quarn::logic::controllers::TimeTriggeredActionController(
        new quarn::logic::RemoveNodeAction(&node), delay));
}

Vector point3(const float* values)
{
    return Vector(values[0], values[1], values[2]);
}

void addPoint(quarn::math::Spline& path, float time, const Vector& p)
{
    const float values[3] = {p.x, p.y, p.z};
    path.addControlPoint(time, values);
}

void setSoundLook(soundsystem::SoundController& sound)
{
    sound.setVolume(1.0f);
    sound.setReferenceDistance(SOUND_REFERENCE_DISTANCE);
    sound.setLoop(1);
}

} // namespace

// Only the number is kept. The portal is looked up when the jump starts and again on landing, so
// no pointer to it is held during the flight.
JumpState::JumpState(Ghorm* ghorm, std::int32_t portal) : State(ghorm, "JumpState"), m_portal(portal) {}

// Half the square root of the distance, kept within 1 to 3 seconds: distance 16 gives 2 s,
// distance 1 would give 0.5 s and is raised to 1 s, distance 100 would give 5 s and is cut to 3 s.
// The limits take effect below 4 and above 36.
double JumpState::flightTime(float distance)
{
    return std::clamp(0.5 * std::sqrt(double(distance)), MINIMUM_DURATION, MAXIMUM_DURATION);
}

void JumpState::setFlying(bool flying)
{
    ActorCharacterController* character = m_actor ? m_actor->getCharacterController() : nullptr;
    if (character) {
        // The character stops driving the body but goes on being evaluated,
        // so its own step neither pulls the body back nor gathers speed
        // under gravity during the flight.
        character->setDriving(!flying);
        // When flying ends, the character takes over the body's position, so it does not go on
        // from an older one of its own.
        if (!flying)
            character->syncPositionFromBody();
    }
    if (quarn::physics::Body* body = m_actor ? m_actor->getBody() : nullptr)
        body->setContactResponseDisabled(flying);
}

void JumpState::enter()
{
    setFlying(true);
    auto* ghorm = static_cast<Ghorm*>(m_actor);
    if (GhormAnimationController* animation = ghorm ? ghorm->getGhormAnimationController() : nullptr) {
        animation->playJumpStart();
        animation->playIdle();
    }
    if (!startJump())
        // Without a flight nothing carries the body, which passes through
        // the ground: the character goes on holding it where it stands.
        if (ActorCharacterController* character = m_actor ? m_actor->getCharacterController() : nullptr)
            character->setDriving(true);
}

// The early returns come before any field is changed. m_duration then keeps its default of 2 s and
// m_path stays empty, so the state still runs for that time without moving the actor.
bool JumpState::startJump()
{
    GhormPortal* portal = GhormPortal::findPortal(m_actor ? m_actor->getWorldModel() : nullptr, m_portal);
    quarn::physics::Body* body = m_actor ? m_actor->getBody() : nullptr;
    if (!portal || !body)
        return false;
    const Vector p = portal->getPosition();
    const Vector s = body->position();
    const Vector d(p.x - s.x, p.y - s.y, p.z - s.z);
    const float distance = d.length();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(distance > MINIMUM_DISTANCE))
        return false;

    const double duration = flightTime(distance);
    m_duration = duration;
    const float T = float(duration);
    quarn::physics::Space* space = body->getSpace();
    // The arc follows the gravity of the body's own space; the constant serves a body that is in
    // none. With that constant, a level jump of T = 2 s launches upwards at 9.81 * 4 * 0.5 / 2 =
    // 9.81.
    const Vector g = space ? space->getGravity() : Vector(0.0f, -9.81f, 0.0f);
    // The launch velocity of a free fall from s that meets p after T.
    Vector v((p.x - g.x * T * T * 0.5f - s.x) / T, (p.y - g.y * T * T * 0.5f - s.y) / T,
             (p.z - g.z * T * T * 0.5f - s.z) / T);

    m_path = quarn::math::Spline(3);
    // PATH_POINTS steps make up T, but the points start at time 0, so the last one lies at 29/30
    // of T. For T = 2 s that is about 1.93 s, and the actor then rests on the portal until the
    // flight time is over.
    const float h = T / float(PATH_POINTS);
    Vector x = s;
    for (int i = 0; i < PATH_POINTS; ++i) {
        // The steps below only approximate the fall, so the last point is set to the portal itself
        // and the error cannot make the jump miss.
        addPoint(m_path, float(i) * h, i == PATH_POINTS - 1 ? p : x);
        v = Vector(v.x + g.x * h, v.y + g.y * h, v.z + g.z * h);
        x = Vector(x.x + v.x * h, x.y + v.y * h, x.z + v.z * h);
    }

    // The ribbon is built from m_path and timed by m_duration, so both must be final here.
    createTail();

    soundsystem::SoundSystem* sounds = soundsystem::SoundSystem::current();
    if (soundsystem::SoundController* sound =
            sounds ? sounds->createController(START_SOUND, soundsystem::SoundSystem::SLOT_SFX) : nullptr) {
        sound->play(0.0f);
        sound->setNode(m_actor->getNode());
        setSoundLook(*sound);
    }
    return true;
}

void JumpState::createTail()
{
    m_tailNode = new Node;
    m_tailNode->setName("ghormjumptail");
    quarn::core::RefPtr<JumpTailVisual> visual = new JumpTailVisual(m_path, m_tailWidth);
    m_tailNode->setVisual(visual.get());
    LevelServices* level = LevelServices::current();
    if (Node* scene = level ? level->getLevelScene() : nullptr)
        scene->addChild(m_tailNode.get());

    auto* source =
        quarn::assets::ResourceManager::instance().getResourceAs<materials::ScriptMaterial>(TAIL_MATERIAL);
    if (source) {
        // The material is cloned because it is tied to this ribbon's node; the shared resource
        // stays as it is.
        quarn::core::RefPtr<materials::ScriptMaterial> material = source->clone();
        material->setNode(m_tailNode.get());
        material->markChanged();
        visual->setMaterial(material.get());
        quarn::graphics::Shader* shader = material->shader();
        quarn::graphics::ShaderProgramState* program = shader ? shader->getShaderProgramState() : nullptr;
        quarn::graphics::Uniform* uniform = nullptr;
        if (program) {
            // The uniform may belong to either shader stage; the vertex stage is asked first.
            uniform = program->getVertexUniformByName(JumpTailController::UNIFORM);
            if (!uniform)
                uniform = program->getFragmentUniformByName(JumpTailController::UNIFORM);
        }
        visual->addController(new JumpTailController(
            dynamic_cast<quarn::graphics::uniforms::VectorUniform*>(uniform), m_duration));
    }
    // The delay counts from the start of the jump: a 2 s flight removes the ribbon after 4 s.
    removeLater(*m_tailNode, m_duration + TAIL_AFTERGLOW);
}

void JumpState::update(double time, double dt)
{
    State::update(time, dt);
    auto* ghorm = static_cast<Ghorm*>(m_actor);
    // With a duration of 2 s and a dt of 0.02, the landing animation starts once m_time is above
    // 1.93 and land runs once it is above 1.98.
    if (m_duration < m_time + dt + LANDING_LEAD && !m_landingAnimationPlayed) {
        if (GhormAnimationController* animation = ghorm ? ghorm->getGhormAnimationController() : nullptr)
            animation->playLanding();
        m_landingAnimationPlayed = true;
    }
    // This tests the value m_time will have at the end of this call, the same one isFinished
    // compares, so land has run before the state reports itself finished.
    if (m_duration < m_time + dt && !m_landed) {
        land();
    } else if (m_time < m_duration) {
        const auto& points = m_path.getControlPoints();
        // An empty path means there is no flight, and the actor is left where it is.
        if (!points.empty() && points.back().time > LAST_TIME_MINIMUM) {
            // m_time runs on past the last control point, so it is clamped to the path's range.
            const float t = std::clamp(float(m_time), 0.0f, points.back().time);
            const Vector x = point3(m_path.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC));
            // Character, body and node are all set to the same point. The velocity is cleared
            // every frame so that none builds up during the flight and carries on after it.
            if (ActorCharacterController* character = m_actor->getCharacterController())
                character->warp(x);
            if (quarn::physics::Body* body = m_actor->getBody())
                body->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
            if (Node* node = m_actor->getNode())
                node->setTranslation(x);
        }
    }
    if (m_duration - m_time < END_SOUND_LEAD && !m_jumpEndSoundPlayed) {
        if (soundsystem::SoundController* sound =
                playSoundOnNode(m_actor ? m_actor->getNode() : nullptr, END_SOUND))
            setSoundLook(*sound);
        m_jumpEndSoundPlayed = true;
    }
    // Advanced last, so everything above sees the time at the start of the frame and the first
    // frame is flown at 0.
    m_time += dt;
}

void JumpState::land()
{
    if (m_heldSound) {
        m_heldSound->stop();
        m_heldSound = nullptr;
    }
    m_landed = true;
    WorldModel* world = m_actor ? m_actor->getWorldModel() : nullptr;
    GhormPortal* portal = GhormPortal::findPortal(world, m_portal);
    // If the portal has left the world, the actor stays where the flight put it and leave turns
    // flying off.
    if (!portal)
        return;
    setFlying(false);
    if (quarn::physics::Body* body = m_actor->getBody())
        body->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
    // The position is read afresh, so a portal that moved during the flight is still landed on
    // exactly.
    const Vector at = portal->getPosition();
    if (ActorCharacterController* character = m_actor->getCharacterController())
        character->warp(at);

    // The shake, the rumble and all visual effects depend on the player; without one the landing
    // ends here.
    auto* player = world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
    if (!player)
        return;
    if (CameraShakeController* shake = player->getCameraShakeController())
        shake->setAmplitude(LANDING_SHAKE);
    if (pellix::controllers::InputController* input = player->getInputController())
        input->rumble(LANDING_SHAKE);
    landingEffects(at);
}

// Stores the new system in the caller's member through the reference. The node can be null, and is
// then neither placed nor timed for removal.
NodeRefPtr JumpState::particleEffect(const char* script, const char* texture,
                                     quarn::physics::particlesystem::ParticleSystemRefPtr& system,
                                     const Vector& at)
{
    system = new quarn::physics::particlesystem::ParticleSystem;
    auto* image = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(texture);
    NodeRefPtr node = createParticleSystemNode(system.get(), script, image);
    if (node) {
        node->setTranslation(at);
        removeLater(*node, EFFECT_LIFETIME);
    }
    return node;
}

// Called only from land, once the actor, its world and the player are known to exist; the world is
// used here without a further check.
void JumpState::landingEffects(const Vector& at)
{
    m_dustNode = particleEffect("scripts.particles.ghormjumpimpactdust", "textures.particles.impactdust",
                                m_dustSystem, at);
    m_stoneNode = particleEffect("scripts.particles.ghormjumpimpactstone", "textures.particles.smallstone",
                                 m_stoneSystem, at);

    m_landingFlash = createBillboard("textures.ghormlanding", 10.0f, 10.0f, 2, 12.0f);
    for (quarn::core::Controller* controller : m_landingFlash->getControllers())
        if (auto* billboard = dynamic_cast<BillboardController*>(controller))
            billboard->setMode(BillboardController::MODE_AXIS_Y);
    m_landingFlash->setTranslationXYZ(at.x, at.y + 3.0f, at.z);
    removeLater(*m_landingFlash, FLASH_LIFETIME);

    // The word is given the camera's position and the landing point, so it is left out when the
    // player has no camera.
    auto* player = dynamic_cast<pellix::Pellix*>(m_actor->getWorldModel()->getPellix());
    if (quarn::objects::Camera* camera = player ? player->getCamera() : nullptr)
        showTypo("typo.smush", "materials.typo.black", camera->translationAbsolute(), at, *camera);
}

// Needed for a state replaced in mid-flight and for a landing without a portal; after a normal
// landing it repeats what land has done.
void JumpState::leave()
{
    setFlying(false);
}

} // namespace quarn::pebblewick::ghorm
