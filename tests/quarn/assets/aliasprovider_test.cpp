/*
 * Checks how an alias provider rewrites requested names before real files answer them. The fixture
 * registers the provider with the manager, so a request passes through the aliases and then
 * reaches files written below the test's root. Successful redirects are judged by the path of the
 * asset that pathOf finally opens, while refusal turns the exception for a rejected alias into
 * text that can be compared. Direct calls on the provider separate its own answers from what the
 * manager finds in other ways.
 */
#include <gtest/gtest.h>

#include "quarn/assets/providers/aliasprovider.h"
#include "quarn/core/exception.h"
#include "tests/quarn/assets/managerfixture.h"

namespace quarn::assets::test {

namespace {

using providers::AliasProvider;
using providers::AliasProviderRefPtr;

// Aliases in front of the files below the test's root.
class AliasProviderTest : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        manager().registerProvider(m_aliases);
    }

    std::string pathOf(const std::string& name)
    {
        AssetRefPtr asset = manager().openAsset(name);
        // A failed lookup becomes "(none)", so it shows up as a text mismatch instead of
        // dereferencing a null asset.
        return asset ? asset->getDescription().getPath() : std::string("(none)");
    }

    static std::string refusal(AliasProvider& provider, const std::string& alias, const std::string& target)
    {
        try {
            provider.addAlias(alias, target);
        } catch (const quarn::core::Exception& e) {
            return e.getMessage();
        }
        // Reached only when addAlias did not throw.
        return "(accepted)";
    }

    AliasProviderRefPtr m_aliases{new AliasProvider};
};

} // namespace

TEST_F(AliasProviderTest, RedirectsNamesDirectoriesAndExtensions)
{
    write("images/logo.tga", "logo");
    write("tex/a.png", "a");
    // This file exists, but its directory name is aliased to tex, which has no b.png. The direct
    // lookup further down relies on that.
    write("textures/b.png", "b");
    write("ship.dds", "ship");
    write("c.txt", "c");
    m_aliases->addAlias("logo", "images/logo.tga");
    // A directory alias replaces the leading part of a name: textures/a.png becomes tex/a.png.
    m_aliases->addAlias("textures", "tex");
    m_aliases->addAlias("png", "dds");
    m_aliases->addAlias("first", "second");
    // Continues the alias above, so a request for first takes two steps: first to second, then
    // second to c.txt.
    m_aliases->addAlias("second", "c.txt");

    EXPECT_EQ(path("images/logo.tga"), pathOf("logo"));
    EXPECT_EQ(path("tex/a.png"), pathOf("textures/a.png"));
    EXPECT_EQ(path("ship.dds"), pathOf("ship.png"));
    EXPECT_EQ(path("ship.dds"), pathOf("ship.PNG")) << "extensions compare lower-cased";
    EXPECT_EQ(path("c.txt"), pathOf("first")) << "chains are followed";

    // The provider itself does not fall back to the name it redirected.
    EXPECT_FALSE(m_aliases->findAsset("textures/b.png", true));
    // Extension aliases apply only to names without a directory.
    EXPECT_FALSE(m_aliases->findAsset("tex/ship.png", true));
    EXPECT_FALSE(m_aliases->findAsset("unknown", true));
}

TEST_F(AliasProviderTest, RefusesInvalidAndCyclicAliases)
{
    AliasProvider& aliases = *m_aliases;
    EXPECT_EQ("Invalid alias!", refusal(aliases, "", "x"));
    EXPECT_EQ("Alias must differ from name!", refusal(aliases, "x", "x"));
    aliases.addAlias("x", "one");
    // Adding an existing alias again replaces its target; it is neither refused nor kept beside
    // the old one.
    aliases.addAlias("x", "two");
    EXPECT_EQ("two", aliases.getAliases().at("x"));

    struct Case
    {
        const char* existingAlias;
        const char* existingTarget;
        const char* alias;
        const char* target;
    };
    // In each row the first pair is accepted and the second one closes the loop. In the last row
    // x.png turns into x.tga, then x.tga.png, then x.tga.tga, and so on.
    const Case cycles[] = {
        {"png", "dds", "dds", "png"},     // two extensions onto each other
        {"a", "b", "b", "a"},             // two names
        {"dir", "other", "other", "dir"}, // two directories
        {"tga", "tga.png", "png", "tga"}, // an extension that grows without end
    };
    for (const Case& cycle : cycles) {
        // A new provider per row keeps the aliases of earlier rows out of the cycle check and out
        // of the count of one.
        AliasProvider provider;
        provider.addAlias(cycle.existingAlias, cycle.existingTarget);
        EXPECT_EQ(std::string("Alias '") + cycle.alias + "' of '" + cycle.target + "' leads back to itself!",
                  refusal(provider, cycle.alias, cycle.target))
            << cycle.alias;
        // The refused alias left nothing behind.
        EXPECT_EQ(1u, provider.getAliases().size());
    }
    AliasProvider growing;
    // One alias can be endless by itself: the name it produces ends in png again. Only the refusal
    // is checked here, not its wording.
    EXPECT_NE("(accepted)", refusal(growing, "png", "x.png"));
    EXPECT_TRUE(growing.getAliases().empty());

    aliases.removeAlias("x");
    // Removing an alias that was never added must pass without an exception.
    aliases.removeAlias("absent");
    EXPECT_TRUE(aliases.getAliases().empty());
}

TEST_F(AliasProviderTest, GivesUpChainsSpreadOverSeveralProviders)
{
    // Each provider alone has no cycle; together they redirect without end.
    AliasProviderRefPtr other(new AliasProvider);
    // Each half of the loop sits in its own provider, so addAlias accepts both. The endless
    // redirect shows only during the lookup, which has to stop by depth, return no asset and log
    // it.
    m_aliases->addAlias("a", "b");
    other->addAlias("b", "a");
    manager().registerProvider(other);
    EXPECT_FALSE(manager().openAsset("a"));
    EXPECT_TRUE(logged("too deep, given up!"));
}

TEST_F(AliasProviderTest, NeverOpensOrClosesAssets)
{
    write("real.txt", "r");
    AssetRefPtr asset = manager().openAsset("real.txt");
    ASSERT_TRUE(asset);
    try {
        m_aliases->openAsset(*asset, std::ios::in);
        // FAIL leaves the test at once, so a call that wrongly succeeds is reported here and the
        // later checks do not run.
        FAIL() << "opened";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ("Attempt to open asset 'real.txt' with an alias provider!", e.getMessage());
    }
    try {
        m_aliases->closeAsset(*asset);
        FAIL() << "closed";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ("Attempt to close asset 'real.txt' with an alias provider!", e.getMessage());
    }
    EXPECT_EQ("AliasProvider", m_aliases->name());
}

} // namespace quarn::assets::test
