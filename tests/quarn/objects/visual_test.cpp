/*
 * Tests how a visual keeps its geometry, listeners, sub meshes and material consistent. A small
 * visual that counts its rebuilds draws its buffers from a recording display, so a test can tell
 * both when geometry is built and what was allocated for it. Changes are followed from a buffer or
 * a dirty flag through the visual to its listeners, mostly nodes whose cached bounds must go
 * stale. Many tests therefore read a node's bounds first, which clears its dirty bits, and only
 * then make the change they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/core/controller.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/objects/visualboundingvolumelistener.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::objects {
namespace {

using quarn::graphics::Display;
using quarn::graphics::DisplayBuffer;
using quarn::graphics::IndexBuffer;
using quarn::graphics::Material;
using quarn::graphics::Shader;
using quarn::graphics::VertexBuffer;
using quarn::math::Vector;

// The recording display, with factories that make plain buffers and write
// them down.
class BufferRecordingDisplay : public quarn::test::RecordingDisplay
{
public:
    VertexBuffer* createVertexBuffer(Usage usage) override
    {
        // The usage is written as its number, so the tests expect "vertex 5" or "index 5" for
        // static and "index 6" for dynamic drawing.
        made.push_back("vertex " + std::to_string(usage));
        return new VertexBuffer(usage);
    }
    IndexBuffer* createIndexBuffer(Usage usage) override
    {
        made.push_back("index " + std::to_string(usage));
        return new IndexBuffer(usage);
    }
    std::vector<std::string> made;
};

// A visual whose rebuild writes a line of points from the origin to
// (length, 0, 0) into a buffer of its own.
class LineVisual : public Visual
{
public:
    void updateMesh() override
    {
        ++rebuilds;
        // Drops the material in the middle of a rebuild, to check that updateMeshIfDirty puts it
        // back.
        if (dropMaterial)
            setMaterial(nullptr);
        VertexBuffer* buffer = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        buffer->setFormatFlags(1);
        // The loop below fills three floats for each of three vertices, p[0] to p[8], so format
        // and count are set before the lock hands out the memory.
        buffer->setCount(3);
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        float* p = lock.as<float>();
        // The default length 4 gives x = 0, 2 and 4, hence a bounding sphere of radius 2 around x
        // = 2.
        const float xs[3] = {0.0f, length * 0.5f, length};
        for (int i = 0; i < 3; ++i) {
            p[3 * i] = xs[i];
            p[3 * i + 1] = 0.0f;
            p[3 * i + 2] = 0.0f;
        }
    }
    void updateVertices() override { ++vertexUpdates; }
    bool classFlag() const override { return false; }
    // The implicit copy takes the length along, so a copy rebuilds the same line. The two counters
    // are copied too and do not restart at zero.
    Visual* clone() const override { return new LineVisual(*this); }
    void setLength(float value)
    {
        // Setting the same length again leaves the mesh clean and tells no node.
        if (value == length)
            return;
        length = value;
        // Raising the flag does not rebuild; it marks the mesh and lets the nodes know that their
        // bounds are stale. The rebuild waits for the next query.
        raiseFlag(FLAG_MESH_DIRTY);
    }

    float length = 4.0f;
    bool dropMaterial = false;
    int rebuilds = 0;
    int vertexUpdates = 0;
};

// A material that is not a shader: its build gives one fresh shader.
class PlainMaterial : public Material
{
public:
    Material* clone() override { return new PlainMaterial; }
    void buildShader(Shader&) override { ++builds; }
    int builds = 0;
};

// Gives each test its own display and collects the warnings logged while it runs. The visuals are
// locals of the test body, so they are gone before TearDown destroys the display.
class VisualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = new BufferRecordingDisplay;
        // Must come before a test builds a mesh, since the visuals get their buffers from the
        // installed display.
        Display::setInstance(m_display);
        quarn::core::Logger::instance().addSink(quarn::core::Logger::LOG_WARNING, &m_log);
    }
    void TearDown() override
    {
        // The logger outlives the fixture and holds a pointer to m_log, so the sink has to be
        // taken off before that member is destroyed.
        quarn::core::Logger::instance().removeSink(&m_log, quarn::core::Logger::LOG_WARNING);
        Display::destroyDisplay();
    }
    std::string logText() const { return m_log.str(); }

    BufferRecordingDisplay* m_display = nullptr;

private:
    std::stringbuf m_log;
};

TEST_F(VisualTest, GeometryIsBuiltOnTheFirstQueryAndAgainAfterEachChange)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    EXPECT_TRUE(line->flag(Visual::FLAG_MESH_DIRTY));
    EXPECT_NE(dynamic_cast<Shader*>(line->getMaterial()), nullptr);
    // Construction leaves the mesh dirty and unbuilt; the radius query on the next line is what
    // triggers the first rebuild.
    EXPECT_EQ(line->rebuilds, 0);
    EXPECT_NEAR(line->boundingSphereRadius(), 2.0f, 1e-3f);
    EXPECT_EQ(line->boundingSphereCenter().x, 2.0f);
    EXPECT_EQ(m_display->made, (std::vector<std::string>{"vertex 5"}));
    Vector minimum, maximum;
    line->getExtent(minimum, maximum);
    EXPECT_EQ(maximum.x, 4.0f);
    // Radius, centre and extent were all read, yet only the first of them rebuilt.
    EXPECT_EQ(line->rebuilds, 1);

    NodeRefPtr node = new Node(line.get());
    Vector center;
    EXPECT_NEAR(node->getBoundingSphere(center), 2.0f, 1e-3f);
    line->setLength(10.0f);
    EXPECT_EQ(node->getDirtyFlags() & Node::DIRTY_BOUNDS, Node::DIRTY_BOUNDS);
    // Length 10 halves to radius 5. The node reads the new value because the change made its
    // cached sphere stale.
    EXPECT_NEAR(node->getBoundingSphere(center), 5.0f, 1e-3f);
    EXPECT_EQ(line->rebuilds, 2);
    // The second rebuild writes into the buffer of the first instead of asking the display for
    // another.
    EXPECT_EQ(m_display->made.size(), 1u);
}

TEST_F(VisualTest, FlagsAndVertexUpdates)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    NodeRefPtr node = new Node(line.get());
    line->updateMeshIfDirty();
    Vector center, minimum, maximum;
    // Reading both sphere and box clears the node's dirty bits; otherwise the check for 0 below
    // would see leftovers.
    node->getBoundingSphere(center);
    node->getBoundingBox(minimum, maximum);
    // A query succeeds when all the asked bits are set, so an empty mask is true of every visual.
    // For the same reason flag(8 | 16) fails below while only 8 is set.
    EXPECT_TRUE(line->flag(0));
    line->raiseFlag(0);
    EXPECT_EQ(node->getDirtyFlags(), 0u);
    line->raiseFlag(Visual::FLAG_VERTICES_DIRTY | 8);
    EXPECT_EQ(node->getDirtyFlags(), std::uint32_t(Node::DIRTY_BOUNDS));
    EXPECT_TRUE(line->flag(8));
    EXPECT_FALSE(line->flag(8 | 16));
    line->updateMeshIfDirty();
    // Dirty vertices alone take the lighter path: updateVertices runs and the full rebuild does
    // not.
    EXPECT_EQ(line->vertexUpdates, 1);
    EXPECT_EQ(line->rebuilds, 1);
    EXPECT_FALSE(line->flag(Visual::FLAG_VERTICES_DIRTY));
    line->clearFlag(8);
    EXPECT_FALSE(line->flag(8));
}

TEST_F(VisualTest, ARebuildThatDropsTheMaterialGetsItBack)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    line->dropMaterial = true;
    Material* material = line->getMaterial();
    line->updateMeshIfDirty();
    // The pointers are compared, so a newly made default material would not pass.
    EXPECT_EQ(line->getMaterial(), material);
}

// Writes its name down whenever its visual changes.
class NamedListener : public VisualBoundingVolumeListener
{
public:
    // Listeners of one test share the list, which makes the order of the calls visible.
    NamedListener(std::string name, std::vector<std::string>& told) : m_name(std::move(name)), m_told(told) {}
    void visualChanged(Visual*) override { m_told.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_told;
};

TEST_F(VisualTest, ListenersThatStayAreToldInTheOrderTheyCame)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    std::vector<std::string> told;
    std::vector<std::unique_ptr<NamedListener>> listeners;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        listeners.push_back(std::make_unique<NamedListener>(name, told));
        line->addListener(listeners.back().get());
    }
    NamedListener* const a = listeners[0].get();
    NamedListener* const c = listeners[2].get();
    // The list is now a, b, c, d, e, f, c. With b, d and both entries of c removed, a, e and f
    // remain.
    line->addListener(c);
    line->removeListener(listeners[1].get());
    line->removeListener(listeners[3].get());
    // Both entries of a listener added twice go at once; one never added
    // changes nothing.
    line->removeListener(c);
    NamedListener stranger("stranger", told);
    line->removeListener(&stranger);
    EXPECT_EQ(line->getListenerCount(), 3u);
    line->notifyChange();
    EXPECT_EQ(told, (std::vector<std::string>{"a", "e", "f"}));

    // Gaps now outnumber the listeners: closing them keeps the order, and
    // listeners added afterwards come last.
    line->removeListener(a);
    line->removeListener(listeners[4].get());
    // Only f is left here. Listeners that return get no claim to their old place, so the order
    // becomes f, c, a.
    line->addListener(c);
    line->addListener(a);
    told.clear();
    line->notifyChange();
    EXPECT_EQ(told, (std::vector<std::string>{"f", "c", "a"}));
    EXPECT_EQ(line->getListenerCount(), 3u);
}

// Takes another listener off the visual and deletes it, the first time it is told.
class DeletingListener : public VisualBoundingVolumeListener
{
public:
    DeletingListener(NamedListener* doomed, std::vector<std::string>& told) : m_doomed(doomed), m_told(told) {}
    // Deletes the other listener only if no notification came; after one the pointer is null and
    // this does nothing.
    ~DeletingListener() override { delete m_doomed; }
    void visualChanged(Visual* visual) override
    {
        m_told.push_back("deleting");
        // The visual holds a plain pointer, so the listener must be taken off before it is
        // deleted.
        visual->removeListener(m_doomed);
        delete m_doomed;
        m_doomed = nullptr;
    }

private:
    NamedListener* m_doomed;
    std::vector<std::string>& m_told;
};

// Short lists are searched, long ones indexed: both kinds of list.
TEST_F(VisualTest, AListenerRemovedWhileOthersAreToldIsNotToldAfter)
{
    for (std::size_t padding : {0u, 40u}) {
        quarn::core::RefPtr<LineVisual> line = new LineVisual;
        std::vector<std::string> told;
        std::vector<std::unique_ptr<NamedListener>> pads;
        for (std::size_t i = 0; i < padding; ++i) {
            pads.push_back(std::make_unique<NamedListener>("pad", told));
            line->addListener(pads.back().get());
        }
        NamedListener* doomed = new NamedListener("doomed", told);
        DeletingListener deleting(doomed, told);
        NamedListener last("last", told);
        // The deleting listener goes in ahead of the doomed one, so the removal happens while the
        // doomed one's turn is still to come.
        line->addListener(&deleting);
        line->addListener(doomed);
        line->addListener(&last);
        line->notifyChange();
        std::vector<std::string> expected(padding, "pad");
        expected.insert(expected.end(), {"deleting", "last"});
        EXPECT_EQ(told, expected) << padding;
        // The padding, the deleting listener and the last one remain.
        EXPECT_EQ(line->getListenerCount(), padding + 2);
    }
}

TEST_F(VisualTest, NodesSharingAVisualLeaveInAnyOrderAndTheRestStillHear)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    std::vector<NodeRefPtr> nodes;
    for (int i = 0; i < 1000; ++i)
        nodes.push_back(new Node(line.get()));
    // Every other node from the front, then the last quarter from the back.
    for (std::size_t i = 0; i < nodes.size(); i += 2)
        nodes[i] = nullptr;
    // The test comes before the decrement, so the body runs for 999 down to 750. Of 1000 nodes the
    // first loop leaves 500 with odd indices; this one drops 125 of them, leaving 375.
    for (std::size_t i = nodes.size(); i-- > 750;)
        nodes[i] = nullptr;
    std::erase(nodes, nullptr);
    ASSERT_EQ(line->getListenerCount(), nodes.size());
    // Reading each sphere clears the dirty bit, so that the bit found below can only come from
    // notifyChange.
    Vector center;
    for (const NodeRefPtr& node : nodes)
        node->getBoundingSphere(center);
    line->notifyChange();
    for (const NodeRefPtr& node : nodes)
        EXPECT_EQ(node->getDirtyFlags() & Node::DIRTY_BOUNDS, Node::DIRTY_BOUNDS);
    // Releasing the nodes destroys them, and each must take itself off the visual's list as it
    // goes.
    nodes.clear();
    EXPECT_EQ(line->getListenerCount(), 0u);
}

TEST_F(VisualTest, TheSameVertexBufferAgainKeepsItsChangeCalls)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    line->updateMeshIfDirty();
    quarn::core::RefPtr<VertexBuffer> buffer = new VertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    line->setVertexBuffer(buffer.get());
    line->setVertexBuffer(buffer.get());
    // Setting the buffer it already has must neither register the visual twice nor leave it
    // unregistered.
    EXPECT_EQ(buffer->getListenerCount(), 1u);
    NodeRefPtr node = new Node(line.get());
    Vector center;
    node->getBoundingSphere(center);
    buffer->setFormatFlags(1);
    buffer->setCount(1);
    { quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE); }
    // The change passes from the buffer to the visual listening to it, and from there to the node.
    EXPECT_EQ(node->getDirtyFlags() & Node::DIRTY_BOUNDS, Node::DIRTY_BOUNDS);
    line->setVertexBuffer(nullptr);
    EXPECT_EQ(buffer->getListenerCount(), 0u);
}

TEST_F(VisualTest, SubMeshesAndIndexBuffers)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    EXPECT_EQ(line->indexBuffer(), nullptr);
    IndexBuffer* indices = line->getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    EXPECT_EQ(line->getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW), indices);
    // Asking for an index buffer on a visual without sub meshes creates one sub mesh to hold it;
    // the second request finds both.
    EXPECT_EQ(line->getSubMeshes().size(), 1u);
    EXPECT_EQ(line->indexBuffer(), indices);
    EXPECT_EQ(m_display->made, (std::vector<std::string>{"index 5"}));

    SubMeshRefPtr extra = new SubMesh;
    line->addSubMesh(extra.get());
    line->addSubMesh(extra.get());
    line->addSubMesh(nullptr);
    // One sub mesh from before plus the extra one twice; the null is ignored.
    EXPECT_EQ(line->getSubMeshes().size(), 3u);
    line->removeSubMesh(extra.get());
    // A single removal takes out both entries of the same sub mesh.
    EXPECT_EQ(line->getSubMeshes().size(), 1u);
    EXPECT_EQ(line->getOrCreateSubMesh()->getIndexBuffer(), indices);
    line->clearSubMeshes();
    // The old index buffer went with the cleared sub meshes; the new sub mesh starts without one.
    EXPECT_EQ(line->getOrCreateSubMesh()->getIndexBuffer(), nullptr);
    EXPECT_EQ(line->getSubMeshes().size(), 1u);

    SubMesh* made = line->createSubMesh(nullptr, DisplayBuffer::USAGE_DYNAMIC_DRAW);
    EXPECT_EQ(m_display->made.back(), "index 6");
    EXPECT_EQ(line->getSubMeshes().back().get(), made);
}

TEST_F(VisualTest, SubMeshBoundsGoStaleWithTheirIndicesAndTheVisual)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    SubMesh* subMesh = line->createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW);
    // Cleared by hand before each step, so that a dirty mark can only come from the change that
    // follows.
    subMesh->setBoundsDirty(false);
    subMesh->getIndexBuffer()->setRange(3, 0);
    EXPECT_TRUE(subMesh->areBoundsDirty());
    subMesh->setBoundsDirty(false);
    line->notifyChange();
    EXPECT_TRUE(subMesh->areBoundsDirty());

    SubMeshRefPtr copy = new SubMesh(*subMesh);
    // The copy shares the index buffer but listens to it on its own account, so a change in the
    // range reaches both sub meshes.
    EXPECT_EQ(copy->getIndexBuffer(), subMesh->getIndexBuffer());
    copy->setBoundsDirty(false);
    subMesh->getIndexBuffer()->setRange(6, 0);
    EXPECT_TRUE(copy->areBoundsDirty());
    copy = nullptr;
    // The destroyed copy must have removed itself, or the shared buffer would keep a pointer to a
    // dead listener.
    EXPECT_EQ(subMesh->getIndexBuffer()->getListenerCount(), 1u);
}

TEST_F(VisualTest, ACopyRebuildsItsOwnGeometryAndSharesTheMaterial)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    line->setName("line");
    quarn::core::RefPtr<LineVisual> occluder = new LineVisual;
    line->setOccluder(occluder.get());
    line->updateMeshIfDirty();
    // The original owns both kinds of buffer before it is cloned; only then do the empty buffers
    // of the copy show that they are not carried over.
    line->getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    VisualRefPtr copy = line->clone();
    EXPECT_EQ(copy->getVertexBuffer(), nullptr);
    EXPECT_TRUE(copy->getSubMeshes().empty());
    EXPECT_TRUE(copy->flag(Visual::FLAG_MESH_DIRTY));
    EXPECT_EQ(copy->getMaterial(), line->getMaterial());
    EXPECT_EQ(copy->getOccluder(), occluder.get());
    EXPECT_EQ(copy->getName(), "line");
    EXPECT_NE(copy->getId(), line->getId());
    // The copied length gives the same radius, and this query makes the copy build a vertex buffer
    // of its own.
    EXPECT_NEAR(copy->boundingSphereRadius(), 2.0f, 1e-3f);
    EXPECT_NE(copy->getVertexBuffer(), line->getVertexBuffer());
}

TEST_F(VisualTest, ShaderHelpersConvertAPlainMaterialOnce)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    Shader* own = dynamic_cast<Shader*>(line->getMaterial());
    EXPECT_EQ(line->shader(), own);
    EXPECT_EQ(line->getOrCreateShader(), own);
    // A material that already is a shader is returned as it stands, without a warning.
    EXPECT_EQ(logText(), "");

    quarn::core::RefPtr<PlainMaterial> plain = new PlainMaterial;
    line->setMaterial(plain.get());
    Shader* built = line->shader();
    EXPECT_NE(built, nullptr);
    EXPECT_NE(logText().find("Returning non-const Shader of Material!"), std::string::npos);
    // The shader built from the plain material is kept: later calls return the same one.
    EXPECT_EQ(line->materialShader(), built);
    EXPECT_EQ(line->effectiveShader(), built);

    Shader* converted = line->getOrCreateShader();
    EXPECT_NE(logText().find("Replacing the material of Visual '' with a clone of its Shader!"), std::string::npos);
    EXPECT_EQ(line->getMaterial(), converted);
    // The visual's new material is a clone, not the shader built from the plain material.
    EXPECT_NE(converted, built);
    EXPECT_EQ(line->getOrCreateShader(), converted);

    line->setMaterial(nullptr);
    EXPECT_EQ(line->shader(), nullptr);
    // Without a material shader() gives null, while effectiveShader() falls back on the display's
    // default states.
    EXPECT_EQ(line->effectiveShader(), &Display::instance().renderStateCache().getDefaultStates());
    Shader* fresh = line->getOrCreateShader();
    EXPECT_EQ(line->getMaterial(), fresh);
}

TEST_F(VisualTest, MaterialsListTheVisualsThenEachSubMeshs)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    quarn::core::RefPtr<PlainMaterial> a = new PlainMaterial;
    SubMesh* first = line->createSubMesh(a.get(), DisplayBuffer::USAGE_STATIC_DRAW);
    line->createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW);
    line->createSubMesh(a.get(), DisplayBuffer::USAGE_STATIC_DRAW);
    // The second sub mesh has no material and is left out, and a material used twice is listed
    // twice.
    EXPECT_EQ(line->materials(), (Visual::MaterialList{line->getMaterial(), a.get(), a.get()}));
    Shader* subShader = first->getOrCreateShader();
    EXPECT_EQ(first->getMaterial(), subShader);
    quarn::core::RefPtr<Shader> replacement = new Shader;
    line->replaceMaterial(replacement.get());
    // Only the replacement is listed, so the sub meshes no longer have materials of their own.
    EXPECT_EQ(line->materials(), (Visual::MaterialList{replacement.get()}));
}

// Counts its evaluations.
class CountingController : public quarn::core::Controller
{
public:
    // The count lives in the test and is held by reference, so it can be read without keeping the
    // controller; a clone adds to the same count.
    explicit CountingController(int& count) : m_count(count) {}
    void evaluate(double, double) override { ++m_count; }
    quarn::core::Controller* clone() const override { return new CountingController(m_count); }

private:
    int& m_count;
};

TEST_F(VisualTest, UpdateRunsTheVisualsAndTheMaterialsControllers)
{
    int visualCount = 0, materialCount = 0;
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    line->addController(new CountingController(visualCount));
    line->getMaterial()->addController(new CountingController(materialCount));
    NodeRefPtr node = new Node(line.get());
    // One update of the node is enough to reach the visual's controllers and those of its
    // material, each once.
    node->update(0.0, 0.1);
    EXPECT_EQ(visualCount, 1);
    EXPECT_EQ(materialCount, 1);
}

TEST_F(VisualTest, DumpShowsTheBuffers)
{
    quarn::core::RefPtr<LineVisual> line = new LineVisual;
    std::ostringstream empty;
    line->dump(empty);
    // Dumping does not build the mesh: the visual is still dirty here and simply reports no
    // vertices.
    EXPECT_EQ(empty.str(), "No vertices.\n");
    line->updateMeshIfDirty();
    line->getOrCreateIndexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    std::ostringstream full;
    line->dump(full);
    std::ostringstream expected;
    // The buffers' own output is expected, vertices first and then indices, each followed by a
    // line break.
    expected << *line->getVertexBuffer() << "\n" << *line->indexBuffer() << "\n";
    EXPECT_EQ(full.str(), expected.str());
}

} // namespace
} // namespace quarn::objects
