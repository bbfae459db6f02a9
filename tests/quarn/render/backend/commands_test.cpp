/*
 * Exercises the back-end command lists that render passes compile into, from building through
 * preparation and execution to the text dump. A pass or helper adds commands, prepareCommands
 * fills in their render targets and visibility sets, and executeCommands plays the list on a
 * display. MultiPassRenderer keeps such a list and compiles it again once its compiled flag has
 * been cleared. The tests read their results from the display's event log, its viewport, target
 * pixels, or the dumped text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarn/core/propertylistener.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/objects/grid.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderqueue.h"
#include "tests/quarn/render/passfixture.h"

namespace quarn::render::backend::test {
namespace {

using quarn::graphics::Color;
using quarn::graphics::Display;
using quarn::graphics::RenderTarget;
using quarn::graphics::RenderTargetRefPtr;
using quarn::graphics::Viewport;
using quarn::math::Vector;
using quarn::render::test::MemoryTextureTarget;
using quarn::render::test::PassFixture;

// Adds shortcuts to the pass fixture for the display's frame buffer and for dumping a list into a
// string that can be compared whole.
class CommandsTest : public PassFixture
{
protected:
    RenderTarget* frameBuffer() { return m_display->getFrameBuffer(); }
    std::string dump(const CommandList& commands)
    {
        std::ostringstream out;
        dumpCommands(out, commands);
        return out.str();
    }
};

TEST_F(CommandsTest, PreparingFillsTargetsAndVisibilitySetsAndDropsEmptyClears)
{
    RenderTargetRefPtr texture = new MemoryTextureTarget(*m_display);
    CommandList commands;
    // Nothing precedes this draw, so it falls back to the frame buffer and has no visibility set.
    commands.add(Command::draw(nullptr, nullptr));                       // 0: first, no target
    commands.add(Command::switchTarget(texture.get()));                  // 1
    // Flags of 0 clear nothing, so preparing removes the command. Seven commands go in and six
    // remain, which is why the numbers in these comments skip this one.
    commands.add(Command::clearTarget(0, Color(1, 0, 0, 1), 1.0f, nullptr)); // dropped
    addCullCommand(commands, m_scene.get(), m_camera.get());              // 2
    commands.add(Command::viewport(0, 0, -1, -1));                       // 3: inherits both
    commands.add(Command::switchTarget(nullptr));                        // 4: back to the frame buffer
    commands.add(Command::clearTarget(3, Color(1, 0, 0, 1), 1.0f, nullptr)); // 5: kept
    prepareCommands(*m_display, commands);

    ASSERT_EQ(commands.size(), 6u);
    const std::vector<CommandType> types = {DRAW, SWITCH_TARGET, CULL, VIEWPORT, SWITCH_TARGET, CLEAR_TARGET};
    const std::vector<RenderTarget*> targets = {frameBuffer(),  texture.get(),  texture.get(),
                                                texture.get(), frameBuffer(), frameBuffer()};
    // A command gets the target of the latest switch before it, and a switch gets the target it
    // switches to. Command 1 therefore already carries the texture, and command 4 the frame
    // buffer.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].type, types[i]) << i;
        EXPECT_EQ(commands[i].renderTarget(), targets[i]) << i;
    }
    EXPECT_EQ(commands[0].visibilitySet(), nullptr);
    ASSERT_NE(commands[2].visibilitySet(), nullptr);
    EXPECT_EQ(commands[3].visibilitySet(), commands[2].visibilitySet());
    // The visibility set outlives a change of target: the switch at 4 does not reset what the cull
    // at 2 provided.
    EXPECT_EQ(commands[5].visibilitySet(), commands[2].visibilitySet());
    EXPECT_EQ(commands[0].renderTarget(), m_display->getFrameBuffer()) << "one frame buffer, kept by the display";
}

TEST_F(CommandsTest, AnEmptyListOnlyBeginsAndEndsTheScene)
{
    // Drops what was logged before, so the comparison sees the events of this call alone.
    m_display->events.clear();
    executeCommands(CommandList(), *m_display);
    EXPECT_EQ(m_display->events, (std::vector<std::string>{"begin scene", "end scene"}));
}

TEST_F(CommandsTest, AThrowingCallbackStillEndsTheScene)
{
    struct Throwing : RenderCallback
    {
        void run(const Command&) override { throw std::runtime_error("callback failed"); }
    } callback;
    CommandList commands;
    commands.add(Command::callback(&callback));
    m_display->events.clear();
    // The exception must reach the caller, but only after the scene has been closed; otherwise the
    // display would be left inside an open scene.
    EXPECT_THROW(executeCommands(commands, *m_display), std::runtime_error);
    EXPECT_EQ(m_display->events.back(), "end scene");
}

TEST_F(CommandsTest, ViewportCommandsCoverTheWholeTargetUnlessGivenARectangle)
{
    quarn::core::RefPtr<MemoryTextureTarget> texture = new MemoryTextureTarget(*m_display);
    quarn::graphics::DynamicTextureRefPtr colour = new quarn::graphics::DynamicTexture;
    colour->create(64, 32, quarn::graphics::PixelFormat::RGBA8888, 0);
    texture->addTexture(colour.get());
    RenderTargetRefPtr plain = m_display->createRenderTarget(); // no size of its own, empty viewport

    // A rectangle with a real size is used as given. A size of 0 or -1 means the whole target: 64
    // by 32 for the texture, from its attached colour texture, and 320 by 200 for the plain
    // target, which has no size and so takes the display's.
    struct Case
    {
        Command command;
        RenderTarget* target;
        Viewport expected;
    } cases[] = {
        {Command::viewport(1, 2, 3, 4), texture.get(), Viewport(1, 2, 3, 4)},
        {Command::viewport(0, 0, 0, 0), texture.get(), Viewport(0, 0, 64, 32)},
        {Command::viewport(0, 0, -1, -1), plain.get(), Viewport(0, 0, 320, 200)},
        {Command::viewport(0, 0, 0, 0), frameBuffer(), Viewport(0, 0, 320, 200)},
    };
    // The odd rectangle on the texture must have no effect, because the command below names no
    // target.
    texture->setViewport(Viewport(9, 9, 9, 9));
    executeCommand(Command::viewport(0, 0, -1, -1), *m_display); // no target: the display
    EXPECT_EQ(m_display->getViewport(), Viewport(0, 0, 320, 200));
    // Empties the texture's own rectangle again; left at 9, it would win over the full 64 by 32
    // expected in the second case.
    texture->setViewport(Viewport());
    for (Case& c : cases) {
        // The target is set by hand because these commands are executed without going through
        // prepareCommands.
        c.command.setRenderTarget(c.target);
        executeCommand(c.command, *m_display);
        EXPECT_EQ(m_display->getViewport(), c.expected) << c.expected.width;
    }
    texture->setViewport(Viewport(5, 6, 7, 8));
    Command own = Command::viewport(0, 0, -1, -1);
    own.setRenderTarget(texture.get());
    executeCommand(own, *m_display);
    EXPECT_EQ(m_display->getViewport(), Viewport(5, 6, 7, 8)) << "a target's own rectangle comes first";
}

TEST_F(CommandsTest, ClearColoursAreClampedBeforeBecomingBytes)
{
    // Alpha sits in the top byte, then blue, green and red. In the second case red 1 gives ff,
    // green 0.5 gives 80, blue 0.25 gives 40 and alpha 0 gives 00, hence 004080ff. In the third, 2
    // and 7 are cut to ff and -1 to 00; without the clamp they would not fit into a byte.
    const struct
    {
        Color color;
        std::uint32_t packed;
    } cases[] = {
        {Color(0, 0, 0, 1), 0xff000000u},
        {Color(1, 0.5f, 0.25f, 0), 0x004080ffu},
        {Color(2.0f, -1.0f, 0.5f, 7.0f), 0xff8000ffu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Command::clearTarget(1, c.color, 1.0f, nullptr).packedColor(), c.packed);

    Command clear = Command::clearTarget(3, Color(2.0f, -1.0f, 0.5f, 7.0f), 0.25f, frameBuffer());
    executeCommand(clear, *m_display);
    auto* target = static_cast<quarn::test::MemoryRenderTarget*>(frameBuffer());
    EXPECT_FLOAT_EQ(target->pixel(0, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(target->pixel(0, 0).g, 0.0f);
    // Blue went through a byte on its way to the target: 0.5 became 128, so it reads back as
    // 128/255 and not exactly 0.5.
    EXPECT_FLOAT_EQ(target->pixel(0, 0).b, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(target->pixel(0, 0).a, 1.0f);
    // Depth is not packed with the colour and arrives as the 0.25 that was passed in.
    EXPECT_FLOAT_EQ(target->depth(0, 0), 0.25f);
}

TEST_F(CommandsTest, DumpWritesOneLinePerCommand)
{
    struct Marker : RenderCallback
    {
        void run(const Command&) override {}
    } marker;
    quarn::core::RefPtr<quarn::objects::Grid> grid = new quarn::objects::Grid;
    grid->setName("quad");
    CommandList commands;
    // Contributes the first three lines of the dump: the cull, a viewport over the full target,
    // and the draw.
    addCullAndDrawCommands(nullptr, commands, m_camera.get(), m_scene.get(), nullptr);
    commands.add(Command::drawSingle(RenderQueue::defaultQueue(), &quarn::math::Matrix::IDENTITY,
                                     &quarn::math::Matrix::IDENTITY, grid.get()));
    commands.add(Command::clearTarget(3, Color(0, 0, 0, 1), 1.0f, nullptr));
    commands.add(Command::viewport(1, 2, 30, 40));
    commands.add(Command::callback(&marker));
    // The list is dumped without being prepared. A single draw shows the visual's name and
    // reflected type, while a callback has no name and shows its demangled C++ type, computed here
    // because the spelling of a local type varies between compilers.
    EXPECT_EQ(dump(commands), "- CULL: camera='eye'\n"
                              "- VIEWPORT: full\n"
                              "- DRAW\n"
                              "- DRAW_SINGLE: visual='quad' (quarn::objects::Grid)\n"
                              "- CLEAR_TARGET: flags=3, color=ff000000\n"
                              "- VIEWPORT: 1/2 -> 30/40\n"
                              "- CALLBACK: " +
                                  quarn::reflect::demangle(typeid(marker)) + "\n");
}

TEST_F(CommandsTest, APassThatOnlyClearsDumpsItsSwitchViewportAndClear)
{
    RenderPass pass;
    // With flags 0 the prepared list holds just the switch and the viewport; with 3 the clear
    // follows them. Nothing is printed after the colon of the switch, since the pass has no render
    // target set.
    for (std::uint32_t flags : {0u, 3u}) {
        pass.setClearFlags(flags);
        CommandList commands;
        pass.compile(commands);
        prepareCommands(*m_display, commands);
        const std::string clear = flags ? "- CLEAR_TARGET: flags=3, color=ff000000\n" : "";
        EXPECT_EQ(dump(commands), "- SWITCH_TARGET: \n- VIEWPORT: full\n" + clear);
    }
}

TEST_F(CommandsTest, ACompiledDefaultPassCullsAnewEveryFrame)
{
    quarn::objects::Node* node = addNode("a", Vector(0, 0, -10, 1));
    quarn::core::RefPtr<passes::DefaultRenderPass> pass = new passes::DefaultRenderPass(m_camera.get(), m_scene.get());
    pass->setClearFlags(Display::CLEAR_DEPTH_BUFFER);
    MultiPassRenderer renderer;
    renderer.addPass(pass.get());
    renderer.compileIfNeeded(*m_display);
    std::vector<CommandType> types;
    for (const Command& c : renderer.commands())
        types.push_back(c.type);
    // The first three commands set up and clear the target, and the last three are the cull and
    // draw group for the scene.
    EXPECT_EQ(types, (std::vector<CommandType>{SWITCH_TARGET, VIEWPORT, CLEAR_TARGET, CULL, VIEWPORT, DRAW}));

    renderer.execute(*m_display);
    // Moves the node out of view between two runs of the same compiled list. Since "a" is drawn
    // once and not twice, the second run must have culled again instead of reusing the first
    // frame's visibility set.
    node->setTranslation(Vector(0, 0, 50, 1));
    renderer.execute(*m_display);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"a"}));
    // Three events in each of two frames make six.
    EXPECT_EQ(eventsWith("frame buffer").size(), 6u) << "bound, cleared and unbound each frame";
}

TEST_F(CommandsTest, ACompiledDefaultPassWithoutSceneOrCameraOnlySwitchesAndClears)
{
    // Covers both missing, then either one missing, as culling needs the two together.
    const std::pair<quarn::objects::Camera*, quarn::objects::Node*> cases[] = {
        {nullptr, nullptr}, {m_camera.get(), nullptr}, {nullptr, m_scene.get()}};
    for (const auto& [camera, scene] : cases) {
        quarn::core::RefPtr<passes::DefaultRenderPass> pass = new passes::DefaultRenderPass(camera, scene);
        CommandList commands;
        pass->compile(commands);
        // Switch, viewport and clear are left; no cull or draw is added that would have to work
        // with a null camera or scene.
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[2].type, CLEAR_TARGET);
        prepareCommands(*m_display, commands);
        EXPECT_NO_THROW(executeCommands(commands, *m_display));
    }
}

// Keeps the names of changed properties in the order they are reported and ignores the old and new
// values.
struct RecordingListener : quarn::core::PropertyListener
{
    void propertyChanged(const std::string& name, const quarn::core::Any&, const quarn::core::Any&) override
    {
        names.push_back(name);
    }
    std::vector<std::string> names;
};

TEST_F(CommandsTest, CompileRelevantSettersClearTheOwnersCompiledFlag)
{
    quarn::core::RefPtr<passes::DefaultRenderPass> pass = new passes::DefaultRenderPass;
    MultiPassRenderer renderer;
    renderer.addPass(pass.get());
    EXPECT_EQ(pass->getOwner(), &renderer);
    RenderTargetRefPtr target = m_display->createRenderTarget();
    quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;

    // Each entry must set a value that differs from the pass's current one, because setting an
    // equal value leaves the compiled flag alone. A new setter that affects compiling belongs in
    // this table.
    const std::vector<std::pair<std::string, std::function<void()>>> setters = {
        {"enabled", [&] { pass->setEnabled(false); }},
        {"renderTarget", [&] { pass->setRenderTarget(target.get()); }},
        {"globalShader", [&] { pass->setGlobalShader(shader.get()); }},
        {"clearFlags", [&] { pass->setClearFlags(1); }},
        {"clearColor", [&] { pass->setClearColor(Color(1, 1, 1, 1)); }},
        {"camera", [&] { pass->setCamera(m_camera.get()); }},
        {"scene", [&] { pass->setScene(m_scene.get()); }},
    };
    for (const auto& [name, set] : setters) {
        // Compiling again sets the flag before each setter runs, so a cleared flag can be blamed
        // on that setter alone.
        renderer.compileIfNeeded(*m_display);
        ASSERT_TRUE(renderer.isCompiled());
        set();
        EXPECT_FALSE(renderer.isCompiled()) << name;
    }

    // The same values again change nothing, and tell nobody.
    RecordingListener listener;
    // The listener is a local object registered by address, so it is removed again below, before
    // it goes out of scope.
    pass->addObserver("renderTarget", &listener);
    renderer.compileIfNeeded(*m_display);
    pass->setRenderTarget(target.get());
    pass->setEnabled(false);
    pass->setCamera(m_camera.get());
    EXPECT_TRUE(renderer.isCompiled());
    EXPECT_TRUE(listener.names.empty());
    // Going from a target to null is a real change and is reported once, which also shows that the
    // listener was attached during the silent calls above.
    pass->setRenderTarget(nullptr);
    EXPECT_EQ(listener.names, (std::vector<std::string>{"renderTarget"}));
    pass->removeObserver("renderTarget", &listener);

    renderer.removePass(pass.get());
    EXPECT_EQ(pass->getOwner(), nullptr);
    // The flags were 1, so this is a real change and the setter gets as far as looking for an
    // owner, which is now null.
    pass->setClearFlags(2); // no owner to tell
}

TEST_F(CommandsTest, TheMultiPassDumpShowsPassesTheirCommandsAndTheCompiledList)
{
    RenderPassRefPtr clears = new RenderPass;
    clears->setClearFlags(Display::CLEAR_FRAME_BUFFER);
    RenderPassRefPtr off = new RenderPass;
    off->setEnabled(false);
    MultiPassRenderer renderer;
    renderer.addPass(clears.get());
    renderer.addPass(off.get());
    std::ostringstream out;
    renderer.dump(out);
    // The disabled pass is marked in the first section and still lists its own commands in the
    // second, but adds nothing to the compiled list at the end. That makes the dump useful for
    // seeing what a pass would do if it were enabled.
    EXPECT_EQ(out.str(), "Render passes (2):\n"
                         "- RenderPass\n"
                         "- RenderPass (disabled)\n"
                         "\nBack-end:\n"
                         "RenderPass (quarn::render::RenderPass)\n"
                         "- SWITCH_TARGET: \n- VIEWPORT: full\n- CLEAR_TARGET: flags=1, color=ff000000\n"
                         "RenderPass (quarn::render::RenderPass)\n"
                         "- SWITCH_TARGET: \n- VIEWPORT: full\n"
                         "\nCompiled back-end:\n"
                         "- SWITCH_TARGET: \n- VIEWPORT: full\n- CLEAR_TARGET: flags=1, color=ff000000\n");
}

} // namespace
} // namespace quarn::render::backend::test
