/*
 * Runs the game's assets component against a small installation written into a scratch folder. The
 * fixture writes the scripts and a level folder, then sets the mode flags; initImpl() reads them,
 * installs asset builders and providers, and runs the preloader script. The tests look at the
 * result through the shared asset and resource managers, so each initialised component has to be
 * shut down before the next one starts. The last test calls createGameProvider() directly, without
 * a component.
 */
#include "apps/pebblewick/kernel/assetscomponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/parseexception.h"
#include "tests/support/logcapture.h"
#include "quarn/graphics/tgaexporter.h"
#include "quarn/modules/dds/ddsassetbuilder.h"
#include "quarn/modules/dds/ddsimporter.h"
#include "quarn/scene/sceneassetbuilder.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"

namespace {

using quarn::pebblewick::kernel::AssetsComponent;
namespace kernel = quarn::pebblewick::kernel;

// Gives each test a scratch installation, a registry layer of its own and cleared mode flags. The
// component is not initialised here, so that a test can add files or change flags first.
class AssetsComponentTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // The preloader leaves two traces: a registry value that shows it ran, and a resource that
        // shows it was given the global provider.
        write("assets/scripts/preloader.lua",
              "function preload(provider)\n"
              "  quarn.pebblewick.kernel.Settings.registryMutable():setValue('test.preloaded', 'yes')\n"
              "  provider:registerFileResource('scripts.preloader', 'preloader.lua')\n"
              "end\n");
        // The content is empty because what counts is that the level folder exists.
        write("assets/levels/episode1/level.txt", "");
        write("assets/scripts/pebblewick.lua", "");
        // Values set by a test land in this layer and vanish when TearDown pops it.
        registry().pushLayer("test");
        setFlags(false, false, false, false);
    }
    void TearDown() override
    {
        // The provider is null before initImpl() and after shutdownImpl(), so a test that already
        // shut the component down isn't shut down twice.
        if (m_component.getGlobalResourceProvider())
            m_component.shutdownImpl(m_kernel);
        registry().popLayer("test");
        // The kernel's mode flags are globals outside the registry's layers, so popping the layer
        // doesn't reset them.
        setFlags(false, false, false, false);
        UserFilesTest::TearDown();
    }

    void write(const std::string& name, const std::string& content) { quarn::test::writeFile(work / name, content); }
    // Writes a TGA of the given size. The pixels are not set, since the tests look at the format
    // and not at the colours.
    void writeTga(const std::string& name, std::uint32_t width, std::uint32_t height)
    {
        quarn::graphics::ImageRefPtr image(
            new quarn::graphics::Image(width, height, quarn::graphics::PixelFormat::RGBA8888));
        std::ostringstream out;
        quarn::graphics::TGAExporter().exportStream(out, *image);
        write(name, out.str());
    }
    static quarn::pebblewick::settings::SettingsRegistry& registry() { return kernel::Settings::registryMutable(); }
    static quarn::assets::AssetManager& manager() { return quarn::assets::AssetManager::instanceMutable(); }

    // Bake and test go both to the registry and to the kernel's globals, preload to the registry
    // alone and retail to the global alone. Call it before initImpl(), which picks the provider
    // and the builder settings by these values.
    void setFlags(bool bake, bool test, bool preload, bool retail)
    {
        registry().setBoolValue("game.bake", bake);
        registry().setBoolValue("game.test", test);
        registry().setBoolValue("game.preload", preload);
        kernel::isBaking = bake;
        kernel::isTesting = test;
        kernel::isRetail = retail;
    }

    // Opens a source name through the asset manager, so the builders convert it on the way: asking
    // for "rock.tga" gives a DDS stream. Returns a null reference when the asset can't be opened,
    // which callers assert on.
    quarn::graphics::ImageRefPtr openImage(const std::string& name)
    {
        quarn::assets::AssetRefPtr asset = manager().openAsset(name);
        EXPECT_TRUE(asset) << name;
        if (!asset)
            return {};
        EXPECT_EQ(asset->getExtension(), "dds") << name;
        std::istream in(asset->getStream());
        quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
        EXPECT_TRUE(quarn::dds::DDSImporter().importStream(in, *image)) << name;
        return image;
    }

    // Declared before the component, so it is destroyed after it.
    quarn::pebblewick::Kernel m_kernel;
    AssetsComponent m_component;
};

TEST_F(AssetsComponentTest, InstallsTheBuildersInOrderAndSkyboxCrossesBecomeCubeMaps)
{
    // A 24 by 32 cross is three columns by four rows of square 8 by 8 faces.
    writeTga("assets/textures/skybox_day_cross.tga", 24, 32);
    writeTga("assets/textures/rock.tga", 8, 4);
    // Builders other code added before stay ahead of the game's.
    const std::size_t earlier = manager().getAssetBuilders().size();
    ASSERT_TRUE(m_component.initImpl(m_kernel));
    EXPECT_EQ(AssetsComponent::instance(), &m_component);
    EXPECT_EQ(registry().getValue("test.preloaded"), "yes");
    auto* global = dynamic_cast<quarn::assets::providers::DefaultResourceProvider*>(
        AssetsComponent::instance()->getGlobalResourceProvider());
    ASSERT_NE(global, nullptr);
    // The qualified call skips any override in the derived provider, such as one that loads on
    // demand. The resource is found here only if the script registered it.
    EXPECT_NE(global->DefaultResourceProvider::getResource("scripts.preloader"), nullptr);

    const auto& builders = manager().getAssetBuilders();
    // Seven builders: one for cube maps, one for plain DDS, four for Cal3D and one for scenes.
    ASSERT_EQ(builders.size(), earlier + 7);
    // The cube map builder stands ahead of the plain DDS builder. Both have to do with TGA
    // sources, and the skybox check further down relies on the cross reaching this one.
    EXPECT_NE(dynamic_cast<quarn::dds::DDSCubeMapAssetBuilder*>(builders[earlier].get()), nullptr);
    // typeid asks for exactly this class, where a dynamic_cast would also accept a builder derived
    // from it.
    EXPECT_EQ(typeid(*builders[earlier + 1]), typeid(quarn::dds::DDSAssetBuilder));
    EXPECT_EQ(builders[earlier + 1]->getSpaceReplacement(), '_');
    // Cal3D's XML parts become its binary ones, animations first.
    const char* cal3d[] = {"caf", "crf", "cmf", "csf"};
    // The four Cal3D builders take places earlier + 2 to earlier + 5, which leaves earlier + 6,
    // the last one, to the scene builder.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(builders[earlier + 2 + i]->getTargetExtension(), cal3d[i]);
    EXPECT_NE(dynamic_cast<quarn::scene::SceneAssetBuilder*>(builders.back().get()), nullptr);
    for (const auto& builder : builders) {
        // Each target type gets its own folder; DDS files, for example, go to "assets/bin/dds".
        EXPECT_EQ(builder->getTargetDirectory(), "assets/bin/" + builder->getTargetExtension());
        EXPECT_TRUE(builder->getUseTargetWithoutSource());
    }

    // The scene builder takes only the model folders.
    quarn::assets::AssetDescription description;
    for (const auto& [path, taken] : {std::pair{"typo/a.ma", true}, std::pair{"models/a.ma", true},
                                      std::pair{"character/a.ma", true}, std::pair{"levels/a.ma", false}}) {
        description.setPath(path);
        EXPECT_EQ(builders.back()->getQuery()->match(description), taken) << path;
    }

    quarn::graphics::ImageRefPtr sky = openImage("skybox_day_cross.tga");
    ASSERT_TRUE(sky);
    EXPECT_TRUE(sky->getFormat().isCubeMap());
    quarn::graphics::ImageRefPtr rock = openImage("rock.tga");
    ASSERT_TRUE(rock);
    EXPECT_FALSE(rock->getFormat().isCubeMap());
    // Mipmaps are made here because the run is not baking; the baking case of the next test
    // expects them off.
    EXPECT_GT(rock->getFormat().getMipCount(), 0u);
    // Opening the image also left the converted file in the cache, under the source's base name
    // with the new extension.
    EXPECT_TRUE(std::filesystem::exists(work / "assets/bin/dds/rock.dds"));
}

TEST_F(AssetsComponentTest, LazyLoadingOnlyInPlainDevelopmentRuns)
{
    const struct
    {
        bool bake, test, preload, retail, lazy;
        // Tells whether the global provider has the class expected for this mode. The plain cases
        // compare typeid, because the specialised providers could pass a cast to
        // LevelResourceProvider.
        std::function<bool(quarn::assets::ResourceProvider*)> isProvider;
    } cases[] = {
        {false, false, false, false, true,
         [](auto* p) { return dynamic_cast<quarn::pebblewick::LazyLoadingResourceProvider*>(p) != nullptr; }},
        {true, false, false, false, false,
         [](auto* p) { return dynamic_cast<quarn::pebblewick::BakingResourceProvider*>(p) != nullptr; }},
        {false, true, false, false, false,
         [](auto* p) {
             // The second cast rules out the baking provider, which must not stand in for the
             // testing one.
             return dynamic_cast<quarn::pebblewick::TestingResourceProvider*>(p) &&
                    !dynamic_cast<quarn::pebblewick::BakingResourceProvider*>(p);
         }},
        {false, false, true, false, false,
         [](auto* p) { return typeid(*p) == typeid(quarn::pebblewick::LevelResourceProvider); }},
        {false, false, false, true, false,
         [](auto* p) { return typeid(*p) == typeid(quarn::pebblewick::LevelResourceProvider); }},
    };
    for (const auto& entry : cases) {
        // The flags must be in place before initImpl(), which chooses the provider from them.
        setFlags(entry.bake, entry.test, entry.preload, entry.retail);
        ASSERT_TRUE(m_component.initImpl(m_kernel));
        EXPECT_EQ(m_component.isLazyLoading(), entry.lazy) << entry.bake << entry.test << entry.preload;
        EXPECT_TRUE(entry.isProvider(m_component.getGlobalResourceProvider()))
            << entry.bake << entry.test << entry.preload << entry.retail;
        const bool baking = entry.bake;
        // A baking run has to see the sources, so a built file without its source is not accepted
        // there; the other modes accept it.
        for (const auto& builder : manager().getAssetBuilders())
            EXPECT_EQ(builder->getUseTargetWithoutSource(), !baking);
        for (const auto& builder : manager().getAssetBuilders()) {
            if (auto* dds = dynamic_cast<quarn::dds::DDSAssetBuilder*>(builder.get())) {
                EXPECT_EQ(dds->getGenerateMipmaps(), !baking);
            }
        }
        // Takes the builders and providers out again, so that the next case sees only what its own
        // initImpl() installed.
        m_component.shutdownImpl(m_kernel);
    }
}

TEST_F(AssetsComponentTest, CachesGoBelowTheUserDataFolderWhenTheInstallationIsReadOnly)
{
    // A file where the cache folder should be: nothing can be made below it.
    write("assets/bin", "not a directory");
    ASSERT_TRUE(m_component.initImpl(m_kernel));
    // With the installation's cache folder blocked by a file, the same layout of one folder per
    // extension is expected under the user data path.
    const std::string userBin = kernel::filesystem::userDataPath() + "/bin/";
    for (const auto& builder : manager().getAssetBuilders()) {
        EXPECT_EQ(builder->getTargetDirectory(), userBin + builder->getTargetExtension());
        // The folders must already exist after initImpl(), before any asset has been built.
        EXPECT_TRUE(std::filesystem::is_directory(builder->getTargetDirectory())) << builder->getTargetDirectory();
    }
}

TEST_F(AssetsComponentTest, ShutdownEmptiesBothManagers)
{
    ASSERT_TRUE(m_component.initImpl(m_kernel));
    // Kept for the comparison after the shutdown, where the pointer is looked up in the list but
    // no longer dereferenced.
    quarn::assets::ResourceProvider* provider = m_component.getGlobalResourceProvider();
    // A reference to the live list, so the second search below sees the state after the shutdown.
    const auto& providers = quarn::assets::ResourceManager::instance().getProviders();
    EXPECT_NE(std::find(providers.begin(), providers.end(), provider), providers.end());
    EXPECT_FALSE(manager().getProviderComposite().getProviders().empty());

    m_component.shutdownImpl(m_kernel);
    EXPECT_EQ(m_component.getGlobalResourceProvider(), nullptr);
    // The resource manager is checked for this one provider, since others may have their own
    // there; the asset manager's providers and builders must be gone altogether.
    EXPECT_EQ(std::find(providers.begin(), providers.end(), provider), providers.end());
    EXPECT_TRUE(manager().getProviderComposite().getProviders().empty());
    EXPECT_TRUE(manager().getAssetBuilders().empty());
}

TEST_F(AssetsComponentTest, AMissingFileIsReportedWithTheAssetProviders)
{
    // Initialising the component is what connects it to the exception handler notified below.
    ASSERT_TRUE(m_component.initImpl(m_kernel));
    quarn::test::LogCapture log;
    quarn::io::ParseExceptionHandler::instance().notify(
        quarn::io::FileNotFoundException("cutscene.lua", "unit.cpp", 1, "load"));
    EXPECT_TRUE(log.contains("Couldn't find 'cutscene.lua'! Here's the AssetManager: ")) << log.text();
    // The indented line is one entry of the provider listing that follows the message, so the
    // reader of the log sees where the file was searched for.
    EXPECT_TRUE(log.contains("  assets/scripts")) << log.text();
    // Other exceptions are not its business.
    quarn::test::LogCapture quiet;
    // A different exception type must produce no output at all, which a fresh capture can show
    // with an empty text.
    quarn::io::ParseExceptionHandler::instance().notify(std::runtime_error("something else"));
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(AssetsComponentTest, TheGameProviderHoldsTheFoldersThatExist)
{
    std::filesystem::create_directories(work / "assets/music");
    std::filesystem::create_directories(work / "assets/typo");
    // The argument names the level folder: "episode1" becomes "assets/levels/episode1".
    quarn::assets::AssetProviderCompositeRefPtr game = AssetsComponent::createGameProvider("episode1");
    std::vector<std::string> names;
    for (const auto& provider : game->getProviders())
        names.push_back(provider->name());
    // The two folders made above join the two from SetUp, in the provider's own order rather than
    // the order of creation. Folders that don't exist, such as the textures folder here, are left
    // out.
    EXPECT_EQ(names, (std::vector<std::string>{"assets/scripts", "assets/levels/episode1", "assets/music",
                                               "assets/typo"}));
}

} // namespace
