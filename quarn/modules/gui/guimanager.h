#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/logic/message/messagetopicsubscriber.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::logic {
class CallAction;
}
namespace quarn::math {
struct Ray;
}
namespace quarn::reflect {
class Value;
}

namespace quarn::input {
class InputManager;
}

namespace quarn::gui {

class Window;
class GuiInputController;
class GuiInputHandler;

// The GUI's process-wide state: its defaults (colours, sizes, fonts), which
// window the cursor hovers, which one the left button holds, the focus
// window and the modal window. Input turns into the window calls made here,
// arriving either from the input topics or as raw input events.
class GuiManager : public quarn::logic::message::MessageTopicSubscriber
{
public:
    static GuiManager& getInstance();
    // Null until getInstance made it; windows being destroyed ask this.
    static GuiManager* instanceIfExists();

    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;

    // ---- defaults; a change reaches what is made or recoloured later ----
    static const quarn::graphics::Color& defaultBorderColor() { return s_borderColor; }
    static void setDefaultBorderColor(const quarn::graphics::Color& color) { s_borderColor = color; }
    static const quarn::graphics::Color& defaultFillColor() { return s_fillColor; }
    static void setDefaultFillColor(const quarn::graphics::Color& color) { s_fillColor = color; }
    static const quarn::graphics::Color& defaultEditFillColor() { return s_editFillColor; }
    static void setDefaultEditFillColor(const quarn::graphics::Color& color) { s_editFillColor = color; }
    static const quarn::graphics::Color& defaultHighlightColor() { return s_highlightColor; }
    static void setDefaultHighlightColor(const quarn::graphics::Color& color) { s_highlightColor = color; }
    static const quarn::graphics::Color& defaultInUseColor() { return s_inUseColor; }
    static void setDefaultInUseColor(const quarn::graphics::Color& color) { s_inUseColor = color; }
    static const quarn::graphics::Color& defaultTextColor() { return s_textColor; }
    static void setDefaultTextColor(const quarn::graphics::Color& color) { s_textColor = color; }
    static const quarn::graphics::Color& disabledColor() { return s_disabledColor; }
    static void setDisabledColor(const quarn::graphics::Color& color) { s_disabledColor = color; }
    static const quarn::graphics::Color& linkColor() { return s_linkColor; }
    // The fill of a ticked box.
    static const quarn::graphics::Color& checkColor() { return s_checkColor; }
    static void setCheckColor(const quarn::graphics::Color& color) { s_checkColor = color; }
    static float defaultBorderWidth() { return s_borderWidth; }
    static void setDefaultBorderWidth(float width) { s_borderWidth = width; }
    static float childZOffset() { return s_childZOffset; }
    static void setChildZOffset(float offset) { s_childZOffset = offset; }
    // The font set, else the built-in one.
    static quarn::graphics::Font* defaultFont();
    static void setDefaultFont(quarn::graphics::Font* font);
    static quarn::graphics::Font* propertyLabelFont();
    static void setPropertyLabelFont(quarn::graphics::Font* font);

    // ---- activation and the scene ----
    // Switches GUI input on or off on one of the two routes: raw input
    // events (useInputHandler) or the input topics. Returns the new flag.
    // Raw events that start now also take the keys the frame shows pressed,
    // which came before the GUI listened.
    bool activate(bool active, bool useInputHandler);
    bool isActive() const { return m_active; }
    void setActive(bool active) { activate(active, m_useInputHandler); }
    bool usesInputHandler() const { return m_useInputHandler; }
    GuiInputController* getInputController() const;
    GuiInputHandler* getInputHandler() const { return m_inputHandler.get(); }

    quarn::objects::Node* getGuiScene() const { return m_guiScene.get(); }
    // A hovered, pressed or modal window outside the new scene is
    // forgotten: nothing can point at it or close it any more.
    void setGuiScene(quarn::objects::Node* scene);
    quarn::objects::Camera* getGuiCamera() const { return m_guiCamera.get(); }
    void setGuiCamera(quarn::objects::Camera* camera) { m_guiCamera = camera; }
    quarn::objects::Node* getCursor() const { return m_cursor.get(); }
    void setCursor(quarn::objects::Node* cursor) { m_cursor = cursor; }
    quarn::objects::Node* getGameNode() const { return m_gameNode.get(); }
    void setGameNode(quarn::objects::Node* node) { m_gameNode = node; }
    quarn::objects::Camera* getGameCamera() const { return m_gameCamera.get(); }
    void setGameCamera(quarn::objects::Camera* camera) { m_gameCamera = camera; }
    // An orthographic camera whose units are pixels: a node at (x, -y)
    // covers screen pixel (x, y).
    void createGuiCamera(std::uint32_t width, std::uint32_t height);

    // ---- the mouse, in pixels from the display's top-left corner ----
    // Hovers the nearest window under the point, then places the cursor.
    void handleMouseMove(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // Places the cursor, drags the pressed window and tells the hovered
    // window where the mouse lies on it.
    void setMousePosition(std::uint32_t x, std::uint32_t y);
    bool getLeftMouseButton() const { return m_leftButton; }
    void setLeftMouseButton(bool pressed);
    bool getMiddleMouseButton() const { return m_middleButton; }
    void setMiddleMouseButton(bool pressed);
    bool getRightMouseButton() const { return m_rightButton; }
    void setRightMouseButton(bool pressed);
    // The display's size in pixels, else the GUI camera's.
    void screenSize(int& width, int& height) const;
    const quarn::math::Vector& getHoverOffset() const { return m_hoverOffset; }

    // Messages on the GUI's own topic carry nothing the manager acts on.
    void receive(quarn::logic::message::Message*) override {}

    // An action calling the object's reflected method of that name with the
    // event as its one argument.
    static quarn::logic::CallAction* createCallAction(const quarn::reflect::Value& object, const std::string& method);

    // ---- the hovered window ----
    Window* getLastIntersectedWindow() const { return m_hovered; }
    // The cursor moved onto the window (null: onto none): the old one is
    // left and the new one entered. While a modal window is set, only it
    // and its descendants can be hovered.
    void setLastIntersectedWindow(Window* window);
    // Forgets the hovered window without telling it.
    void clearLastIntersectedWindow() { m_hovered = nullptr; }
    // Where the pick ray met the hovered window, in that window's space.
    const quarn::math::Vector& getLastIntersectedWindowIntersection() const { return m_intersection; }
    void setLastIntersectedWindowIntersection(const quarn::math::Vector& point) { m_intersection = point; }

    // ---- buttons and keys, as the input arrives ----
    // The hovered window is pressed; a dragable one remembers the offset of
    // its origin from the pick point.
    // Unlike setLeftMouseButton these act even when the state is unchanged.
    void leftDown(const quarn::math::Vector& pickPoint);
    void leftUp();
    // The cursor moved to the pick point while the left button is down.
    void dragTo(const quarn::math::Vector& pickPoint);
    void middleDown();
    void middleUp();
    void rightDown();
    void rightUp();
    void keyDown(std::int32_t key);
    Window* getPressedWindow() const { return m_pressed; }

    // ---- focus and modality ----
    Window* getFocusWindow() const { return m_focus; }
    // The old focus window loses and the new one gains the focus, each told
    // only when enabled.
    void setFocusWindow(Window* window);
    Window* getModalWindow() const { return m_modal; }
    void setModalWindow(Window* window) { m_modal = window; }

    // A window going away stops being hovered, pressed, focused or modal.
    void windowDestroyed(Window* window);

private:
    GuiManager();
    ~GuiManager() override;
    bool reachable(const Window* window) const;
    bool inGuiScene(const Window& window) const;
    static void takeThisFramesPresses(quarn::input::InputManager& input, GuiInputHandler& handler);
    void changeLeftButton(bool pressed, const quarn::math::Vector& pickPoint);
    // Where the ray meets the plane of the window's local x and y axes.
    static bool meetWindowPlane(Window& window, const quarn::math::Ray& ray, quarn::math::Vector& point);

    static quarn::graphics::Color s_borderColor;
    static quarn::graphics::Color s_fillColor;
    static quarn::graphics::Color s_editFillColor;
    static quarn::graphics::Color s_highlightColor;
    static quarn::graphics::Color s_inUseColor;
    static quarn::graphics::Color s_textColor;
    static quarn::graphics::Color s_disabledColor;
    static const quarn::graphics::Color s_linkColor;
    static quarn::graphics::Color s_checkColor;
    static float s_borderWidth;
    static float s_childZOffset;

    bool m_active = false;
    quarn::core::RefPtr<GuiInputController> m_inputController;
    std::unique_ptr<GuiInputHandler> m_inputHandler;
    bool m_useInputHandler = true;
    quarn::objects::NodeRefPtr m_guiScene;
    quarn::objects::NodeRefPtr m_cursor;
    quarn::core::RefPtr<quarn::objects::Camera> m_guiCamera;
    quarn::objects::NodeRefPtr m_gameNode;
    quarn::core::RefPtr<quarn::objects::Camera> m_gameCamera;
    bool m_leftButton = false;
    bool m_middleButton = false;
    bool m_rightButton = false;
    quarn::math::Vector m_hoverOffset{0.0f, 0.0f, 0.0f, 1.0f};
    Window* m_hovered = nullptr;
    Window* m_pressed = nullptr;
    Window* m_focus = nullptr;
    Window* m_modal = nullptr;
    quarn::math::Vector m_intersection;
    quarn::math::Vector m_dragOffset;
};

} // namespace quarn::gui
