/*
 * Feeds short texts to the importer search, where the prefix of the text decides which test
 * importer accepts it. The importers registered for the extension are tried first, in order of
 * priority, and then the others as a guess. The format left in the target shows who took the text,
 * and the log shows who was asked before.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/importer.h"
#include "quarn/assets/unknownfileformatexception.h"
#include "tests/quarn/assets/assetfixture.h"
#include "tests/quarn/assets/testloaders.h"

namespace quarn::assets::test {

namespace {

class ImporterTest : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        registerTestLoaders();
    }

    // str() replaces the text, and clear() drops the end or failure flags of an earlier import,
    // without which the next read would fail at once. The same target is filled again each time.
    void import(const std::string& content, const std::string& extension)
    {
        m_stream.str(content);
        m_stream.clear();
        Importer::import(m_stream, m_text.get(), extension);
    }

    std::istringstream m_stream;
    TextRefPtr m_text{new Text};
};

} // namespace

TEST_F(ImporterTest, TriesTheImportersOfTheExtensionByPriority)
{
    // Beta has the higher priority, so it gets the file first and fails.
    import("A:alpha", "txt");
    // Only the importer that failed is logged. Both belong to "txt", so the warning about an
    // unsupported extension must not appear.
    EXPECT_EQ("TXA", m_text->format);
    EXPECT_EQ("alpha", m_text->value);
    EXPECT_TRUE(logged("Importer 'TXB' wasn't able to recognize file with extension 'txt'!"));
    EXPECT_FALSE(logged("doesn't support"));

    // Emptied so that the check for an empty log covers the second import alone. Its extension in
    // capitals has to find the same importers.
    clearLog();
    import("B:beta", "TXT");
    EXPECT_EQ("TXB", m_text->format);
    EXPECT_EQ("", log());
}

TEST_F(ImporterTest, FallsBackToEveryOtherImporterWithAWarning)
{
    import("BOOM:late", "txt");
    // The importer for this text is not registered for "txt", so both that are get their turn and
    // fail before it is guessed.
    EXPECT_EQ("BOOM", m_text->format);
    EXPECT_TRUE(logged("Importer 'TXB' wasn't able to recognize file with extension 'txt'!"));
    EXPECT_TRUE(logged("Importer 'TXA' wasn't able to recognize file with extension 'txt'!"));
    EXPECT_TRUE(logged("Imported file with extension 'txt' with an importer which doesn't support this extension!"));

    // Without an extension: every importer, no warnings.
    clearLog();
    import("A:again", "");
    EXPECT_EQ("again", m_text->value);
    EXPECT_EQ("", log());
}

TEST_F(ImporterTest, ExceptionsEndTheSearchOnlyInTheFirstPass)
{
    // Here the extension belongs to the importer that throws, so its exception reaches the caller.
    // The same text under "png" ends as an unknown format instead.
    EXPECT_THROW(import("BOOM! broken", "boom"), quarn::io::ContentException);
    // Guessed importers that throw are passed over.
    try {
        import("BOOM! broken", "png");
        FAIL() << "imported";
    } catch (const UnknownFileFormatException& e) {
        EXPECT_EQ("Unknown file format", e.getMessage());
    }
}

TEST_F(ImporterTest, OnlyFillsTargetsOfItsClass)
{
    AlphaImporter alpha;
    // The text itself suits this importer, so the refusal can come only from the class of the
    // target.
    std::istringstream stream("A:x");
    quarn::core::RefCountedRefPtr other(new quarn::core::RefCounted);
    EXPECT_FALSE(alpha.importInto(stream, other.get()));
    EXPECT_THROW(Importer::import(stream, other.get(), "txa"), UnknownFileFormatException);

    // Loading makes a new object and wraps it in a resource.
    stream.clear();
    // The flags have to be cleared first, because seeking does nothing on a stream that has
    // failed.
    stream.seekg(0);
    ResourceRefPtr made = alpha.load(stream);
    // Ends the test on null, since the next line dereferences the result.
    ASSERT_TRUE(textOf(made));
    EXPECT_EQ("x", textOf(made)->value);
    EXPECT_EQ(quarn::core::Identifier("text"), alpha.getResourceType());
}

} // namespace quarn::assets::test
