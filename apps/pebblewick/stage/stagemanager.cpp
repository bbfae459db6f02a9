/*
 * Keeps the list of stages and drives them frame by frame. Requests to activate or deactivate a
 * stage are only queued; updateStages carries them out at a fixed point of the frame, before the
 * stages are updated, and render then draws the active ones. Since stage code may change the list
 * while it runs, the loops go by index and hold a reference to the stage at hand. m_current names
 * the stage whose code is running and is a plain pointer, so it is reset whenever a round ends or
 * the list is cleared.
 */
#include "apps/pebblewick/stage/stagemanager.h"

#include <algorithm>
#include <set>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/display.h"
#include "quarn/io/ioexception.h"
#include "quarn/logic/script.h"

namespace quarn::pebblewick {

namespace {

StageManager* s_instance = nullptr;
// Static, so it may be set before a manager exists and stays when one goes.
StageManager::ContinueResolver s_continueResolver = nullptr;

bool contains(const std::vector<StageRefPtr>& list, const Stage* stage)
{
    return std::any_of(list.begin(), list.end(), [stage](const StageRefPtr& entry) { return entry.get() == stage; });
}

} // namespace

// The manager constructed last is the one instance() returns, and it also becomes the stage
// control of the settings.
StageManager::StageManager() : m_renderer(new quarn::render::Renderer()), m_updater(*this)
{
    s_instance = this;
    settings::StageControl::setInstance(this);
}

StageManager::~StageManager()
{
    try {
        // Done twice because a deinit may start or add other stages, which the second round can
        // then stop.
        stopEverything();
        stopEverything();
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << std::endl;
    }
    // The stages are released while instance() still finds the manager, since their destruction
    // may ask for it.
    m_stages.clear();
    m_current = nullptr;
    quarn::logic::Pacemaker::instance().removeUpdateable(&m_updater);
    if (settings::StageControl::instance() == this)
        settings::StageControl::setInstance(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
    m_activationQueue.clear();
    m_deactivationQueue.clear();
}

StageManager* StageManager::instance()
{
    return s_instance;
}

void StageManager::stopEverything()
{
    deactivateAllStages();
    processDeactivations();
}

bool StageManager::initImpl(Kernel& kernel)
{
    kernel.addHook(this);
    quarn::logic::Pacemaker::instance().addUpdateable(&m_updater);
    return true;
}

// Undoes initImpl and takes down the stages in between. The pacemaker must let go of the updater,
// which is a member of this manager.
void StageManager::shutdownImpl(Kernel& kernel)
{
    kernel.removeHook(this);
    // Queues the whole list, from which processDeactivations picks the stages already in
    // STAGE_GOINGINACTIVE. deactivateAllStages passes over those, so stopEverything alone would
    // not put them in the queue.
    m_deactivationQueue = m_stages;
    processDeactivations();
    stopEverything();
    m_stages.clear();
    m_current = nullptr;
    quarn::logic::Pacemaker::instance().removeUpdateable(&m_updater);
}

// Only queues the stage; its init runs in the next processActivations. A stage that is also being
// deactivated may be queued, which restarts it: updateStages runs the deinit first and then the
// init.
void StageManager::activateStage(Stage* stage)
{
    if (!stage || contains(m_activationQueue, stage))
        return;
    m_activationQueue.emplace_back(stage);
}

void StageManager::deactivateStage(Stage* stage)
{
    if (!stage || stage->getState() == Stage::STAGE_INACTIVE || contains(m_deactivationQueue, stage))
        return;
    // The state changes at once, so the stage is no longer updated or rendered, although its
    // deinit waits for processDeactivations.
    stage->setState(Stage::STAGE_GOINGINACTIVE);
    m_deactivationQueue.emplace_back(stage);
}

void StageManager::deactivateAllStages()
{
    // A copy: a stage's setState may change the list.
    const std::vector<StageRefPtr> stages = m_stages;
    for (const StageRefPtr& stage : stages) {
        const Stage::State state = stage->getState();
        if (state != Stage::STAGE_INACTIVE && state != Stage::STAGE_GOINGINACTIVE &&
            state != Stage::STATE_PAUSED_INVISIBLE)
            deactivateStage(stage.get());
    }
}

// A title stage that is running is restarted. If there is none, the result is false, but the other
// stages are already on their way out.
bool StageManager::returnToTitle()
{
    deactivateAllStages();
    Stage* title = getStageByName(TITLE_STAGE);
    if (!title) {
        QUARN_LOG(LOG_ERROR) << "Stage '" << TITLE_STAGE << "' doesn't exist: cannot return to the title" << std::endl;
        return false;
    }
    activateStage(title);
    return true;
}

void StageManager::processActivations()
{
    std::vector<StageRefPtr> queued;
    // The swap empties the queue before any init runs, so a stage activated from within an init
    // waits for the next frame and doesn't disturb this loop.
    queued.swap(m_activationQueue);
    for (const StageRefPtr& stage : queued) {
        if (stage->isActive())
            continue;
        // Lets findActiveLevel find a level during its own init, when it isn't active yet.
        m_current = stage.get();
        stage->init();
    }
}

void StageManager::processLoadSteps()
{
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        StageRefPtr stage = m_stages[i];
        if (stage->getState() != Stage::STAGE_LOADING)
            continue;
        m_current = stage.get();
        stage->loadStep();
    }
}

// The queue is read by index while it may grow, so a stage that a deinit deactivates is taken down
// in the same call. A stage whose state has changed since it was queued is skipped.
void StageManager::processDeactivations()
{
    for (std::size_t i = 0; i < m_deactivationQueue.size(); ++i) {
        StageRefPtr stage = m_deactivationQueue[i];
        if (stage->getState() != Stage::STAGE_GOINGINACTIVE)
            continue;
        m_current = stage.get();
        stage->deinit();
    }
    m_deactivationQueue.clear();
}

// The order counts: a stage activated before this frame gets its init and its first update in the
// same frame, after the outgoing stages have let go of their resources.
void StageManager::updateStages(double, double step)
{
    processLoadSteps();
    processDeactivations();
    processActivations();
    runUpdatePasses(step);
    m_current = nullptr;
}

// Repeats until a pass finds no further stage to update, because an update may shift the list.
// With A, B, C, if B at index 1 removes A, C moves to index 1 and the loop ends at index 2 without
// it; the next pass finds C. The set keeps A and B from being updated twice.
void StageManager::runUpdatePasses(double step)
{
    std::set<const Stage*> updated;
    bool again = true;
    while (again) {
        again = false;
        for (std::size_t i = 0; i < m_stages.size(); ++i) {
            StageRefPtr stage = m_stages[i];
            m_current = stage.get();
            // The state is tested first, so an inactive stage isn't recorded and can still be
            // updated if a later stage makes it active.
            if (!stage->isActive() || !updated.insert(stage.get()).second)
                continue;
            // The clock is advanced before the update, so the scheduler reads the new time. With a
            // factor of 0.5 and a step of 0.02 the delta is 0.01, and a frame time of 3.00 becomes
            // 3.01.
            stage->setDeltaTime(stage->getTimeFactor() * step);
            stage->setFrameTime(stage->getFrameTime() + stage->getDeltaTime());
            stage->update(stage->getFrameTime(), stage->getDeltaTime());
            again = true;
        }
    }
}

// Draws in list order. Paused stages are drawn too, but not those in STATE_PAUSED_INVISIBLE.
void StageManager::render(double, double)
{
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        StageRefPtr stage = m_stages[i];
        if (!stage->isActive())
            continue;
        m_current = stage.get();
        renderStage(*stage);
    }
    m_current = nullptr;
}

// Uses the pass's multi-pass renderer if it has one and otherwise renders the pass by itself. A
// stage without a level pass draws nothing.
void StageManager::renderStage(Stage& stage)
{
    renderer::LevelRenderPass* pass = stage.getLevelRenderPass();
    if (!pass)
        return;
    if (quarn::render::MultiPassRenderer* compiled = pass->findMultiPassRenderer())
        compiled->execute(quarn::graphics::Display::instance());
    else
        pass->renderSeparately(nullptr);
}

// The list shares ownership of the stage but doesn't start it; that takes activateStage.
void StageManager::addStage(Stage* stage)
{
    if (stage)
        m_stages.emplace_back(stage);
}

void StageManager::insertStageAfter(Stage* stage, const Stage* previous)
{
    if (!stage)
        return;
    const auto it = std::find_if(m_stages.begin(), m_stages.end(),
                                 [previous](const StageRefPtr& entry) { return entry.get() == previous; });
    // An unknown or null predecessor puts the stage at the end.
    if (it == m_stages.end())
        m_stages.emplace_back(stage);
    else
        m_stages.emplace(std::next(it), stage);
}

// Takes out the first entry only and runs no deinit, so a running stage should be deactivated
// beforehand.
void StageManager::removeStage(Stage* stage)
{
    const auto it =
        std::find_if(m_stages.begin(), m_stages.end(), [stage](const StageRefPtr& entry) { return entry.get() == stage; });
    if (it != m_stages.end())
        m_stages.erase(it);
}

void StageManager::clearStages()
{
    stopEverything();
    m_stages.clear();
    m_current = nullptr;
}

// The first stage of that name wins. The pointer is borrowed from the list.
Stage* StageManager::getStageByName(const std::string& name) const
{
    for (const StageRefPtr& stage : m_stages)
        if (stage->getName() == name)
            return stage.get();
    return nullptr;
}

// The stage whose code is running comes first, even if it isn't active; after that the first
// active level in the list, paused ones included.
Stage* StageManager::findActiveLevel() const
{
    if (m_current && m_current->isLevel())
        return m_current;
    for (const StageRefPtr& stage : m_stages)
        if (stage->isActive() && stage->isLevel())
            return stage.get();
    return nullptr;
}

// An empty game.level starts the first stage in the list, a name starts that stage, and an unknown
// name closes the application. "continue" starts the stage the resolver returns, or the first one
// if there is no resolver or it finds none.
void StageManager::startDefaultStage()
{
    Stage* chosen = m_stages.empty() ? nullptr : m_stages.front().get();
    std::string value = kernel::Settings::registryMutable().getValue("game.level");
    if (!value.empty()) {
        if (value != "continue") {
            chosen = getStageByName(value);
            if (!chosen) {
                QUARN_LOG(LOG_ERROR) << "Level: " << value << " doesn't exists" << std::endl;
                if (Kernel* kernel = Kernel::instance())
                    kernel->closeApp();
                return;
            }
        } else if (Stage* saved = s_continueResolver ? s_continueResolver(*this) : nullptr) {
            chosen = saved;
            value = saved->getName();
        }
        QUARN_LOG(LOG_INFO) << "Overriding level: " << value << std::endl;
    }
    if (chosen)
        activateStage(chosen);
}

void StageManager::setContinueResolver(ContinueResolver resolver)
{
    s_continueResolver = resolver;
}

void StageManager::loadStageList(const std::string& fileName)
{
    QUARN_LOG(LOG_INFO) << "Init: " << fileName << std::endl;
    try {
        quarn::logic::ScriptRefPtr script(quarn::logic::Script::loadFromFile(fileName));
        script->run();
    } catch (const quarn::io::FileNotFoundException& missing) {
        QUARN_LOG(LOG_ERROR) << "Couldn't find '" << missing.getFileName() << "'! Here's the AssetManager: "
                             << std::endl;
        quarn::assets::AssetManager::instanceMutable().dumpProviders(quarn::core::log(quarn::core::Logger::LOG_ERROR, __FILE__, __LINE__));
        throw;
    }
    // Read after the script has run, so a title the script sets is used.
    if (quarn::graphics::Display::isDisplayOpen())
        quarn::graphics::Display::instance().setTitle(kernel::Settings::registryMutable().getValue("game.title"));
}

} // namespace quarn::pebblewick
