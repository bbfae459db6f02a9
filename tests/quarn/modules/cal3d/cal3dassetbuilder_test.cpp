/*
 * Runs the builders that turn Cal3D XML files into binary ones, through the asset manager instead
 * of by direct calls. A provider rooted at "tree" offers the XML parts of a generated character;
 * opening an XML name makes the manager run the added builder, which leaves the binary file beside
 * its source. The results are checked by loading them with Cal3D itself, and failures by the file
 * name and message they carry.
 */
#include "quarn/modules/cal3d/cal3dassetbuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include <cal3d/loader.h>

#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/cal3d/cal3dexception.h"
#include "quarn/modules/cal3d/cal3dmodelguard.h"
#include "tests/quarn/assets/managerfixture.h"
#include "tests/quarn/modules/cal3d/cal3dcharacter.h"

namespace quarn::cal3d::test {
namespace {

class Cal3DAssetBuilderTest : public quarn::assets::test::ManagerFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because m_root and manager() are used right after it.
        ManagerFixture::SetUp();
        std::filesystem::create_directories(m_root / "tree");
        Cal3DCharacter::saveXml(m_root / "tree");
        manager().registerProvider(new quarn::assets::providers::FileSystemProvider(path("tree")));
    }
};

struct BuilderCase
{
    // A factory, not an instance: the table is a global constant, while addAssetBuilder is handed
    // a newly made builder.
    std::function<quarn::assets::AssetBuilder*()> make;
    std::string source;
    std::string target;
    // Whether Cal3D's binary loader reads the stream.
    std::function<bool(std::istream&)> loads;
};

const BuilderCase BUILDERS[] = {
    {[] { return new Cal3DAnimationAssetBuilder; }, "wave.xaf", "wave.caf",
     [](std::istream& in) {
         CalCoreAnimationPtr animation = CalLoader::loadCoreAnimation(in);
         // Frees the tracks while the smart pointer still holds the animation. The pointer stays
         // set, so the result below is unaffected.
         if (animation)
             freeTracks(*animation);
         return bool(animation);
     }},
    {[] { return new Cal3DMaterialAssetBuilder; }, "skin.xrf", "skin.crf",
     [](std::istream& in) { return bool(CalLoader::loadCoreMaterial(in)); }},
    {[] { return new Cal3DMeshAssetBuilder; }, "body.xmf", "body.cmf",
     [](std::istream& in) { return bool(CalLoader::loadCoreMesh(in)); }},
    {[] { return new Cal3DSkeletonAssetBuilder; }, "character.xsf", "character.csf",
     [](std::istream& in) { return bool(CalLoader::loadCoreSkeleton(in)); }},
};

TEST_F(Cal3DAssetBuilderTest, XmlSourcesBecomeBinaryTargets)
{
    for (const BuilderCase& c : BUILDERS) {
        // Builders of earlier rounds stay added, so in the last round the manager has to pick the
        // right one of four.
        manager().addAssetBuilder(c.make());
        quarn::assets::AssetRefPtr asset = manager().openAsset(c.source);
        ASSERT_TRUE(asset) << c.source;
        EXPECT_TRUE(exists("tree/" + c.target)) << c.target;
        std::istringstream in(contents(*asset));
        EXPECT_TRUE(c.loads(in)) << c.target;
    }
}

TEST_F(Cal3DAssetBuilderTest, ANewerSourceIsBuiltAgain)
{
    manager().addAssetBuilder(new Cal3DMeshAssetBuilder);
    write("tree/body.cmf", "stale");
    // The times are set after the files are written, as a write would renew them. A target at 1000
    // and a source at 2000 make the existing target out of date.
    setTime("tree/body.cmf", 1000);
    setTime("tree/body.xmf", 2000);
    quarn::assets::AssetRefPtr asset = manager().openAsset("body.xmf");
    ASSERT_TRUE(asset);
    EXPECT_NE("stale", read("tree/body.cmf"));
    std::istringstream in(read("tree/body.cmf"));
    EXPECT_TRUE(CalLoader::loadCoreMesh(in));
}

TEST_F(Cal3DAssetBuilderTest, BrokenSourcesNameTheSource)
{
    const struct {
        std::string content;
        std::string expected;
    } cases[] = {
        {"<HEADER MAGIC=\"XMF\" VERSION=\"919\" /><MESH NUMSUBMESH=\"1\"><SUBMESH", "Cal3D: "},
        {"", "Error reading from file"},
    };
    for (const auto& c : cases) {
        // Leaves each case with a single mesh builder; without this the second round would have
        // two.
        manager().deleteAssetBuilders();
        manager().addAssetBuilder(new Cal3DMeshAssetBuilder);
        write("tree/broken.xmf", c.content);
        try {
            manager().openAsset("broken.xmf");
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const quarn::io::IOException& e) {
            EXPECT_NE(std::string::npos, e.getFileName().find("broken.xmf")) << e.getFileName();
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << e.what();
        }
        // A failed build must leave no target, or a later open could take it for a finished one.
        EXPECT_FALSE(exists("tree/broken.cmf"));
    }
}

} // namespace
} // namespace quarn::cal3d::test
