#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/resourceloader.h"
#include "quarn/io/binaryioexception.h"
#include "tests/quarn/assets/assetfixture.h"
#include "tests/quarn/assets/testloaders.h"

namespace quarn::assets::test {

namespace {

class ResourceLoaderTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        registerTestLoaders();
    }

    ResourceRefPtr load(const std::string& content, const std::string& extension)
    {
        m_stream.str(content);
        m_stream.clear();
        return ResourceLoader::loadResourceFromStream(m_stream, extension);
    }

    std::istringstream m_stream;
};

} // namespace

TEST_F(ResourceLoaderTest, ExtensionListsEndAtANullOrRepeatedAnswerAndIgnoreCase)
{
    AlphaImporter alpha;
    BetaImporter beta;
    RawLoader raw;
    EXPECT_TRUE(alpha.supportsExtension("txa"));
    EXPECT_TRUE(alpha.supportsExtension("TXT"));
    EXPECT_FALSE(alpha.supportsExtension("raw"));
    EXPECT_TRUE(beta.supportsExtension("txt"));
    EXPECT_FALSE(beta.supportsExtension("txa"));
    EXPECT_TRUE(raw.supportsExtension("RAW"));
    EXPECT_FALSE(raw.supportsExtension(""));
}

TEST_F(ResourceLoaderTest, LoadsByExtensionFirst)
{
    ResourceRefPtr resource = load("A:alpha", "txa");
    ASSERT_TRUE(textOf(resource));
    EXPECT_EQ("TXA", textOf(resource)->format);
    EXPECT_EQ("alpha", textOf(resource)->value);
    EXPECT_EQ("", log());
    // The stream is rewound after a success too.
    EXPECT_EQ(0, m_stream.tellg());

    // A loader that does not look at the content takes anything it is named for.
    resource = load("whatever", "raw");
    ASSERT_TRUE(textOf(resource));
    EXPECT_EQ("RAW", textOf(resource)->format);
}

TEST_F(ResourceLoaderTest, FallsBackToContentWithTheExactWarnings)
{
    // The claiming loader does not recognise it; another one reads the rewound stream.
    ResourceRefPtr resource = load("B:beta", "txa");
    ASSERT_TRUE(textOf(resource));
    EXPECT_EQ("TXB", textOf(resource)->format);
    EXPECT_EQ("beta", textOf(resource)->value);
    EXPECT_TRUE(logged("Resource loader 'TXA' wasn't able to recognize file with extension 'txa'!"));
    EXPECT_TRUE(logged("Loaded file with extension 'txa' with a resource loader which doesn't support this extension!"));

    // A claiming loader that recognises nothing but answers null.
    clearLog();
    resource = load("A:alpha", "boom");
    ASSERT_TRUE(textOf(resource));
    EXPECT_EQ("TXA", textOf(resource)->format);
    EXPECT_TRUE(logged("Resource loader 'BOOM' failed to load file with extension 'boom'!"));
}

TEST_F(ResourceLoaderTest, AnEmptyExtensionTriesOnlyContentAndWarnsNothing)
{
    ResourceRefPtr resource = load("BOOM:x", "");
    ASSERT_TRUE(textOf(resource));
    EXPECT_EQ("BOOM", textOf(resource)->format);
    EXPECT_EQ("", log());
    // The raw loader never sees a file it is not named for.
    EXPECT_THROW(load("plain", ""), quarn::io::IOException);
}

TEST_F(ResourceLoaderTest, FailuresAndLoaderExceptionsReachTheCaller)
{
    try {
        load("nothing known", "png");
        FAIL() << "loaded";
    } catch (const quarn::io::IOException& e) {
        EXPECT_EQ("Could not load resource!", e.getMessage());
    }
    // An exception of a loader ends the search, in either pass, with the stream rewound.
    EXPECT_THROW(load("BOOM! broken", "boom"), quarn::io::ContentException);
    EXPECT_EQ(0, m_stream.tellg());
    EXPECT_THROW(load("BOOM! broken", "png"), quarn::io::ContentException);
}

TEST_F(ResourceLoaderTest, AFailedStreamRemembersNoPosition)
{
    m_stream.str("A:alpha");
    m_stream.setstate(std::ios::failbit);
    // Each rewind seeks to -1, which fails again: the loaders see a failing stream.
    EXPECT_THROW(ResourceLoader::loadResourceFromStream(m_stream, "txa"), quarn::io::IOException);
}

} // namespace quarn::assets::test
