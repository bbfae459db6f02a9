/*
 * Puts resources through loading, unloading, restoring and reloading, and checks what each step
 * leaves in the state, the serial and the source asset. Files are strings kept by the fixture and
 * offered through an in-memory provider. The counters of TextResource and Script tell whether a
 * hook really ran, which a state alone cannot show. Default resources go through the registered
 * test loaders instead, so there the file extension picks the reader.
 */
#include <gtest/gtest.h>

#include <list>

#include "quarn/assets/defaultresource.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/io/binaryioexception.h"
#include "tests/quarn/assets/managerfixture.h"
#include "tests/quarn/assets/testloaders.h"
#include "tests/quarn/assets/testresource.h"

namespace quarn::assets::test {

namespace {

using providers::VirtualAssetProvider;
using providers::VirtualAssetProviderRefPtr;

// In-memory files, registered with the manager.
class ResourceTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        registerTestLoaders();
        manager().registerProvider(m_memory);
    }

    void add(const std::string& name, const std::string& content)
    {
        // The provider is given a pointer into the list element, not into the argument. A
        // std::list never moves its elements, so later calls leave earlier pointers valid; a
        // vector could relocate the strings as it grows.
        m_contents.push_back(content);
        const std::string& kept = m_contents.back();
        m_memory->addBuffer(name, kept.data(), static_cast<std::uint32_t>(kept.size()));
    }

    AssetRefPtr asset(const std::string& name) { return m_memory->findAsset(name, true); }

    VirtualAssetProviderRefPtr m_memory{new VirtualAssetProvider};
    std::list<std::string> m_contents;
};

} // namespace

TEST_F(ResourceTest, EveryChangeOfStateTakesAFreshSerial)
{
    // The counter is shared by all resources, so the test compares with its value at the start and
    // not with a fixed number.
    const std::int32_t before = Resource::getSerialCounter();
    TextResourceRefPtr resource(new TextResource(true));
    EXPECT_EQ(before + 1, resource->getSerial());
    EXPECT_EQ(Resource::STATE_NEVER_LOADED, resource->getState());
    EXPECT_TRUE(resource->isReleasable());

    // Nothing happens out of order, not even a new serial.
    resource->unload();
    resource->restore();
    resource->ensureLoaded();
    EXPECT_EQ(before + 1, resource->getSerial());
    EXPECT_EQ(0, resource->unloads + resource->restores + resource->loads);

    add("a.txt", "alpha");
    resource->loadFromAsset(asset("a.txt").get());
    EXPECT_EQ(Resource::STATE_LOADED, resource->getState());
    EXPECT_EQ("alpha", resource->text);
    EXPECT_EQ("a.txt", resource->toString());
    EXPECT_FALSE(resource->getSourceAsset()->isOpen()) << "closed after loading";
    const std::int32_t loaded = resource->getSerial();
    // The second unload finds the resource already unloaded and does nothing. With a serial of 5
    // after loading, the unload gives 6, the repeat leaves 6 and the restore gives 7, hence loaded
    // + 2.
    resource->unload();
    resource->unload();
    EXPECT_EQ(Resource::STATE_UNLOADED, resource->getState());
    resource->restore();
    EXPECT_EQ(loaded + 2, resource->getSerial());
    EXPECT_EQ(1, resource->unloads);
    EXPECT_EQ(1, resource->restores);

    TextResourceRefPtr newer(new TextResource);
    EXPECT_TRUE(Resource::isNewer(newer.get(), resource.get()));
    EXPECT_FALSE(Resource::isNewer(resource.get(), newer.get()));

    // A copy shares the source but starts over; assignment copies the state.
    TextResource copy(*resource);
    EXPECT_EQ(Resource::STATE_NEVER_LOADED, copy.getState());
    EXPECT_EQ(resource->getSourceAsset(), copy.getSourceAsset());
    TextResource assigned;
    // The state comes across, but the releasable flag does not: the source was built with true,
    // while the target keeps the false of its own constructor.
    assigned = *resource;
    EXPECT_EQ(Resource::STATE_LOADED, assigned.getState());
    EXPECT_FALSE(assigned.isReleasable());
}

TEST_F(ResourceTest, AFailedLoadDropsTheSourceAndKeepsTheState)
{
    add("bad.txt", "fail");
    TextResourceRefPtr resource(new TextResource);
    const std::int32_t serial = resource->getSerial();
    // The count covers every open asset, so only a comparison with the earlier value shows that
    // the failed load left none open.
    const int openBefore = Asset::getOpenAssetCount();
    AssetRefPtr bad = asset("bad.txt");
    EXPECT_THROW(resource->loadFromAsset(bad.get()), quarn::core::Exception);
    EXPECT_FALSE(bad->isOpen());
    EXPECT_EQ(openBefore, Asset::getOpenAssetCount());
    EXPECT_EQ(nullptr, resource->getSourceAsset());
    EXPECT_EQ(Resource::STATE_NEVER_LOADED, resource->getState());
    EXPECT_EQ(serial, resource->getSerial());

    try {
        resource->loadFile("missing.txt");
        FAIL() << "loaded";
    } catch (const quarn::io::FileNotFoundException& e) {
        EXPECT_EQ("missing.txt", e.getFileName());
    }

    // With the source dropped there is nothing to read from. The reload reports this in the log
    // and does not throw.
    resource->reload();
    EXPECT_TRUE(logged("Reloading impossible ()"));
}

TEST_F(ResourceTest, LoadsFilesAndReloadsFromTheirSource)
{
    add("b.txt", "beta");
    TextResourceRefPtr resource(new TextResource);
    resource->loadFile("b.txt");
    EXPECT_EQ("beta", resource->text);
    EXPECT_EQ("b.txt", resource->getSourcePath());
    // The source kept by loadFile is enough to run the load again, which takes the counter from 1
    // to 2.
    resource->reload();
    EXPECT_EQ(2, resource->loads);
    EXPECT_TRUE(logged("Reloading b.txt"));
}

TEST_F(ResourceTest, CodeKeepsItsLastGoodTextAndNamesItsOrigin)
{
    add("main.lua", "print()");
    add("broken.lua", "error");
    ScriptRefPtr script(new Script);
    EXPECT_EQ("CodeResource", script->toString());
    script->loadFile("main.lua");
    EXPECT_EQ("print()", script->getCode());
    EXPECT_EQ("print()", script->compiled);
    EXPECT_EQ("main.lua", script->origin);
    EXPECT_EQ(7u, script->size());
    EXPECT_EQ(1, script->successes);

    const std::int32_t serial = script->getSerial();
    // Script throws before it stores anything, and the resource keeps its earlier code as well.
    // The failure still reaches endLoadCode, while the serial stays because the state did not
    // change.
    EXPECT_THROW(script->loadFile("broken.lua"), quarn::core::Exception);
    EXPECT_EQ("print()", script->getCode());
    EXPECT_EQ(1, script->failures);
    EXPECT_EQ(serial, script->getSerial());

    // A null origin reaches the script as an empty string, replacing the file name of the earlier
    // load.
    script->loadString("x = 1", nullptr);
    EXPECT_EQ("", script->origin);
    EXPECT_EQ("x = 1", script->getCode());
}

TEST_F(ResourceTest, CodeRefusesSizesTheStreamDoesNotDeliver)
{
    add("short.lua", "abc");
    AssetRefPtr promised = asset("short.lua");
    // The description promises more than the block holds.
    promised->getDescription().setFilesize(10);
    ScriptRefPtr script(new Script);
    try {
        script->loadFromAsset(promised.get());
        FAIL() << "loaded";
    } catch (const quarn::io::FileReadException& e) {
        EXPECT_EQ("short.lua", e.getFileName());
    }
    EXPECT_EQ(0, script->begins) << "nothing handed over";

    // A size beyond the cap is refused before anything is allocated.
    promised = asset("short.lua");
    // One above the cap is already too much. This is a ContentException, unlike the short read
    // above, because the size itself is refused.
    promised->getDescription().setFilesize(CodeResource::MAX_CODE_SIZE + 1);
    EXPECT_THROW(script->loadFromAsset(promised.get()), quarn::io::ContentException);

    // An empty file is an empty text.
    add("empty.lua", "");
    script->loadFile("empty.lua");
    EXPECT_EQ("", script->getCode());
    EXPECT_TRUE(script->isLoaded());
}

TEST_F(ResourceTest, DefaultResourcesHoldWhatTheLoadersMade)
{
    add("note.raw", "raw bytes");
    DefaultResourceRefPtr resource(new DefaultResource);
    resource->loadFile("note.raw");
    // RawLoader claims "raw" and wraps the content in a Text, so the cast also proves which kind
    // of object was made. The size of 9 is the length the loader passed to setData.
    Text* text = dynamic_cast<Text*>(resource->data());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("raw bytes", text->value);
    EXPECT_EQ(9u, resource->size());

    resource->unload();
    EXPECT_EQ(nullptr, resource->data());
    // Unloading gives up the data but not the recorded size; restoring makes the data available
    // again.
    EXPECT_EQ(9u, resource->size());
    resource->restore();
    ASSERT_NE(nullptr, dynamic_cast<Text*>(resource->data()));

    // Loaders refuse empty files by name.
    add("empty.raw", "");
    try {
        // RawLoader itself would accept empty content, so the refusal comes from the loading code
        // around it.
        ResourceLoader::loadResourceFromFile("empty.raw");
        FAIL() << "loaded";
    } catch (const quarn::io::ContentException& e) {
        EXPECT_EQ("Empty file! (in 'empty.raw')", e.getMessage());
    }
}

} // namespace quarn::assets::test
