/*
 * Builds a scrolling grid of pictures in one window and keeps pointer, buttons and focus in step
 * with it. The constructor sorts the profile's achievements into unlocked and locked and lays both
 * groups out in one run. Scrolling shifts the icon windows by a relative step, so m_scrollOffset
 * and the icon positions must change together; scrollDown and scrollUp do both, and navigate goes
 * through them. An icon has two numbers: its window name holds the achievement index, used on
 * hovering, while its place in m_icons is its grid position, used for visibility and navigation.
 */
#include "apps/pebblewick/menu/gainments.h"

#include <cstdlib>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/boardwidgets.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

using quarn::gui::GuiManager;

// A progress without a profile leaves m_profile null; current() is used for a missing progress
// alone. With no profile the count below is 0, so the grid stays empty and layoutIcons does not
// touch the null pointer.
Gainments::Gainments(BaseMenu* menu, pellix::PlayerProgress* progress)
    : m_menu(menu), m_profile(progress ? progress->getProfile() : persistence::PlayerProfile::current())
{
    const float s = BaseMenu::unit();
    const float height = boardwidgets::displayHeight();
    const quarn::reflect::Value self(this);

    m_window = boardwidgets::createPicture("Achievements", "Achievements", height * 4.0f / 3.0f, height * 4.0f / 3.0f);
    m_window->setTranslationXYZ(0.0f, -200.0f * s, 10.0f);
    m_window->setTexture(boardwidgets::texture("textures.menu.achievements.map"));

    quarn::gui::WindowRefPtr title = boardwidgets::createPicture("Title", "Title", 2048.0f * s, 256.0f * s);
    title->setTranslationXYZ(-75.0f * s, -12.3f * s, 1.0f);
    title->setTexture(boardwidgets::texture("textures.menu.achievements.title"));
    m_window->addChild(title.get());

    m_highlight = boardwidgets::createPicture("Highlight", "Highlight", 128.0f * s, 128.0f * s);
    m_highlight->setTranslationXYZ(0.0f, 0.0f, 0.5f);
    m_highlight->setTexture(boardwidgets::texture("textures.menu.achievements.over"));
    // Starts hidden and disabled; iconEntered moves and shows it without enabling it.
    m_highlight->hide(true, true);
    m_highlight->setEnabled(false);
    m_window->addChild(m_highlight.get());

    m_backButton = createStickerButton(menu, "back", m_window.get(), 1450.0f, -1105.0f);
    boardwidgets::bindCall(*m_backButton, quarn::gui::commandevents::EVT_BUTTON, self, "back");
    // The back button must enter m_elements before the icons: navigationTarget treats element 0 as
    // the back button, and element i + 1 is then m_icons[i].
    m_elements.push_back(m_backButton.get());

    // Handlers are bound by name, so renaming a scroll method means changing the string passed
    // here as well. Clicks go to this screen, the hover event to the menu.
    const auto scrollButton = [&](const std::string& name, float y, const std::string& picture,
                                  const std::string& method) {
        quarn::gui::ButtonRefPtr button = boardwidgets::createPictureButton(name, "", 128.0f * s, 128.0f * s);
        button->setTranslationXYZ(1350.0f * s, y * s, 1.0f);
        quarn::graphics::Texture* idle = boardwidgets::texture("textures.menu.common." + picture + "inactive");
        button->setTextures(idle, boardwidgets::texture("textures.menu.common." + picture + "active"), idle);
        boardwidgets::bindCall(*button, quarn::gui::commandevents::EVT_BUTTON, self, method);
        boardwidgets::bindCall(*button, quarn::gui::mouseevents::ENTER_WINDOW, quarn::reflect::Value(menu), "buttonOver");
        m_window->addChild(button.get());
        return button;
    };
    m_scrollDownButton = scrollButton("ScrollDown", -897.0f, "scrolldown", "scrollDown");
    m_scrollUpButton = scrollButton("ScrollUp", -757.7f, "scrollup", "scrollUp");

    quarn::graphics::Font* font = menu ? menu->getLargeFont() : nullptr;
    m_titleField = new TextField(font, 233.33333f, 1.5f * s);
    m_titleField->setTranslationXYZ(1590.0f * s, -375.0f * s, 1.0f);
    m_window->addChild(m_titleField.get());
    m_descriptionField = new TextField(font, 520.0f, s);
    m_descriptionField->setTranslationXYZ(1420.0f * s, -536.0f * s, 1.0f);
    m_window->addChild(m_descriptionField.get());

    m_card = boardwidgets::createPicture("Card", "Card", 256.0f * s, 256.0f * s);
    m_card->setTranslationXYZ(1327.0f * s, -256.0f * s, 1.0f);
    m_card->setTexture(boardwidgets::texture("textures.menu.empty"));
    m_window->addChild(m_card.get());

    const int count = m_profile ? int(m_profile->getAchievements().size()) : 0;
    std::vector<int> unlocked;
    std::vector<int> locked;
    for (int index = 0; index < count; ++index)
        (isUnlocked(index) ? unlocked : locked).push_back(index);
    // Position and count carry over from the first call to the second, so the locked icons
    // continue the row the unlocked ones end in: after 10 unlocked icons, the first locked one is
    // fourth in the second row.
    float x = FIRST_ICON_X;
    float y = FIRST_ICON_Y;
    int placed = 0;
    layoutIcons(unlocked, x, y, placed);
    layoutIcons(locked, x, y, placed);
    updateIconVisibility();
    m_largestScrollOffset = largestScrollOffset(count);
}

Gainments::~Gainments()
{
    // The widgets are let go before the window they were added to; m_icons follows when the
    // members are destroyed.
    m_descriptionField = nullptr;
    m_titleField = nullptr;
    m_scrollUpButton = nullptr;
    m_scrollDownButton = nullptr;
    m_backButton = nullptr;
    m_highlight = nullptr;
    m_card = nullptr;
    m_window = nullptr;
}

int Gainments::largestScrollOffset(int achievements)
{
    // The division truncates toward zero: 50 achievements give 8 / 7 + 2 = 3, which puts their
    // eighth and last row at the bottom of the five visible ones. With 21 the sum is -3 + 2 = -1,
    // clamped to 0.
    const int rows = (achievements - 6 * ICONS_PER_ROW) / ICONS_PER_ROW + 2;
    return rows < 0 ? 0 : rows;
}

// Works on positions in the focus list, where icons start at 1. With 50 achievements and 51
// elements, down from 3 gives 10, up from 3 gives -4 and so 0, and up or left from 0 gives 50, the
// last icon.
int Gainments::navigationTarget(int current, int direction, int elements, int achievements)
{
    int next = current;
    switch (direction) {
    case UP: next -= ICONS_PER_ROW; break;
    case DOWN: next += ICONS_PER_ROW; break;
    case LEFT: next -= 1; break;
    case RIGHT: next += 1; break;
    default: break;
    }
    // With 50 achievements the last row holds one icon, element 50. Down from 45 overshoots to 52;
    // 45 is below 51 - 1, so the focus lands on 50. Down from 50 gives 57 and goes to 0.
    if (next >= elements)
        // From the short last row down to the back button; from the row
        // above it onto the last icon.
        next = current < elements - achievements % ICONS_PER_ROW ? elements - 1 : 0;
    else if (next < 0)
        next = current == 0 ? elements - 1 : 0;
    return next;
}

bool Gainments::isUnlocked(int index) const { return m_profile && m_profile->isAchievementUnlocked(index); }

void Gainments::layoutIcons(const std::vector<int>& indexes, float& x, float& y, int& count)
{
    for (int index : indexes) {
        std::wstring title;
        std::wstring description;
        std::string icon;
        m_profile->getAchievementTexts(index, title, description, icon);
        createIcon(index, icon, x, y);
        x += ICON_STEP_X;
        // The count is tested before it is raised, so the seventh icon, at count 6, ends the row.
        // x has already moved on by then and is set back to the first column.
        if (count % ICONS_PER_ROW == ICONS_PER_ROW - 1) {
            y -= ROW_STEP;
            x = FIRST_ICON_X;
        }
        ++count;
    }
}

void Gainments::createIcon(int index, const std::string& iconKey, float x, float y)
{
    const float s = BaseMenu::unit();
    // The name is the achievement index as text, which iconEntered turns back into a number;
    // another name would break its title lookup.
    quarn::gui::WindowRefPtr icon = boardwidgets::createPicture(std::to_string(index), "", 128.0f * s, 128.0f * s);
    icon->setTranslationXYZ(x * s, y * s, 10.0f);
    const quarn::reflect::Value self(this);
    boardwidgets::bindCall(*icon, quarn::gui::mouseevents::ENTER_WINDOW, self, "iconEntered");
    boardwidgets::bindCall(*icon, quarn::gui::mouseevents::LEAVE_WINDOW, self, "iconLeft");
    m_icons.push_back(icon);
    m_elements.push_back(icon.get());

    quarn::graphics::Shader* shader = icon->getRectangle()->getOrCreateShader();
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    // Unit 0 holds the achievement's own picture and unit 1 the lock. Both are set for unlocked
    // icons too; the "locked" uniform below tells them apart.
    textures->setTexture(0, boardwidgets::texture("textures.menu.achievements." + iconKey));
    textures->setTexture(1, boardwidgets::texture("textures.menu.achievements.locked"));
    textures->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    textures->setWrap(1, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    // The resource manager shares both programs between all icons.
    quarn::graphics::ShaderProgramState* programs = shader->getOrCreateShaderProgramState();
    // If the vertex program fails to load, the fragment program is not tried; the uniforms below
    // are added in either case.
    try {
        programs->setVertexProgram(quarn::graphics::ShaderProgram::loadFromFile(
            VERTEX_PROGRAM, quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM));
        programs->setFragmentProgram(quarn::graphics::ShaderProgram::loadFromFile(
            FRAGMENT_PROGRAM, quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM));
    } catch (const quarn::core::Exception& error) {
        // The icons still show, only without their locked look.
        QUARN_LOG(LOG_ERROR) << "Achievement icon programs not loaded: " << error.getMessage() << std::endl;
    }
    programs->addVertexUniform(quarn::graphics::ShaderProgramState::createModelViewProjectionMatrixUniform());
    // Not a link-time value: the icons share one linked pair, so each icon
    // sends its own.
    programs->addFragmentUniform(
        new quarn::graphics::uniforms::FloatUniform(isUnlocked(index) ? 0.0f : 1.0f, "locked", false));

    m_window->addChild(icon.get());
}

void Gainments::updateIconVisibility()
{
    // At offset 2 the range is icons 14 to 48. Icons outside it are disabled as well as hidden.
    const int first = ICONS_PER_ROW * m_scrollOffset;
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        const bool visible = int(i) >= first && int(i) < first + VISIBLE_ICONS;
        m_icons[i]->hide(!visible, true);
        m_icons[i]->setEnabled(visible);
    }
}

void Gainments::moveIcons(int rows)
{
    // y grows upward, as layoutIcons lowers it for a new row, so a positive step lifts the icons
    // and brings later rows in. At a display height of 768 one row is 77 units.
    const float step = boardwidgets::displayHeight() * ROW_STEP / 1536.0f * float(rows);
    for (const quarn::gui::WindowRefPtr& icon : m_icons) {
        const quarn::math::Vector& t = icon->getTranslation();
        icon->setTranslationXYZ(t.x, t.y + step, t.z);
    }
}

void Gainments::scrollDown(const quarn::gui::CommandEvent&)
{
    ++m_scrollOffset;
    // At the end of the range the offset is put back and the icons stay put; moving them anyway
    // would leave their positions a row out of step with the offset.
    if (m_scrollOffset > m_largestScrollOffset) {
        m_scrollOffset = m_largestScrollOffset;
        return;
    }
    moveIcons(1);
    updateIconVisibility();
}

void Gainments::scrollUp(const quarn::gui::CommandEvent&)
{
    --m_scrollOffset;
    if (m_scrollOffset < 0) {
        m_scrollOffset = 0;
        return;
    }
    moveIcons(-1);
    updateIconVisibility();
}

void Gainments::navigate(int direction)
{
    const int achievements = int(m_icons.size());
    m_current = navigationTarget(m_current, direction, int(m_elements.size()), achievements);
    if (m_current != 0) {
        // Bounded by the scroll range, so a list longer than the grid can
        // show cannot keep scrolling.
        while (m_current < ICONS_PER_ROW * m_scrollOffset + 1 && m_scrollOffset > 0)
            scrollUp(quarn::gui::CommandEvent());
        // Icons count from 1 here, so offset 0 shows elements 1 to 35. Moving to 36 scrolls once,
        // after which 8 to 42 are visible. A jump from the back button to the last icon can take
        // several rounds.
        while (m_current > ICONS_PER_ROW * m_scrollOffset + VISIBLE_ICONS &&
               m_scrollOffset < m_largestScrollOffset)
            scrollDown(quarn::gui::CommandEvent());
    }
    // Focus is set last, after scrolling has shown and enabled the rows it brought in.
    focusCurrent();
}

void Gainments::iconEntered(const quarn::gui::MouseEvent& event)
{
    quarn::gui::Window* icon = event.getWindow();
    if (!icon || !m_profile)
        return;
    const int index = std::atoi(icon->getName().c_str());
    std::wstring title;
    std::wstring description;
    std::string iconKey;
    m_profile->getAchievementTexts(index, title, description, iconKey);
    m_card->getRectangle()->setMaterial(icon->getRectangle()->getMaterial());
    const quarn::math::Vector& t = icon->getTranslation();
    // Icons lie at depth 10, so the highlight goes to 9.5, just behind the one pointed at.
    m_highlight->setTranslationXYZ(t.x, t.y, t.z - 0.5f);
    m_highlight->hide(false, true);
    m_titleField->setText(boardwidgets::toGuiText(title));
    m_descriptionField->setText(boardwidgets::toGuiText(description));
    playSound("sounds.menu.achievementover");
}

void Gainments::iconLeft(const quarn::gui::MouseEvent&)
{
    m_card->getRectangle()->setMaterial(nullptr);
    m_titleField->setText(u" ");
    m_descriptionField->setText(u" ");
    m_highlight->hide(true, true);
}

void Gainments::back(const quarn::gui::CommandEvent&)
{
    if (!m_menu)
        return;
    // A hidden panel leaves no button page to return to, so the whole menu closes instead.
    if (m_menu->getPanel() && m_menu->getPanel()->isHidden())
        m_menu->close();
    else
        m_menu->back();
}

void Gainments::playSound(const std::string& key)
{
    // A missing menu, sound system or controller makes this a silent no-op, so hovering works
    // without sound.
    soundsystem::SoundSystem* sounds = m_menu ? m_menu->getSoundSystem() : nullptr;
    if (soundsystem::SoundController* controller =
            sounds ? sounds->recreateController(soundsystem::SoundSystem::SLOT_SFX, key) : nullptr)
        controller->play(0.0f);
}

} // namespace quarn::pebblewick
