/*
 * Drives an unattended pass over the stages from the kernel's preUpdate hook. Each frame either
 * starts the first stage, counts how long the current one has run or waited, or writes its
 * textures to a preloader script and moves on. bakeNextStage picks the stage and resets the
 * counters; when it finds none it sets m_finished, reports failures through the exit code and
 * closes the kernel. The script must be written before bakeNextStage is called, because that call
 * deactivates the stages first. The helpers at the top turn asset names into Lua keys and strings.
 */
#include "apps/pebblewick/game/stagebaker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/asset.h"
#include "quarn/assets/assetdescription.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/graphics/pixelbufferresource.h"
#include "quarn/io/filepath.h"

namespace quarn::pebblewick::kernel {

namespace {

// Paused counts as running: a stage that pauses itself still gets through its frames instead of
// running into the wait limit.
bool isRunningOrPaused(const Stage& stage)
{
    return stage.getState() == Stage::STAGE_ACTIVE || stage.getState() == Stage::STAGE_PAUSED;
}

// These words have the shape of a name, but Lua rejects them as a bare table key, so luaKey has to
// quote them.
bool isLuaKeyword(const std::string& word)
{
    static const std::set<std::string> keywords = {
        "and", "break", "do", "else", "elseif", "end", "false", "for", "function", "goto", "if",
        "in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while"};
    return keywords.count(word) != 0;
}

// The ranges are spelled out instead of using isalpha, whose answer depends on the locale and
// which is undefined for negative char values.
bool isLuaIdentifier(const std::string& word)
{
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return false;
    for (char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return !isLuaKeyword(word);
}

// A double-quoted Lua string literal that reads back as the text given.
std::string luaString(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 on do not compare as negative and land in the control
    // character branch; they are copied unchanged, which keeps UTF-8 text whole.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escaped[8];
                // Always three digits, because Lua reads up to three after the backslash: byte 1
                // followed by the character 2 becomes \0012 and reads back as two characters,
                // while \12 would read as the single byte 12.
                std::snprintf(escaped, sizeof escaped, "\\%03u", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// A table key: the plain name when Lua reads it as one, else ["..."].
std::string luaKey(const std::string& key)
{
    return isLuaIdentifier(key) ? key : "[" + luaString(key) + "]";
}

std::string keyOf(const std::string& assetName)
{
    std::string key = assetName;
    for (char& c : key)
        if (c == '/' || c == '.' || c == '-')
            c = '_';
    return key;
}

// The part after the last slash of the normalised name, or all of it when there is no slash:
// textures/a-b.png gives a-b.png.
std::string fileNameOf(const std::string& assetName)
{
    const std::string normalised = quarn::io::FilePath::normalize(assetName);
    const std::size_t slash = normalised.find_last_of('/');
    return slash == std::string::npos ? normalised : normalised.substr(slash + 1);
}

} // namespace

bool StageBaker::initImpl(Kernel& kernel)
{
    m_kernel = &kernel;
    kernel.addHook(this);
    m_startTime = quarn::system::Platform::instance().time();
    return true;
}

// bakeNextStage falls back to Kernel::instance() once m_kernel is null.
void StageBaker::shutdownImpl(Kernel& kernel)
{
    kernel.removeHook(this);
    m_kernel = nullptr;
}

// A stage moves on after more than BAKE_FRAMES counted frames, so on the 43rd. Frames in which it
// neither runs nor is paused count towards the wait limit instead.
void StageBaker::preUpdate(double, double step)
{
    if (m_finished)
        return;
    if (!m_currentStage)
        bakeNextStage();
    if (m_currentStage) {
        if (isRunningOrPaused(*m_currentStage)) {
            ++m_frameCount;
        } else {
            m_waitSeconds += step;
            // Both limits must be passed. With steps of 0.1 the 60 seconds are over after about
            // 600 frames, yet the stage is kept until frame 3601; with steps of 0.01 the frames
            // run out first and the seconds decide, after about 6000 frames.
            if (++m_waitFrames > MAXIMUM_WAIT_FRAMES && m_waitSeconds > MAXIMUM_WAIT_SECONDS) {
                // A stage that never starts would hold the unattended run for
                // ever: it is given up and the run reports the failure at its end.
                QUARN_LOG(LOG_ERROR) << "Baking stage '" << m_currentStage->getName()
                                     << "' failed: it did not run within " << MAXIMUM_WAIT_FRAMES
                                     << " frames and " << MAXIMUM_WAIT_SECONDS << " seconds" << std::endl;
                m_failedStages.push_back(m_currentStage->getName());
                // This may leave m_currentStage null when no stage is left, so the pointer is
                // tested again below.
                bakeNextStage();
            }
        }
    }
    if (m_currentStage && m_frameCount > BAKE_FRAMES) {
        // A level that shows its end screen stays current for another frame and is written twice;
        // the second script replaces the first and includes textures registered in between.
        writePreloaderScript(*m_currentStage);
        auto* level = dynamic_cast<Level*>(m_currentStage.get());
        // m_endScreenShown is not reset between stages, so the end screen is shown at most once in
        // a run.
        if (level && level->isStatisticsVisible() && !m_endScreenShown) {
            level->showLevelEndScreen();
            m_endScreenShown = true;
        } else {
            bakeNextStage();
        }
    }
    if (!m_achievementTextsRead) {
        // Read only to report duplicate keys; the parser reads nothing
        // unless the game is "episode1".
        LanguageTable scratch;
        parseLanguageTable("assets/localization/achievements_languagetable.csv", scratch);
        m_achievementTextsRead = true;
    }
}

// Takes the first stage in list order that had no turn yet and is not still running or paused
// after the deactivation. A stage skipped for its state is not marked as baked, so a later call
// can still choose it.
void StageBaker::bakeNextStage()
{
    StageManager* manager = StageManager::instance();
    if (manager) {
        manager->deactivateAllStages();
        for (const StageRefPtr& stage : manager->getStages()) {
            if (m_bakedStages.count(stage.get()) || isRunningOrPaused(*stage))
                continue;
            m_currentStage = stage;
            m_frameCount = 0;
            m_waitFrames = 0;
            m_waitSeconds = 0.0;
            manager->activateStage(stage.get());
            m_bakedStages.insert(stage.get());
            return;
        }
    }
    m_currentStage = nullptr;
    m_finished = true;
    const double seconds = quarn::system::Platform::instance().time() - m_startTime;
    QUARN_LOG(LOG_INFO) << "Baking completed in " << seconds << "s" << std::endl;
    Kernel* kernel = m_kernel ? m_kernel : Kernel::instance();
    if (!m_failedStages.empty()) {
        QUARN_LOG(LOG_ERROR) << "Baking failed for " << m_failedStages.size() << " stage(s)" << std::endl;
        // Lets the caller of an unattended run see from the process result that a stage was given
        // up.
        if (kernel)
            kernel->setExitCode(1);
    }
    if (kernel)
        kernel->closeApp();
}

// The name textures/a-b.png yields the line textures_a_b_png = "a-b.png", inside the textures
// table. The trailing comma after the last entry is valid Lua.
std::string StageBaker::preloaderText(const std::vector<std::string>& assetNames)
{
    std::string text = "-- this file is automatically generated, please don't modify!\n"
                       "require \"utility.resources\"\n"
                       "function preload(resourceProvider)\n"
                       "  resources.preload({\n"
                       "    textures = {\n";
    for (const std::string& name : assetNames)
        text += "      " + luaKey(keyOf(name)) + " = " + luaString(fileNameOf(name)) + ",\n";
    text += "    }\n"
            "  }, resourceProvider)\n"
            "end\n";
    return text;
}

// Dots need no check: the name is only the front of the file name, so even .. becomes
// ..preloader.lua inside the folder.
bool StageBaker::isValidStageName(const std::string& name)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

void StageBaker::writePreloaderScript(Stage& stage)
{
    std::vector<std::string> names;
    if (quarn::assets::ResourceProvider* provider = stage.getResourceProvider()) {
        // getResources fills a plain array, which must have room for getResourceCount() entries.
        std::vector<quarn::assets::Resource*> resources(provider->getResourceCount());
        if (!resources.empty())
            provider->getResources(resources.data());
        for (quarn::assets::Resource* resource : resources) {
            if (!dynamic_cast<quarn::graphics::PixelBufferResource*>(resource))
                continue;
            quarn::assets::Asset* asset = resource->getSourceAsset();
            if (asset && !asset->getDescription().getName().empty())
                names.push_back(asset->getDescription().getName());
        }
    }
    // Without textures nothing is written, and a script from an earlier run stays as it is.
    if (names.empty())
        return;
    if (!isValidStageName(stage.getName())) {
        QUARN_LOG(LOG_ERROR) << "No preloader script for stage '" << stage.getName()
                             << "': its name is no file name" << std::endl;
        return;
    }
    std::error_code ignored;
    // An error here needs no report of its own: without the folder the open below fails and is
    // logged.
    std::filesystem::create_directories(PRELOADER_FOLDER, ignored);
    const std::string path = std::string(PRELOADER_FOLDER) + stage.getName() + "preloader.lua";
    QUARN_LOG(LOG_INFO) << "Generating preloader script " << path << " with " << names.size() << " resources"
                        << std::endl;
    // Written beside the target and renamed over it, so a failed write never
    // leaves a cut-off script for the next run to execute.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::out | std::ios::trunc);
        out << preloaderText(names);
        // Closed before the test because buffered text may reach the disk only now; a full disk
        // would otherwise go unnoticed.
        out.close();
        if (!out) {
            QUARN_LOG(LOG_ERROR) << "Could not write preloader script " << path << std::endl;
            std::filesystem::remove(temporary, ignored);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        QUARN_LOG(LOG_ERROR) << "Could not write preloader script " << path << ": " << error.message() << std::endl;
        std::filesystem::remove(temporary, ignored);
        return;
    }
    // Recorded only after the rename, so the manifest gains no entry for a script that could not
    // be put in place.
    quarn::assets::AssetDescription description;
    description.setName(path);
    description.setPath(path);
    quarn::assets::AssetManager::instanceMutable().getManifest().record(description);
}

} // namespace quarn::pebblewick::kernel
