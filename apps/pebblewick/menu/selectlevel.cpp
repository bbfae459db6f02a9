/*
 * Builds the level board and turns pointer, button and direction events into a choice of stage.
 * The constructor creates the level buttons locked, then unlocks some, and m_buttonStages keeps
 * the stage name behind each one. Entering a button shows its card and record; pressing it stores
 * it in m_pressedButton and opens the load dialog. Yes activates the stored button's stage, while
 * the dialog's close event unlocks the button and clears m_pressedButton, so Yes has to be handled
 * before that event. While m_openDialog is set, directions go to the dialog instead of the board.
 */
#include "apps/pebblewick/menu/selectlevel.h"

#include <climits>
#include <cstdlib>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/boardwidgets.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"

namespace quarn::pebblewick {

using quarn::gui::GuiManager;

namespace {

// Joins a button's name, which is also part of its texture keys, to the stage it loads and to its
// position in menu units, scaled by BaseMenu::unit() when the button is placed.
struct LevelButtonPlace
{
    const char* button;
    const char* stage;
    float x;
    float y;
};

// The order of the rows is the order of navigation: the buttons join m_elements in turn, so
// levelrun follows the back button and level01 comes next.
const LevelButtonPlace LEVEL_BUTTONS[] = {
    {"levelrun", "retro", 192.5f, -434.1f},      {"level01", "01tutorial", 522.2f, -319.4f},
    {"level02", "01bcliff", 960.5f, -350.6f},    {"level03", "02bridge", 827.4f, -524.3f},
    {"level04", "04pyramid", 297.0f, -659.4f},   {"level05", "05inside", 454.6f, -913.4f},
    {"level06", "06endfight", 798.7f, -976.9f},
};

// The level items of the progress: "levelintro", "level01" to "level06",
// "leveloutro" and "levelrun".
constexpr int FIRST_LEVEL_ITEM = 27;
// Inclusive: the constructor's loop tests the nine items 27 to 35.
constexpr int LAST_LEVEL_ITEM = 35;

const std::string NO_SCORE = "---";
// Used whole for the board's own picture and as a prefix for the previews: with "level01" it gives
// "textures.menu.selectlevel.cardlevel01".
const std::string LEVEL_CARD = "textures.menu.selectlevel.card";
const std::string EMPTY_LEVEL_CARD = "textures.menu.selectlevel.cardempty";

} // namespace

// INT_MAX stands for no result and has to be tested first, or it would be printed as a huge
// distance from par. Otherwise, at par 10, 12 cuts give "2 above 10", 7 give "3 below 10" and 10
// give "at par 10".
std::string SelectLevel::parCutsText(std::int32_t cuts, std::int32_t par)
{
    if (cuts == INT_MAX)
        return NO_SCORE;
    if (cuts == par)
        return "at par " + std::to_string(par);
    // Widened before the subtraction, so two 32-bit values far apart cannot overflow.
    const long long difference = std::llabs(static_cast<long long>(cuts) - par);
    return std::to_string(difference) + (cuts > par ? " above " : " below ") + std::to_string(par);
}

std::string SelectLevel::outOfText(std::int32_t found, std::int32_t total)
{
    return std::to_string(found) + " out of " + std::to_string(total);
}

std::string SelectLevel::deathsText(std::int32_t deaths) { return pellix::formatCount(deaths); }

SelectLevel::SelectLevel(BaseMenu* menu) : m_menu(menu)
{
    const float s = BaseMenu::unit();
    const float z = GuiManager::childZOffset();
    const float height = boardwidgets::displayHeight();
    // The handlers are bound by name on this value, so the strings passed to bindCall must change
    // together with the method names.
    const quarn::reflect::Value self(this);

    // The side of the square is the width of a 4:3 screen: a display height of 768 gives 1024.
    m_window = boardwidgets::createPicture("LoadGame", "LoadGame", height * 4.0f / 3.0f, height * 4.0f / 3.0f);
    m_window->setTranslationXYZ(0.0f, -200.0f * s, 10.0f);
    m_window->setTexture(boardwidgets::texture(LEVEL_CARD));

    quarn::gui::WindowRefPtr title = boardwidgets::createPicture("Title", "Title", 1024.0f * s, 128.0f * s);
    title->setTranslationXYZ(200.0f * s, -88.6f * s, 1.0f);
    title->setRotationAxisAngle(quarn::math::Vector(0.0f, 0.0f, 1.0f, 0.0f), -0.025f);
    title->setTexture(boardwidgets::texture("textures.menu.selectlevel.title"));
    m_window->addChild(title.get());

    m_backButton = createStickerButton(menu, "back", m_window.get(), 940.0f, -1105.0f);
    boardwidgets::bindCall(*m_backButton, quarn::gui::commandevents::EVT_BUTTON, self, "back");
    // Goes in ahead of the level buttons and gives navigate an enabled element to stop at when the
    // levels are locked.
    m_elements.push_back(m_backButton.get());

    m_card = boardwidgets::createPicture("Preview", "Preview", 1024.0f * s, 1024.0f * s);
    m_card->setTranslationXYZ(1085.0f * s, 90.0f * s, z);
    setCard(EMPTY_LEVEL_CARD);
    m_window->addChild(m_card.get());

    createScoreCard();

    m_loadDialog = new YesNoDialog(m_window.get(), self, menu, "textures.menu.dialogs.selectyesno",
                                   quarn::math::Vector(512.0f, -450.0f, 15.0f * z, 1.0f), "Load");
    m_loadDialogWindow = m_loadDialog->getWindow();
    // Bound to the window's close event and not to the No answer alone, so the pressed button is
    // released on any close event.
    if (m_loadDialogWindow)
        boardwidgets::bindCall(*m_loadDialogWindow, quarn::gui::windowevents::EVT_CLOSE, self, "dialogClosed");

    // The buttons must exist before the unlocking below, which finds them by name among the
    // window's children.
    for (const LevelButtonPlace& level : LEVEL_BUTTONS)
        addLevelButton(level.button, level.stage, quarn::math::Vector(level.x, level.y, 0.0f, 1.0f));
    // Open in both modes, without a look at the profile.
    unlockLevelButton("levelrun");
    if (kernel::isRetail) {
        const persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
        const persistence::PlayerProfile::Flags* counts = profile ? &profile->getCollectedItems() : nullptr;
        // Without a profile nothing is unlocked here, and the size test keeps a shorter list from
        // being read past its end. The intro and outro items have no button, so unlockLevelButton
        // passes over them.
        for (int item = FIRST_LEVEL_ITEM; item <= LAST_LEVEL_ITEM; ++item)
            if (counts && std::size_t(item) < counts->size() && (*counts)[std::size_t(item)] > 0)
                unlockLevelButton(pellix::Items::keyOf(item));
    } else {
        for (const LevelButtonPlace& level : LEVEL_BUTTONS)
            unlockLevelButton(level.button);
    }
}

SelectLevel::~SelectLevel()
{
    // Assigning null drops each reference at its own line: dialogs first, then labels and buttons,
    // then the cards, and the board's window last. m_menu is a plain pointer and is not released.
    m_openDialog = nullptr;
    m_loadDialog = nullptr;
    m_deaths = nullptr;
    m_parCuts = nullptr;
    m_tapes = nullptr;
    m_boring = nullptr;
    m_bestTime = nullptr;
    m_backButton = nullptr;
    m_pressedButton = nullptr;
    m_loadDialogWindow = nullptr;
    m_scoreCard = nullptr;
    m_card = nullptr;
    m_window = nullptr;
    m_buttonStages.clear();
}

// m_scoreCard must be set before the labels are made, since createLabel adds each of them to it.
void SelectLevel::createScoreCard()
{
    const float s = BaseMenu::unit();
    const float z = GuiManager::childZOffset();
    m_scoreCard = boardwidgets::createPicture("Score", "Score", 1024.0f * s, 512.0f * s);
    m_scoreCard->setTranslationXYZ(1190.0f * s, -840.0f * s, 2.0f * z);
    m_scoreCard->setTexture(boardwidgets::texture("textures.menu.selectlevel.scorecard"));
    m_window->addChild(m_scoreCard.get());

    quarn::gui::WindowRefPtr left = boardwidgets::createPicture("TapeLeft", "TapeLeft", 256.0f * s, 256.0f * s);
    left->setTranslationXYZ(50.0f * s, 100.0f * s, z);
    left->setTexture(boardwidgets::texture("textures.menu.selectlevel.tapeleft"));
    m_scoreCard->addChild(left.get());
    quarn::gui::WindowRefPtr right = boardwidgets::createPicture("TapeRight", "TapeRight", 128.0f * s, 512.0f * s);
    right->setTranslationXYZ(660.0f * s, 160.0f * s, z);
    right->setTexture(boardwidgets::texture("textures.menu.selectlevel.taperight"));
    m_scoreCard->addChild(right.get());

    m_bestTime = createLabel("BestTime", -140.0f, true);
    m_boring = createLabel("Boring", -195.0f, false);
    m_tapes = createLabel("Tapes", -245.0f, false);
    m_parCuts = createLabel("ParCuts", -295.0f, false);
    m_deaths = createLabel("Deaths", -345.0f, false);
}

quarn::gui::StaticTextRefPtr SelectLevel::createLabel(const std::string& name, float y, bool bordered)
{
    const float s = BaseMenu::unit();
    quarn::gui::StaticTextRefPtr label(new quarn::gui::StaticText());
    label->setStyle(bordered ? quarn::gui::WindowRectangle::NORMAL_BORDER : quarn::gui::WindowRectangle::NO_BORDER);
    // The name doubles as the initial text; showScore puts in the figures once the pointer enters
    // or leaves a level.
    label->setWindowModel(quarn::gui::WindowModel::create(name, boardwidgets::toGuiText(name), 128.0f * s, 32.0f * s, 0.0f, 0.0f));
    label->setTranslationXYZ(590.0f * s, y * s, GuiManager::childZOffset());
    m_scoreCard->addChild(label.get());
    return label;
}

// A stage the manager does not know gets no button, no navigation element and no entry in
// m_buttonStages. The other methods therefore treat a failed lookup by name as a normal case.
void SelectLevel::addLevelButton(const std::string& buttonName, const std::string& stageName,
                                 const quarn::math::Vector& place)
{
    StageManager* stages = StageManager::instance();
    if (!stages || !stages->getStageByName(stageName))
        return;
    const float s = BaseMenu::unit();
    quarn::gui::ButtonRefPtr button = boardwidgets::createPictureButton(buttonName, "", 166.8f * s, 166.8f * s);
    // Only this bit is added, so other reasons for being disabled are kept; unlockLevelButton
    // later clears the same bit alone.
    button->setDisabledFlags(button->getDisabledFlags() | quarn::gui::Window::DISABLED_SELF);
    button->updateEnabledState();
    setLook(*button, "x");
    const quarn::reflect::Value self(this);
    boardwidgets::bindCall(*button, quarn::gui::mouseevents::ENTER_WINDOW, self, "selectButtonEntered");
    boardwidgets::bindCall(*button, quarn::gui::mouseevents::LEAVE_WINDOW, self, "selectButtonLeft");
    boardwidgets::bindCall(*button, quarn::gui::commandevents::EVT_BUTTON, self, "selectButtonPressed");
    m_elements.push_back(button.get());
    button->setTranslationXYZ(place.x * s, place.y * s, GuiManager::childZOffset());
    m_window->addChild(button.get());
    m_buttonStages.emplace(buttonName, stageName);
}

// A name without a button gives a null cast and leaves the board unchanged. Unlocking a button
// twice does no harm, as the bit is cleared and the idle look set again.
void SelectLevel::unlockLevelButton(const std::string& buttonName)
{
    auto* button = dynamic_cast<quarn::gui::Button*>(m_window->findChild(buttonName));
    if (!button)
        return;
    button->setDisabledFlags(button->getDisabledFlags() & ~quarn::gui::Window::DISABLED_SELF);
    button->updateEnabledState();
    setLook(*button, "n");
}

void SelectLevel::setLook(quarn::gui::Button& button, const std::string& look)
{
    // For level01 and the look "n" the key is "textures.menu.selectlevel.buttonlevel01n".
    boardwidgets::setButtonPicture(button, "textures.menu.selectlevel.button" + button.getName() + look);
}

void SelectLevel::setCard(const std::string& key) { m_card->setTexture(boardwidgets::texture(key)); }

void SelectLevel::showScore(const persistence::HighScore* record)
{
    if (!record) {
        for (quarn::gui::StaticText* label : {m_tapes.get(), m_boring.get(), m_bestTime.get(), m_parCuts.get(),
                                              m_deaths.get()})
            label->setText(boardwidgets::toGuiText(NO_SCORE));
        return;
    }
    m_tapes->setText(boardwidgets::toGuiText(outOfText(record->tapes, record->totalTapes)));
    m_boring->setText(boardwidgets::toGuiText(outOfText(record->boringStones, record->totalBoringStones)));
    m_bestTime->setText(boardwidgets::toGuiText(pellix::formatTime(record->time)));
    // The cuts can still read "---" within an existing record, when laserUses is INT_MAX.
    m_parCuts->setText(boardwidgets::toGuiText(parCutsText(record->laserUses, record->laserPar)));
    m_deaths->setText(boardwidgets::toGuiText(deathsText(record->deaths)));
}

void SelectLevel::selectButtonEntered(const quarn::gui::MouseEvent& event)
{
    auto* button = dynamic_cast<quarn::gui::Button*>(event.getWindow());
    if (!button)
        return;
    setLook(*button, "a");
    setCard(LEVEL_CARD + button->getName());
    // Stays null without a profile or a stage for the button, and showScore then clears the
    // figures of the level shown before.
    const persistence::HighScore* record = nullptr;
    const auto stage = m_buttonStages.find(button->getName());
    const persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
    if (stage != m_buttonStages.end() && profile)
        record = profile->findLevelRecord(stage->second);
    showScore(record);
    soundsystem::SoundSystem* sounds = m_menu ? m_menu->getSoundSystem() : nullptr;
    // The sound is optional: without a menu, sound system or controller the card and figures are
    // shown all the same.
    if (soundsystem::SoundController* controller = sounds ? sounds->recreateController(
            soundsystem::SoundSystem::SLOT_SFX, "sounds.menu.selectlevelover") : nullptr)
        controller->play(0.0f);
}

void SelectLevel::selectButtonLeft(const quarn::gui::MouseEvent& event)
{
    auto* button = dynamic_cast<quarn::gui::Button*>(event.getWindow());
    if (!button)
        return;
    setLook(*button, "n");
    setCard(EMPTY_LEVEL_CARD);
    showScore(nullptr);
}

void SelectLevel::selectButtonPressed(const quarn::gui::CommandEvent& event)
{
    auto* button = dynamic_cast<quarn::gui::Button*>(event.getWindow());
    if (!button)
        return;
    m_pressedButton = button;
    // Locked while the question is open, so the same level cannot be pressed again; dialogClosed
    // takes the lock off.
    button->setDisabledFlags(button->getDisabledFlags() | quarn::gui::Window::DISABLED_SELF);
    button->updateEnabledState();
    // From here on navigate passes directions to the dialog and leaves the board's m_current as it
    // is.
    m_openDialog = m_loadDialog;
    if (m_menu && !m_menu->isPointerMode())
        m_loadDialog->focusCurrent();
    m_loadDialogWindow->show();
    // Set after show, so the button ends up lit whatever look a handler run by that call has given
    // it.
    setLook(*button, "a");
}

// Loads the stage of m_pressedButton, not of the event's window, which is the dialog's button.
// With no pressed button, no stage entry or no manager, the running stages are left alone.
void SelectLevel::selectLoadYes(const quarn::gui::CommandEvent& event)
{
    m_openDialog = nullptr;
    if (!dynamic_cast<quarn::gui::Button*>(event.getWindow()) || !m_pressedButton)
        return;
    const auto stage = m_buttonStages.find(m_pressedButton->getName());
    StageManager* stages = StageManager::instance();
    if (stage == m_buttonStages.end() || !stages)
        return;
    // The old stages go first; in the opposite order this call would also stop the stage just
    // activated.
    stages->deactivateAllStages();
    stages->activateStage(stages->getStageByName(stage->second));
}

void SelectLevel::selectLoadNo(const quarn::gui::CommandEvent&)
{
    // Hiding the dialog fires its close event, which gives the pressed
    // button its idle look back.
    m_loadDialogWindow->close();
    m_openDialog = nullptr;
    // Follows the close because dialogClosed has by then enabled the pressed button, which may be
    // the element to get the focus back.
    if (m_menu && !m_menu->isPointerMode())
        focusCurrent();
}

void SelectLevel::dialogClosed(const quarn::gui::CloseEvent&)
{
    setCard(EMPTY_LEVEL_CARD);
    // A close with no pressed button still resets the card, but there is no button to restore.
    if (!m_pressedButton)
        return;
    setLook(*m_pressedButton, "n");
    m_pressedButton->setDisabledFlags(m_pressedButton->getDisabledFlags() & ~quarn::gui::Window::DISABLED_SELF);
    m_pressedButton->updateEnabledState();
    m_pressedButton = nullptr;
}

void SelectLevel::back(const quarn::gui::CommandEvent&)
{
    if (m_menu)
        m_menu->back();
}

// Moves m_current one element, wraps it, then skips locked buttons in the same direction. With
// eight elements, UP from 0 gives -1 and so 7; DOWN from 2 with 3 locked ends on 4.
void SelectLevel::navigate(int direction)
{
    if (m_openDialog) {
        m_openDialog->navigate(direction);
        return;
    }
    const int count = int(m_elements.size());
    if (count == 0)
        return;
    const int step = direction == UP || direction == LEFT ? -1 : 1;
    // The test needs the four directions to be consecutive values from UP to RIGHT. Any other
    // value takes no step and just focuses the current element again, or the next enabled one.
    if (direction >= UP && direction <= RIGHT)
        m_current += step;
    if (m_current >= count)
        m_current = 0;
    else if (m_current < 0)
        m_current = count - 1;
    // The back button is always enabled, so the skipping ends there at the
    // latest.
    for (int tries = 0; tries < count && !m_elements[std::size_t(m_current)]->isEnabled(); ++tries)
        m_current = (m_current + step + count) % count;
    focusCurrent();
}

} // namespace quarn::pebblewick
