/*
 * Turns mouse and key input into calls on GUI windows. handleMouseMove sends a picking ray through
 * the GUI scene to find the hovered window, button changes act on that window and on the one
 * pressed before, and keys go to the focus window. Mouse moves do nothing until a scene is set and
 * a camera made, and activate chooses which of two input sources feeds the manager. The hovered,
 * pressed, focus and modal windows are plain pointers, so windowDestroyed must be told when a
 * window dies.
 */
#include "quarn/modules/gui/guimanager.h"

#include "quarn/graphics/display.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/callaction.h"
#include "quarn/math/frustum.h"
#include "quarn/math/plane.h"
#include "quarn/modules/gui/input/guiinputcontroller.h"
#include "quarn/modules/gui/input/guiinputhandler.h"
#include "quarn/modules/gui/input/windowintersector.h"
#include "quarn/modules/gui/view/dragablewindow.h"

namespace quarn::gui {

using quarn::graphics::Color;
using quarn::graphics::Font;

namespace {

// Base colours scaled by a factor; alpha stays 1. Several exceed 1 and are
// handed to the material states as they are.
constexpr Color scaled(float r, float g, float b, float factor) { return Color(r * factor, g * factor, b * factor, 1.0f); }

// Null before the first getInstance and again once the manager is destroyed, so instanceIfExists
// can be asked without creating one.
GuiManager* s_instance = nullptr;

quarn::graphics::FontRefPtr& defaultFontSlot()
{
    static quarn::graphics::FontRefPtr font;
    return font;
}

quarn::graphics::FontRefPtr& propertyLabelFontSlot()
{
    static quarn::graphics::FontRefPtr font;
    return font;
}

} // namespace

Color GuiManager::s_borderColor{0.0f, 0.0f, 0.0f, 1.0f};
// Yields (4.5, 4.32, 4.14). In use, fill and highlight share one tint at factors 4, 4.5 and 5.
Color GuiManager::s_fillColor = scaled(1.0f, 0.96f, 0.92f, 4.5f);
Color GuiManager::s_editFillColor = scaled(1.0f, 1.0f, 1.0f, 5.0f);
Color GuiManager::s_highlightColor = scaled(1.0f, 0.96f, 0.92f, 5.0f);
Color GuiManager::s_inUseColor = scaled(1.0f, 0.96f, 0.92f, 4.0f);
Color GuiManager::s_textColor{0.0f, 0.0f, 0.0f, 1.0f};
Color GuiManager::s_disabledColor = scaled(0.5f, 0.5f, 0.5f, 5.0f);
const Color GuiManager::s_linkColor = scaled(0.0f, 0.0f, 1.0f, 5.0f);
Color GuiManager::s_checkColor{0.0f, 0.0f, 0.0f, 1.0f};
float GuiManager::s_borderWidth = 1.0f;
float GuiManager::s_childZOffset = 1.0f;

GuiManager& GuiManager::getInstance()
{
    static GuiManager manager;
    s_instance = &manager;
    return manager;
}

GuiManager::GuiManager() { registerTopic("/quarn/gui"); }

// Windows outliving the manager at exit no longer report to it.
GuiManager::~GuiManager()
{
    s_instance = nullptr;
    // The handler dies with the manager, so it has to leave the input manager first, unless that
    // is already gone.
    if (m_inputHandler && quarn::input::InputManager::exists())
        quarn::input::InputManager::instance().removeInputHandler(m_inputHandler.get());
    m_hovered = nullptr;
    unsubscribeAll();
}

// The new scene is stored first, as inGuiScene tests against it. A null scene holds no window, so
// all three slots are emptied; no leave or release events are sent.
void GuiManager::setGuiScene(quarn::objects::Node* scene)
{
    m_guiScene = scene;
    // A menu that went away may leave its dialog up and its last clicked
    // button hovered; kept, they would take every later click.
    for (Window** slot : {&m_hovered, &m_pressed, &m_modal})
        if (*slot && !inGuiScene(**slot))
            *slot = nullptr;
}

bool GuiManager::inGuiScene(const Window& window) const
{
    for (const quarn::objects::Node* node = &window; node; node = node->getParent())
        if (node == m_guiScene.get())
            return true;
    return false;
}

GuiInputController* GuiManager::getInputController() const { return m_inputController.get(); }

// The raw events of a frame arrive before the frame that shows them, and a
// GUI often starts listening in the middle of that frame (a screen that
// opens once the key that ends a grab goes up): a key pressed in the same
// pump never reached it. What this frame shows pressed is handed over now.
void GuiManager::takeThisFramesPresses(quarn::input::InputManager& input, GuiInputHandler& handler)
{
    for (const quarn::input::InputDeviceRefPtr& device : input.devices()) {
        if (device->type() != quarn::input::InputDevice::TYPE_KEYBOARD)
            continue;
        const quarn::input::KeyboardState& keys = static_cast<quarn::input::Keyboard&>(*device).keyboardState();
        // Keys are handed over in code order, whatever order they were pressed in.
        for (std::size_t code = 0; code < keys.m_keys.size(); ++code)
            if (keys.keyDown(static_cast<int>(code)))
                handler.handleInputEvent({static_cast<std::int32_t>(code), 0, 0, quarn::input::InputEvent::KIND_KEY_DOWN});
    }
}

bool GuiManager::activate(bool active, bool useInputHandler)
{
    const bool wasActive = m_active;
    quarn::input::InputManager& input = quarn::input::InputManager::getOrCreateInstance();
    if (useInputHandler) {
        if (active) {
            if (!m_inputHandler)
                m_inputHandler = std::make_unique<GuiInputHandler>(this);
            // Only a change from inactive registers the handler, so repeated calls do not add it
            // twice. The handler object outlives a deactivation, which is why its keys are
            // forgotten before this frame's presses are handed over.
            if (!wasActive) {
                m_inputHandler->forgetKeys();
                input.addInputHandler(m_inputHandler.get());
                takeThisFramesPresses(input, *m_inputHandler);
            }
        } else if (m_inputHandler && wasActive) {
            input.removeInputHandler(m_inputHandler.get());
        }
        if (m_inputController)
            m_inputController->setEnabled(false);
    } else {
        if (!m_inputController) {
            m_inputController = new GuiInputController;
            m_inputController->setGuiManager(this);
        }
        m_inputController->setEnabled(active);
        if (m_inputHandler && wasActive)
            input.removeInputHandler(m_inputHandler.get());
    }
    m_useInputHandler = useInputHandler;
    m_active = active;
    return m_active;
}

// One unit is one pixel, with y falling down the screen. For 800 by 600 the camera stands at
// (399.5, -299.5), so x runs from -0.5 to 799.5 and the top left pixel has its centre at (0, 0).
void GuiManager::createGuiCamera(std::uint32_t width, std::uint32_t height)
{
    m_guiCamera = new quarn::objects::Camera;
    m_guiCamera->setNearPlane(1.0f);
    m_guiCamera->setFarPlane(1000.0f);
    m_guiCamera->setWidth(float(width));
    m_guiCamera->setHeight(float(height));
    m_guiCamera->setParallel(true);
    // Pixel centres fall on whole numbers.
    m_guiCamera->setTranslationXYZ(float(width) / 2.0f - 0.5f, 0.5f - float(height) / 2.0f, 500.0f);
}

// Settles the hover before calling setMousePosition, which sends the move to the hovered window.
// The hit point is kept for button changes that bring no point of their own.
void GuiManager::handleMouseMove(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    if (!m_guiScene || !m_guiCamera)
        return;
    const quarn::math::Ray ray = quarn::math::Frustum::constructPickingRay(
        float(x), float(y), m_guiCamera->viewMatrix(), m_guiCamera->projectionMatrix(), width, height);
    WindowIntersector intersector(ray);
    m_guiScene->traverseIntersect(intersector, ray);
    if (const quarn::scene::Intersection* nearest = intersector.nearestIntersection()) {
        auto* hit = dynamic_cast<Window*>(nearest->node);
        // Outside an open modal window the hover stays as it was.
        if (hit && reachable(hit)) {
            setLastIntersectedWindow(hit);
            m_intersection = nearest->position;
        }
    } else if (m_hovered) {
        Window* old = m_hovered;
        m_hovered = nullptr;
        old->fireLeaveWindow();
    }
    setMousePosition(std::uint32_t(x), std::uint32_t(y));
}

// The first two columns of the window's matrix span its plane, and its translation is a point on
// it. When the ray misses the plane, point is left untouched.
bool GuiManager::meetWindowPlane(Window& window, const quarn::math::Ray& ray, quarn::math::Vector& point)
{
    const quarn::math::Matrix& m = window.matrix();
    const quarn::math::Vector xAxis(m(0, 0), m(1, 0), m(2, 0), 0.0f);
    const quarn::math::Vector yAxis(m(0, 1), m(1, 1), m(2, 1), 0.0f);
    const quarn::math::Plane plane(window.getTranslation(), yAxis, xAxis);
    float t = 0.0f;
    if (!plane.intersection(ray, t))
        return false;
    point = ray.origin + ray.direction * t;
    point.w = 1.0f;
    return true;
}

// If either display dimension is missing, the camera's size replaces both. With neither display
// nor camera both are 0.
void GuiManager::screenSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (quarn::graphics::Display::displayCreated()) {
        width = int(quarn::graphics::Display::instance().width());
        height = int(quarn::graphics::Display::instance().height());
    }
    // Without a display mode the camera's own size stands in.
    if ((width <= 0 || height <= 0) && m_guiCamera) {
        width = int(m_guiCamera->getWidth());
        height = int(m_guiCamera->getHeight());
    }
}

// Moves the cursor, then drags a pressed DragableWindow, then informs the hovered window, whose
// offset is thus taken after any drag. Needs the camera but no scene.
void GuiManager::setMousePosition(std::uint32_t x, std::uint32_t y)
{
    if (!m_guiCamera)
        return;
    int width = 0;
    int height = 0;
    screenSize(width, height);
    const quarn::math::Matrix& view = m_guiCamera->viewMatrix();
    const quarn::math::Matrix& projection = m_guiCamera->projectionMatrix();
    const quarn::math::Ray ray =
        quarn::math::Frustum::constructPickingRay(float(x), float(y), view, projection, width, height);
    if (m_cursor) {
        // Halfway between the camera and its near plane, in front of every window.
        quarn::math::Plane plane = quarn::math::Frustum(view, projection).getPlane(0);
        plane.distance *= 0.5f;
        float t = 0.0f;
        if (plane.intersection(ray, t)) {
            quarn::math::Vector point = ray.origin + ray.direction * t + m_guiCamera->direction();
            m_cursor->setTranslationXYZ(point.x, point.y, point.z);
        }
    }
    quarn::math::Vector point;
    if (auto* dragable = dynamic_cast<DragableWindow*>(m_pressed))
        if (meetWindowPlane(*dragable, ray, point))
            dragable->drag(point, m_dragOffset);
    if (m_hovered && meetWindowPlane(*m_hovered, ray, point)) {
        const quarn::math::Vector origin = m_hovered->translationAbsolute();
        // The pointer relative to the window's absolute origin: a hit at (120, -30) on a window at
        // (100, -10) gives (20, -20). It is updated for a disabled window too, which just isn't
        // told.
        m_hoverOffset = quarn::math::Vector(point.x - origin.x, point.y - origin.y, point.z - origin.z, 1.0f);
        if (m_hovered->isEnabled())
            m_hovered->onMouseMove(m_hoverOffset.x, m_hoverOffset.y);
    }
}

// Takes a state, not an event, so reporting the same state twice acts once. leftDown and leftUp
// skip that test.
void GuiManager::setLeftMouseButton(bool pressed)
{
    if (pressed != m_leftButton)
        changeLeftButton(pressed, m_intersection);
}

// Whichever window is hovered at the moment gets the call, so press and release may reach
// different windows. The state is noted even with nothing hovered.
void GuiManager::setMiddleMouseButton(bool pressed)
{
    if (pressed == m_middleButton)
        return;
    if (m_hovered)
        pressed ? m_hovered->fireMiddleDown() : m_hovered->fireMiddleUp();
    m_middleButton = pressed;
}

void GuiManager::setRightMouseButton(bool pressed)
{
    if (pressed == m_rightButton)
        return;
    if (m_hovered)
        pressed ? m_hovered->fireRightDown() : m_hovered->fireRightUp();
    m_rightButton = pressed;
}

GuiManager* GuiManager::instanceIfExists() { return s_instance; }

// Falls back to the Courier font while none is set, and again after setDefaultFont with null.
Font* GuiManager::defaultFont()
{
    Font* font = defaultFontSlot().get();
    return font ? font : Font::courierFont();
}
void GuiManager::setDefaultFont(Font* font) { defaultFontSlot() = font; }
Font* GuiManager::propertyLabelFont()
{
    Font* font = propertyLabelFontSlot().get();
    return font ? font : defaultFont();
}
void GuiManager::setPropertyLabelFont(Font* font) { propertyLabelFontSlot() = font; }

// Keeps no reference to the new action; it belongs to the caller.
quarn::logic::CallAction* GuiManager::createCallAction(const quarn::reflect::Value& object, const std::string& method)
{
    auto* action = new quarn::logic::CallAction;
    action->setInstance(object);
    action->setMethodName(method);
    return action;
}

// With a modal window open, just that window and its descendants pass. Null passes as well.
bool GuiManager::reachable(const Window* window) const
{
    return !m_modal || !window || window == m_modal || window->isDescendantOf(m_modal);
}

// An unreachable window counts as none and so ends the hover, where handleMouseMove would keep it.
// The new hover is stored before the leave and enter events go out, in that order; an unchanged
// one sends neither.
void GuiManager::setLastIntersectedWindow(Window* window)
{
    if (!reachable(window))
        window = nullptr;
    if (window == m_hovered)
        return;
    Window* old = m_hovered;
    m_hovered = window;
    if (old)
        old->fireLeaveWindow();
    if (window)
        window->fireEnterWindow();
}

void GuiManager::leftDown(const quarn::math::Vector& pickPoint) { changeLeftButton(true, pickPoint); }

void GuiManager::leftUp() { changeLeftButton(false, m_intersection); }

// A release over another window than the pressed one gives the pressed
// window its left-up and a leave event before the hovered one its left-up.
void GuiManager::changeLeftButton(bool pressed, const quarn::math::Vector& pickPoint)
{
    Window* old = m_pressed;
    // Emptied before any callback runs; a press over a window fills it again below.
    m_pressed = nullptr;
    if (old && old != m_hovered) {
        if (old->isEnabled())
            old->onLeftUp();
        old->fireLeaveWindow();
    }
    if (Window* window = m_hovered) {
        const quarn::math::Vector origin = window->translationAbsolute();
        // Window origin minus pick point, so adding it to a later point gives the matching origin.
        // Origin (100, -50) picked at (110, -60) gives (-10, 10); with a later point of (150, -80)
        // the sum is (140, -70).
        m_dragOffset = quarn::math::Vector(origin.x - pickPoint.x, origin.y - pickPoint.y, origin.z - pickPoint.z, 1.0f);
        if (pressed) {
            if (window->isEnabled())
                window->onLeftDown();
            // A disabled window is remembered too, and gets its leave event if the button is
            // released elsewhere.
            m_pressed = window;
        } else if (window->isEnabled()) {
            window->onLeftUp();
        }
    }
    m_leftButton = pressed;
}

void GuiManager::dragTo(const quarn::math::Vector& pickPoint)
{
    if (auto* dragable = dynamic_cast<DragableWindow*>(m_pressed))
        dragable->drag(pickPoint, m_dragOffset);
}

// This and the three methods below neither read nor record the button state, so a repeated call is
// passed on again.
void GuiManager::middleDown()
{
    if (m_hovered)
        m_hovered->fireMiddleDown();
}

void GuiManager::middleUp()
{
    if (m_hovered)
        m_hovered->fireMiddleUp();
}

void GuiManager::rightDown()
{
    if (m_hovered)
        m_hovered->fireRightDown();
}

void GuiManager::rightUp()
{
    if (m_hovered)
        m_hovered->fireRightUp();
}

// Without a focus window the key is dropped; an open modal window makes no difference here.
void GuiManager::keyDown(std::int32_t key)
{
    if (m_focus)
        m_focus->fireKey(key);
}

// The old window hears of the loss while it is still the focus window. Setting the same window
// again sends it false, then true, and a disabled window takes the focus without being told.
void GuiManager::setFocusWindow(Window* window)
{
    Window* old = m_focus;
    if (old && old->isEnabled())
        old->onFocus(false);
    m_focus = window;
    if (window && window->isEnabled())
        window->onFocus(true);
}

// Only compares pointers and never calls the dying window, so no events follow. Any further plain
// Window pointer the manager keeps needs a place in this list.
void GuiManager::windowDestroyed(Window* window)
{
    for (Window** slot : {&m_hovered, &m_pressed, &m_focus, &m_modal})
        if (*slot == window)
            *slot = nullptr;
}

} // namespace quarn::gui
