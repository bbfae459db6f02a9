// The player's face: expressions on the eye, lens and mouth tile sheets,
// the goggles and the radio display.
#include <array>
#include <cctype>

#include "apps/pebblewick/actor/facetiles.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/scenario/scheduler.h"

namespace quarn::pebblewick::pellix::controllers {

using quarn::animate::TileSheetAnimation;
using quarn::animate::TileSheetAnimationController;

// Named, so that the other controllers' helpers in a unity batch never
// meet these.
namespace animationcontrollerface {
namespace {

constexpr int EXPRESSION_NORMAL = 0;
constexpr int EXPRESSION_TERROR = 6;
constexpr int EXPRESSION_RADIO_TALK = 18;
constexpr int EXPRESSION_RADIO_PULSE = 19;
constexpr double RADIO_SECONDS_PER_CHARACTER = 0.07;
constexpr double RADIO_PULSE_SECONDS = 2.4;
constexpr double GLASSES_DOWN_DELAY = 0.3;
constexpr double GLASSES_UP_DELAY = 0.1;

const std::array<const char*, AnimationController::EXPRESSION_COUNT> EXPRESSIONS = {
    "normal",   "blink",    "tired",    "happy",    "fear",     "suspicious",   "terror",
    "mad",      "talk",     "phonem_f", "phonem_n", "phonem_a", "phonem_ov",    "phonem_e",
    "phonem_r", "phonem_s", "phonem_h", "radio_normal", "radio_talk", "radio_pulse"};

using facetiles::EYE_TABLE;
using facetiles::MOUTH_TABLE;
using facetiles::TileRange;

const TileRange RADIO_TABLE[] = {
    {"radio_normal", 0, 1, 1.0f},
    {"radio_talk", 0, 8, 20.0f},
    {"radio_pulse", 8, 16, 10.0f},
};

void fill(TileSheetAnimationController* sheet, const auto& table) { facetiles::fill(*sheet, table); }

// The shape of one letter; empty leaves the mouth as it is.
std::string shapeOf(char letter)
{
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'f':
        return "phonem_f";
    case 'n':
        return "phonem_n";
    case 'a':
    case 'm':
        return "phonem_a";
    case 'o':
    case 'v':
        return "phonem_ov";
    case 'e':
        return "phonem_e";
    case 'r':
        return "phonem_r";
    case 's':
        return "phonem_s";
    case 'h':
        return "phonem_h";
    case '.':
    case '!':
    case ' ':
        return "normal";
    default:
        return std::string();
    }
}

// Only the last talk or pulse brings the display back to rest.
void returnRadioLater(AnimationController& controller, Scheduler* scheduler, double delay)
{
    if (!scheduler)
        return;
    scheduler->removeTasksOf<RadioGotoNormalTask>();
    scheduler->addTask(new RadioGotoNormalTask(&controller), delay);
}

} // namespace
} // namespace animationcontrollerface

namespace acf = animationcontrollerface;

std::string AnimationController::expressionName(int index)
{
    if (index < 0 || index >= EXPRESSION_COUNT)
        return std::string();
    return acf::EXPRESSIONS[std::size_t(index)];
}

int AnimationController::expressionIndex(const std::string& name)
{
    for (int i = 0; i < EXPRESSION_COUNT; ++i)
        if (name == acf::EXPRESSIONS[std::size_t(i)])
            return i;
    return acf::EXPRESSION_NORMAL;
}

void AnimationController::createFacialAnimations()
{
    TileSheetAnimationController* eyes[] = {
        addEyeAnimation("mpellixeyeL", 4),
        addEyeAnimation("mpellixeyeR", 4),
        addEyeAnimation("mpellixglassL", 4),
        addEyeAnimation("mpellixglassR", 4),
    };
    m_leftLens = eyes[2];
    m_rightLens = eyes[3];
    TileSheetAnimationController* mouth = addMouthAnimation("mpellixmouth", 4, 4);
    m_radioSheet = createFacialAnimation("mpellixradio", 4, 4);

    for (TileSheetAnimationController* sheet : eyes)
        acf::fill(sheet, acf::EYE_TABLE);
    acf::fill(mouth, acf::MOUTH_TABLE);
    acf::fill(m_radioSheet.get(), acf::RADIO_TABLE);

    setEyeExpression(acf::EXPRESSION_NORMAL);
    setMouthExpression(acf::EXPRESSION_NORMAL);
    setRadioExpression(RADIO_NORMAL);
}

void AnimationController::setEyeExpression(int index)
{
    // The plain selection: the lenses follow the eyes.
    ActorAnimationController::setEyeExpression(expressionName(index));
}

void AnimationController::setMouthExpression(int index)
{
    const std::string name = expressionName(index);
    ActorAnimationController::setMouthExpression(name);
    selectFacialAnimation(getMouthAnimations(), name);
}

void AnimationController::setEyeExpression(const std::string& name)
{
    ActorAnimationController::setEyeExpression(name);
    // With the goggles up the lenses stare; they do not blink with the eyes.
    if (m_gogglesDown)
        return;
    const std::string terror = expressionName(acf::EXPRESSION_TERROR);
    if (m_leftLens)
        selectTileAnimation(*m_leftLens, terror);
    if (m_rightLens)
        selectTileAnimation(*m_rightLens, terror);
}

std::string AnimationController::blinkExpression() const { return "blink"; }

std::string AnimationController::mouthShapeFor(char letter) const
{
    // The talk takes the last letter of a text with no shape of its own, so
    // the mouth goes from the shape before it straight back to rest; a
    // closing full stop would otherwise flash "normal" first.
    if (getTalkText().size() <= 1)
        return std::string();
    return acf::shapeOf(letter);
}

int AnimationController::currentEyeExpressionIndex() const { return expressionIndex(currentEyeExpression()); }

void AnimationController::speak(const std::string& text) { say(text); }

void AnimationController::setGlasses(bool down, bool animated)
{
    if (!animated) {
        m_gogglesDown = down;
        setEyeExpression(acf::EXPRESSION_NORMAL);
        return;
    }
    play(down ? "upellixputonglasses" : "upellixtakeoffglasses");
    playOnPlayer(down ? "sounds.pellix.glassesdown" : "sounds.pellix.glassesup");
    Scheduler* scheduler = m_player ? m_player->getScheduler() : nullptr;
    if (!scheduler) {
        // Nothing to wait with: the goggles settle at once.
        m_gogglesDown = down;
        setEyeExpression(acf::EXPRESSION_NORMAL);
        return;
    }
    scheduler->addTask(new PutGlassesOnTask(this, down), down ? acf::GLASSES_DOWN_DELAY : acf::GLASSES_UP_DELAY);
}

void AnimationController::updateGoggles()
{
    // A model without the pose was reported at set-up; the frame goes on.
    AnimationSlot* pose = findSlot(m_gogglesDown ? "upellixglassesdown" : "upellixglassesup");
    if (!pose)
        return;
    pose->marked = true;
    pose->animation->setWeight(1.0f);
}

void AnimationController::setRadioExpression(int index)
{
    m_radioExpression = index;
    if (m_radioSheet)
        selectTileAnimation(*m_radioSheet, expressionName(index));
}

void AnimationController::radioTalk(const std::string& text)
{
    setRadioExpression(acf::EXPRESSION_RADIO_TALK);
    acf::returnRadioLater(*this, m_player ? m_player->getScheduler() : nullptr,
                     acf::RADIO_SECONDS_PER_CHARACTER * double(text.size()));
}

void AnimationController::radioPulse()
{
    setRadioExpression(acf::EXPRESSION_RADIO_PULSE);
    acf::returnRadioLater(*this, m_player ? m_player->getScheduler() : nullptr, acf::RADIO_PULSE_SECONDS);
}

void RadioGotoNormalTask::run() { getTarget()->setRadioExpression(AnimationController::RADIO_NORMAL); }

void PutGlassesOnTask::run()
{
    getTarget()->setGogglesDown(m_down);
    getTarget()->setEyeExpression(0);
}

} // namespace quarn::pebblewick::pellix::controllers
