/*
 * Checks how a composite combines its members and how a directory provider maps names to files.
 * The composite asks its members in the order they were added, and that order also shows in error
 * messages, query results and dumps. Two stand-alone providers offer the same name for different
 * files, so the tests can tell which one answered. The directory tests use real files below the
 * fixture's root and read the log where a problem is reported as a warning and not thrown.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/assetquery.h"
#include "quarn/core/exception.h"
#include "quarn/assets/providers/assetprovidercomposite.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/providers/dummyassetprovider.h"
#include "tests/quarn/assets/assetfixture.h"

namespace quarn::assets::test {

namespace {

// A provider that counts its self-checks and serves one fixed name.
class NamedProvider : public providers::DummyAssetProvider
{
public:
    NamedProvider(std::string name, std::string file, std::string offered)
        : m_name(std::move(name)), m_file(std::move(file)), m_offered(std::move(offered))
    {
    }
    AssetRefPtr findAsset(const std::string& name, bool) override
    {
        // The name offered is independent of where the file lies: the base class is given the real
        // path, and the case flag is ignored.
        return name == m_offered ? DummyAssetProvider::findAsset(m_file, true) : nullptr;
    }
    std::string name() const override { return m_name; }
    // Counts instead of checking, so a test can see whether and how often addProvider() asked for
    // the check.
    void checkYourself() override { ++m_checks; }

    int m_checks = 0;

private:
    std::string m_name;
    std::string m_file;
    std::string m_offered;
};

using NamedProviderRefPtr = quarn::core::RefPtr<NamedProvider>;

class ProviderTest : public AssetFixture
{
protected:
    // Both providers offer "x.png", the overlap that the shadowing and uniqueness tests need. They
    // are made anew for each test, so the check counts start at zero.
    void SetUp() override
    {
        AssetFixture::SetUp();
        write("a/x.png", "aaaa");
        write("b/x.png", "bb");
        m_a = new NamedProvider("A", path("a/x.png"), "x.png");
        m_b = new NamedProvider("B", path("b/x.png"), "x.png");
    }

    NamedProviderRefPtr m_a;
    NamedProviderRefPtr m_b;
};

} // namespace

TEST_F(ProviderTest, EmptyCompositeHasNothing)
{
    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    AssetDescriptionList list;
    // Without members, lookups and creation give null and a query leaves the list as it was;
    // nothing is thrown.
    composite->query(MatchAllAssetQuery(), list);
    EXPECT_FALSE(composite->findAsset("x.png", false));
    EXPECT_FALSE(composite->createAsset(path("new.png")));
    EXPECT_TRUE(list.empty());
}

TEST_F(ProviderTest, EarlierMembersShadowLaterOnesUnlessNamesMustBeUnique)
{
    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    composite->addProvider(m_a);
    composite->addProvider(m_b);

    AssetRefPtr found = composite->findAsset("x.png", true);
    ASSERT_TRUE(found);
    // Both members could have answered; the asset's provider shows that the one added first did.
    EXPECT_EQ(m_a.get(), found->getProvider());

    // With the check on, the search may no longer stop at the first hit, because a later member
    // could offer the name too. The error names both in member order.
    composite->setUniqueNameCheckEnabled(true);
    try {
        composite->findAsset("x.png", true);
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ("More than one AssetProvider offers an asset with the name 'x.png'! Provided by A and B",
                  e.getMessage());
    }
    // A name that no member offers remains an ordinary miss with the check on.
    EXPECT_FALSE(composite->findAsset("y.png", true));
}

TEST_F(ProviderTest, AddingChecksFirstAndRefusesNullAndDuplicates)
{
    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    composite->addProvider(nullptr);
    composite->addProvider(m_a);
    composite->addProvider(m_a);
    // The second add of the same provider was checked again but not stored, so the self-check runs
    // before the test for duplicates. The null add had no effect.
    EXPECT_EQ(2, m_a->m_checks);
    EXPECT_EQ(1u, composite->getProviders().size());

    // A directory provider recognises itself and another one on the same path.
    DirectoryProviderRefPtr directory(new DirectoryProvider(path("a")));
    composite->addProvider(directory);
    composite->addProvider(directory);
    composite->addProvider(new DirectoryProvider(path("a")));
    composite->addProvider(new DirectoryProvider(path("b")));
    // Three remain out of six adds: m_a, one provider for directory a and one for directory b.
    EXPECT_EQ(3u, composite->getProviders().size());

    composite->removeProvider(directory.get());
    // Removing a provider that is no longer a member changes nothing, so three less one gives two.
    composite->removeProvider(directory.get());
    EXPECT_EQ(2u, composite->getProviders().size());
    composite->removeAllProviders();
    EXPECT_TRUE(composite->getProviders().empty());
}

TEST_F(ProviderTest, QueriesAccumulateInMemberOrder)
{
    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    // Directory b is added ahead of a on purpose: results sorted by path would come out the other
    // way round.
    composite->addProvider(new DirectoryProvider(path("b")));
    composite->addProvider(new DirectoryProvider(path("a")));
    AssetDescriptionList list;
    composite->query(MatchAllAssetQuery(), list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(path("b/x.png"), list[0]->getPath());
    EXPECT_EQ(path("a/x.png"), list[1]->getPath());
}

TEST_F(ProviderTest, CompositeRefusesToOpenCloseOrCheckAssets)
{
    AssetProviderCompositeRefPtr composite(new AssetProviderComposite);
    // The asset comes straight from a member. It is tied to the provider that found it, so the
    // composite throws when asked to open, close or check it.
    AssetRefPtr asset = m_a->findAsset("x.png", true);
    try {
        composite->openAsset(*asset, std::ios::in);
        FAIL();
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ("Attempt to open asset 'x.png' with a composite provider!", e.getMessage());
    }
    EXPECT_THROW(composite->closeAsset(*asset), quarn::core::Exception);
    EXPECT_THROW(composite->checkIfModified(*asset), quarn::core::Exception);
}

TEST_F(ProviderTest, DumpIndentsNestedMembers)
{
    AssetProviderCompositeRefPtr inner(new AssetProviderComposite);
    // Each level of nesting adds two spaces, to the nested composite's own header lines as well,
    // so B ends up with four. The name check belongs to each composite separately, hence 1 outside
    // and 0 inside.
    inner->addProvider(m_b);
    AssetProviderCompositeRefPtr outer(new AssetProviderComposite);
    outer->setUniqueNameCheckEnabled(true);
    outer->addProvider(m_a);
    outer->addProvider(inner);
    std::ostringstream out;
    outer->dump(out);
    EXPECT_EQ("AssetProviderComposite\n"
              "Unique name check: 1\n"
              "  A\n"
              "  AssetProviderComposite\n"
              "  Unique name check: 0\n"
              "    B\n",
              out.str());
}

TEST_F(ProviderTest, DirectoryProviderServesRelativeNamesOnly)
{
    write("a/sub/y.png");
    // This file exists beside directory a, so the refusals further down cannot be put down to a
    // missing file.
    write("secret.txt");
    DirectoryProviderRefPtr directory(new DirectoryProvider(path("a")));

    AssetRefPtr nested = directory->findAsset("sub/y.png", true);
    ASSERT_TRUE(nested);
    EXPECT_EQ(path("a/sub/y.png"), nested->getDescription().getPath());
    EXPECT_EQ("y.png", nested->getDescription().getName());

    // With exact case the wrong spelling is a miss; without it, x.png is found and the spelling is
    // logged.
    EXPECT_FALSE(directory->findAsset("X.PNG", true));
    ASSERT_TRUE(directory->findAsset("X.PNG", false));
    EXPECT_TRUE(logged("Incorrect case of filename 'X.PNG'!"));

    // "sub/../../secret.txt" passes through a directory that exists, but climbs from sub to a and
    // then out of it. Absolute paths are refused as well.
    for (const std::string& name : {std::string("../secret.txt"), std::string("sub/../../secret.txt"),
                                    path("secret.txt"), std::string("/etc/passwd")})
        EXPECT_FALSE(directory->findAsset(name, false)) << name;
}

TEST_F(ProviderTest, DirectoryProviderWarnsOnceAboutAMissingDirectoryAndPicksItUpLater)
{
    // The directory is not there yet. The self-check only logs that and does not throw, so such a
    // provider can still be added.
    DirectoryProviderRefPtr directory(new DirectoryProvider(path("later")));
    directory->checkYourself();
    EXPECT_TRUE(logged("Directory '" + path("later") + "' does not exist!"));
    EXPECT_TRUE(logged("Directory '" + path("later") + "' has an absolute path!"));

    EXPECT_FALSE(directory->findAsset("z.png", true));
    EXPECT_FALSE(directory->findAsset("z.png", true));
    std::string text = log();
    std::string warning = "Directory doesn't exist: " + path("later");
    // Has to end the test on a miss: npos + 1 wraps to 0, and the next search would then start
    // over from the beginning instead of after the first warning.
    ASSERT_NE(std::string::npos, text.find(warning));
    EXPECT_EQ(std::string::npos, text.find(warning, text.find(warning) + 1));

    // Creates the directory along with the file. The earlier misses must not be remembered, so the
    // same provider now finds it.
    write("later/z.png");
    EXPECT_TRUE(directory->findAsset("z.png", true));
}

TEST_F(ProviderTest, DirectoryQuerySkipsHiddenNamesAndSubdirectories)
{
    // Only shown.png, with 5 bytes, may remain: big.png has 100 and exceeds the maximum of 10,
    // .hidden.png is left out for its dot, and inner.png lies one level down.
    write("q/.hidden.png");
    write("q/shown.png", "12345");
    write("q/big.png", std::string(100, 'b'));
    write("q/deeper/inner.png");
    DirectoryProviderRefPtr directory(new DirectoryProvider(path("q")));
    FilesizeAssetQuery small;
    small.setMaximumFilesize(10);
    AssetDescriptionList list;
    directory->query(small, list);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("shown.png", list[0]->getName());
}

TEST_F(ProviderTest, ModificationFollowsTheFileOnDisk)
{
    // The times are set by hand, since two writes in quick succession could get the same time and
    // hide the change.
    setTime("a/x.png", 1000000);
    DirectoryProviderRefPtr directory(new DirectoryProvider(path("a")));
    AssetRefPtr asset = directory->findAsset("x.png", true);
    EXPECT_FALSE(directory->checkIfModified(*asset));
    setTime("a/x.png", 2000000);
    EXPECT_TRUE(directory->checkIfModified(*asset));
}

} // namespace quarn::assets::test
