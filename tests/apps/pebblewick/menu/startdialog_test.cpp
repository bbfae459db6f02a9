/*
 * Checks the start dialog: where its card puts the widgets, which values it first shows, what
 * Start and Quit leave behind, and how its choice lists scroll. A test prepares pictures, files or
 * display modes first, then start() builds the dialog from command line arguments and options. The
 * tests work the widgets mostly through simulated clicks and read the outcome from the options
 * layer, the options file and the kernel's state. Tests that start the dialog several times take
 * it down and release the settings between rounds, so that no round sees the values of the one
 * before.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/menu/pebblewickchoiceselection.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "quarn/io/ioexception.h"
#include "tests/apps/pebblewick/menu/startdialogfixture.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::gui::Window;

// One window's name, place and size, so that the whole layout can be compared as a single list.
// The defaulted comparison matches floats exactly, which holds here because the expected places
// are whole numbers.
struct Placed
{
    std::string name;
    float x, y, width, height;
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed. Without it a failed layout comparison would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << p.name << " at (" << p.x << ", " << p.y << ") " << p.width << " x " << p.height;
}

std::vector<std::u16string> entries(const quarn::gui::Choice& choice) { return choice.getEntries(); }

std::u16string selected(const quarn::gui::Choice& choice)
{
    // A negative selection becomes a huge index in the cast, and at() then throws, so a choice
    // with nothing selected fails the test instead of reading outside the entries.
    return choice.getEntries().at(std::size_t(choice.getSelection()));
}

using StartDialogTest = StartDialogFixture;

TEST_F(StartDialogTest, TheCardHoldsEveryWidgetAtItsPlaceWithItsPicture)
{
    // A menu shown before brightened the check colour.
    quarn::gui::GuiManager::setCheckColor(quarn::graphics::Color(5.0f, 5.0f, 5.0f, 1.0f));
    start();
    Window* card = dialog->getCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getParent(), dialog->getScene());
    EXPECT_EQ(card->getWindowModel()->getWidth(), 300.0f);
    EXPECT_EQ(card->getWindowModel()->getHeight(), 300.0f);
    EXPECT_EQ(card->getTexture(), picture("setupdialog_card.png"));

    // Collected in the order of the card's children, so the comparison fixes their order as well
    // as their places. Looking windows up by name would not do, as three of them are called
    // "setup_paperclip".
    std::vector<Placed> placed;
    for (const quarn::objects::NodeRefPtr& child : card->getChildren())
        if (const auto* window = dynamic_cast<const Window*>(child.get())) {
            placed.push_back({window->getName(), window->getTranslation().x, window->getTranslation().y,
                              window->getWindowModel()->getWidth(), window->getWindowModel()->getHeight()});
            // One unit off the card towards the camera, which stands at z 500.
            EXPECT_EQ(window->getTranslation().z, 1.0f) << window->getName();
        }
    // y is negative because the card extends downwards from its top left corner. The lower rows
    // meet without a gap: the two buttons start at 225 and are 38 high, so they end at 263, where
    // "setup_showagain_" begins. Side by side they fill the card's width, 150 + 150 = 300.
    const std::vector<Placed> expected = {
        {"Language", 150, -101, 150, 14},          {"Quality", 150, -126, 150, 14},
        {"Resolution", 150, -151, 150, 14},        {"setup_paperclip", 150, -86, 150, 38},
        {"setup_paperclip", 150, -111, 150, 38},   {"setup_paperclip", 150, -136, 150, 38},
        {"setup_resolution_n", 0, -150, 150, 19},  {"setup_quality", 0, -122, 150, 19},
        {"setup_language_n", 0, -97, 150, 19},     {"setup_fullscr_", 0, -205, 300, 19},
        {"setup_vsync_", 0, -175, 300, 19},        {"setup_showagain_", 0, -263, 300, 19},
        {"setup_startgame_", 0, -225, 150, 38},    {"setup_quit_", 150, -225, 150, 38}};
    EXPECT_EQ(placed, expected);

    // Pictures show their own file; choices wear the empty picture and no
    // select button.
    for (const quarn::objects::NodeRefPtr& child : card->getChildren()) {
        // A trailing underscore marks a widget whose picture depends on its state, such as
        // "setup_fullscr_" with "setup_fullscr_n_off.png". Those are left out here; the others
        // carry the full name of their file without the ending.
        const auto* window = dynamic_cast<const Window*>(child.get());
        if (window && window->getName().rfind("setup_", 0) == 0 && window->getName().back() != '_') {
            EXPECT_TRUE(window->getTexture() == picture(window->getName() + ".png")) << window->getName();
        }
    }
    for (const quarn::gui::Choice* choice :
         {dialog->getLanguageChoice(), dialog->getQualityChoice(), dialog->getResolutionChoice()}) {
        EXPECT_EQ(choice->getTexture(), picture("empty.png")) << choice->getName();
        EXPECT_EQ(choice->getSelectButton(), nullptr) << choice->getName();
        auto* list = dynamic_cast<PebblewickChoiceSelection*>(choice->getSelectionWindow());
        ASSERT_NE(list, nullptr) << choice->getName();
        EXPECT_EQ(list->getTexture(), picture("setup_streifen.png"));
        EXPECT_EQ(list->getHighlight()->getRectangle()->getWidth(), 150.0f);
        EXPECT_EQ(list->getHighlight()->getRectangle()->getHeight(), 15.0f);
    }
    // The box covers its check box and shows the picture of its state.
    const quarn::gui::CheckBox* showAgain = dialog->getShowAgainBox();
    EXPECT_EQ(showAgain->getBoxNode()->getTranslation().x, 0.0f);
    // There is no separate label because the word is part of the box's picture.
    EXPECT_EQ(showAgain->getLabelNode(), nullptr);
    EXPECT_EQ(showAgain->getBoxRectangle()->getTexture(), picture("setup_showagain_n_on.png"));
    EXPECT_EQ(dialog->getFullScreenBox()->getBoxRectangle()->getTexture(), picture("setup_fullscr_n_off.png"));
    EXPECT_EQ(dialog->getQuitButton()->getTexture(), picture("setup_quit_n.png"));

    // Pictures show through unchanged: the fills are white and brighter.
    for (const quarn::graphics::Color& fill :
         {quarn::gui::GuiManager::defaultFillColor(), quarn::gui::GuiManager::defaultInUseColor()}) {
        EXPECT_EQ(fill.r, 5.0f);
        EXPECT_EQ(fill.g, 5.0f);
        EXPECT_EQ(fill.b, 5.0f);
        EXPECT_EQ(fill.a, 1.0f);
    }

    // start() has to replace the value of 5 set at the top of this test with opaque black.
    const quarn::graphics::Color& check = quarn::gui::GuiManager::checkColor();
    EXPECT_EQ((std::array<float, 4>{check.r, check.g, check.b, check.a}), (std::array<float, 4>{0, 0, 0, 1}));

    quarn::gui::GuiManager& manager = gui();
    ASSERT_NE(manager.getCursor(), nullptr);
    EXPECT_EQ(manager.getCursor()->getName(), "Cursor");
    EXPECT_EQ(manager.getCursor()->getParent(), dialog->getScene());
    // The cursor lies under the pointer all the time, so if it could be picked it would be found
    // in place of the widgets.
    EXPECT_FALSE(static_cast<Window*>(manager.getCursor())->isPickable());
    EXPECT_EQ(manager.getGuiCamera(), dialog->getCamera());
    EXPECT_EQ(manager.getGuiScene(), dialog->getScene());
    EXPECT_TRUE(manager.isActive());

    // A two-dimensional view of the window, pixel centres on pixels.
    const quarn::objects::Camera* camera = dialog->getCamera();
    EXPECT_TRUE(camera->isParallel());
    // Half the window less half a pixel: 300 / 2 - 0.5 = 149.5. Downwards the same half pixel is
    // added to the distance, which gives -150.5.
    EXPECT_EQ(camera->getTranslation().x, 149.5f);
    EXPECT_EQ(camera->getTranslation().y, -150.5f);
    EXPECT_EQ(camera->getTranslation().z, 500.0f);

    // The manager is still there after the dialog has ended, so it must not keep hold of the
    // dialog's cursor, camera or scene.
    dialog->deinit();
    EXPECT_EQ(manager.getCursor(), nullptr);
    EXPECT_EQ(manager.getGuiCamera(), nullptr);
    EXPECT_EQ(manager.getGuiScene(), nullptr);
}

TEST_F(StartDialogTest, TheWordedPicturesSpeakTheLanguageOfTheSettings)
{
    // German has pictures of its own where its words differ; Vsync has none.
    for (const char* name : {"de_setup_language_n.png", "de_setup_fullscr_n_on.png", "de_setup_fullscr_n_off.png",
                             "de_setup_startgame_n.png", "de_setup_startgame_a.png"})
        addPicture(name);
    // "de" has the prefixed pictures added above. "en" and "it" have none, so both must end up
    // with the plain file names.
    for (const auto& [language, prefix] : {std::pair<const char*, std::string>{"de", "de_"}, {"en", ""}, {"it", ""}}) {
        SCOPED_TRACE(language);
        start({}, {{"game.language", language}});
        const quarn::objects::Node* label = dialog->getCard()->findChild("setup_language_n");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(static_cast<const Window*>(label)->getTexture(), picture(prefix + "setup_language_n.png"));
        EXPECT_EQ(dialog->getFullScreenBox()->getBoxRectangle()->getTexture(),
                  picture(prefix + "setup_fullscr_n_off.png"));
        EXPECT_EQ(dialog->getStartButton()->getTexture(), picture(prefix + "setup_startgame_n.png"));
        // The test does not set vsync, so the expected picture follows whatever state the box has.
        // Its name never takes a prefix: no "de_" picture was added for it, and the dialog must
        // fall back for this one widget while its neighbours are in German.
        const bool vsync = dialog->getVSyncBox()->isChecked();
        EXPECT_EQ(dialog->getVSyncBox()->getBoxRectangle()->getTexture(),
                  picture(vsync ? "setup_vsync_n_on.png" : "setup_vsync_n_off.png"));
        // Ends this round before the next start(): the dialog is shut down while its pointer is
        // still valid, then the settings are released so that the next language is not mixed with
        // this one.
        dialog->deinit();
        dialog = nullptr;
        kernel::Settings::instance().release();
    }
}

TEST_F(StartDialogTest, EntriesOneResolutionPerModeSizeInSizeOrder)
{
    start();
    // The four leading spaces belong to the entries and count in each comparison of entry text.
    EXPECT_EQ(entries(*dialog->getLanguageChoice()),
              (std::vector<std::u16string>{u"    Deutsch", u"    English", u"    Espanol", u"    Francais",
                                           u"    Italiano"}));
    // The stored quality runs against the order of the list: Normal is entry 0 and stored as 3,
    // Crap is entry 1 and stored as 2, Ultra Crap is entry 2 and stored as 1.
    EXPECT_EQ(entries(*dialog->getQualityChoice()),
              (std::vector<std::u16string>{u"    Normal", u"    Crap", u"    Ultra Crap"}));
    // Two formats of 1280 x 1024 give one entry; a mode without a pixel
    // format gives none.
    EXPECT_EQ(entries(*dialog->getResolutionChoice()),
              (std::vector<std::u16string>{u"    640 x 480", u"    800 x 600", u"    1280 x 1024"}));
    // Three entries need no scrolling.
    auto* list = static_cast<PebblewickChoiceSelection*>(dialog->getResolutionChoice()->getSelectionWindow());
    EXPECT_EQ(list->getScrollUpButton(), nullptr);
    EXPECT_EQ(list->getScrollDownButton(), nullptr);
}

TEST_F(StartDialogTest, InitialValuesFollowTheSettings)
{
    // One start of the dialog. Display values go in as arguments and the others as options, the
    // two ways start() takes them; the remaining members are what the widgets must then show.
    struct Case
    {
        const char* what;
        std::vector<const char*> arguments;
        std::map<std::string, std::string> options;
        std::u16string resolution, language, quality;
        bool fullScreen, vsync, showAgain;
    };
    // The second case shows the fallbacks: 1600 x 900 is no offered size, "pt" no offered language
    // and "0" no stored quality, so each list shows its first entry. The third leaves settings
    // out: a missing "game.dialog" checks the "show again" box, a missing fullscreen argument
    // leaves its box unchecked, and "auto" counts as vsync on.
    const Case cases[] = {
        {"all set",
         {"--width=800", "--height=600", "--fullscreen=true", "--vsync=true"},
         {{"game.language", "fr"}, {"renderer.quality", "2"}, {"game.dialog", "true"}},
         u"    800 x 600",
         u"    Francais",
         u"    Crap",
         true,
         true,
         true},
        {"unknown size, language and quality",
         {"--width=1600", "--height=900", "--vsync=false"},
         {{"game.language", "pt"}, {"renderer.quality", "0"}, {"game.dialog", "false"}},
         u"    640 x 480",
         u"    Deutsch",
         u"    Normal",
         false,
         false,
         false},
        {"automatic vsync and the lowest quality",
         {"--width=1280", "--height=1024", "--vsync=auto"},
         {{"game.language", "it"}, {"renderer.quality", "1"}},
         u"    1280 x 1024",
         u"    Italiano",
         u"    Ultra Crap",
         false,
         true,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        start(test.arguments, test.options);
        EXPECT_EQ(selected(*dialog->getResolutionChoice()), test.resolution);
        // The selected index and the text written in the field are separate things, so both are
        // compared with the expected entry.
        EXPECT_EQ(dialog->getResolutionChoice()->getGuiText()->getText(), test.resolution);
        EXPECT_EQ(selected(*dialog->getLanguageChoice()), test.language);
        EXPECT_EQ(selected(*dialog->getQualityChoice()), test.quality);
        EXPECT_EQ(dialog->getFullScreenBox()->isChecked(), test.fullScreen);
        EXPECT_EQ(dialog->getVSyncBox()->isChecked(), test.vsync);
        EXPECT_EQ(dialog->getShowAgainBox()->isChecked(), test.showAgain);
        dialog->deinit();
        dialog = nullptr;
        kernel::Settings::instance().release();
    }
}

// Choosing through the cursor, then Start: the options layer and the file
// get the choices, the file replaces the old one whole, the kernel closes.
TEST_F(StartDialogTest, StartWritesTheOptionsAndTheFileThenClosesTheKernel)
{
    // The retail game keeps the player's options in the data folder.
    const std::filesystem::path file = dataHome / "pebblewick" / "options.txt";
    // "kept" has no widget in the dialog. It is here to show that replacing the file whole does
    // not lose entries the dialog knows nothing about.
    quarn::test::writeFile(file, "[game]\nlanguage = it\nkept = yes\n");
    // The option "pt" wins over the file's "it". As it is not offered, the dialog shows Deutsch,
    // and so "de" is written at the end although the test never touches the language list.
    start({"--width=800", "--height=600", "--vsync=true"}, {{"game.language", "pt"}, {"renderer.quality", "0"}});
    EXPECT_TRUE(std::filesystem::equivalent(kernel::filesystem::findUserDataFile("options.txt"), file));

    // Entry 1 is Crap, which is written as "2".
    pick(*dialog->getQualityChoice(), 1);
    EXPECT_EQ(selected(*dialog->getQualityChoice()), u"    Crap");
    pick(*dialog->getResolutionChoice(), 2);
    EXPECT_EQ(selected(*dialog->getResolutionChoice()), u"    1280 x 1024");
    // Each click flips a box: full screen goes from off to on, vsync from the given true to false,
    // and "show again" from its default of checked to unchecked.
    clickWindow(*dialog->getFullScreenBox());
    clickWindow(*dialog->getVSyncBox());
    clickWindow(*dialog->getShowAgainBox());
    EXPECT_FALSE(dialog->isStart());
    // Changing the widgets alone must not close anything; only the buttons end the dialog.
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_INITIALIZED);

    clickWindow(*dialog->getStartButton());
    EXPECT_TRUE(dialog->isStart());
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_CLOSED);
    EXPECT_FALSE(gui().isActive());

    const std::map<std::string, std::string> expected = {
        {"display.width", "1280"},        {"display.height", "1024"}, {"display.fullscreen", "true"},
        {"display.vsync", "false"},       {"game.dialog", "false"},   {"game.language", "de"},
        {"renderer.quality", "2"},        {"game.kept", "yes"}};
    // Read back from disk into a fresh container, so that the values in memory cannot stand in for
    // what was really written. A key joins section and name: "language" under "[game]" is
    // "game.language".
    settings::SettingsContainer written;
    written.loadFromFile(file.string());
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(optionsLayer().getValue(key), value) << key;
        EXPECT_EQ(written.getValue(key), value) << key;
    }
    // Only the file itself is left: no half-written copy beside it.
    std::vector<std::string> files;
    // Matching the beginning of the name also catches a leftover such as "options.txt.tmp".
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("options", 0) == 0)
            files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"options.txt"});
}

// The new options go beside the file first: when that fails, the old file
// stays as it was, the failure goes on and the dialog stays open.
TEST_F(StartDialogTest, AFailedWriteKeepsTheOldFileAndTheDialogOpen)
{
    // The retail game keeps the player's options in the data folder.
    const std::filesystem::path file = dataHome / "pebblewick" / "options.txt";
    const std::string old = "[game]\nlanguage = it\n";
    quarn::test::writeFile(file, old);
    // A directory already holds the name of the temporary file, so that file cannot be opened for
    // writing. Unlike taking away write permission, this also works when the tests run as root.
    std::filesystem::create_directories(file.string() + ".tmp");
    start({"--width=800", "--height=600"});
    // Changes the language from the file's "it", so that a write reaching the old file would show
    // in the comparison below.
    pick(*dialog->getLanguageChoice(), 0);
    // The handler is called directly instead of clicking the button, so the exception comes
    // straight to this check.
    EXPECT_THROW(dialog->startButton(quarn::gui::CommandEvent()), quarn::io::FileNotWritableException);
    EXPECT_EQ(quarn::test::readFile(file), old);
    EXPECT_FALSE(dialog->isStart());
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_INITIALIZED);
}

TEST_F(StartDialogTest, StartWithoutTouchingAnythingWritesWhatWasShown)
{
    // None of these values is offered, so the dialog shows its first entries, and Start must write
    // those: 640 x 480, "de", and "3" for Normal. Writing the settings as they came in would leave
    // 1024 x 768, "pt" and "0".
    start({"--width=1024", "--height=768"}, {{"game.language", "pt"}, {"renderer.quality", "0"}});
    clickWindow(*dialog->getStartButton());
    EXPECT_EQ(optionsLayer().getValue("game.language"), "de");
    EXPECT_EQ(optionsLayer().getValue("renderer.quality"), "3");
    EXPECT_EQ(optionsLayer().getValue("display.width"), "640");
    EXPECT_EQ(optionsLayer().getValue("display.height"), "480");
    // The lookup gives an empty string while there is no such file, which the test of Quit uses
    // the other way round.
    const std::string path = kernel::filesystem::findUserDataFile("options.txt");
    ASSERT_FALSE(path.empty()) << "a new options.txt";
    settings::SettingsContainer written;
    written.loadFromFile(path);
    EXPECT_EQ(written.getValue("game.language"), "de");
}

TEST_F(StartDialogTest, QuitWritesNothingAndOnlyClosesTheKernel)
{
    start({"--width=800", "--height=600"}, {{"game.language", "fr"}});
    // A copy taken before the widgets are touched. The changes that follow give Quit something to
    // discard.
    const settings::SettingsContainer::ValueMap before = optionsLayer().getValues();
    pick(*dialog->getQualityChoice(), 2);
    clickWindow(*dialog->getFullScreenBox());
    clickWindow(*dialog->getQuitButton());
    EXPECT_EQ(kernel.getState(), Kernel::KERNEL_CLOSED);
    EXPECT_FALSE(dialog->isStart());
    EXPECT_EQ(optionsLayer().getValues(), before);
    EXPECT_EQ(kernel::filesystem::findUserDataFile("options.txt"), "");
}

// With more sizes than the list shows at once, its scroll buttons move the
// shown entries, and a pick counts from the first shown one.
TEST_F(StartDialogTest, TheResolutionListScrollsWithItsButtons)
{
    // The modes are replaced before start(), which is when the dialog fills its list. Eight
    // different widths at one height make eight entries, two more than the list shows.
    display->modes.clear();
    for (std::uint32_t width : {640u, 720u, 800u, 960u, 1024u, 1152u, 1280u, 1600u})
        display->modes.push_back(mode(width, 600, quarn::graphics::PixelFormat::RGBA8888));
    start({"--width=640", "--height=600"});
    quarn::gui::Choice& choice = *dialog->getResolutionChoice();
    auto* list = static_cast<PebblewickChoiceSelection*>(choice.getSelectionWindow());
    ASSERT_NE(list->getScrollUpButton(), nullptr);
    ASSERT_NE(list->getScrollDownButton(), nullptr);
    EXPECT_EQ(list->getScrollUpButton()->getTranslation().x, 120.0f);
    EXPECT_EQ(list->getScrollDownButton()->getTranslation().y, -30.0f);
    EXPECT_EQ(list->getScrollDownButton()->getWindowModel()->getWidth(), 20.0f);
    EXPECT_EQ(list->getScrollDownButton()->getTexture(), picture("setup_scrolldown_n.png"));

    clickWindow(choice);
    ASSERT_EQ(gui().getModalWindow(), list);
    clickWindow(*list->getScrollUpButton());
    EXPECT_EQ(list->getFirstVisible(), 0u) << "nothing above the first entry";
    // One click more than there is room for: with eight entries and six rows the first shown entry
    // can be at most 8 - 6 = 2, so the third click must change nothing.
    for (int i = 0; i < 3; ++i)
        clickWindow(*list->getScrollDownButton());
    EXPECT_EQ(list->getFirstVisible(), 2u) << "eight entries, six shown";
    clickWindow(*list->getScrollUpButton());
    EXPECT_EQ(list->getFirstVisible(), 1u);
    // Entry 1 is now on top. The 15 characters are four spaces, the nine of "720 x 600", the line
    // break and the first space of the next entry, which proves that the text goes on with another
    // row.
    EXPECT_EQ(list->getShownText().substr(0, 15), u"    720 x 600\n ");

    // The list is still open: pick its second shown row.
    const float line = float(quarn::gui::GuiManager::defaultFont()->getSize());
    const quarn::math::Vector origin = list->translationAbsolute();
    click(int(origin.x + 20), int(-origin.y + line * 1.5f));
    // First shown entry 1 plus row 1 gives entry 2. Counting from the top of the whole list would
    // give 1.
    EXPECT_EQ(choice.getSelection(), 2);
    // A pick also closes the list, which must then give up its hold on the GUI.
    EXPECT_EQ(gui().getModalWindow(), nullptr);
}

// Six entries fit; a seventh brings both scroll buttons, made once when the
// list is made. Without its pictures the list cannot be made.
TEST_F(StartDialogTest, TheChoiceListScrollsOnlyWhatDoesNotFit)
{
    // The two counts lie on either side of the limit: six entries fill the six rows exactly, and
    // seven are the first that do not fit.
    for (int count : {6, 7}) {
        quarn::gui::ChoiceRefPtr choice = createChoice("c", "c", 150, 14, false);
        for (int i = 0; i < count; ++i)
            choice->addChoice(u"entry " + std::u16string(1, char16_t(u'a' + i)));
        PebblewickChoiceSelectionRefPtr list(new PebblewickChoiceSelection(choice.get()));
        EXPECT_EQ(list->getScrollUpButton() != nullptr, count > 6) << count;
        EXPECT_EQ(list->getScrollDownButton() != nullptr, count > 6) << count;
        EXPECT_EQ(list->getRows(), 6u);
        // Added after the list was made, so the choice now has count + 2 entries while the buttons
        // stay as the constructor decided.
        choice->addChoice(u"late");
        choice->addChoice(u"later");
        EXPECT_EQ(list->getScrollDownButton() != nullptr, count > 6) << "entries added later change nothing";

        const quarn::gui::CommandEvent event;
        // Scrolling up from the top must stop at 0; the position is unsigned and would otherwise
        // wrap round to a huge number.
        list->scrollUp(event);
        EXPECT_EQ(list->getFirstVisible(), 0u);
        // More steps than are possible, so the position stops at its end: 8 - 6 = 2 for six
        // entries plus the two late ones, and 9 - 6 = 3 for seven. The late entries therefore
        // count for scrolling even without buttons.
        for (int i = 0; i < 5; ++i)
            list->scrollDown(event);
        EXPECT_EQ(list->getFirstVisible(), std::uint32_t(count + 2 - 6)) << count;
        list->scrollUp(event);
        EXPECT_EQ(list->getFirstVisible(), std::uint32_t(count + 1 - 6)) << count;
        // One step back from the end the first shown entry is count - 5: entry 1, "entry b", for
        // six, and entry 2, "entry c", for seven.
        EXPECT_EQ(list->getShownText().substr(0, 7), u"entry " + std::u16string(1, char16_t(u'a' + count - 5)));
        // The choice lets go of its selection window while both objects are still alive, before
        // the two references end with this round.
        choice->setSelectionWindow(nullptr);
    }
    pictures.clear();
    // This choice has no entries, so the exception comes from the missing pictures alone and not
    // from anything scrolling needs.
    quarn::gui::ChoiceRefPtr bare = createChoice("bare", "bare", 150, 14, false);
    EXPECT_THROW(PebblewickChoiceSelectionRefPtr(new PebblewickChoiceSelection(bare.get())),
                 quarn::io::FileNotFoundException);
}

} // namespace
} // namespace quarn::pebblewick::test
