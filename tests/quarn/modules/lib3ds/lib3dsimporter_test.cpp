/*
 * Builds 3DS files with Writer3ds, imports them into a scene and checks the resulting nodes,
 * meshes, shaders and keyframers. The fixture installs a BufferDisplay whose vertex and index
 * buffers can be read back, so geometry is compared as plain floats. Points and axes change on the
 * way in from Z-up to Y-up: file (x, y, z) becomes (x, z, -y), which explains many expected
 * values. The final test damages a good file in chosen places and expects both the chunk checker
 * and the importer to refuse it.
 */
#include "quarn/modules/lib3ds/lib3dsimporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "quarn/animate/keyframer.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/lib3ds/chunkcheck3ds.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/lib3ds/writer3ds.h"
#include "tests/support/bufferdisplay.h"
#include "tests/support/bufferreading.h"

namespace {

using quarn::graphics::IndexBuffer;
using quarn::lib3ds::Lib3dsImporter;
using quarn::lib3ds::test::Writer3ds;
using quarn::objects::Node;

constexpr float PI = std::numbers::pi_v<float>;

using BufferDisplay = quarn::test::BufferDisplay<>;

// The display is installed before each test body and destroyed after it. The importer and the
// scene are members, so they are constructed before SetUp and destroyed after TearDown, and thus
// outlive the display.
class Lib3dsImporterTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::graphics::Display::setInstance(new BufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    // One importer serves every call within a test, so state left from an earlier import would
    // show in a later one. Nodes are added to the current m_scene; a test that counts nodes after
    // several imports has to replace the scene first.
    bool import(const std::string& bytes)
    {
        std::istringstream stream(bytes);
        return m_importer.importStream(stream, *m_scene);
    }
    Node& child(std::size_t index) { return *m_scene->getChildren().at(index); }
    // Only for nodes that carry a mesh: the visual is dereferenced without a check, and nodes such
    // as dummies have none.
    static quarn::objects::Mesh& meshOf(Node& node) { return *node.getVisual()->asMesh(); }

    Lib3dsImporter m_importer;
    quarn::core::RefPtr<quarn::scene::Scene> m_scene = new quarn::scene::Scene;
};

using quarn::test::floatsOf;
using quarn::test::indicesOf;

// The positions of a sub-mesh's corners in index order.
std::vector<float> cornerPositions(quarn::objects::Mesh& mesh, std::size_t subMesh)
{
    const std::vector<float> vertices = floatsOf(*mesh.getVertexBuffer());
    // The stride is in bytes and the data in floats, so it is divided by 4 to step through the
    // float array. The position is the first three floats of a vertex.
    const std::size_t stride = mesh.getVertexBuffer()->getFormat().getStride() / 4;
    std::vector<float> out;
    for (const std::uint32_t i : indicesOf(*mesh.getSubMeshes().at(subMesh)->getIndexBuffer()))
        out.insert(out.end(), vertices.begin() + std::ptrdiff_t(i * stride),
                   vertices.begin() + std::ptrdiff_t(i * stride + 3));
    return out;
}

// The normal is read from floats 3 to 5 of each vertex. The result has one length per vertex in
// buffer order, not one per index.
std::vector<float> cornerNormalLengths(quarn::objects::Mesh& mesh)
{
    const std::vector<float> vertices = floatsOf(*mesh.getVertexBuffer());
    const std::size_t stride = mesh.getVertexBuffer()->getFormat().getStride() / 4;
    std::vector<float> out;
    for (std::size_t v = 0; v + stride <= vertices.size(); v += stride)
        out.push_back(std::sqrt(vertices[v + 3] * vertices[v + 3] + vertices[v + 4] * vertices[v + 4] +
                                vertices[v + 5] * vertices[v + 5]));
    return out;
}

// The material must really be a Shader; otherwise the cast yields null and the dereference is
// undefined.
quarn::graphics::Shader& shaderOf(quarn::objects::Mesh& mesh, std::size_t subMesh)
{
    return *dynamic_cast<quarn::graphics::Shader*>(mesh.getSubMeshes().at(subMesh)->getMaterial());
}

// World-space points in the file come back in the mesh's local frame, less
// the pivot, Z-up turned Y-up; faces split by material in material order.
TEST_F(Lib3dsImporterTest, MeshNodeWithMaterials)
{
    Writer3ds w;
    w.material("first");
    w.material("second");
    // Four points and four faces, each face with a material name. The second name is empty and the
    // last matches no material in the file.
    Lib3dsMesh* mesh = w.mesh("box", {11, 0, 0, 10, 2, 0, 10, 0, 3, 11, 2, 3},
                              {{0, 1, 2}, {1, 2, 3}, {0, 2, 3}, {0, 1, 3}}, {"second", "", "first", "nothing"});
    mesh->matrix[3][0] = 10.0f; // the mesh sits at x = 10
    Lib3dsNode* node = w.objectNode("box", 5);
    node->data.object.pivot[0] = 1.0f;
    ASSERT_TRUE(import(w.bytes()));

    ASSERT_EQ(m_scene->getChildren().size(), 1u);
    quarn::objects::Mesh& visual = meshOf(child(0));
    EXPECT_EQ(child(0).getName(), "box");
    // Two sub-meshes for the named materials in file order, then one for the faces without a
    // usable material.
    ASSERT_EQ(visual.getSubMeshes().size(), 3u);
    EXPECT_EQ(shaderOf(visual, 0).getName(), "first");
    EXPECT_EQ(shaderOf(visual, 1).getName(), "second");
    EXPECT_EQ(shaderOf(visual, 2).getName(), "");
    // File point (10, 2, 0) is local (0, 2, 0), less the pivot (-1, 2, 0),
    // Y-up (-1, 0, -2); (11, 0, 0) becomes (0, 0, 0), (10, 0, 3) (-1, 3, 0).
    EXPECT_EQ(cornerPositions(visual, 1), (std::vector<float>{0, 0, 0, -1, 0, -2, -1, 3, 0}));
    // Face (0, 2, 3) uses "first". Its last point (11, 2, 3) is local (1, 2, 3), less the pivot
    // (0, 2, 3), and Y-up (0, 3, -2).
    const std::vector<float> first = cornerPositions(visual, 0);
    EXPECT_EQ(first, (std::vector<float>{0, 0, 0, -1, 3, 0, 0, 3, -2}));
    // Both faces without a material share this sub-mesh: 2 faces x 3 corners x 3 coordinates.
    EXPECT_EQ(cornerPositions(visual, 2).size(), 18u);
    for (const float n : cornerNormalLengths(visual))
        EXPECT_NEAR(n, 1.0f, 1e-4f);
    // With so few vertices, 16-bit indices are enough.
    EXPECT_EQ(visual.getSubMeshes()[0]->getIndexBuffer()->getElementSize(), 2u);
}

TEST_F(Lib3dsImporterTest, MaterialStates)
{
    Writer3ds w;
    Lib3dsMaterial* glass = w.material("glass");
    glass->transparency = 0.5f;
    glass->two_sided = LIB3DS_TRUE;
    glass->shading = LIB3DS_FLAT;
    glass->shininess = 2.0f;
    glass->specular[0] = 0.8f;
    glass->shin_strength = 2.0f;
    // The checks on this texture concern only the wrap mode and the matrix, so they need no
    // picture to be loaded.
    std::strcpy(glass->texture1_map.name, "missing.png");
    glass->texture1_map.flags = LIB3DS_NO_TILE;
    glass->texture1_map.scale[0] = 2.0f;
    glass->texture1_map.scale[1] = 3.0f;
    glass->texture1_map.offset[0] = 0.5f;
    Lib3dsMaterial* wire = w.material("wire");
    wire->shading = LIB3DS_WIRE_FRAME;
    wire->additive = LIB3DS_TRUE;
    std::strcpy(wire->texture1_map.name, "/etc/passwd");
    // One face per material, so sub-mesh 0 is "glass" and sub-mesh 1 is "wire".
    w.mesh("m", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}, {0, 2, 1}}, {"glass", "wire"});
    w.objectNode("m", 0);
    ASSERT_TRUE(import(w.bytes()));

    quarn::objects::Mesh& visual = meshOf(child(0));
    quarn::graphics::Shader& first = shaderOf(visual, 0);
    const quarn::graphics::MaterialState& state = *first.getMaterialState();
    // The material's transparency has to reach the alpha of all three colours.
    EXPECT_FLOAT_EQ(state.getAmbient().a, 0.5f);
    EXPECT_FLOAT_EQ(state.getDiffuse().a, 0.5f);
    EXPECT_FLOAT_EQ(state.getSpecular().a, 0.5f);
    EXPECT_FLOAT_EQ(state.getSpecular().r, 1.0f); // 0.8 x 2, clamped
    EXPECT_FLOAT_EQ(state.getShininess(), 128.0f);
    EXPECT_TRUE(first.getAlphaBlendState()->isEnabled());
    EXPECT_EQ(first.getAlphaBlendState()->getSourceFactor(), quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    EXPECT_EQ(first.getAlphaBlendState()->getDestinationFactor(),
              quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    // A blended surface must not write depth, or it would hide transparent surfaces drawn after it
    // and lying behind it.
    EXPECT_FALSE(first.getDepthBufferState()->isWritable());
    EXPECT_EQ(first.getCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
    EXPECT_EQ(first.getShadeState()->getMode(), quarn::graphics::ShadeState::SHADE_FLAT);
    const quarn::graphics::TextureUnit& unit = first.getTextureState()->textureUnit(0);
    EXPECT_EQ(unit.getWrap(), quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    // The matrix is read as a flat array: entries 0 and 3 hold the two scales and entry 4 the
    // first offset.
    EXPECT_FLOAT_EQ(unit.getMatrix()[0], 2.0f);
    EXPECT_FLOAT_EQ(unit.getMatrix()[3], 3.0f);
    EXPECT_FLOAT_EQ(unit.getMatrix()[4], 0.5f);

    quarn::graphics::Shader& second = shaderOf(visual, 1);
    EXPECT_EQ(second.getFillState()->getMode(), quarn::graphics::FillState::FILL_WIREFRAME);
    // Additive blending adds to what is already in the frame, so the destination keeps its full
    // weight.
    EXPECT_EQ(second.getAlphaBlendState()->getDestinationFactor(), quarn::graphics::AlphaBlendState::BLEND_ONE);
    EXPECT_TRUE(second.isTransparent());
    // A machine path from the file is never opened.
    EXPECT_EQ(second.getTextureState()->textureUnit(0).getTexture(), nullptr);
}

TEST_F(Lib3dsImporterTest, NodeKindsAndHierarchy)
{
    Writer3ds w;
    w.mesh("rock", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    // A mesh of this name does exist, so the null visual expected below comes from the special
    // name and not from a failed lookup.
    w.mesh("$$$DUMMY", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    lib3ds_file_insert_camera(&w.file(), lib3ds_camera_new("eye"));
    Lib3dsLight* spot = lib3ds_light_new("spot");
    spot->spot_light = LIB3DS_TRUE;
    lib3ds_file_insert_light(&w.file(), spot);
    lib3ds_file_insert_light(&w.file(), lib3ds_light_new("omni"));

    w.objectNode("$$$DUMMY", 1);
    w.objectNode("rock", 2, 1);
    // No mesh has this name, so the node is left out. Its child, node 4, then moves up to the
    // nearest ancestor that was built, node 1, which gives the dummy two children that both show
    // the rock.
    w.objectNode("no such mesh", 3, 1);
    w.objectNode("rock", 4, 3); // its parent makes no node
    w.node(lib3ds_node_new_camera(), "eye", 5);
    // Camera and target share a name in the file, as do the spot light and its target. The scene
    // lookup below has to return the camera, and the target must be reached through it.
    w.node(lib3ds_node_new_target(), "eye", 6);
    w.node(lib3ds_node_new_light(), "spot", 7);
    w.node(lib3ds_node_new_spot(), "spot", 8);
    w.node(lib3ds_node_new_light(), "omni", 9);
    Writer3ds::addKey(w.file().nodes->data.object.pos_track, 0, 1, 2, 3);
    ASSERT_TRUE(import(w.bytes()));

    Node* dummy = m_scene->findChild("$$$DUMMY");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->getVisual(), nullptr);
    ASSERT_EQ(dummy->getChildren().size(), 2u);
    EXPECT_NE(dummy->getChildren()[0]->getVisual(), nullptr);
    EXPECT_NE(dummy->getChildren()[1]->getVisual(), nullptr);
    // One key: the value is applied and the keyframer gone again.
    EXPECT_EQ(dummy->getTranslation().x, 1.0f);
    EXPECT_EQ(dummy->getTranslation().y, 3.0f);
    EXPECT_EQ(dummy->getTranslation().z, -2.0f);
    EXPECT_TRUE(dummy->getControllers().empty());

    auto* camera = dynamic_cast<quarn::objects::Camera*>(m_scene->findChild("eye"));
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->getTarget(), nullptr);
    // The target is an ordinary node, not a second camera.
    EXPECT_EQ(dynamic_cast<quarn::objects::Camera*>(camera->getTarget()), nullptr);
    int spots = 0, omnis = 0, plain = 0;
    for (const auto& node : m_scene->getChildren()) {
        if (auto* light = dynamic_cast<quarn::objects::Light*>(node.get())) {
            // Imported lights arrive switched off.
            EXPECT_FALSE(light->isEnabled());
            (light->getType() == quarn::objects::Light::SPOT ? spots : omnis)++;
        } else if (node->getName() == "spot") {
            // The node named "spot" that is not a light is the spot light's target.
            ++plain;
        }
    }
    EXPECT_EQ(spots, 1);
    EXPECT_EQ(omnis, 1);
    EXPECT_EQ(plain, 1);
}

TEST_F(Lib3dsImporterTest, DuplicateIdsAreRenumbered)
{
    Writer3ds w;
    w.mesh("a", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}});
    // All three nodes claim id 0, yet each must appear in the scene.
    w.objectNode("a", 0);
    w.objectNode("$$$DUMMY", 0);
    Lib3dsNode* second = w.objectNode("$$$DUMMY", 0);
    Writer3ds::addKey(second->data.object.pos_track, 0, 0, 0, 0);
    // The second key matters: a track with a single key is applied directly and leaves no
    // keyframer to count.
    Writer3ds::addKey(second->data.object.pos_track, 10, 5, 0, 0);
    ASSERT_TRUE(import(w.bytes()));
    ASSERT_EQ(m_scene->getChildren().size(), 3u);
    // Keyframers reach the nodes by their new ids.
    std::size_t animated = 0;
    for (const auto& node : m_scene->getChildren())
        animated += node->getControllers().size();
    EXPECT_EQ(animated, 1u);
}

// A loading screen follows an import by its progress: one step per node
// and per material built, from 0 at the start to 1 at the end, however
// far the import before went.
TEST_F(Lib3dsImporterTest, ProgressCountsNodesAndMaterials)
{
    Writer3ds w;
    w.material("stone");
    w.material("unused");
    w.mesh("rock", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}}, {"stone"});
    w.objectNode("rock", 1);
    w.objectNode("$$$DUMMY", 2, 1);
    std::vector<float> fractions;
    // The listener holds a reference to a local vector but is stored in a fixture member, so no
    // import may run after this test body ends.
    m_importer.getProgressTask().setProgressListener([&](float fraction) {
        fractions.push_back(fraction);
        return true;
    });
    // The second round shows that progress starts again at 0 instead of going on from the first
    // import's count. Both rounds add to the same scene.
    for (int round = 0; round < 2; ++round) {
        fractions.clear();
        ASSERT_TRUE(import(w.bytes()));
        // Four steps: the material of the first node's mesh, that node, its
        // child; the unused material is never built, and the end reports 1.
        EXPECT_EQ(fractions, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f})) << "round " << round;
        EXPECT_EQ(m_importer.getProgressTask().getProgressTotal(), 4u);
    }
}

TEST_F(Lib3dsImporterTest, RotationKeysTakeTheShortWayBetweenNeighbouringFrames)
{
    // The same two keys are imported once on neighbouring frames and once two frames apart; only
    // the spacing differs.
    for (const int gap : {1, 2}) {
        m_scene = new quarn::scene::Scene;
        Writer3ds w;
        w.mesh("$$$DUMMY", {}, {});
        Lib3dsNode* node = w.objectNode("$$$DUMMY", 0);
        Writer3ds::addKey(node->data.object.rot_track, 0, 0, 0, 1, 0);
        Writer3ds::addKey(node->data.object.rot_track, gap, 0, 0, 1, 1.5f * PI);
        // These track flags lead to the continuous loop expected of the spline.
        node->data.object.rot_track.flags = 1 | 2;
        ASSERT_TRUE(import(w.bytes()));
        const auto& controllers = child(0).getControllers();
        ASSERT_EQ(controllers.size(), 1u);
        auto& keyframer = dynamic_cast<quarn::animate::NodeRotationKeyframer&>(*controllers.front());
        EXPECT_EQ(keyframer.getSpline().getLoop(), quarn::math::Spline::LOOP_CONTINUOUS);
        const auto& points = keyframer.getSpline().getControlPoints();
        ASSERT_EQ(points.size(), 2u);
        // The file's Z axis is the engine's Y: a quarter turn about -Y when
        // the keys are neighbours, three quarters about +Y otherwise.
        const float angle = gap == 1 ? 0.5f * PI : 1.5f * PI;
        const float sign = gap == 1 ? -1.0f : 1.0f;
        // Values 1 and 3 are the quaternion's y and w, built from half the angle. Neighbouring
        // keys give about (-0.707, 0.707), the others (0.707, -0.707). Both stand for the same
        // orientation and differ only in the way round, so the signs must be compared and not just
        // the orientation.
        EXPECT_NEAR(points[1].values[1], sign * std::sin(angle / 2), 1e-5f) << gap;
        EXPECT_NEAR(points[1].values[3], std::cos(angle / 2), 1e-5f) << gap;
    }
}

// Whole turns of a huge angle are dropped at once instead of one by one.
TEST_F(Lib3dsImporterTest, HugeRotationAngleImports)
{
    Writer3ds w;
    Lib3dsNode* node = w.objectNode("$$$DUMMY", 0);
    Writer3ds::addKey(node->data.object.rot_track, 0, 0, 0, 1, 0);
    // At 1e30 a full turn is far smaller than the gap between neighbouring floats, so subtracting
    // it leaves the value unchanged and a loop doing so would never finish.
    Writer3ds::addKey(node->data.object.rot_track, 1, 0, 0, 1, 1e30f);
    ASSERT_TRUE(import(w.bytes()));
    const auto& keyframer = dynamic_cast<quarn::animate::Keyframer&>(*child(0).getControllers().front());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(keyframer.getSpline().getControlPoints()[1].values[i]));
}

TEST_F(Lib3dsImporterTest, SingularMatrixKeepsVerticesFinite)
{
    Writer3ds w;
    Lib3dsMesh* mesh = w.mesh("flat", {1, 2, 3, 4, 5, 6, 7, 8, 10}, {{0, 1, 2}});
    // An all-zero matrix has no inverse, so the points cannot be taken into the mesh's local
    // frame.
    std::memset(mesh->matrix, 0, sizeof mesh->matrix);
    w.objectNode("flat", 0);
    ASSERT_TRUE(import(w.bytes()));
    const std::vector<float> vertices = floatsOf(*meshOf(child(0)).getVertexBuffer());
    for (const float v : vertices)
        EXPECT_TRUE(std::isfinite(v));
    // File point (1, 2, 3) comes through with only its axes turned, giving (1, 3, -2).
    EXPECT_EQ(vertices[0], 1.0f);
    EXPECT_EQ(vertices[1], 3.0f);
    EXPECT_EQ(vertices[2], -2.0f);
}

// The chunk tree is checked before lib3ds reads anything.
TEST_F(Lib3dsImporterTest, BrokenChunkTreesAreRefused)
{
    Writer3ds w;
    w.material("m");
    w.mesh("m", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 2}}, {"m"});
    w.objectNode("m", 0);
    Writer3ds::addKey(w.file().nodes->data.object.pos_track, 0, 1, 2, 3);
    const std::string good = w.bytes();
    const auto data = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
    // The undamaged file must pass first; otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_STREQ(quarn::lib3ds::checkChunks3ds(data(good), good.size()), "");

    // Ids are stored low byte first. The search takes the first matching byte pair anywhere, not
    // only at chunk starts, so new content in the file can make it hit data ahead of the wanted
    // chunk.
    const auto find = [&](std::uint16_t id) {
        const std::string tag{char(id & 0xFF), char(id >> 8)};
        return good.find(tag);
    };
    // Overwrites four bytes, low byte first, in a copy. A chunk starts with a 2-byte id and a
    // 4-byte length, so offset 2 addresses the length and offset 6 the contents.
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[at + std::size_t(k)] = char(value >> (8 * k));
        return bytes;
    };
    Writer3ds bad;
    // Three points have indices 0 to 2, so corner 3 is one too far.
    bad.mesh("bad", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{0, 1, 3}});
    bad.objectNode("bad", 0);
    Writer3ds ownParent;
    ownParent.objectNode("$$$DUMMY", 1);
    ownParent.file().nodes->parent_id = 1; // after insertion: lib3ds itself would loop
    // The keyframer header's name ("LIB3DS") runs on past lib3ds' 13 bytes.
    const std::size_t header = find(0xB00A);
    ASSERT_NE(header, std::string::npos);
    std::string longHeaderName = good;
    // Skips the chunk header, a 2-byte number and the six letters, then overwrites the closing
    // zero and the four bytes after it. The file keeps its size, so all chunk lengths still fit
    // and only the name is wrong.
    longHeaderName.replace(header + 6 + 2 + 6, 5, "XXXXX");
    std::string withoutId = good;
    ASSERT_NE(find(0xB030), std::string::npos);
    // The high byte is the second one, so this turns B030 into B130.
    withoutId[find(0xB030) + 1] = char(0xB1); // an unknown chunk in place of the id
    const std::size_t points = find(0x4110);
    const std::size_t group = find(0x4130);
    const std::size_t track = find(0xB020);
    ASSERT_NE(points, std::string::npos);
    ASSERT_NE(group, std::string::npos);
    ASSERT_NE(track, std::string::npos);
    // Each damage aims at one message. A length of 3 is less than the 6-byte chunk header itself.
    // 0xFFFF announces 65535 points where three are stored. In the material group, the offset
    // skips the header and the name "m" with its zero, and the value sets a count of 1 and face
    // index 1, though the mesh has only face 0. In the track, the key count lies 10 bytes into the
    // contents.
    const struct
    {
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"not a 3DS file at all", "no main chunk"},
        {good.substr(0, good.size() - 1), "main chunk longer than the file"},
        {patched(points + 2, 0x10000), "chunk length outside its parent"},
        {patched(points + 2, 3), "chunk length outside its parent"},
        {patched(points + 6, 0xFFFF).substr(0, good.size()), "array longer than its chunk"},
        {patched(group + 6 + 2, 0x00010001), "material group names a face that does not exist"},
        {patched(track + 6 + 10, 1000), "track keys past their chunk"},
        {bad.bytes(), "face names a point that does not exist"},
        {ownParent.bytes(), "node is its own parent"},
        {longHeaderName, "name without end"},
        {withoutId, "node without an id"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(quarn::lib3ds::checkChunks3ds(data(c.bytes), c.bytes.size()), c.problem) << c.problem;
        // A fresh scene for each case shows that a refused file adds no nodes.
        m_scene = new quarn::scene::Scene;
        EXPECT_FALSE(import(c.bytes));
        EXPECT_TRUE(m_scene->getChildren().empty());
    }
    // The importer that refused every case above still accepts the good file.
    EXPECT_TRUE(import(good));
}

} // namespace
