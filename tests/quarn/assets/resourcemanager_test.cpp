/*
 * Exercises the process-wide resource manager: lookup across providers, registration by name,
 * stepwise loading and reloading of changed files. Resources are read from real files under the
 * fixture's root through a file system provider, then registered with resource providers under
 * names of their own. Since the manager outlives each test, the fixture empties it before and
 * after, and deletes the providers it finds there. A test that unregisters a provider must
 * therefore delete it itself.
 */
#include <gtest/gtest.h>

#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "tests/quarn/assets/managerfixture.h"
#include "tests/quarn/assets/testresource.h"

namespace quarn::assets::test {

namespace {

using providers::DefaultResourceProvider;

// The process-wide resource manager, emptied around each test; the providers
// belong to the test.
class ResourceManagerTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        forget();
    }
    // Runs in the reverse order of SetUp, so the resource providers are gone before the base
    // fixture takes down what it set up.
    void TearDown() override
    {
        forget();
        ManagerFixture::TearDown();
    }

    static ResourceManager& resources() { return ResourceManager::instance(); }

    static void forget()
    {
        // The pointers are gathered first, because the manager no longer lists them once it has
        // forgotten them. Each is noted once, so that a provider registered twice is not deleted
        // twice.
        std::vector<ResourceProvider*> made;
        for (ResourceProvider* provider : resources().getProviders())
            if (std::find(made.begin(), made.end(), provider) == made.end())
                made.push_back(provider);
        ResourceManager::forgetProviders();
        for (ResourceProvider* provider : made)
            delete provider;
    }

    // The resource comes back loaded, with its source asset set and its load counter at 1.
    TextResourceRefPtr loadedFrom(const std::string& name)
    {
        TextResourceRefPtr resource(new TextResource);
        resource->loadFile(name);
        return resource;
    }
};

} // namespace

TEST_F(ResourceManagerTest, SearchesTheProvidersLastToFirst)
{
    auto* a = new DefaultResourceProvider;
    auto* b = new DefaultResourceProvider;
    resources().registerProvider(a);
    resources().registerProvider(b);
    // A null provider is ignored; the searches below would otherwise meet it first, as the last
    // one registered.
    resources().registerProvider(nullptr);
    TextResourceRefPtr first(new TextResource);
    TextResourceRefPtr second(new TextResource);
    a->registerResource("x", first.get());
    b->registerResource("x", second.get());
    a->registerResource("only-a", first.get());

    // Both providers know "x", and b was registered later, so its resource wins. "only-a" is
    // missing from b and is found by going on to a.
    EXPECT_EQ(second.get(), resources().getResource("x"));
    EXPECT_EQ(first.get(), resources().getResource("only-a"));
    EXPECT_EQ(nullptr, resources().getResource("X")) << "names match exactly";
    // TextResource returns itself as its data, so the same pointer is expected from both calls.
    EXPECT_EQ(second.get(), resources().getData("x"));
    EXPECT_EQ(nullptr, resources().getData("none"));

    // A resource held by two providers is listed once.
    b->registerResource("y", first.get());
    std::vector<Resource*> all;
    // The two providers hold four entries, "x" and "only-a" in a, "x" and "y" in b, but only two
    // different resources stand behind them.
    resources().getAllResources(all);
    EXPECT_EQ(2u, all.size());
    std::vector<quarn::core::RefCounted*> data;
    resources().getAllData(data);
    EXPECT_EQ(2u, data.size());

    // Unregistering leaves the provider alive, so the test deletes it; forget() no longer sees it.
    // The entry of a that b had hidden is found again.
    resources().unregisterProvider(b);
    EXPECT_EQ(first.get(), resources().getResource("x"));
    delete b;
}

TEST_F(ResourceManagerTest, RegisteringMakesOneDefaultProviderAndKeepsTheFirstOfAName)
{
    write("rock.png", "rock");
    manager().registerProvider(new providers::FileSystemProvider(root()));
    TextResourceRefPtr texture = loadedFrom("rock.png");
    TextResourceRefPtr other(new TextResource);

    // An empty name and a null resource are both turned away before the default provider is made,
    // which is why the list is still empty.
    resources().registerResource("", texture.get());
    resources().registerResource("rock", nullptr);
    EXPECT_TRUE(resources().getProviders().empty());
    resources().registerResource("rock", texture.get());
    // The name keeps leading to the first resource, yet the second one is held too: the count
    // below is 2, and 1 is left after the first has been removed.
    resources().registerResource("rock", other.get());
    ASSERT_EQ(1u, resources().getProviders().size());
    EXPECT_TRUE(logged("Registering default resource provider"));

    // Found by its name, its asset's name and its asset's path.
    EXPECT_EQ(texture.get(), resources().getResource("rock"));
    EXPECT_EQ(texture.get(), resources().getResource("rock.png"));
    EXPECT_EQ(texture.get(), resources().getResource(path("rock.png")));
    EXPECT_EQ(2u, resources().getProviders().front()->getResourceCount());

    EXPECT_EQ(texture.get(), resources().getResourceAs<TextResource>("rock"));
    // The name is found but the resource is of another class, so the answer is null, just as for
    // an unknown name.
    EXPECT_EQ(nullptr, resources().getResourceAs<Script>("rock")) << "another class";
    EXPECT_EQ(nullptr, resources().getResourceAs<TextResource>("none"));

    ResourceProvider* provider = resources().getProviders().front();
    // Removing the resource also ends the lookup by its asset's name. A second removal finds
    // nothing and says so.
    EXPECT_TRUE(provider->removeResource(texture.get()));
    EXPECT_EQ(nullptr, resources().getResource("rock.png"));
    EXPECT_EQ(1u, provider->getResourceCount());
    EXPECT_FALSE(provider->removeResource(texture.get()));
}

TEST_F(ResourceManagerTest, LoadStepPassesOverASourcelessResourceAndLetsALoadErrorThrough)
{
    write("good.txt", "good");
    write("bad.txt", "fail");
    manager().registerProvider(new providers::FileSystemProvider(root()));
    auto* provider = new DefaultResourceProvider;
    resources().registerProvider(provider);

    // Loaded once and unloaded, so that the step loads again from the file.
    TextResourceRefPtr good = loadedFrom("good.txt");
    good->unload();
    TextResourceRefPtr orphan(new TextResource);
    TextResourceRefPtr broken(new TextResource);
    // Gives the resource a source without loading it. The asset comes back open, so it is closed
    // again and the step has to open it itself.
    broken->setSourceAsset(manager().openAsset("bad.txt").get());
    broken->getSourceAsset()->close();
    provider->registerResource("good", good.get());
    provider->registerResource("orphan", orphan.get());
    provider->registerResource("broken", broken.get());

    // The result is the number still waiting. Three resources are registered, so the calls give 2,
    // then 1, then an exception, then 0 and 0.
    EXPECT_EQ(2u, provider->loadStep());
    EXPECT_TRUE(good->isLoaded());
    // An unloaded resource comes back through restore, and prepare follows once it is loaded.
    EXPECT_EQ(1, good->restores);
    EXPECT_EQ(1, good->prepares);
    // Without a source it cannot be loaded: reported and passed over.
    EXPECT_EQ(1u, provider->loadStep());
    EXPECT_TRUE(logged("Resource '' cannot be loaded: it has no source"));
    // Its load throws: the caller hears of it and the resource stays not loaded.
    EXPECT_THROW(provider->loadStep(), quarn::core::Exception);
    EXPECT_FALSE(broken->isLoaded());
    EXPECT_EQ(0, broken->prepares);
    EXPECT_FALSE(logged("Loading resource"));
    // The failed load left it without a source, so the next step passes over it.
    EXPECT_EQ(0u, provider->loadStep());
    EXPECT_EQ(0u, provider->loadStep());
    EXPECT_EQ(1, good->prepares) << "nothing loaded twice";

    // With a source again the resource is worth another try, and loadAll lets the same error
    // through.
    broken->setSourceAsset(manager().openAsset("bad.txt").get());
    broken->getSourceAsset()->close();
    EXPECT_THROW(provider->loadAll(), quarn::core::Exception);
}

TEST_F(ResourceManagerTest, ReloadsResourcesWhoseFilesChanged)
{
    write("level.txt", "one");
    write("still.txt", "same");
    // Fixed times make the change certain; two writes in quick succession could otherwise carry
    // the same time.
    setTime("level.txt", 1000);
    setTime("still.txt", 1000);
    manager().registerProvider(new providers::FileSystemProvider(root()));
    TextResourceRefPtr level = loadedFrom("level.txt");
    TextResourceRefPtr still = loadedFrom("still.txt");
    resources().registerResource("level", level.get());
    resources().registerResource("still", still.get());

    write("level.txt", "two");
    // Writing has just given the file the current time, so the time is set again, to one later
    // than the 1000 noted at loading.
    setTime("level.txt", 2000);
    resources().reloadModified();
    EXPECT_EQ("two", level->text);
    EXPECT_EQ(2, level->loads);
    EXPECT_EQ(1, still->loads);
    EXPECT_TRUE(logged("Reloading level.txt"));

    // The description followed the file, so nothing is reloaded again.
    resources().reloadModified();
    EXPECT_EQ(2, level->loads);
}

} // namespace quarn::assets::test
