#pragma once

// The GUI tests' display, font and event recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/graphics/font.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/reflect/reflector.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::gui::test {

// The recording display with plain memory buffers, so visuals build.
class BufferDisplay : public quarn::test::RecordingDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override
    {
        return new quarn::graphics::VertexBuffer(usage);
    }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::graphics::IndexBuffer(usage);
    }
};

// Line height 10; 'a' advances 7, 'b' 8, every other letter 6; glyphs are
// 8 high with no top offset, except the reference character 205 (top
// offset 9). Codes below 32 and from 206 on are missing.
inline quarn::graphics::FontRefPtr fixtureFont()
{
    quarn::graphics::FontRefPtr font = new quarn::graphics::Font(10);
    font->setName("gui-fixture-10");
    font->setRange(32, 206);
    for (std::int32_t code = 32; code < 206; ++code) {
        quarn::graphics::Glyph& glyph = font->getGlyphs()[std::size_t(code - 32)];
        glyph.advance = code == 'a' ? 7.0f : code == 'b' ? 8.0f : 6.0f;
        glyph.width = std::int32_t(glyph.advance);
        glyph.height = 8;
        glyph.offsetY = code == 205 ? 9.0f : 0.0f;
        glyph.s0 = 0.25f;
        glyph.t0 = 0.5f;
        glyph.s1 = 0.75f;
        glyph.t1 = 1.0f;
    }
    return font;
}

// What a handler received, one entry per call.
struct Received
{
    std::string kind;
    std::string widgetPath;
    std::int32_t integer = 0;
    Window* window = nullptr;
    std::u16string string;
    float position = 0.0f;
    float delta = 0.0f;
};

// A reflected target for call actions that writes down every event.
class Recorder : public quarn::core::RefCounted
{
public:
    void onCommand(const CommandEvent& event)
    {
        add("command", event, event.getInteger());
        received.back().string = event.getString();
    }
    void onScroll(const ScrollEvent& event)
    {
        add("scroll", event, 0);
        received.back().position = event.getPosition();
        received.back().delta = event.getDelta();
    }
    void onMouse(const MouseEvent& event) { add("mouse", event, 0); }
    void onClose(const CloseEvent& event) { add("close", event, 0); }

    static void reflect()
    {
        static const bool done = [] {
            quarn::reflect::Reflector<Recorder>("quarn::gui::test::Recorder")
                .method("onCommand", &Recorder::onCommand)
                .method("onMouse", &Recorder::onMouse)
                .method("onClose", &Recorder::onClose)
                .method("onScroll", &Recorder::onScroll);
            return true;
        }();
        (void)done;
    }

    // A call action on this recorder's method.
    quarn::logic::CallAction* handler(const std::string& method)
    {
        reflect();
        return GuiManager::createCallAction(quarn::reflect::Value(this), method);
    }

    std::vector<Received> received;

private:
    void add(const std::string& kind, const Event& event, std::int32_t integer)
    {
        Received entry;
        entry.kind = kind;
        entry.widgetPath = event.getWidgetPath();
        entry.integer = integer;
        entry.window = event.getWindow();
        received.push_back(entry);
    }
};

// Installs the buffer display, and empties the action queue and the GUI
// manager's windows around every test.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = new BufferDisplay;
        quarn::graphics::Display::setInstance(m_display);
        quarn::logic::ActionQueue::instance().process();
    }
    void TearDown() override
    {
        quarn::logic::ActionQueue::instance().process();
        GuiManager& manager = GuiManager::getInstance();
        manager.clearLastIntersectedWindow();
        manager.setModalWindow(nullptr);
        manager.setFocusWindow(nullptr);
        manager.leftUp();
        quarn::graphics::Display::destroyDisplay();
    }
    static std::size_t queued() { return quarn::logic::ActionQueue::instance().size(); }
    static void runQueue() { quarn::logic::ActionQueue::instance().process(); }
    // Until handlers stop scheduling further handlers.
    static void drainQueue()
    {
        while (queued() > 0)
            runQueue();
    }

    BufferDisplay* m_display = nullptr;
};

// A GUI scene seen by an 800 × 600 pixel camera, driven by pixels as the
// input controller does: a window placed at (x, -y) covers pixel (x, y).
class PointerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        scene = new quarn::objects::Node;
        manager().createGuiCamera(800, 600);
        manager().setGuiScene(scene.get());
    }
    void TearDown() override
    {
        manager().setLeftMouseButton(false);
        manager().setGuiScene(nullptr);
        manager().setGuiCamera(nullptr);
        GuiTest::TearDown();
    }
    static GuiManager& manager() { return GuiManager::getInstance(); }
    static void move(int x, int y) { manager().handleMouseMove(x, y, 800, 600); }
    static void press() { manager().setLeftMouseButton(true); }
    static void release() { manager().setLeftMouseButton(false); }
    // Press and release at the pixel, then run the handlers.
    static void click(int x, int y)
    {
        move(x, y);
        press();
        release();
        drainQueue();
    }

    quarn::objects::NodeRefPtr scene;
};

// A window of that name and size, built.
template <class W = Window, class... A>
quarn::core::RefPtr<W> makeWindow(const std::string& name, float width, float height, A... arguments)
{
    quarn::core::RefPtr<W> window = new W(arguments...);
    window->setWindowModel(WindowModel::create(name, u"", width, height, 0.0f, 0.0f));
    return window;
}

} // namespace quarn::gui::test
