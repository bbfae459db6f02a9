/*
 * Carries out a cut that has been planned: the time it takes, the camera, the player's input
 * meanwhile and the moving beam. planCut turns the length of the plan's hit path into a time and
 * has to run once the plan is filled and before the first active update. From then on update turns
 * the elapsed time into a position t on the line; the beam, the sparks, the poses and the stones
 * queued for cutting all follow from it. The plan is the aim state's own, read by reference, so
 * its t values have to stay valid while the beam moves.
 */
#include "apps/pebblewick/pellix/cutstrategies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/pellix/cutstate.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/logger.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix::cutstate {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float EPSILON = 0.00001f;
const Vector LONG_CUT_BOOM(-0.25f, 0.5f, -2.0f, 1.0f);
const Vector LONG_CUT_TARGET(-0.5f, 0.5f, 0.0f, 1.0f);
constexpr float LONG_CUT_ZOOM = 0.6f;
constexpr float SHORT_CUT_ZOOM = 0.5f;

// Points carry w = 1 here; after subtracting two of them the callers set w to 0, so that it plays
// no part in the direction.
Vector sweepPoint(Vector v)
{
    v.w = 1.0f;
    return v;
}

// A hit without its stone, so that the hits of all stones can be sorted into one path.
struct TimedHit
{
    float t;
    float distance;
    Vector position;
};

// A cut setting read as a float; missing is told apart from 0.
bool readSetting(const char* key, float& value)
{
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    if (!registry.hasValue(key))
        return false;
    // The value is written even when it is not finite, so callers may use it only after true came
    // back.
    value = registry.getFloatValue(key);
    return std::isfinite(value);
}

} // namespace

// ---- camera ----

CutCameraStrategy::CutCameraStrategy(CutState* owner, strategies::LookCameraStrategy* walkCamera)
    : LookCameraStrategy(owner), m_walkCamera(walkCamera)
{
}

// Needs the planned time, so planCut comes first. The comparison is strict: a time of 2.0 still
// counts as short, 2.1 as long. Without a walking camera nothing is changed.
void CutCameraStrategy::setUp(double duration)
{
    if (!m_walkCamera)
        return;
    setPitch(m_walkCamera->getPitch());
    setYaw(m_walkCamera->getYaw());
    if (duration > CutState::LONG_CUT) {
        m_boomOffset = LONG_CUT_BOOM;
        m_target = LONG_CUT_TARGET;
        m_zoom = LONG_CUT_ZOOM;
    } else {
        m_boomOffset = m_walkCamera->getBoomOffset();
        m_target = m_walkCamera->getTarget();
        m_zoom = SHORT_CUT_ZOOM;
    }
}

// ---- input ----

CutInputStrategy::CutInputStrategy(CutState* owner) : m_state(owner) {}

void CutInputStrategy::look(float x, float y, float sensitivity, bool, bool, bool invert, int device)
{
    m_device = device;
    auto* camera = m_state ? dynamic_cast<CutCameraStrategy*>(m_state->getCameraStrategy()) : nullptr;
    if (!camera)
        return;
    // Without invert a positive y lowers the pitch: y = 10 at sensitivity 0.1 takes 1 off, with
    // invert it adds 1. Yaw ignores invert.
    camera->setPitch(camera->getPitch() - (invert ? -y : y) * sensitivity);
    camera->setYaw(camera->getYaw() + x * sensitivity);
}

void CutInputStrategy::releaseTool(bool, bool, bool)
{
    if (Pellix* player = m_state ? m_state->getPellix() : nullptr)
        player->switchToState(Pellix::STATE_WALK);
}

// ---- the sweep ----

CutAnimationStrategy::CutAnimationStrategy(CutState* owner) : AnimationStrategy(owner), m_state(owner) {}

// Keeps the nearest hit of each ray over all marked stones and adds up the steps from ray to ray.
// A plan without samples gives 0.
float CutAnimationStrategy::hitPathLength(const cutmechanics::CutPlan& plan)
{
    Vector u = plan.m_lineEnd - plan.m_lineStart;
    u.w = 0.0f;
    u.normalize();
    std::vector<TimedHit> samples;
    for (const cutmechanics::MarkedStone& record : plan.m_markedStones)
        for (const cutmechanics::RayHitSample& sample : record.m_samples)
            samples.push_back({sample.t, sample.distance, sample.position});
    // By t; rays of the same t, nearest hit first.
    std::sort(samples.begin(), samples.end(), [](const TimedHit& a, const TimedHit& b) {
        if (std::fabs(a.t - b.t) < 0.0001f)
            return a.distance < b.distance;
        return a.t < b.t;
    });
    std::vector<Vector> points;
    float groupT = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Samples within 0.0001 of the group's first t come from the same ray, and the sort has
        // put the nearest of them first. The sweep steps t by 1/32, so neighbouring rays stay
        // apart.
        if (i == 0 || !(std::fabs(samples[i].t - groupT) < 0.0001f)) {
            groupT = samples[i].t;
            points.push_back(samples[i].position);
        }
    }
    float length = 0.0f;
    // Written as k + 1 because size() - 1 would wrap around for an empty list.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        Vector step = points[k] - points[k + 1];
        step.w = 0.0f;
        // Just the part along the line counts, forwards or backwards: on a line along x, points at
        // x = 0, 2 and 1.5 give 2 + 0.5 = 2.5, whatever their depth.
        length += std::fabs(step.dot(u));
    }
    return length;
}

// The shortest time is applied last and so wins over the longest. A path of 3 at speed 2 takes
// 1.5; a longest time of 1 brings it to 1, and a shortest time of 1.2 lifts it to 1.2.
double CutAnimationStrategy::cutDuration(float pathLength)
{
    // A cut that never ends leaves the player holding frozen stones: every
    // value that would give no finite time is told and replaced.
    float speed = 0.0f;
    double duration = 0.0;
    if (readSetting("gameplay.cut.meterperseconds", speed) && speed > 0.0f) {
        duration = double(pathLength) / double(speed);
    } else {
        QUARN_LOG(LOG_WARNING) << "CutState: gameplay.cut.meterperseconds is missing or not above 0; the cut "
                                  "takes its shortest time"
                               << std::endl;
    }
    float longest = 0.0f;
    if (readSetting("gameplay.cut.maxduration", longest) && longest >= 0.0f)
        duration = std::min(duration, double(longest));
    else
        QUARN_LOG(LOG_WARNING) << "CutState: gameplay.cut.maxduration is missing or negative; the cut has no "
                                  "longest time"
                               << std::endl;
    float shortest = 0.0f;
    if (readSetting("gameplay.cut.minduration", shortest) && shortest >= 0.0f)
        duration = std::max(duration, double(shortest));
    else
        QUARN_LOG(LOG_WARNING) << "CutState: gameplay.cut.minduration is missing or negative; the cut has no "
                                  "shortest time"
                               << std::endl;
    // A NaN length passes through min and max, as comparisons with NaN are false, and an infinite
    // one survives when there is no longest time; both become 0 here.
    return std::isfinite(duration) && duration >= 0.0 ? duration : 0.0;
}

// Without an aim state the length is 0, which leads to the shortest time. Resetting the elapsed
// time puts the beam back at the end of the range.
void CutAnimationStrategy::planCut()
{
    aimstate::AimState* aim = m_state ? m_state->getAimState() : nullptr;
    m_duration = cutDuration(aim ? hitPathLength(aim->getPlan()) : 0.0f);
    m_elapsed = 0.0;
}

void CutAnimationStrategy::update(double, double dt)
{
    if (!m_active)
        return;
    aimstate::AimState* aim = m_state->getAimState();
    Pellix* player = m_state->getPellix();
    quarn::objects::Node* node = player ? player->getNode() : nullptr;
    if (aim && node) {
        cutmechanics::CutPlan& plan = aim->getPlan();
        const float a = plan.m_cutRangeStart;
        const float b = plan.m_cutRangeEnd;
        // An empty plan has start 1 and end 0 from updateCutRange, so nothing is swept, though the
        // clock below still runs.
        if (b - a > 0.0f) {
            // With a range of 0.2 to 0.8 and 0.5 of 2.0 elapsed, s is 0.25 and tt about 0.65: a
            // stone starting at 0.7 is queued, one from 0.6 to 0.75 has to wait. A passed stone is
            // queued again on later updates while its record stays in the plan. A planned time of
            // 0 keeps the beam at the end of the range.
            float s = m_duration > 0.0 ? float(m_elapsed / m_duration) : T_EPSILON;
            s = std::clamp(s, T_EPSILON, 1.0f - T_EPSILON);
            // The beam runs from the end of the stones' range back to its start.
            const float tt = b - (b - a) * s + T_EPSILON;
            const float* p = plan.m_laserPath.interpolate(tt, quarn::math::Spline::INTERPOLATION_LINEAR);
            const Vector target = p ? Vector(p[0], p[1], p[2], 1.0f) : plan.m_lineEnd;
            const Vector from = sweepPoint(node->translationAbsolute());
            Vector direction = target - from;
            direction.w = 0.0f;
            direction.normalize();

            sparkAt(from, direction);
            // The first record is left for the finish task.
            for (std::size_t i = plan.m_markedStones.size(); i-- > 1;)
                if (plan.m_markedStones[i].m_tMin > tt)
                    m_state->queueCut(plan.m_markedStones[i].m_crystal.get());
            placeBeam(target);
            blendAimPoses(direction);
            if (controllers::AnimationController* animation = player->getPellixAnimationController())
                animation->updateLegAnimation(dt);
        }
    }
    // The clock stands still while the laser is off. It may run past the planned time; the clamp
    // on s then holds the beam at the start of the range.
    if (m_state->isLaserActive())
        m_elapsed += dt;
}

// Casts its own ray along the beam instead of using the plan, so sparks also fly from things that
// are not marked stones.
void CutAnimationStrategy::sparkAt(const Vector& from, const Vector& direction)
{
    Pellix* player = m_state->getPellix();
    WorldModel* world = player->getWorldModel();
    quarn::physics::Space* space = world ? world->getPhysicsSpace() : nullptr;
    controllers::EffectController* effects = player->getPellixEffectController();
    if (!space || !effects)
        return;
    // A space was found, so world is not null from here on.
    const cutmechanics::HitList hits =
        cutmechanics::castRay(quarn::math::Ray(from, direction), player->getRange(), *space);
    const quarn::physics::Body* own = player->getPellixCharacterController()
                                          ? player->getPellixCharacterController()->getBody()
                                          : player->getBody();
    const quarn::physics::RayIntersector::Intersection* first = nullptr;
    // castRay returns the hits nearest first, so the first foreign one is where the beam lands.
    // The ray starts at the player's own node, hence the player's bodies are passed over.
    for (const auto& hit : hits)
        if (hit.body != own && world->getEntityByBody(hit.body) != player) {
            first = &hit;
            break;
        }
    if (!first || !m_state->isLaserActive()) {
        effects->stopCutEffects();
        return;
    }
    const Vector at = sweepPoint(first->point);
    Vector toCamera;
    if (quarn::objects::Camera* camera = player->getCamera()) {
        toCamera = sweepPoint(camera->translationAbsolute()) - at;
        toCamera.w = 0.0f;
        toCamera.normalize();
    }
    effects->startCutEffects();
    // This grey stays when the hit has no entity or node; without a sampler it is still varied in
    // brightness below.
    quarn::graphics::Color colour(0.5f, 0.5f, 0.5f, 1.0f);
    Entity* entity = world->getEntityByBody(first->body);
    LevelServices* level = LevelServices::current();
    PixelSampler* sampler = level ? level->getPixelSampler() : nullptr;
    if (entity && entity->getNode()) {
        if (sampler)
            sampler->sampleNode(entity->getNode(), 0.5f, 0.5f, colour);
        // Varies the brightness around 0.8: a draw of 0 gives 0.6, 0.5 gives 0.8. One factor for
        // all three channels keeps the hue.
        const float factor = float(cutRandom().next() * 0.4 - 0.2 + 0.8);
        colour = quarn::graphics::Color(colour.r * factor, colour.g * factor, colour.b * factor, 1.0f);
    }
    effects->placeCutEffects(at, colour, toCamera, direction);
}

void CutAnimationStrategy::placeBeam(const Vector& target)
{
    Pellix* player = m_state->getPellix();
    quarn::objects::Node* laser = m_state->getLaserNode();
    quarn::objects::Node* node = player->getNode();
    if (!laser || !node)
        return;
    // The beam starts at the claw, whose position is relative to the player's node and needs the
    // node's matrix; without an animation controller it starts at the node itself.
    Vector origin = sweepPoint(node->translationAbsolute());
    if (controllers::AnimationController* animation = player->getPellixAnimationController())
        origin = sweepPoint(node->matrixAbsolute().multiply3(animation->clawPosition()));
    laser->setTranslation(origin);
    // A look-at turns -z towards its target; the beam runs along +z, so it
    // is turned to look away from the point it shall reach.
    const Vector from = sweepPoint(node->translationAbsolute());
    // With from at the origin and the target at z = 5, it looks at z = -5, which points +z at the
    // target.
    laser->setRotation(Quaternion::lookAtQuaternion(from, from + (from - target), Vector(0.0f, 1.0f, 0.0f)));
}

} // namespace quarn::pebblewick::pellix::cutstate
