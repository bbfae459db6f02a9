/*
 * Swaps parts of the running level for the length of a look-around mode and puts them back
 * afterwards. enter() saves the render pass's renderer and the stage's time factor before
 * replacing them, and leave() restores both, so the two calls must come in pairs: a second enter()
 * would save the state's own values. While the mode runs, the input strategy gathers yaw and
 * pitch, and the camera strategy reads them through a plain pointer to build its view.
 */
#include "apps/pebblewick/pellix/duzovevezustate.h"

#include <algorithm>

#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/math/quaternion.h"

namespace quarn::pebblewick::pellix::duzovevezustate {

using quarn::math::Quaternion;
using quarn::math::Vector;

DuzovevEzuState::DuzovevEzuState(Actor* owner, LevelServices* stage)
    : PellixState(owner, "DuzovevEzuState"), m_stage(stage), m_renderer(new quarn::render::Renderer)
{
    auto* input = new DuzovevEzuInputStrategy;
    setInputStrategy(input);
    // The camera keeps this very input object. Installing another input strategy later would leave
    // the camera with the old pointer.
    setCameraStrategy(new DuzovevEzuCameraStrategy(this, input));
    setAnimationStrategy(new strategies::AnimationStrategy(this));
}

DuzovevEzuState::~DuzovevEzuState() = default;

DuzovevEzuInputStrategy* DuzovevEzuState::getLookStrategy() const
{
    // The cast is unchecked and relies on the constructor having installed this type.
    return static_cast<DuzovevEzuInputStrategy*>(m_inputStrategy.get());
}

void DuzovevEzuState::enter()
{
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    const float height = registry.getFloatValue("duzovevezu.cameraHeight");
    const float distance = registry.getFloatValue("duzovevezu.cameraDistance");
    static_cast<DuzovevEzuCameraStrategy*>(m_cameraStrategy.get())
        ->setOffset(Vector(0.0f, height, -distance, 1.0f));
    getLookStrategy()->setInvert(registry.getBoolValue("input.invertMouse"));
    getLookStrategy()->setSkipNextLook(true);

    if (renderer::LevelRenderPass* pass = m_stage ? m_stage->getStageRenderPass() : nullptr) {
        // Held by reference until leave(), so the level's renderer survives while the pass uses
        // another.
        m_savedRenderer = pass->getRenderer();
        pass->setRenderer(m_renderer.get());
    }

    Pellix* player = getPellix();
    quarn::objects::Node* node = player ? player->getNode() : nullptr;
    playSoundOnNode(node, "sounds.pellix.duzovevezu.start");
    m_ambientSound = playSoundOnNode(node, "sounds.pellix.duzovevezu.ambient");
    // The ambience lasts as long as the mode, however long the sound is.
    if (m_ambientSound)
        m_ambientSound->setLoop(-1);

    if (PellixCharacterController* character = player ? player->getPellixCharacterController() : nullptr) {
        character->setRun(0.0f);
        character->setStrafe(0.0f);
    }
    // A level that is not a Stage has no time factor to change; leave() makes the same cast and
    // skips it too.
    if (auto* stage = dynamic_cast<Stage*>(m_stage)) {
        m_savedTimeFactor = stage->getTimeFactor();
        stage->setTimeFactor(TIME_FACTOR);
    }
}

void DuzovevEzuState::leave()
{
    if (renderer::LevelRenderPass* pass = m_stage ? m_stage->getStageRenderPass() : nullptr)
        pass->setRenderer(m_savedRenderer.get());
    m_savedRenderer = nullptr;
    if (auto* stage = dynamic_cast<Stage*>(m_stage))
        stage->setTimeFactor(m_savedTimeFactor);
    if (m_ambientSound) {
        m_ambientSound->stop();
        m_ambientSound = nullptr;
    }
    Pellix* player = getPellix();
    playSoundOnNode(player ? player->getNode() : nullptr, "sounds.pellix.duzovevezu.stop");
}

// Adds the scaled input to the angles and clamps them. LOOK_SCALE is about 100, so with a
// sensitivity of 0.001 an x of 1 turns the yaw by 0.1, and an x of 3 stops at the limit of 0.2.
void DuzovevEzuInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool invert, int device)
{
    // Stored before the skip, so even a dropped look records the device.
    m_device = device;
    if (m_skipNextLook) {
        m_skipNextLook = false;
        return;
    }
    const float s = sensitivity * LOOK_SCALE;
    m_yaw = std::clamp(m_yaw + x * s, -m_limit, m_limit);
    float v = invert ? -y : y;
    // The argument and the setting cancel out: when both ask for inversion, y keeps its sign.
    if (m_invert)
        v = -v;
    m_pitch = std::clamp(m_pitch - v * s, -m_limit, m_limit);
}

void DuzovevEzuCameraStrategy::update(double, double)
{
    const Pellix* player = m_owner ? m_owner->getPellix() : nullptr;
    const quarn::objects::Node* node = player ? player->getNode() : nullptr;
    const Quaternion n = node ? node->getRotation() : Quaternion();
    const Quaternion yaw(Vector(0.0f, 1.0f, 0.0f), m_input ? m_input->getYaw() : 0.0f);
    const Quaternion pitch(Vector(1.0f, 0.0f, 0.0f), m_input ? m_input->getPitch() : 0.0f);
    const Quaternion view = pitch * yaw * n;
    const Vector direction = view.rotate(Vector(0.0f, 0.0f, 1.0f));
    // The eye follows the character's rotation alone, without yaw or pitch. Looking around
    // therefore turns the view on the spot instead of swinging the eye round the player.
    m_eye = point(n.rotate(Vector(m_offset.x, m_offset.y, m_offset.z)));
    m_pivot = point(m_eye + direction);
    m_direction = point(direction);
}

} // namespace quarn::pebblewick::pellix::duzovevezustate
