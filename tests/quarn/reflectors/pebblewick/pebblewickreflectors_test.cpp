#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetabletesthelper.h"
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
        ASSERT_NE(type, nullptr) << expected.name;
        EXPECT_NE(type->destructor(), nullptr) << expected.name;
    }
}

TEST(PebblewickReflectorsTest, TheRenderSlotsAreNamedForScripts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"quarn::pebblewick::renderer::RenderPassManager::RenderPassIndex", "RP_PROFILER"},
        {"quarn::pebblewick::renderer::RenderTargetManager::RenderTargetIndex", "RT_FRAME_BUFFER"},
        {"quarn::pebblewick::renderer::UniformManager::UniformIndex", "UNIFORM_CAMERA_SHAKE"}};
    const int values[] = {18, 7, 0};
    const std::vector<std::vector<const char*>> methods = {
        {"registerRenderPass", "getRenderPass", "replaceRenderTarget"},
        {"registerRenderTarget", "getRenderTarget"},
        {"createTimeUniform", "registerUniform", "getUniform", "createBrightnessUniform"}};
    const char* const managers[] = {"quarn::pebblewick::renderer::RenderPassManager",
                                    "quarn::pebblewick::renderer::RenderTargetManager",
                                    "quarn::pebblewick::renderer::UniformManager"};
    for (std::size_t i = 0; i < std::size(managers); ++i) {
        quarn::reflect::Type* type = quarn::test::namedType(managers[i]);
        ASSERT_NE(type, nullptr) << managers[i];
        for (const char* method : methods[i])
            EXPECT_NE(type->findOwnMethod(method), nullptr) << managers[i] << " " << method;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        quarn::reflect::Type* type = quarn::test::namedType(cases[i].first);
        ASSERT_NE(type, nullptr) << cases[i].first;
        ASSERT_NE(type->getEnumerationAnnotation(), nullptr) << cases[i].first;
        EXPECT_EQ(type->getEnumerationAnnotation()->getValueByName(cases[i].second).getValue<int>(), values[i])
            << cases[i].second;
    }
}

TEST(PebblewickReflectorsTest, TheRegistryIsWrittenAsTextThroughReflection)
{
    quarn::pebblewick::settings::SettingsRegistry registry;
    registry.pushLayer("defaults").setValue("game.name", "episode1");
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::settings::SettingsRegistry");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->getWriter(), nullptr);
    std::ostringstream text;
    type->getWriter()->write(text, quarn::reflect::Value::fromReference(registry));
    EXPECT_EQ(text.str(), "-------- defaults --------\n[game]\nname = episode1\n");
}

} // namespace

TEST(PebblewickReflectorsTest, TheEffectsTypesAreFoundByNameAndBuiltByScripts)
{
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
    script->loadString("local frame = quarn.pebblewick.FacialAnimationFrame(0.5, 0.25, 1.5)\n"
                       "assert(frame.time == 1.5 and frame.v == 0.25)\n"
                       "local face = quarn.pebblewick.FacialAnimation('smile')\n"
                       "face.weight = 0.51\n"
                       "assert(face.weight == 1)\n"
                       "local shake = quarn.pebblewick.CameraShakeController.createCameraShakeUniform()\n"
                       "assert(shake ~= nil)\n",
                       "effects.lua");
    EXPECT_NO_THROW(script->run());
}

TEST(PebblewickReflectorsTest, ScriptsRecordTextsForTheLocalizationTests)
{
    using quarn::pebblewick::LanguageTableTestHelper;
    LanguageTableTestHelper::clear();
    LanguageTableTestHelper::setCurrentFile("levels/episode1/cutscenes/intro.lua");
    quarn::lua::LuaScriptRefPtr script(new quarn::lua::LuaScript());
    script->loadString("quarn.pebblewick.LanguageTableTestHelper.addText('Watch out!')", "intro.lua");
    script->run();
    EXPECT_EQ(LanguageTableTestHelper::getTexts(),
              (std::vector<LanguageTableTestHelper::Entry>{{"Watch out!", "levels/episode1/cutscenes/intro.lua"}}));
    LanguageTableTestHelper::clear();
    EXPECT_TRUE(LanguageTableTestHelper::getTexts().empty());
}
