/*
 * Lays out scrolling credits by time instead of position: a running credits time is advanced
 * between entries, and each text or picture is scheduled at its current value. Since entries
 * scroll at one speed, a gap in seconds becomes a vertical gap in pixels. The constructor derives
 * fonts, rails and speed from the display height and width, initContent sets up a camera whose
 * units are pixels, and update removes what has scrolled off. The GUI's default text colour is
 * shared state, borrowed in initContent and given back in deinit or the destructor.
 */
#include "apps/pebblewick/level/credits.h"

#include <vector>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/level/returntointrotask.h"
#include "apps/pebblewick/scenario/creditstasks.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

namespace {

// The float nearest 1/3: the outer rails lie a third of the height beside
// the centre one.
constexpr float RAIL_DISTANCE = 0.33333334f;
// A text scale of 1 at a height of 1024 pixels.
constexpr float SCALE_PER_PIXEL = 1.0f / 1024.0f;
// Per second, the share of the height an entry scrolls.
constexpr float SPEED_PER_PIXEL = 0.08f;

} // namespace

Credits::Credits() : Stage(NAME, SCRIPT, false)
{
    // Without a display both sizes stay 0, and so do the scale, the rails, the speed and the
    // requested font sizes.
    if (quarn::graphics::Display::displayCreated()) {
        const quarn::graphics::DisplayMode& mode = quarn::graphics::Display::instance().getCurrentMode();
        m_displayWidth = static_cast<float>(mode.width);
        m_displayHeight = static_cast<float>(mode.height);
    }
    // At 1920 x 1080 the scale is about 1.055, the rails lie at 600, 960 and 1320, the speed is
    // 86.4 pixels per second and the font sizes, cut to whole numbers, are 21, 30 and 37. An entry
    // crosses the height in 12.5 seconds at any resolution.
    m_textScale = m_displayHeight * SCALE_PER_PIXEL;
    m_centerRail = m_displayWidth * 0.5f;
    m_leftRail = m_centerRail - m_displayHeight * RAIL_DISTANCE;
    m_rightRail = m_centerRail + m_displayHeight * RAIL_DISTANCE;
    m_scrollSpeed = m_displayHeight * SPEED_PER_PIXEL;
    m_smallFont = loadFont(static_cast<std::uint32_t>(m_textScale * 20.0f));
    m_normalFont = loadFont(static_cast<std::uint32_t>(m_textScale * 29.0f));
    m_largeFont = loadFont(static_cast<std::uint32_t>(m_textScale * 36.0f));
}

Credits::~Credits()
{
    // Dropped without deinit: the colour still goes back.
    if (m_textColorChanged)
        quarn::gui::GuiManager::setDefaultTextColor(m_previousTextColor);
}

quarn::graphics::FontRefPtr Credits::loadFont(std::uint32_t size)
{
    try {
        return quarn::graphics::Font::loadFromFile(FONT_FILE, size);
    } catch (const quarn::core::Exception& e) {
        QUARN_LOG(LOG_WARNING) << "Font '" << FONT_FILE
                               << "' not loaded, using the built-in font: " << e.getMessage() << std::endl;
    }
    // The size is set on a copy, so the shared built-in font keeps its own.
    quarn::graphics::FontRefPtr font(new quarn::graphics::Font(*quarn::graphics::Font::courierFont()));
    font->setSize(static_cast<std::int32_t>(size));
    return font;
}

// ---- scheduling ----

void Credits::showText(const std::string& text, float x, quarn::graphics::Font* font,
                       quarn::visuals::Text::Alignment alignment)
{
    // Scheduling does not advance the credits time, so calls with no addTime between them land on
    // the same row.
    getScheduler()->addTask(new CreateCreditsTextTask(this, text, x, font, alignment), m_creditsTime);
}

void Credits::showImage(const std::string& key, float width, float height, float x)
{
    getScheduler()->addTask(new CreateCreditsImageTask(this, key, width, height, x), m_creditsTime);
}

void Credits::returnToIntro()
{
    getScheduler()->addTask(new ReturnToIntroTask(this), m_creditsTime);
}

// ---- entries ----

void Credits::createHeading(const std::string& text)
{
    // The 8 seconds set a section apart from the one before: at a height of 1080 about 691 pixels.
    // The underline follows 0.35 seconds, or about 30 pixels, below the text and measures 270 x
    // 33.75 there.
    addTime(8.0f);
    showText(text, m_centerRail, m_largeFont.get(), quarn::visuals::Text::CENTER);
    addTime(0.35f);
    const float width = m_textScale * 256.0f;
    const float height = width * 0.125f;
    showImage(UNDERLINE, width, height, m_centerRail - width * 0.5f);
}

// Leaves the credits time as it found it, so entries at different x can share a row. The caller
// has to add the time before the next row.
void Credits::createFenwyrEntry(const std::string& first, const std::string& second, const std::string& key,
                                float x)
{
    showText(first, x, m_smallFont.get(), quarn::visuals::Text::CENTER);
    // Half the large font plus 0.4 seconds of scrolling: at a height of 1080 that is 18.5 + 34.56,
    // about 53 pixels, placed about 191 pixels left of x.
    const float size = static_cast<float>(m_largeFont->getSize()) * 0.5f + m_scrollSpeed * 0.4f;
    showImage(key, size, size, x - size * 3.6f);
    addTime(0.25f);
    showText(second, x, m_largeFont.get(), quarn::visuals::Text::CENTER);
    addTime(-0.25f);
}

void Credits::createFreelancerEntry(const std::string& first, const std::string& second)
{
    addTime(1.0f);
    // The text to the left ends at the centre rail and the one to the right begins there; the
    // added spaces keep them apart.
    showText(first + " ", m_centerRail, m_smallFont.get(), quarn::visuals::Text::RIGHT);
    showText(" " + second, m_centerRail, m_normalFont.get(), quarn::visuals::Text::LEFT);
}

void Credits::createMusicEntry(const std::string& title, const std::string& line)
{
    addTime(1.0f);
    showText("\"" + title + "\"", m_centerRail, m_normalFont.get(), quarn::visuals::Text::CENTER);
    addTime(0.5f);
    showText(line, m_centerRail, m_smallFont.get(), quarn::visuals::Text::CENTER);
}

void Credits::createTesterEntry(const std::string& left, const std::string& centre, const std::string& right)
{
    addTime(1.0f);
    showText(left, m_leftRail, m_normalFont.get(), quarn::visuals::Text::CENTER);
    showText(centre, m_centerRail, m_normalFont.get(), quarn::visuals::Text::CENTER);
    showText(right, m_rightRail, m_normalFont.get(), quarn::visuals::Text::CENTER);
}

void Credits::createSpecialThanks(const std::string& text)
{
    addTime(1.0f);
    showText(text, m_centerRail, m_normalFont.get(), quarn::visuals::Text::CENTER);
}

// Uses up the names gathered through addRegardsName. The first stands on the row of the text, each
// further one half a second lower. With no names the text stands alone.
void Credits::createRegardsEntry(const std::string& text)
{
    addTime(1.0f);
    showText(text + " ", m_centerRail, m_smallFont.get(), quarn::visuals::Text::RIGHT);
    for (const std::string& name : m_regardsNames) {
        showText(" " + name, m_centerRail, m_normalFont.get(), quarn::visuals::Text::LEFT);
        addTime(0.5f);
    }
    // Cleared so that the next regards entry does not repeat these names.
    m_regardsNames.clear();
}

// ---- life cycle ----

void Credits::initContent()
{
    m_creditsTime = 0.0f;
    Stage::initContent();
    if (quarn::objects::Camera* camera = getCamera()) {
        camera->observe(getScene());
        camera->setNearPlane(1.0f);
        camera->setFarPlane(1000.0f);
        camera->setWidth(m_displayWidth);
        camera->setHeight(m_displayHeight);
        // Scene units are pixels: y = 0.5 at the top edge, 0.5 - H at the
        // bottom one.
        camera->setTranslationXYZ((m_displayWidth + 1.0f) * 0.5f, 0.5f - m_displayHeight * 0.5f, 500.0f);
        camera->setParallel(true);
    }
    // The colour is saved just once until it is restored. A second initContent without deinit
    // would otherwise save the credits' own colour as the previous one.
    if (!m_textColorChanged) {
        m_previousTextColor = quarn::gui::GuiManager::defaultTextColor();
        m_textColorChanged = true;
    }
    quarn::gui::GuiManager::setDefaultTextColor(textColor());
    StageManager* manager = StageManager::instance();
    Stage* level = manager ? manager->findActiveLevel() : nullptr;
    if (level) {
        // The credits scroll over the running level and its music.
        soundsystem::SoundSystem* sound = level->getSoundSystem();
        if (soundsystem::Radio* radio = sound ? sound->getRadio() : nullptr)
            radio->playSong(SONG, true);
        return;
    }
    addBackdrop();
}

void Credits::addBackdrop()
{
    quarn::objects::NodeRefPtr backdrop(
        quarn::gui::Window::createWindowWidthStyle(quarn::gui::WindowRectangle::NO_BORDER, "Background", "",
                                                   m_displayWidth + 10.0f, m_displayHeight + 10.0f));
    auto* window = static_cast<quarn::gui::Window*>(backdrop.get());
    window->setTexture(
        quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(BACKDROP));
    // The window is 10 pixels larger than the screen each way and shifted by 5, so its edges stay
    // out of view. The negative z puts it behind entries at z = 0.
    window->setTranslationXYZ(-5.0f, 5.0f, -10.0f);
    getScene()->addChild(window);
}

void Credits::deinit()
{
    Stage::deinit();
    // Clearing the flag keeps the destructor from restoring a second time, which could overwrite a
    // colour set in the meantime.
    if (m_textColorChanged) {
        quarn::gui::GuiManager::setDefaultTextColor(m_previousTextColor);
        m_textColorChanged = false;
    }
}

void Credits::update(double time, double step)
{
    Stage::update(time, step);
    removeEntriesAboveTop();
}

void Credits::removeEntriesAboveTop()
{
    // Collected first and removed afterwards, because removing a child inside the loop would
    // change the list being walked. The references keep the nodes alive until then.
    std::vector<quarn::objects::NodeRefPtr> gone;
    for (const quarn::objects::NodeRefPtr& child : getScene()->getChildren()) {
        if (!child->getVisual())
            continue;
        quarn::math::Vector minimum;
        quarn::math::Vector maximum;
        child->getBoundingBox(minimum, maximum);
        // The lowest point decides, so an entry still partly on screen stays.
        if (minimum.y > 0.0f)
            gone.push_back(child);
    }
    for (const quarn::objects::NodeRefPtr& child : gone)
        getScene()->removeChild(child.get());
}

} // namespace quarn::pebblewick
