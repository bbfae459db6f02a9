/*
 * Places the level camera each frame on the boom between a pivot and an eye, which the player
 * state's camera strategy gives relative to the player. evaluate runs the steps in order: spring
 * and line of sight set the boom length, the camera moves, its near plane is fitted, then the
 * attached controller, the fade pass and the console read-out follow. m_cameraOffset and
 * m_springVelocity carry the spring from frame to frame, and applyZoom presets the offset. Without
 * a strategy, a level or a physics space the steps that need it are skipped or use a neutral
 * result.
 */
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/math/orientedbox.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/body.h"
#include "quarn/physics/rayintersector.h"
#include "quarn/render/renderpass.h"
#include "quarn/visuals/text.h"

namespace quarn::pebblewick::pellix::controllers {

using quarn::math::Vector;

namespace {

const Vector UP(0.0f, 1.0f, 0.0f, 1.0f);
// Below this a boom or a view direction has no direction to speak of.
constexpr float DEGENERATE_LENGTH = 1e-6f;
// Compared with a squared length: for a view direction of length 1 the limit is a sine of about
// 0.0032, or 0.18 degrees off the vertical.
constexpr float MIN_SIDEWAYS = 1e-5f;
constexpr float RIGHT_ANGLE = 1.5707964f;

// Sets w back to 1 after vector arithmetic, so that the result can serve as a position.
Vector point(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

LevelServices* currentLevel() { return LevelServices::current(); }

} // namespace

CameraController::CameraController(Actor* owner)
    : m_owner(owner), m_distance(&quarn::core::Statistics::instance().getStat("camera", "distance"))
{
}

// The copy shares the owner, the statistic and the console line, but starts without attached
// controller or sound, with the spring at rest and a zero offset. It learns the camera's near
// plane afresh.
CameraController::CameraController(const CameraController& other)
    : quarn::core::Controller(other), m_owner(other.m_owner), m_distance(other.m_distance),
      m_readoutConsole(other.m_readoutConsole), m_readout(other.m_readout)
{
}

CameraController::~CameraController()
{
    if (m_sound)
        m_sound->stop();
}

void CameraController::setSound(soundsystem::SoundController* sound)
{
    // Setting the same sound again leaves it running; another one, or null, stops the old. The new
    // sound is not started here.
    if (m_sound && m_sound.get() != sound)
        m_sound->stop();
    m_sound = sound;
}

// Looked up anew on each call, so a change of player state takes effect at the next evaluate. Null
// when there is no owner or its state is not a PellixState.
strategies::CameraStrategy* CameraController::cameraStrategy() const
{
    auto* state = m_owner ? dynamic_cast<PellixState*>(m_owner->getCurrentState()) : nullptr;
    return state ? state->getCameraStrategy() : nullptr;
}

Vector CameraController::playerPosition() const
{
    if (m_owner && m_owner->getCharacterController())
        return point(m_owner->getCharacterController()->getPosition());
    if (m_owner && m_owner->getNode())
        return point(m_owner->getNode()->translationAbsolute());
    return Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// The character controller's body comes first, as playerPosition also prefers that controller; the
// actor's own body is the fallback. Sight tests and the read-out use the result to leave the
// player out.
quarn::physics::Body* CameraController::playerBody() const
{
    if (!m_owner)
        return nullptr;
    if (ActorCharacterController* character = m_owner->getCharacterController())
        if (character->getBody())
            return character->getBody();
    return m_owner->getBody();
}

void CameraController::applyZoom()
{
    strategies::CameraStrategy* strategy = cameraStrategy();
    if (!strategy)
        return;
    // A zero time step asks the strategy for its present values without letting time pass.
    strategy->update(0.0, 0.0);
    const float zoom = strategy->getZoom();
    // Same blend as in evaluate: zoom 0 is the pivot, 1 the eye. The camera node itself is not
    // moved; the next evaluate measures its spring from this offset.
    m_cameraOffset = point(strategy->getPivot() * (1.0f - zoom) + strategy->getEye() * zoom);
}

float CameraController::lineOfSight(const Vector& from, const Vector& to) const
{
    LevelServices* level = currentLevel();
    quarn::physics::Space* space = level ? level->getPhysicsSpace() : nullptr;
    if (!space)
        return 1.0f;
    LineOfSightCallback callback(playerBody());
    const quarn::math::Quaternion identity(0.0f, 0.0f, 0.0f, 1.0f);
    space->sphereSweepTest(callback, from, identity, to, identity, SIGHT_RADIUS);
    // The hit distance is taken as a fraction of the sweep, not as a length: 0.5 on a boom of 4
    // leaves 2 for the camera.
    return callback.results().empty() ? 1.0f : callback.results().front().distance;
}

void CameraController::evaluate(double time, double dt)
{
    auto* camera = dynamic_cast<quarn::objects::Camera*>(getControllable());
    strategies::CameraStrategy* strategy = cameraStrategy();
    if (camera && strategy) {
        const Vector player = playerPosition();
        strategy->update(time, dt);
        const float zoom = std::clamp(strategy->getZoom(), 0.0f, 1.0f);
        const Vector pivot = point(strategy->getPivot());
        const Vector eye = point(strategy->getEye());
        const float boom = (eye - pivot).length();
        const bool lookAt = (strategy->getMode() & strategies::CameraStrategy::MODE_LOOK_AT) != 0;
        // A boom without length or a view without direction gives no camera
        // to place: the last one stays rather than turning into NaN.
        const bool placeable = std::isfinite(boom) && boom > DEGENERATE_LENGTH &&
                               (lookAt || strategy->getDirection().length() > DEGENERATE_LENGTH);
        if (placeable) {
            const float current = (m_cameraOffset - pivot).length();
            // Positive when the camera is farther out than the zoom asks. With an offset 3 from
            // the pivot, boom 4 and zoom 1 the stretch is -1; from rest, a dt of 0.1 gives a
            // velocity of 0.625 and a length of 3.0625.
            const float stretch = current - zoom * boom;
            m_springVelocity += (-STIFFNESS * stretch - DAMPING * m_springVelocity) * static_cast<float>(dt);
            float length = current + m_springVelocity * static_cast<float>(dt);
            // The limit comes after the spring: a wall pulls the camera in at once.
            const float clear = lineOfSight(player + pivot, player + eye);
            length = std::clamp(length, 0.0f, clear * boom);
            // The division relies on the placeable check, which keeps boom above zero.
            const float t = length / boom;
            const Vector position = point(player + pivot * (1.0f - t) + eye * t);
            const Vector target =
                lookAt ? point(strategy->getLookAt()) : point(position + strategy->getDirection().normalized());
            // A view almost parallel to UP has no usable sideways axis for lookAt, so the camera
            // then keeps its last position and orientation.
            if ((target - position).cross(UP).lengthsq() > MIN_SIDEWAYS) {
                camera->setTranslation(position);
                camera->lookAt(target, UP);
            }
            // Must follow the placement, because the probe box is built from the camera's current
            // matrix.
            fitNearPlane(*camera);
            // Read back from the camera, so it holds even when the placement was skipped. It is
            // taken before the attached controller runs, so whatever that does to the camera does
            // not enter the spring.
            m_cameraOffset = point(camera->translationAbsolute() - player);
        }
    }
    if (m_attached && m_attached->getControllable())
        m_attached->evaluate(time, dt);
    updateFadePass();
    if (camera)
        updateReadout(*camera);
}

void CameraController::fitNearPlane(quarn::objects::Camera& camera)
{
    // Written as a negated comparison so that a NaN height is turned away along with zero and
    // negative ones; the aspect below divides by it.
    if (camera.isParallel() || !(camera.getHeight() > 0.0f))
        return;
    // A near plane set by anyone else becomes the camera's own.
    if (camera.getNearPlane() != m_fittedNearPlane)
        m_ownNearPlane = camera.getNearPlane();
    const float slope = std::tan(camera.getFov() * 0.5f);
    const float aspect = camera.getWidth() / camera.getHeight();
    // How far the near rectangle's corners lie from the eye, per unit of
    // near-plane distance.
    const float spread = std::sqrt(1.0f + slope * slope * (1.0f + aspect * aspect));
    // The near distance at which the corners just touch the sight sphere. With a right-angled
    // field of view and aspect 1, slope is 1, spread about 1.732 and inside about 0.058.
    const float inside = SIGHT_RADIUS / spread;
    float nearPlane = m_ownNearPlane;
    // The probe uses the camera's own plane, not the one pulled in last time: a shorter box could
    // miss the scenery that caused the pull, and the plane would jump back and forth.
    if (std::isfinite(inside) && inside < m_ownNearPlane && somethingBefore(camera, m_ownNearPlane, slope, aspect))
        nearPlane = inside;
    if (camera.getNearPlane() != nearPlane)
        camera.setNearPlane(nearPlane);
    // Remembered so that the next call can tell its own setting from an outside change. The
    // starting value of -1 makes the first call adopt the plane the camera came with.
    m_fittedNearPlane = nearPlane;
}

bool CameraController::somethingBefore(quarn::objects::Camera& camera, float depth, float slope, float aspect) const
{
    LevelServices* level = currentLevel();
    quarn::physics::Space* space = level ? level->getPhysicsSpace() : nullptr;
    if (!space)
        return false;
    // The box around the part of the view that lies before the near plane;
    // the camera looks along its local -z.
    const float halfHeight = depth * slope;
    // The box is as wide at the eye as at the full depth, so it also covers space beside the view
    // pyramid. It may report scenery just out of view, but leaves out no part of the view up to
    // that depth.
    const quarn::math::OrientedBox before(Vector(-halfHeight * aspect, -halfHeight, -depth, 1.0f),
                                          Vector(halfHeight * aspect, halfHeight, 0.0f, 1.0f),
                                          camera.matrixAbsolute());
    quarn::physics::Space::CollisionCallback everything;
    space->orientedBoxTest(everything, before);
    return !everything.results().empty();
}

// Runs every frame, so the pass goes off again once the attached controller is removed or loses
// its controllable.
void CameraController::updateFadePass()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    renderer::RenderPassManager* passes = stage ? stage->getRenderPasses() : nullptr;
    auto* fade = passes ? dynamic_cast<quarn::render::RenderPass*>(
                              passes->getRenderPass(renderer::RenderPassManager::RP_FADE))
                        : nullptr;
    // The pass marks its renderer for a rebuild when its state changes.
    if (fade)
        fade->setEnabled(m_attached && m_attached->getControllable());
}

void CameraController::updateReadout(quarn::objects::Node& camera)
{
    LevelServices* level = currentLevel();
    quarn::framework::Console* console = level ? level->getConsole() : nullptr;
    if (!console)
        return;
    // A line belongs to the console that made it, so a change of console needs a new one;
    // otherwise the same line is reused each frame.
    if (console != m_readoutConsole.get() || !m_readout) {
        m_readoutConsole = console;
        m_readout = console->addText(0, 200, "");
    }
    if (m_readout->node)
        m_readout->node->setHidden((level->getConsoleFlags() & LevelServices::CONSOLE_SHOW_READOUT) == 0);

    std::string name;
    float distance = 0.0f;
    auto* view = dynamic_cast<quarn::objects::Camera*>(&camera);
    quarn::physics::Space* space = level->getPhysicsSpace();
    if (view && space) {
        const Vector direction = view->direction();
        quarn::physics::RayIntersector ray(quarn::math::Ray(point(camera.translationAbsolute()), direction));
        space->rayTest(ray, READOUT_RANGE);
        auto hits = ray.intersections();
        // The loop below stops at the first hit that qualifies, so the nearest must come first.
        std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
        quarn::physics::Body* own = playerBody();
        for (const auto& hit : hits) {
            // Passes over the player's own body and surfaces seen edge-on or from behind, such as
            // the inside of a body the camera stands in.
            if (!hit.body || hit.body == own || hit.normal.angle(-direction) >= RIGHT_ANGLE)
                continue;
            if (hit.body->getNode())
                name = hit.body->getNode()->getName();
            // Set even when the body has no node: the name then stays empty while the distance is
            // still shown. With no qualifying hit it stays 0.
            distance = hit.distance;
            break;
        }
    }
    if (auto* text = dynamic_cast<quarn::visuals::Text*>(m_readout->visual.get()))
        text->setText(std::u16string(name.begin(), name.end()));
    m_distance->setValue(distance);
}

} // namespace quarn::pebblewick::pellix::controllers
