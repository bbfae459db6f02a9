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
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/game/recordtext.h"
#include "apps/pebblewick/game/replayshots.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/menu/ingamemenu.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/model/boringstone.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/tape.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/lookcamerastrategy.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/pellixstate.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/updateable.h"
#include "quarn/core/system/platform.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visual.h"
#include "quarn/startup/randomseeds.h"
#include "tests/apps/pebblewick/game/builtassets.h"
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
        m_index = m_updates++;
        // From the first frame on, every frame is a thirtieth of a second
        // whatever the machine takes for it. The clock goes on from the
        // platform's, which the kernel started its first frame with.
        if (!m_fixedStep) {
            m_fixedStep = true;
            quarn::pebblewick::Kernel::instance()->setClock(
                [time = quarn::system::Platform::instance().time()]() mutable { return time += STEP; });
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

    // The update running now, counted from 0.
    int index() const { return m_index; }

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
    int m_updates = 0;
    int m_index = -1;
};

class DemoPlayTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        quarn::test::copyBuiltAssets(SOURCE, work);
        // The play and its record are a developer's: every resource is
        // loaded as it is asked for, without the baked preloaders.
        std::filesystem::create_directories(dataHome / "pebblewick");
        std::ofstream(dataHome / "pebblewick" / "options.txt") << "retail = false\n";
    }

    // Played by the fixture's player unless another is given.
    int runGame(std::vector<const char*> arguments, Player* steps = nullptr)
    {
        // Other tests' windows on the shared X server take the focus at any
        // moment: the game must not sleep and pause the level then.
        Player& driver = steps ? *steps : player;
        arguments.insert(arguments.begin(), {"pebblewick", "--sleep=false"});
        // As the program's start does.
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        kernel::Settings::instance().parse(int(arguments.size()), const_cast<char**>(arguments.data()));
        quarn::logic::Pacemaker::instance().addUpdateable(&driver);
        const int status = kernel::runGameKernel();
        quarn::logic::Pacemaker::instance().removeUpdateable(&driver);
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
    // Esc held for the first three frames of a step, as a player taps it.
    static void tapEscape(int frame)
    {
        if (frame == 0)
            keyboard()->keyDown(27);
        if (frame == 3)
            keyboard()->keyUp(27);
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

    // As a player starts the baked game: retail mode, no options. What the
    // preloaders registered loads behind the loading screen, whose count
    // falls from where it started; nothing is loaded late in play, neither
    // the loading screen's own picture nor the cut's or the menu's.
    std::ofstream(dataHome / "pebblewick" / "options.txt") << "retail = true\n";
    const bool stackTraces = quarn::core::debug::StackTrace::enabled;
    std::vector<std::int32_t> pending;
    Player retail;
    retail.add("loading", 3000, [&](int) {
        auto* loading = dynamic_cast<Level*>(quarn::pebblewick::StageManager::instance()->getStageByName("demo01"));
        if (loading && loading->getState() == Level::STAGE_LOADING)
            pending.push_back(loading->getResourcesPending());
        return pellix() != nullptr;
    });
    retail.add("walking", 100, [&](int frame) {
        if (frame == 0)
            keyboard()->keyDown('w');
        if (frame == 15)
            keyboard()->keyUp('w');
        return frame >= 45;
    });
    retail.add("aiming", 100, [&](int frame) {
        if (frame == 0)
            mouse()->buttonDown(0);
        return pellix()->stateIs(Pellix::STATE_AIM);
    });
    retail.add("cutting", 600, [&](int frame) {
        if (frame == 5)
            mouse()->moveRelative(-60, -20);
        if (frame == 25)
            mouse()->buttonUp(0);
        return frame > 60 && crystal("crystal01_0") && crystal("crystal01_1");
    });
    retail.add("in-game menu", 300, [&](int frame) {
        tapEscape(frame);
        return activeStage("IngameMenu") != nullptr && frame > 30;
    });
    const std::size_t played = log.text().size();
    const int status = runGame({"--dialog=false", "--level=demo01", "--audio=null"}, &retail);
    quarn::core::debug::StackTrace::enabled = stackTraces;
    ASSERT_EQ(status, 0);
    const std::string play = log.text().substr(played);
    EXPECT_EQ(retail.done.size(), 5u) << testing::PrintToString(retail.done);
    EXPECT_NE(play.find("Running in retail mode"), std::string::npos) << play;
    EXPECT_NE(play.find("Loading generated preloader assets/bin/preloader/demo01preloader.lua"), std::string::npos);
    EXPECT_EQ(play.find("was not preloaded"), std::string::npos) << play;
    ASSERT_FALSE(pending.empty()) << "the level never waited on its loading screen";
    EXPECT_GT(*std::max_element(pending.begin(), pending.end()), 0) << "nothing was loaded behind the loading screen";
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
    // The piece off the cut box falls to the ground; the one touching it
    // stays.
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
        tapEscape(frame);
        return activeStage("IngameMenu") != nullptr;
    });

    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null"}), 0);
    EXPECT_EQ(player.done, std::vector<std::string>(
                               {"level up", "standing", "walking", "aiming", "cutting", "falling", "in-game menu"}));
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(log.contains(" cuts    : 1")) << log.text();
    // One piece holds on the cut box; the other slides off it and falls to
    // the ground.
    EXPECT_NE(dynamic[0], dynamic[1]);
    for (int i = 0; i < 2; ++i) {
        if (dynamic[i])
            EXPECT_GT(drop[i], 0.5f) << i;
        else
            EXPECT_EQ(drop[i], 0.0f) << i;
    }
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    EXPECT_TRUE(log.contains("Level 'demo01' loaded in")) << log.text();
    EXPECT_FALSE(log.contains("ZZZZ: ")) << log.text();
    EXPECT_FALSE(log.contains("was not preloaded")) << log.text();
}

// The share of a shot's pixels, in its lower half or in the whole of it,
// that have a colour.
double shareOf(const std::vector<unsigned char>& pixels, bool lowerHalf,
               const std::function<bool(int r, int g, int b)>& colour)
{
    // OpenGL's rows run bottom-up: the lower half comes first.
    const std::size_t count = (lowerHalf ? pixels.size() / 2 : pixels.size()) / 3;
    std::size_t matching = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (colour(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]))
            ++matching;
    return count ? double(matching) / double(count) : 0.0;
}

// Against the yard's west wall with the boom turned a little into it, and
// at full upward pitch over the floor, the camera comes in to the wall and
// to the floor; what is that close to it is drawn, not cut away.
TEST_F(DemoPlayTest, TheCameraAgainstTheWallAndTheFloorShowsThemAndThePlayer)
{
    using quarn::pebblewick::pellix::strategies::LookCameraStrategy;
    const auto look = [] {
        auto* walk = dynamic_cast<quarn::pebblewick::pellix::PellixState*>(pellix()->getState(Pellix::STATE_WALK));
        return walk ? dynamic_cast<LookCameraStrategy*>(walk->getCameraStrategy()) : nullptr;
    };
    float height = 0.0f;
    player.add("level up", 3000, [&](int) {
        if (!pellix() || !look())
            return false;
        height = position().y;
        return true;
    });
    player.add("against the wall", 200, [&](int frame) {
        if (frame == 0) {
            // Facing north along the wall, 0.3 m from its face; the boom
            // runs back and 7 degrees into it.
            pellix()->getPellixCharacterController()->warp(Vector(-19.7f, height, 0.0f));
            look()->setPitch(0.0f);
            for (float yaw : {0.12f, -0.12f}) {
                look()->setYaw(yaw);
                look()->update(0.0, 0.0);
                if (look()->getEye().x < 0.0f)
                    break;
            }
        }
        if (frame < 90)
            return false;
        shoot("wall");
        return true;
    });
    player.add("looking up", 200, [&](int frame) {
        if (frame == 0) {
            pellix()->getPellixCharacterController()->warp(Vector(0.0f, height, -10.0f));
            look()->setYaw(0.0f);
            look()->setPitch(LookCameraStrategy::PITCH_LIMIT);
        }
        if (frame < 90)
            return false;
        shoot("up");
        return true;
    });
    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null", "--width=1280", "--height=720"}), 0);
    ASSERT_EQ(player.done, std::vector<std::string>({"level up", "against the wall", "looking up"}));

    // Nothing lies outside the yard's walls, not even ground: where the
    // wall beside the camera were cut away, the sky's colour would show
    // under the horizon.
    const auto sky = [](int r, int g, int b) {
        return std::abs(r - 158) < 12 && std::abs(g - 189) < 12 && std::abs(b - 224) < 12;
    };
    const auto orange = [](int r, int g, int b) { return r > 150 && g > 90 && g < 170 && b < 110 && r - b > 80; };
    EXPECT_LT(shareOf(shotNamed("wall")->pixels, true, sky), 0.01) << "the wall is seen through";
    // Looking up from just above the floor at the player over the camera:
    // he is seen, not cut away.
    EXPECT_GT(shareOf(shotNamed("up")->pixels, false, orange), 0.03) << "the player is gone";
}

// The game from its start: the logos and the title level, the title menu
// the title cutscene brings up, New game, the intro cutscene, the loading
// screen, the demo level with the player, and Esc opening the in-game menu.
// The yard's tape and boring stone show their models and coronas; the
// player who walks into the tape takes it with its song, the save point
// passed pulses the radio and keeps the place, and the next start still
// holds the tape.
TEST_F(DemoPlayTest, ThePickUpsAndTheSavePointsMarkShowAndTheTakenTapeIsKept)
{
    using quarn::pebblewick::Item;
    using quarn::pebblewick::pellix::Items;
    using quarn::pebblewick::persistence::PlayerProfile;
    const auto pickUp = [](quarn::core::Identifier type) -> Item* {
        const auto& items = level()->getWorld()->getEntitiesOfType(type);
        return items.empty() ? nullptr : static_cast<Item*>(items.front());
    };
    int tapeIndex = -1;
    ASSERT_TRUE(Items::fromName("tape_06", tapeIndex));
    auto& resources = quarn::assets::ResourceManager::instance();
    std::vector<std::string> unseen;
    Vector tapeAt;
    player.add("level up", 3000, [&](int) {
        if (!pellix())
            return false;
        for (const quarn::core::Identifier type : {quarn::pebblewick::Tape::IDENTIFIER,
                                                   quarn::pebblewick::BoringStone::IDENTIFIER}) {
            Item* item = pickUp(type);
            if (!item) {
                unseen.push_back(type.decode());
                continue;
            }
            if (!item->getModelNode() || item->getNode() != item->getModelNode())
                unseen.push_back(item->getName() + " model");
            if (!item->getCoronaNode() ||
                !resources.getResourceAs<quarn::graphics::Texture>(item->getCoronaTexture()))
                unseen.push_back(item->getName() + " corona");
        }
        // The thrown stones' and the buoys' billboards read their coronas
        // as sheets too.
        for (const char* key : {"materials.stone.corona", "materials.buoy.corona"})
            if (!resources.getResourceAs<quarn::graphics::Texture>(key))
                unseen.push_back(key);
        // The gate and pad that mark the save point's place are drawn in
        // the yard, but nothing stands in the player's way there and none of
        // them does anything.
        for (const char* name :
             {"savepointPad", "savepointPostLeft", "savepointPostRight", "savepointLintel"}) {
            const Entity* mark = level()->getWorld()->getEntityByName(name);
            if (!mark || !mark->getNode() || !mark->getNode()->getParent() || mark->getNode()->isHidden())
                unseen.push_back(name);
            else if (mark->getBody() || mark->getBodyBehavior() != Entity::BO_NONE ||
                     !mark->getEntityScript().empty())
                unseen.push_back(std::string(name) + " is more than a mark");
        }
        return true;
    });
    // Each corona shows one tile of its two by two sheet at a time, steps
    // through all four, and turns its face to the camera.
    std::map<std::string, std::set<std::pair<float, float>>> coronaTiles;
    std::vector<std::string> coronaFaults;
    const auto watchCorona = [&](Item& item) {
        quarn::objects::Node* corona = item.getCoronaNode();
        auto* shader = corona && corona->getVisual()
                           ? dynamic_cast<quarn::graphics::Shader*>(corona->getVisual()->getMaterial())
                           : nullptr;
        if (!shader || !shader->getTextureState()) {
            coronaFaults.push_back(item.getName() + ": no corona shader");
            return;
        }
        const quarn::graphics::TextureUnit& unit = shader->getTextureState()->textureUnit(0);
        const float* matrix = unit.getMatrix();
        if (unit.isMatrixIdentity() || std::abs(matrix[0] - 0.5f) > 1e-5f || std::abs(matrix[3] - 0.5f) > 1e-5f)
            coronaFaults.push_back(item.getName() + ": not one tile of the sheet");
        else
            coronaTiles[item.getName()].insert({matrix[4], matrix[5]});
        const quarn::math::Quaternion face = corona->rotationAbsolute();
        const quarn::math::Quaternion camera = level()->getCamera()->rotationAbsolute();
        for (const Vector& axis : {Vector(1, 0, 0, 0), Vector(0, 0, 1, 0)}) {
            const Vector a = face.rotate(axis);
            const Vector b = camera.rotate(axis);
            if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 1e-3f)
                coronaFaults.push_back(item.getName() + ": not turned to the camera");
        }
    };
    player.add("settled", 100, [&](int frame) {
        if (frame > 0)
            for (const quarn::core::Identifier type :
                 {quarn::pebblewick::Tape::IDENTIFIER, quarn::pebblewick::BoringStone::IDENTIFIER})
                if (Item* item = pickUp(type))
                    watchCorona(*item);
        if (frame < 45)
            return false;
        Item* tape = pickUp(quarn::pebblewick::Tape::IDENTIFIER);
        EXPECT_NE(tape, nullptr);
        if (tape) {
            EXPECT_EQ(tape->getName(), "tape_06");
            tapeAt = tape->getPosition();
        }
        return true;
    });
    player.add("taking the tape", 100, [&](int frame) {
        if (frame == 0)
            pellix()->getPellixCharacterController()->warp(Vector(tapeAt.x, position().y, tapeAt.z, 1.0f));
        return pellix()->getPlayerProgress()->hasItem(tapeIndex);
    });
    player.add("passing the save point", 100, [&](int frame) {
        // The save point stands 6 m to the side of the start.
        if (frame == 0)
            pellix()->getPellixCharacterController()->warp(Vector(6.0f, position().y, 0.0f, 1.0f));
        return PlayerProfile::current()->getPersistentSavePoint()->getName() == "savepoint01";
    });
    int radio = -1;
    player.add("radio", 5, [&](int) {
        radio = pellix()->getPellixAnimationController()->getRadioExpression();
        return true;
    });
    player.add("in-game menu", 200, [&](int frame) {
        tapEscape(frame);
        return activeStage("IngameMenu") != nullptr;
    });
    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null"}), 0);
    EXPECT_EQ(player.done, std::vector<std::string>({"level up", "settled", "taking the tape",
                                                     "passing the save point", "radio", "in-game menu"}));
    EXPECT_TRUE(unseen.empty()) << testing::PrintToString(unseen);
    // Only the first of a fault's frames is worth reading.
    EXPECT_TRUE(coronaFaults.empty()) << coronaFaults.size() << " faults, first " << coronaFaults.front();
    EXPECT_EQ(coronaTiles["tape_06"].size(), 4u);
    EXPECT_EQ(coronaTiles.size(), 2u) << "a corona for the tape and one for the boring stone";
    EXPECT_EQ(radio, quarn::pebblewick::pellix::controllers::AnimationController::expressionIndex("radio_pulse"));
    EXPECT_TRUE(log.contains("Collected item tape_06")) << log.text();
    EXPECT_FALSE(log.contains("Unknown tape")) << log.text();
    EXPECT_FALSE(log.contains("wasn't preloaded")) << log.text();
    EXPECT_FALSE(log.contains("cant found")) << log.text();

    // The next start begins with the tape the player took.
    Player next;
    bool kept = false;
    next.add("level up", 3000, [&](int) {
        if (!pellix())
            return false;
        kept = pellix()->getPlayerProgress()->hasItem(tapeIndex);
        return true;
    });
    ASSERT_EQ(runGame({"--dialog=false", "--level=demo01", "--audio=null"}, &next), 0);
    EXPECT_EQ(next.done, std::vector<std::string>({"level up"}));
    EXPECT_TRUE(kept);
}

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
        tapEscape(frame);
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

// Records the play-through that ./run.sh and the replay test below play
// again, as assets/records/demoplay.txt of the sources: run it alone, with
// --gtest_also_run_disabled_tests --gtest_filter='*RecordTheDemoPlay'.
// The title menu is worked with the keys, so the record holds the clicks
// the menus make of them with the pointer where the menus put it. The
// bodies' states are left out: their ids count every body the process
// made before, so a replay in another process would put back the wrong
// ones; at the fixed step the physics does the same again.
TEST_F(DemoPlayTest, DISABLED_RecordTheDemoPlay)
{
    std::vector<std::pair<int, std::string>> marks;
    const auto mark = [&](const std::string& name) { marks.emplace_back(player.index(), name); };
    const auto press = [](int frame, int key) {
        if (frame == 0)
            keyboard()->keyDown(key);
        if (frame == 2)
            keyboard()->keyUp(key);
    };
    int logoFrames = 0;
    player.add("logos", 600, [&](int) {
        if (!activeStage("loadingscreen") || ++logoFrames < 3)
            return false;
        mark("logos");
        return true;
    });
    int ready = -1;
    player.add("title", 4000, [&](int frame) {
        auto* title = dynamic_cast<MainMenu*>(activeStage("MainMenu"));
        if (!title || title->getShowMenuButton()->isHidden() || !title->getShowMenuButton()->isEnabled())
            return false;
        // The fade-in settles first.
        if (ready < 0)
            ready = frame;
        if (frame < ready + 30)
            return false;
        mark("title");
        return true;
    });
    player.add("menu", 200, [&](int frame) {
        press(frame, 13);
        if (frame < 60)
            return false;
        mark("menu");
        return true;
    });
    player.add("intro", 200, [&](int frame) {
        press(frame, 13);
        if (frame < 45)
            return false;
        mark("intro");
        return true;
    });
    bool loadingSeen = false;
    player.add("loading", 4000, [&](int) {
        auto* screen = dynamic_cast<quarn::pebblewick::LoadingScreen*>(activeStage("loadingscreen"));
        if (!loadingSeen && screen && screen->getProgressLabel() &&
            screen->getProgressLabel()->getText().find(u'%') != std::u16string::npos) {
            loadingSeen = true;
            mark("loading");
        }
        return pellix() != nullptr;
    });
    player.add("level", 200, [&](int frame) {
        if (frame < 60)
            return false;
        mark("level");
        return true;
    });
    player.add("walking", 200, [&](int frame) {
        if (frame == 0)
            keyboard()->keyDown('w');
        if (frame == 15)
            keyboard()->keyUp('w');
        if (frame < 45)
            return false;
        mark("walking");
        return true;
    });
    player.add("aiming", 100, [&](int frame) {
        if (frame == 0)
            mouse()->buttonDown(0);
        if (frame < 10 || !pellix()->stateIs(Pellix::STATE_AIM))
            return false;
        mark("aiming");
        return true;
    });
    player.add("cutting", 600, [&](int frame) {
        if (frame == 5)
            mouse()->moveRelative(-60, -20);
        if (frame == 25)
            mouse()->buttonUp(0);
        if (frame <= 25 || !crystal("crystal01_0") || !crystal("crystal01_1"))
            return false;
        mark("cut");
        return true;
    });
    player.add("falling", 300, [&](int frame) {
        if (frame < 120)
            return false;
        mark("fallen");
        return true;
    });
    player.add("in-game menu", 200, [&](int frame) {
        tapEscape(frame);
        if (!activeStage("IngameMenu") || frame < 30)
            return false;
        mark("ingamemenu");
        return true;
    });

    ASSERT_EQ(runGame({"--dialog=false", "--audio=null", "--inputrec=demoplay.rec"}), 0);
    ASSERT_EQ(player.done, std::vector<std::string>({"logos", "title", "menu", "intro", "loading", "level", "walking",
                                                     "aiming", "cutting", "falling", "in-game menu"}));

    std::ifstream in(dataHome / "pebblewick" / "demoplay.rec", std::ios::binary);
    const kernel::RecordRefPtr record = kernel::InputLogger::readRecord(in);
    std::vector<kernel::ReplayShots::Step> steps;
    for (const auto& [frame, name] : marks)
        steps.push_back({frame, name});
    std::ofstream out(SOURCE / "assets" / "records" / "demoplay.txt");
    out << "# The demo play-through: from the logos through the title menu (the Return key), New game, the\n"
           "# intro and the loading into demo01, where the player stands, walks, aims and cuts the crystal,\n"
           "# then Esc. Recorded by the disabled test DemoPlayTest.RecordTheDemoPlay; ./run.sh without a\n"
           "# display and the replay test play it again. The format: apps/pebblewick/game/recordtext.h.\n";
    kernel::RecordText::write(out, *record, steps);
}

// Calls back at the frames of a replay's steps, counting the global
// pacemaker's updates as the pictures of the steps do.
class AtSteps : public quarn::core::Updateable
{
public:
    AtSteps(std::vector<kernel::ReplayShots::Step> steps, std::function<void(const std::string&)> at)
        : m_steps(std::move(steps)), m_at(std::move(at))
    {
    }
    void update(double, double) override
    {
        while (m_next < m_steps.size() && m_steps[m_next].frame == m_frame)
            m_at(m_steps[m_next++].name);
        ++m_frame;
    }

private:
    std::vector<kernel::ReplayShots::Step> m_steps;
    std::function<void(const std::string&)> m_at;
    std::size_t m_next = 0;
    int m_frame = 0;
};

bool blackImage(quarn::graphics::Image& image)
{
    const quarn::graphics::PixelBuffer::ReadLock lock(image);
    const std::uint8_t* bytes = lock.bytes();
    return std::all_of(bytes, bytes + image.getFormat().getByteSize(), [](std::uint8_t c) { return c < 8; });
}

bool sameImage(quarn::graphics::Image& a, quarn::graphics::Image& b)
{
    if (a.getFormat().getByteSize() != b.getFormat().getByteSize())
        return false;
    const quarn::graphics::PixelBuffer::ReadLock lockA(a);
    const quarn::graphics::PixelBuffer::ReadLock lockB(b);
    return std::equal(lockA.bytes(), lockA.bytes() + a.getFormat().getByteSize(), lockB.bytes());
}

// A rectangle of a picture in pixels, rows counted from the bottom as
// OpenGL reads them.
struct Area
{
    int left = 0, bottom = 0, width = 0, height = 0;
};

// The pixels of the area, clipped to the picture, that pass the test.
std::size_t countPixels(quarn::graphics::Image& image, const Area& area,
                        const std::function<bool(const std::uint8_t*)>& test)
{
    const quarn::graphics::PixelBuffer::ReadLock lock(image);
    const int width = int(image.getFormat().getWidth());
    const int height = int(image.getFormat().getHeight());
    std::size_t count = 0;
    for (int row = std::max(0, area.bottom); row < std::min(height, area.bottom + area.height); ++row)
        for (int column = std::max(0, area.left); column < std::min(width, area.left + area.width); ++column)
            if (test(lock.bytes() + (std::size_t(row) * std::size_t(width) + std::size_t(column)) * 3))
                ++count;
    return count;
}

// The pixels of the area, clipped to the pictures, whose colour differs
// clearly between two pictures of one size.
std::size_t countChangedPixels(quarn::graphics::Image& a, quarn::graphics::Image& b, const Area& area)
{
    const quarn::graphics::PixelBuffer::ReadLock lockA(a);
    const quarn::graphics::PixelBuffer::ReadLock lockB(b);
    const int width = int(a.getFormat().getWidth());
    const int height = int(a.getFormat().getHeight());
    std::size_t count = 0;
    for (int row = std::max(0, area.bottom); row < std::min(height, area.bottom + area.height); ++row)
        for (int column = std::max(0, area.left); column < std::min(width, area.left + area.width); ++column) {
            const std::size_t at = (std::size_t(row) * std::size_t(width) + std::size_t(column)) * 3;
            int difference = 0;
            for (std::size_t c = 0; c < 3; ++c)
                difference += std::abs(int(lockA.bytes()[at + c]) - int(lockB.bytes()[at + c]));
            if (difference > 60)
                ++count;
        }
    return count;
}

// The pixels that pass the test in one of two pictures of one size but not
// in the other: where a shape of that look came or went.
std::size_t countOutlineChange(quarn::graphics::Image& a, quarn::graphics::Image& b,
                               const std::function<bool(const std::uint8_t*)>& test)
{
    const quarn::graphics::PixelBuffer::ReadLock lockA(a);
    const quarn::graphics::PixelBuffer::ReadLock lockB(b);
    const std::size_t pixels = std::size_t(a.getFormat().getWidth()) * std::size_t(a.getFormat().getHeight());
    std::size_t count = 0;
    for (std::size_t at = 0; at < pixels * 3; at += 3)
        if (test(lockA.bytes() + at) != test(lockB.bytes() + at))
            ++count;
    return count;
}

// The record ./run.sh replays without a display, played again at its fixed
// step through the game's own replay: the logos, the title menu opened and
// New game chosen with the Return key, the intro, "Loading..." with its
// percentage, demo01 with the player standing, walking, aiming and cutting
// the crystal, whose piece off the cut box falls, and Esc opening the
// in-game menu. At every step the state is checked and a picture is taken;
// the record's end ends the game.
TEST_F(DemoPlayTest, TheRecordedPlayGoesThroughTheTitleAndTheCutIntoTheInGameMenu)
{
    const kernel::RecordText text = kernel::RecordText::readFile((SOURCE / "assets/records/demoplay.txt").string());
    {
        kernel::InputLogger writer(kernel::InputLogger::MODE_PLAY, "demoplay.rec");
        writer.setRecord(text.record);
        writer.save();
    }

    std::vector<std::string> checked;
    std::vector<std::string> missing;
    std::u16string progress;
    Vector start;
    Area bubbleArea;
    std::vector<std::pair<std::string, Area>> menuButtons;
    float before[2] = {0.0f, 0.0f};
    const auto pieceHeight = [](int i) {
        return crystal("crystal01_" + std::to_string(i))->getNode()->translationAbsolute().y;
    };
    const auto pieceDynamic = [](int i) {
        return crystal("crystal01_" + std::to_string(i))->getBodyBehavior() == Entity::BO_DYNAMIC;
    };
    AtSteps checks(text.steps, [&](const std::string& step) {
        SCOPED_TRACE(step);
        auto* title = dynamic_cast<MainMenu*>(activeStage("MainMenu"));
        if (step == "logos") {
            EXPECT_TRUE(activeStage("loadingscreen"));
        } else if (step == "title") {
            ASSERT_TRUE(title);
            EXPECT_FALSE(title->getShowMenuButton()->isHidden());
        } else if (step == "menu") {
            // Return pressed the button that shows the menu.
            ASSERT_TRUE(title);
            EXPECT_TRUE(title->getShowMenuButton()->isHidden());
            EXPECT_FALSE(title->getPanel()->isHidden());
        } else if (step == "intro") {
            // Return chose New game: the panel goes and the intro plays,
            // with the radio's line in its bubble.
            ASSERT_TRUE(title);
            EXPECT_TRUE(title->getPanel()->isHidden());
            auto* titleLevel = dynamic_cast<Level*>(quarn::pebblewick::StageManager::instance()->findActiveLevel());
            ASSERT_TRUE(titleLevel && titleLevel->getScenario());
            quarn::pebblewick::Bubble* bubble = titleLevel->getScenario()->getDialogueBubble();
            ASSERT_TRUE(bubble);
            // Bubbles are placed from the screen's middle, y upwards.
            const quarn::graphics::Display& display = quarn::graphics::Display::instance();
            const Vector at = bubble->getTranslation();
            bubbleArea = {int(float(display.width()) / 2.0f + at.x - bubble->getWidth() / 2.0f),
                          int(float(display.height()) / 2.0f + at.y - bubble->getHeight() / 2.0f),
                          int(bubble->getWidth()), int(bubble->getHeight())};
        } else if (step == "loading") {
            auto* screen = dynamic_cast<quarn::pebblewick::LoadingScreen*>(activeStage("loadingscreen"));
            ASSERT_TRUE(screen && screen->getProgressLabel());
            progress = screen->getProgressLabel()->getText();
        } else if (step == "level") {
            ASSERT_TRUE(pellix());
            EXPECT_TRUE(pellix()->stateIs(Pellix::STATE_WALK));
            start = position();
            EXPECT_NEAR(start.x, 0.0f, 0.1f);
            EXPECT_NEAR(start.z, 0.0f, 0.1f);
            std::set<std::string> keys = quarn::pebblewick::test::resourceKeysInSources(SOURCE);
            for (int size = 0; size < quarn::pebblewick::Bubble::SIZE_CLASS_COUNT; ++size)
                keys.insert(quarn::pebblewick::Bubble::textureKey(size));
            for (const std::string& key : keys)
                if (!quarn::assets::ResourceManager::instance().getResource(key))
                    missing.push_back(key);
        } else if (step == "walking") {
            ASSERT_TRUE(pellix());
            // Towards the crystal, which stands 6 m ahead, and on the ground.
            EXPECT_GT(position().z, start.z + 0.8f);
            EXPECT_LT(position().z, 4.5f);
            EXPECT_NEAR(position().y, start.y, 0.05f);
        } else if (step == "aiming") {
            ASSERT_TRUE(pellix());
            EXPECT_TRUE(pellix()->stateIs(Pellix::STATE_AIM));
        } else if (step == "cut") {
            ASSERT_TRUE(level() && crystal("crystal01_0") && crystal("crystal01_1"));
            for (int i = 0; i < 2; ++i)
                before[i] = pieceHeight(i);
        } else if (step == "fallen") {
            ASSERT_TRUE(level() && crystal("crystal01_0") && crystal("crystal01_1"));
            // One piece holds on the cut box; the other slides off it and
            // falls to the ground.
            EXPECT_NE(pieceDynamic(0), pieceDynamic(1));
            for (int i = 0; i < 2; ++i) {
                if (pieceDynamic(i)) {
                    EXPECT_GT(before[i] - pieceHeight(i), 0.5f) << i;
                } else {
                    EXPECT_EQ(before[i] - pieceHeight(i), 0.0f) << i;
                }
            }
        } else if (step == "ingamemenu") {
            auto* menu = dynamic_cast<quarn::pebblewick::IngameMenu*>(activeStage("IngameMenu"));
            ASSERT_TRUE(menu);
            // The menu's camera looks at its windows from the screen's top
            // left corner, y upwards.
            const float height = float(quarn::graphics::Display::instance().height());
            for (quarn::gui::Button* button : {menu->getResumeButton(), menu->getRestartButton(),
                                               menu->getPossessionsButton(), menu->getMainMenuButton()}) {
                ASSERT_TRUE(button && button->getRectangle());
                const Vector at = button->translationAbsolute();
                const float buttonHeight = button->getRectangle()->getHeight();
                menuButtons.push_back({button->getName(),
                                       {int(at.x), int(height + at.y - buttonHeight),
                                        int(button->getRectangle()->getWidth()), int(buttonHeight)}});
            }
        }
        checked.push_back(step);
    });
    kernel::ReplayShots shots(text.steps, (work / "screenshots").string());
    shots.setKeepImages(true);
    quarn::logic::Pacemaker::instance().addUpdateable(&checks);
    quarn::logic::Pacemaker::instance().addUpdateable(&shots);
    // In the window ./run.sh replays in.
    const int status =
        runGame({"--dialog=false", "--audio=null", "--inputplay=demoplay.rec", "--width=1280", "--height=720"});
    quarn::logic::Pacemaker::instance().removeUpdateable(&shots);
    quarn::logic::Pacemaker::instance().removeUpdateable(&checks);
    quarn::startup::RandomSeeds::clearFixedSeed();

    // Every entry replayed, and the game ended with the record.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shots.getFrame(), int(text.record->getFrameLogs().size()));
    EXPECT_EQ(checked, std::vector<std::string>({"logos", "title", "menu", "intro", "loading", "level", "walking",
                                                 "aiming", "cut", "fallen", "ingamemenu"}));
    EXPECT_EQ(std::string(progress.begin(), progress.end()).rfind("Loading...", 0), 0u)
        << std::string(progress.begin(), progress.end());
    EXPECT_NE(progress.find(u'%'), std::u16string::npos);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);

    ASSERT_EQ(shots.getImages().size(), checked.size());
    ASSERT_EQ(shots.getWritten().size(), checked.size());
    for (std::size_t i = 0; i < checked.size(); ++i) {
        EXPECT_TRUE(fs::exists(shots.getWritten()[i])) << shots.getWritten()[i];
        EXPECT_FALSE(blackImage(*shots.getImages()[i])) << checked[i];
        // Where the scene changed, the picture did.
        if (i > 0) {
            EXPECT_FALSE(sameImage(*shots.getImages()[i - 1], *shots.getImages()[i]))
                << checked[i - 1] << " / " << checked[i];
        }
    }
    const auto image = [&](const std::string& step) -> quarn::graphics::Image& {
        return *shots.getImages()[std::size_t(std::find(checked.begin(), checked.end(), step) - checked.begin())];
    };

    // The radio's bubble: its dark ground where it stands, and the white
    // of its words on it.
    {
        SCOPED_TRACE("intro");
        const std::size_t area = std::size_t(bubbleArea.width) * std::size_t(bubbleArea.height);
        ASSERT_GT(area, 0u);
        const std::size_t ground = countPixels(image("intro"), bubbleArea, [](const std::uint8_t* rgb) {
            return rgb[0] < 90 && rgb[1] < 90 && rgb[2] < 110 && rgb[2] > rgb[0];
        });
        const std::size_t words = countPixels(image("intro"), bubbleArea, [](const std::uint8_t* rgb) {
            return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200;
        });
        EXPECT_GT(ground, area / 2);
        EXPECT_GT(words, area / 100);
    }

    // The in-game menu's buttons stand over the still level: where each
    // one is, the picture is no longer the level's, and the button's word
    // is drawn dark on its card.
    ASSERT_EQ(menuButtons.size(), 4u);
    for (const auto& [name, area] : menuButtons) {
        SCOPED_TRACE(name);
        const std::size_t size = std::size_t(area.width) * std::size_t(area.height);
        ASSERT_GT(size, 0u);
        quarn::graphics::Image& menu = image("ingamemenu");
        const std::size_t changed = countChangedPixels(menu, image("level"), area);
        const std::size_t words = countPixels(menu, area, [](const std::uint8_t* rgb) {
            // Dark brown on the lit card, dark grey on the others.
            return int(rgb[0]) + int(rgb[1]) + int(rgb[2]) < 250;
        });
        EXPECT_GT(changed, size / 2);
        EXPECT_GT(words, size / 100);
    }

    // The crystal is the only mid grey in the yard (the ground is white, the
    // walls light, the player orange and dark brown). The cut runs through
    // the aimed point in the screen's middle; the piece above it leaves its
    // place and lies apart, so the crystal's outline in "fallen" differs
    // from the one in "aiming" by at least that piece's area there.
    {
        SCOPED_TRACE("fallen");
        const auto crystalGrey = [](const std::uint8_t* rgb) {
            const int r = rgb[0], g = rgb[1], b = rgb[2];
            return std::abs(r - g) < 10 && std::abs(g - b) < 10 && r > 50 && r < 170;
        };
        quarn::graphics::Image& aiming = image("aiming");
        const int width = int(aiming.getFormat().getWidth());
        const int height = int(aiming.getFormat().getHeight());
        const std::size_t piece = countPixels(aiming, {0, height / 2, width, height - height / 2}, crystalGrey);
        EXPECT_GT(piece, std::size_t(width) * std::size_t(height) / 100);
        EXPECT_GE(countOutlineChange(aiming, image("fallen"), crystalGrey), piece);
    }

    EXPECT_TRUE(log.contains("Level 'demo01' loaded in")) << log.text();
    EXPECT_TRUE(log.contains(" cuts    : 1")) << log.text();
    EXPECT_FALSE(log.contains("ZZZZ: ")) << log.text();
    EXPECT_FALSE(log.contains("was not preloaded")) << log.text();
    EXPECT_FALSE(log.contains("Input record: ")) << log.text();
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
    int exitCode = 1;
    const bool started = kernel::runDialogKernel(exitCode);
    quarn::logic::Pacemaker::instance().removeUpdateable(&player);
    kernel::Settings::instance().release();

    EXPECT_FALSE(started);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(untextured.empty()) << testing::PrintToString(untextured);
    EXPECT_TRUE(fonts);
    EXPECT_FALSE(log.contains("Menu preloader not run")) << log.text();
}

} // namespace
