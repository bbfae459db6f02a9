/*
 * Ties a corona billboard and a looping sound to the time the state is current. enter creates
 * both, update moves the corona to the actor's body, and leave stops the sound and takes the
 * corona out of the scene, so each enter needs its leave.
 */
#include "apps/pebblewick/ghorm/attackstate.h"

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/fx/billboard.h"
#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/ghorm/ghorm.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::ghorm {

AttackState::AttackState(Ghorm* ghorm) : State(ghorm, "AttackState") {}

AttackState::AttackState(const AttackState& other) : State(other) {}

AttackState::~AttackState() = default;

void AttackState::enter()
{
    m_corona = createBillboard(CORONA_TEXTURE, CORONA_SIZE, CORONA_SIZE, 2, CORONA_FRAMES_PER_SECOND);
    // The billboard's mode belongs to a controller attached to its node, so it is looked up by
    // type among them.
    for (quarn::core::Controller* controller : m_corona->getControllers())
        if (auto* billboard = dynamic_cast<BillboardController*>(controller))
            billboard->setMode(BillboardController::MODE_AXIS_Y);

    soundsystem::SoundSystem* sounds = soundsystem::SoundSystem::current();
    // Without a sound system the state runs silently; m_magicSound is then null.
    soundsystem::SoundController* sound =
        sounds ? sounds->createController(MAGIC_SOUND, soundsystem::SoundSystem::SLOT_SFX) : nullptr;
    if (sound) {
        sound->play(0.0f);
        sound->setNode(m_actor ? m_actor->getNode() : nullptr);
        sound->setLoop(-1);
    }
    m_magicSound = sound;
}

void AttackState::update(double time, double dt)
{
    State::update(time, dt);
    quarn::physics::Body* body = m_actor ? m_actor->getBody() : nullptr;
    // Without a body the corona stays where it was last put.
    if (m_corona && body)
        m_corona->setTranslation(body->position());
}

void AttackState::leave()
{
    if (m_magicSound) {
        m_magicSound->stop();
        m_magicSound = nullptr;
    }
    // m_corona keeps its reference, so the node outlives its removal and getCorona still returns
    // it until the next enter.
    if (m_corona)
        if (quarn::objects::Node* parent = m_corona->getParent())
            parent->removeChild(m_corona.get());
}

} // namespace quarn::pebblewick::ghorm
