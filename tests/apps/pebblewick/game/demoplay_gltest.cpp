// The game on its demo content, in a copy of the assets: baking writes the
// level cache and the preloaders, and the demo level is played at a fixed
// step through the real kernel, with keys and mouse fed to the input
// manager's devices.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/updateable.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/io/moduleregistry.h"
#include "tests/apps/pebblewick/game/sourcenames.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

namespace {

namespace fs = std::filesystem;
namespace kernel = quarn::pebblewick::kernel;
using quarn::math::Vector;
using quarn::pebblewick::Entity;
using quarn::pebblewick::Level;
using quarn::pebblewick::pellix::Pellix;
using quarn::pebblewick::MainMenu;
using quarn::pebblewick::Stage;

const fs::path SOURCE = QUARN_SOURCE_DIR;

// A script of frames: each step runs once per frame until it answers true,
// then the next one starts. The game ends after the last step, or when a
// step takes longer than its frames.
class Player : public quarn::core::Updateable
{
public:
    using Step = std::function<bool(int frame)>;

    void add(const std::string& name, int limit, Step step) { m_steps.push_back({name, limit, std::move(step)}); }

    void update(double, double) override
    {
        // From the first frame on, every frame is a thirtieth of a second
        // whatever the machine takes for it.
        if (!m_fixedStep) {
            m_fixedStep = true;
            quarn::pebblewick::Kernel::instance()->setClock([time = 0.0]() mutable { return time += STEP; });
        }
        // Without steps the game ends by itself (baking).
        if (m_steps.empty())
            return;
        if (m_current >= m_steps.size()) {
            quarn::pebblewick::Kernel::instance()->closeApp();
            return;
        }
        Entry& entry = m_steps[m_current];
        if (entry.step(m_frame)) {
            done.push_back(entry.name);
            ++m_current;
            m_frame = 0;
            return;
        }
        if (++m_frame > entry.limit) {
            ADD_FAILURE() << "step '" << entry.name << "' did not finish in " << entry.limit << " frames";
            m_current = m_steps.size();
        }
    }

    std::vector<std::string> done;
    static constexpr double STEP = 1.0 / 30.0;

private:
    struct Entry
    {
        std::string name;
        int limit;
        Step step;
    };
    std::vector<Entry> m_steps;
    std::size_t m_current = 0;
    int m_frame = 0;
    bool m_fixedStep = false;
};

class DemoPlayTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // The assets as the build left them, without the caches of earlier runs.
        const fs::path source = SOURCE / "assets";
        fs::create_directories(work / "assets");
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "bin")
                fs::copy(entry.path(), work / "assets" / entry.path().filename(), fs::copy_options::recursive);
    }

    int runGame(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "pebblewick");
        // As the program's start does.
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        kernel::Settings::instance().parse(int(arguments.size()), const_cast<char**>(arguments.data()));
        quarn::logic::Pacemaker::instance().addUpdateable(&player);
        const int status = kernel::runGameKernel();
        quarn::logic::Pacemaker::instance().removeUpdateable(&player);
        kernel::Settings::instance().release();
        return status;
    }

    static Level* level()
    {
        auto* level = dynamic_cast<Level*>(quarn::pebblewick::StageManager::instance()->findActiveLevel());
        return level && level->getName() == "demo01" && level->getState() == Level::STAGE_ACTIVE ? level : nullptr;
    }
    static Pellix* pellix()
    {
        return level() && level()->getWorld() ? dynamic_cast<Pellix*>(level()->getWorld()->getPellix()) : nullptr;
    }
    static Vector position() { return pellix()->getPellixCharacterController()->getPosition(); }
    static quarn::pebblewick::Crystal* crystal(const std::string& name)
    {
        return dynamic_cast<quarn::pebblewick::Crystal*>(level()->getWorld()->getEntityByName(name));
    }
    static quarn::input::GenericKeyboard* keyboard()
    {
        auto keyboards = quarn::input::InputManager::getOrCreateInstance().genericKeyboards();
        return keyboards.empty() ? nullptr : keyboards.front();
    }
    static quarn::input::GenericMouse* mouse() { return quarn::input::InputManager::getOrCreateInstance().getGenericMouse(); }

    static Stage* activeStage(const std::string& name)
    {
        Stage* stage = quarn::pebblewick::StageManager::instance()->getStageByName(name);
        return stage && stage->getState() == Stage::STAGE_ACTIVE ? stage : nullptr;
    }

    // The frame drawn last, kept as a picture file under screenshots/.
    struct Shot
    {
        std::string name;
        std::vector<unsigned char> pixels;
        bool black() const
        {
            return std::all_of(pixels.begin(), pixels.end(), [](unsigned char c) { return c < 8; });
        }
    };
    void shoot(const std::string& name)
    {
        const quarn::graphics::Display& display = quarn::graphics::Display::instance();
        const int width = int(display.width());
        const int height = int(display.height());
        Shot shot{name, std::vector<unsigned char>(std::size_t(width) * std::size_t(height) * 3)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, shot.pixels.data());
        fs::create_directories(work / "screenshots");
        std::ofstream out(work / "screenshots" / (std::to_string(shots.size()) + "_" + name + ".ppm"), std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        // OpenGL's rows run bottom-up.
        for (int row = height - 1; row >= 0; --row)
            out.write(reinterpret_cast<const char*>(shot.pixels.data() + std::size_t(row) * std::size_t(width) * 3),
                      width * 3);
        shots.push_back(std::move(shot));
    }
    const Shot* shotNamed(const std::string& name) const
    {
        for (const Shot& shot : shots)
            if (shot.name == name)
                return &shot;
        return nullptr;
    }

    Player player;
    quarn::test::LogCapture log;
    std::vector<Shot> shots;
};

TEST_F(DemoPlayTest, BakingWritesTheCacheAndThePreloadersWhichTheNextStartReads)
{
    ASSERT_EQ(runGame({"--bake", "--audio=null"}), 0);
    EXPECT_TRUE(log.contains("Baking completed in ")) << log.text();
    for (const char* file : {"assets/bin/level/demo01.level", "assets/bin/level/00intro.level",
                             "assets/bin/preloader/demo01preloader.lua", "assets/bin/preloader/00intropreloader.lua"})
        EXPECT_TRUE(fs::exists(work / file)) << file;
    EXPECT_FALSE(log.contains("ZZZZ: ")) << log.text();

    const std::size_t baked = log.text().size();
    // The player comes back from the cache too.
    player.add("level up", 3000, [](int) { return pellix() != nullptr; });
    // Preloading, as in a release: the generated preloader registers the
    // level's textures.
    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null", "--preload=true"}), 0);
    const std::string started = log.text().substr(baked);
    EXPECT_NE(started.find("Deserialize Level demo01.level"), std::string::npos) << started;
    EXPECT_NE(started.find("Loading generated preloader assets/bin/preloader/demo01preloader.lua"), std::string::npos)
        << started;
}

TEST_F(DemoPlayTest, ThePlayerStandsWalksAimsAndCutsTheCrystal)
{
    Vector start;
    std::vector<std::string> missing;
    player.add("level up", 3000, [&](int) {
        if (!pellix())
            return false;
        std::set<std::string> keys = quarn::pebblewick::test::resourceKeysInSources(SOURCE);
        // The speech bubbles' backgrounds, one per size class.
        for (int size = 0; size < quarn::pebblewick::Bubble::SIZE_CLASS_COUNT; ++size)
            keys.insert(quarn::pebblewick::Bubble::textureKey(size));
        for (const std::string& key : keys)
            if (!quarn::assets::ResourceManager::instance().getResource(key))
                missing.push_back(key);
        return true;
    });
    player.add("standing", 100, [&](int frame) {
        if (frame == 10)
            start = position();
        if (frame < 60)
            return false;
        // On the ground, where the scene put the player.
        EXPECT_NEAR(position().y, start.y, 0.05f);
        EXPECT_NEAR(position().x, 0.0f, 0.1f);
        EXPECT_NEAR(position().z, 0.0f, 0.1f);
        EXPECT_TRUE(pellix()->stateIs(Pellix::STATE_WALK));
        return true;
    });
    player.add("walking", 200, [&](int frame) {
        // Half a second forward, then a second to stop.
        if (frame == 0)
            keyboard()->keyDown('w');
        if (frame == 15)
            keyboard()->keyUp('w');
        if (frame < 45)
            return false;
        // Towards the crystal, which stands 6 m ahead.
        EXPECT_GT(position().z, start.z + 0.8f);
        EXPECT_LT(position().z, 4.5f);
        return true;
    });
    player.add("aiming", 100, [&](int frame) {
        if (frame == 0)
            mouse()->buttonDown(0);
        return pellix()->stateIs(Pellix::STATE_AIM);
    });
    player.add("cutting", 600, [&](int frame) {
        // A slanting line across the crystal, above its cut box: the line
        // runs through the aimed point and its ends mirror the cursor.
        if (frame == 5)
            mouse()->moveRelative(-60, -20);
        if (frame == 25)
            mouse()->buttonUp(0);
        if (frame == 40 && !crystal("crystal01_0"))
            ADD_FAILURE() << "no cut; the director was asked: "
                          << testing::PrintToString(level()->getScenario()->calls());
        return frame > 25 && crystal("crystal01_0") && crystal("crystal01_1");
    });
    // The piece off the cut box falls; the one touching it stays.
    float before[2] = {0.0f, 0.0f};
    float drop[2] = {0.0f, 0.0f};
    bool dynamic[2] = {false, false};
    int cuts = 0;
    player.add("falling", 300, [&](int frame) {
        cuts = pellix()->getPlayerProgress()->getStat(quarn::pebblewick::pellix::PlayerProgress::STAT_CUTS);
        for (int i = 0; i < 2; ++i) {
            const float y = crystal("crystal01_" + std::to_string(i))->getNode()->translationAbsolute().y;
            if (frame == 0)
                before[i] = y;
            drop[i] = before[i] - y;
            dynamic[i] = crystal("crystal01_" + std::to_string(i))->getBodyBehavior() == Entity::BO_DYNAMIC;
        }
        return frame > 120;
    });
    // Esc pauses the level under its menu, which logs the player's progress.
    player.add("in-game menu", 200, [&](int frame) {
        if (frame == 0)
            keyboard()->keyDown(27);
        if (frame == 3)
            keyboard()->keyUp(27);
        return activeStage("IngameMenu") != nullptr;
    });

    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null"}), 0);
    EXPECT_EQ(player.done, std::vector<std::string>(
                               {"level up", "standing", "walking", "aiming", "cutting", "falling", "in-game menu"}));
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(log.contains(" cuts    : 1")) << log.text();
    // One piece holds on the cut box; the other drops onto it.
    EXPECT_NE(dynamic[0], dynamic[1]);
    for (int i = 0; i < 2; ++i) {
        if (dynamic[i])
            EXPECT_GT(drop[i], 0.02f) << i;
        else
            EXPECT_EQ(drop[i], 0.0f) << i;
    }
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    EXPECT_TRUE(log.contains("Level 'demo01' loaded in")) << log.text();
    EXPECT_FALSE(log.contains("ZZZZ: ")) << log.text();
    EXPECT_FALSE(log.contains("was not preloaded")) << log.text();
}

// The game from its start: the logos and the title level, the title menu
// the title cutscene brings up, New game, the intro cutscene, the loading
// screen, the demo level with the player, and Esc opening the in-game menu.
TEST_F(DemoPlayTest, TheGamePlaysFromTheTitleThroughTheIntroIntoTheLevelAndItsMenu)
{
    bool loadingSeen = false;
    int logoFrames = 0;
    player.add("logos", 600, [&](int) {
        if (!activeStage("loadingscreen") || ++logoFrames < 3)
            return false;
        shoot("logos");
        return true;
    });
    MainMenu* title = nullptr;
    // The title level's resources load beside the frames: on a busy
    // machine that takes many of them.
    player.add("title", 4000, [&](int) {
        title = dynamic_cast<MainMenu*>(activeStage("MainMenu"));
        // The title cutscene has faded in and asked for the menu.
        if (!title || title->getShowMenuButton()->isHidden() || !title->getShowMenuButton()->isEnabled())
            return false;
        shoot("title");
        return true;
    });
    player.add("new game", 200, [&](int frame) {
        if (frame == 0)
            title->showmenu();
        if (frame < 60)
            return false;
        shoot("new game");
        title->newgame();
        return true;
    });
    player.add("intro", 100, [&](int frame) {
        if (frame < 45)
            return false;
        shoot("intro");
        return true;
    });
    std::u16string progress;
    player.add("loading", 4000, [&](int) {
        auto* screen = dynamic_cast<quarn::pebblewick::LoadingScreen*>(activeStage("loadingscreen"));
        if (screen && screen->getProgressLabel()) {
            const std::u16string text = screen->getProgressLabel()->getText();
            if (!loadingSeen && text.find(u'%') != std::u16string::npos) {
                loadingSeen = true;
                progress = text;
                shoot("loading");
            }
        }
        return pellix() != nullptr;
    });
    player.add("level", 200, [&](int frame) {
        if (frame < 60)
            return false;
        EXPECT_TRUE(pellix()->stateIs(Pellix::STATE_WALK));
        shoot("level");
        return true;
    });
    player.add("in-game menu", 200, [&](int frame) {
        if (frame == 0)
            keyboard()->keyDown(27);
        if (frame == 3)
            keyboard()->keyUp(27);
        if (!activeStage("IngameMenu") || frame < 30)
            return false;
        shoot("in-game menu");
        return true;
    });

    ASSERT_EQ(runGame({"--dialog=false", "--audio=null"}), 0);
    EXPECT_EQ(player.done, std::vector<std::string>({"logos", "title", "new game", "intro", "loading", "level",
                                                     "in-game menu"}));
    // "Loading..." with the share loaded so far.
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(std::string(progress.begin(), progress.end()).rfind("Loading...", 0), 0u)
        << std::string(progress.begin(), progress.end());
    for (const Shot& shot : shots)
        EXPECT_FALSE(shot.black()) << shot.name;
    // Where the scene changed, the picture did.
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_NE(shots[i - 1].pixels, shots[i].pixels) << shots[i - 1].name << " / " << shots[i].name;
    EXPECT_TRUE(log.contains("Level 'demo01' loaded in")) << log.text();
    EXPECT_FALSE(log.contains("ZZZZ: ")) << log.text();
    EXPECT_FALSE(log.contains("was not preloaded")) << log.text();
    EXPECT_FALSE(log.contains("no \"MainMenu\" stage")) << log.text();
}

// The demo game starts on the scripted menu, whose preloader registers
// the menu's pictures, sounds and fonts from the game's assets.
TEST_F(DemoPlayTest, TheDemoMenuShowsItsPicturesFromItsPreloader)
{
    const fs::path defaults = work / "assets/defaults.txt";
    std::string text = quarn::pebblewick::test::readText(defaults);
    const std::size_t game = text.find("[game]\n");
    ASSERT_NE(game, std::string::npos);
    text.insert(game + 7, "name = demo\n");
    std::ofstream(defaults, std::ios::binary) << text;
    // The game's name names its folder of levels.
    fs::create_directories(work / "assets/levels/demo");

    bool seen = false;
    std::vector<std::string> untextured;
    bool fonts = false;
    player.add("menu", 600, [&](int) {
        auto* menu = dynamic_cast<quarn::pebblewick::Menu*>(activeStage("menu"));
        if (!menu)
            return false;
        seen = true;
        for (quarn::gui::Window* window : {menu->getBackground(), menu->getLogoMenu(), menu->getIntroMenu(),
                                           menu->getCreditsMenu()})
            if (!window || !window->getTexture())
                untextured.push_back(window ? window->getName() : "none");
        fonts = quarn::assets::ResourceManager::instance().getResource("fonts.menu") &&
                quarn::assets::ResourceManager::instance().getResource("sounds.click5");
        menu->quitHandler(quarn::gui::CommandEvent());
        return true;
    });
    const char* arguments[] = {"pebblewick", "--audio=null"};
    quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
    kernel::Settings::instance().parse(2, const_cast<char**>(arguments));
    quarn::logic::Pacemaker::instance().addUpdateable(&player);
    const bool started = kernel::runDialogKernel();
    quarn::logic::Pacemaker::instance().removeUpdateable(&player);
    kernel::Settings::instance().release();

    EXPECT_FALSE(started);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(untextured.empty()) << testing::PrintToString(untextured);
    EXPECT_TRUE(fonts);
    EXPECT_FALSE(log.contains("Menu preloader not run")) << log.text();
}

} // namespace
