/*
 * Drives key bindings with simulated key presses and checks what they switch: one render pass, a
 * cycle of passes, the profiler's detail mask or a screenshot. The press helper changes the key on
 * the fixture's keyboard, steps a frame and calls the binding's update, so a binding reacts inside
 * press and its effect can be read right after. Several tests give up their own references first,
 * to show that a binding itself holds the passes, target or exporter it works with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quarn/framework/profilerrenderpass.h"
#include "quarn/graphics/display.h"
#include "quarn/framework/screenshotinputbinding.h"
#include "quarn/framework/togglerenderpassinputbinding.h"
#include "quarn/graphics/imageexporter.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/input/keytable.h"
#include "quarn/logic/script.h"
#include "tests/quarn/input/inputfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::framework {
namespace {

using quarn::core::RefPtr;
using quarn::render::RenderPass;

class KeyBindingTest : public quarn::input::test::InputFixture
{
protected:
    // Holds the key down for `frames` frames, then lets it go for one.
    void press(quarn::input::AbstractKeyInputBinding& binding, int frames = 1)
    {
        keyboard->keyDown(key);
        for (int i = 0; i < frames; ++i) {
            // The frame step comes before update in both places, so the binding looks at input
            // that the fixture has already advanced.
            frame();
            binding.update(0.0, 0.1);
        }
        // The closing frame with the key up separates one press from the next. Without it two
        // calls in a row would look like one long hold, and a binding without repetition would not
        // react again.
        keyboard->keyUp(key);
        frame();
        binding.update(0.0, 0.1);
    }
    static RefPtr<RenderPass> namedPass(const std::string& name, bool enabled)
    {
        RefPtr<RenderPass> pass = new RenderPass;
        // The log lines quote this name, and the toggle test searches for it.
        pass->setName(name);
        pass->setEnabled(enabled);
        return pass;
    }
    // Looked up by name, so that the default-binding test can bind the same key through the event
    // name "f2".
    const int key = quarn::input::keyCodeFromName("f2");
};

TEST_F(KeyBindingTest, ToggleFlipsOncePerPressAndLogsTheNewState)
{
    RefPtr<RenderPass> pass = namedPass("Glow", true);
    RefPtr<ToggleRenderPassInputBinding> binding = new ToggleRenderPassInputBinding(key, pass.get());
    EXPECT_FALSE(binding->getRepeatEvent());
    quarn::test::LogCapture log;
    press(*binding, 5); // held: no repetition
    EXPECT_FALSE(pass->isEnabled());
    press(*binding);
    EXPECT_TRUE(pass->isEnabled());
    // Read once at the end. The positions prove that the disabling was logged before the enabling,
    // and the count of two shows that the extra held frames of the first press logged nothing.
    const std::string text = log.text();
    const auto disabled = text.find("Disabled render pass 'Glow'");
    const auto enabled = text.find("Enabled render pass 'Glow'");
    ASSERT_NE(disabled, std::string::npos);
    ASSERT_NE(enabled, std::string::npos);
    EXPECT_LT(disabled, enabled);
    EXPECT_EQ(log.count("render pass"), 2u);
}

TEST_F(KeyBindingTest, BindingsKeepTheirPassesAliveAfterTheCallerDropsThem)
{
    RefPtr<ToggleRenderPassInputBinding> toggle;
    RefPtr<ToggleMultiRenderPassInputBinding> multi = new ToggleMultiRenderPassInputBinding(key);
    {
        // When this block closes, the references held by the bindings are the ones left. The
        // passes A and B are temporaries and lose their caller's reference even earlier, at the
        // end of their own statements.
        RefPtr<RenderPass> pass = namedPass("Shadow", true);
        toggle = new ToggleRenderPassInputBinding(key, pass.get());
        multi->addRenderPass(namedPass("A", true).get());
        multi->addRenderPass(namedPass("B", true).get());
    }
    press(*toggle);
    EXPECT_FALSE(toggle->getRenderPass()->isEnabled());
    press(*multi);
    // One press moves on from the first pass to the second, so A is switched off and B is the one
    // left on.
    EXPECT_FALSE(multi->getRenderPasses()[0]->isEnabled());
    EXPECT_TRUE(multi->getRenderPasses()[1]->isEnabled());
}

TEST_F(KeyBindingTest, MultiCyclesThroughThePassesAndThenNone)
{
    RefPtr<ToggleMultiRenderPassInputBinding> binding = new ToggleMultiRenderPassInputBinding(key);
    std::vector<RefPtr<RenderPass>> passes;
    for (const char* name : {"p0", "p1", "p2"}) {
        // The three passes start enabled although the cycle leaves at most one on, so the first
        // press has to switch off p0 and p2 as well as keep p1.
        passes.push_back(namedPass(name, true));
        binding->addRenderPass(passes.back().get());
    }
    // Row n is the state after press n + 1. The cycle starts at p0, so the first press already
    // leads to p1; after p2 comes a step with no pass on, then p0 again. Three passes thus need
    // four presses for a full round, and the fifth row repeats the first.
    const std::vector<std::vector<bool>> expected = {
        {false, true, false}, {false, false, true}, {false, false, false}, {true, false, false}, {false, true, false}};
    // The trailing underscore keeps the counter from hiding the press method that the loop body
    // calls.
    for (std::size_t press_ = 0; press_ < expected.size(); ++press_) {
        press(*binding);
        for (std::size_t i = 0; i < passes.size(); ++i)
            EXPECT_EQ(passes[i]->isEnabled(), expected[press_][i]) << "press " << press_ + 1 << " pass " << i;
    }

    // The local vector still holds p1, so the pass outlives its removal from the binding; the list
    // has to shrink from three to two.
    binding->removeRenderPass(passes[1].get());
    EXPECT_EQ(binding->getRenderPasses().size(), 2u);
}

TEST_F(KeyBindingTest, MultiWithoutPassesStaysAtZeroAndLogsNothing)
{
    RefPtr<ToggleMultiRenderPassInputBinding> binding = new ToggleMultiRenderPassInputBinding(key);
    quarn::test::LogCapture log;
    // An empty list has no next position, so the index stays at 0 after two presses instead of
    // counting up.
    press(*binding);
    press(*binding);
    EXPECT_EQ(binding->getIndex(), 0u);
    EXPECT_FALSE(log.contains("render pass"));
}

TEST_F(KeyBindingTest, ProfilerKeyStepsTheDetailMaskAndMarksTheLayout)
{
    RefPtr<ProfilerRenderPass> pass = new ProfilerRenderPass;
    RefPtr<ToggleProfilerRenderPassInputBinding> binding = new ToggleProfilerRenderPassInputBinding(key, pass.get());
    EXPECT_EQ(pass->getDetailMask(), 1);
    // Clears the layout mark first, so that a later true can be put down to the key press.
    pass->update();
    EXPECT_FALSE(pass->isLayoutDirty());
    // A press adds the next higher bit: 1 becomes 3, then 7, and so on up to 63, which is six bits
    // set. The step after that starts again at 1, and the last 3 shows that the stepping goes on
    // after the wrap.
    for (int mask : {3, 7, 15, 31, 63, 1, 3}) {
        press(*binding);
        EXPECT_EQ(pass->getDetailMask(), mask);
        EXPECT_TRUE(pass->isLayoutDirty());
        // Clears the mark again for the next round; otherwise the first press would satisfy the
        // check in the later rounds too.
        pass->update();
    }
    EXPECT_TRUE(pass->isEnabled()); // steps the detail, never switches the pass
}

TEST_F(KeyBindingTest, DefaultBindingsWaitForDeviceAndEvent)
{
    RefPtr<RenderPass> pass = namedPass("Late", true);
    RefPtr<ToggleRenderPassInputBinding> binding = new ToggleRenderPassInputBinding;
    binding->setRenderPass(pass.get());
    EXPECT_FALSE(binding->getRepeatEvent());
    // Neither a device nor an event name is set yet, so the press changes nothing although a pass
    // is there to toggle.
    press(*binding);
    EXPECT_TRUE(pass->isEnabled());
    // The device and the event name together make up for the key code that the other constructor
    // takes. The pass was set earlier and is kept.
    binding->setDevice(keyboard);
    binding->setEventName(quarn::core::Identifier("f2"));
    press(*binding);
    EXPECT_FALSE(pass->isEnabled());

    RefPtr<ToggleRenderPassInputBinding> empty = new ToggleRenderPassInputBinding(key, nullptr);
    press(*empty); // nothing to toggle, nothing thrown
}

TEST_F(KeyBindingTest, ScreenshotWithoutAnyTargetThrows)
{
    RefPtr<ScreenshotInputBinding> binding = new ScreenshotInputBinding(key);
    EXPECT_FALSE(binding->getRepeatEvent());
    // With neither a render target nor a display there is nothing to capture from. An existing
    // display would change that premise, so the test stops here rather than blame the binding.
    ASSERT_FALSE(quarn::graphics::Display::displayCreated());
    EXPECT_THROW(press(*binding), quarn::core::Exception);
}

// A script makes a binding, keeps it in a global and lets go of its pass;
// then the whole state goes: the binding still holds what it switches.
TEST_F(KeyBindingTest, ScriptMadeBindingsOutliveTheScriptsReferences)
{
    // The key code is written into the script as a number, the form the constructor takes. Setting
    // pass to nil drops the script's reference, and the forced collection then frees what the
    // script held, so the pass lives on through the binding alone by the time make returns.
    const std::string code = "function make()\n"
                             "  local pass = quarn.render.RenderPass()\n"
                             "  pass.enabled = true\n"
                             "  toggle = quarn.framework.ToggleRenderPassInputBinding(" +
                             std::to_string(key) +
                             ", pass)\n"
                             "  pass = nil\n"
                             "  collectgarbage('collect')\n"
                             "  return toggle\n"
                             "end\n";
    RefPtr<quarn::assets::providers::VirtualAssetProvider> assets = new quarn::assets::providers::VirtualAssetProvider;
    // The provider gets a pointer into code, which is declared before it and therefore outlives
    // it, whether or not the bytes are copied.
    assets->addBuffer("keys.lua", code.data(), static_cast<std::uint32_t>(code.size()));
    quarn::assets::AssetManager::instanceMutable().registerProvider(assets);
    RefPtr<ToggleRenderPassInputBinding> binding;
    {
        quarn::logic::ScriptRefPtr script = quarn::logic::Script::loadFromFile("keys.lua");
        // Running the script just defines make; the binding comes into being in the call that
        // follows.
        script->run();
        // The result goes into a counted reference declared outside the block, so it survives the
        // script, which is released at the closing brace.
        binding = script->call("make", {}).getValue<RefPtr<ToggleRenderPassInputBinding>>();
    }
    // Done before the assertions that can end the test early, so that a failure leaves no provider
    // registered for the tests that follow.
    quarn::assets::AssetManager::instanceMutable().unregisterProvider(assets.get());
    ASSERT_NE(binding, nullptr);
    ASSERT_NE(binding->getRenderPass(), nullptr);
    press(*binding);
    EXPECT_FALSE(binding->getRenderPass()->isEnabled());
}

// A target that hands out a 2 x 2 picture and counts its captures.
class PictureTarget : public quarn::graphics::RenderTarget
{
public:
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const quarn::graphics::Color&, float) override {}
    void readPixels(quarn::graphics::PixelBuffer& destination) override
    {
        // Size and format are enough here. The pixel values do not matter, since CountingExporter
        // ignores the image it is given.
        destination.create(2, 2, quarn::graphics::PixelFormat::RGBA8888);
        ++*captures;
    }
    // The counter belongs to the test and has to outlive the target, because the target is handed
    // to the binding and the test keeps no pointer to it.
    int* captures;
    explicit PictureTarget(int* count) : captures(count) {}
};

// Writes a fixed text and counts its files.
class CountingExporter : public quarn::graphics::ImageExporter
{
public:
    explicit CountingExporter(int* count) : m_count(count) {}
    // Given without a dot; the file name is expected to end in ".shot".
    const char* extension(unsigned) const override { return "shot"; }
    bool exportStream(std::ostream& stream, quarn::graphics::Image&) override
    {
        stream << "picture";
        ++*m_count;
        return true;
    }

private:
    int* m_count;
};

// Scripts hand their target and exporter over and drop them: the binding's
// own references keep both alive for the next press.
TEST_F(KeyBindingTest, ScreenshotKeepsTargetAndExporterAliveAndWritesOncePerPress)
{
    const std::filesystem::path directory = std::filesystem::temp_directory_path() / "quarn_screenshot_key_test";
    // Removes what an interrupted earlier run may have left, so that the file count further down
    // starts from zero.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    // Screenshots go to the working directory; it is restored however the
    // test ends.
    struct WorkingDirectory
    {
        std::filesystem::path previous = std::filesystem::current_path();
        ~WorkingDirectory() { std::filesystem::current_path(previous); }
    } restore;
    std::filesystem::current_path(directory);

    int captures = 0;
    int written = 0;
    RefPtr<ScreenshotInputBinding> binding = new ScreenshotInputBinding(key);
    binding->setRenderTarget(new PictureTarget(&captures));
    binding->setExporter(new CountingExporter(&written));
    // Three held frames give one capture and one file, because the binding does not repeat.
    press(*binding, 3);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(written, 1);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".shot");

    // Leaves the directory before removing it, since some platforms refuse to delete the current
    // directory of a process. The destructor of restore then sets the same path once more, which
    // changes nothing.
    std::filesystem::current_path(restore.previous);
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace quarn::framework
