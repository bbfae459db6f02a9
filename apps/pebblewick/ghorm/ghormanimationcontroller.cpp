/*
 * Keeps one body pose alive under short one-off actions, maps letters to mouth tiles, and turns
 * the antagonist towards a target. The pose methods store a name in m_baseAnimation, and evaluate
 * marks that pose again every frame before the base class blends the slots. After blending,
 * evaluate takes the look-at target, or the player when there is none, and turns the actor on the
 * ground plane. A pose without a slot in the model is skipped without an error.
 */
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"

#include <cctype>
#include <cstring>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/actor/facetiles.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/physics/body.h"

namespace quarn::pebblewick::ghorm {

using quarn::animate::TileSheetAnimation;
using quarn::math::Vector;

namespace ghormanimation {
namespace {

using facetiles::EYE_TABLE;
using facetiles::fill;
using facetiles::MOUTH_TABLE;

// The letters with a mouth shape, and the shapes in the same order.
constexpr const char* LETTERS = "fnaovershm.! ";
// Parallel to LETTERS, so both must change together: 'e' is at index 5 and gives SHAPES[5],
// "phonem_e".
constexpr const char* SHAPES[] = {"phonem_f", "phonem_n", "phonem_a", "phonem_ov", "phonem_ov",
                                  "phonem_e", "phonem_r", "phonem_s", "phonem_h",  "phonem_a",
                                  "normal",   "normal",   "normal"};

// Directions shorter than this have no heading to turn to.
constexpr float MINIMUM_LOOK_SQUARED = 1e-5f;

} // namespace
} // namespace ghormanimation

namespace ga = ghormanimation;

GhormAnimationController::GhormAnimationController(Actor* ghorm) : ActorAnimationController(ghorm)
{
    checkAnimations(animationNames());
    createFace();
    loadAnimationSettings("ghorm");
}

const std::vector<std::string>& GhormAnimationController::animationNames()
{
    static const std::vector<std::string> names = {IDLE, STONES_LOOP, ANGRY, THROW, JUMP_START, LANDING};
    return names;
}

// Both eyes share one tile table and the mouth has its own. The tables are filled before "normal"
// is selected, and blinking starts last, from a face that already has an expression.
void GhormAnimationController::createFace()
{
    quarn::animate::TileSheetAnimationController* eyes[] = {addEyeAnimation("mghormeyeL", 4),
                                                            addEyeAnimation("mghormeyeR", 4)};
    quarn::animate::TileSheetAnimationController* mouth = addMouthAnimation("mghormmouth", 4, 4);
    for (auto* eye : eyes)
        ga::fill(*eye, ga::EYE_TABLE);
    ga::fill(*mouth, ga::MOUTH_TABLE);
    setMouthExpression("normal");
    selectFacialAnimation(getMouthAnimations(), "normal");
    setEyeExpression("normal");
    startBlinking();
}

std::string GhormAnimationController::mouthShapeFor(char letter) const
{
    const char lower = char(std::tolower(static_cast<unsigned char>(letter)));
    // strchr also matches the terminating zero, which would give index 13, one past the end of
    // SHAPES.
    if (lower == '\0')
        return std::string();
    const char* found = std::strchr(ga::LETTERS, lower);
    // A letter without a shape gives an empty string.
    return found ? ga::SHAPES[found - ga::LETTERS] : std::string();
}

AnimationSlot* GhormAnimationController::findSlot(const std::string& name)
{
    for (AnimationSlot& slot : getSlots())
        if (slot.animation && slot.animation->getName() == name)
            return &slot;
    return nullptr;
}

// The name is stored even when the model has no such slot; evaluate then repeats a lookup that
// finds nothing.
void GhormAnimationController::holdPose(const std::string& name)
{
    m_baseAnimation = name;
    if (AnimationSlot* slot = findSlot(name)) {
        slot->marked = true;
        slot->animation->setWeight(1.0f);
    }
}

void GhormAnimationController::playOnce(const std::string& name)
{
    if (findSlot(name))
        playAnimation(name, false);
}

void GhormAnimationController::playJumpStart()
{
    playOnce(JUMP_START);
    holdPose(IDLE);
}

void GhormAnimationController::playLanding()
{
    playOnce(LANDING);
    holdPose(IDLE);
}

void GhormAnimationController::evaluate(double time, double deltaTime)
{
    // Marked every frame, the base pose never fades out.
    if (!m_baseAnimation.empty())
        holdPose(m_baseAnimation);
    // The base pose has to be marked before this call, which works on the slots.
    ActorAnimationController::evaluate(time, deltaTime);

    Actor* ghorm = getActor();
    if (!ghorm || !ghorm->getCharacterController())
        return;
    // A look-at target that has been set takes precedence over the player.
    quarn::objects::Node* target = getLookAtTarget();
    if (!target) {
        WorldModel* world = ghorm->getWorldModel();
        Entity* player = world ? world->getPellix() : nullptr;
        target = player ? player->getNode() : nullptr;
    }
    if (!target)
        return;
    quarn::physics::Body* body = ghorm->getBody();
    const Vector from = body ? body->position() : ghorm->getCharacterController()->getPosition();
    const Vector to = target->translationAbsolute();
    // Height is dropped so the actor turns without tilting. A target 5 above and 0.003 to the side
    // has a squared length of 0.000009, below the minimum, and causes no turn.
    const Vector direction(to.x - from.x, 0.0f, to.z - from.z);
    if (direction.lengthsq() > ga::MINIMUM_LOOK_SQUARED)
        ghorm->turnTowards(direction);
}

} // namespace quarn::pebblewick::ghorm
