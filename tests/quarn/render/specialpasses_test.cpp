/*
 * Checks the special render passes both ways they can run: drawn directly by a renderer, and
 * compiled into a command list whose callbacks run later. The scene and camera come from the
 * fixture, and the outcome is read from the recorded draws, from the command types, or from a
 * queue that notes what is enqueued instead of drawing it. Several tests change a pass or its
 * camera between compiling and running, to show which values a command looks up late and which
 * belong to its own pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "quarn/math/quaternion.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/boundingvolumepass.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/passes/customviewrenderpass.h"
#include "quarn/render/passes/skyboxrenderpass.h"
#include "quarn/render/passes/subsetrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"
#include "tests/quarn/render/passfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::render::test {
namespace {

using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using passes::CustomViewRenderPass;
using passes::NameSubset;
using passes::SkyboxRenderPass;
using passes::SubsetRenderPass;

// Records what is enqueued: the node of the request, the visual and the
// model matrix the queue holds at that moment.
class RecordingQueue : public RenderQueue
{
public:
    struct Item
    {
        Node* node;
        quarn::objects::Visual* visual;
        Matrix model;
    };
    void enqueue(quarn::objects::Visual& visual, RenderRequest& request) override
    {
        // The matrix is copied, since the request holds just a pointer to it; a null pointer is
        // recorded as the identity. The base class is not called, so nothing enqueued here becomes
        // a job or a draw.
        items.push_back({request.node, &visual, request.modelMatrix ? *request.modelMatrix : Matrix::IDENTITY});
    }
    std::vector<Item> items;
};

class SpecialPassesTest : public PassFixture
{
protected:
    void SetUp() override
    {
        PassFixture::SetUp();
        // The renderer is created once the base fixture is up and released before the base is torn
        // down, so it never outlives what the base set up.
        m_renderer = new Renderer;
    }
    void TearDown() override
    {
        m_renderer = nullptr;
        PassFixture::TearDown();
    }
    void renderFrame() { m_renderer->renderScene(m_scene.get(), m_camera.get()); }
    // Reduces a command list to its types, so that a test can compare the whole sequence in one
    // expectation.
    static std::vector<backend::CommandType> types(const backend::CommandList& commands)
    {
        std::vector<backend::CommandType> result;
        for (const auto& c : commands)
            result.push_back(c.type);
        return result;
    }

    RendererRefPtr m_renderer;
};

TEST_F(SpecialPassesTest, NameSubsetMatchesWholeNamesOrPrefixesWithOrWithoutCase)
{
    struct Case
    {
        const char* pattern;
        // True accepts names that begin with the pattern, not names that merely contain it:
        // "rock_01" matches "Rock" when case is ignored, while "a rock" does not. False asks for
        // the whole name.
        bool substring;
        bool caseSensitive;
        const char* name;
        bool contained;
    };
    const Case cases[] = {
        {"Rock", true, false, "rock_01", true},   {"Rock", true, false, "ROCKY", true},
        {"Rock", true, false, "Roc", false},      {"Rock", true, false, "a rock", false},
        {"Rock", true, true, "rock_01", false},   {"Rock", true, true, "Rock_01", true},
        {"Rock", false, false, "rOCK", true},     {"Rock", false, false, "Rocks", false},
        {"Rock", false, true, "rock", false},     {"Rock", false, true, "Rock", true},
        {"", true, false, "anything", true},      {"", false, false, "", true},
        {"", false, false, "x", false},
    };
    for (const Case& c : cases) {
        NodeRefPtr node = new Node;
        node->setName(c.name);
        EXPECT_EQ(NameSubset(c.pattern, c.substring, c.caseSensitive).contains(*node), c.contained)
            << c.pattern << " " << c.substring << c.caseSensitive << " " << c.name;
    }
}

TEST_F(SpecialPassesTest, ASubsetPassDrawsTheSelectedVisibleNodesOrWhenNegatedTheOthers)
{
    addNode("rock1", Vector(0, 0, -10, 1));
    addNode("tree", Vector(1, 0, -10, 1));
    addNode("Rock2", Vector(2, 0, -10, 1));
    addNode("rock3", Vector(0, 0, 10, 1)); // behind the camera: never drawn
    // A prefix match that ignores case selects rock1 and Rock2 alike.
    quarn::core::RefPtr<NameSubset> subset = new NameSubset("rock", true, false);
    quarn::core::RefPtr<SubsetRenderPass> pass = new SubsetRenderPass(subset.get());
    pass->renderQueue().sortMode = RenderQueue::SORT_NONE;
    m_renderer->addPass(pass.get());

    renderFrame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"rock1", "Rock2"}));
    // Negating leaves the visible nodes that do not match, which is just the tree.
    subset->setNegated(true);
    renderFrame();
    // With no subset the pass draws every visible node, in the order they were added.
    pass->setSubset(nullptr);
    renderFrame();
    // The draws of all three frames add up in one list: two selected, one negated, then three
    // without a subset.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"rock1", "Rock2", "tree", "rock1", "tree", "Rock2"}));
}

TEST_F(SpecialPassesTest, PassesWithoutAnEffectWhenCompiledSaySoOnce)
{
    SubsetRenderPass pass;
    quarn::test::LogCapture log;
    backend::CommandList commands;
    pass.compile(commands);
    // Compiling appends to the list, so two calls give the three commands twice, while the log
    // mentions the pass a single time.
    pass.compile(commands);
    EXPECT_EQ(types(commands), (std::vector<backend::CommandType>{backend::SWITCH_TARGET, backend::VIEWPORT,
                                                                   backend::CLEAR_TARGET, backend::SWITCH_TARGET,
                                                                   backend::VIEWPORT, backend::CLEAR_TARGET}));
    EXPECT_EQ(log.count("SubsetRenderPass"), 1u);
}

TEST_F(SpecialPassesTest, BoundsAreDrawnForVisibleNodesAndAllTheirAncestorsOnce)
{
    NodeRefPtr group = new Node; // no visual
    group->setName("group");
    m_scene->addChild(group.get());
    Node* a = addNode("a", Vector(0, 0, -10, 1), group.get());
    Node* b = addNode("b", Vector(4, 0, -10, 1), group.get());
    quarn::scene::VisibilitySet set;
    set.addVisible(a);
    // b is entered as invisible and is still expected among the nodes that get bounds.
    set.addInvisible(b);

    BoundingVolumePass pass;
    RecordingQueue queue;
    drawBoundingVolumes(*m_camera, set, queue, pass.getBox(), pass.getSphere());
    std::set<Node*> nodes;
    for (const auto& item : queue.items)
        nodes.insert(item.node);
    // Four nodes with two volumes each. Both a and b lead up to the group and the scene, so
    // visiting ancestors once per child would give more; the set of nodes alone would hide such
    // repeats.
    EXPECT_EQ(queue.items.size(), 8u) << "a box and a sphere for each of a, b, group and the scene";
    EXPECT_EQ(nodes, (std::set<Node*>{a, b, group.get(), m_scene.get()}));

    // The group's own world bounds, though it has no visual.
    Vector minimum, maximum, center;
    group->getBoundingBox(minimum, maximum);
    const float radius = group->getBoundingSphere(center);
    for (const auto& item : queue.items) {
        if (item.node != group.get())
            continue;
        // The box matrix holds the size of the bounds on its diagonal and their middle in the
        // fourth column. The sphere's holds the radius and the sphere's own centre.
        if (item.visual == pass.getBox()) {
            EXPECT_FLOAT_EQ(item.model(0, 0), maximum.x - minimum.x);
            EXPECT_FLOAT_EQ(item.model(0, 3), (maximum.x + minimum.x) / 2);
            EXPECT_FLOAT_EQ(item.model(2, 3), (maximum.z + minimum.z) / 2);
        } else {
            EXPECT_EQ(item.visual, pass.getSphere());
            EXPECT_FLOAT_EQ(item.model(1, 1), radius);
            EXPECT_FLOAT_EQ(item.model(0, 3), center.x);
        }
    }
    // The children sit at x = 0 and x = 4, so bounds narrower than 4 would have missed one of
    // them.
    EXPECT_GE(maximum.x - minimum.x, 4.0f) << "spans both children";
}

TEST_F(SpecialPassesTest, ABoundingVolumePassWithNothingToDrawContributesNothing)
{
    addNode("a", Vector(0, 0, -10, 1));
    quarn::core::RefPtr<BoundingVolumePass> pass = new BoundingVolumePass;
    // Spheres are on and boxes are off by default, so switching the spheres off leaves the pass
    // with nothing to draw.
    pass->setDrawSpheres(false);
    backend::CommandList commands;
    pass->setScene(m_scene.get());
    pass->setCamera(m_camera.get());
    pass->compile(commands);
    // Not even the target switch and the clear are emitted, so an idle pass cannot wipe what
    // earlier passes drew.
    EXPECT_TRUE(commands.empty());
    m_renderer->addPass(pass.get());
    renderFrame();
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(eventsWith("draw buffer").empty());
}

TEST_F(SpecialPassesTest, CompiledBoundingVolumePassesKeepTheirOwnCameraAndVolumes)
{
    addNode("a", Vector(0, 0, -10, 1));
    // Left at its defaults this pass draws spheres; the second one is switched over to boxes.
    quarn::core::RefPtr<BoundingVolumePass> spheres = new BoundingVolumePass;
    quarn::core::RefPtr<BoundingVolumePass> boxes = new BoundingVolumePass;
    boxes->setDrawSpheres(false);
    boxes->setDrawAABBs(true);
    for (BoundingVolumePass* pass : {spheres.get(), boxes.get()}) {
        pass->setScene(m_scene.get());
        pass->setCamera(m_camera.get());
    }
    // Without a camera only the target switch, viewport and clear remain.
    quarn::core::RefPtr<BoundingVolumePass> blind = new BoundingVolumePass;
    blind->setScene(m_scene.get());
    backend::CommandList blindCommands;
    blind->compile(blindCommands);
    EXPECT_EQ(blindCommands.size(), 3u);

    backend::CommandList first, second;
    spheres->compile(first);
    boxes->compile(second);
    // With a camera, a cull and a callback follow the three commands that the pass without one
    // emits.
    EXPECT_EQ(types(first), (std::vector<backend::CommandType>{backend::SWITCH_TARGET, backend::VIEWPORT,
                                                                backend::CLEAR_TARGET, backend::CULL,
                                                                backend::CALLBACK}));
    // Both lists have their callback at index 4. Each pass must bring its own, or running the
    // first list would draw the volumes of the second pass.
    EXPECT_NE(first[4].renderCallback(), second[4].renderCallback());

    // Each list draws with the volumes of its own pass: replace the queue to
    // see which visual each callback enqueues.
    auto* sphereQueue = new RecordingQueue;
    spheres->setRenderQueue(sphereQueue);
    auto* boxQueue = new RecordingQueue;
    boxes->setRenderQueue(boxQueue);
    // Both lists are prepared before either one is executed, so anything the passes shared would
    // already hold the second pass's values when the first list runs.
    backend::prepareCommands(*m_display, first);
    backend::prepareCommands(*m_display, second);
    backend::executeCommands(first, *m_display);
    backend::executeCommands(second, *m_display);
    // Without these two checks the loops below would pass on empty queues and prove nothing.
    ASSERT_FALSE(sphereQueue->items.empty());
    ASSERT_FALSE(boxQueue->items.empty());
    for (const auto& item : sphereQueue->items)
        EXPECT_EQ(item.visual, spheres->getSphere());
    for (const auto& item : boxQueue->items)
        EXPECT_EQ(item.visual, boxes->getBox());
}

// A pass of the inner renderer that records the camera's planes it sees.
class PlaneSpy : public RenderPass
{
public:
    void drawImpl(quarn::scene::VisibilitySet&, Renderer&, quarn::objects::Camera* camera) override
    {
        // The planes are noted before the exception, so they can be read whether or not the pass
        // goes on to throw.
        nearPlane = camera->getNearPlane();
        farPlane = camera->getFarPlane();
        if (throws)
            throw std::runtime_error("inner pass failed");
    }
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    bool throws = false;
};

TEST_F(SpecialPassesTest, ACustomViewChangesOnlyThePositivePlanesWhileDrawingAndRestoresThem)
{
    m_camera->setNearPlane(2.0f);
    m_camera->setFarPlane(100.0f);
    quarn::core::RefPtr<CustomViewRenderPass> pass = new CustomViewRenderPass;
    quarn::core::RefPtr<PlaneSpy> spy = new PlaneSpy;
    // The spy sits in the pass's inner renderer and so runs while the changed planes are in force.
    pass->getRenderer()->addPass(spy.get());
    pass->setScene(m_scene.get());
    pass->setCamera(m_camera.get());
    // A negative distance means "leave the camera's plane alone": the spy sees the camera's 2 for
    // the near plane, but 500 instead of 100 for the far one.
    pass->setNearPlane(-1.0f);
    pass->setFarPlane(500.0f);
    m_renderer->addPass(pass.get());

    renderFrame();
    EXPECT_FLOAT_EQ(spy->nearPlane, 2.0f);
    EXPECT_FLOAT_EQ(spy->farPlane, 500.0f);
    EXPECT_FLOAT_EQ(m_camera->getFarPlane(), 100.0f);

    spy->throws = true;
    // The exception passes through the custom view pass and the outer renderer, so the planes have
    // to be put back while it is on its way.
    EXPECT_THROW(renderFrame(), std::runtime_error);
    EXPECT_FLOAT_EQ(m_camera->getNearPlane(), 2.0f);
    EXPECT_FLOAT_EQ(m_camera->getFarPlane(), 100.0f) << "restored when drawing fails";
}

TEST_F(SpecialPassesTest, CompiledCustomViewsSetAndRestoreTheirOwnPlanes)
{
    quarn::objects::CameraRefPtr other = new quarn::objects::Camera;
    other->setFarPlane(50.0f);
    m_camera->setFarPlane(100.0f);
    quarn::core::RefPtr<CustomViewRenderPass> near = new CustomViewRenderPass;
    near->setCamera(m_camera.get());
    near->setFarPlane(300.0f);
    quarn::core::RefPtr<CustomViewRenderPass> far = new CustomViewRenderPass;
    far->setCamera(other.get());
    far->setFarPlane(900.0f);
    backend::CommandList first, second;
    // With no inner passes the compiled list holds just two callbacks: the first sets the planes
    // and the last restores them.
    near->getRenderer()->removeAllPasses();
    far->getRenderer()->removeAllPasses();
    near->compile(first);
    far->compile(second);
    ASSERT_EQ(types(first), (std::vector<backend::CommandType>{backend::CALLBACK, backend::CALLBACK}));

    // The two lists are run interleaved, set and set, then restore and restore. If the saved
    // planes were shared, the second set would overwrite them and one camera would end up with the
    // other's far plane.
    first[0].renderCallback()->run(first[0]);
    second[0].renderCallback()->run(second[0]);
    EXPECT_FLOAT_EQ(m_camera->getFarPlane(), 300.0f);
    EXPECT_FLOAT_EQ(other->getFarPlane(), 900.0f);
    first[1].renderCallback()->run(first[1]);
    second[1].renderCallback()->run(second[1]);
    EXPECT_FLOAT_EQ(m_camera->getFarPlane(), 100.0f);
    EXPECT_FLOAT_EQ(other->getFarPlane(), 50.0f);

    // Without a camera the callbacks do nothing and do not fail.
    CustomViewRenderPass blind;
    blind.getRenderer()->removeAllPasses();
    backend::CommandList third;
    blind.compile(third);
    for (const auto& c : third)
        c.renderCallback()->run(c);
}

TEST_F(SpecialPassesTest, TheSkyViewKeepsTheCameraRotationAndDropsItsTranslation)
{
    m_camera->setTranslation(Vector(5, -3, 7, 1));
    m_camera->setRotationAxisAngle(Vector(0, 1, 0, 0), 0.7f);
    // Only the fourth column is cleared. The upper 3x3 part stays equal to the full view matrix,
    // so the sky turns with the camera but never comes closer.
    const Matrix view = SkyboxRenderPass::rotationOnlyView(*m_camera);
    const Matrix& full = m_camera->viewMatrix();
    for (int r = 0; r < 3; ++r) {
        EXPECT_FLOAT_EQ(view(r, 3), 0.0f);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(view(r, c), full(r, c), 1e-5f) << r << c;
    }

    // Drawn through its own camera, not the renderer's; without one nothing.
    quarn::core::RefPtr<SkyboxRenderPass> pass = new SkyboxRenderPass;
    auto* queue = new RecordingQueue;
    pass->setRenderQueue(queue);
    quarn::core::RefPtr<RecordedVisual> sky = new RecordedVisual(*m_display, "sky");
    pass->setVisual(sky.get());
    m_renderer->addPass(pass.get());
    // The renderer is given a camera for this frame, but the pass has none of its own and so
    // enqueues nothing.
    renderFrame();
    EXPECT_TRUE(queue->items.empty());
    backend::CommandList blind;
    pass->compile(blind);
    // Without a camera only three commands remain, with no callback and no draw among them.
    EXPECT_EQ(blind.size(), 3u);

    pass->setCamera(m_camera.get());
    renderFrame();
    ASSERT_EQ(queue->items.size(), 1u);
    EXPECT_EQ(queue->items[0].visual, sky.get());
    backend::CommandList commands;
    pass->compile(commands);
    ASSERT_EQ(types(commands).back(), backend::DRAW_SINGLE);
    // Turns the camera after compiling. Running the callback must work out the view again, so a
    // compiled list follows the camera without being rebuilt.
    m_camera->setRotationAxisAngle(Vector(1, 0, 0, 0), 0.3f);
    commands[3].renderCallback()->run(commands[3]);
    // Element (1, 2) tells the two views apart: it is 0 for a turn about y and about 0.296 in size
    // for a turn of 0.3 about x.
    EXPECT_NEAR(pass->getView()(1, 2), SkyboxRenderPass::rotationOnlyView(*m_camera)(1, 2), 1e-6f);
    // The draw command keeps the address of the pass's view, not a copy, which is how it picks up
    // what the callback before it has computed.
    EXPECT_EQ(commands[4].modelViewMatrix(), &pass->getView());
}

} // namespace
} // namespace quarn::render::test
