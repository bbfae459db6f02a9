/*
 * Covers a level with a picture, a hint and a progress label while it loads, and moves that level
 * through its states from the screen's own update. initLevel builds the picture and texts and then
 * changes process-wide settings (vertical sync, background sleeping, the mipmap limit), which
 * deinit puts back, so the two belong together as a pair. Each update reads the level's state: it
 * counts while resources are pending, then either hands over at once or blinks a prompt until
 * onContinue does it. The state STAGE_LOADINGCOMPLETE is not set here; the screen only reacts to
 * it.
 */
#include "apps/pebblewick/level/loadingscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "apps/pebblewick/kernel/randomseedaccess.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/pellix/controllers/controlnames.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/dds/ddsimporter.h"

namespace quarn::pebblewick {

namespace {

settings::SettingsRegistry& loadingSettings()
{
    return kernel::Settings::registryMutable();
}

const char* const LOADING_HINT_KEY = "game.loadingscreen.hint";

} // namespace

LoadingScreen::LoadingScreen(Level* level) : LevelScreen(level, "loadingscreen")
{
    m_shownWhileLoading = true;
    // The table has to be read before the two translations below, and addHint uses it again later
    // for the hint.
    parseLanguageTable(HINTS_TABLE, m_hintsTable);
    m_loadingText = translate(m_hintsTable, "Loading...");
    m_pressText = translate(m_hintsTable, "Press a key");
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::initLevel(const std::string& scriptFilename)
{
    // The base sets up the screen first, since the picture and texts are added to it. They come
    // before its resource provider is unregistered further down.
    LevelScreen::initLevel(scriptFilename);
    addCenteredImage(BACKGROUND);
    addHint();
    addProgressLabel();
    if (quarn::graphics::Display::isDisplayOpen())
        quarn::graphics::Display::instance().setVSync(quarn::graphics::DisplayMode::VSYNC_OFF);
    // The level's loading passes count and load only the level's resources.
    quarn::assets::ResourceManager::instance().unregisterProvider(getResourceProvider());
    // The loading loop keeps going while the window is in the background.
    kernel::SleepOnFocusLostHook::instance().setEnabled(false);
    // A limit of 0 or less leaves the importer's value alone, so the cast to unsigned only ever
    // sees positive numbers.
    const int limit = loadingSettings().getIntValue("renderer.maxMipmapSize");
    if (limit > 0)
        quarn::dds::DDSImporter::maxMipmapSize = static_cast<std::uint32_t>(limit);
}

void LoadingScreen::deinit()
{
    // The limit is a static of the importer and would otherwise stay in force for textures loaded
    // after this screen.
    quarn::dds::DDSImporter::maxMipmapSize = 0;
    if (quarn::graphics::Display::isDisplayOpen())
        quarn::graphics::Display::instance().setVSync(
            settings::DisplaySettings::parseVSyncMode(loadingSettings().getValue("display.vsync")));
    // A plain pointer that owns nothing, so it is dropped before the base takes the screen down.
    m_labelNode = nullptr;
    LevelScreen::deinit();
    if (StageManager* manager = StageManager::instance())
        manager->removeStage(this);
    kernel::SleepOnFocusLostHook::instance().setEnabled(true);
}

std::string LoadingScreen::pickHintKey(int count, int start)
{
    // The walk over all keys keeps the last one found; walking backwards,
    // the first one found is that one.
    for (int i = count - 1; i >= 0; --i) {
        // Keys are numbered from 1. With count 5 and start 3 the walk tries 3, 2, 1, 5, 4 and
        // returns the first of them that the settings hold.
        const std::string key = LOADING_HINT_KEY + std::to_string((i + start) % count + 1);
        if (loadingSettings().hasValue(key))
            return key;
    }
    return std::string();
}

void LoadingScreen::addHint()
{
    // Without a positive count there is no hint and m_hint stays null. This also keeps zero away
    // from the remainder below.
    int count = loadingSettings().getIntValue("game.loadingscreen.numhints");
    if (count <= 0)
        return;
    if (count > MAX_HINTS) {
        QUARN_LOG(LOG_WARNING) << "game.loadingscreen.numhints " << count << " is more than " << MAX_HINTS
                               << ", using " << MAX_HINTS << std::endl;
        count = MAX_HINTS;
    }
    // The C generator also shuffles the antagonist's behaviours: it starts
    // from the game's seed, which a recorded play keeps.
    std::srand(static_cast<unsigned>(kernel::currentRandomSeed()));
    // The same seed, count and set of keys give the same hint again.
    const int start = std::rand() % count;
    const std::string key = pickHintKey(count, start);
    // The dots stand in when no numbered key exists. A key that exists with an empty value gives
    // an empty hint instead, without a translation.
    const std::string text = key.empty() ? std::string("...") : loadingSettings().getValue(key);
    std::wstring hint;
    if (!text.empty())
        hint = pellix::controllers::expandControlNames(translate(m_hintsTable, text));
    m_hint = addText(0.3f, 0.892f, hint, getFont(), quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void LoadingScreen::addProgressLabel()
{
    m_progressLabel = addText(0.465f, 0.784f, m_loadingText + L" 0%", getFont(),
                              quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The node is kept beside the label because centring needs both, and the prompt is centred
    // again later.
    m_labelNode = findTextNode(m_progressLabel.get());
    if (m_labelNode)
        centerHorizontally(*m_labelNode, *m_progressLabel);
}

std::wstring LoadingScreen::progressText(const std::wstring& loadingText, std::int32_t pending, std::int32_t largest)
{
    // The cast avoids integer division, and largest must not be 0; updateProgress keeps it at 1 or
    // more. With 40 pending of 200 the fraction is 0.8 and the text ends in 72%.
    const double fraction = std::clamp(1.0 - static_cast<double>(pending) / largest, 0.0, 1.0);
    std::wostringstream text;
    text << loadingText << std::fixed << std::setprecision(0) << fraction * LOADING_SHARE << L"%";
    return text.str();
}

void LoadingScreen::update(double time, double step)
{
    LevelScreen::update(time, step);
    updateProgress(time);
}

void LoadingScreen::updateProgress(double time)
{
    Level* level = getLevel();
    if (!level)
        return;
    if (level->getState() == STAGE_LOADING) {
        const std::int32_t pending = pendingResources();
        // The total is not known beforehand, so the highest count seen so far stands for it. If
        // more resources turn up later, the percentage can fall.
        m_largestPending = std::max({m_largestPending, pending, std::int32_t(1)});
        if (m_progressLabel)
            m_progressLabel->setText(toGuiText(progressText(m_loadingText, pending, m_largestPending)));
    } else if (level->getState() == STAGE_LOADINGCOMPLETE) {
        // Until the hand-over the key that ends the wait must not reach the level.
        level->disableInputControllers();
        if (!waitsForKey()) {
            handOver();
        } else if (m_progressLabel) {
            // Blinks once a second: at time 12.3 the prompt is shown, at 12.7 the label is empty.
            if (time - std::floor(time) < 0.5) {
                m_progressLabel->setText(toGuiText(m_pressText));
                if (m_labelNode)
                    centerHorizontally(*m_labelNode, *m_progressLabel);
            } else {
                m_progressLabel->setText(std::u16string());
            }
        }
    }
    // Comes last, so an update that finds the level initializing only switches it to loading, and
    // counting starts with the next update.
    if (level->getState() == STAGE_INITALIZING)
        level->setState(STAGE_LOADING);
}

std::int32_t LoadingScreen::pendingResources() const
{
    return getLevel() ? getLevel()->getResourcesPending() : 0;
}

bool LoadingScreen::waitsForKey() const
{
    // Read anew on each update, so a change of these settings takes effect while the screen is
    // already waiting.
    const settings::SettingsRegistry& settings = loadingSettings();
    return settings.getBoolValue("game.loadingscreen.pressakey") && !settings.getBoolValue("game.test") &&
           !settings.getBoolValue("game.bake");
}

void LoadingScreen::handOver()
{
    Level* level = getLevel();
    if (!level)
        return;
    // Undoes the disabling that updateProgress repeats on each update while it waits, so the level
    // has its input back when it becomes active.
    level->enableInputControllers();
    level->setState(STAGE_ACTIVE);
    if (StageManager* manager = StageManager::instance())
        manager->deactivateStage(this);
}

void LoadingScreen::onContinue()
{
    if (getLevel() && getLevel()->getState() == STAGE_LOADINGCOMPLETE)
        handOver();
}

} // namespace quarn::pebblewick
