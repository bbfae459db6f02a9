/*
 * Runs the game's render passes against a fake level and checks what they draw or compile. The
 * passes reach the level through PassWorld's finder, which the fixture points at a FakeWorld; a
 * null s_world stands for being outside a level. Passes are exercised in two ways: drawWith calls
 * drawImpl directly with a set of visible nodes, and compile fills a CommandList whose commands
 * are inspected or executed. The remaining tests cover the cut box material, the sky camera and
 * the layout of the watch.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/renderer/cutboxmaterial.h"
#include "apps/pebblewick/renderer/cutboxrendercallback.h"
#include "apps/pebblewick/renderer/entityrenderpass.h"
#include "apps/pebblewick/renderer/mirvwatchrenderpass.h"
#include "apps/pebblewick/renderer/passworld.h"
#include "apps/pebblewick/renderer/skyrenderpass.h"
#include "apps/pebblewick/renderer/stonehighlightrenderpass.h"
#include "apps/pebblewick/renderer/worldmodelrenderpass.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/grid.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"
#include "tests/quarn/render/passfixture.h"

namespace {

using namespace quarn::pebblewick::renderer;
using quarn::core::Identifier;
using quarn::math::Matrix;
using quarn::math::OrientedBox;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::render::backend::CommandList;
using quarn::render::backend::CommandType;

// The level the passes see: node types, the player's aim and boxes.
class FakeWorld : public PassWorld
{
public:
    // On a miss the output is left alone, and the false result is what tells a pass that the node
    // belongs to no entity.
    bool findEntityType(const Node* node, Identifier& type) const override
    {
        auto found = types.find(node);
        if (found == types.end())
            return false;
        type = found->second;
        return true;
    }
    bool hasPlayer() const override { return player; }
    // Without a player this is false even when aiming is set, so a test can leave the flag on and
    // only take the player away.
    bool isAiming() const override { return player && aiming; }
    void heldStoneNodes(std::vector<Node*>& nodes) const override
    {
        // Without a player the caller's list is not touched, so whatever it already held stays in
        // it.
        if (player)
            nodes = held;
    }
    void entityBoxes(Identifier type, std::vector<OrientedBox>& out) const override
    {
        // Boxes are handed out for the cut box type alone; a pass asking for another type gets
        // nothing.
        if (type == CutBoxRenderCallback::CUT_BOX_TYPE)
            out = boxes;
    }

    std::map<const Node*, Identifier> types;
    bool player = true;
    bool aiming = false;
    std::vector<Node*> held;
    std::vector<OrientedBox> boxes;
};

// The finder is a plain function and can carry no state, so the current test's world is passed
// through this pointer.
FakeWorld* s_world = nullptr;
PassWorld* findFake()
{
    return s_world;
}

// Records what is enqueued: the model matrix and the sort distance.
class RecordingQueue : public quarn::render::RenderQueue
{
public:
    struct Entry
    {
        // Held by value: the state only points at a matrix, which may be a different one by the
        // time the test looks.
        Matrix model;
        float distance;
    };
    void enqueue(quarn::objects::Visual& visual, quarn::render::RenderRequest& request) override
    {
        // Recorded before forwarding, so the entry shows the request as the caller handed it over.
        entries.push_back({*state().modelMatrix, request.distance});
        RenderQueue::enqueue(visual, request);
    }
    std::vector<Entry> entries;
};

class GamePassTest : public quarn::render::test::PassFixture
{
protected:
    void SetUp() override
    {
        PassFixture::SetUp();
        // The finder is global. The old one is remembered here and put back in TearDown, so other
        // tests are not left with the fake.
        m_previousFinder = PassWorld::getFinder();
        PassWorld::setFinder(&findFake);
        s_world = &world;
    }
    void TearDown() override
    {
        // The world is a member and dies with the fixture, while s_world lives on; clearing it
        // avoids a dangling pointer.
        s_world = nullptr;
        PassWorld::setFinder(m_previousFinder);
        PassFixture::TearDown();
    }
    // As a renderer draws a pass: the camera's view in the display.
    void drawWith(quarn::render::RenderPass& pass, const std::vector<Node*>& visible)
    {
        // Holds exactly the nodes named by the test, without culling. Passes that pick their own
        // nodes are drawn with an empty list.
        quarn::scene::VisibilitySet set;
        for (Node* node : visible)
            set.addVisible(node);
        m_display->loadMatrix(quarn::graphics::Display::MATRIX_MODELVIEW, m_camera->viewMatrix());
        quarn::render::RendererRefPtr renderer(new quarn::render::Renderer());
        pass.drawImpl(set, *renderer, m_camera.get());
    }
    // Reduces a command list to its types, so a test can compare the whole sequence at once.
    static std::vector<CommandType> types(const CommandList& commands)
    {
        std::vector<CommandType> out;
        for (std::size_t i = 0; i < commands.size(); ++i)
            out.push_back(commands[i].type);
        return out;
    }

    FakeWorld world;
    PassWorld::Finder m_previousFinder = nullptr;
};

TEST_F(GamePassTest, EntityPassDrawsOnlyVisibleNodesOfItsType)
{
    Node* stone = addNode("stone", Vector(0, 0, -5, 1));
    Node* tree = addNode("tree", Vector(1, 0, -5, 1));
    Node* loose = addNode("loose", Vector(2, 0, -5, 1));
    // "loose" is left out deliberately: findEntityType fails for it, which stands for a node
    // outside any entity.
    world.types = {{stone, Identifier("stone")}, {tree, Identifier("tree")}};

    EntityRenderPassRefPtr stones(new EntityRenderPass(Identifier("stone")));
    EXPECT_EQ(stones->getName(), "EntityRenderPass");
    drawWith(*stones, {stone, tree, loose});
    EXPECT_EQ(drawn(), std::vector<std::string>{"stone"});

    // Type 0 matches no entity, and nodes of no entity are never drawn.
    EntityRenderPassRefPtr none(new EntityRenderPass());
    EXPECT_EQ(none->getEntityType(), Identifier());
    // Draws pile up in the display, so they are cleared before the next pass is checked.
    m_display->draws.clear();
    drawWith(*none, {stone, tree, loose});
    EXPECT_TRUE(drawn().empty());

    // Without a level nothing is drawn.
    s_world = nullptr;
    drawWith(*stones, {stone, tree, loose});
    EXPECT_TRUE(drawn().empty());
}

TEST_F(GamePassTest, StoneHighlightDrawsHeldStonesOnlyWhileAiming)
{
    Node* a = addNode("a", Vector(0, 0, -5, 1));
    Node* b = addNode("b", Vector(1, 0, -5, 1));
    struct Case {
        bool player;
        bool aiming;
        std::vector<Node*> held;
        std::vector<std::string> drawn;
    } cases[] = {
        {true, false, {a, b}, {}},
        {true, true, {}, {}},
        {false, true, {a}, {}},
        {true, true, {b, a}, {"b", "a"}},
    };
    StoneHighlightRenderPassRefPtr pass(new StoneHighlightRenderPass());
    for (const Case& c : cases) {
        world.player = c.player;
        world.aiming = c.aiming;
        world.held = c.held;
        m_display->draws.clear();
        // The visible set is empty, so anything drawn must come from the held stones.
        drawWith(*pass, {});
        EXPECT_EQ(drawn(), c.drawn) << c.player << c.aiming << c.held.size();
    }
}

TEST_F(GamePassTest, CompiledStoneHighlightSeesHeldStonesWhetherAimingOrNot)
{
    Node* a = addNode("a", Vector(0, 0, -5, 1));
    addNode("other", Vector(0, 0, -5, 1));
    world.held = {a};
    // Unlike drawImpl, the compiled commands do not depend on aiming: "a" is drawn although this
    // is false.
    world.aiming = false;
    StoneHighlightRenderPassRefPtr pass(new StoneHighlightRenderPass());
    pass->setCamera(m_camera.get());
    CommandList commands;
    pass->compile(commands);
    // Culling comes before the draw because it fills the set that the draw command reads.
    EXPECT_EQ(types(commands), (std::vector<CommandType>{quarn::render::backend::SWITCH_TARGET,
                                                         quarn::render::backend::VIEWPORT,
                                                         quarn::render::backend::CLEAR_TARGET,
                                                         quarn::render::backend::CULL,
                                                         quarn::render::backend::VIEWPORT,
                                                         quarn::render::backend::DRAW}));
    // The commands are prepared once and then executed; the second execution below reuses them as
    // they are.
    quarn::render::backend::prepareCommands(*m_display, commands);
    quarn::render::backend::executeCommands(commands, *m_display);
    EXPECT_EQ(drawn(), std::vector<std::string>{"a"});

    // Without a player the set stays empty.
    world.player = false;
    m_display->draws.clear();
    // The same list runs again without a new compile. That nothing is drawn now shows that the
    // held stones are looked up at execution, not fixed when compiling.
    quarn::render::backend::executeCommands(commands, *m_display);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(GamePassTest, WorldModelPassCompilesNothingOutsideALevel)
{
    WorldModelRenderPassRefPtr pass(new WorldModelRenderPass());
    EXPECT_EQ(pass->getName(), "WorldModelPass");
    ASSERT_EQ(pass->getCallbacks().size(), 1u);
    s_world = nullptr;
    // Outside a level not even the target switch or the clear is compiled.
    CommandList none;
    pass->compile(none);
    EXPECT_EQ(none.size(), 0u);

    s_world = &world;
    pass->setCamera(m_camera.get());
    CommandList commands;
    pass->compile(commands);
    // There is no cull or draw command: the pass leaves its drawing to the callback, which ends
    // the list.
    EXPECT_EQ(types(commands), (std::vector<CommandType>{quarn::render::backend::SWITCH_TARGET,
                                                         quarn::render::backend::VIEWPORT,
                                                         quarn::render::backend::CLEAR_TARGET,
                                                         quarn::render::backend::CALLBACK}));
    EXPECT_EQ(commands[3].renderCallback(), pass->getCallbacks()[0].get());
    // The callback needs the pass's camera, as its boxes are sorted by their distance to it.
    EXPECT_EQ(pass->getCallbacks()[0]->getCamera(), m_camera.get());
}

TEST_F(GamePassTest, CutBoxesAreDrawnAsScaledUnitBoxesSortedByCameraDistance)
{
    m_camera->setTranslation(Vector(0, 0, 10, 1));
    OrientedBox near;
    near.transform = Matrix::translationMatrix(1, 2, 3);
    // Half lengths are doubled to scale a unit box: 0.5, 1 and 2 become the factors 1, 2 and 4
    // used in the expected matrix.
    near.halfLengths = Vector(0.5f, 1.0f, 2.0f, 1.0f);
    OrientedBox far;
    far.transform = Matrix::translationMatrix(0, 0, -10);
    far.halfLengths = Vector(1, 1, 1, 1);
    world.boxes = {near, far};

    WorldModelRenderPassRefPtr pass(new WorldModelRenderPass());
    // The plain pointer is kept beside the pass to read the entries, so it is used only while the
    // pass is alive.
    auto* queue = new RecordingQueue();
    pass->setRenderQueue(queue);
    drawWith(*pass, {});
    ASSERT_EQ(queue->entries.size(), 2u);
    // The scale stands on the right and so acts first, in the box's own space. The other way
    // round, the position (1, 2, 3) would be scaled too, to (1, 4, 12).
    const Matrix expected = near.transform * Matrix::scaleMatrix(1.0f, 2.0f, 4.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(queue->entries[0].model(r, c), expected(r, c)) << r << c;
    // Distances are squared. From the camera at (0, 0, 10) to (1, 2, 3) the offsets are 1, 2 and
    // -7, giving 1 + 4 + 49 = 54; the far box is 20 away, giving 400.
    EXPECT_FLOAT_EQ(queue->entries[0].distance, 1 + 4 + 49);
    EXPECT_FLOAT_EQ(queue->entries[1].distance, 400);

    s_world = nullptr;
    queue->entries.clear();
    drawWith(*pass, {});
    EXPECT_TRUE(queue->entries.empty());
}

TEST(CutBoxMaterialTest, IsATranslucentRedOverlayOverEverything)
{
    quarn::core::RefPtr<CutBoxMaterial> material(new CutBoxMaterial());
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    material->buildShader(*shader);
    ASSERT_NE(shader->getDepthBufferState(), nullptr);
    // With the depth test off, geometry in front of a cut box cannot hide it.
    EXPECT_FALSE(shader->getDepthBufferState()->isEnabled());
    const quarn::graphics::AlphaBlendState* blend = shader->getAlphaBlendState();
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(blend->isEnabled());
    EXPECT_EQ(blend->getSourceFactor(), 10);
    EXPECT_EQ(blend->getDestinationFactor(), 13);
    EXPECT_EQ(blend->getBlendColor(), quarn::graphics::Color(1.0f, 0.0f, 0.0f, 0.5f));
    quarn::core::RefPtr<quarn::graphics::Material> copy(material->clone());
    // clone returns the base type. The cast shows that the copy is still a CutBoxMaterial, and so
    // still builds this shader.
    EXPECT_NE(dynamic_cast<CutBoxMaterial*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), material.get());
}

TEST_F(GamePassTest, SkyCameraTurnsWithTheMainCameraButStays)
{
    SkyRenderPassRefPtr sky(new SkyRenderPass());
    EXPECT_EQ(sky->getName(), "SkyRenderPass");
    ASSERT_NE(sky->getCamera(), nullptr);
    ASSERT_EQ(sky->getRenderer()->getPasses().size(), 1u);
    quarn::render::RenderPass* plain = sky->getRenderer()->getPasses()[0].get();
    EXPECT_EQ(plain->getClearFlags(), 6u);
    const quarn::graphics::DepthBufferState* depth = plain->getGlobalShader()->getDepthBufferState();
    ASSERT_NE(depth, nullptr);
    // Together these settings let the sky pass the depth test everywhere yet leave the depth
    // buffer as it was, so it cannot hide anything drawn later.
    EXPECT_TRUE(depth->isEnabled());
    EXPECT_FALSE(depth->isWritable());
    EXPECT_EQ(depth->getFunction(), quarn::graphics::DepthBufferState::COMPARE_ALWAYS);

    // The cameras start at different places, so a sky that copied the position along with the
    // rotation would show 5 and 7 in the checks below.
    sky->getCamera()->setTranslation(Vector(0, 0, 0, 1));
    m_camera->setTranslation(Vector(5, 6, 7, 1));
    m_camera->setRotationAxisAngle(Vector(0, 1, 0, 0), 0.5f);
    drawWith(*sky, {});
    const quarn::math::Quaternion want = m_camera->rotationAbsolute();
    const quarn::math::Quaternion got = sky->getCamera()->getRotation();
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
    EXPECT_FLOAT_EQ(got.w, want.w);
    const Matrix& skyWorld = sky->getCamera()->matrixAbsolute();
    // Column 3 of the matrix holds the translation; rows 0 and 2 are x and z.
    EXPECT_FLOAT_EQ(skyWorld(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(skyWorld(2, 3), 0.0f);

    sky->setScene(m_scene.get());
    CommandList commands;
    sky->compile(commands);
    EXPECT_EQ(types(commands), (std::vector<CommandType>{quarn::render::backend::SWITCH_TARGET,
                                                         quarn::render::backend::VIEWPORT,
                                                         quarn::render::backend::CLEAR_TARGET,
                                                         quarn::render::backend::CULL,
                                                         quarn::render::backend::VIEWPORT,
                                                         quarn::render::backend::DRAW}));
    // Both culling and drawing must use the sky's own camera, not the main one, or the sky would
    // shift as the player moves.
    EXPECT_EQ(commands[3].camera(), sky->getCamera());
    EXPECT_EQ(commands[5].camera(), sky->getCamera());
}

TEST_F(GamePassTest, WatchEntriesTakeTheirSlotsEvenWithoutATexture)
{
    MirvWatchRenderPassRefPtr watch(new MirvWatchRenderPass());
    // Neither texture can be found, so these entries have no image size to take their width from.
    watch->addEntry(new MirvWatchEntry("textures/missing-one.dds"));
    watch->addEntry(new MirvWatchEntry("textures/hidden.dds", false));
    watch->addEntry(new MirvWatchEntry("textures/missing-two.dds"));
    watch->layout(320, 200);
    const auto& children = watch->getScene()->getChildren();
    // The hidden entry gets no quad and no slot: the third entry moves up into the second place.
    ASSERT_EQ(children.size(), 2u);
    // Slots are 128 pixels wide, and the display runs from -1 to 1, so one slot covers 256 / 320 =
    // 0.8. The centre is the slot's right edge minus half of that: -0.2 - 0.4 = -0.6 for the first
    // and 0.6 - 0.4 = 0.2 for the second.
    const float expectedX[] = {128.0f * 2 / 320 - 1 - 128.0f / 320, 256.0f * 2 / 320 - 1 - 128.0f / 320};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(children[i]->getTranslation().x, expectedX[i]);
        EXPECT_FLOAT_EQ(children[i]->getTranslation().y, 128.0f / 200 - 1);
        auto* grid = dynamic_cast<quarn::objects::Grid*>(children[i]->getVisual());
        ASSERT_NE(grid, nullptr);
        // Without a texture the quad itself has no width, though its slot keeps the full 128
        // pixels.
        EXPECT_EQ(grid->getWidth(), 0.0f);
    }
    // Laid out again, the scene holds the same quads, not more.
    watch->layout(320, 200);
    EXPECT_EQ(watch->getScene()->getChildren().size(), 2u);
}

} // namespace
