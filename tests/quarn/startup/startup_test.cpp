#include "quarn/startup/startup.h"

#include <algorithm>
#include <map>
#include <typeinfo>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "quarn/core/assert.h"
#include "quarn/core/assertion.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/math/convexhull.h"
#include "quarn/math/random.h"
#include "quarn/objects/intersectionpool.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/scene/terrain/terraininfluence.h"
#include "quarn/scene/terrain/terrainsplat.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "quarn/startup/randomseeds.h"
#include "quarn/visuals/meshseeder.h"

namespace {

using quarn::startup::RandomSeeds;

// The global test main runs after the static initializers, as the game's
// main does: whatever is checked here was in place when main started.
TEST(StartupTest, RanOnceBeforeMainInModuleOrder)
{
    EXPECT_TRUE(quarn::startup::hasStarted());
    EXPECT_FALSE(quarn::startup::runStartup()) << "a second run does nothing";
    std::vector<std::string> listed;
    for (const auto& entry : quarn::startup::moduleRegistrations())
        listed.push_back(entry.module);
    EXPECT_EQ(quarn::startup::registeredModules(), listed);
    // One module a line, in start-up order: the order the modules' tables
    // and registrations have always had, the start values and types a later
    // module may rely on coming first.
    const std::vector<std::string> expected = {
        "core.assert",
        "audio",
        "graphics.pixelformats",
        "math.seed",
        "core",
        "system",
        "physics",
        "assets",
        "ai",
        "logic",
        "scene.pools",
        "lua",
        "render",
        "math",
        "objects",
        "animate",
        "lzma",
        "io",
        "openal",
        "input",
        "cg",
        "opengl",
        "graphics",
        "maya",
        "scene",
        "visuals",
        "serialize",
        "reflect",
        "framework",
        "navigation",
        "truetype",
        "gui",
        "tinyxml",
        "oggvorbis",
        "lib3ds",
        "libpng",
        "import",
        "fx",
        "dds",
        "cal3d",
        "bullet",
        "pebblewick",
    };
    EXPECT_EQ(listed, expected);
}

// Nothing in this binary queries, paints or draws, so the pools are as the
// start-up list left them.
TEST(StartupTest, TheRecordPoolsAreFilledBeforeMain)
{
    EXPECT_EQ(quarn::objects::IntersectionPool::countFree(), quarn::objects::IntersectionPool::BLOCK_SIZE);
    EXPECT_EQ(quarn::objects::TerrainInfluence::pooled(), quarn::objects::TerrainInfluence::BLOCK_SIZE);
    EXPECT_EQ(quarn::objects::TerrainSplat::pooled(), quarn::objects::TerrainSplat::POOL_BLOCK);
}

TEST(StartupTest, ATypeOfEveryLinkedModuleIsFoundByName)
{
    // One type a line, a type of each module.
    const char* const names[] = {
        "quarn::core::Identifier",
        "quarn::system::Platform",
        "quarn::math::Vector",
        "std::string",
        "quarn::assets::AssetManager",
        "quarn::lzma::SevenZipArchive",
        "quarn::reflect::TypeRegistry",
        "quarn::tinyxml::TinyXmlDocument",
        "quarn::io::QuarnArchive",
        "quarn::serialize::BinaryLoadToken",
        "quarn::assets::Resource",
        "quarn::logic::ActionQueue",
        "quarn::graphics::Display",
        "quarn::opengl::DefaultOpenGLLibrary",
        "quarn::pebblewick::Kernel",
        "quarn::io::net::ReliableConnection",
        "quarn::audio::Sound",
        "quarn::openal::OpenALAudioDevice",
        "quarn::oggvorbis::OggVorbisStream",
        "quarn::lua::LuaScript",
        "quarn::objects::Node",
        "quarn::input::InputManager",
        "quarn::scene::Intersector",
        "quarn::render::Renderer",
        "quarn::libpng::LibPNGImporter",
        "quarn::truetype::TrueTypeFontImporter",
        "quarn::import::WrennetFontImporter",
        "quarn::dds::DDSImporter",
        "quarn::visuals::Text",
        "quarn::fx::Supershape",
        "quarn::bullet::BulletSpace",
        "quarn::visuals::MeshNormalizer",
        "quarn::fx::TangentSpaceMeshModifier",
        "quarn::cg::CgFXMaterial",
        "quarn::navigation::NavMesh",
        "quarn::lib3ds::TriStripperModifier",
        "quarn::cal3d::Cal3DImporter",
        "quarn::maya::MayaImporter",
    };
    for (const char* name : names)
        EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName(name), nullptr) << name;
}

// A class reflected where it is only declared gets pointer type_infos of
// its own, so values of that pointer would not convert to the real type's.
TEST(StartupTest, NoTwoTypesShareATypeInfoName)
{
    std::map<std::string, const std::type_info*> byName;
    for (const quarn::reflect::Type* type : quarn::reflect::TypeRegistry::getNamespaceTypes("quarn")) {
        const std::type_info* info = type->identity().get();
        auto [at, inserted] = byName.emplace(info->name(), info);
        EXPECT_TRUE(inserted || at->second == info) << type->name();
    }
    EXPECT_GT(byName.size(), 100u);
}

TEST(StartupTest, InstallsTheDefaultAssertionHandlers)
{
    using quarn::core::Assert;
    using quarn::core::Assertion;
    EXPECT_EQ(Assert::getHandler(Assertion::LEVEL_WARNING), &quarn::core::debug::logWarning);
    EXPECT_EQ(Assert::getHandler(Assertion::LEVEL_FAILED), &quarn::core::debug::askPlatform);
    EXPECT_EQ(Assert::getHandler(Assertion::LEVEL_ERROR), &quarn::core::debug::defaultErrorHandler);
    EXPECT_EQ(Assert::getHandler(Assertion::LEVEL_FATAL), &quarn::core::debug::fatalHandler);
}

TEST(StartupTest, SeedsAreSettableForTests)
{
    RandomSeeds::setFixedSeed(1234);
    EXPECT_EQ(RandomSeeds::seed(), 1234u);
    EXPECT_EQ(quarn::math::convexHullRandom().getState(), 1234u);
    const double first = quarn::math::convexHullRandom().next();
    RandomSeeds::seedAll();
    EXPECT_EQ(quarn::math::convexHullRandom().next(), first) << "the same seed repeats the sequence";
    // Clock-seeded particle emitters take their states from the seeded source.
    EXPECT_EQ(quarn::physics::particlesystem::emitterSeedSource().getState(), 1234u);
    quarn::core::RefPtr<quarn::physics::particlesystem::CompositeEmitter> emitter =
        new quarn::physics::particlesystem::CompositeEmitter;
    EXPECT_EQ(emitter->random().getState(), 1234u);
    // The game's generators are hooked into the seeding.
    EXPECT_EQ(quarn::pebblewick::performatorRandom().getState(), 1234u);
    EXPECT_EQ(quarn::pebblewick::contactHandlerRandom().getState(), 1234u);
    EXPECT_EQ(quarn::pebblewick::stoneBoxRandom().getState(), 1234u);
    EXPECT_EQ(quarn::visuals::MeshSeeder::seedSource().getState(), 1234u);

    RandomSeeds::clearFixedSeed();
    EXPECT_NE(RandomSeeds::seed(), 1234u) << "back to the calendar time";
}

// Tearing the module registry down clears every reflected type; done in a
// child process so that this binary's own types stay in place.
TEST(StartupDeathTest, TheModuleRegistrysExitClearsTheTypes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using quarn::reflect::TypeRegistry;
    ASSERT_NE(TypeRegistry::instance().getTypeByName("quarn::core::Identifier"), nullptr);
    EXPECT_EXIT(
        {
            quarn::io::ModuleRegistry::instanceMutable().~ModuleRegistry();
            const bool cleared =
                TypeRegistry::instance().getTypeByName("quarn::core::Identifier") == nullptr &&
                TypeRegistry::instance().getTypeByName("quarn::reflect::Type") == nullptr;
            _exit(cleared ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
