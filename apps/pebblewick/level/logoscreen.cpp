/*
 * Shows a row of pictures by a timer and starts the level once it has loaded and the last picture
 * is up. m_currentPicture ties the two together: it decides which picture is visible, whether the
 * progress text is shown and whether the level may be handed over. Loading goes on behind the
 * logos, so a slow level only lengthens the time on the last picture.
 */
#include "apps/pebblewick/level/logoscreen.h"

#include <algorithm>

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/loadingmode.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"

namespace quarn::pebblewick {

LogoScreen::LogoScreen(Level* level) : LevelScreen(level, "loadingscreen")
{
    m_shownWhileLoading = true;
    parseLanguageTable(LoadingScreen::HINTS_TABLE, m_hintsTable);
    m_loadingText = translate(m_hintsTable, "Loading...");
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::initLevel(const std::string& scriptFilename)
{
    LevelScreen::initLevel(scriptFilename);
    // The logos are numbered from 0 without gaps; the first missing number
    // ends them.
    for (unsigned i = 0;; ++i) {
        const std::string key = LOGO_KEY + std::to_string(i);
        if (!screenTexture(key))
            break;
        addPicture(key);
    }
    // Added after the logos, because onLastPicture takes the end of the list for the loading
    // picture.
    addPicture(LOADING_PICTURE);
    // A first picture past the end starts on the loading picture.
    m_currentPicture =
        m_pictures.empty()
            ? 0
            : std::min<std::uint32_t>(m_firstPicture, static_cast<std::uint32_t>(m_pictures.size() - 1));
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        if (i != m_currentPicture)
            m_pictures[i]->hide(true, true);
    m_statusText =
        addText(0.469f, 0.778f, std::wstring(), getFont(), quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Comes after the pictures and the text, as it takes the screen's resources out of the
    // resource manager.
    enterLoadingMode(*this);
}

void LogoScreen::addPicture(const std::string& key)
{
    // Null only when neither the picture nor the fallback texture exists.
    if (quarn::objects::Node* picture = addCenteredImage(key))
        m_pictures.emplace_back(picture);
}

void LogoScreen::deinit()
{
    // The screen's own references go before the screen itself is taken down.
    m_statusText = nullptr;
    m_pictures.clear();
    leaveLoadingMode(*this);
}

void LogoScreen::showNextPicture()
{
    // True for an empty list as well (0 + 1 >= 0), so the indexing below is never reached without
    // pictures.
    if (onLastPicture())
        return;
    m_pictures[m_currentPicture]->hide(true, true);
    ++m_currentPicture;
    m_pictures[m_currentPicture]->hide(false, true);
}

void LogoScreen::update(double time, double step)
{
    LevelScreen::update(time, step);
    m_pictureTime += step;
    if (m_pictureTime > PICTURE_SECONDS) {
        // Set to 0 rather than reduced by the picture's time, so one long step of 5 seconds moves
        // on by a single picture.
        m_pictureTime = 0.0;
        showNextPicture();
    }
    updateProgress();
}

void LogoScreen::updateProgress()
{
    Level* level = getLevel();
    if (!level)
        return;
    if (level->getState() == STAGE_LOADING) {
        // Counted during the logos too, so the percentage is measured against the highest count
        // since loading began. The 1 keeps progressText from dividing by zero.
        m_highestPending = std::max({m_highestPending, level->getResourcesPending(), std::int32_t(1)});
        if (m_statusText)
            m_statusText->setText(onLastPicture()
                                      ? toGuiText(LoadingScreen::progressText(
                                            m_loadingText, level->getResourcesPending(), m_highestPending))
                                      : std::u16string());
    } else if (level->getState() == STAGE_LOADINGCOMPLETE && onLastPicture()) {
        if (m_statusText)
            m_statusText->setText(u"Starting...");
        level->disableInputControllers();
        level->enableInputControllers();
        level->setState(STAGE_ACTIVE);
        if (StageManager* manager = StageManager::instance())
            manager->deactivateStage(this);
    }
    if (level->getState() == STAGE_INITALIZING)
        level->setState(STAGE_LOADING);
}

} // namespace quarn::pebblewick
