/*
 * Checks the tangent frames computed for textured meshes and the two classes that write them into
 * vertex buffers. calculateTangentSpaceMatrices gives one matrix per vertex, with tangent,
 * bitangent and normal as its first three columns. The modifier extends the vertex format itself
 * and writes once on apply, while the filter takes its frames when its node gets the visual and
 * writes into attributes the buffer must already have. Most inputs are a flat quad whose frame is
 * the identity, so the expected values can be read straight from the positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/fx/tangentspacemeshmodifier.h"
#include "quarn/modules/fx/tangentspacevertexfilter.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/quarn/visuals/meshfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::fx::test {
namespace {

using quarn::math::Matrix;
using quarn::visuals::test::MeshFixture;
using quarn::visuals::test::NORMAL;
using quarn::visuals::test::POSITION;
using quarn::visuals::test::VertexBuffer;
using quarn::visuals::test::VertexFormat;

class TangentSpaceTest : public MeshFixture
{
protected:
    // Five floats per vertex: position, then u and v. With normals there are eight, the normal
    // standing between position and texture coordinates, and the arrays below follow those
    // layouts.
    VertexFormat textured{VertexFormat::VF_POSITION | VertexFormat::textureCountFlags(1)};
    VertexFormat texturedWithNormals{VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL |
                                     VertexFormat::textureCountFlags(1)};
    // A unit quad in the xy plane, u along x and v along y.
    std::vector<float> quad = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1};
    std::vector<float> quadWithNormals = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0,
                                          1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1};

    // Elements are stored column by column, so column 1 starts at elements[4]. The fourth element
    // of the column is not compared.
    static void expectColumn(const Matrix& m, int column, float x, float y, float z)
    {
        EXPECT_NEAR(m.elements[4 * column], x, 1e-6f);
        EXPECT_NEAR(m.elements[4 * column + 1], y, 1e-6f);
        EXPECT_NEAR(m.elements[4 * column + 2], z, 1e-6f);
    }
};

TEST_F(TangentSpaceTest, AQuadsFramesFollowItsTextureAxes)
{
    // The first run has no normals in the buffer, yet the third column must still come out as +z.
    // For the first triangle the edges give (1,0,0) x (1,1,0) = (0,0,1).
    for (bool normals : {false, true}) {
        quarn::objects::MeshRefPtr mesh =
            makeMesh(normals ? texturedWithNormals : textured, normals ? quadWithNormals : quad, {{0, 1, 2, 0, 2, 3}});
        std::vector<Matrix> matrices;
        calculateTangentSpaceMatrices(*mesh, matrices);
        ASSERT_EQ(matrices.size(), 4u);
        for (const Matrix& m : matrices) {
            expectColumn(m, 0, 1, 0, 0);
            expectColumn(m, 1, 0, 1, 0);
            expectColumn(m, 2, 0, 0, 1);
            EXPECT_EQ(m.elements[15], 1.0f);
        }
    }
}

TEST_F(TangentSpaceTest, EachVertexTakesTheFirstValidFrame)
{
    // Triangle 0 1 2 has all texture coordinates equal: no frame. Vertex 0
    // then takes the frame of the quad's second triangle, whose u runs
    // along -x.
    std::vector<float> vertices = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, -1, 0, 0, 1, 0};
    // Vertices 1 and 2 belong only to the triangle without a frame, so they keep the identity and
    // are counted in the log. In triangle 0 4 3, u grows by 1 from vertex 0 to vertex 4 while x
    // falls by 1, hence the tangent (-1, 0, 0).
    quarn::objects::MeshRefPtr mesh = makeMesh(textured, vertices, {{0, 1, 2, 0, 4, 3}});
    // Must exist before the calculation, or the message would not be captured.
    quarn::test::LogCapture log;
    std::vector<Matrix> matrices;
    calculateTangentSpaceMatrices(*mesh, matrices);
    ASSERT_EQ(matrices.size(), 5u);
    EXPECT_TRUE(log.contains("Didn't calculate tangent space matrices for 2 vertices!")) << log.text();
    for (int v : {1, 2})
        EXPECT_TRUE(std::equal(matrices[v].elements, matrices[v].elements + 16, Matrix::IDENTITY.elements)) << v;
    expectColumn(matrices[0], 0, -1, 0, 0);
}

TEST_F(TangentSpaceTest, MeshesWithoutTextureCoordinatesAreRefused)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    std::vector<Matrix> matrices;
    EXPECT_THROW(calculateTangentSpaceMatrices(*mesh, matrices), quarn::core::Exception);
    quarn::core::RefPtr<TangentSpaceMeshModifier> modifier = new TangentSpaceMeshModifier;
    // The modifier passes the refusal on to its caller instead of skipping the mesh.
    EXPECT_THROW(modifier->apply(*mesh), quarn::core::Exception);
}

TEST_F(TangentSpaceTest, ACornerPastTheVertexBufferFailsTheIndexAssertion)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(textured, quad, {{9, 1, 2}});
    std::vector<Matrix> matrices;
    try {
        calculateTangentSpaceMatrices(*mesh, matrices);
        ADD_FAILURE() << "the corner 9 of a four-vertex buffer passed";
    } catch (const std::exception& error) {
        // The message has to contain the asserted expression, so an exception thrown for another
        // reason still fails the test.
        EXPECT_NE(std::string(error.what()).find("index < vb->count()"), std::string::npos) << error.what();
    }
}

TEST_F(TangentSpaceTest, ModifierAddsAndWritesTheNamedAttributes)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(textured, quad, {{0, 1, 2, 0, 2, 3}});
    quarn::core::RefPtr<TangentSpaceMeshModifier> modifier = new TangentSpaceMeshModifier;
    modifier->setTangentAttribute("tangent");
    modifier->setBitangentAttribute("bitangent");
    // The mesh starts with positions and texture coordinates only, so apply has to widen the
    // format before it can write the two new attributes.
    modifier->apply(*mesh);
    VertexBuffer& buffer = *mesh->getVertexBuffer();
    const quarn::core::Identifier tangent("tangent"), bitangent("bitangent");
    ASSERT_TRUE(buffer.getFormat().hasAttribute(tangent));
    EXPECT_EQ(buffer.getFormat().getAttribute(tangent).getSize(), 3u);
    for (std::uint32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(attribute(buffer, v, tangent), (std::vector<float>{1, 0, 0}));
        EXPECT_EQ(attribute(buffer, v, bitangent), (std::vector<float>{0, 1, 0}));
    }
    // Widening moves every vertex to a new stride; vertex 2 must still be at (1, 1, 0) afterwards.
    EXPECT_EQ(attribute(buffer, 2, POSITION), (std::vector<float>{1, 1, 0})) << "the old attributes survive";
}

TEST_F(TangentSpaceTest, FilterWritesTangentsAndTheLightInTangentSpace)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(textured, quad, {{0, 1, 2, 0, 2, 3}});
    VertexFormat format = textured;
    for (const char* name : {"tangent", "light"})
        format.addAttribute(quarn::graphics::VertexAttribute(quarn::core::Identifier(name), 3,
                                                             quarn::graphics::VertexAttribute::TYPE_FLOAT));
    // The target attributes are put into the buffer by hand, before the filter runs.
    mesh->getVertexBuffer()->setFormat(format);
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    quarn::objects::NodeRefPtr light = new quarn::objects::Node;
    light->setTranslationXYZ(0, 0, 5);
    quarn::core::RefPtr<TangentSpaceVertexFilter> filter = new TangentSpaceVertexFilter;
    filter->setNode(node.get());
    filter->setLight(light.get());
    filter->setTangentAttribute("tangent");
    filter->setLightVectorAttribute("light");
    // This comes after setNode, because the filter has to be tied to the node to compute its
    // frames when the visual arrives.
    node->setVisual(mesh.get());
    ASSERT_EQ(filter->matrices().size(), 4u) << "the frames are computed when the node gets its visual";
    filter->filter(*mesh->getVertexBuffer());
    VertexBuffer& buffer = *mesh->getVertexBuffer();
    EXPECT_EQ(attribute(buffer, 1, quarn::core::Identifier("tangent")), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(attribute(buffer, 0, quarn::core::Identifier("light")), (std::vector<float>{0, 0, 1}));
    // Vertex 2 is at (1, 1, 0) and the light at (0, 0, 5), so the direction is (-1, -1, 5) with
    // length sqrt(27). The frame is the identity, so tangent space changes nothing: x is -0.192
    // and z is 0.962.
    const std::vector<float> l = attribute(buffer, 2, quarn::core::Identifier("light"));
    EXPECT_NEAR(l[0], -1 / std::sqrt(27.0f), 1e-6f);
    EXPECT_NEAR(l[2], 5 / std::sqrt(27.0f), 1e-6f);

    // Without texture coordinates the filter refuses the format.
    EXPECT_FALSE(filter->prepare(VertexFormat(VertexFormat::VF_POSITION)));
    filter->setNode(nullptr);
}

TEST_F(TangentSpaceTest, TypesAreRegistered)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    for (const char* name : {"quarn::fx::TangentSpaceMeshModifier", "quarn::fx::TangentSpaceVertexFilter"}) {
        quarn::reflect::Type* type = registry.getTypeByName(name);
        // A fatal assertion, because the next lines dereference the type.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->findOwnProperty("tangentAttribute"), nullptr);
        EXPECT_NE(type->findOwnProperty("bitangentAttribute"), nullptr);
    }
    EXPECT_TRUE(registry.getTypeByName("quarn::fx::TangentSpaceMeshModifier")
                    ->isDerivedFrom(registry.getTypeByName("quarn::visuals::MeshModifier")));
}

} // namespace
} // namespace quarn::fx::test
