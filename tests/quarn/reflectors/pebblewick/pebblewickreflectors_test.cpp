/*
 * Checks the names by which scripts reach the game's core: the kernel, settings, resources, render
 * slots, stages, effects and the recorder for localization texts. Some tests only look up types
 * and members; others run small Lua scripts and compare the outcome with the C++ objects. The
 * render target and stage tests build their managers locally and need no running game. The text
 * recorder keeps static state, so its test clears it before and after use.
 */
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetabletesthelper.h"
#include "apps/pebblewick/renderer/rendertargetmanager.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/modules/lua/luascript.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuewriter.h"
#include "tests/support/reflectedtypes.h"

namespace {

using Expected = quarn::test::ExpectedType;

// Scripts reach the kernel, the settings and the game's resources by these
// names.
const std::vector<Expected> GAME_TYPES = {
    {"quarn::pebblewick::Kernel", {}, {"instance", "closeApp"}, {}, 0},
    {"quarn::pebblewick::settings::SettingsRegistry",
     {},
     {"getValue", "getFloatValue", "setValue", "hasValue", "hasSection"},
     {},
     0},
    {"quarn::pebblewick::kernel::Settings", {}, {"registryMutable"}, {}, 0},
    {"quarn::pebblewick::kernel::AssetsComponent", {}, {"instance"}, {"globalResourceProvider"}, 0},
    {"quarn::pebblewick::LevelResourceProvider",
     {"quarn::assets::providers::DefaultResourceProvider"},
     {"registerFileResource", "registerObjectResource"},
     {},
     1},
    {"quarn::pebblewick::TestingResourceProvider", {"quarn::pebblewick::LevelResourceProvider"}, {}, {}, 1},
    {"quarn::pebblewick::BakingResourceProvider", {"quarn::pebblewick::TestingResourceProvider"}, {}, {}, 1},
    {"quarn::pebblewick::LazyLoadingResourceProvider", {"quarn::pebblewick::LevelResourceProvider"}, {}, {}, 1},
    {"quarn::pebblewick::AssetResource", {"quarn::assets::DefaultResource"}, {}, {}, 1},
    {"quarn::pebblewick::LuaScriptResource", {"quarn::pebblewick::AssetResource"}, {"luaScript"}, {}, 1},
    {"quarn::pebblewick::LuaFunctionResource",
     {"quarn::pebblewick::LuaScriptResource"},
     {"wrapFunction", "callFunction"},
     {},
     1},
    {"quarn::pebblewick::LanguageTableTestHelper", {}, {"addText", "clear"}, {}, 0},
};

TEST(PebblewickReflectorsTest, TheKernelAndSettingsAreFoundByNameWithTheirMembers)
{
    for (const Expected& expected : GAME_TYPES) {
        quarn::reflect::Type* type = quarn::test::expectRegistered(expected);
        // ASSERT ends the test at the first missing type, because the next line dereferences the
        // pointer.
        ASSERT_NE(type, nullptr) << expected.name;
        // The destructor is checked for each entry, including the abstract or singleton-like ones
        // that list no constructor.
        EXPECT_NE(type->destructor(), nullptr) << expected.name;
    }
}

TEST(PebblewickReflectorsTest, TheRenderSlotsAreNamedForScripts)
{
    // Entry i here goes with values[i] below: RP_PROFILER must be 18, RT_FRAME_BUFFER 7 and
    // UNIFORM_CAMERA_SHAKE 0. A slot inserted ahead of one of these in its enumeration would shift
    // the number and fail the test.
    const std::pair<const char*, const char*> cases[] = {
        {"quarn::pebblewick::renderer::RenderPassManager::RenderPassIndex", "RP_PROFILER"},
        {"quarn::pebblewick::renderer::RenderTargetManager::RenderTargetIndex", "RT_FRAME_BUFFER"},
        {"quarn::pebblewick::renderer::UniformManager::UniformIndex", "UNIFORM_CAMERA_SHAKE"}};
    const int values[] = {18, 7, 0};
    // Row i lists the methods of managers[i], so the two arrays must keep the same order and
    // length.
    const std::vector<std::vector<const char*>> methods = {
        {"registerRenderPass", "getRenderPass", "replaceRenderTarget"},
        {"registerRenderTarget", "getRenderTarget", "getColorBuffer", "getDepthBuffer"},
        {"createTimeUniform", "registerUniform", "getUniform", "createBrightnessUniform"}};
    const char* const managers[] = {"quarn::pebblewick::renderer::RenderPassManager",
                                    "quarn::pebblewick::renderer::RenderTargetManager",
                                    "quarn::pebblewick::renderer::UniformManager"};
    for (std::size_t i = 0; i < std::size(managers); ++i) {
        quarn::reflect::Type* type = quarn::test::namedType(managers[i]);
        ASSERT_NE(type, nullptr) << managers[i];
        // findOwnMethod() is asked on the manager's own type, so the methods are expected to be
        // registered there.
        for (const char* method : methods[i])
            EXPECT_NE(type->findOwnMethod(method), nullptr) << managers[i] << " " << method;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        quarn::reflect::Type* type = quarn::test::namedType(cases[i].first);
        ASSERT_NE(type, nullptr) << cases[i].first;
        ASSERT_NE(type->getEnumerationAnnotation(), nullptr) << cases[i].first;
        // Looks the constant up by its text, as a script does, and compares it as a plain int.
        EXPECT_EQ(type->getEnumerationAnnotation()->getValueByName(cases[i].second).getValue<int>(), values[i])
            << cases[i].second;
    }
}

// A target rendering into textures of its own, without a device.
class TexturesOnly : public quarn::graphics::TextureRenderTarget
{
public:
    // The overrides do nothing because the test never draws; it uses the target just as a holder
    // of textures.
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const quarn::graphics::Color&, float) override {}
    bool isSupported() const override { return true; }
};

// A post-processing script samples what the scene pass drew: the colour and
// depth textures of a slot's target.
TEST(PebblewickReflectorsTest, ScriptsReadTheBuffersOfARenderTargetSlot)
{
    using quarn::graphics::Texture;
    using quarn::pebblewick::renderer::RenderTargetManager;
    // The manager lives on the stack and is later handed to Lua by address, so it is declared
    // ahead of the script and outlives it.
    RenderTargetManager manager;
    quarn::core::RefPtr<TexturesOnly> scene(new TexturesOnly);
    quarn::graphics::TextureRefPtr depth(new quarn::graphics::DepthTexture(24));
    // The depth texture gets its size here, 4 by 4 to match the colour image. Format and flags are
    // taken from the texture itself, so they stay as its constructor chose them.
    depth->create(4, 4, depth->getFormat().getPixelFormat(), depth->getPixelBuffer()->getFlags());
    quarn::graphics::TextureRefPtr color(
        new Texture(new quarn::graphics::Image(4, 4, quarn::graphics::PixelFormat::RGB888)));
    // Depth is added before colour, so the manager can't simply take the first texture as the
    // colour buffer; it has to tell the two by kind.
    scene->addTexture(depth.get());
    scene->addTexture(color.get());
    // Shares the colour texture but has no depth texture, for the case where a target is present
    // and the buffer asked for is not.
    quarn::core::RefPtr<TexturesOnly> colorOnly(new TexturesOnly);
    colorOnly->addTexture(color.get());
    // Two slots are filled. RT_HIGHLIGHT stays empty on purpose, and the script asks for it below.
    manager.registerRenderTarget(RenderTargetManager::RT_SCENE, scene.get());
    manager.registerRenderTarget(RenderTargetManager::RT_TEMP1, colorOnly.get());

    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript());
    script->loadString("local R = quarn.pebblewick.renderer.RenderTargetManager\n"
                       "function colorOf(m, slot) return m:getColorBuffer(slot) end\n"
                       "function depthOf(m, slot) return m:getDepthBuffer(slot) end\n"
                       "function sceneSlot() return R.RT_SCENE end\n"
                       "function missing(m) return m:getDepthBuffer(R.RT_TEMP1) == nil and\n"
                       "                           m:getColorBuffer(R.RT_HIGHLIGHT) == nil end\n",
                       "post.lua");
    // The chunk must run first: it sets the local R, which sceneSlot and missing capture, and
    // defines the functions called below.
    script->run();
    const quarn::reflect::Value owner(&manager);
    // The slot number comes from the script's own R.RT_SCENE, so the enumeration constant is
    // tested on its way through Lua as well.
    const int slot = script->call("sceneSlot", {}).getValue<int>();
    // Compares addresses: the script must get the very texture that was added, not a copy with
    // equal content.
    EXPECT_EQ(script->call("colorOf", {owner, quarn::reflect::Value(slot)}).getPointer<Texture>(), color.get());
    EXPECT_EQ(script->call("depthOf", {owner, quarn::reflect::Value(slot)}).getPointer<Texture>(), depth.get());
    // True needs both lookups to give nil: depth from the target that has colour alone, and colour
    // from the slot without a target. A null pointer therefore has to reach Lua as nil, not as an
    // object wrapping null.
    EXPECT_TRUE(script->call("missing", {owner}).getValue<bool>())
        << "a target without a depth texture, an empty slot";
}

// A stage list fills, walks and empties the manager's stages.
TEST(PebblewickReflectorsTest, ScriptsKeepTheStageListThroughStages)
{
    // Has to exist before the script runs, because the chunk's first line calls
    // StageManager.instance(). The checks on getStages() below show that the instance the script
    // reaches is this one.
    quarn::pebblewick::StageManager manager;
    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript());
    // The local stages is fetched once and used by every function after that, so it must stay a
    // live view of the manager's list. names() joins the length and the names in order, which lets
    // one string check the length operator, pairs() and the order together.
    script->loadString("local stages = quarn.pebblewick.StageManager.instance().stages\n"
                       "function names()\n"
                       "  local found = {}\n"
                       "  for _, stage in pairs(stages) do found[#found + 1] = stage.name end\n"
                       "  return #stages .. ':' .. table.concat(found, ',')\n"
                       "end\n"
                       "function fill()\n"
                       "  stages:add(quarn.pebblewick.Stage('intro', 'intro.lua'))\n"
                       "  stages:add(quarn.pebblewick.Stage('smoke', 'smoke.lua'))\n"
                       "  stages:add(quarn.pebblewick.Stage('credits', 'credits.lua'))\n"
                       "end\n"
                       "function drop(name) stages:remove(quarn.pebblewick.StageManager.instance():getStageByName(name)) end\n"
                       "function clear() stages:clear() end\n",
                       "stages.lua");
    script->run();
    script->call("fill", {});
    EXPECT_EQ(script->call("names", {}).getValue<std::string>(), "3:intro,smoke,credits");
    // Looks at the same list from C++, so the script can't pass by filling a table of its own.
    ASSERT_EQ(manager.getStages().size(), 3u);
    // drop() finds the stage by name and removes that object. Taking the middle one of three shows
    // that its neighbours stay and keep their order: 3:intro,smoke,credits becomes
    // 2:intro,credits.
    script->call("drop", {quarn::reflect::Value(std::string("smoke"))});
    EXPECT_EQ(script->call("names", {}).getValue<std::string>(), "2:intro,credits");
    script->call("clear", {});
    EXPECT_TRUE(manager.getStages().empty());
}

TEST(PebblewickReflectorsTest, TheRegistryIsWrittenAsTextThroughReflection)
{
    quarn::pebblewick::settings::SettingsRegistry registry;
    // The part of the key before the dot becomes the section and the rest the entry, so game.name
    // is written as [game] followed by name = episode1, under a heading with the layer's name.
    registry.pushLayer("defaults").setValue("game.name", "episode1");
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::settings::SettingsRegistry");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->getWriter(), nullptr);
    std::ostringstream text;
    // The registry is wrapped by reference, so the writer works on this object.
    type->getWriter()->write(text, quarn::reflect::Value::fromReference(registry));
    // The text is compared whole, so a change to the heading, the spacing around the equals sign
    // or the final newline fails here.
    EXPECT_EQ(text.str(), "-------- defaults --------\n[game]\nname = episode1\n");
}

} // namespace

TEST(PebblewickReflectorsTest, TheEffectsTypesAreFoundByNameAndBuiltByScripts)
{
    // The animation controller's base is a template, and its registered name is matched as text.
    // The two string pieces join into one name with no space after the comma.
    const std::vector<Expected> effects = {
        {"quarn::pebblewick::CameraShakeController",
         {"quarn::core::Controller"},
         {"createCameraShakeUniform"},
         {"amplitude"},
         0},
        {"quarn::pebblewick::FacialAnimationFrame", {}, {}, {"u", "v", "time"}, 2},
        {"quarn::pebblewick::FacialAnimation", {"quarn::animate::Animation"}, {}, {"frames"}, 2},
        {"quarn::pebblewick::FacialAnimationController",
         {"quarn::animate::AnimationController<quarn::pebblewick::FacialAnimation,"
          "quarn::graphics::uniforms::VectorUniform>"},
         {},
         {"animations"},
         0},
    };
    for (const Expected& expected : effects)
        EXPECT_NE(quarn::test::expectRegistered(expected), nullptr) << expected.name;

    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript());
    // The frame's numbers have exact binary forms, so comparing them with == is sound. The weight
    // is not stored as given: 0.51 reads back as 1.
    script->loadString("local frame = quarn.pebblewick.FacialAnimationFrame(0.5, 0.25, 1.5)\n"
                       "assert(frame.time == 1.5 and frame.v == 0.25)\n"
                       "local face = quarn.pebblewick.FacialAnimation('smile')\n"
                       "face.weight = 0.51\n"
                       "assert(face.weight == 1)\n"
                       "local shake = quarn.pebblewick.CameraShakeController.createCameraShakeUniform()\n"
                       "assert(shake ~= nil)\n",
                       "effects.lua");
    // A failed Lua assert raises an error, which run() is expected to pass on as an exception, so
    // not throwing means that every assert in the script held.
    EXPECT_NO_THROW(script->run());
}

TEST(PebblewickReflectorsTest, ScriptsRecordTextsForTheLocalizationTests)
{
    using quarn::pebblewick::LanguageTableTestHelper;
    // The helper's texts are static, so any left by an earlier test would otherwise turn up in the
    // comparison below.
    LanguageTableTestHelper::clear();
    // Sets the file under which the texts that follow are recorded.
    LanguageTableTestHelper::setCurrentFile("levels/episode1/cutscenes/intro.lua");
    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript());
    // The chunk is named intro.lua, but the entry must carry the full path set above: the file
    // comes from the helper's state, not from the running script.
    script->loadString("quarn.pebblewick.LanguageTableTestHelper.addText('Watch out!')", "intro.lua");
    script->run();
    EXPECT_EQ(LanguageTableTestHelper::getTexts(),
              (std::vector<LanguageTableTestHelper::Entry>{{"Watch out!", "levels/episode1/cutscenes/intro.lua"}}));
    // Also leaves nothing behind for tests that run later in the same process.
    LanguageTableTestHelper::clear();
    EXPECT_TRUE(LanguageTableTestHelper::getTexts().empty());
}
