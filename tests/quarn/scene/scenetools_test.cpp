/*
 * Tests the tools that rewrite a node tree and the visitors that walk it. Freezing moves node
 * scales into vertices and translations, and flattening lifts nested nodes to the root while
 * keeping their world positions. The visitors count geometry, collect materials and sub-meshes, or
 * apply a modifier, and are driven through run(), which brackets a traversal with begin() and
 * end(). Box meshes of known size make the expected numbers easy to follow: the size of one vertex
 * coordinate shows which scale was applied, and how often.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/defaultmaterial.h"
#include "quarn/objects/box.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scenetools.h"
#include "quarn/scene/scenevisitors.h"
#include "tests/quarn/objects/primitivefixture.h"
#include "tests/support/logcapture.h"

namespace quarn::scene {
namespace {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;
using quarn::objects::Mesh;
using quarn::objects::MeshRefPtr;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

class SceneToolsTest : public quarn::objects::test::PrimitiveFixture
{
protected:
    // A mesh copy of a box of the given size: vertex 0's x is -size / 2.
    static MeshRefPtr boxMesh(float size)
    {
        quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(size);
        // The box has to build its geometry before loadVisual() copies it into the mesh.
        box->updateMeshIfDirty();
        MeshRefPtr mesh = new Mesh;
        mesh->loadVisual(box.get());
        return mesh;
    }
    static float firstX(quarn::objects::Visual* visual)
    {
        // The sign is dropped, so the result reads as half the box size: 1 for a box of size 2,
        // and 2 once a scale of 2 has been baked in.
        return std::abs(attribute(*visual, 0, VertexFormat::SLOT_POSITION).x);
    }
};

TEST_F(SceneToolsTest, FreezeScalingBakesScalesIntoMeshesAndTranslations)
{
    NodeRefPtr root(new Node);
    MeshRefPtr mesh = boxMesh(2.0f);
    Node* scaled = Node::createChild("scaled", root.get(), mesh.get());
    scaled->setScaleXYZ(2, 2, 2);
    Node* child = Node::createChild("child", scaled, boxMesh(2.0f).get());
    child->setTranslationXYZ(1, 0, 0);
    Node* unscaled = Node::createChild("unscaled", root.get(), boxMesh(2.0f).get());
    unscaled->setTranslationXYZ(3, 0, 0);

    freezeScaling(root.get());
    // The scale moves from the node into the vertices: 1 * 2 = 2. The mesh has a single user, so
    // it is changed in place and the node keeps the same object.
    EXPECT_VEC3(scaled->getScale(), 1, 1, 1);
    EXPECT_FLOAT_EQ(firstX(scaled->getVisual()), 2.0f);
    EXPECT_EQ(scaled->getVisual(), mesh.get());
    // The child's own scale is 1 but its parent's was 2.
    EXPECT_VEC3(child->getTranslation(), 2, 0, 0);
    EXPECT_FLOAT_EQ(firstX(child->getVisual()), 2.0f);
    // Unscaled trees are left alone.
    EXPECT_VEC3(unscaled->getTranslation(), 3, 0, 0);
    EXPECT_FLOAT_EQ(firstX(unscaled->getVisual()), 1.0f);
}

TEST_F(SceneToolsTest, FreezeScalingNeverScalesASharedMeshTwiceOrUnderAnUnscaledNode)
{
    NodeRefPtr root(new Node);
    MeshRefPtr shared = boxMesh(2.0f);
    Node* first = Node::createChild("first", root.get(), shared.get());
    first->setScaleXYZ(2, 2, 2);
    Node* second = Node::createChild("second", root.get(), shared.get());
    second->setScaleXYZ(3, 3, 3);
    // In place before the freeze, so that the message about cloning is caught.
    quarn::test::LogCapture log;
    freezeScaling(root.get());
    // The first node reached keeps the shared mesh, scaled in place from 1 to 2. The second gets a
    // copy scaled from 1 to 3; copying after the first scaling would have given 6.
    EXPECT_EQ(first->getVisual(), shared.get());
    EXPECT_FLOAT_EQ(firstX(first->getVisual()), 2.0f);
    EXPECT_NE(second->getVisual(), shared.get());
    // The copy starts from the geometry as it was before the first scaling.
    EXPECT_FLOAT_EQ(firstX(second->getVisual()), 3.0f);
    EXPECT_TRUE(log.contains("Must clone visual '' of node 'second' to apply scale freeze!")) << log.text();

    NodeRefPtr other(new Node);
    MeshRefPtr kept = boxMesh(2.0f);
    Node* plain = Node::createChild("plain", other.get(), kept.get());
    Node* big = Node::createChild("big", other.get(), kept.get());
    big->setScaleXYZ(2, 2, 2);
    // Here one user of the mesh has no scale. Scaling in place would double the plain node as
    // well, so the big node gets a copy although no other node asks for a different scale.
    freezeScaling(other.get());
    EXPECT_EQ(plain->getVisual(), kept.get());
    EXPECT_FLOAT_EQ(firstX(plain->getVisual()), 1.0f);
    EXPECT_NE(big->getVisual(), kept.get());
    EXPECT_FLOAT_EQ(firstX(big->getVisual()), 2.0f);
}

TEST_F(SceneToolsTest, FlattenHierarchyLiftsNodesInTraversalOrderKeepingTheirPlace)
{
    NodeRefPtr root(new Node);
    Node* a = Node::createChild("a", root.get(), nullptr);
    a->setTranslationXYZ(1, 0, 0);
    Node* b = Node::createChild("b", a, nullptr);
    b->setTranslationXYZ(0, 1, 0);
    Node* c = Node::createChild("c", b, nullptr);
    c->setTranslationXYZ(0, 0, 1);
    Node* d = Node::createChild("d", a, nullptr);
    Node::createChild("leaf", root.get(), nullptr);

    flattenHierarchy(root.get());
    std::vector<std::string> names;
    for (const NodeRefPtr& child : root->getChildren()) {
        names.push_back(child->getName());
        EXPECT_TRUE(child->getChildren().empty()) << child->getName();
    }
    // The childless leaf already hangs directly under the root and stays put, while a's subtree is
    // appended after it, parent before child: a, b, c, d.
    EXPECT_EQ(names, (std::vector<std::string>{"leaf", "a", "b", "c", "d"}));
    // Each lifted node takes in the translations of its former parents: b is (1,0,0) + (0,1,0), c
    // adds (0,0,1) to that, and d, with none of its own, ends up where a is.
    EXPECT_VEC3(b->getTranslation(), 1, 1, 0);
    EXPECT_VEC3(c->getTranslation(), 1, 1, 1);
    EXPECT_VEC3(d->getTranslation(), 1, 0, 0);

    // Flat already: nothing changes.
    flattenHierarchy(root.get());
    EXPECT_EQ(root->getChildren().size(), 5u);
    EXPECT_EQ(root->getChildren()[1].get(), a);
}

// Counts its calls and throws on the call numbered failAt. The default of -1 is never reached,
// because the count starts at 0 and goes up.
class CountingModifier : public quarn::visuals::MeshModifier
{
public:
    void apply(quarn::objects::Visual&) override
    {
        if (++applied == failAt)
            throw std::runtime_error("broken");
    }
    int applied = 0;
    int failAt = -1;
};

// The order the visitors rely on: begin() resets, the traversal gathers, end() finishes. If a
// visitor throws, end() is skipped.
template <class V>
void run(V& visitor, Node* root)
{
    visitor.begin(root);
    root->traverse(visitor, 1);
    visitor.end();
}

TEST_F(SceneToolsTest, VisitorsCountAndCollectOverTheTree)
{
    NodeRefPtr root(new Node);
    MeshRefPtr mesh = boxMesh(1.0f);
    quarn::graphics::MaterialRefPtr material(new quarn::graphics::DefaultMaterial);
    mesh->getSubMeshes()[0]->setMaterial(material.get());
    Node::createChild("one", root.get(), mesh.get());
    Node::createChild("two", root.get(), mesh.get());
    quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(1.0f);
    box->updateMeshIfDirty();
    Node::createChild("box", root.get(), box.get());

    GeometryCounter counter;
    run(counter, root.get());
    // Counting goes by node, not by mesh: the mesh of 24 vertices hangs under two nodes and gives
    // 48, and the box adds 24. Likewise three times 12 triangles make 36.
    EXPECT_EQ(counter.vertices, 48 + 24);
    EXPECT_EQ(counter.primitives, 36);
    run(counter, root.get());
    EXPECT_EQ(counter.vertices, 72) << "begin resets";

    MaterialEnumerator materials;
    run(materials, root.get());
    EXPECT_EQ(materials.materials.count(material.get()), 1u);
    SubMeshEnumerator subMeshes;
    run(subMeshes, root.get());
    EXPECT_EQ(subMeshes.subMeshes.size(), 2u);

    quarn::core::RefPtr<CountingModifier> modifier(new CountingModifier);
    MeshModifierVisitor modifying;
    // No modifier is set yet; the traversal has to pass without one.
    run(modifying, root.get());
    modifying.setModifier(modifier.get());
    run(modifying, root.get());
    EXPECT_EQ(modifier->applied, 2) << "meshes only";
    // Two calls have been made so far, so the next run makes call 3 at node "one" and call 4 at
    // node "two". The visitor adds the failing node's name to the exception text, hence "broken in
    // two".
    modifier->failAt = 4;
    try {
        run(modifying, root.get());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken in two");
    }
}

// Visuals that grow their buffers and limit what is drawn by a range, and
// buffers without index data that draw a vertex range, count what is drawn.
TEST_F(SceneToolsTest, GeometryCounterCountsTheDrawnRangeOfEachIndexBuffer)
{
    using quarn::graphics::IndexBuffer;
    NodeRefPtr root(new Node);
    MeshRefPtr mesh = boxMesh(1.0f);
    // Drops the box's own indices but keeps its 24 vertices, so that the primitives counted come
    // from the three buffers added below.
    mesh->clearSubMeshes();
    quarn::graphics::IndexBufferRefPtr listed(new IndexBuffer(IndexBuffer::USAGE_STATIC_DRAW));
    listed->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    // 23 is the highest index needed for 24 vertices.
    listed->fitIndexSize(23);
    listed->setCount(12);
    // The buffer holds 12 indices but draws 6 of them: 2 triangles.
    listed->setRange(0, 6);
    quarn::graphics::IndexBufferRefPtr ranged(new IndexBuffer(IndexBuffer::USAGE_STATIC_DRAW));
    ranged->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    // No indices are stored here. The second argument is a count, not an end: 9 vertices from
    // vertex 3 on make 3 triangles.
    ranged->setRange(3, 9);
    quarn::graphics::IndexBufferRefPtr whole(new IndexBuffer(IndexBuffer::USAGE_STATIC_DRAW));
    whole->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
    whole->fitIndexSize(23);
    // With no range set, the whole content counts: 6 indices, 2 triangles.
    whole->setCount(6);
    for (IndexBuffer* indices : {listed.get(), ranged.get(), whole.get()})
        mesh->addSubMesh(new quarn::objects::SubMesh(indices, nullptr));
    Node::createChild("mesh", root.get(), mesh.get());

    GeometryCounter counter;
    run(counter, root.get());
    // The vertices are counted once for the mesh, however many index buffers draw from them.
    EXPECT_EQ(counter.vertices, 24);
    EXPECT_EQ(counter.primitives, 2 + 3 + 2);
}

} // namespace
} // namespace quarn::scene
