/*
 * Runs the cutscenes of a level from script to end. playCutscene clears what is left of the last
 * one, which sets the script clock back to zero, and runs the script, whose steps gather in
 * m_queue stamped in script time. pollTasks turns those stamps into level time and hands the steps
 * to the scheduler up to a blocking one; releaseBlocker lets the rest follow. stopCutscene drops
 * waiting steps, while skipCutscene still runs those flagged for it. The remaining methods serve
 * the steps and the game code with colours, bubbles, hints, cameras and text nodes.
 */
#include "apps/pebblewick/scenario/scenario.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/scenario/endcutscenetask.h"
#include "apps/pebblewick/scenario/loadleveltask.h"
#include "apps/pebblewick/scenario/radiocontrol.h"
#include "apps/pebblewick/scenario/lookatcontroller.h"
#include "apps/pebblewick/scenario/scenarioseed.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/scenario/tasks/communicatetask.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/gui/view/guitext.h"

namespace quarn::pebblewick {

namespace {

const char* const FONT_FILE = "pebblewick_officialfont.ttf";
// What a skip leaves the end of the cutscene to do, a moment later.
constexpr double SKIP_END_DELAY = 0.1;

std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values other than EOF, so the bytes go in as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

quarn::graphics::FontRefPtr loadFont(std::uint32_t size)
{
    // A missing font leaves the texts empty rather than the level unplayable.
    try {
        return quarn::graphics::Font::loadFromFile(FONT_FILE, size);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "Scenario: cannot load " << FONT_FILE << " at " << size << ": " << error.what()
                               << std::endl;
    }
    return quarn::graphics::FontRefPtr();
}

// Gives 0 without a display, which makes screenScale and visibleHeight 0 as well.
float displayHeight()
{
    if (!quarn::graphics::Display::displayCreated())
        return 0.0f;
    return static_cast<float>(quarn::graphics::Display::instance().getCurrentMode().height);
}

} // namespace

Scenario::Scenario(ScenarioLevel* level)
    : m_level(level),
      m_slipCamera(new quarn::objects::Camera()),
      m_hintRandom(static_cast<std::mt19937::result_type>(scenarioSeed()))
{
    quarn::objects::Camera* stageCamera = m_level ? m_level->getLevelCamera() : nullptr;
    // Without a stage camera the slip camera's own field of view stands in, so stopCutscene has a
    // value to put back.
    m_savedFov = stageCamera ? stageCamera->getFov() : m_slipCamera->getFov();

    m_font20 = loadFont(20);
    m_font29 = loadFont(29);
    m_font36 = loadFont(36);
    m_font100 = loadFont(100);

    m_colors["white"] = quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_colors["blue"] = quarn::graphics::Color(0.31f, 0.77f, 0.85f, 1.0f);
    m_colors["red"] = quarn::graphics::Color(1.0f, 0.0f, 0.0f, 1.0f);
    m_colors["green"] = quarn::graphics::Color(0.0f, 1.0f, 0.0f, 1.0f);

    // Retro levels share one table; other levels have one under their director name. All three
    // files go into the same m_languageTable, from which randomHint translates.
    const std::string levelTable =
        m_level && m_level->isDirectorRetroLevel() ? "retrolevel" : (m_level ? m_level->getDirectorLevelName() : "");
    parseLanguageTable("assets/levels/episode1/localization/" + levelTable + "_langtable.csv", m_languageTable);
    parseLanguageTable("assets/localization/feedback_languagetable.csv", m_languageTable);
    parseLanguageTable("assets/localization/hints_languagetable.csv", m_languageTable);

    // The cast gives null for a level that is no ControlledStage. The bar controller is made
    // either way, because freeze and hideFullscreenImage use it without a check.
    m_barController = new BarController(this, dynamic_cast<settings::ControlledStage*>(level));
    if (m_level)
        m_level->installCutsceneInput(*this);
    m_camera = new quarn::objects::Camera();

    registerDefaultActors();

    for (const char* noise :
         {"sounds.radio.noise1", "sounds.radio.noise2", "sounds.radio.noise3", "sounds.radio.noise4"})
        m_radioNoises.emplace_back(noise);

    if (m_level) {
        // The scene updateable and the world watch are taken back in the destructor; keep the two
        // places in step.
        if (quarn::objects::Node* root = m_barController->getRoot())
            m_level->addDirectorSceneUpdateable(root);
        m_level->addCutsceneCamera("PellixEyesCamera");
        m_level->watchWorld(this);
    }
}

Scenario::~Scenario()
{
    // A look back holds the camera it turns as its reference: while it is
    // attached the two keep each other.
    if (m_camera) {
        // The looks are collected first because removing a controller changes the list being
        // walked. The references keep each one alive until it is detached.
        std::vector<quarn::core::RefPtr<quarn::core::Controller>> looks;
        for (quarn::core::Controller* controller : m_camera->getControllers())
            if (dynamic_cast<LookAtController*>(controller))
                looks.emplace_back(controller);
        for (const auto& look : looks)
            m_camera->removeController(look.get());
    }
    if (m_level) {
        m_level->unwatchWorld(this);
        if (quarn::objects::Node* root = m_barController->getRoot())
            m_level->removeDirectorSceneUpdateable(root);
        m_barController->setControllable(nullptr);
    }
    // m_level is a plain pointer that the director does not own. It goes first, so that whatever
    // the two releases below call back finds no level.
    m_level = nullptr;
    m_barController = nullptr;
    m_camera = nullptr;
}

// Knows just the four sizes loaded in the constructor. Another size gives null, as does a font
// that failed to load, so callers have to check.
quarn::graphics::Font* Scenario::getFont(int size) const
{
    switch (size) {
    case 20:
        return m_font20.get();
    case 29:
        return m_font29.get();
    case 36:
        return m_font36.get();
    case 100:
        return m_font100.get();
    default:
        return nullptr;
    }
}

void Scenario::setFont(int size, quarn::graphics::Font* font)
{
    switch (size) {
    case 20:
        m_font20 = font;
        break;
    case 29:
        m_font29 = font;
        break;
    case 36:
        m_font36 = font;
        break;
    case 100:
        m_font100 = font;
        break;
    default:
        break;
    }
}

// ---- script clock and queue ----

void Scenario::appendTask(ScenarioTask* task)
{
    // The task keeps its script time here and reaches the scheduler with a later pollTasks.
    if (task)
        m_queue.emplace_back(task);
}

void Scenario::pollTasks()
{
    Scheduler* scheduler = m_level ? m_level->getDirectorScheduler() : nullptr;
    if (!scheduler)
        return;
    // The level's clock stands still while the queue is handed over.
    const double now = m_level->getDirectorClock();
    // Script time now: with the level clock at 100, a script start of 90 and 4 spent waiting, it
    // is 6. A task stamped 8 gets a delay of 2, and one stamped 5 gets -1.
    const double scriptNow = now - m_scriptStart - m_waitedTime;
    while (!m_queue.empty() && !m_blocker) {
        // The scheduler takes its reference before the queue lets go.
        ScenarioTask* task = m_queue.front().get();
        const double delay = task->getTime() - scriptNow;
        // From here on the task's time is level time, 102 in the example, and no longer script
        // time.
        task->setTime(now + delay);
        scheduler->addTask(task, delay);
        m_queue.pop_front();
        // Handing a blocking task over does not set m_blocker here, so the loop condition alone
        // would let the tasks behind it through.
        if (task->isBlocking())
            break;
    }
}

void Scenario::setBlocker(ScenarioTask* task) { m_blocker = task; }

void Scenario::releaseBlocker()
{
    if (!m_blocker || !m_blocker->isDone())
        return;
    // Keeps the task alive after m_blocker lets go of it.
    ScenarioTaskRefPtr blocker = m_blocker;
    blocker->abort();
    // Has to be empty before pollTasks below, which hands nothing over while a blocker is set.
    m_blocker = nullptr;
    hideDialogueBubble();
    pollTasks();
}

void Scenario::clearScheduler(bool runOnClear)
{
    // Every cancelable step of a cutscene, whichever director queued it;
    // the other tasks stay scheduled. The scheduler hands the steps it
    // drops over in its order, so each task is looked at once. The list
    // keeps its storage from one clear to the next (a clear that a step
    // starts while this one runs makes its own).
    std::vector<BaseTaskRefPtr> collected = std::move(m_clearedTasks);
    collected.clear();
    if (Scheduler* scheduler = m_level ? m_level->getDirectorScheduler() : nullptr) {
        // Room for the worst case, in which each scheduled task is dropped and the whole queue
        // follows.
        collected.reserve(scheduler->getTasks().size() + (runOnClear ? m_queue.size() : 0));
        scheduler->removeTasksIf(
            [](BaseTask& task) {
                const auto* step = dynamic_cast<const ScenarioTask*>(&task);
                return step && step->isCancelable();
            },
            collected);
    }
    // Queued steps go behind the scheduled ones, which keeps the order of the script. Both sources
    // hold nothing but ScenarioTasks, the first through the test above, and the static_cast below
    // relies on that.
    if (runOnClear)
        collected.insert(collected.end(), m_queue.begin(), m_queue.end());
    // Emptied before any step runs, so that what a running step appends is kept.
    m_queue.clear();
    // A step that throws (a script's error) must not keep the others of
    // the skip from running.
    if (runOnClear)
        for (const BaseTaskRefPtr& task : collected)
            if (static_cast<const ScenarioTask&>(*task).isRunOnClear())
                Scheduler::runGuarded(*task);
    // Lets go of the dropped tasks but keeps the vector's capacity, which the move then gives back
    // to the member.
    collected.clear();
    m_clearedTasks = std::move(collected);
}

void Scenario::skipCutscene()
{
    // A looping cutscene would ignore its end for ever: the skip ends the
    // loop first, so that the end it schedules takes effect.
    m_looping = false;
    clearScheduler(true);
    // Added after the clear, which could otherwise take it out again, and straight to the
    // scheduler, so that a blocker cannot hold it back in the queue.
    if (Scheduler* scheduler = m_level ? m_level->getDirectorScheduler() : nullptr)
        scheduler->addTask(new EndCutsceneTask(this, 0.0), SKIP_END_DELAY);
    hideDialogueBubble();
    // releaseBlocker does nothing for a blocker that is not done. Its poll finds none of the old
    // steps, since the queue was emptied above.
    if (m_blocker) {
        m_blocker->setDone(true);
        releaseBlocker();
    }
}

// ---- cutscenes ----

void Scenario::playCutscene(const std::string& name)
{
    if (m_level && m_level->isPlayerDeadOrRestarting())
        return;
    QUARN_LOG(LOG_INFO) << " play cutscene " << name << std::endl;
    if (m_playing)
        return;
    // A script that plays a cutscene before its own freeze would start
    // itself again and again.
    if (m_runningScript) {
        QUARN_LOG(LOG_WARNING) << "Scenario: cutscene " << name << " asked for while a script runs; ignored"
                               << std::endl;
        return;
    }
    if (!m_level)
        return;
    const std::string resource = "cutscenes." + lowerCase(name);
    // A name without a script leaves the running cutscene alone.
    if (!m_level->hasCutsceneScript(resource))
        return;
    // Has to come before the script runs: it empties the queue and resets the clock, and would
    // otherwise throw away the new steps.
    stopCutscene(false);
    m_runningScript = true;
    bool ran = false;
    try {
        ran = m_level->runCutsceneScript(resource);
    } catch (...) {
        // Without this reset a script that throws would leave the flag set, and each later
        // playCutscene would be refused.
        m_runningScript = false;
        throw;
    }
    m_runningScript = false;
    if (!ran)
        return;
    // A script that started a loop gets no end step; its steps are just handed over.
    if (m_looping)
        pollTasks();
    else
        finishCutscene();
}

void Scenario::stopCutscene(bool keepStatusBubble)
{
    m_looping = false;
    if (quarn::objects::Camera* camera = m_level ? m_level->getLevelCamera() : nullptr)
        camera->setFov(m_savedFov);
    // Drops the steps without running those flagged to run on clear, unlike skipCutscene.
    clearScheduler(false);
    // Script time counts from now: with the waited time also 0, a step stamped 3 and polled at
    // once is due in 3.
    m_scriptStart = m_level ? m_level->getDirectorClock() : 0.0;
    m_time = 0.0;
    m_waitedTime = 0.0;
    hideDialogueBubble();
    if (!keepStatusBubble)
        hideStatusBubble();
    // Comes after the clear, because releaseBlocker polls the queue and would schedule steps of
    // the stopped cutscene.
    if (m_blocker) {
        m_blocker->setDone(true);
        releaseBlocker();
    }
    removeControllers();
    hideFullscreenImage();
}

void Scenario::finishCutscene()
{
    // When no freeze is in force, the steps so far are handed over first. The end step is appended
    // afterwards and waits in the queue for the next poll.
    if (!m_playing)
        pollTasks();
    appendTask(new EndCutsceneTask(this, m_time));
}

void Scenario::loadLevel(const std::string& levelName, const std::string& secondName)
{
    // Both steps carry the same stamp, so their order in the queue puts the end of the cutscene
    // before the load.
    appendTask(new EndCutsceneTask(this, m_time));
    appendTask(new LoadLevelTask(this, m_time, levelName, secondName));
}

void Scenario::freeze()
{
    // Logs the flag as it was before this call, so 0 stands for a player who was not yet held.
    QUARN_LOG(LOG_INFO) << (m_playing ? 1 : 0) << " is freezed" << std::endl;
    m_playing = true;
    // The bars start from the edge even when the end of the last cutscene
    // left them in: only bars that come in start the script's clock.
    m_barController->setBarHeight(m_barController->getMinimumHeight());
    m_barController->setShown(true);
    if (m_level && m_level->hasPlayer())
        m_savedLookAtMode = m_level->freezePlayer();
}

void Scenario::beginCutscene()
{
    if (!m_level)
        return;
    // A level without a pass camera leaves m_camera as it was.
    if (quarn::objects::Camera* passCamera = m_level->getLevelPassCamera())
        m_camera = passCamera;
    // Read again at each begin, so that stopCutscene puts back the view the stage had just before
    // this cutscene.
    if (quarn::objects::Camera* stageCamera = m_level->getLevelCamera())
        m_savedFov = stageCamera->getFov();
    m_level->setCutsceneInputRunning(true);
}

void Scenario::removeCutsceneInput()
{
    if (m_level)
        m_level->setCutsceneInputRunning(false);
}

void Scenario::afterRestore()
{
    removeControllers();
    m_barController->setFadeAlpha(0.0f);
}

// ---- immediate services ----

void Scenario::addColor(const std::string& name, const quarn::graphics::Color& color) { m_colors[name] = color; }

// The reference points into m_colors. Adding other colours leaves it valid, as a std::map does not
// move its entries, but addColor under the same name changes the colour seen through it.
const quarn::graphics::Color& Scenario::color(const std::string& name)
{
    auto found = m_colors.find(name);
    if (found != m_colors.end())
        return found->second;
    QUARN_LOG(LOG_WARNING) << "Cannot find color \"" << name << "\"" << std::endl;
    auto white = m_colors.find("white");
    if (white == m_colors.end())
        white = m_colors.emplace("white", quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f)).first;
    return white->second;
}

void Scenario::setBarColor(const quarn::graphics::Color& color)
{
    m_barController->setColor(color);
}

void Scenario::startDark() { m_barController->setFadeAlpha(1.0f); }
void Scenario::startBright() { m_barController->setFadeAlpha(0.0f); }

namespace {

// How far the radio's remark stands from the radio.
constexpr float RADIO_SPACING = 1.5f;

} // namespace

void Scenario::showBubble(const std::string& actorName, const std::string& textKey, float spacing)
{
    // Noted before anything else, so the request is on record even without a level.
    record("showBubble", actorName, textKey, spacing);
    hideStatusBubble();
    // A release still pending for the previous bubble would otherwise take the new one off too
    // early.
    if (Scheduler* scheduler = m_level ? m_level->getDirectorScheduler() : nullptr)
        scheduler->removeStatusBubbleReleases();
    CommunicateTaskRefPtr task(new CommunicateTask(this, 0.0, actorName, textKey, Bubble::BOTTOM_LEFT, spacing, false,
                                                   CommunicateTask::STATUS_DURATION, true));
    // Runs at once, past the queue and the scheduler, so a blocker does not delay it.
    task->execute();
}

void Scenario::showBubbleText(const std::string& actorName, const std::wstring& text, float spacing)
{
    // The record narrows each character to a char and can lose some; the bubble itself gets the
    // full text.
    record("showBubbleText", actorName, std::string(text.begin(), text.end()), spacing);
    hideStatusBubble();
    if (Scheduler* scheduler = m_level ? m_level->getDirectorScheduler() : nullptr)
        scheduler->removeStatusBubbleReleases();
    CommunicateTaskRefPtr task(new CommunicateTask(this, actorName, text, spacing));
    task->execute();
}

void Scenario::toggleRadio()
{
    record("toggleRadio");
    RadioControl* radio = m_level ? m_level->getDirectorRadio() : nullptr;
    if (!radio)
        return;
    // Both flags are asked, so a radio that is paused goes on to play even if it still counts as
    // playing.
    if (radio->isPlaying() && !radio->isPaused()) {
        radio->pause();
        showBubble("radio", "Booooring ...", RADIO_SPACING);
        return;
    }
    radio->play();
    radio->showSongBubble();
}

std::wstring Scenario::randomHint()
{
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    int count = registry.hasValue("game.loadingscreen.numhints")
                    ? registry.getIntValue("game.loadingscreen.numhints")
                    : 0;
    if (count <= 0)
        return std::wstring();
    count = std::min(count, MAX_HINTS);
    // The count is at least 1 here, so the modulo cannot divide by zero.
    const int start = static_cast<int>(m_hintRandom() % static_cast<unsigned>(count));
    std::string hint = "...";
    // Each key found replaces the hint, so the last one wins. With 5 hints and start 3 the keys
    // tried are 4, 5, 1, 2, 3: hint 3 is taken, or hint 2 if 3 is missing. With no key at all
    // "..." stays.
    for (int i = 0; i < count; ++i) {
        const std::string key = "game.loadingscreen.hint" + std::to_string((i + start) % count + 1);
        if (registry.hasValue(key))
            hint = registry.getValue(key);
    }
    const std::wstring translated = translate(m_languageTable, hint);
    return m_level ? m_level->expandControlNames(translated) : translated;
}

void Scenario::setDialogueBubble(Bubble* bubble)
{
    // One dialogue bubble at a time: the old one leaves its parent first. The new one is just
    // stored; putting it into the scene is up to the caller.
    if (m_dialogueBubble)
        hideDialogueBubble();
    m_dialogueBubble = bubble;
}

void Scenario::setStatusBubble(Bubble* bubble)
{
    if (m_statusBubble)
        hideStatusBubble();
    m_statusBubble = bubble;
}

namespace {

void takeOff(BubbleRefPtr& bubble)
{
    // Released first: the parent may hold the last other reference.
    const BubbleRefPtr gone = std::move(bubble);
    // Makes the member null whatever the move left in it, so a call that comes back during
    // removeChild finds no bubble.
    bubble = nullptr;
    if (gone)
        if (quarn::objects::Node* parent = gone->getParent())
            parent->removeChild(gone.get());
}

} // namespace

void Scenario::hideDialogueBubble() { takeOff(m_dialogueBubble); }
void Scenario::hideStatusBubble() { takeOff(m_statusBubble); }

void Scenario::hideFullscreenImage() { m_barController->showFullscreenImage(std::string()); }

bool Scenario::isQuadOverlayShown() const
{
    const quarn::objects::Node* quad = m_barController ? m_barController->getQuadNode() : nullptr;
    return quad && !quad->isHidden();
}

void Scenario::attachController(quarn::logic::NodeController* controller)
{
    if (controller)
        m_controllers.emplace_back(controller);
}

void Scenario::removeControllers()
{
    // The list is moved out before anything is detached, so a detach that reaches back into the
    // director meets an empty list, and the references here keep the controllers alive.
    const std::vector<quarn::core::RefPtr<quarn::logic::NodeController>> controllers = std::move(m_controllers);
    m_controllers.clear();
    // Controllers that have already detached themselves, as timed ones do when they are over, are
    // still listed and need nothing more.
    for (const auto& controller : controllers)
        if (controller->getControllable())
            controller->setControllable(nullptr);
}

void Scenario::saveCamera(quarn::objects::Camera* camera)
{
    // A clone, so later moves of the camera do not touch the saved one; null clears it.
    m_savedCamera = camera ? camera->clone() : nullptr;
}

quarn::objects::Camera* Scenario::findCutsceneCamera(const std::string& name)
{
    return m_level ? m_level->findCutsceneCamera(name) : nullptr;
}

void Scenario::setTriggersEnabled(const std::string& triggerName, bool enabled)
{
    if (m_level)
        m_level->enableTriggers(triggerName, enabled);
}

void Scenario::disablePellixCharacterController()
{
    if (m_level)
        m_level->disablePlayerCharacterController();
}

// The bars take a fifth: a display 1080 high leaves 864 while a cutscene plays.
float Scenario::visibleHeight() { return displayHeight() * (m_playing ? 0.8f : 1.0f); }

Scenario::TextNode Scenario::createTextNode(const std::wstring& text, const std::string& colorName)
{
    TextNode made;
    quarn::graphics::Font* font = m_font36.get();
    made.node = quarn::pebblewick::createTextNode(color(colorName), font, text);
    if (font) {
        std::u16string wide(text.begin(), text.end());
        // Width and line height are in font pixels, whereas the mesh of the node is already scaled
        // by screenScale. Layout code that mixes the two has to scale these itself.
        made.width = static_cast<float>(quarn::graphics::Font::textWidthInPixels(wide.c_str(), *font));
        made.lineHeight = static_cast<float>(font->getLineHeight());
    }
    return made;
}

// A height of 1080 gives about 1.05.
float screenScale() { return displayHeight() / 1024.0f; }

quarn::objects::Node* createTextNode(const quarn::graphics::Color& color, quarn::graphics::Font* font,
                                     const std::wstring& text)
{
    // The node is new and nothing here holds a reference to it, so the caller has to take one.
    auto* node = new quarn::objects::Node();
    if (!font)
        return node;
    quarn::core::RefPtr<quarn::gui::GuiText> visual(new quarn::gui::GuiText());
    visual->setFont(font);
    visual->setText(std::u16string(text.begin(), text.end()));
    visual->setColor(quarn::graphics::Color(color.r * 5.0f, color.g * 5.0f, color.b * 5.0f, color.a));
    // The mesh has to exist before its vertices can be scaled below.
    visual->updateMeshIfDirty();
    if (quarn::graphics::VertexBuffer* vertices = visual->getVertexBuffer()) {
        const float scale = screenScale();
        quarn::graphics::filters::XFormVertexFilter filter(quarn::math::Matrix::scaleMatrix(scale, scale, 1.0f));
        // Scales in place, with the same buffer as source and target; depth stays as it is.
        filter.filter(*vertices, *vertices);
    }
    node->setVisual(visual.get());
    return node;
}

} // namespace quarn::pebblewick
