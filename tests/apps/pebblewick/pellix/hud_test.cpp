/*
 * Lays out the player's HUD for known display sizes and checks where its parts end up, in pixels
 * and on the screen. A fake level supplies the orthographic scene that a new Hud hangs its node
 * under, and a local resource provider supplies the materials the split marker looks up.
 * Components are added to a Hud or to a container inside it, and an update or a hide on the outer
 * one reaches the inner ones. The display, the remembered display size and the resource manager
 * are shared by the whole program, so the fixture sets them up before each test and puts them back
 * afterwards. The last test uses a full world instead, to follow the HUD from the player's entry
 * to its removal.
 */
#include "apps/pebblewick/pellix/hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/pellix/imagehudcomponent.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/splitmarker.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/render/separaterenderpass.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"
#include "tests/support/materialresource.h"

namespace quarn::pebblewick::pellix {
namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;

// A game material whose shader has a blank texture of that size.
RefPtr<materials::DefaultMaterial> texturedMaterial(std::uint32_t width, std::uint32_t height)
{
    // The pixels do not matter, because the HUD reads only the size: image width and height become
    // the extent of the component.
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image(width, height, quarn::graphics::PixelFormat::RGBA8888));
    RefPtr<quarn::graphics::Shader> shader = new quarn::graphics::Shader;
    // Texture unit 0 is the one whose size and matrix the tests below look at.
    shader->getOrCreateTextureState()->setTexture(0, quarn::graphics::TextureRefPtr(new quarn::graphics::Texture(image.get())));
    RefPtr<materials::DefaultMaterial> material = new materials::DefaultMaterial;
    material->addMaterial(quarn::graphics::MaterialRefPtr(shader.get()));
    return material;
}

using quarn::test::MaterialResource;

// The HUD's owner: an actor of a class of its own.
class Owner : public Actor
{
public:
    quarn::core::Identifier identifier() const override { return quarn::core::Identifier("hudowner"); }
    Entity* clone() const override { return new Owner(*this); }
};

// A level whose camera is its camera node, with an orthographic pass.
class HudLevel : public quarn::pebblewick::test::FakeLevel
{
public:
    HudLevel()
    {
        // Both members are already built here, since member initialisers run before the
        // constructor's body. The pass must be registered before a Hud is made, as the Hud puts
        // its node into this scene at construction.
        ortho->setScene(orthoScene.get());
        passes.registerRenderPass(renderer::RenderPassManager::RP_ORTHO, ortho.get());
    }
    quarn::objects::Node* getCameraNode() override { return camera.get(); }

    quarn::objects::NodeRefPtr orthoScene = new quarn::objects::Node;
    quarn::render::SeparateRenderPassRefPtr ortho = new quarn::render::SeparateRenderPass;
};

// Where a HUD pixel lands on the screen, in -1..1 with y up.
Vector onScreen(Hud& hud, quarn::objects::Node& node, const Vector& pixel)
{
    (void)hud;
    // With w = 1 the node's translation takes part, so pixel (0, 0) lands in the top left corner
    // and not in the middle of the screen.
    return node.matrixAbsolute().multiply44(Vector(pixel.x, pixel.y, 0.0f, 1.0f));
}

// Keeps the display at 640 x 480 for each test, which is where the centre of (320, 240) used
// throughout comes from.
class HudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display& display = quarn::graphics::Display::instance();
        // The size found at the start is stored so that TearDown can give it back to tests that
        // run later.
        m_width = display.width();
        m_height = display.height();
        display.resize(640, 480);
        // The HUD remembers the last whole size in static storage. Without the reset a size from
        // an earlier test could show through.
        Hud::resetDisplaySize();
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
    }
    void TearDown() override
    {
        // The provider is a member of this fixture, so the shared manager must forget its address
        // before the fixture is destroyed.
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        quarn::graphics::Display::instance().resize(m_width, m_height);
        Hud::resetDisplaySize();
    }

    void resize(std::uint32_t width, std::uint32_t height)
    {
        quarn::graphics::Display::instance().resize(width, height);
    }

    HudLevel level;
    // Declared after the level whose address it takes, and before the player. Members are
    // destroyed in reverse order, so the control is gone before the level is.
    quarn::pebblewick::test::FakeStageControl control{&level};
    quarn::assets::providers::DefaultResourceProvider provider;
    RefPtr<Actor> player = new Owner;

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

TEST_F(HudTest, TheHudPlacesInPixelsFromTheTopLeftAndKeepsTheLastWholeDisplaySize)
{
    const struct {
        std::uint32_t width, height;
    } sizes[] = {{640, 480}, {0, 480}, {640, 0}, {0, 0}};
    // The whole size comes first, so that the three sizes with a zero side have something to fall
    // back on.
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        resize(size.width, size.height);
        RefPtr<Hud> hud = new Hud(player.get());
        EXPECT_EQ(hud->getNode()->getParent(), level.orthoScene.get());
        // A zero side lays out for the last whole size, 640 x 480.
        const Vector topLeft = onScreen(*hud, *hud->getNode(), Vector(0.0f, 0.0f, 0.0f));
        // Across, 0..640 maps to -1..1, and down, 0..480 maps to 1..-1, so the far corner has to
        // come out at (1, -1).
        const Vector bottomRight = onScreen(*hud, *hud->getNode(), Vector(640.0f, 480.0f, 0.0f));
        EXPECT_NEAR(topLeft.x, -1.0f, 1e-6f);
        EXPECT_NEAR(topLeft.y, 1.0f, 1e-6f);
        EXPECT_NEAR(bottomRight.x, 1.0f, 1e-6f);
        EXPECT_NEAR(bottomRight.y, -1.0f, 1e-6f);
        // Dividing by a side of zero would give an infinite or undefined scale, and that would
        // spoil the matrices of all nodes below.
        EXPECT_TRUE(std::isfinite(hud->getNode()->getScale().x) && std::isfinite(hud->getNode()->getScale().y));

        RefPtr<ImageHudComponent> image = new ImageHudComponent(nullptr, hud.get());
        image->place();
        // An image without a set alignment goes to the centre: 640 / 2 and 480 / 2, for the zero
        // sizes too.
        EXPECT_EQ(image->getNode()->getTranslation().x, 320.0f);
        EXPECT_EQ(image->getNode()->getTranslation().y, 240.0f);
        // Takes the node of this round out of the scene, so that the next Hud starts with an empty
        // one.
        level.orthoScene->removeAllChildren();
    }
    resize(1024, 768);
    // No reset is called in between: a size with two sides above zero replaces the remembered one
    // by itself.
    EXPECT_EQ(Hud::displaySize().width, 1024u) << "a whole size is taken up again";
    EXPECT_EQ(Hud::displaySize().height, 768u);
}

TEST_F(HudTest, ContainersUpdateInOrderAndShowAndHideTheirTrees)
{
    struct Counting : HudComponent
    {
        Counting(Hud* hud, std::vector<int>& log, int id) : HudComponent(hud), log(log), id(id) {}
        void update(double, double) override { log.push_back(id); }
        // A reference, so all components write to one list and the order among them can be read
        // from it.
        std::vector<int>& log;
        int id;
    };
    std::vector<int> log;
    RefPtr<Hud> hud = new Hud(player.get());
    RefPtr<HudContainer> group = new HudContainer(hud.get());
    hud->add(new Counting(hud.get(), log, 1));
    hud->add(group.get());
    group->add(new Counting(hud.get(), log, 2));
    hud->add(new Counting(hud.get(), log, 3));
    hud->update(1.0, 0.1);
    // The container is updated at its own place in the list, with its child, so 2 comes between 1
    // and 3 although it was added to a different parent.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(group->getNode()->getParent(), hud->getNode());

    // The leaf's own node is checked, because hiding has to reach the components inside and not
    // just set a flag on the container.
    quarn::objects::Node* leaf = group->getComponents()[0]->getNode();
    group->hide();
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(leaf->isHidden());
    group->show();
    EXPECT_TRUE(group->isVisible());
    EXPECT_FALSE(leaf->isHidden());
}

TEST_F(HudTest, ImagesTakeTheirTextureSizeAndAlignment)
{
    RefPtr<Hud> hud = new Hud(player.get());
    RefPtr<materials::DefaultMaterial> material = texturedMaterial(64, 16);
    RefPtr<ImageHudComponent> image = new ImageHudComponent(material.get(), hud.get());
    EXPECT_EQ(image->getNode()->getScale().x, 64.0f);
    EXPECT_EQ(image->getNode()->getScale().y, -16.0f) << "flipped, as the HUD's y runs down";
    EXPECT_EQ(image->getNode()->getVisual()->getMaterial(), material.get());
    image->setAlignment(ImageHudComponent::ALIGN_TOP_LEFT);
    // The new alignment is put into effect by place(), so the position is read after this call.
    image->place();
    EXPECT_EQ(image->getNode()->getTranslation().x, 0.0f);
    EXPECT_EQ(image->getNode()->getTranslation().y, 0.0f);

    RefPtr<ImageHudComponent> plain = new ImageHudComponent(nullptr, hud.get());
    // Without a material there is no texture to measure, and the size falls back to 10 x 10 with
    // the same flip in y.
    EXPECT_EQ(plain->getNode()->getScale().x, 10.0f);
    EXPECT_EQ(plain->getNode()->getScale().y, -10.0f);
}

// Registers the four materials of the split marker and then builds one inside a HUD.
class SplitMarkerTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The plain pointer is kept so that a test can take exactly this resource out again and
        // put another in its place.
        lineResource = new MaterialResource(line.get());
        provider.addResource("materials.cutline", lineResource);
        provider.addResource("materials.cutHUDArrow", new MaterialResource(texturedMaterial(16, 16).get()));
        provider.addResource("materials.cutHudArrowEnd", new MaterialResource(texturedMaterial(16, 16).get()));
        provider.addResource("materials.cutHUD", new MaterialResource(texturedMaterial(32, 32).get()));
        hud = new Hud(player.get());
        // The materials have to be in the provider by now, because the marker looks them up when
        // it is built.
        marker = new SplitMarker(hud.get());
        hud->add(marker.get());
    }

    // The rotation angle of a node about z.
    static float angleOf(quarn::objects::Node& node)
    {
        const quarn::math::Quaternion& q = node.getRotation();
        // For a turn by a about z, the quaternion holds z = sin(a / 2) and w = cos(a / 2), so the
        // arc tangent gives half the angle.
        return 2.0f * std::atan2(q.z, q.w);
    }

    // The two sides differ on purpose: the width of 64 sets how often the pattern repeats along
    // the line, and the height of 8 sets how thick the line is.
    RefPtr<materials::DefaultMaterial> line = texturedMaterial(64, 8);
    MaterialResource* lineResource = nullptr;
    RefPtr<Hud> hud;
    RefPtr<SplitMarker> marker;
};

TEST_F(SplitMarkerTest, TheLineRunsThroughTheCentreBetweenTheCursorAndItsMirror)
{
    const Vector centre(320.0f, 240.0f, 0.0f);
    // The angles turn anticlockwise as seen on the screen. A cursor at (420, 340) is 100 right and
    // 100 down from the centre, and as y runs down that is -45 degrees.
    const struct {
        Vector cursor;
        float angle; // about z, in the HUD's y-down pixels
    } cases[] = {
        {Vector(420.0f, 240.0f, 0.0f), 0.0f},
        {Vector(320.0f, 140.0f, 0.0f), 1.5707964f},    // straight up on the screen
        {Vector(420.0f, 340.0f, 0.0f), -0.78539819f},  // down and to the right
        {Vector(220.0f, 140.0f, 0.0f), 2.3561945f},    // up and to the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor);
        marker->layout(c.cursor, 640.0f, 480.0f);
        const Vector arrow = marker->getArrow()->getTranslation();
        const Vector end = marker->getArrowEnd()->getTranslation();
        EXPECT_NEAR(arrow.x, c.cursor.x, 1e-4f);
        EXPECT_NEAR(arrow.y, c.cursor.y, 1e-4f);
        // The end arrow is the cursor mirrored at the centre: for (420, 240) it lies at (220,
        // 240), and the middle of the two is (320, 240).
        EXPECT_NEAR((arrow.x + end.x) / 2.0f, centre.x, 1e-4f) << "symmetric about the centre";
        EXPECT_NEAR((arrow.y + end.y) / 2.0f, centre.y, 1e-4f);
        EXPECT_NEAR(marker->getLine()->getTranslation().x, centre.x, 1e-4f);
        EXPECT_NEAR(marker->getLine()->getTranslation().y, centre.y, 1e-4f);
        EXPECT_NEAR(marker->getCrosshair()->getTranslation().x, centre.x, 1e-4f);
        const float length = (arrow - end).length();
        EXPECT_NEAR(marker->getLine()->getScale().x, length, 1e-3f);
        EXPECT_EQ(marker->getLine()->getScale().y, 8.0f) << "as high as the line's texture";
        EXPECT_NEAR(angleOf(*marker->getLine()), c.angle, 1e-4f);
        EXPECT_NEAR(angleOf(*marker->getArrow()), c.angle, 1e-4f);
        EXPECT_NEAR(angleOf(*marker->getArrowEnd()), c.angle, 1e-4f);
        // The texture repeats every 64 pixels, centred: u from -l/128 to l/128.
        const float* matrix =
            line->shader()->getTextureState()->textureUnit(0).getMatrix();
        // For a line of 200 pixels the scale is 200 / 64 = 3.125 and the offset -1.5625. The
        // middle of the line then has u = 0, so the pattern grows evenly to both sides as the
        // cursor moves out.
        EXPECT_NEAR(matrix[0], length / 64.0f, 1e-4f);
        EXPECT_NEAR(matrix[4], -0.5f * length / 64.0f, 1e-4f);
        EXPECT_FALSE(marker->getNode()->isHidden());
        EXPECT_FALSE(marker->getLine()->isHidden());
    }
}

TEST_F(SplitMarkerTest, ACursorWithinTwoPixelsOfTheCentreHidesEverything)
{
    // The limit is a distance and includes 2 itself: (321, 241) is about 1.41 away and hidden,
    // (322, 240) is exactly 2 away and hidden, and (322.5, 240) is shown.
    const struct {
        Vector cursor;
        bool hidden;
    } cases[] = {{Vector(320.0f, 240.0f, 0.0f), true},
                 {Vector(322.0f, 240.0f, 0.0f), true},
                 {Vector(321.0f, 241.0f, 0.0f), true},
                 {Vector(322.5f, 240.0f, 0.0f), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor);
        // The same marker goes through all cases, so the last one also proves that a hidden marker
        // comes back when the cursor moves out.
        marker->layout(c.cursor, 640.0f, 480.0f);
        for (quarn::objects::Node* node : {marker->getNode(), marker->getCrosshair(), marker->getLine(),
                                           marker->getArrow(), marker->getArrowEnd()})
            EXPECT_EQ(node->isHidden(), c.hidden);
    }
}

TEST_F(SplitMarkerTest, AnUntexturedLineIsTenPixelsHighWithItsTextureMatrixUntouched)
{
    provider.removeResource(lineResource);
    provider.addResource("materials.cutline", new MaterialResource(new materials::DefaultMaterial));
    // A new marker is needed, since the one from SetUp was built with the textured line.
    RefPtr<SplitMarker> plain = new SplitMarker(hud.get());
    plain->layout(Vector(420.0f, 240.0f, 0.0f), 640.0f, 480.0f);
    EXPECT_EQ(plain->getLine()->getScale().y, 10.0f);
    // The cursor is 100 pixels from the centre and the line reaches just as far on the other side,
    // which makes 200.
    EXPECT_NEAR(plain->getLine()->getScale().x, 200.0f, 1e-4f);
    quarn::graphics::Shader* shader = plain->getLine()->getVisual()->getMaterial()->shader();
    // A missing shader or texture state also counts as untouched, as there is then no matrix that
    // could have been changed.
    EXPECT_TRUE(!shader || !shader->getTextureState() ||
                shader->getTextureState()->textureUnit(0).isMatrixIdentity());
}

// A state that only is; the marker asks which state is current.
struct IdleState : ActorState
{
    using ActorState::ActorState;
    void enter() override {}
    void leave() override {}
    void update(double, double) override {}
};

TEST_F(SplitMarkerTest, TheHudUpdateFollowsTheAimedPointOnlyWhileAiming)
{
    // The camera at the origin looks down -z.
    level.camera->setTranslation(Vector(0.0f, 0.0f, 0.0f));
    player->createState(Pellix::STATE_AIM, new IdleState(player.get(), "AimState"));
    player->createState(Pellix::STATE_WALK, new IdleState(player.get(), "WalkState"));
    player->switchState(player->getState(Pellix::STATE_AIM));
    Vector lineStart(2.0f, 1.0f, -10.0f); // up and to the right
    // The marker keeps the address and reads the point at each update. Later assignments to
    // lineStart therefore need no new call, but the variable must live for as long as updates run.
    marker->watchLineStart(&lineStart);

    hud->update(1.0, 0.1);
    const Vector arrow = marker->getArrow()->getTranslation();
    // The margin of 2 pixels keeps the arrow outside the zone in which the marker hides.
    EXPECT_GT(arrow.x, 320.0f + 2.0f) << "right of the centre";
    EXPECT_LT(arrow.y, 240.0f - 2.0f) << "above the centre: the HUD's y runs down";
    EXPECT_FALSE(marker->getNode()->isHidden());

    // Straight ahead: the cursor is at the centre.
    lineStart = Vector(0.0f, 0.0f, -10.0f);
    hud->update(1.1, 0.1);
    EXPECT_TRUE(marker->getNode()->isHidden());

    // In any other state the marker keeps its last geometry.
    lineStart = Vector(-3.0f, 0.0f, -10.0f);
    player->switchState(player->getState(Pellix::STATE_WALK));
    hud->update(1.2, 0.1);
    EXPECT_TRUE(marker->getNode()->isHidden());
    // The arrow still has its x from the first update. The point straight ahead only hid the
    // marker and did not move the arrow, and the update in the walk state was skipped.
    EXPECT_EQ(marker->getArrow()->getTranslation().x, arrow.x);

    // Nor is a hidden marker updated.
    player->switchState(player->getState(Pellix::STATE_AIM));
    // The aim state is back, so hiding is now the only thing that can stop the update from moving
    // the arrow.
    marker->hide();
    hud->update(1.3, 0.1);
    EXPECT_EQ(marker->getArrow()->getTranslation().x, arrow.x);
    marker->show();
    hud->update(1.4, 0.1);
    // The point at x = -3 has been waiting since the walk state. It takes effect at the first
    // update that finds the marker both shown and aiming.
    EXPECT_LT(marker->getArrow()->getTranslation().x, 320.0f - 2.0f);
}

} // namespace
} // namespace quarn::pebblewick::pellix

namespace quarn::pebblewick::pellix {
namespace {

using PlayerHudTest = quarn::pebblewick::test::WorldFixture;

// The HUD exists once the player is in the world, is updated once per player update, and leaves
// its parent node when the player is removed.
TEST_F(PlayerHudTest, ThePlayerMakesUpdatesAndTakesDownItsHud)
{
    RefPtr<Pellix> pellix = new Pellix;
    world->addEntity(pellix.get());
    Hud* hud = pellix->getHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getPlayer(), pellix.get());
    struct Counting : HudComponent
    {
        using HudComponent::HudComponent;
        void update(double, double) override { ++updates; }
        int updates = 0;
    };
    // The test holds its own reference, so the count can be read whatever the HUD does with the
    // component.
    RefPtr<Counting> component = new Counting(hud);
    hud->add(component.get());
    pellix->update(1.0, 0.1);
    EXPECT_EQ(component->updates, 1);

    quarn::objects::NodeRefPtr parent = new quarn::objects::Node;
    // Gives the HUD's node a parent first. Without one, the check for a null parent after the
    // removal would prove nothing.
    parent->addChild(hud->getNode());
    world->removeEntity(pellix.get());
    EXPECT_EQ(hud->getNode()->getParent(), nullptr);
    EXPECT_EQ(pellix->getHud(), hud) << "kept until the player goes";
}

} // namespace
} // namespace quarn::pebblewick::pellix
