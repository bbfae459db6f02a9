/*
 * Lets the player rebind actions and set mouse options, holding the edits back until they are
 * applied together. The constructor builds the widgets and one row per action; a click on a
 * binding button mutes menu and GUI and enables a grabber, and the stop methods undo this. Edits
 * gather by name in the pending map, which applyChanges turns into controller calls and stored
 * options and then empties. One action name ties together a row, its buttons, their settings keys
 * and their pending entries, and navigation counts on the order in which elements are added.
 */
#include "apps/pebblewick/menu/controls.h"

#include <cstdlib>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/optionsfile.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/pellix/controllers/controlnames.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/texture.h"
#include "quarn/input/keytable.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

using pellix::controllers::Control;
using pellix::controllers::InputController;
using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowRectangle;

quarn::graphics::Texture* controlsTexture(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

// A borderless picture window of the size and place in menu units.
quarn::gui::WindowRefPtr controlsPicture(const std::string& name, float width, float height, float x, float y,
                                         float z, const std::string& picture)
{
    // Size, x and y scale with the unit, z does not: at a unit of 0.5 a width of 512 becomes 256
    // pixels, while a z of 10 stays 10.
    const float s = BaseMenu::unit();
    quarn::gui::WindowRefPtr window(
        Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, name, name, width * s, height * s));
    window->setTranslationXYZ(x * s, y * s, z);
    window->setTexture(controlsTexture(picture));
    return window;
}

quarn::logic::Action* callOnControls(Controls* controls, const std::string& method)
{
    return GuiManager::createCallAction(quarn::reflect::Value(controls), method);
}

// The same for a handler on the menu itself. The pointer's type picks the overload, and with it
// the object the named method is called on.
quarn::logic::Action* callOnControls(BaseMenu* menu, const std::string& method)
{
    return GuiManager::createCallAction(quarn::reflect::Value(menu), method);
}

// The checked flag and the drawn state are set together, so that the box can't show one value
// while isChecked() reports the other.
void showControlsBox(quarn::gui::CheckBox& box, bool checked)
{
    box.setChecked(checked);
    box.setVisualState(checked ? quarn::gui::CheckBox::STATE_CHECKED : quarn::gui::CheckBox::STATE_UNCHECKED);
}

std::u16string buttonLabel(const quarn::gui::Button& button)
{
    const quarn::gui::WindowModel* model = button.getWindowModel();
    return model ? model->getLabel() : std::u16string();
}

// Whether the name is one a binding can be read back from: a key, a mouse
// button, a pad axis or a pad button.
bool namesControl(const std::string& name)
{
    if (name.empty())
        return false;
    // Key code 0 stands for a name that is no key, so the search goes on to the mouse and pad
    // names.
    if (quarn::input::keyCodeFromName(name.c_str()) != 0)
        return true;
    // The two tables have separate lengths, so the inner loop picks its bound by the table it is
    // walking.
    for (const char* const* names : {Control::MOUSE_BUTTON_NAMES, Control::PAD_AXIS_NAMES})
        for (int i = 0; i < (names == Control::MOUSE_BUTTON_NAMES ? Control::MOUSE_BUTTON_COUNT
                                                                  : Control::PAD_AXIS_COUNT);
             ++i)
            if (name == names[i])
                return true;
    for (const char* button : Control::PAD_BUTTON_NAMES)
        if (name == button)
            return true;
    return false;
}

settings::SettingsRegistry& controlsRegistry()
{
    return kernel::Settings::registryMutable();
}

} // namespace

const std::vector<Controls::Row>& Controls::rowTable()
{
    // The action string is more than an id: it names the key button, and with "Pad" added the pad
    // button, and both names serve as pending entry and settings key. "jump" thus leads to
    // "controls.jump" and "controls.jumpPad". Renaming an action here breaks its link to the
    // stored defaults. The two flags say whether the key button and the pad button can be used;
    // the four directions have no pad choice and the menu action no key choice.
    static const std::vector<Row> rows = {
        {"forward", "Forward", InputController::ACTION_FORWARD, true, false},
        {"backward", "Backward", InputController::ACTION_BACKWARD, true, false},
        {"left", "Left", InputController::ACTION_LEFT, true, false},
        {"right", "Right", InputController::ACTION_RIGHT, true, false},
        {"jump", "Jump", InputController::ACTION_JUMP, true, true},
        {"use_laser", "Use laser", InputController::ACTION_USE_LASER, true, true},
        {"use_rope", "Use rope", InputController::ACTION_USE_ROPE, true, true},
        {"use_rocket", "Use Rocket", InputController::ACTION_USE_ROCKET, true, true},
        {"restart", "Restart", InputController::ACTION_RESTART, true, true},
        {"radio_skip", "Skip song", InputController::ACTION_RADIO_SKIP, true, true},
        {"radio_play_stop", "Play and stop radio", InputController::ACTION_RADIO_PLAY_STOP, true, true},
        {"menu", "Menu", InputController::ACTION_MENU, false, true},
        {"inventory", "Inventory", InputController::ACTION_INVENTORY, true, true},
        {"screenshot", "Take screenshot", InputController::ACTION_SCREENSHOT, true, true},
        {"hint", "Hint", InputController::ACTION_HINT, true, true}};
    return rows;
}

InputController* Controls::playerInputController()
{
    return pellix::controllers::activeInputController();
}

Controls::Controls(BaseMenu* menu) : m_menu(menu)
{
    // The key names must be read before the rows are built, since each binding button looks up its
    // shown name as it is created.
    parseLanguageTable(KEY_NAMES_TABLE, m_keyNames);
    m_keyGrabber.setControls(this);
    // Both grabbers stay deaf until a binding button is clicked; startGrabbing enables the one
    // that is needed.
    m_keyGrabber.setEnabled(false);
    m_padGrabber.setControls(this);
    m_padGrabber.setEnabled(false);

    const float s = BaseMenu::unit();
    const float z = GuiManager::childZOffset();
    m_window =
        controlsPicture("Controls", 2048.0f, 2048.0f, 0.0f, -200.0f, 10.0f, "textures.menu.controls.map");
    m_window->addChild(
        controlsPicture("Title", 1024.0f, 256.0f, 200.0f, 0.0f, 1.0f, "textures.menu.controls.title").get());
    m_window->addChild(
        controlsPicture("Mouse", 512.0f, 128.0f, 320.0f, -1070.0f, 1.0f, "textures.menu.controls.mouse")
            .get());

    m_resetButton = createStickerButton(menu, "reset", m_window.get(), 1413.0f, -242.0f);
    m_resetButton->bind(quarn::gui::commandevents::EVT_BUTTON, callOnControls(this, "reset"));
    m_backButton = createStickerButton(menu, "back", m_window.get(), 1112.0f, -1105.0f);
    m_backButton->bind(quarn::gui::commandevents::EVT_BUTTON, callOnControls(this, "back"));
    // The order of addElement calls fixes the indices navigate() computes with: back is 0, reset
    // is 1, then a key and a pad button for each row, and the invert box last. With fifteen rows
    // that makes 33 elements, the box at 32.
    addElement(m_backButton.get());
    addElement(m_resetButton.get());

    m_invertCheckBox = createMenuCheckBox("invertmouse", m_window.get());
    showControlsBox(*m_invertCheckBox, controlsRegistry().getBoolValue("input.invertMouse"));
    m_invertCheckBox->bind(quarn::gui::commandevents::EVT_CHECKBOX, callOnControls(this, "invertYAxis"));

    m_sensitivitySlider = createSlider("sensitivity", "sensitivity", 512.0f * s, 64.0f * s);
    m_sensitivitySlider->setTranslationXYZ(830.0f * s, -1067.0f * s, z);
    m_sensitivitySlider->setTexture(controlsTexture("textures.menu.sliderline"));
    m_sensitivitySlider->setThumbTexture(controlsTexture("textures.menu.slider"));
    m_sensitivitySlider->hideBar();
    m_sensitivitySlider->setMinimum(0);
    m_sensitivitySlider->setMaximum(100);
    m_sensitivitySlider->setValue(controlsRegistry().getIntValue("input.sensitivity"), false);
    m_sensitivitySlider->layout();
    m_sensitivitySlider->hideLabels();
    m_sensitivitySlider->setThumbWidth(30.0f * s);
    // Bound after the stored value has been set above, so that filling in the slider at the start
    // records no pending change.
    m_sensitivitySlider->bind(quarn::gui::commandevents::EVT_SLIDER, callOnControls(this, "sensitivity"));
    m_window->addChild(m_sensitivitySlider.get());

    // Both scroll buttons are left out of the element list: navigate() scrolls by itself, and
    // extra elements would shift its indices.
    const auto scrollButton = [&](const std::string& name, float y, const std::string& picture,
                                  const std::string& handler) {
        quarn::gui::ButtonRefPtr button(
            Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, name, "", 128.0f * s, 128.0f * s));
        button->setTranslationXYZ(1413.0f * s, y * s, 1.0f);
        quarn::graphics::Texture* plain = controlsTexture("textures.menu.common." + picture + "inactive");
        button->setTextures(plain, controlsTexture("textures.menu.common." + picture + "active"), plain);
        button->bind(quarn::gui::commandevents::EVT_BUTTON, callOnControls(this, handler));
        button->bind(quarn::gui::mouseevents::ENTER_WINDOW, callOnControls(menu, "buttonOver"));
        m_window->addChild(button.get());
        return button;
    };
    m_scrollDownButton = scrollButton("ScrollDown", -690.0f, "scrolldown", "scrollDown");
    m_scrollUpButton = scrollButton("ScrollUp", -553.0f, "scrollup", "scrollUp");

    // The prompt and the "in use" window are created here but not yet attached. startGrabbing adds
    // the prompt to the screen, and stopGrabbing takes away whichever of the two is showing.
    m_grabPrompt = controlsPicture("GrabKeyInput", 512.0f, 512.0f, 350.0f, -350.0f, 10.0f * z,
                                   "textures.menu.controls.grabkeyinput");
    m_grabPrompt->setRotationAxisAngle(quarn::math::Vector(0.0f, 0.0f, 1.0f), -0.3f);
    m_inUseWindow = controlsPicture("InputAlreadyInUse", 512.0f, 512.0f, 400.0f, -550.0f, 11.0f * z,
                                    "textures.menu.controls.alreadyinuse");
    m_inUseWindow->setRotationAxisAngle(quarn::math::Vector(0.0f, 0.0f, 1.0f), 0.1f);

    // Without an active level no rows are built, and the screen holds just back, reset and the
    // mouse settings.
    if (settings::StageControl* stages = settings::StageControl::instance();
        stages && stages->getActiveLevel())
        for (const Row& row : rowTable())
            addControlRow(row);

    addElement(m_invertCheckBox.get());
    // The fifteen rows less the eleven visible ones. A row added to the table needs a higher
    // number here, or the last row can't be scrolled into view.
    m_maxFirstVisibleRow = 4;
    updateRowVisibility();
}

Controls::~Controls()
{
    // Changes still pending at this point are dropped, not applied; applyChanges has to run before
    // the screen is destroyed.
    m_pendingChanges.clear();
    m_padButtons.clear();
    m_keyButtons.clear();
    m_rows.clear();
    clearElements();
}

std::u16string Controls::shownName(const std::string& name) const
{
    const std::wstring shown = translate(m_keyNames, name);
    return std::u16string(shown.begin(), shown.end());
}

void Controls::addControlRow(const Row& row)
{
    const float s = BaseMenu::unit();
    InputController* input = playerInputController();
    quarn::gui::WindowRefPtr window =
        controlsPicture("ControlRow", 1100.0f, 58.0f, 260.0f, m_nextRowY, 1.0f, "textures.menu.empty");
    m_window->addChild(window.get());
    m_rows.push_back(window);
    // The next row's place is kept in menu units, as controlsPicture does the scaling: the first
    // row is at -335, the second at -399, the fifteenth at -1231.
    m_nextRowY -= m_rowStep;

    const std::u16string label = m_menu ? m_menu->translate(row.label) : quarn::gui::widenLabel(row.label);
    quarn::objects::Node* text =
        createTextNode(quarn::graphics::Color(0.0f, 0.0f, 0.0f, 1.0f),
                       m_menu ? m_menu->getMediumFont() : nullptr, std::wstring(label.begin(), label.end()));
    text->setTranslationXYZ(10.0f * s, -13.0f * s, 1.0f);
    window->addChild(text);

    // The key button must be added before the pad button, because navigate() takes even indices
    // for keys and odd ones for pads. Without a player's controller both start with an empty
    // label.
    quarn::gui::ButtonRefPtr key = addBindingButton(
        *window, row.action, input ? input->keyControlName(row.index) : "", "startKeyInputGrabbing", 550.0f);
    // A disabled button is still an element, so each row keeps its two indices.
    key->setEnabled(row.keyEnabled);
    quarn::gui::ButtonRefPtr pad =
        addBindingButton(*window, std::string(row.action) + "Pad",
                         input ? input->padControlName(row.index) : "", "startPadInputGrabbing", 850.0f);
    pad->setEnabled(row.padEnabled);
}

quarn::gui::ButtonRefPtr Controls::addBindingButton(Window& row, const std::string& name,
                                                    const std::string& label, const std::string& handler,
                                                    float x)
{
    const float s = BaseMenu::unit();
    quarn::gui::ButtonRefPtr button(
        Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, name, label, 256.0f * s, 48.0f * s));
    // The button is created with the control's raw name; the label is replaced only where the
    // language table has another word for it.
    if (const std::u16string shown = shownName(label); shown != quarn::gui::widenLabel(label))
        button->setLabel(shown);
    button->setTranslationXYZ(x * s, 0.0f, GuiManager::childZOffset());
    button->bind(quarn::gui::commandevents::EVT_BUTTON, callOnControls(this, handler));
    button->bind(quarn::gui::mouseevents::ENTER_WINDOW, callOnControls(m_menu, "buttonOver"));
    addElement(button.get());
    quarn::graphics::Texture* clear = controlsTexture("textures.menu.transparent");
    button->setTextures(clear, controlsTexture("textures.menu.markercontrols"), clear);
    row.addChild(button.get());
    (handler == "startKeyInputGrabbing" ? m_keyButtons : m_padButtons).push_back(button);
    return button;
}

void Controls::startKeyInputGrabbing(const quarn::gui::CommandEvent& event)
{
    // Presses the grabber still holds are forgotten before it starts to listen, so an earlier one
    // can't be taken as the new binding.
    m_keyGrabber.forgetPresses();
    startGrabbing(m_keyGrabber);
    if (auto* button = dynamic_cast<quarn::gui::Button*>(event.getWindow()))
        m_keyGrabber.setTarget(button);
}

void Controls::startPadInputGrabbing(const quarn::gui::CommandEvent& event)
{
    m_padGrabber.forgetPresses();
    startGrabbing(m_padGrabber);
    if (auto* button = dynamic_cast<quarn::gui::Button*>(event.getWindow()))
        m_padGrabber.setTarget(button);
}

void Controls::startGrabbing(quarn::logic::message::MessageTopicSubscriber& grabber)
{
    // The pressed key is meant for the binding alone; left active, the menu or the GUI could also
    // act on it. Each step here has its counterpart in stopGrabbing, so a grab that is started
    // must be stopped, or the menu stays mute.
    if (m_menu && m_menu->getInputController())
        m_menu->getInputController()->setSuspended(true);
    GuiManager::getInstance().setActive(false);
    grabber.setEnabled(true);
    m_window->addChild(m_grabPrompt.get());
}

void Controls::stopKeyInputGrabbing()
{
    stopGrabbing(m_keyGrabber);
}

void Controls::stopPadInputGrabbing()
{
    stopGrabbing(m_padGrabber);
}

void Controls::stopGrabbing(quarn::logic::message::MessageTopicSubscriber& grabber)
{
    GuiManager::getInstance().setActive(true);
    grabber.setEnabled(false);
    m_window->removeChild(m_grabPrompt.get());
    // The "in use" window isn't attached in every grab, so its parent is checked before it is
    // removed.
    if (m_inUseWindow->getParent() == m_window.get())
        m_window->removeChild(m_inUseWindow.get());
    if (m_menu && m_menu->getInputController())
        m_menu->getInputController()->setSuspended(false);
}

void Controls::setPendingChange(const std::string& name, Control* control)
{
    // A null control is a valid entry. For "invertmouse" and "sensitivity" it marks that the
    // widget was touched; for a binding it means that no control is set.
    m_pendingChanges[name] = control;
}

void Controls::invertYAxis(const quarn::gui::CommandEvent&)
{
    // Records that the box changed, not its value: applyChanges reads the box when it runs, so
    // toggling it twice leaves one entry with the final state.
    setPendingChange("invertmouse", nullptr);
}

void Controls::sensitivity(const quarn::gui::CommandEvent&)
{
    setPendingChange("sensitivity", nullptr);
}

void Controls::resetButtons(const std::vector<quarn::gui::ButtonRefPtr>& buttons)
{
    const settings::SettingsContainer* defaults = kernel::Settings::instance().getDefaultsLayer();
    for (const quarn::gui::ButtonRefPtr& button : buttons) {
        const std::string fallback =
            defaults ? defaults->getValue("controls." + button->getName()) : std::string();
        // Both sides are compared as the words on screen, since the label may be a translation. A
        // button that already shows its default is passed over and adds no pending change.
        if (buttonLabel(*button) == shownName(fallback))
            continue;
        // A default naming no control would bind whatever the reader makes
        // of it; the binding stays as it is.
        if (!fallback.empty() && !namesControl(fallback)) {
            QUARN_LOG(LOG_WARNING) << "Default control '" << fallback << "' of " << button->getName()
                                   << " names no key or button; binding kept" << std::endl;
            continue;
        }
        button->setLabel(shownName(fallback));
        setPendingChange(button->getName(),
                         fallback.empty() ? nullptr : Control::fromName(fallback, button->getName()));
    }
}

void Controls::reset(const quarn::gui::CommandEvent&)
{
    // Reset changes labels, widgets and the pending map; the controller and the files see nothing
    // of it until applyChanges runs.
    resetButtons(m_keyButtons);
    resetButtons(m_padButtons);
    const settings::SettingsContainer* defaults = kernel::Settings::instance().getDefaultsLayer();
    // The screen shows and applies "input.invertMouse"; its default is read
    // under the same key.
    const bool invert = defaults && defaults->getBoolValue("input.invertMouse");
    // Only a difference is recorded, so a reset on a screen already at its defaults leaves the
    // pending map as it was. Without a defaults layer the box falls back to unchecked.
    if (invert != m_invertCheckBox->isChecked()) {
        showControlsBox(*m_invertCheckBox, invert);
        setPendingChange("invertmouse", nullptr);
    }
    // atoi gives 0 for text that doesn't start with a number, so an unreadable default puts the
    // slider at its minimum.
    const int sensitivity = defaults ? std::atoi(defaults->getValue("input.sensitivity").c_str()) : 0;
    if (sensitivity != m_sensitivitySlider->getValue()) {
        m_sensitivitySlider->setValue(sensitivity, true);
        m_sensitivitySlider->layout();
        setPendingChange("sensitivity", nullptr);
    }
}

void Controls::applyChanges()
{
    // The controller and the options layer may each be absent, and each is checked separately:
    // without a player the mouse settings still reach the options, while binding changes are
    // skipped.
    settings::SettingsContainer* options = kernel::Settings::instance().getOptionsLayer();
    InputController* input = playerInputController();
    for (const auto& [name, control] : m_pendingChanges) {
        if (name == "invertmouse") {
            if (input)
                input->setInvertMouse(m_invertCheckBox->isChecked());
            if (options)
                options->setBoolValue("input.invertMouse", m_invertCheckBox->isChecked());
            continue;
        }
        if (name == "sensitivity") {
            const int value = m_sensitivitySlider->getValue();
            // The slider's 0 to 100 becomes a share of the range between the configured limits,
            // for mouse and pad alike. With limits of 0.2 and 1.0, a value of 50 gives 0.2 + 0.8 *
            // 0.5 = 0.6.
            const float f = float(value) * 0.01f;
            settings::SettingsRegistry& registry = controlsRegistry();
            if (input) {
                const float mouseMin = registry.getFloatValue("input.mouseMin");
                const float mouseMax = registry.getFloatValue("input.mouseMax");
                const float padMin = registry.getFloatValue("input.joystickMin");
                const float padMax = registry.getFloatValue("input.joystickMax");
                input->setMouseSensitivity(mouseMin + (mouseMax - mouseMin) * f);
                input->setJoystickSensitivity(padMin + (padMax - padMin) * f);
            }
            // The slider's own number is stored, not the derived sensitivities, because the
            // constructor puts this value straight back into the slider.
            if (options)
                options->setIntValue("input.sensitivity", value);
            continue;
        }
        // A cleared binding has nothing to hand over.
        if (!input || !control)
            continue;
        // The pending name is matched against both forms of each action: "jump" sets the key
        // control of that row's index, "jumpPad" its pad control.
        for (const Row& row : rowTable()) {
            if (name == row.action)
                input->setKeyControl(control.get(), row.index, name);
            else if (name == std::string(row.action) + "Pad")
                input->setPadControl(control.get(), row.index, name);
        }
    }
    // Saved once after the loop, so that the bindings written include those just set.
    if (input)
        input->saveControls();
    // Emptying the map makes a second call harmless to the bindings: back() applies the changes
    // itself, and the menu's handler for leaving the screen calls this method too.
    m_pendingChanges.clear();
    if (options)
        saveOptionsFile(*options);
}

void Controls::back(const quarn::gui::CommandEvent&)
{
    // Applied before the menu is told to go back, while the widgets the values are read from are
    // still the current screen's.
    applyChanges();
    if (m_menu)
        m_menu->back();
}

// Row positions are already in pixels, so dy must be scaled by the unit before it is passed in.
void Controls::moveRows(float dy)
{
    for (const quarn::gui::WindowRefPtr& row : m_rows) {
        const quarn::math::Vector& at = row->getTranslation();
        row->setTranslationXYZ(at.x, at.y + dy, at.z);
    }
}

void Controls::scrollDown(const quarn::gui::CommandEvent&)
{
    // At the last position nothing moves. The index and the row positions must change together, or
    // the rows shown would no longer sit in the visible area.
    if (m_firstVisibleRow + 1 > m_maxFirstVisibleRow) {
        m_firstVisibleRow = m_maxFirstVisibleRow;
        return;
    }
    ++m_firstVisibleRow;
    // A positive step lifts the rows, which brings the next one in at the bottom; scrollUp uses
    // the same step with its sign turned.
    moveRows(m_rowStep * BaseMenu::unit());
    updateRowVisibility();
}

void Controls::scrollUp(const quarn::gui::CommandEvent&)
{
    if (m_firstVisibleRow - 1 < 0) {
        m_firstVisibleRow = 0;
        return;
    }
    --m_firstVisibleRow;
    moveRows(-m_rowStep * BaseMenu::unit());
    updateRowVisibility();
}

void Controls::updateRowVisibility()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int row = int(i);
        // The visible range includes its first row and excludes its end: from 0 the rows 0 to 10
        // show, from 4 the rows 4 to 14.
        m_rows[i]->hide(row < m_firstVisibleRow || row >= m_firstVisibleRow + VISIBLE_ROWS, true);
    }
}

void Controls::navigate(int direction)
{
    const int n = int(m_elements.size());
    int c = m_current;
    switch (direction) {
    case UP:
        // Among the binding buttons a step of 2 keeps the column: 6 goes to 4. From 3, the first
        // row's pad button, a step of 1 would stay in the row, but the condition 2 < c gives it 2
        // and so reaches reset at 1; from 2 a step of 1 does the same.
        c -= (2 < c && c < n - 1) ? 2 : 1;
        break;
    case DOWN:
        // With 33 elements, 30 goes to the invert box at 32 by a step of 2, and 31 gets there by a
        // step of 1. Back and reset are passed one at a time.
        c += (2 <= c && c < n - 2) ? 2 : 1;
        break;
    case LEFT:
        --c;
        break;
    case RIGHT:
        ++c;
        break;
    default:
        break;
    }
    // Leaving either end wraps round to the other: down from 32 gives 33 and so 0, up from 0 gives
    // -1 and so 32.
    if (c >= n)
        c = 0;
    if (c < 0)
        c = n - 1;
    m_current = c;
    // Back, reset and the invert box lie outside the rows, so focusing them doesn't scroll.
    if (2 <= c && c < n - 1) {
        const quarn::gui::CommandEvent none;
        // c / 2 - 1 is the row of a binding button: 2 and 3 give row 0, 30 and 31 give row 14.
        while (c / 2 - 1 < m_firstVisibleRow)
            scrollUp(none);
        // c / 2 is the row plus one, so the loop runs while the row lies below the visible range:
        // 24, in row 11, gives 12 > 11 and scrolls once. It ends because scrollDown can reach 4,
        // where the last row gives 15 - 4 = 11; a lower limit there would make this loop endless.
        while (c / 2 - m_firstVisibleRow > VISIBLE_ROWS)
            scrollDown(none);
    }
    focusCurrent();
}

} // namespace quarn::pebblewick
