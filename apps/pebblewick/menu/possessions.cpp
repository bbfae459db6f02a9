/*
 * Shows the player's collected items as a board of icons, with a card, a manual sheet and, for
 * tapes, the song of the item under the pointer. An item's key ties everything together: it names
 * the icon window, completes the picture names and selects the texts and the song. buildContent
 * must run before the icon handlers, which write to the card, manual and text fields it creates.
 * iconEntered fills these for an owned item and iconLeft clears them again. Ownership is read from
 * the active player's progress at each call, but the icons change to match only in refreshIcons or
 * when hovered.
 */
#include "apps/pebblewick/menu/possessions.h"

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/audio/tapecredits.h"
#include "apps/pebblewick/audio/tapetitletable.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/boardwidgets.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/controlnames.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/eventtypes.h"

namespace quarn::pebblewick {


namespace {

// The key is an item name as pellix::Items::fromName takes it; x and y are in menu units, scaled
// only when the icon is made.
struct PossessionPlace
{
    const char* key;
    float x;
    float y;
};

// The order matters: icons join the navigation list in table order, and up and down move by seven.
// Seven tools fill the first row, and boringstone starts the second, which the first six tapes
// complete.
const PossessionPlace TOOL_ICONS[] = {
    {"rucksack", 206.8f, -242.2f}, {"duzovevezu", 354.3f, -242.2f}, {"goggles", 501.7f, -240.0f},
    {"tool", 649.2f, -241.2f},     {"hook", 800.7f, -240.0f},       {"battery", 950.2f, -240.0f},
    {"rocket", 1097.7f, -240.0f},  {"boringstone", 205.8f, -387.0f},
};

const PossessionPlace TAPE_ICONS[] = {
    {"tape_01", 354.3f, -387.0f},   {"tape_02", 502.5f, -387.0f}, {"tape_03", 648.0f, -388.0f},
    {"tape_04", 799.0f, -389.0f},   {"tape_05", 951.0f, -389.0f}, {"tape_06", 1096.0f, -389.0f},
    {"tape_07", 206.3f, -534.5f},   {"tape_08", 354.5f, -534.0f}, {"tape_09", 501.0f, -533.5f},
    {"tape_10", 649.0f, -534.0f},   {"tape_11", 800.0f, -535.0f}, {"tape_12", 950.0f, -534.0f},
    {"tape_13", 1096.0f, -535.5f},  {"tape_14", 206.3f, -684.5f}, {"tape_15", 355.5f, -684.0f},
    {"tape_16", 502.0f, -684.5f},   {"tape_17", 650.0f, -684.0f},
};

// The key follows directly, and for icons a state word after it with no separator, as in
// "textures.menu.possessions.icons.hookfull". The states are empty, full and over.
const std::string POSSESSION_ICONS = "textures.menu.possessions.icons.";
const std::string POSSESSION_CARDS = "textures.menu.possessions.cards.";
const std::string POSSESSION_MANUALS = "textures.menu.possessions.manuals.";

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool isTapeKey(const std::string& key) { return key.rfind("tape_", 0) == 0; }

// Null without a menu or a sound system, so callers test the result. The controller takes the
// music slot, which makes a tape replace whatever that slot held.
soundsystem::SoundController* tapeSong(BaseMenu* menu, const std::string& key)
{
    soundsystem::SoundSystem* sounds = menu ? menu->getSoundSystem() : nullptr;
    return sounds ? sounds->recreateController(soundsystem::SoundSystem::SLOT_MUSIC, "music." + key) : nullptr;
}

} // namespace

Possessions::Possessions(BaseMenu* menu) : m_menu(menu) { fillItemTexts(); }

// The text fields and pictures are released before the window that contains them, children first.
Possessions::~Possessions()
{
    for (auto& line : m_radioLines)
        line = nullptr;
    for (auto& step : m_steps)
        step = nullptr;
    m_credit = nullptr;
    m_title = nullptr;
    m_artist = nullptr;
    m_description = nullptr;
    m_backButton = nullptr;
    m_manual = nullptr;
    m_card = nullptr;
    m_window = nullptr;
    m_itemTexts.clear();
}

// These texts are also lookup keys: shownText hashes them to find the translation. Changing a
// single character or space changes the hash, and the text then shows as empty until the language
// table has an entry for the new wording. Manual keys end in a number from 1, which showManual
// appends: three lines for the rucksack, four steps for each other manual.
void Possessions::fillItemTexts()
{
    m_itemTexts = {
        {"boringstone", "another boring stone for your rapidly growing collection.gotta have em all to show them "
                        "offat the next stone-con and smush yourcontestants!"},
        {"duzovevezu", "as a fancier of videogaming, you carry yourlatest and best companion in "
                       "mobileentertainment: the duzovev ezu. it gives you access to a tremendousload of games - "
                       "retro style. a good time waster to go!"},
        {"goggles", "These ones protect your eyes from flyingrock and pebble dust. checkered version!"},
        {"rocket", "a cleverly improvised rocket, thatallows you to push and shove anythingthat get's in your way. "
                   "it's made ofdiligently picked pieces, and you gotdozens of them firing muggers!"},
        {"tool", "it's the tool! crafted by yourself,it's got everything an environment lumberer needs. including "
                 "a laser, a rope device and a rocket slot.- batteries not included, color blue -"},
        {"rucksack", "it's the radio! your self-built friend andcompanion ever since you were a child.you "
                     "constructed it yourself and steadily enhanced its features. this model can even play music "
                     "and has a soul of its own!"},
        {"battery", "this great storage unit - for highspace age performance - from the localpawn shop powers your "
                    "tool's laser.a truly genuine battery, don't loseit again!"},
        {"hook", "lasered pieces must be pulled. this self-built grappling claw allows you to easily move heavy "
                 "things around tomake your way. comes with a rope o'steel and is shot from the tool!"},
        {"manual_rocket_1", "aim at a pushable piece!"},
        {"manual_rocket_2", "push the <use_rocket> button once!"},
        {"manual_rocket_3", "push and hold <use_rocket> button"},
        {"manual_rocket_4", "there it flies!"},
        {"manual_battery_1", "push and hold <use_laser> button"},
        {"manual_battery_2", "draw a cutting line"},
        {"manual_battery_3", "cover the whole object"},
        {"manual_battery_4", "release to cut!"},
        {"manual_hook_1", "aim at a moveable piece"},
        {"manual_hook_2", "push and hold <use_rope> button"},
        {"manual_hook_3", "walk backwards"},
        {"manual_hook_4", "nice pulling"},
        {"manual_rucksack_1", "radio on / offcurrent button: <radio_play_stop>"},
        {"manual_rucksack_2", "skip through your tapescurrent button: <radio_skip>"},
        {"manual_rucksack_3", "get a hint!current button: <hint>"},
    };
}

// Null for a number out of range and for an item that got no icon, such as a tape when the game is
// not "episode1".
quarn::gui::Window* Possessions::getIcon(int item) const
{
    return item >= 0 && item < ITEM_SLOTS ? m_icons[std::size_t(item)] : nullptr;
}

// Goes from key to stored text, from its hash to the language table's entry, and from there to GUI
// text. A text the table lacks gives an empty string, not the stored wording.
std::u16string Possessions::shownText(const std::string& key) const
{
    const auto text = m_itemTexts.find(key);
    if (!m_menu)
        return std::u16string();
    const LanguageTable& table = m_menu->getLanguageTable();
    const auto entry = table.find(hashText(text == m_itemTexts.end() ? std::string() : text->second));
    return entry == table.end() ? std::u16string() : boardwidgets::toGuiText(entry->second);
}

// Only the position is scaled here. The wrap width and text scale go to the field as given, so
// callers multiply the scale by the menu unit themselves. Without a menu the field gets a null
// font.
TextFieldRefPtr Possessions::createField(quarn::gui::Window& parent, bool large, float wrap, float scale, float x,
                                         float y, bool tilted)
{
    const float s = BaseMenu::unit();
    quarn::graphics::Font* font = m_menu ? (large ? m_menu->getLargeFont() : m_menu->getMediumFont()) : nullptr;
    TextFieldRefPtr field(new TextField(font, wrap, scale));
    field->setTranslationXYZ(x * s, y * s, 1.0f);
    if (tilted)
        field->setRotationAxisAngle(quarn::math::Vector(0.0f, 0.0f, 1.0f, 0.0f), -0.025f);
    parent.addChild(field.get());
    return field;
}

void Possessions::buildContent()
{
    // Cleared so that a second build does not append to the first: leftover elements would shift
    // every index navigation relies on.
    m_elements.clear();
    m_icons.fill(nullptr);
    const float s = BaseMenu::unit();
    const float height = boardwidgets::displayHeight();

    // A square whose side is four thirds of the display height: 1024 pixels on a display 768 high.
    m_window = boardwidgets::createPicture("Possessions", "Possessions", height * 4.0f / 3.0f, height * 4.0f / 3.0f);
    m_window->setTranslationXYZ(0.0f, -200.0f * s, 10.0f);
    m_window->setTexture(boardwidgets::texture("textures.menu.possessions.map"));

    quarn::gui::WindowRefPtr title = boardwidgets::createPicture("Title", "Title", 1024.0f * s, 128.0f * s);
    title->setTranslationXYZ(170.0f * s, -88.6f * s, 1.0f);
    title->setTexture(boardwidgets::texture("textures.menu.possessions.title"));
    m_window->addChild(title.get());

    m_backButton = createStickerButton(m_menu, "back", m_window.get(), 1745.0f, -1105.0f);
    boardwidgets::bindCall(*m_backButton, quarn::gui::commandevents::EVT_BUTTON, quarn::reflect::Value(this), "back");
    // The back button goes in before any icon and so holds index 0, the place navigation returns
    // to when it runs past either end.
    m_elements.push_back(m_backButton.get());

    m_card = boardwidgets::createPicture("Card", "Card", 1024.0f * s, 1024.0f * s);
    m_card->setTranslationXYZ(1108.0f * s, 115.0f * s, 1.0f);
    m_card->setTexture(boardwidgets::texture(POSSESSION_CARDS + "empty"));
    m_window->addChild(m_card.get());
    // The description lies over the same part of the card as the artist, title and credit lines,
    // so iconEntered fills one group and blanks the other.
    m_description = createField(*m_card, false, 530.0f, s, 235.0f, -700.0f, false);
    m_artist = createField(*m_card, true, 530.0f, 1.2f * s, 235.0f, -715.0f, false);
    m_title = createField(*m_card, true, 550.0f, s, 235.0f, -750.0f, false);
    m_credit = createField(*m_card, true, 560.0f, s, 235.0f, -825.0f, false);

    quarn::gui::WindowRefPtr tape = boardwidgets::createPicture("Tape", "Tape", 256.0f * s, 256.0f * s);
    tape->setTranslationXYZ(1150.0f * s, 50.0f * s, 2.0f);
    tape->setTexture(boardwidgets::texture("textures.menu.possessions.tape"));
    m_window->addChild(tape.get());

    m_manual = boardwidgets::createPicture("Card", "Card", 2048.0f * s, 512.0f * s);
    m_manual->setTranslationXYZ(0.0f, -820.0f * s, 1.0f);
    m_window->addChild(m_manual.get());
    quarn::gui::WindowRefPtr howto = boardwidgets::createPicture("Tape", "Tape", 256.0f * s, 64.0f * s);
    howto->setTranslationXYZ(200.0f * s, -50.0f * s, 1.0f);
    howto->setTexture(boardwidgets::texture(POSSESSION_MANUALS + "howto"));
    m_manual->addChild(howto.get());
    // Each row is wrap width, x and y, one for each of the four steps.
    const float stepPlaces[4][3] = {
        {250.0f, 390.0f, -352.0f}, {320.0f, 740.0f, -345.0f}, {250.0f, 1140.0f, -335.0f}, {220.0f, 1515.0f, -324.0f}};
    for (std::size_t i = 0; i < m_steps.size(); ++i)
        m_steps[i] = createField(*m_manual, false, stepPlaces[i][0], s, stepPlaces[i][1], stepPlaces[i][2], true);
    // Each row is wrap width and y; the three lines share the x of 950.
    const float radioPlaces[3][2] = {{350.0f, -45.0f}, {350.0f, -180.0f}, {370.0f, -310.0f}};
    for (std::size_t i = 0; i < m_radioLines.size(); ++i)
        m_radioLines[i] = createField(*m_manual, true, radioPlaces[i][0], s, 950.0f, radioPlaces[i][1], true);
    // The sheet stays closed until the pointer enters an owned item that has a manual.
    m_manual->close();

    for (const PossessionPlace& place : TOOL_ICONS) {
        int item = -1;
        pellix::Items::fromName(place.key, item);
        createItemIcon(item, place.x, place.y);
    }
    // Without the tapes the list holds nine elements, the back button and eight tools; with them
    // it holds 26.
    if (kernel::Settings::registryMutable().getValue("game.name") == "episode1") {
        for (const PossessionPlace& place : TAPE_ICONS) {
            int item = -1;
            pellix::Items::fromName(place.key, item);
            createItemIcon(item, place.x, place.y);
        }
    }
}

// The window is named after the item's key, and the handlers turn that name back into an item, so
// the name must stay one that Items::fromName knows. Each icon starts with the empty picture;
// refreshIcons gives the owned ones their full picture.
void Possessions::createItemIcon(int item, float x, float y)
{
    const std::string key = pellix::Items::keyOf(item);
    const float s = BaseMenu::unit();
    quarn::gui::WindowRefPtr icon = boardwidgets::createPicture(key, key, 128.0f * s, 128.0f * s);
    icon->setTranslationXYZ(x * s, y * s, 10.0f);
    icon->setTexture(boardwidgets::texture(POSSESSION_ICONS + key + "empty"));
    const quarn::reflect::Value self(this);
    boardwidgets::bindCall(*icon, quarn::gui::mouseevents::ENTER_WINDOW, self, "iconEntered");
    boardwidgets::bindCall(*icon, quarn::gui::mouseevents::LEAVE_WINDOW, self, "iconLeft");
    m_elements.push_back(icon.get());
    m_window->addChild(icon.get());
    // An item number outside the slots still gets an icon on the board and a place in navigation,
    // but getIcon and refreshIcons cannot reach it.
    if (item >= 0 && item < ITEM_SLOTS)
        m_icons[std::size_t(item)] = icon.get();
}

// False without an active player, and also for an item number beyond the end of the progress list,
// so a short list reads as items not yet found.
bool Possessions::ownsItem(int item)
{
    const pellix::PlayerProgress* progress = boardwidgets::activePlayerProgress();
    return progress && item >= 0 && std::size_t(item) < progress->getItems().size() &&
           progress->getItems()[std::size_t(item)] != 0;
}

// Gives -1 for a null window, an unknown name or an item the player lacks. Both pointer handlers
// use this as their gate, so icons of missing items do not react.
int Possessions::ownedItemOf(const quarn::gui::Window* icon)
{
    int item = -1;
    if (!icon || !pellix::Items::fromName(icon->getName(), item) || item < 0 || !ownsItem(item))
        return -1;
    return item;
}

void Possessions::refreshIcons()
{
    // Slots without an icon are skipped. An icon still showing its over picture is set back to
    // full or empty as well.
    for (int item = 0; item < ITEM_SLOTS; ++item) {
        if (quarn::gui::Window* icon = m_icons[std::size_t(item)])
            icon->setTexture(boardwidgets::texture(POSSESSION_ICONS + icon->getName() + (ownsItem(item) ? "full" : "empty")));
    }
}

void Possessions::iconEntered(const quarn::gui::MouseEvent& event)
{
    quarn::gui::Window* icon = event.getWindow();
    if (ownedItemOf(icon) < 0)
        return;
    const std::string key = icon->getName();
    icon->setTexture(boardwidgets::texture(POSSESSION_ICONS + key + "over"));
    m_card->setTexture(boardwidgets::texture(POSSESSION_CARDS + key));
    if (!isTapeKey(key)) {
        m_description->setText(shownText(key));
        m_artist->setText(u"");
        m_title->setText(u"");
        m_credit->setText(u"");
    } else {
        // Skips the five characters of "tape_" and turns the number into an index from 0:
        // "tape_01" gives 0 and "tape_17" gives 16. An index outside the title table yields
        // credits cut from an empty title.
        const int tape = std::atoi(key.c_str() + 5) - 1;
        const soundsystem::TapeCredits credits = soundsystem::TapeCredits::cut(
            tape >= 0 && tape < soundsystem::TAPE_COUNT ? soundsystem::tapeTitleTable[tape] : "");
        m_description->setText(u"");
        m_artist->setText(boardwidgets::toGuiText(credits.artist));
        m_title->setText(boardwidgets::toGuiText(credits.title));
        m_credit->setText(boardwidgets::toGuiText(credits.creditLine()));
        if (soundsystem::SoundController* song = tapeSong(m_menu, key)) {
            song->setLoop(-1);
            song->play(0.0f);
        }
    }
    // The manual key selects the texts and the picture key the sheet, and they differ for the
    // hook, whose steps appear on the tool's sheet. Tapes share the rucksack's radio manual.
    // Goggles, tool, duzovevezu and boringstone match no case and keep an empty manual key, which
    // closes the sheet.
    std::string manual;
    std::string picture = "empty";
    if (key == "battery" || key == "rucksack" || key == "rocket")
        manual = picture = key;
    else if (key == "hook")
        manual = "hook", picture = "tool";
    else if (isTapeKey(key))
        manual = picture = "rucksack";
    m_manual->setTexture(boardwidgets::texture(POSSESSION_MANUALS + picture));
    if (manual.empty()) {
        m_manual->close();
        return;
    }
    // The texts are set before the sheet is shown, so it never opens with those of the previous
    // item.
    showManual(manual);
    m_manual->show();
}

// Radio lines and steps share one sheet, so whichever group is not in use is set to a space.
// "hook" fills the steps from manual_hook_1 to manual_hook_4, while "rucksack" fills the three
// radio lines.
void Possessions::showManual(const std::string& key)
{
    const auto manualText = [this](const std::string& name) {
        const std::u16string text = shownText(name);
        // Control names are expanded after the translation is found, because the hash needs the
        // text with its placeholders intact. The expansion works on wide strings, hence the copy
        // there, character by character, and the conversion back.
        const std::wstring expanded =
            pellix::controllers::expandControlNames(std::wstring(text.begin(), text.end()));
        return boardwidgets::toGuiText(expanded);
    };
    const bool radio = key == "rucksack";
    for (std::size_t i = 0; i < m_radioLines.size(); ++i)
        m_radioLines[i]->setText(radio ? manualText("manual_rucksack_" + std::to_string(i + 1)) : u" ");
    for (std::size_t i = 0; i < m_steps.size(); ++i)
        m_steps[i]->setText(radio ? u" " : manualText("manual_" + key + "_" + std::to_string(i + 1)));
}

// Passes the same ownership gate as iconEntered and undoes its work: the full icon picture
// returns, the manual closes, and the card and its four fields are blanked.
void Possessions::iconLeft(const quarn::gui::MouseEvent& event)
{
    quarn::gui::Window* icon = event.getWindow();
    if (ownedItemOf(icon) < 0)
        return;
    const std::string key = icon->getName();
    icon->setTexture(boardwidgets::texture(POSSESSION_ICONS + key + "full"));
    m_manual->close();
    m_card->setTexture(boardwidgets::texture(POSSESSION_CARDS + "empty"));
    for (TextField* field : {m_description.get(), m_artist.get(), m_title.get(), m_credit.get()})
        field->setText(u" ");
    if (isTapeKey(key)) {
        // A fresh controller for the song drops the one playing it.
        if (soundsystem::SoundController* song = tapeSong(m_menu, key))
            song->stop();
    }
}

void Possessions::back(const quarn::gui::CommandEvent&)
{
    // Pending actions run before the menu closes or goes back, so they still find it in its
    // present state.
    quarn::logic::ActionQueue::instance().process();
    if (!m_menu)
        return;
    // A hidden panel means closing the whole menu; a visible one, or none at all, means one step
    // back.
    if (m_menu->getPanel() && m_menu->getPanel()->isHidden())
        m_menu->close();
    else
        m_menu->back();
}

// An overshoot at the end stops at the last element first, unless the current one is among the
// last two, and then wraps to 0. With 26 elements, down from 20 gives 27 and so 25, while down
// from 24 gives 0. At the start, up from 3 gives -4 and so 0, and only from 0 itself does it wrap
// to 25. An unknown direction leaves the index unchanged.
int Possessions::navigationTarget(int current, int direction, int elements)
{
    int next = current;
    switch (direction) {
    case UP: next -= 7; break;
    case DOWN: next += 7; break;
    case LEFT: next -= 1; break;
    case RIGHT: next += 1; break;
    default: break;
    }
    if (next >= elements)
        next = current < elements - 2 ? elements - 1 : 0;
    else if (next < 0)
        next = current == 0 ? elements - 1 : 0;
    return next;
}

void Possessions::navigate(int direction)
{
    // The index refers to m_elements, so it has to be updated before focusCurrent acts on it.
    m_current = navigationTarget(m_current, direction, int(m_elements.size()));
    focusCurrent();
}

} // namespace quarn::pebblewick
