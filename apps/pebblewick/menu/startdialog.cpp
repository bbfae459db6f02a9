/*
 * Builds a card of picture widgets, sets them from the current settings and, on Start, turns what
 * they show back into settings. initContent runs the helpers in order: the card first, since the
 * widgets attach to it, then the entries, and applySettings once there is something to select. The
 * list texts double as data: startButton finds the language code by the shown name and
 * writeResolution cuts width and height out of the entry, so both sides must agree on the format.
 * setUpGui and addCursor hand the GUI manager pointers into this stage, and deinit takes them
 * back.
 */
#include "apps/pebblewick/menu/startdialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/pebblewickchoiceselection.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/stringutils.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/reflect/value.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderpass.h"

namespace quarn::pebblewick {

namespace {

using quarn::graphics::Color;
using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowRectangle;

// Every entry the lists show starts with this indent.
const std::u16string INDENT = u"    ";

quarn::graphics::TextureRefPtr picture(const std::string& file)
{
    return quarn::graphics::Texture::loadFromFileWithFlags(file, 0);
}

settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }

// A worded picture in the language the settings name: its own file ("de_"
// before the name) where that language has one, else the English one.
std::string wordedPicture(const std::string& file)
{
    const std::string language = quarn::core::toLower(registry().getValue("game.language"));
    if (language.empty() || language == "en")
        return file;
    const std::string own = language + "_" + file;
    // The language's own picture counts as present if the resource manager has it under that name
    // or, failing that, the asset manager finds such a file.
    const bool known = quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(own) ||
                       !quarn::assets::AssetManager::instanceMutable().findFile(own).empty();
    return known ? own : file;
}

std::u16string widen(const std::string& text) { return quarn::gui::widenLabel(text); }

std::string narrow(const std::u16string& text)
{
    std::string result;
    for (char16_t c : text)
        result += c < 128 ? static_cast<char>(c) : ' ';
    return result;
}

// fillChoices and applySettings both go through here, so the configured mode is looked up by
// exactly the text that was listed.
std::u16string resolutionEntry(std::uint32_t width, std::uint32_t height)
{
    return INDENT + widen(std::to_string(width) + " x " + std::to_string(height));
}

void displaySize(float& width, float& height)
{
    width = height = 0.0f;
    if (!quarn::graphics::Display::displayCreated())
        return;
    const quarn::graphics::Display& display = quarn::graphics::Display::instance();
    width = static_cast<float>(display.width());
    height = static_cast<float>(display.height());
}

quarn::graphics::FontRefPtr loadFont()
{
    try {
        return quarn::graphics::Font::loadFromFile(StartDialog::FONT_FILE, StartDialog::FONT_SIZE);
    } catch (const quarn::core::Exception& error) {
        // The card stays usable with the built-in font.
        QUARN_LOG(LOG_WARNING) << "Font '" << StartDialog::FONT_FILE
                               << "' not loaded, using the built-in font: " << error.getMessage() << std::endl;
    }
    return quarn::graphics::FontRefPtr(quarn::graphics::Font::courierFont());
}

} // namespace

StartDialog::StartDialog() : SetupStage("startdialog", "", WINDOW_WIDTH, WINDOW_HEIGHT) {}

StartDialog::~StartDialog() = default;

void StartDialog::initContent()
{
    SetupStage::initContent();

    // The defaults go in ahead of the first widget, so they are in place whenever one asks for
    // them.
    GuiManager::setDefaultFillColor(Color(5.0f, 5.0f, 5.0f, 1.0f));
    GuiManager::setDefaultInUseColor(Color(5.0f, 5.0f, 5.0f, 1.0f));
    // Set, not assumed: the menus brighten it for their own boxes.
    GuiManager::setCheckColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    GuiManager::setDefaultFont(loadFont().get());

    m_card = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "Menu", "Menu", 300.0f, 300.0f);
    m_card->setTexture(picture("setupdialog_card.png").get());
    getScene()->addChild(m_card.get());

    addLanguageNames();

    m_languageChoice = addChoice("Language", 150.0f, -101.0f);
    m_qualityChoice = addChoice("Quality", 150.0f, -126.0f);
    m_resolutionChoice = addChoice("Resolution", 150.0f, -151.0f);
    fillChoices();

    // Each paperclip goes 15 above its list, -86 against -101 for the language, so the two groups
    // of numbers have to move together.
    m_languagePaperclip = addPicture("setup_paperclip", 150.0f, -86.0f, 38.0f);
    m_qualityPaperclip = addPicture("setup_paperclip", 150.0f, -111.0f, 38.0f);
    m_resolutionPaperclip = addPicture("setup_paperclip", 150.0f, -136.0f, 38.0f);
    m_resolutionLabel = addPicture("setup_resolution_n", 0.0f, -150.0f, 19.0f);
    m_qualityLabel = addPicture("setup_quality", 0.0f, -122.0f, 19.0f);
    m_languageLabel = addPicture("setup_language_n", 0.0f, -97.0f, 19.0f);

    m_fullScreenBox = addCheckBox("setup_fullscr_", 0.0f, -205.0f);
    m_vsyncBox = addCheckBox("setup_vsync_", 0.0f, -175.0f);
    // The buttons stand at -225 and are 38 high, so -263 puts this row directly beneath them.
    m_showAgainBox = addCheckBox("setup_showagain_", 0.0f, -263.0f);

    // The handler is named by a string and found at run time, so the compiler does not notice when
    // startButton or cancelButton is renamed without it.
    m_startButton = addButton("setup_startgame_", 0.0f, "startButton");
    m_quitButton = addButton("setup_quit_", 150.0f, "cancelButton");

    addCursor();
    applySettings();
    setUpGui();
}

// The four leading blanks are part of each name: startButton compares the whole text, blanks
// included, to get back to the code. The map sorts by code, so the order written here does not
// decide the order shown.
void StartDialog::addLanguageNames()
{
    m_languageNames = {{"de", u"    Deutsch"},
                       {"en", u"    English"},
                       {"es", u"    Espanol"},
                       {"fr", u"    Francais"},
                       {"it", u"    Italiano"}};
}

quarn::gui::ChoiceRefPtr StartDialog::addChoice(const std::string& name, float x, float y)
{
    quarn::gui::ChoiceRefPtr choice = createChoice(name, name, 150.0f, 14.0f, false);
    choice->removeDecoration();
    choice->setTexture(picture("empty.png").get());
    choice->setTranslationXYZ(x, y, GuiManager::childZOffset());
    m_card->addChild(choice.get());
    return choice;
}

// The lists are made once the entries are complete: their scroll buttons
// depend on the entry count.
void StartDialog::fillChoices()
{
    for (const auto& [code, name] : m_languageNames)
        m_languageChoice->addChoice(name);
    // The order carries meaning: startButton stores 3 minus the index, so Normal is saved as 3,
    // Crap as 2 and Ultra Crap as 1.
    for (const char16_t* quality : {u"    Normal", u"    Crap", u"    Ultra Crap"})
        m_qualityChoice->addChoice(quality);

    // Stays empty without a display or when no mode has pixel bits; startButton then leaves the
    // resolution alone.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    if (quarn::graphics::Display::displayCreated())
        for (const quarn::graphics::DisplayMode& mode : quarn::graphics::Display::instance().getDisplayModes())
            if (mode.pixelFormat.getTotalBits() != 0)
                sizes.emplace_back(mode.width, mode.height);
    // Pairs compare as numbers, width before height: 800 x 600 precedes 1024 x 600, while as text
    // 1024 would come before 800.
    std::sort(sizes.begin(), sizes.end());
    for (const auto& [width, height] : sizes)
        m_resolutionChoice->addChoice(resolutionEntry(width, height));

    const float z = GuiManager::childZOffset();
    for (quarn::gui::Choice* choice : {m_languageChoice.get(), m_qualityChoice.get(), m_resolutionChoice.get()}) {
        PebblewickChoiceSelectionRefPtr list(new PebblewickChoiceSelection(choice));
        list->setTexture(picture("setup_streifen.png").get());
        if (WindowRectangle* marker = list->getHighlight()->getRectangle()) {
            marker->setWidth(150.0f);
            marker->setHeight(15.0f);
            marker->updateMeshIfDirty();
        }
        if (quarn::gui::Button* up = list->getScrollUpButton()) {
            up->setTranslationXYZ(120.0f, 0.0f, 5.0f * z);
            up->setSize(20.0f, 20.0f);
        }
        if (quarn::gui::Button* down = list->getScrollDownButton()) {
            down->setTranslationXYZ(120.0f, -30.0f, 5.0f * z);
            down->setSize(20.0f, 20.0f);
        }
        // The local reference ends with this turn of the loop, so the choice has to keep the list
        // alive.
        choice->setSelectionWindow(list.get());
    }
}

// Pictures are decoration; the widgets they overlap still take the clicks.
quarn::gui::WindowRefPtr StartDialog::addPicture(const std::string& name, float x, float y, float height)
{
    quarn::gui::WindowRefPtr window = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, name, "", 150.0f, height);
    window->setTexture(picture(name == "setup_paperclip" ? name + ".png" : wordedPicture(name + ".png")).get());
    window->setTranslationXYZ(x, y, GuiManager::childZOffset());
    m_card->addChild(window.get());
    return window;
}

// The caption is empty, as the pictures carry the words. From setup_vsync_ come
// setup_vsync_n_on.png and setup_vsync_n_off.png, each looked up per language on its own.
quarn::gui::CheckBoxRefPtr StartDialog::addCheckBox(const std::string& name, float x, float y)
{
    quarn::gui::CheckBoxRefPtr box =
        createCheckBox(name, "", 300.0f, 19.0f, 300.0f, 19.0f, wordedPicture(name + "n_on.png"),
                       wordedPicture(name + "n_off.png"));
    box->removeDecoration();
    box->setTranslationXYZ(x, y, GuiManager::childZOffset());
    m_card->addChild(box.get());
    return box;
}

// From setup_quit_ come setup_quit_n.png, used as first and third texture, and setup_quit_a.png as
// the second. Both buttons share the row at -225, so only x varies.
quarn::gui::ButtonRefPtr StartDialog::addButton(const std::string& name, float x, const std::string& method)
{
    quarn::gui::ButtonRefPtr button(Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, name, "", 150.0f, 38.0f));
    quarn::graphics::TextureRefPtr plain = picture(wordedPicture(name + "n.png"));
    button->setTextures(plain.get(), picture(wordedPicture(name + "a.png")).get(), plain.get());
    button->bind(quarn::gui::commandevents::EVT_BUTTON, GuiManager::createCallAction(quarn::reflect::Value(this), method));
    button->setTranslationXYZ(x, -225.0f, GuiManager::childZOffset());
    m_card->addChild(button.get());
    return button;
}

void StartDialog::addCursor()
{
    quarn::gui::WindowRefPtr cursor = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "Cursor", "", 32.0f, 32.0f);
    // The cursor is drawn where the mouse points; if it could be picked, it would be hit in place
    // of the widget beneath it.
    cursor->setPickable(false);
    cursor->setTexture(picture("mauszeiger_32x32.png").get());
    quarn::graphics::AlphaBlendState* blend = cursor->getRectangle()->getFillShader()->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    getScene()->addChild(cursor.get());
    GuiManager::getInstance().setCursor(cursor.get());
}

void StartDialog::applySettings()
{
    const quarn::graphics::DisplayMode& mode = kernel::Settings::instance().getDisplaySettings().getDisplayMode();
    m_resolutionChoice->selectText(resolutionEntry(mode.width, mode.height), true);
    m_fullScreenBox->setChecked(mode.isFullscreen());
    m_vsyncBox->setChecked(mode.vsync != quarn::graphics::DisplayMode::VSYNC_OFF);
    m_showAgainBox->setChecked(registry().getBoolValue("game.dialog"));

    const auto language = m_languageNames.find(registry().getValue("game.language"));
    m_languageChoice->selectText(language == m_languageNames.end() ? std::u16string() : language->second, true);

    // Inverse of the sum in startButton: a setting of 3 selects index 0 and 1 selects index 2. A
    // setting of 0 gives index 3 and one of 4 gives -1, both outside the entries, so the first
    // entry is taken.
    const int quality = 3 - registry().getIntValue("renderer.quality");
    const bool known = quality >= 0 && std::size_t(quality) < m_qualityChoice->getEntries().size();
    m_qualityChoice->setSelection(known ? quality : 0, true);
}

void StartDialog::setUpGui()
{
    GuiManager& manager = GuiManager::getInstance();
    manager.setGuiCamera(getCamera());
    manager.setGuiScene(getScene());
    manager.setActive(true);
}

// Gives the camera the size of the display, so one scene unit is one pixel and the layout numbers
// can be read as pixels.
void StartDialog::initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script)
{
    SetupStage::initRenderer(renderer, script);
    float width = 0.0f;
    float height = 0.0f;
    displaySize(width, height);
    quarn::objects::Camera* camera = getCamera();
    camera->setWidth(width);
    camera->setHeight(height);
    camera->observe(getScene());
    // The camera stands at z 500, so with these planes content around z 0 lies in the middle of
    // the visible depth.
    camera->setNearPlane(1.0f);
    camera->setFarPlane(1000.0f);
    // Pixel centres: scene (x, -y) lands on window pixel (x, y).
    camera->setTranslationXYZ(width * 0.5f - 0.5f, -height * 0.5f - 0.5f, 500.0f);
    camera->setParallel(true);
    renderer::LevelRenderPass* pass = getLevelRenderPass();
    pass->setCamera(camera);

    // A renderer the pass already has is kept. Otherwise a new one covers the whole display; made
    // ends with the block, so own then relies on the reference the pass holds.
    quarn::render::Renderer* own = pass->getRenderer();
    if (!own) {
        quarn::render::RendererRefPtr made(new quarn::render::Renderer());
        made->setViewport(quarn::graphics::Viewport(0, 0, static_cast<int>(width), static_cast<int>(height)));
        pass->setRenderer(made.get());
        own = made.get();
    }
    quarn::core::RefPtr<quarn::render::RenderPass> clear(new quarn::render::RenderPass());
    clear->setClearFlags(quarn::graphics::Display::CLEAR_ALL);
    clear->setClearColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    own->addPass(clear.get());
}

void StartDialog::startButton(const quarn::gui::CommandEvent&)
{
    // Checked before the first write, so a missing layer changes no setting and leaves the file
    // alone.
    settings::SettingsContainer* options = kernel::Settings::instance().getOptionsLayer();
    if (!options)
        QUARN_THROW(quarn::core::Exception, "The start dialog needs the \"options\" settings layer");
    // An empty list has no selection to read; the stored width and height then stay as they are.
    if (!m_resolutionChoice->getEntries().empty())
        writeResolution();
    options->setBoolValue("display.fullscreen", m_fullScreenBox->isChecked());
    options->setBoolValue("display.vsync", m_vsyncBox->isChecked());
    options->setBoolValue("game.dialog", m_showAgainBox->isChecked());

    // at() throws on an index outside the list, also on a negative one, which the cast turns into
    // a huge number.
    const std::u16string& language = m_languageChoice->getEntries().at(std::size_t(m_languageChoice->getSelection()));
    // Stays in force if no name matches the selected text.
    std::string code = "en";
    for (const auto& [key, name] : m_languageNames)
        if (name == language)
            code = key;
    options->setValue("game.language", code);
    options->setIntValue("renderer.quality", 3 - m_qualityChoice->getSelection());

    // An options file that is found is written again in its place; a new one is made only when the
    // search returns an empty path.
    std::string path = kernel::filesystem::findUserDataFile("options.txt");
    if (path.empty())
        path = kernel::filesystem::createUserDataFile("options.txt");
    // Written beside the file and renamed into place: a crash keeps the old
    // options whole.
    options->saveToFile(path);

    GuiManager::getInstance().setActive(false);
    if (Kernel* kernel = Kernel::instance())
        kernel->closeApp();
    setStart(true);
}

// "    1280 x 1024": the width before the first blank, the height after the
// last one.
void StartDialog::writeResolution()
{
    const std::u16string& entry = m_resolutionChoice->getEntries().at(std::size_t(m_resolutionChoice->getSelection()));
    // The indent must go first, or the first blank would be at 0 and the width empty. In "1280 x
    // 1024" the first blank is at 4, giving 1280, and the last at 6, so the height starts at 7.
    // min keeps substr from throwing on an entry shorter than the indent.
    const std::string text = narrow(entry.substr(std::min(entry.size(), INDENT.size())));
    settings::SettingsContainer* options = kernel::Settings::instance().getOptionsLayer();
    options->setValue("display.width", text.substr(0, text.find(' ')));
    options->setValue("display.height", text.substr(text.rfind(' ') + 1));
}

void StartDialog::cancelButton(const quarn::gui::CommandEvent&)
{
    if (Kernel* kernel = Kernel::instance())
        kernel->closeApp();
}

void StartDialog::deinit()
{
    SetupStage::deinit();
    GuiManager& manager = GuiManager::getInstance();
    // The hovered window is told that the mouse has left before the manager forgets it; otherwise
    // the manager would go on pointing at a window of a stage that has closed.
    if (quarn::gui::Window* hovered = manager.getLastIntersectedWindow()) {
        hovered->fireLeaveWindow();
        manager.clearLastIntersectedWindow();
    }
    manager.setCursor(nullptr);
    manager.setGuiCamera(nullptr);
    manager.setGuiScene(nullptr);
}

} // namespace quarn::pebblewick
