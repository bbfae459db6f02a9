// The developer GUI on a loaded test level: its menus, the cutscene queue,
// the debug passes, the F5 binding in and out of retail mode, and opening
// and closing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/helpers/guiintegration.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/stage/baseinputcontroller.h"
#include "quarn/input/inputbinding.h"
#include "quarn/input/inputmanager.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/menu.h"
#include "quarn/modules/gui/view/menubar.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using namespace quarn::pebblewick;
using renderer::RenderPassManager;

// A controller with an empty message handler, so that only its identifier and its enabled state
// count. The opening and closing test hangs two of them on the level and watches isEnabled()
// change.
class GuiTestController : public BaseInputController
{
public:
    explicit GuiTestController(int identifier) : BaseInputController(identifier) {}
    void handleMessage(quarn::logic::message::Message*) override {}
};

class DeveloperGuiTest : public test::LevelFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because loadedLevel() and addLevel() work on what it
        // prepares. "tutorial" ends up loaded, while "bridge" is merely added, which is enough for
        // it to appear in the Levels menu.
        LevelFixture::SetUp();
        level = loadedLevel();
        addLevel("bridge");
        // Four triggers that differ in id and script. The two cutscene scripts get a trigger into
        // the Cutscenes menu, "lamp.lua" does not, and the empty id shows that being listed and
        // being queued are separate matters.
        for (const auto& [id, script] : {std::pair{"intro", "triggercutscene.lua"}, std::pair{"", "triggercutscene.lua"},
                                         std::pair{"lamp", "lamp.lua"}, std::pair{"outro", "triggercutsceneentity.lua"}}) {
            quarn::core::RefPtr<ScriptTrigger> trigger(new ScriptTrigger);
            trigger->setIdString(id);
            trigger->setEntityScript(script);
            level->getWorldModel()->addEntity(trigger.get());
        }
    }
    void TearDown() override
    {
        // The GuiManager is a single shared instance, so a cursor or scene left in it would reach
        // the next test. Both are cleared while the level still exists, before the base class
        // takes it down.
        quarn::gui::GuiManager::getInstance().setCursor(nullptr);
        quarn::gui::GuiManager::getInstance().setGuiScene(nullptr);
        LevelFixture::TearDown();
    }

    // Builds the event a menu handler gets when the item with this label is picked. Callers
    // dereference the returned temporary inside the call, which is fine because it lives until the
    // end of the full expression, after the handler has returned.
    static quarn::core::RefPtr<quarn::gui::CommandEvent> chose(const std::string& label)
    {
        quarn::core::RefPtr<quarn::gui::CommandEvent> event(new quarn::gui::CommandEvent);
        // Each char becomes one UTF-16 unit without any decoding, so labels have to be plain
        // ASCII.
        event->setString(std::u16string(label.begin(), label.end()));
        return event;
    }
    // Reads a menu's labels in display order. A missing menu gives an empty list, so a comparison
    // with the expected labels fails cleanly instead of dereferencing end().
    static std::vector<std::string> items(quarn::gui::MenuBar& bar, const std::string& menu)
    {
        std::vector<std::string> labels;
        auto found = bar.getMenus().find(menu);
        if (found == bar.getMenus().end())
            return labels;
        for (const auto& item : found->second->getItems())
            labels.push_back(item->getName());
        return labels;
    }

    test::TestLevel* level = nullptr;
};

TEST_F(DeveloperGuiTest, TheMenusListPassesLevelsCamerasAndCutsceneTriggers)
{
    // This instance is initialised after SetUp() has added the triggers and the second level, so
    // its menus can list them. The level's own GUI was built earlier, during loading.
    GuiIntegration gui;
    gui.init(level);
    ASSERT_NE(gui.getMenuBar(), nullptr);
    const std::vector<std::string> passes = items(*gui.getMenuBar(), "DebugPasses");
    // Must be an ASSERT, since elements 0 and 18 are read next: 19 names occupy the indices 0 to
    // 18.
    ASSERT_EQ(passes.size(), 19u);
    EXPECT_EQ(passes[0], "ShadowMapRenderPass");
    EXPECT_EQ(passes[18], "ProfilerRenderPass");
    EXPECT_EQ(items(*gui.getMenuBar(), "Levels"), (std::vector<std::string>{"tutorial", "bridge"}));
    EXPECT_EQ(items(*gui.getMenuBar(), "Cameras"), (std::vector<std::string>{"PellixEyesCamera"}));
    // A trigger with an empty id is listed as an empty item.
    EXPECT_EQ(items(*gui.getMenuBar(), "Cutscenes"),
              (std::vector<std::string>{GuiIntegration::PLAY_ALL, GuiIntegration::START_NEXT, "intro", "", "outro"}));
    ASSERT_NE(gui.getRenderPass(), nullptr);
    EXPECT_EQ(gui.getRenderPass()->getName(), "DevGuiPass");
    // The pass exists from init() on but stays disabled until toggleDeveloperGui() opens the GUI.
    EXPECT_FALSE(gui.getRenderPass()->isEnabled());
    EXPECT_FALSE(gui.getCursor()->isPickable());
    gui.deinit(level);
}

// Three clicks walk through the queue. START_NEXT finds it empty and plays nothing. PLAY_ALL
// queues "intro" and "outro" and plays "intro" at once, leaving one. PLAY_ALL again refuses to
// refill a queue of size 1, but still plays "outro", which empties it.
TEST_F(DeveloperGuiTest, TheCutsceneQueuePlaysTriggersOneAfterAnother)
{
    GuiIntegration gui;
    gui.init(level);
    Scenario* director = level->getLevelScenario();
    ASSERT_NE(director, nullptr);
    {
        // Each click gets a capture of its own, so a line logged by one click can't satisfy a
        // check meant for another.
        quarn::test::LogCapture log;
        gui.menuCutscenesClicked(*chose(GuiIntegration::START_NEXT));
        EXPECT_TRUE(log.contains("Cutscene queue is empty"));
        EXPECT_FALSE(log.contains("Play cutscene"));
    }
    {
        quarn::test::LogCapture log;
        gui.menuCutscenesClicked(*chose(GuiIntegration::PLAY_ALL));
        EXPECT_TRUE(log.contains("Play cutscene: intro"));
        EXPECT_EQ(director->getPendingCutscenes(), (std::list<std::string>{"outro"})) << "the empty id is never queued";
    }
    {
        quarn::test::LogCapture log;
        gui.menuCutscenesClicked(*chose(GuiIntegration::PLAY_ALL));
        EXPECT_TRUE(log.contains("Cutscene queue is not empty. size = 1"));
        EXPECT_TRUE(log.contains("Play cutscene: outro")) << "and still plays the next one";
        EXPECT_TRUE(director->getPendingCutscenes().empty());
    }
    gui.deinit(level);
}

TEST_F(DeveloperGuiTest, ADebugPassFlipsByNameAndAnUnknownNameFlipsTheScenePass)
{
    // Index 3 is both the slot of SceneRenderPass and the answer for a name that isn't found, the
    // empty one included. A caller therefore can't tell an unknown name from the scene pass by the
    // index.
    const std::pair<const char*, int> names[] = {{"ShadowMapRenderPass", 0}, {"SceneRenderPass", 3},
                                                 {"FadeRenderPass", 17}, {"ProfilerRenderPass", 18},
                                                 {"NoSuchPass", 3}, {"", 3}};
    for (const auto& [name, index] : names)
        EXPECT_EQ(RenderPassManager::findPassIndex(name), index) << name;

    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> scene(new quarn::render::passes::DefaultRenderPass(
        new quarn::objects::Camera(), new quarn::objects::Node()));
    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> fade(new quarn::render::passes::DefaultRenderPass(
        new quarn::objects::Camera(), new quarn::objects::Node()));
    level->getRenderPassManager().registerRenderPass(RenderPassManager::RP_SCENE, scene.get());
    level->getRenderPassManager().registerRenderPass(RenderPassManager::RP_FADE, fade.get());
    // An explicitly empty slot: the later click on "FXAARenderPass" must cope with a null pass and
    // leave the scene pass alone.
    level->getRenderPassManager().registerRenderPass(RenderPassManager::RP_FXAA, nullptr);
    level->setState(Stage::STAGE_ACTIVE);
    GuiIntegration* gui = level->getGuiIntegration();
    ASSERT_NE(gui, nullptr);
    // One starting value serves both passes, as they are constructed alike. The scene pass flips
    // on "NoSuchPass" and again on "SceneRenderPass", so two flips bring it back to sceneOn, while
    // the fade pass flips once and ends up opposite.
    const bool sceneOn = scene->isEnabled();
    gui->menuDebugPassesClicked(*chose("NoSuchPass"));
    EXPECT_NE(scene->isEnabled(), sceneOn);
    gui->menuDebugPassesClicked(*chose("FadeRenderPass"));
    EXPECT_NE(fade->isEnabled(), sceneOn);
    gui->menuDebugPassesClicked(*chose("FXAARenderPass"));
    gui->menuDebugPassesClicked(*chose("SceneRenderPass"));
    EXPECT_EQ(scene->isEnabled(), sceneOn);
}

TEST_F(DeveloperGuiTest, F5IsBoundOutsideRetailModeOnly)
{
    quarn::input::InputManager& input = quarn::input::InputManager::getOrCreateInstance();
    for (bool retail : {false, true}) {
        SCOPED_TRACE(retail ? "retail" : "development");
        // The flag is global and has to be set before init(), which decides there whether to bind
        // the key. It is cleared again after the loop so that later tests run in development mode.
        kernel::isRetail = retail;
        // Bindings are compared with this count rather than with zero, because the input manager
        // is shared and may already hold others.
        const std::size_t before = input.bindings().size();
        quarn::test::LogCapture log;
        GuiIntegration gui;
        gui.init(level);
        if (retail) {
            EXPECT_EQ(gui.getKeyBinding(), nullptr);
            EXPECT_EQ(input.bindings().size(), before);
        } else {
            ASSERT_NE(gui.getKeyBinding(), nullptr);
            EXPECT_EQ(gui.getKeyBinding()->getEventName(), quarn::core::Identifier("f5"));
            EXPECT_FALSE(gui.getKeyBinding()->getRepeatEvent());
            auto* action = dynamic_cast<ShowPropertyPanelAction*>(gui.getKeyBinding()->getOnAction());
            ASSERT_NE(action, nullptr);
            // The action must open the pass of this very GuiIntegration, not that of the GUI the
            // level built for itself.
            EXPECT_EQ(action->getPass(), gui.getRenderPass());
            EXPECT_EQ(input.bindings().size(), before + 1);
        }
        gui.deinit(level);
        EXPECT_EQ(input.bindings().size(), before);
        EXPECT_FALSE(log.contains("doesn't belong")) << "deinit finds nothing to remove in retail mode";
    }
    kernel::isRetail = false;
}

TEST_F(DeveloperGuiTest, OpeningTakesTheInputAwayAndClosingGivesItBackButNotOverAPausedLevel)
{
    quarn::core::RefPtr<GuiTestController> player(new GuiTestController(3));
    quarn::core::RefPtr<GuiTestController> keys(new GuiTestController(2));
    level->addInputController(player.get());
    level->addInputController(keys.get());
    level->setState(Stage::STAGE_ACTIVE);
    GuiIntegration* gui = level->getGuiIntegration();
    ASSERT_NE(gui, nullptr);
    quarn::gui::GuiManager& manager = quarn::gui::GuiManager::getInstance();
    const bool wasActive = manager.isActive();
    // toggleDeveloperGui() flips the current state, so the steps below only mean "open" and then
    // "close" if the shared manager starts out inactive.
    ASSERT_FALSE(wasActive);

    toggleDeveloperGui(gui->getRenderPass());
    EXPECT_TRUE(manager.isActive());
    EXPECT_TRUE(gui->getRenderPass()->isEnabled());
    EXPECT_FALSE(player->isEnabled());
    EXPECT_FALSE(keys->isEnabled());

    toggleDeveloperGui(gui->getRenderPass());
    EXPECT_FALSE(manager.isActive());
    EXPECT_FALSE(gui->getRenderPass()->isEnabled());
    EXPECT_TRUE(player->isEnabled());
    EXPECT_TRUE(keys->isEnabled());

    // With the level paused the same call that opened the GUI before must do nothing. The state is
    // set directly, without going through pause().
    level->setState(Stage::STAGE_PAUSED);
    toggleDeveloperGui(gui->getRenderPass());
    EXPECT_FALSE(manager.isActive()) << "not over the pause screen";
    level->setState(Stage::STAGE_ACTIVE);
}

} // namespace
