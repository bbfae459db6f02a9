/*
 * Imports configuration texts that name Cal3D parts and checks the scene they give: scale,
 * shaders, the shared vertex buffer and the animation controller. The other half feeds it bad
 * input and pins down which problems are only logged, which are syntax errors with a line number
 * and which are content errors with a file name. Tests of good input go through the fixture's
 * import, while those expecting an exception call the importer directly with a scene of their own.
 */
#include "quarn/modules/cal3d/cal3dimporter.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/model.h>

#include "quarn/assets/importer.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/parseexception.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/quarn/modules/cal3d/cal3dfixture.h"

namespace quarn::cal3d::test {
namespace {

using quarn::graphics::Shader;

class Cal3DImporterTest : public Cal3DFixture
{
protected:
    // A sub-mesh number out of range throws from at(); a material that is missing or not a Shader
    // gives null.
    static Shader* shaderOf(quarn::objects::Mesh& mesh, std::size_t subMesh)
    {
        return dynamic_cast<Shader*>(mesh.getSubMeshes().at(subMesh)->getMaterial());
    }
};

TEST_F(Cal3DImporterTest, ReadsAConfigurationWithCommentsBlanksAndScale)
{
    // Written before the import so that the material's map can be found; the other tests leave it
    // out and get a warning at most.
    quarn::graphics::test::writeColorTGA(m_root / "skin.tga", 2, 2, 10, 20, 30);
    // Spaces and tabs around keys and values, a carriage return before the line feed, and lines
    // that are empty, blank or comments must make no difference to what is read.
    auto scene = import("# a character\n"
                        "\n"
                        "  \t\n"
                        "\tscale \t=\t 2\n"
                        " skeleton= character.csf\n"
                        "mesh\t=body.cmf\r\n"
                        "animation =  wave.caf\n"
                        "material = skin.crf\n");
    EXPECT_FLOAT_EQ(2.0f, scene->getScale().x);
    EXPECT_FLOAT_EQ(2.0f, scene->getScale().z);
    quarn::objects::Mesh* mesh = meshOf(*scene);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(2u, mesh->getSubMeshes().size());
    for (std::size_t i = 0; i < 2; ++i) {
        Shader* shader = shaderOf(*mesh, i);
        ASSERT_TRUE(shader);
        ASSERT_TRUE(shader->getShadeState());
        // Scaling by 2 also stretches the normals, so the shader has to normalise them again.
        EXPECT_TRUE(shader->getShadeState()->getNormalizeNormals());
        const quarn::graphics::MaterialState* material = shader->getMaterialState();
        ASSERT_TRUE(material);
        // The saved bytes 51 and 153 divided by 255.
        EXPECT_FLOAT_EQ(0.2f, material->getAmbient().r);
        EXPECT_FLOAT_EQ(0.6f, material->getAmbient().b);
        EXPECT_FLOAT_EQ(1.0f, material->getDiffuse().r);
        // An all-zero colour is opaque black.
        EXPECT_FLOAT_EQ(1.0f, material->getSpecular().a);
        EXPECT_FLOAT_EQ(8.0f, material->getShininess());
        ASSERT_TRUE(shader->getTextureState());
        EXPECT_TRUE(shader->getTextureState()->textureUnit(0).getTexture());
        // Passes when there is no blend state as well as when there is a disabled one.
        EXPECT_FALSE(shader->getAlphaBlendState() && shader->getAlphaBlendState()->isEnabled());
    }
    CalModel* model = controllerOf(*scene)->getModel();
    // The core mesh is named after its file without the extension, and the animation below
    // likewise.
    EXPECT_EQ("body", model->getCoreModel()->getCoreMesh(0)->getName());
    EXPECT_EQ("body.cmf", model->getCoreModel()->getCoreMesh(0)->getFilename());
    ASSERT_EQ(1u, controllerOf(*scene)->getAnimations().size());
    EXPECT_EQ("wave", controllerOf(*scene)->getAnimations()[0]->getName());
    EXPECT_TRUE(logged("Loading skeleton 'character.csf'..."));
}

TEST_F(Cal3DImporterTest, SharesOneVertexBufferWithOffsetIndices)
{
    // Replaces the body of SetUp with two sub-meshes of 100 vertices each, enough to tell the
    // second one's index offset from its own numbering.
    Cal3DCharacter::saveBinary(m_root, 100);
    auto scene = import(PARTS);
    quarn::objects::Mesh* mesh = meshOf(*scene);
    ASSERT_TRUE(mesh && mesh->getVertexBuffer());
    quarn::graphics::VertexBuffer& vertices = *mesh->getVertexBuffer();
    EXPECT_EQ(200u, vertices.getVertexCount());
    EXPECT_EQ(1u, vertices.getFormat().getTextureCoordinateCount());
    const std::vector<std::uint32_t> first = indices(*mesh->getSubMeshes()[0]->getIndexBuffer());
    const std::vector<std::uint32_t> second = indices(*mesh->getSubMeshes()[1]->getIndexBuffer());
    // 100 vertices make 98 faces of three indices, 294 in all. The last face of the second
    // sub-mesh is (97, 98, 99) plus 100, hence the 199 below.
    ASSERT_EQ(98u * 3, second.size());
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2}), std::vector<std::uint32_t>(first.begin(), first.begin() + 3));
    EXPECT_EQ((std::vector<std::uint32_t>{100, 101, 102}),
              std::vector<std::uint32_t>(second.begin(), second.begin() + 3));
    EXPECT_EQ(199u, second.back());
    // Positions, normals, then v inverted by the software path's loading mode.
    EXPECT_FLOAT_EQ(1.0f, vertexFloat(vertices, 150, 0));
    // Vertex 150 is number 50 of the second sub-mesh: y is 1 + 50 / 1000, u is 50 / 100 and v is 1
    // - 0.25.
    EXPECT_FLOAT_EQ(1.05f, vertexFloat(vertices, 150, 1));
    EXPECT_FLOAT_EQ(1.0f, vertexFloat(vertices, 150, 3));
    EXPECT_FLOAT_EQ(0.5f, vertexFloat(vertices, 150, 6));
    EXPECT_FLOAT_EQ(0.75f, vertexFloat(vertices, 150, 7));
}

TEST_F(Cal3DImporterTest, TransparentMaterialsBlendWithoutDepthWrites)
{
    // Overwrites the opaque material of SetUp before the import. The 128 goes into the ambient
    // alpha while diffuse stays at 255, so a low diffuse alpha is not needed for blending.
    CalSaver::saveCoreMaterial((m_root / "skin.crf").string(), Cal3DCharacter::material("none.tga", 128).get());
    auto scene = import(PARTS);
    Shader* shader = shaderOf(*meshOf(*scene), 0);
    ASSERT_TRUE(shader->getAlphaBlendState());
    EXPECT_TRUE(shader->getAlphaBlendState()->isEnabled());
    EXPECT_EQ(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA, shader->getAlphaBlendState()->getSourceFactor());
    EXPECT_EQ(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA,
              shader->getAlphaBlendState()->getDestinationFactor());
    ASSERT_TRUE(shader->getDepthBufferState());
    EXPECT_FALSE(shader->getDepthBufferState()->isWritable());
    // Scale 1: normals need no renormalising.
    EXPECT_FALSE(shader->getShadeState() && shader->getShadeState()->getNormalizeNormals());
}

TEST_F(Cal3DImporterTest, UnknownKeysAndMissingTexturesOnlyWarn)
{
    CalSaver::saveCoreMaterial((m_root / "skin.crf").string(), Cal3DCharacter::material("missing.tga").get());
    auto scene = import(std::string("# header\n\n") + "skeleton = character.csf\nmesh = body.cmf\ncolour = red\n" +
                        "material = skin.crf\n");
    EXPECT_TRUE(logged("(5): Invalid syntax.")) << log();
    EXPECT_TRUE(logged("missing.tga")) << log();
    quarn::objects::Mesh* mesh = meshOf(*scene);
    ASSERT_TRUE(mesh);
    Shader* shader = shaderOf(*mesh, 0);
    ASSERT_TRUE(shader && shader->getTextureState());
    // The texture state exists, but its first unit stays empty when the file is missing.
    EXPECT_FALSE(shader->getTextureState()->textureUnit(0).getTexture());
}

TEST_F(Cal3DImporterTest, ALastLineWithoutLineFeedIsNotRead)
{
    auto scene = import(std::string(PARTS) + "scale = 3");
    // The scale stays at its default of 1 although the text asks for 3.
    EXPECT_FLOAT_EQ(1.0f, scene->getScale().x);
}

TEST_F(Cal3DImporterTest, SyntaxErrorsCarryTheirLineNumber)
{
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"skeleton character.csf\n", 1},
        {"# comment\n\nscale 2 = 3\n", 3},
        {"mesh\n", 1},
        {"skeleton = character.csf\n\t\n  mesh\t\n", 3},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        quarn::scene::Scene scene;
        try {
            Cal3DImporter().importStream(in, scene);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const quarn::io::ParseException& e) {
            EXPECT_EQ("Cal3D: Invalid syntax.", e.getMessage()) << c.text;
            EXPECT_EQ(c.line, e.getLineNumber()) << c.text;
        }
    }
}

TEST_F(Cal3DImporterTest, BrokenPartsNameTheirFile)
{
    write("broken.cmf", "CMF\0garbage");
    // The explicit length keeps the zero bytes, at the first of which the literal would otherwise
    // end.
    write("broken.csf", std::string("CSF\0\xe8\x03\0\0\xff\xff\xff\x7f", 12));
    // Bone 7 of a two-bone skeleton: Cal3D would read past its bones.
    CalSaver::saveCoreMesh((m_root / "stray.cmf").string(), [] {
        CalCoreMeshPtr mesh = Cal3DCharacter::mesh(1, 3);
        mesh->getCoreSubmesh(0)->getVectorVertex()[1].vectorInfluence[0].boneId = 7;
        return mesh;
    }().get());
    CalSaver::saveCoreMesh((m_root / "faces.cmf").string(), [] {
        CalCoreMeshPtr mesh = Cal3DCharacter::mesh(1, 3);
        // Three vertices have the indices 0 to 2, so 3 is the first one past the end.
        mesh->getCoreSubmesh(0)->getVectorFace()[0].vertexId[2] = 3;
        return mesh;
    }().get());
    // Counts and indices Cal3D's loaders would trust, patched into saved parts.
    const auto patch = [this](const std::string& from, const std::string& to, std::size_t offset, std::int32_t value) {
        std::string bytes = read(from);
        std::memcpy(&bytes[offset], &value, sizeof value);
        write(to, bytes);
    };
    patch("body.cmf", "huge.cmf", 0x10, 0x7fffffff);
    // One vertex more than the four that saveBinary gives each sub-mesh, so the data no longer
    // matches the count. The line above claims the largest 32-bit count instead.
    patch("body.cmf", "truncated.cmf", 0x10, 5);
    // Gives "root" the child id 2 where only 0 and 1 exist. The offset lies behind the first
    // bone's stored name, so a longer or shorter name than "root" would move it.
    patch("character.csf", "child.csf", 0x55, 2);
    // Sets the track's number of keys to 0.
    patch("wave.caf", "keyless.caf", 0x14, 0);
    const struct {
        std::string text;
        std::string fileName;
    } cases[] = {
        {"skeleton = character.csf\nmesh = broken.cmf\n", "broken.cmf"},
        {"skeleton = character.csf\nmesh = huge.cmf\n", "huge.cmf"},
        {"skeleton = character.csf\nmesh = truncated.cmf\n", "truncated.cmf"},
        {"skeleton = child.csf\n", "child.csf"},
        {"skeleton = character.csf\nanimation = keyless.caf\n", "keyless.caf"},
        {"skeleton = broken.csf\n", "broken.csf"},
        {"skeleton = character.csf\nmesh = stray.cmf\n", "stray.cmf"},
        {"skeleton = character.csf\nmesh = faces.cmf\n", "faces.cmf"},
        {"mesh = body.cmf\n", ""},
    };
    // Each case gets a new importer and scene, so nothing loaded by one can help the next. In the
    // last case the mesh itself is intact and the error is that no skeleton came before it.
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        quarn::scene::Scene scene;
        try {
            Cal3DImporter().importStream(in, scene);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const quarn::io::ContentException& e) {
            // The name must be exactly the one written in the configuration, with no directory
            // added.
            EXPECT_EQ(c.fileName, e.getFileName()) << c.text;
            // Position 0 means that the message starts with the prefix, not just contains it.
            EXPECT_EQ(0u, std::string(e.what()).find("Cal3D: ")) << e.what();
        }
    }
}

TEST_F(Cal3DImporterTest, AMissingPartIsNotFound)
{
    std::istringstream in("skeleton = nowhere.csf\n");
    quarn::scene::Scene scene;
    // A part that does not exist is told apart from one with bad content, which gives a
    // ContentException.
    EXPECT_THROW(Cal3DImporter().importStream(in, scene), quarn::io::FileNotFoundException);
}

TEST_F(Cal3DImporterTest, IsChosenByExtensionOnly)
{
    Cal3DImporter importer;
    EXPECT_FALSE(importer.detectsContent());
    EXPECT_STREQ("cfg", importer.extension(0));
    EXPECT_STREQ("cal3d", importer.extension(1));
    // Null marks the end of the list of extensions.
    EXPECT_EQ(nullptr, importer.extension(2));
    EXPECT_STREQ("Cal3D", importer.formatName());
    EXPECT_TRUE(quarn::assets::Importer::hasImporterFor("cal3d"));
    write("hero.cfg", PARTS);
    // Goes through the general scene loader, which has only the "cfg" extension to go by. The
    // controller at the end shows that the Cal3D importer was the one chosen.
    quarn::core::RefPtr<quarn::scene::Scene> scene(quarn::scene::Scene::loadFromFile("hero.cfg"));
    ASSERT_TRUE(scene);
    EXPECT_TRUE(controllerOf(*scene));
}

} // namespace
} // namespace quarn::cal3d::test
