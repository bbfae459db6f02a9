#include "quarn/modules/gui/view/window.h"

#include <vector>

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/guitext.h"

namespace quarn::gui {

using quarn::core::Identifier;

Window::Window(Style style) : m_style(style)
{
    using namespace mouseevents;
    for (const Identifier& type : {ENTER_WINDOW, LEAVE_WINDOW, LEFT_DOWN, LEFT_UP, LEFT_DCLICK, MIDDLE_DOWN,
                                   MIDDLE_UP, MIDDLE_DCLICK, RIGHT_DOWN, RIGHT_UP, RIGHT_DCLICK, MOUSEWHEEL})
        addEventType(type);
    addEventType(windowevents::EVT_CLOSE);
}

Window::~Window()
{
    if (GuiManager* manager = GuiManager::instanceIfExists())
        manager->windowDestroyed(this);
    if (m_sizer && m_sizer->getWindow() == this)
        m_sizer->setWindow(nullptr);
}

std::u16string widenLabel(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text)
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

Window* Window::parentWindow() const { return dynamic_cast<Window*>(getParent()); }

void Window::setWindowModel(WindowModel* windowModel)
{
    QUARN_ASSERT(windowModel);
    m_windowModel = windowModel;
    setName(windowModel->getName());
    build();
}

void Window::setSizer(Sizer* sizer)
{
    if (m_sizer && m_sizer->getWindow() == this)
        m_sizer->setWindow(nullptr);
    m_sizer = sizer;
    if (sizer)
        sizer->setWindow(this);
}

void Window::sizeRectangle()
{
    if (!m_rectangle || !m_windowModel)
        return;
    m_rectangle->setWidth(m_windowModel->getWidth());
    m_rectangle->setHeight(m_windowModel->getHeight());
    m_rectangle->updateMeshIfDirty();
}

void Window::build()
{
    // Without a model there is nothing to size the rectangle by.
    if (!m_windowModel)
        return;
    m_rectangle = dynamic_cast<WindowRectangle*>(getVisual());
    if (!m_rectangle)
        m_rectangle = new WindowRectangle(m_style == WindowRectangle::NO_BORDER ? WindowRectangle::NO_BORDER
                                                                                 : WindowRectangle::NORMAL_BORDER);
    m_rectangle->setWidth(m_windowModel->getWidth());
    m_rectangle->setHeight(m_windowModel->getHeight());
    m_rectangle->setBorderWidth(GuiManager::defaultBorderWidth());
    if (getVisual() != m_rectangle.get())
        setVisual(m_rectangle.get());
    m_rectangle->updateMeshIfDirty();
    quarn::graphics::Shader* fill = m_rectangle->getFillShader();
    fill->getOrCreateAlphaBlendState()->setEnabled(true);
    quarn::graphics::DepthBufferState* depth = fill->getOrCreateDepthBufferState();
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_ALWAYS);
    depth->setWritable(false);
}

void Window::setColor(const quarn::graphics::Color& color)
{
    if (m_rectangle)
        m_rectangle->setFillColor(color);
}

void Window::setSize(float width, float height)
{
    // Without a model there are no limits to keep and nothing to resize.
    if (!m_windowModel)
        return;
    m_windowModel->setWidth(width);
    m_windowModel->setHeight(height);
    sizeRectangle();
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
    if (m_sizer && m_sizer->getWindow())
        m_sizer->layout();
}

quarn::graphics::Texture* Window::getTexture() const { return m_rectangle ? m_rectangle->getTexture() : nullptr; }

void Window::setTexture(quarn::graphics::Texture* texture)
{
    if (m_rectangle)
        m_rectangle->setTexture(texture);
}

void Window::show() { hide(false, true); }

void Window::close()
{
    hide(true, true);
    dispatchEvent(windowevents::EVT_CLOSE, CloseEvent());
}

void Window::clip(ClipRectangle rectangle)
{
    const quarn::math::Vector& t = getTranslation();
    rectangle.left -= t.x;
    rectangle.right -= t.x;
    rectangle.top += t.y;
    rectangle.bottom += t.y;
    m_clipRectangle = rectangle;
    if (m_rectangle) {
        WindowRectangle::clipShader(*m_rectangle->getFillShader(), rectangle);
        WindowRectangle::clipShader(*m_rectangle->getBorderShader(), rectangle);
    }
    for (const auto& child : getChildren())
        if (auto* window = dynamic_cast<Window*>(child.get()))
            window->clip(rectangle);
}

void Window::unclip()
{
    if (m_rectangle)
        m_rectangle->unclip();
    for (const auto& child : getChildren())
        if (auto* window = dynamic_cast<Window*>(child.get()))
            window->unclip();
}

void Window::clipToParent()
{
    Window* parent = parentWindow();
    if (!parent || !parent->getWindowModel() || !m_windowModel)
        return;
    const float b = GuiManager::defaultBorderWidth();
    const float innerRight = parent->getWindowModel()->getWidth() - 2.0f * b;
    const float innerBottom = parent->getWindowModel()->getHeight() - 2.0f * b;
    const float left = getTranslation().x;
    const float right = left + m_windowModel->getWidth();
    const float top = -getTranslation().y;
    const float bottom = top + m_windowModel->getHeight();
    auto inside = [&](float x, float down) { return b <= x && x <= innerRight && b <= down && down <= innerBottom; };
    if (inside(left, top) || inside(right, top) || inside(left, bottom) || inside(right, bottom)) {
        hide(false, true);
        clip({b, b, innerRight, innerBottom});
    } else {
        hide(true, true);
        unclip();
    }
}

void Window::clipChildren()
{
    for (const auto& child : getChildren())
        if (auto* window = dynamic_cast<Window*>(child.get()))
            window->clipToParent();
}

void Window::setEnabled(bool enabled)
{
    if (enabled)
        m_disabledFlags &= ~DISABLED_SELF;
    else
        m_disabledFlags |= DISABLED_SELF;
    updateEnabledState();
}

void Window::updateEnabledState()
{
    if (m_style == WindowRectangle::NORMAL_BORDER && m_rectangle)
        m_rectangle->setBorderColor(isEnabled() ? GuiManager::defaultBorderColor() : GuiManager::disabledColor());
    for (const auto& child : getChildren()) {
        auto* window = dynamic_cast<Window*>(child.get());
        if (!window)
            continue;
        if (isEnabled())
            window->m_disabledFlags &= ~DISABLED_BY_PARENT;
        else
            window->m_disabledFlags |= DISABLED_BY_PARENT;
        window->updateEnabledState();
    }
    onEnabledChanged();
}

void Window::bind(const Identifier& eventType, quarn::logic::Action* handler)
{
    bool supported = false;
    for (const Identifier& type : m_eventTypes)
        supported = supported || type == eventType;
    if (!supported)
        QUARN_THROW(quarn::core::Exception, "Event type \"" + eventType.decode() + "\" is not supported");
    m_handlers[eventType] = handler;
}

void Window::unbind(const Identifier& eventType) { m_handlers.erase(eventType); }

quarn::logic::Action* Window::handlerFor(const Identifier& eventType) const
{
    auto it = m_handlers.find(eventType);
    return it == m_handlers.end() ? nullptr : it->second.get();
}

std::string Window::getWidgetPath() const
{
    // Collected from the window up, written from the outermost down, so a
    // deep window builds one string rather than one per level.
    std::vector<const Window*> chain;
    std::size_t length = 0;
    for (const Window* w = this; w; w = w->parentWindow()) {
        chain.push_back(w);
        length += 1 + w->getName().size();
    }
    std::string path;
    path.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->getName();
    }
    return path;
}

bool Window::isDescendantOf(const Window* ancestor) const
{
    for (const Window* w = parentWindow(); w; w = w->parentWindow())
        if (w == ancestor)
            return true;
    return false;
}

void Window::setFocusWindow(Window* window) { GuiManager::getInstance().setFocusWindow(window); }

Window* Window::focusWindow() { return GuiManager::getInstance().getFocusWindow(); }

void Window::fireEnterWindow()
{
    if (isEnabled())
        climbHover(true);
}

void Window::fireLeaveWindow()
{
    if (isEnabled())
        climbHover(false);
}

std::string Window::climbHover(bool enter)
{
    if (enter)
        onMouseEnter();
    else
        onMouseLeave();
    std::string path;
    if (Window* parent = parentWindow())
        path = parent->isEnabled() ? parent->climbHover(enter) : parent->getWidgetPath();
    path += '/';
    path += getName();
    dispatchEvent(enter ? mouseevents::ENTER_WINDOW : mouseevents::LEAVE_WINDOW, MouseEvent(), path);
    return path;
}

namespace {

// Walks from the window up through enabled windows, calling the hook until
// it answers true or the chain ends.
template <class Hook> void bubble(Window* window, Hook hook)
{
    for (Window* w = window; w && w->isEnabled(); w = dynamic_cast<Window*>(w->getParent()))
        if (hook(*w))
            return;
}

} // namespace

void Window::fireMiddleDown()
{
    bubble(this, [](Window& w) { w.onMiddleDown(); return false; });
}

void Window::fireMiddleUp()
{
    bubble(this, [](Window& w) { w.onMiddleUp(); return false; });
}

void Window::fireRightDown()
{
    bubble(this, [](Window& w) { w.onRightDown(); return false; });
}

void Window::fireRightUp()
{
    bubble(this, [](Window& w) { w.onRightUp(); return false; });
}

void Window::fireKey(std::int32_t key)
{
    bubble(this, [key](Window& w) { return w.onKey(key); });
}

quarn::objects::Node* Window::createTextNode(quarn::objects::Node* parent, const std::u16string& text,
                                             quarn::graphics::Font* font)
{
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    if (parent)
        parent->addChild(node.get());
    quarn::core::RefPtr<GuiText> visual = new GuiText;
    visual->setFont(font ? font : GuiManager::defaultFont());
    visual->setText(text);
    node->setVisual(visual.get());
    // The parent holds the node; without one the caller takes it over.
    return parent ? node.get() : node.handOver();
}

namespace {

template <class W>
W* makeWindow(Window::Style style, const std::string& name, const std::string& label, float width, float height,
              float x, float y)
{
    quarn::core::RefPtr<W> window = new W(WindowRectangle::NORMAL_BORDER);
    window->setStyle(style);
    window->setWindowModel(WindowModel::create(name, widenLabel(label), width, height, x, y));
    return window.handOver();
}

} // namespace

Window* Window::createWindow(const std::string& name, const std::string& label, float width, float height, float x,
                             float y)
{
    return makeWindow<Window>(WindowRectangle::NORMAL_BORDER, name, label, width, height, x, y);
}

Window* Window::createWindowWidthStyle(Style style, const std::string& name, const std::string& label, float width,
                                       float height)
{
    return makeWindow<Window>(style, name, label, width, height, 0.0f, 0.0f);
}

Button* Window::createButton(const std::string& name, const std::string& label, float width, float height, float x,
                             float y)
{
    return makeWindow<Button>(WindowRectangle::NORMAL_BORDER, name, label, width, height, x, y);
}

Button* Window::createButtonWidthStyle(Style style, const std::string& name, const std::string& label, float width,
                                       float height)
{
    return makeWindow<Button>(style, name, label, width, height, 0.0f, 0.0f);
}

} // namespace quarn::gui
