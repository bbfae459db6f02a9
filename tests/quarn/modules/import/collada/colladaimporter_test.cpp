/*
 * Feeds small COLLADA documents, put together from strings, to ColladaImporter and checks the
 * scene, the error message or the log that results. The builders nest: sources and primitives go
 * into a geometry, geometries and nodes into their libraries, and document() puts the root element
 * around them. The text then reaches the importer through import(), mostly by way of imported(),
 * which expects success and returns the scene, or failure(), which returns the message. Helpers
 * copy vertex and index data out of a mesh so that tests compare plain vectors. A geometry library
 * has to stand before the scene that uses it.
 */
#include "quarn/modules/import/collada/colladaimporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/assets/importer.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "quarn/serialize/xmlhandler.h"
#include "tests/support/logcapture.h"

namespace quarn::import::collada {
namespace {

using InvalidElement = quarn::io::XMLHandler::ElementHandler::InvalidElementException;
using quarn::objects::Mesh;
using quarn::objects::Node;
using SceneRefPtr = quarn::core::RefPtr<quarn::scene::Scene>;

// The declaration and the comment ahead of the root are there on purpose: the tests built on this
// also show that the importer gets past both.
std::string document(const std::string& content)
{
    return "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<COLLADA version=\"1.4.1\">" + content + "</COLLADA>";
}

// A source of the values with the stride.
std::string source(const std::string& id, const std::string& values, int stride)
{
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\">" + values +
           "</float_array><technique_common><accessor stride=\"" + std::to_string(stride) +
           "\"/></technique_common></source>";
}

// Five positions 0..4 with x = index, y = 10 * index, and a vertices element.
std::string positions()
{
    return source("pos", "0 0 0  1 10 0  2 20 0  3 30 0  4 40 0", 3) +
           "<vertices id=\"verts\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>";
}

// The name differs from the id, so a test can tell which of the two the importer took: references
// use "g", while the mesh and the log show "g-name".
std::string geometry(const std::string& id, const std::string& primitives, const std::string& sources = positions())
{
    return "<geometry id=\"" + id + "\" name=\"" + id + "-name\"><mesh>" + sources + primitives + "</mesh></geometry>";
}

// The count is written as given and not derived from the indices, so the two may disagree. With
// the default of 1 the indices should be three numbers; "2 3 4 4 3 2" needs a count of 2.
std::string triangles(const std::string& indices, int count = 1)
{
    return "<triangles count=\"" + std::to_string(count) +
           "\"><input semantic=\"VERTEX\" source=\"#verts\" offset=\"0\"/><p>" + indices + "</p></triangles>";
}

std::string geometries(const std::string& content) { return "<library_geometries>" + content + "</library_geometries>"; }

std::string scene(const std::string& nodes)
{
    return "<library_visual_scenes><visual_scene id=\"s\">" + nodes + "</visual_scene></library_visual_scenes>";
}

// Returns false when the importer refuses the document and lets its exceptions through. Each call
// uses a new importer, so no state carries over from one document to the next.
bool import(const std::string& text, quarn::scene::Scene& target)
{
    std::istringstream in(text);
    ColladaImporter importer;
    return importer.importStream(in, target);
}

// EXPECT_TRUE does not stop the test, so a scene comes back even after a refusal. Callers
// therefore assert on the mesh or node before they use it. They also have to hold on to the
// returned pointer, since child() and meshOf() hand out plain pointers into the scene.
SceneRefPtr imported(const std::string& text)
{
    SceneRefPtr target(new quarn::scene::Scene);
    EXPECT_TRUE(import(text, *target));
    return target;
}

// The message of the InvalidElementException the import throws.
std::string failure(const std::string& text)
{
    SceneRefPtr target(new quarn::scene::Scene);
    try {
        import(text, *target);
    } catch (const InvalidElement& error) {
        // Another type of exception is not caught here and fails the test that called.
        return error.what();
    }
    // Reached whenever nothing was thrown. The result of import() is not looked at, so this text
    // by itself does not say that the document was accepted.
    return "no failure";
}

// An index past the end gives null instead of reading outside the list, which lets a test report a
// missing node through an assertion.
Node* child(const quarn::scene::Scene& scene, std::size_t index)
{
    return index < scene.getChildren().size() ? scene.getChildren()[index].get() : nullptr;
}

// Null when the node is missing or has no visual, so one ASSERT_NE on the result covers both
// cases.
Mesh* meshOf(const quarn::scene::Scene& scene, std::size_t index = 0)
{
    Node* node = child(scene, index);
    return node && node->getVisual() ? node->getVisual()->asMesh() : nullptr;
}

// Reads the whole buffer as floats, attributes interleaved as they are stored: a vertex with a
// position and texture coordinates gives five values in a row. A mesh without a buffer gives an
// empty vector.
std::vector<float> vertexFloats(const Mesh& mesh)
{
    quarn::graphics::VertexBuffer* vertices = mesh.getVertexBuffer();
    if (!vertices)
        return {};
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const float* data = lock.as<const float>();
    // The vector is built before the lock is released at the end of the scope, so the caller gets
    // a copy that does not depend on the buffer.
    return std::vector<float>(data, data + vertices->getSizeInBytes() / sizeof(float));
}

// The sub-mesh must have an index buffer. An empty one gives an empty vector. Indices are widened
// to 32 bits through readIndex, so the expected values do not depend on the element size the
// importer chose.
std::vector<std::uint32_t> indicesOf(const quarn::objects::SubMesh& subMesh)
{
    quarn::graphics::IndexBuffer& indices = *subMesh.getIndexBuffer();
    std::vector<std::uint32_t> result;
    quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
    for (std::uint32_t i = 0; i < indices.getIndexCount(); ++i)
        result.push_back(quarn::graphics::IndexBuffer::readIndex(lock.data(), indices.getElementSize(), i));
    return result;
}

// The x coordinates of the vertices of a mesh built from positions(): they
// name the position each vertex came from.
std::vector<float> positionOrder(const Mesh& mesh)
{
    const std::vector<float> floats = vertexFloats(mesh);
    // The stride in floats, not bytes: positions alone take 12 bytes, which makes 3. The mesh must
    // have a vertex buffer here, unlike in vertexFloats().
    const std::uint32_t stride = mesh.getVertexBuffer()->getFormat().getStride() / sizeof(float);
    std::vector<float> order;
    // Takes the first float of each vertex, so the position has to be the first attribute. The
    // floats 0 0 0 1 10 0 with a stride of 3 give the order 0, 1.
    for (std::size_t at = 0; at + stride <= floats.size(); at += stride)
        order.push_back(floats[at]);
    return order;
}

// The smallest scene content that draws something: one node that uses the geometry with the id
// "g".
const std::string INSTANCE = "<node name=\"n\"><instance_geometry url=\"#g\"/></node>";

// Refusing means returning false. import() is called without a catch, so an exception on text that
// is not XML, or on binary data, would fail the test. The root name alone is not enough: it takes
// a child element such as <asset/>, and neither an empty root nor bare text will do.
TEST(ColladaImporter, DocumentsAreRecognisedByTheirRoot)
{
    struct Case
    {
        const char* text;
        bool accepted;
    } cases[] = {
        {"<COLLADA/>", false},
        {"<COLLADA>text only</COLLADA>", false},
        {"<?xml version=\"1.0\"?><!-- comment --><COLLADA><asset/></COLLADA>", true},
        {"<scene><asset/></scene>", false},
        {"this is no XML at all <", false},
        {"\x89PNG\r\n\x1a\n", false},
    };
    for (const Case& c : cases) {
        SceneRefPtr target(new quarn::scene::Scene);
        EXPECT_EQ(c.accepted, import(c.text, *target)) << c.text;
        // Holds for the accepted case too, since <asset/> brings no nodes.
        EXPECT_TRUE(target->getChildren().empty());
    }
    ColladaImporter importer;
    EXPECT_STREQ("dae", importer.extension(0));
    EXPECT_STREQ("xml", importer.extension(1));
    // Null marks the end of the list of extensions.
    EXPECT_EQ(nullptr, importer.extension(2));
}

// Importers are tried by content on any extension: a document that is no
// COLLADA must leave the search to the others, and a COLLADA one is found.
TEST(ColladaImporter, IsFoundByContent)
{
    SceneRefPtr target(new quarn::scene::Scene);
    std::istringstream in(document(geometries(geometry("g", triangles("0 1 2"))) + scene(INSTANCE)));
    // The extension "txt" is neither of the two that the importer names, so only the content can
    // lead to it.
    quarn::assets::Importer::import(in, target.get(), "txt");
    ASSERT_NE(nullptr, meshOf(*target));

    SceneRefPtr other(new quarn::scene::Scene);
    std::istringstream notCollada("<?xml version=\"1.0\"?><settings><a/></settings>");
    // When no importer takes the stream, the search ends in an exception, and the target must
    // still be empty.
    EXPECT_ANY_THROW(quarn::assets::Importer::import(notCollada, other.get(), "txt"));
    EXPECT_TRUE(other->getChildren().empty());
}

// The example of a triangle with positions and texture coordinates: plain
// float vertices, drawn whole through an empty triangle-list index buffer.
TEST(ColladaImporter, TrianglesBecomePlainVertices)
{
    const std::string sources = source("pos", "0 0 0  1 0 0  0 1 0", 3) + source("uv", "0 0  1 0  0 1", 2) +
                                "<vertices id=\"verts\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>";
    // Neither input has an offset, so they take successive places in the index list: "0 0 1 1 2 2"
    // is three pairs of position and texture index. Were both read from the same place, the six
    // numbers would make six vertices instead of three.
    const std::string primitives = "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#verts\"/>"
                                   "<input semantic=\"TEXCOORD\" source=\"#uv\"/><p>0 0 1 1 2 2</p></triangles>";
    SceneRefPtr target = imported(document(geometries(geometry("g", primitives, sources)) + scene(INSTANCE)));
    Mesh* mesh = meshOf(*target);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ("g-name", mesh->getName());
    const quarn::graphics::VertexFormat& format = mesh->getVertexBuffer()->getFormat();
    ASSERT_EQ(2u, format.getAttributeCount());
    EXPECT_EQ(quarn::core::Identifier("POSITION"), format.getAttributeAt(0).getIdentifier());
    EXPECT_EQ(3, format.getAttributeAt(0).getSize());
    EXPECT_EQ(2, format.getAttributeAt(1).getSize());
    // Three vertices of five floats each. The second, 1 0 0 1 0, is position 1 followed by texture
    // coordinate 1.
    const std::vector<float> expected = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    EXPECT_EQ(expected, vertexFloats(*mesh));
    ASSERT_EQ(1u, mesh->getSubMeshes().size());
    // No indices are needed as the only sub-mesh draws the vertices in order. With several
    // sub-meshes each has its own indices.
    EXPECT_EQ(0u, mesh->getSubMeshes()[0]->getIndexBuffer()->getIndexCount());
    EXPECT_EQ(quarn::graphics::IndexBuffer::TRIANGLE_LIST, mesh->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType());
}

// Each polygon is split around its first corner, and n corners give n - 2 triangles. The outline 1
// 2 3 4 becomes 1 2 3 and 1 3 4, and 4 3 2 1 0 becomes 4 3 2, 4 2 1 and 4 1 0. The order of the
// corners is kept, and with it the side the triangle faces.
TEST(ColladaImporter, PolygonsAreFanTriangulated)
{
    struct Case
    {
        std::string primitives;
        std::vector<float> order;
    } cases[] = {
        {"<polylist count=\"2\"><input semantic=\"VERTEX\" source=\"#verts\"/><vcount>3 4</vcount>"
         "<p>0 1 2 1 2 3 4</p></polylist>",
         {0, 1, 2, 1, 2, 3, 1, 3, 4}},
        {"<polygons count=\"2\"><input semantic=\"VERTEX\" source=\"#verts\"/><p>4 3 2 1 0</p><p>0 1 2</p></polygons>",
         {4, 3, 2, 4, 2, 1, 4, 1, 0, 0, 1, 2}},
        // A polygon with holes counts as its outline.
        {"<polygons count=\"1\"><input semantic=\"VERTEX\" source=\"#verts\"/><ph><p>0 1 2 3</p><h>4 4 4</h></ph>"
         "</polygons>",
         {0, 1, 2, 0, 2, 3}},
        // Lines and strips are not read.
        {"<lines count=\"1\"><input semantic=\"VERTEX\" source=\"#verts\"/><p>0 1</p></lines>" + triangles("2 3 4"),
         {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SceneRefPtr target = imported(document(geometries(geometry("g", c.primitives)) + scene(INSTANCE)));
        ASSERT_NE(nullptr, meshOf(*target)) << c.primitives;
        // Comparing the order of positions checks the split and the winding at once, because x is
        // the index of the position.
        EXPECT_EQ(c.order, positionOrder(*meshOf(*target))) << c.primitives;
    }
}

// Each primitive element keeps its own triangles: later ones append their
// vertices and every sub-mesh draws its own range.
TEST(ColladaImporter, SeveralPrimitiveElementsKeepTheirTriangles)
{
    SceneRefPtr target =
        imported(document(geometries(geometry("g", triangles("0 1 2") + triangles("2 3 4 4 3 2", 2))) + scene(INSTANCE)));
    Mesh* mesh = meshOf(*target);
    ASSERT_NE(nullptr, mesh);
    // Position 2 occurs three times: vertices are not shared, neither between elements nor inside
    // one.
    EXPECT_EQ((std::vector<float>{0, 1, 2, 2, 3, 4, 4, 3, 2}), positionOrder(*mesh));
    ASSERT_EQ(2u, mesh->getSubMeshes().size());
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2}), indicesOf(*mesh->getSubMeshes()[0]));
    // The first element made vertices 0 to 2, so the six of the second start at 3. Indices that
    // began at 0 again would draw the first triangle instead.
    EXPECT_EQ((std::vector<std::uint32_t>{3, 4, 5, 6, 7, 8}), indicesOf(*mesh->getSubMeshes()[1]));
}

TEST(ColladaImporter, GeometriesKeepTheirOwnIndicesAndFirstIdWins)
{
    // The three geometries reuse the source ids "pos" and "verts", so these must be resolved
    // inside each geometry. "c" is found although it sits in <extra>, and the second "a" must not
    // replace the first, or node 0 would show 3 3 3.
    const std::string library = geometries(geometry("a", triangles("0 1 2")) + geometry("b", triangles("4 3 2")) +
                                           "<extra>" + geometry("c", triangles("1 2 3")) + "</extra>" +
                                           geometry("a", triangles("3 3 3")));
    SceneRefPtr target = imported(document(
        library + scene("<node><instance_geometry url=\"#a\"/></node><node><instance_geometry url=\"#b\"/></node>"
                        "<node><instance_geometry url=\"#c\"/></node>")));
    ASSERT_EQ(3u, target->getChildren().size());
    EXPECT_EQ((std::vector<float>{0, 1, 2}), positionOrder(*meshOf(*target, 0)));
    EXPECT_EQ((std::vector<float>{4, 3, 2}), positionOrder(*meshOf(*target, 1)));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), positionOrder(*meshOf(*target, 2)));
    // A url without "#" loses its first character all the same: "x1" is "1".
    EXPECT_EQ("no failure", failure(document(geometries(geometry("1", triangles("0 1 2"))) +
                                              scene("<node><instance_geometry url=\"x1\"/></node>"))));
    // The same rule makes "g1" look for "1", so the lookup fails even though a geometry with the
    // id "g1" exists.
    EXPECT_EQ("Invalid XML element 'instance_geometry': Mesh '1' does not exist!",
              failure(document(geometries(geometry("g1", triangles("0 1 2"))) +
                               scene("<node><instance_geometry url=\"g1\"/></node>"))));
}

// These documents have no scene, so each error must come up while the geometry library is read.
// The first four cases give <p> more than the counts allow, or put it ahead of the <vcount> it
// depends on: a polylist reads its vcount first.
TEST(ColladaImporter, GeometryErrors)
{
    const std::string verts = "<input semantic=\"VERTEX\" source=\"#verts\"/>";
    struct Case
    {
        std::string geometry;
        // The whole text is compared, including the element that gets the blame. An index out of
        // range is reported on <triangles>, not on <p>, and it names the source "pos" behind the
        // vertices element, whose five positions end at index 4.
        std::string message;
    } cases[] = {
        {geometry("g", "<polygons count=\"2\">" + verts + "<p>0 1 2</p><p>0 1 2</p><p>0 1 2</p></polygons>"),
         "Invalid XML element 'p': Invalid polygon index!"},
        {geometry("g", "<polylist count=\"1\">" + verts + "<vcount>3</vcount><p>0 1 2 3</p></polylist>"),
         "Invalid XML element 'p': Invalid polygon index!"},
        {geometry("g", "<polylist count=\"1\">" + verts + "<p>0 1 2</p><vcount>3</vcount></polylist>"),
         "Invalid XML element 'p': Invalid vertex index!"},
        {geometry("g", "<triangles count=\"1\">" + verts + "<p>0 1 2 3</p></triangles>"),
         "Invalid XML element 'p': Invalid polygon index!"},
        {geometry("g", triangles("0 1 5")), "Invalid XML element 'triangles': Index 5 past the end of source 'pos'!"},
        {geometry("g", triangles("0 1 2"), source("pos", "0 0 0", 3) + "<vertices id=\"verts\"/>"),
         "Invalid XML element 'input': Source 'verts' does not exist!"},
        {geometry("g", triangles("0 1 2"), source("pos", "0 0 0 1", 5)), "Invalid XML element 'accessor': Invalid stride 5!"},
        {geometry("g", triangles("0 1 2"), source("pos", "0 0 0 1", 0)), "Invalid XML element 'accessor': Invalid stride 0!"},
        {"<geometry><mesh/></geometry>", "Invalid XML element 'geometry': Required attribute 'id' missing!"},
        {geometry("g", "<triangles>" + verts + "</triangles>"),
         "Invalid XML element 'triangles': Required attribute 'count' missing!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, failure(document(geometries(c.geometry)))) << c.geometry;
}

// Counts come from the file: a huge one claims nothing its data do not back.
TEST(ColladaImporter, HugeCountsClaimNoMemory)
{
    // The array claims four billion floats and holds nine, which is three positions.
    const std::string sources = "<source id=\"pos\"><float_array count=\"4000000000\">0 0 0 1 0 0 0 1 0</float_array>"
                                "<technique_common><accessor stride=\"3\"/></technique_common></source>"
                                "<vertices id=\"verts\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>";
    // Two billion triangles would be six billion vertices, more than 32 bits can count. The three
    // indices present decide the size.
    SceneRefPtr target =
        imported(document(geometries(geometry("g", triangles("0 1 2", 2000000000), sources)) + scene(INSTANCE)));
    ASSERT_NE(nullptr, meshOf(*target));
    EXPECT_EQ(3u, meshOf(*target)->getVertexBuffer()->getVertexCount());
}

TEST(ColladaImporter, EmptyPrimitivesWarnAndGeometriesWithoutThemStayEmpty)
{
    // Has to exist before the import, so that the warning logged during it is captured.
    quarn::test::LogCapture log;
    SceneRefPtr target =
        imported(document(geometries(geometry("g", "<triangles count=\"0\"><input semantic=\"VERTEX\" "
                                                   "source=\"#verts\"/></triangles>")) +
                          scene(INSTANCE)));
    EXPECT_TRUE(log.contains("Empty triangle list for mesh 'g-name'!"));
    ASSERT_NE(nullptr, meshOf(*target));
    // An element without triangles adds no sub-mesh, so there is nothing to draw, yet the node
    // still gets its mesh.
    EXPECT_TRUE(meshOf(*target)->getSubMeshes().empty());
    // The element still set the buffer up in its own format, with no vertex.
    const quarn::graphics::VertexBuffer* vertices = meshOf(*target)->getVertexBuffer();
    ASSERT_NE(nullptr, vertices);
    EXPECT_EQ(0u, vertices->getVertexCount());
    ASSERT_EQ(1u, vertices->getFormat().getAttributeCount());
    EXPECT_EQ(3u, vertices->getFormat().getAttributeAt(0).getSize());

    SceneRefPtr bare = imported(document(geometries(geometry("g", "")) + scene(INSTANCE)));
    ASSERT_NE(nullptr, meshOf(*bare));
    // Without a primitive element no vertex format is known, so the buffer stays null instead of
    // empty. Code that reads such a mesh has to check for it.
    EXPECT_EQ(nullptr, meshOf(*bare)->getVertexBuffer());
    EXPECT_TRUE(meshOf(*bare)->getSubMeshes().empty());
}

TEST(ColladaImporter, NodesAreTranslatedAndTurned)
{
    // The sine and cosine of half of 90 degrees are equal, so this one number serves for the axis
    // part and for w.
    const double s45 = std::sin(M_PI / 4);
    struct Case
    {
        std::string transforms;
        // The expected rotation as a quaternion. Three quarter turns combined as qZ * qY * qX come
        // to (0, s45, 0, s45), the same as the Y turn alone. The reverse product would be (s45, 0,
        // s45, 0), so these cases do tell the orders apart. An axis of zero length leaves the node
        // unturned.
        double x, y, z, w;
    } cases[] = {
        {"<rotate sid=\"rotateY\">0 1 0 90</rotate>", 0, s45, 0, s45},
        {"<rotate sid=\"rotateY\">0 0 0 90</rotate>", 0, 0, 0, 1},
        // qZ * qY * qX whatever the document order.
        {"<rotate sid=\"rotateZ\">0 0 1 90</rotate><rotate sid=\"rotateY\">0 1 0 90</rotate>"
         "<rotate sid=\"rotateX\">1 0 0 90</rotate>",
         0, s45, 0, s45},
        {"<rotate sid=\"rotateX\">1 0 0 90</rotate><rotate sid=\"rotateY\">0 1 0 90</rotate>"
         "<rotate sid=\"rotateZ\">0 0 1 90</rotate>",
         0, s45, 0, s45},
    };
    for (const Case& c : cases) {
        SceneRefPtr target = imported(document(
            geometries(geometry("g", triangles("0 1 2"))) +
            scene("<node name=\"n\"><translate>1 2 3</translate>" + c.transforms + "<instance_geometry url=\"#g\"/></node>")));
        Node* node = child(*target, 0);
        ASSERT_NE(nullptr, node) << c.transforms;
        EXPECT_EQ("n", node->getName());
        EXPECT_FLOAT_EQ(1.0f, node->getTranslation().x);
        EXPECT_FLOAT_EQ(2.0f, node->getTranslation().y);
        EXPECT_FLOAT_EQ(3.0f, node->getTranslation().z);
        // Compared with a tolerance, as the expected values are doubles and the sines are rounded
        // along the way.
        const quarn::math::Quaternion& q = node->getRotation();
        EXPECT_NEAR(c.x, q.x, 1e-5) << c.transforms;
        EXPECT_NEAR(c.y, q.y, 1e-5) << c.transforms;
        EXPECT_NEAR(c.z, q.z, 1e-5) << c.transforms;
        EXPECT_NEAR(c.w, q.w, 1e-5) << c.transforms;
    }
    // The sid must say which axis is meant. "rotate" does not, and the vector 0 1 0 in the element
    // does not make up for it.
    EXPECT_EQ("Invalid XML element 'rotate': Missing rotation axis!",
              failure(document(scene("<node><rotate sid=\"rotate\">0 1 0 90</rotate></node>"))));
}

TEST(ColladaImporter, OnlyNodesWithInstancesBecomeSceneNodes)
{
    // "empty" has a transform but no instance and is dropped. The instance under the physics
    // library refers to a mesh that does not exist: it must be ignored, as the same reference
    // inside a scene would throw.
    SceneRefPtr target = imported(document(
        geometries(geometry("g", triangles("0 1 2"))) +
        scene("<node name=\"empty\"><translate>1 2 3</translate></node>"
              "<node name=\"outer\"><node name=\"inner\"><translate>4 5 6</translate><instance_geometry url=\"#g\"/>"
              "</node></node>") +
        "<library_physics_models><physics_model><instance_geometry url=\"#missing\"/></physics_model>"
        "</library_physics_models>"));
    ASSERT_EQ(1u, target->getChildren().size());
    // Nested nodes end up as one scene node, which has the name of the outer and the translation
    // of the inner one.
    EXPECT_EQ("outer", child(*target, 0)->getName());
    EXPECT_FLOAT_EQ(4.0f, child(*target, 0)->getTranslation().x);
}

TEST(ColladaImporter, CamerasLightsAndEffects)
{
    const std::string libraries =
        "<library_cameras><camera id=\"c\"><optics><technique_common><perspective><yfov>45</yfov>"
        "<znear>0.5</znear><zfar>250</zfar></perspective></technique_common></optics></camera></library_cameras>"
        "<library_lights><light id=\"l\"><technique_common><point><color>1 0.5 0.25</color></point>"
        "</technique_common></light></library_lights>"
        "<library_effects><effect id=\"red\"><profile_COMMON><technique sid=\"t\"><phong><diffuse>"
        "<color>0.2 0.4 0.6</color></diffuse></phong></technique></profile_COMMON></effect>"
        "<effect id=\"blue\"><profile_COMMON><technique sid=\"t\"><phong><diffuse><color>0 0 1 0.5</color>"
        "</diffuse></phong></technique></profile_COMMON></effect></library_effects>"
        "<library_materials><material id=\"mred\"><instance_effect url=\"#red\"/></material>"
        "<material id=\"mblue\"><instance_effect url=\"#blue\"/></material></library_materials>";
    // Builds an instance of "g" that binds the given material. The lookup goes from the material
    // through its instance_effect to the effect that holds the colour.
    auto bound = [](const char* material) {
        return std::string("<instance_geometry url=\"#g\"><bind_material><technique_common><instance_material "
                           "symbol=\"s\" target=\"#") +
               material + "\"/></technique_common></bind_material></instance_geometry>";
    };
    SceneRefPtr target = imported(document(
        libraries + geometries(geometry("g", triangles("0 1 2"))) +
        scene("<node name=\"cam\"><instance_camera url=\"#c\"/></node><node name=\"lamp\"><instance_light url=\"#l\"/>"
              "</node><node name=\"a\">" + bound("mred") + "</node><node name=\"b\">" + bound("mblue") + "</node>")));
    ASSERT_EQ(4u, target->getChildren().size());
    auto* camera = dynamic_cast<quarn::objects::Camera*>(child(*target, 0));
    ASSERT_NE(nullptr, camera);
    // The file gives 45 degrees and the camera holds radians: 45 * pi / 180 = 0.7853981.
    EXPECT_NEAR(0.7853981, camera->getFov(), 1e-6);
    EXPECT_FLOAT_EQ(0.5f, camera->getNearPlane());
    EXPECT_FLOAT_EQ(250.0f, camera->getFarPlane());
    auto* light = dynamic_cast<quarn::objects::Light*>(child(*target, 1));
    ASSERT_NE(nullptr, light);
    // A colour with three components gets an alpha of 1. The blue effect below has a fourth, 0.5,
    // which is kept.
    EXPECT_EQ(quarn::graphics::Color(1.0f, 0.5f, 0.25f, 1.0f), light->getDiffuseColor());

    // The mesh is shared: the material bound last is the one of both nodes.
    EXPECT_EQ(meshOf(*target, 2), meshOf(*target, 3));
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(meshOf(*target, 2)->getMaterial());
    ASSERT_NE(nullptr, shader);
    ASSERT_NE(nullptr, shader->getMaterialState());
    // Node "b" comes after "a", so blue replaces red for both.
    EXPECT_EQ(quarn::graphics::Color(0.0f, 0.0f, 1.0f, 0.5f), shader->getMaterialState()->getDiffuse());
}

// A reference is resolved when it is read, so the first case fails although its mesh follows later
// in the document. A material whose effect is missing is noticed only once a node binds it, which
// is why <instance_material> gets the blame and not <instance_effect>.
TEST(ColladaImporter, SceneErrors)
{
    const std::string g = geometries(geometry("g", triangles("0 1 2")));
    struct Case
    {
        std::string content;
        std::string message;
    } cases[] = {
        {scene(INSTANCE) + g, "Invalid XML element 'instance_geometry': Mesh 'g' does not exist!"},
        {"<library_effects><effect id=\"e\"><profile_COMMON><technique><phong><diffuse><texture texture=\"t\"/>"
         "</diffuse></phong></technique></profile_COMMON></effect></library_effects>",
         "Invalid XML element 'diffuse': Required child element 'color' missing!"},
        {scene("<node><instance_camera url=\"#c\"/></node>"), "Invalid XML element 'instance_camera': Camera 'c' does not exist!"},
        {scene("<node><instance_light url=\"#l\"/></node>"), "Invalid XML element 'instance_light': Light 'l' does not exist!"},
        {g + scene("<node><instance_geometry url=\"#g\"><bind_material><technique_common><instance_material "
                   "target=\"#m\"/></technique_common></bind_material></instance_geometry></node>"),
         "Invalid XML element 'instance_material': Material 'm' not found!"},
        {"<library_materials><material id=\"m\"><instance_effect url=\"#e\"/></material></library_materials>" + g +
             scene("<node><instance_geometry url=\"#g\"><bind_material><technique_common><instance_material "
                   "target=\"#m\"/></technique_common></bind_material></instance_geometry></node>"),
         "Invalid XML element 'instance_material': Effect 'e' not found!"},
        {"<library_cameras><camera/></library_cameras>", "Invalid XML element 'camera': Required attribute 'id' missing!"},
    };
    // The content is printed on a mismatch, since several cases run in one test.
    for (const Case& c : cases)
        EXPECT_EQ(c.message, failure(document(c.content))) << c.content;
}

} // namespace
} // namespace quarn::import::collada
