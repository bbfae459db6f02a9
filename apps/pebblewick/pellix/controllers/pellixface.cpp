/*
 * Turns expression names into tile animations on the player's eye, lens, mouth and radio sheets,
 * and moves the goggles up and down. createFacialAnimations has to run first, because it fills the
 * sheets from the tables and a selection finds its animation by name. Changes that take time, the
 * radio's return to rest and the goggles' new state, wait as tasks in the actor's scheduler. The
 * tasks hold a plain pointer to the face, so the destructor removes them.
 */
#include "apps/pebblewick/pellix/controllers/pellixface.h"

#include <array>
#include <cctype>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/audio/playsound.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::pellix::controllers {

using quarn::animate::TileSheetAnimation;
using quarn::animate::TileSheetAnimationController;

namespace {

// The position is the index: the header's constants 0, 6 and 17 to 19 count into this list, so a
// name put in the middle would shift them.
const std::array<const char*, PellixFace::EXPRESSION_COUNT> EXPRESSIONS = {
    "normal",   "blink",    "tired",     "happy",    "fear",     "suspicious", "terror",
    "mad",      "talk",     "phonem_f",  "phonem_n", "phonem_a", "phonem_ov",  "phonem_e",
    "phonem_r", "phonem_s", "phonem_h",  "radio_normal", "radio_talk", "radio_pulse"};

// One named animation as a half-open range of tiles: {"blink", 4, 7, 20.0f} covers tiles 4, 5 and
// 6.
struct TileRange
{
    const char* name;
    int first;
    int end; // one past the last tile
    float speed;
};

// Eyes and goggle lenses share one table.
const TileRange EYE_TABLE[] = {
    {"normal", 4, 5, 1.0f}, {"blink", 4, 7, 20.0f},     {"tired", 7, 8, 1.0f},  {"happy", 0, 1, 1.0f},
    {"fear", 0, 1, 1.0f},   {"suspicious", 1, 2, 1.0f}, {"terror", 2, 3, 1.0f}, {"mad", 3, 4, 1.0f},
};

// The range of "talk" runs through tiles 8 to 15, the same eight tiles the "phonem_" entries hold
// one at a time.
const TileRange MOUTH_TABLE[] = {
    {"normal", 4, 5, 1.0f},      {"tired", 7, 8, 1.0f},       {"happy", 0, 1, 1.0f},
    {"suspicious", 1, 2, 1.0f},  {"fear", 2, 3, 1.0f},        {"terror", 2, 3, 1.0f},
    {"mad", 3, 4, 1.0f},         {"talk", 8, 16, 10.0f},      {"phonem_e", 8, 9, 10.0f},
    {"phonem_r", 9, 10, 10.0f},  {"phonem_s", 10, 11, 10.0f}, {"phonem_h", 11, 12, 10.0f},
    {"phonem_f", 12, 13, 10.0f}, {"phonem_n", 13, 14, 10.0f}, {"phonem_a", 14, 15, 10.0f},
    {"phonem_ov", 15, 16, 10.0f},
};

const TileRange RADIO_TABLE[] = {
    {"radio_normal", 0, 1, 1.0f},
    {"radio_talk", 0, 8, 20.0f},
    {"radio_pulse", 8, 16, 10.0f},
};

// Every sheet plays copies of its own: a tile animation keeps its clock.
template <std::size_t N>
void fill(TileSheetAnimationController* sheet, const TileRange (&table)[N])
{
    for (const TileRange& range : table) {
        auto* animation = new TileSheetAnimation(range.first, range.end, range.speed);
        animation->setName(range.name);
        sheet->addAnimation(animation);
    }
}

// Whether the model has the animation: the goggles' poses are optional on
// a model, and a missing one must not break the frame or a cutscene.
AnimationSlot* slotNamed(ActorAnimationController& owner, const std::string& name)
{
    for (AnimationSlot& slot : owner.getSlots())
        if (slot.animation && slot.animation->getName() == name)
            return &slot;
    return nullptr;
}

} // namespace

PellixFace::PellixFace(ActorAnimationController& owner) : m_owner(owner) {}

PellixFace::~PellixFace()
{
    Actor* actor = m_owner.getActor();
    Scheduler* scheduler = actor ? actor->getScheduler() : nullptr;
    if (!scheduler)
        return;
    // Only tasks that point at this face go; the scheduler's other tasks stay.
    scheduler->removeTasksIf([this](BaseTask& task) {
        if (auto* radio = dynamic_cast<RadioGotoNormalTask*>(&task))
            return radio->getTarget() == this;
        if (auto* glasses = dynamic_cast<PutGlassesOnTask*>(&task))
            return glasses->getTarget() == this;
        return false;
    });
}

std::string PellixFace::expressionName(int index)
{
    // Checked before the cast, since -1 as a std::size_t would index far past the list.
    if (index < 0 || index >= EXPRESSION_COUNT)
        return std::string();
    return EXPRESSIONS[std::size_t(index)];
}

int PellixFace::expressionIndex(const std::string& name)
{
    for (int i = 0; i < EXPRESSION_COUNT; ++i)
        if (name == EXPRESSIONS[std::size_t(i)])
            return i;
    return EXPRESSION_NORMAL;
}

std::string PellixFace::mouthShapeFor(char letter)
{
    // std::tolower is undefined for negative values other than EOF, and a char outside ASCII can
    // be negative, hence the cast. A letter without a case here, such as 'i', gives an empty
    // string.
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

std::string PellixFace::spokenMouthShape(char letter) const
{
    if (m_owner.getTalkText().size() <= 1)
        return std::string();
    return mouthShapeFor(letter);
}

void PellixFace::createFacialAnimations()
{
    TileSheetAnimationController* eyes[] = {
        m_owner.addEyeAnimation("mpellixeyeL", 4),
        m_owner.addEyeAnimation("mpellixeyeR", 4),
        m_owner.addEyeAnimation("mpellixglassL", 4),
        m_owner.addEyeAnimation("mpellixglassR", 4),
    };
    m_leftLens = eyes[2];
    m_rightLens = eyes[3];
    TileSheetAnimationController* mouth = m_owner.addMouthAnimation("mpellixmouth", 4, 4);
    m_radio = m_owner.createFacialAnimation("mpellixradio", 4, 4);

    for (TileSheetAnimationController* sheet : eyes)
        fill(sheet, EYE_TABLE);
    fill(mouth, MOUTH_TABLE);
    fill(m_radio.get(), RADIO_TABLE);

    setEyeExpression(EXPRESSION_NORMAL);
    setMouthExpression(EXPRESSION_NORMAL);
    setRadioExpression(EXPRESSION_RADIO_NORMAL);
}

void PellixFace::setEyeExpression(int index)
{
    // The plain selection: the lenses follow the eyes.
    m_owner.ActorAnimationController::setEyeExpression(expressionName(index));
}

void PellixFace::setMouthExpression(int index)
{
    const std::string name = expressionName(index);
    m_owner.setMouthExpression(name);
    ActorAnimationController::selectFacialAnimation(m_owner.getMouthAnimations(), name);
}

void PellixFace::setEyeExpression(const std::string& name)
{
    // The qualified call runs the base class's version without virtual dispatch. The owner
    // forwards its own hook to this method, so a virtual call would come straight back here.
    m_owner.ActorAnimationController::setEyeExpression(name);
    // With the goggles up the lenses stare; they do not blink with the eyes.
    if (m_gogglesDown)
        return;
    const std::string terror = expressionName(EXPRESSION_TERROR);
    if (m_leftLens)
        ActorAnimationController::selectTileAnimation(*m_leftLens, terror);
    if (m_rightLens)
        ActorAnimationController::selectTileAnimation(*m_rightLens, terror);
}

int PellixFace::currentEyeExpressionIndex() const { return expressionIndex(m_owner.currentEyeExpression()); }

void PellixFace::speak(const std::string& text) { m_owner.say(text); }

void PellixFace::setGlasses(bool down, bool animated)
{
    if (!animated) {
        m_gogglesDown = down;
        setEyeExpression(EXPRESSION_NORMAL);
        return;
    }
    const char* animation = down ? "upellixputonglasses" : "upellixtakeoffglasses";
    // A missing animation costs only the movement: the sound and the change of the flag still
    // follow.
    if (slotNamed(m_owner, animation))
        m_owner.playAnimation(animation, false);
    else
        QUARN_LOG(LOG_WARNING) << "Pellix: the model has no animation " << animation << std::endl;
    Actor* actor = m_owner.getActor();
    playSoundOnNode(actor ? actor->getNode() : nullptr,
                    down ? "sounds.pellix.glassesdown" : "sounds.pellix.glassesup");
    Scheduler* scheduler = actor ? actor->getScheduler() : nullptr;
    if (!scheduler) {
        // Nothing to wait with: the goggles settle at once.
        m_gogglesDown = down;
        setEyeExpression(EXPRESSION_NORMAL);
        return;
    }
    scheduler->addTask(new PutGlassesOnTask(this, down), down ? 0.3 : 0.1);
}

// The slot is looked up from the flag on each call, so a change of m_gogglesDown takes effect at
// the next one without further work. A model without the pose is left alone.
void PellixFace::updateGoggles()
{
    AnimationSlot* slot = slotNamed(m_owner, m_gogglesDown ? "upellixglassesdown" : "upellixglassesup");
    if (!slot)
        return;
    slot->marked = true;
    slot->animation->setWeight(1.0f);
}

void PellixFace::setRadioExpression(int index)
{
    m_radioExpression = index;
    if (m_radio)
        ActorAnimationController::selectTileAnimation(*m_radio, expressionName(index));
}

// The display talks in proportion to the text: 20 characters give 20 * 0.07 = 1.4 seconds, and an
// empty text asks for the return with no delay.
void PellixFace::radioTalk(const std::string& text)
{
    setRadioExpression(EXPRESSION_RADIO_TALK);
    scheduleRadioReturn(RADIO_SECONDS_PER_CHARACTER * double(text.size()));
}

void PellixFace::radioPulse()
{
    setRadioExpression(EXPRESSION_RADIO_PULSE);
    scheduleRadioReturn(RADIO_PULSE_SECONDS);
}

void PellixFace::removeRadioTasks()
{
    Actor* actor = m_owner.getActor();
    if (Scheduler* scheduler = actor ? actor->getScheduler() : nullptr)
        scheduler->removeTasksOf<RadioGotoNormalTask>();
}

void PellixFace::scheduleRadioReturn(double delay)
{
    // An older return must go first or it would end the new display early: a talk due back at 1.4
    // seconds would cut short a pulse begun at 1.0, which should last until 3.4.
    removeRadioTasks();
    Actor* actor = m_owner.getActor();
    if (Scheduler* scheduler = actor ? actor->getScheduler() : nullptr)
        scheduler->addTask(new RadioGotoNormalTask(this), delay);
}

void RadioGotoNormalTask::run() { m_target->setRadioExpression(PellixFace::EXPRESSION_RADIO_NORMAL); }

void PutGlassesOnTask::run()
{
    // The constant below picks the overload by index, which sets eyes and lenses alike whatever
    // the flag says; raised lenses turn to "terror" with the next expression set by name.
    m_target->setGogglesDown(m_down);
    m_target->setEyeExpression(PellixFace::EXPRESSION_NORMAL);
}

} // namespace quarn::pebblewick::pellix::controllers
