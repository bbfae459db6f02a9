/*
 * Runs the resource classes and their providers against real files in a scratch directory, which a
 * file system provider serves through the global asset manager. The fixture writes the common
 * files, and some tests add their own before they open them. Counting subclasses of materials and
 * resources show how often something was built, loaded or prepared. The scripts run in one shared
 * Lua state, so a script can check by assert what an earlier one left behind; that state is
 * released after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "apps/pebblewick/resourcemanager/assetresource.h"
#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/resourcemanager/musicresource.h"
#include "apps/pebblewick/resourcemanager/objectresource.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/sound.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/texture.h"
#include "quarn/io/ioexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "tests/support/logcapture.h"
#include "tests/support/oggencoder.h"
#include "tests/support/scratchdirectory.h"

namespace {

using namespace quarn::pebblewick;
using quarn::assets::Resource;

// A material that counts its shader builds.
class CountingMaterial : public quarn::graphics::Material
{
public:
    // A clone starts its own count at zero.
    quarn::graphics::Material* clone() override { return new CountingMaterial(); }
    void buildShader(quarn::graphics::Shader&) override { ++builds; }
    int builds = 0;
};

// A resource that counts its loads and preparations.
class CountingResource : public quarn::assets::DefaultResource
{
public:
    // Only counts, as loadImpl does. The base class is not called, so the numbers show exactly
    // when a provider asks for a preparation.
    void prepare() override { ++prepares; }
    int loads = 0;
    int prepares = 0;

protected:
    void loadImpl(quarn::assets::Asset&) override { ++loads; }
};

// Remembers whether each channel was asked to stream.
class RecordingAudioDevice : public quarn::audio::NullAudioDevice
{
public:
    class Channel : public quarn::audio::NullOutputChannel
    {
    public:
        Channel(quarn::audio::SampleStream* stream, RecordingAudioDevice& device)
            : NullOutputChannel(stream), m_device(device)
        {
        }
        // Keyed by the sample stream, because a test can reach the stream through the sound but
        // does not see the channel. Nothing is buffered here; only the request is noted.
        void prepareBuffer(bool streaming) override { m_device.streamed[getStream()] = streaming; }

    private:
        RecordingAudioDevice& m_device;
    };

    quarn::audio::OutputChannel* createChannelImpl(quarn::audio::SampleStream* stream) override
    {
        return new Channel(stream, *this);
    }
    std::map<quarn::audio::SampleStream*, bool> streamed;
};

class GameResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_directory = quarn::test::freshScratchDirectory("gameresources");
        // No test runs this file itself. second.lub asserts the global it sets, so that script
        // passes only if the shared state has loaded this module beforehand.
        write("pebblewick.lua", "pebblewickModule = 'loaded'\n");
        write("first.lua", "fromFirst = 'first'\n");
        // Plain Lua source despite its extension. It fails unless first.lua has run earlier in the
        // same state.
        write("second.lub", "assert(fromFirst == 'first') assert(pebblewickModule == 'loaded') fromSecond = 2\n");
        write("functions.lua", "calls = 0\nfunction hit() calls = calls + 1 end\n");
        // Not a picture at all: it works as long as a texture is only registered and never loaded.
        // The upper-case extension checks that case is ignored.
        write("splash.PNG", "not decoded before it is loaded");
        write("notes.txt", "plain data");
        // Passes only if hit() from functions.lua was called exactly twice in the same state.
        write("reader.lua", "assert(calls == 2)\n");
        m_provider = new quarn::assets::providers::FileSystemProvider(m_directory.string());
        // The asset manager is shared by the whole process, so TearDown has to take the provider
        // out again, or later tests would still search this directory.
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_provider);
    }
    void TearDown() override
    {
        // Drops the globals set by this test's scripts, so the next test starts from a new state.
        LuaScriptResource::releaseSharedState();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_provider.get());
    }
    void write(const std::string& name, const std::string& content) { quarn::test::writeFile(m_directory / name, content); }

    std::filesystem::path m_directory;
    quarn::assets::AssetProviderRefPtr m_provider;
};

TEST_F(GameResourcesTest, FileResourcesByLowerCaseExtension)
{
    write("music.ogg", quarn::test::encodeOgg(quarn::test::sineFloat(300.0, 8000, 800), 1, 8000));
    LevelResourceProvider provider;
    const struct
    {
        const char* asset;
        // Checks by cast, since a dynamic_cast also accepts derived types. That is why the plain
        // text file must be an AssetResource and at the same time not a LuaScriptResource.
        std::function<bool(Resource*)> isExpected;
    } cases[] = {
        {"music.ogg", [](Resource* r) { return dynamic_cast<MusicResource*>(r) != nullptr; }},
        {"first.lua", [](Resource* r) { return dynamic_cast<LuaScriptResource*>(r) != nullptr; }},
        {"second.lub", [](Resource* r) { return dynamic_cast<LuaScriptResource*>(r) != nullptr; }},
        {"splash.PNG", [](Resource* r) { return dynamic_cast<quarn::graphics::Texture*>(r) != nullptr; }},
        {"notes.txt",
         [](Resource* r) { return dynamic_cast<AssetResource*>(r) && !dynamic_cast<LuaScriptResource*>(r); }},
    };
    for (const auto& entry : cases) {
        provider.registerFileResource(std::string("key.") + entry.asset, entry.asset);
        // The qualified call goes past LevelResourceProvider's own getResource, which would load
        // the resource on the spot. Only so can the checks below find it not loaded and its asset
        // still closed.
        Resource* resource = provider.DefaultResourceProvider::getResource(std::string("key.") + entry.asset);
        ASSERT_NE(resource, nullptr) << entry.asset;
        EXPECT_TRUE(entry.isExpected(resource)) << entry.asset;
        EXPECT_FALSE(resource->isLoaded()) << entry.asset;
        ASSERT_NE(resource->getSourceAsset(), nullptr) << entry.asset;
        EXPECT_FALSE(resource->getSourceAsset()->isOpen()) << entry.asset;
    }
}

TEST_F(GameResourcesTest, AMissingAssetThrowsAndLogsTheProviders)
{
    // Has to exist before the call that logs, or the message is not captured.
    quarn::test::LogCapture log;
    LevelResourceProvider provider;
    // The failure comes when the resource is registered, not when it is first asked for. Nothing
    // is left behind under the key, so the count stays 0.
    EXPECT_THROW(provider.registerFileResource("key", "missing.png"), quarn::io::FileNotFoundException);
    EXPECT_TRUE(log.contains("missing.png")) << log.text();
    EXPECT_TRUE(log.contains(m_directory.string())) << log.text();
    EXPECT_EQ(provider.getResourceCount(), 0u);
}

TEST_F(GameResourcesTest, ObjectResourcesWrapAnythingButResources)
{
    LevelResourceProvider provider;
    // A texture is itself a resource, so it is stored as it is and the same pointer comes back.
    quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
    provider.registerObjectResource("texture", texture.get());
    EXPECT_EQ(provider.DefaultResourceProvider::getResource("texture"), texture.get());

    quarn::core::RefPtr<CountingMaterial> material(new CountingMaterial());
    // A material is not a resource, so it is wrapped in an ObjectResource that counts as loaded
    // from the start and gives the material back as its data.
    provider.registerObjectResource("material", material.get());
    Resource* wrapped = provider.getResource("material");
    ASSERT_NE(dynamic_cast<ObjectResource*>(wrapped), nullptr);
    EXPECT_TRUE(wrapped->isLoaded());
    EXPECT_EQ(wrapped->data(), material.get());
    // Preparing builds the shader of a dirty material and leaves it clean, so the second call
    // finds nothing to do and the count stays at 1.
    wrapped->prepare();
    EXPECT_EQ(material->builds, 1);
    EXPECT_FALSE(material->isDirty());
    wrapped->prepare();
    EXPECT_EQ(material->builds, 1);
}

TEST_F(GameResourcesTest, PreparingASceneBuildsTheShadersOfDirtyMaterials)
{
    quarn::core::RefPtr<CountingMaterial> visualMaterial(new CountingMaterial());
    quarn::core::RefPtr<CountingMaterial> subMeshMaterial(new CountingMaterial());
    quarn::core::RefPtr<CountingMaterial> clean(new CountingMaterial());
    // Asking for the shader builds it, so this material starts with one build. If the count is
    // still 1 at the end, preparing the scene skipped it.
    clean->shader();
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    // The three materials sit in two kinds of place, on the mesh itself and on its submeshes, and
    // the mesh hangs below a node in the scene. Preparing has to walk down to all of them.
    mesh->setMaterial(visualMaterial.get());
    mesh->addSubMesh(new quarn::objects::SubMesh(nullptr, subMeshMaterial.get()));
    mesh->addSubMesh(new quarn::objects::SubMesh(nullptr, clean.get()));
    quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene());
    scene->addChild(new quarn::objects::Node(mesh.get()));

    AssetResourceRefPtr resource(new AssetResource());
    // The scene is set as data directly, so no asset has to be opened or loaded before preparing.
    resource->setData(scene.get(), 0);
    resource->prepare();
    EXPECT_EQ(visualMaterial->builds, 1);
    EXPECT_EQ(subMeshMaterial->builds, 1);
    EXPECT_EQ(clean->builds, 1);
    EXPECT_FALSE(visualMaterial->isDirty() || subMeshMaterial->isDirty());
}

TEST_F(GameResourcesTest, ProvidersLoadLateResourcesEachTheirWay)
{
    // What each kind does with a resource that was added but not loaded. The level provider warns,
    // loads and prepares on request; the testing and lazy ones load without a warning and don't
    // prepare; the baking one loads as soon as the resource is added, so the later request has
    // nothing to warn about.
    const struct
    {
        const char* name;
        std::function<LevelResourceProvider*()> make;
        bool warns;
        int prepares;
        bool loadsWhenAdded;
    } cases[] = {
        {"level", [] { return new LevelResourceProvider(); }, true, 1, false},
        {"testing", [] { return new TestingResourceProvider(); }, false, 0, false},
        {"lazy", [] { return new LazyLoadingResourceProvider(); }, false, 0, false},
        {"baking", [] { return new BakingResourceProvider(); }, false, 1, true},
    };
    for (const auto& entry : cases) {
        quarn::test::LogCapture log;
        std::unique_ptr<LevelResourceProvider> provider(entry.make());
        quarn::core::RefPtr<CountingResource> resource(new CountingResource());
        // The contents don't matter, as the counting resource never reads them, but loading needs
        // a source asset that can be opened.
        resource->setSourceAsset(LevelResourceProvider::openAsset("notes.txt").get());
        provider->addResource("notes", resource.get());
        EXPECT_EQ(resource->loads, entry.loadsWhenAdded ? 1 : 0) << entry.name;

        EXPECT_EQ(provider->getResource("notes"), resource.get()) << entry.name;
        EXPECT_TRUE(resource->isLoaded()) << entry.name;
        // Still 1 for the baking provider too: its load came from addResource, and getResource
        // must not add another.
        EXPECT_EQ(resource->loads, 1) << entry.name;
        EXPECT_EQ(resource->prepares, entry.prepares) << entry.name;
        EXPECT_EQ(log.contains("Resource 'notes' was not preloaded!"), entry.warns) << entry.name;
        // Loaded resources are handed out as they are.
        provider->getResource("notes");
        EXPECT_EQ(resource->loads, 1) << entry.name;
    }
}

TEST_F(GameResourcesTest, AScreenShownWhileLevelsLoadLoadsItsPicturesAtOnceWithoutTheLateWarning)
{
    // No column for warnings here: the level provider, which warns in getResource, must keep quiet
    // on this path while it still loads and prepares.
    const struct
    {
        const char* name;
        std::function<LevelResourceProvider*()> make;
        int prepares;
    } cases[] = {
        {"level", [] { return new LevelResourceProvider(); }, 1},
        {"testing", [] { return new TestingResourceProvider(); }, 0},
        {"lazy", [] { return new LazyLoadingResourceProvider(); }, 0},
    };
    for (const auto& entry : cases) {
        quarn::test::LogCapture log;
        std::unique_ptr<LevelResourceProvider> provider(entry.make());
        quarn::core::RefPtr<CountingResource> resource(new CountingResource());
        resource->setSourceAsset(LevelResourceProvider::openAsset("notes.txt").get());
        provider->addResource("notes", resource.get());
        // Found through the resource manager, as the screens look.
        quarn::assets::ResourceManager::instance().registerProvider(provider.get());
        // The static lookup searches the providers registered with the resource manager, which is
        // why this one was registered. An unknown name gives null and does not throw.
        EXPECT_EQ(LevelResourceProvider::resourceShownNow("notes"), resource.get()) << entry.name;
        EXPECT_EQ(LevelResourceProvider::resourceShownNow("missing"), nullptr) << entry.name;
        // Must come before the end of the loop body, where the unique_ptr deletes the provider and
        // the manager would be left with a dangling pointer.
        quarn::assets::ResourceManager::instance().unregisterProvider(provider.get());
        EXPECT_EQ(resource->loads, 1) << entry.name;
        EXPECT_EQ(resource->prepares, entry.prepares) << entry.name;
        EXPECT_FALSE(log.contains("was not preloaded")) << entry.name;
        // The member function on the same provider. The resource is loaded by now, so it is handed
        // out without a second load.
        provider->getResourceShownNow("notes");
        EXPECT_EQ(resource->loads, 1) << entry.name << ": loaded once";
    }
}

TEST_F(GameResourcesTest, ScriptsShareOneStateWithTheGameModule)
{
    LevelResourceProvider provider;
    provider.registerFileResource("first", "first.lua");
    provider.registerFileResource("second", "second.lub");
    auto* first = dynamic_cast<LuaScriptResource*>(provider.getResource("first"));
    auto* second = dynamic_cast<LuaScriptResource*>(provider.getResource("second"));
    ASSERT_TRUE(first && second && first->luaScript() && second->luaScript());
    // The same state behind both scripts is what lets second.lub see the global set by first.lua.
    // The order of the two runs below matters for the same reason.
    EXPECT_EQ(first->luaScript()->getState(), second->luaScript()->getState());
    first->luaScript()->run();
    EXPECT_NO_THROW(second->luaScript()->run());

    // After the state is released the next script starts from a fresh one.
    LuaScriptResource::releaseSharedState();
    LuaScriptResource again;
    again.loadFromAsset(LevelResourceProvider::openAsset("second.lub").get());
    EXPECT_NE(again.luaScript()->getState(), first->luaScript()->getState());
    // first.lua has not run in the fresh state, so fromFirst is nil there and the first assert in
    // second.lub fails. The Lua error arrives as an exception.
    EXPECT_THROW(again.luaScript()->run(), quarn::core::Exception);
}

TEST_F(GameResourcesTest, FunctionResourcesCallOnlyWrappedFunctionsTheScriptDefines)
{
    quarn::core::RefPtr<LuaFunctionResource> functions(new LuaFunctionResource("functions.lua"));
    // The names are wrapped before reload brings in the script. "absent" has no definition there,
    // which is no error, neither now nor when it is called.
    functions->wrapFunction("hit");
    functions->wrapFunction("absent");
    functions->reload();
    functions->callFunction("hit");
    functions->callFunction("hit");
    functions->callFunction("absent");
    // Never wrapped, so the call does nothing. Of the four calls only the two to "hit" count, and
    // reader.lua asserts just that number.
    functions->callFunction("neverWrapped");
    LuaScriptResource reader;
    reader.loadFromAsset(LevelResourceProvider::openAsset("reader.lua").get());
    EXPECT_NO_THROW(reader.luaScript()->run());
}

TEST_F(GameResourcesTest, ARequiredFunctionIsTheOneItsOwnScriptDefined)
{
    // Both scripts define the global "init" in the one shared state: each
    // resource must hand out its own, not whichever ran last.
    write("first_init.lua", "function init() chosen = 'first' end\n");
    write("second_init.lua", "function init() chosen = 'second' end\n");
    write("check.lua", "assert(chosen == 'first')\n");
    quarn::core::RefPtr<LuaFunctionResource> first(new LuaFunctionResource("first_init.lua"));
    quarn::core::RefPtr<LuaFunctionResource> second(new LuaFunctionResource("second_init.lua"));
    // No reload is needed first: requireFunction brings in the script by itself. "second" then
    // redefines the global "init", so this wrapper has to hold on to the function itself and not
    // look it up by name when called.
    const quarn::lua::LuaFunctionWrapper* firstInit = first->requireFunction("init");
    ASSERT_NE(firstInit, nullptr);
    ASSERT_NE(second->requireFunction("init"), nullptr);
    EXPECT_EQ(first->requireFunction("init"), firstInit) << "wrapped once";
    // Called after both scripts have run. It must still set chosen to 'first', which check.lua
    // asserts in the same state.
    firstInit->call(nullptr, 0);
    LuaScriptResource reader;
    reader.loadFromAsset(LevelResourceProvider::openAsset("check.lua").get());
    EXPECT_NO_THROW(reader.luaScript()->run());
    EXPECT_EQ(first->requireFunction("absent"), nullptr);
}

TEST_F(GameResourcesTest, LongMusicStreamsFromItsOpenAssetAndShortMusicIsBuffered)
{
    auto* device = new RecordingAudioDevice();
    quarn::audio::AudioDevice::setInstance(device);
    // 8000 samples a second for 45 seconds, against 10 seconds for the short piece. The limit
    // between streaming and buffering lies somewhere between the two.
    write("long.ogg", quarn::test::encodeOgg(quarn::test::sineFloat(200.0, 8000, 8000 * 45), 1, 8000, 0.0f));
    write("short.ogg", quarn::test::encodeOgg(quarn::test::sineFloat(200.0, 8000, 8000 * 10), 1, 8000, 0.0f));
    LevelResourceProvider provider;
    provider.registerFileResource("long", "long.ogg");
    provider.registerFileResource("short", "short.ogg");
    for (const char* key : {"long", "short"}) {
        Resource* resource = provider.getResource(key);
        auto* sound = dynamic_cast<quarn::audio::Sound*>(resource->data());
        ASSERT_NE(sound, nullptr) << key;
        // Asked before the lookup below, because operator[] on the map would insert false for an
        // unknown stream, and the short piece would then pass without any channel having been
        // prepared.
        ASSERT_TRUE(device->streamed.count(sound->getSourceStream())) << key;
        const bool isLong = std::string(key) == "long";
        EXPECT_EQ(device->streamed[sound->getSourceStream()], isLong) << key;
        EXPECT_TRUE(sound->getSourceStream()->isOpen()) << key;
        EXPECT_GT(resource->size(), 0u) << key;
    }
    // Drops the provider's sounds while the recording device is still the current one; only then
    // is the device taken out.
    provider.clear();
    quarn::audio::AudioDevice::setInstance(nullptr);
}

} // namespace
