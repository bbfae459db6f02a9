/*
 * Turns an actor's name into a scene node and projects a point near that node through the current
 * stage's camera, which gives the pixel positions for speech bubbles. Node lookups go through one
 * shared set of function pointers filled by setWorld; a hook that is still null makes its lookup
 * find nothing. Both screenPosition and bubblePosition build on projectAnchor, which takes its
 * point from worldPosition and so from getNode. Nodes and camera are not cached here, so every
 * call looks them up afresh.
 */
#include "apps/pebblewick/scenario/scenarioactor.h"

#include <cmath>

#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

namespace {

using quarn::math::Vector;

ScenarioActor::World& world()
{
    // Built on first use, so setWorld may run during static initialisation without depending on
    // the order of other files.
    static ScenarioActor::World hooks;
    return hooks;
}

quarn::objects::Camera* stageCamera()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    return stage ? stage->getCamera() : nullptr;
}

} // namespace

void ScenarioActor::setWorld(const World& hooks)
{
    world() = hooks;
}

ScenarioActor::ScenarioActor(const std::string& name, WorldModel* worldModel, const Vector& offset)
    : m_name(name), m_worldModel(worldModel), m_offset(offset)
{
}

const char* ScenarioActor::emotionWord(int emotion)
{
    static const char* const words[] = {"arrogant", "excited", "fear",   "furious",
                                        "happy",    "normal",  "pain",   "question"};
    // The table order must match the Emotion enum, and the range check keeps the index inside it:
    // 2 gives "fear", while -1 or 8 gives "normal".
    return emotion >= ARROGANT && emotion <= QUESTION ? words[emotion] : "normal";
}

quarn::objects::Node* ScenarioActor::findNode() const
{
    const World& hooks = world();
    if (!m_worldModel)
        return nullptr;
    auto player = [&]() { return hooks.playerNode ? hooks.playerNode(m_worldModel) : nullptr; };
    auto entity = [&](const std::string& name) {
        return hooks.entityNode ? hooks.entityNode(m_worldModel, name) : nullptr;
    };
    if (m_name == "pellix")
        return player();
    if (m_name == "radio") {
        // The radio rides in the rucksack: on the player once it is carried,
        // at the rucksack lying in the world before.
        if (hooks.playerHasRucksack && hooks.playerHasRucksack(m_worldModel))
            return player();
        // With no rucksack entity in the world the lookup falls through to the player, so the
        // radio still has somewhere to speak from.
        if (quarn::objects::Node* rucksack = entity("rucksack"))
            return rucksack;
        return player();
    }
    if (m_name == "ghorm")
        return hooks.ghormNode ? hooks.ghormNode(m_worldModel) : nullptr;
    // Any other speaker ("robot", "dottie", what scripts register) is the
    // world's entity of its name.
    return entity(m_name);
}

void ScenarioActor::warnNoNode() const
{
    QUARN_LOG(LOG_WARNING) << "Actor \"" << m_name << "\" has no node" << std::endl;
}

quarn::objects::Node* ScenarioActor::getNode() const
{
    quarn::objects::Node* node = findNode();
    if (!node)
        warnNoNode();
    return node;
}

Vector ScenarioActor::worldPosition() const
{
    quarn::objects::Node* node = getNode();
    if (!node)
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    // The w of 1 makes the offset a point, so the node's translation applies to it as well as its
    // rotation.
    Vector at = node->matrixAbsolute().multiply44(Vector(m_offset.x, m_offset.y, m_offset.z, 1.0f));
    at.w = 1.0f;
    return at;
}

bool ScenarioActor::projectAnchor(float& width, float& height, float& sx, float& sy) const
{
    if (!quarn::graphics::Display::displayCreated())
        return false;
    const quarn::graphics::Display& display = quarn::graphics::Display::instance();
    // The size is written before the camera check, so a caller has the real height even when this
    // returns false for want of a camera; bubblePosition then still spaces its bubble around the
    // screen centre.
    width = static_cast<float>(display.width());
    height = static_cast<float>(display.height());
    quarn::objects::Camera* camera = stageCamera();
    if (!camera)
        return false;
    const quarn::math::Matrix& view = camera->viewMatrix();
    const quarn::math::Matrix& projection = camera->projectionMatrix();
    const Vector p = worldPosition();
    const Vector clip = projection.multiply44(view.multiply44(p));
    // Keeps the division finite when clip.w is 0 or nearly so.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1 to 1 onto 0 to 1 with y flipped: a clip.x / w of 0.5 gives 0.75, a clip.y / w of 0.5
    // gives 0.25.
    sx = 0.5f * (clip.x / w + 1.0f);
    sy = 0.5f * (1.0f - clip.y / w);

    const quarn::math::Matrix& placed = camera->matrixAbsolute();
    const Vector backward = placed.directionVector();
    const Vector eye = camera->translationAbsolute();
    const Vector toCamera(eye.x - p.x, eye.y - p.y, eye.z - p.z, 0.0f);
    // An angle above a right angle between the camera's backward axis and the
    // way to the camera: the anchor lies behind it, and its projection came
    // out mirrored through the centre.
    if (backward.x * toCamera.x + backward.y * toCamera.y + backward.z * toCamera.z < 0.0f) {
        sx = sx > 0.0f ? -1.0f : 1.0f;
        sy = sy > 0.0f ? -1.0f : 1.0f;
    }
    return true;
}

Vector ScenarioActor::screenPosition() const
{
    float width = 0.0f, height = 0.0f, sx = 0.5f, sy = 0.5f;
    if (!projectAnchor(width, height, sx, sy))
        return Vector(0.0f, 0.0f, 0.0f, 1.0f);
    return Vector((sx - 0.5f) * width, 0.5f * height - sy * height, 0.0f, 1.0f);
}

Vector ScenarioActor::bubblePosition(int location, float spacing) const
{
    float width = 0.0f, height = 0.0f, sx = 0.5f, sy = 0.5f;
    Vector at(0.0f, 0.0f, 0.0f, 1.0f);
    if (projectAnchor(width, height, sx, sy))
        at = Vector((sx - 0.5f) * width, 0.5f * height - sy * height, 0.0f, 1.0f);
    // A height of 720 and a spacing of 0.5 give 96 pixels. Location 1 then moves the bubble 96
    // right and 96 up, so the corners lie about 1.41 times as far out as the sides. Without a
    // display the height stays 0 and so does the step.
    const float r = spacing * height * 0.8f * 0.33333334f;
    // Locations run clockwise from the top: x and y steps for each.
    static const int steps[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // An unknown location leaves the bubble on the anchor itself.
    if (location >= 0 && location < 8) {
        at.x += static_cast<float>(steps[location][0]) * r;
        at.y += static_cast<float>(steps[location][1]) * r;
    }
    return at;
}

quarn::graphics::Texture* ScenarioActor::emotionTexture() const
{
    const std::string key = "textures.actors." + m_name + "_" + emotionWord(m_emotion);
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

} // namespace quarn::pebblewick
