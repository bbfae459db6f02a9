/*
 * Cuts stones with planned lines and checks what is left: the number of pieces, their mass, shape,
 * motion and place. Most tests follow one path: a stone is added and stepped, plan validates a
 * line and holds the marked stones, cutCrystal replaces the stone, and pieces finds the results by
 * name. The fixture's plan is shared by these calls, so it has to be filled before a cut and is
 * empty after it. The last test skips the plan and the world and calls splitCrystal directly on
 * random rocks.
 */
#include <cmath>
#include <string>

#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "quarn/math/random.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

namespace cm = quarn::pebblewick::pellix::cutmechanics;

// A piece's vertices keep this far from the cut plane: the kerf's half
// width, less what rounding leaves.
constexpr float KERF_CHECK = 0.0249f;

// A 1 m stone at (0, 1, 0) before a camera 10 m away, cut by vertical
// lines drawn in the stone's front plane: the cut plane is x = lineX.
class CutExecutionTest : public CrystalFixture
{
protected:
    void SetUp() override
    {
        CrystalFixture::SetUp();
        settingsRegistry().setValue("pellix.laser.mindistance", "1.5");
        camera = new quarn::objects::Node;
        camera->setTranslation(Vector(0.0f, 1.0f, 10.0f));
    }

    // The half size of 0.5 makes a cube of 1 m³, so the mass in kilograms is also its density, and
    // a slice's share of the mass equals its thickness in metres.
    RefPtr<Crystal> addStone(float mass = 10.0f)
    {
        RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 1.0f, 0.0f), mass, Entity::BO_DYNAMIC, 0.5f, "rock");
        // The tests use the stone's body right after this call, so the world has to run one step
        // first.
        step();
        return stone;
    }

    // Validates a vertical line through x at the stone's front face and
    // holds the marked stones.
    void plan(float x, Entity* target)
    {
        cm::AimLine aim;
        // Drawn at the front face, seen from the camera the line crosses
        // the whole stone.
        aim.lineStart = Vector(x, 3.0f, 0.5f);
        // The line runs from y = 3 to y = −1, well past the stone's top at 1.5 and bottom at 0.5.
        aim.lineEnd = Vector(x, -1.0f, 0.5f);
        aim.targetPoint = Vector(x, 1.0f, 0.5f);
        aim.target = target;
        aim.camera = camera.get();
        aim.playerPosition = Vector(0.0f, 0.0f, 10.0f);
        // The stone is about 10 m from the player, well inside this range.
        aim.range = 30.0f;
        aim.world = world;
        cm::validateCut(cutPlan, aim);
        // Holding works on the stones the plan has marked, so it comes after validation.
        cm::setStonesHeld(cutPlan, true);
    }

    // Looks for source_0 to source_3 and skips names that are missing, so a piece removed at once
    // leaves a gap and not a null entry. The pointers are plain ones; a test that needs a piece
    // beyond the next cut takes its own reference.
    std::vector<Crystal*> pieces(const std::string& source)
    {
        std::vector<Crystal*> found;
        for (int i = 0; i < 4; ++i)
            if (auto* piece = dynamic_cast<Crystal*>(world->getEntityByName(source + "_" + std::to_string(i))))
                found.push_back(piece);
        return found;
    }

    quarn::objects::NodeRefPtr camera;
    // Shared by plan and the cut calls within a test; each test gets a fresh fixture and so starts
    // with an empty plan.
    cm::CutPlan cutPlan;
    cm::CutTools tools;
};

TEST_F(CutExecutionTest, AStoneCutInTwoIsReplacedByTwoClosedFallingPiecesThatShareItsMass)
{
    // This reference keeps the old stone alive after the cut, so that its missing world model can
    // be checked.
    RefPtr<Crystal> stone = addStone();
    stone->setCutCount(2);
    stone->setImportance(5);
    plan(0.1f, stone.get());
    ASSERT_EQ(cutPlan.m_message, "");
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);

    cm::cutCrystal(cutPlan, tools, stone.get());

    EXPECT_TRUE(cutPlan.m_markedStones.empty());
    EXPECT_EQ(stone->getWorldModel(), nullptr);
    const std::vector<Crystal*> made = pieces("rock");
    ASSERT_EQ(made.size(), 2u);
    float mass = 0.0f;
    float volume = 0.0f;
    for (Crystal* piece : made) {
        SCOPED_TRACE(piece->getName());
        // Pieces carry on from their source: the cut count goes up from 2 to 3 and the importance
        // down from 5 to 4.
        EXPECT_EQ(piece->getCutCount(), 3);
        EXPECT_EQ(piece->getImportance(), 4);
        EXPECT_EQ(piece->getBodyBehavior(), Entity::BO_DYNAMIC);
        ASSERT_NE(piece->getBody(), nullptr);
        EXPECT_TRUE(isWatertight(*piece->getNode()->getVisual()));
        mass += piece->getMass();
        volume += volumeOf(*piece->getNode()->getVisual());
    }
    // Each piece glows along its own new cut face.
    const auto& volumes = world->getEntitiesOfType(CuttingVolume::IDENTIFIER);
    ASSERT_EQ(volumes.size(), 2u);
    for (const auto& entity : volumes) {
        auto* glow = static_cast<CuttingVolume*>(entity);
        // The order in which the world lists the volumes is left open, so either piece is
        // accepted.
        EXPECT_TRUE(glow->getCrystal() == made[0] || glow->getCrystal() == made[1]);
        ASSERT_NE(glow->getNode(), nullptr);
        EXPECT_NE(glow->getNode()->getVisual(), nullptr);
    }
    // The kerf takes 0.05 of the 1 m² section.
    EXPECT_NEAR(volume, 0.95f, 0.0095f);
    // A mass of 10 spread over 1 m³ loses the kerf's share: 10 × 0.95 = 9.5, with 1 % allowed.
    EXPECT_NEAR(mass, 9.5f, 0.095f);
    // The pieces lie on either side of the plane x = 0.1 and fall.
    const float x0 = made[0]->getNode()->translationAbsolute().x;
    const float x1 = made[1]->getNode()->translationAbsolute().x;
    EXPECT_LT(std::min(x0, x1), 0.1f);
    EXPECT_GT(std::max(x0, x1), 0.1f);
    const float y = made[0]->getNode()->translationAbsolute().y;
    step(30);
    EXPECT_LT(made[0]->getNode()->translationAbsolute().y, y - 0.1f);
}

TEST_F(CutExecutionTest, ACutThroughOneOfTwoPartsOfAStoneGivesThreePieces)
{
    // Two 0.8 m cubes 2 m apart in one mesh; the cut halves the right one.
    std::vector<float> positions;
    // Twelve triangles over eight corners. The bits of a corner's number pick its side: bit 0 for
    // x, bit 1 for y and bit 2 for z, so corner 5 lies at (+0.4, −0.4, +0.4) from the centre.
    std::vector<std::uint32_t> indices;
    const std::vector<std::uint32_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (float centre : {-1.0f, 1.0f}) {
        // The vertices stored so far: 0 for the left cube and 8 for the right one, so each cube's
        // triangles point at its own corners.
        const std::uint32_t first = std::uint32_t(positions.size() / 3);
        for (int i = 0; i < 8; ++i) {
            positions.push_back(centre + (i & 1 ? 0.4f : -0.4f));
            positions.push_back(i & 2 ? 0.4f : -0.4f);
            positions.push_back(i & 4 ? 0.4f : -0.4f);
        }
        for (std::uint32_t index : faces)
            indices.push_back(first + index);
    }
    RefPtr<quarn::bullet::test::MeshVisual> twin = new quarn::bullet::test::MeshVisual(positions, indices);
    twin->updateMeshIfDirty();
    RefPtr<Crystal> stone = new Crystal;
    quarn::objects::NodeRefPtr node = new quarn::objects::Node(twin.get());
    node->setName("twin");
    node->setTranslation(Vector(0.0f, 1.0f, 0.0f));
    stone->setNode(node.get());
    stone->setName("twin");
    stone->setBodyBehavior(Entity::BO_STATIC);
    stone->setMass(8.0f);
    world->addEntity(stone.get());
    step();
    // The right cube spans x = 0.6 to 1.4, so this line halves it, while the left one, from −1.4
    // to −0.6, stays whole: one piece plus two halves.
    plan(1.0f, stone.get());
    ASSERT_EQ(cutPlan.m_message, "");
    cm::cutCrystal(cutPlan, tools, stone.get());

    const std::vector<Crystal*> made = pieces("twin");
    ASSERT_EQ(made.size(), 3u);
    float mass = 0.0f;
    for (Crystal* piece : made) {
        EXPECT_TRUE(isWatertight(*piece->getNode()->getVisual()));
        mass += piece->getMass();
    }
    // The kerf takes 0.05 × 0.64 m² of the 1.024 m³.
    EXPECT_NEAR(mass, 8.0f * (1.024f - 0.032f) / 1.024f, 0.08f);
}

TEST_F(CutExecutionTest, WithACutBoxThePieceTouchingItStaysFixedAndTheOtherFalls)
{
    RefPtr<CutBox> box = new CutBox;
    quarn::math::OrientedBox oriented;
    // The box spans x = −0.8 to −0.4 and so reaches 0.1 m into the stone, whose left face is at
    // −0.5. The right piece starts beyond the cut near x = 0.1 and does not touch it.
    oriented.transform = quarn::math::Matrix::translationMatrix(-0.6f, 1.0f, 0.0f);
    oriented.halfLengths = Vector(0.2f, 0.6f, 0.6f);
    box->setBox(oriented);
    world->addEntity(box.get());
    RefPtr<Crystal> stone = addCrystal(Vector(0.0f, 1.0f, 0.0f), 10.0f, Entity::BO_STATIC, 0.5f, "ledge");
    stone->setCutBox(box.get());
    // Set on the source so that the two pieces can be told apart: the fixed one keeps this mode,
    // and the falling one becomes an ordinary shadow caster.
    stone->getNode()->setShadowMode(quarn::objects::Node::SHADOW_CASTER_HIDDEN);
    step();
    plan(0.1f, stone.get());
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
    cm::cutCrystal(cutPlan, tools, stone.get());

    const std::vector<Crystal*> made = pieces("ledge");
    ASSERT_EQ(made.size(), 2u);
    for (Crystal* piece : made) {
        // The side is read from the piece's position, since the numbering of the pieces says
        // nothing about it.
        const bool left = piece->getNode()->translationAbsolute().x < 0.1f;
        SCOPED_TRACE(left ? "left" : "right");
        EXPECT_EQ(piece->getBodyBehavior(), left ? Entity::BO_STATIC : Entity::BO_DYNAMIC);
        EXPECT_EQ(piece->getInternalCutBoxId(), left ? box->getId() : 0u);
        EXPECT_EQ(piece->getNode()->getShadowMode(),
                  left ? quarn::objects::Node::SHADOW_CASTER_HIDDEN : quarn::objects::Node::SHADOW_CASTER);
    }
}

TEST_F(CutExecutionTest, PiecesOfAMovingStonePartAlongThePlaneNormal)
{
    RefPtr<Crystal> stone = addStone();
    // The motion runs along z, within the cut plane x = 0, so any x velocity found afterwards
    // comes from the cut itself. It is set before plan, which stores the velocity and holds the
    // stone.
    stone->getBody()->setLinearVelocity(Vector(0.0f, 0.0f, -2.0f));
    plan(0.0f, stone.get());
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
    cm::cutCrystal(cutPlan, tools, stone.get());

    const std::vector<Crystal*> made = pieces("rock");
    ASSERT_EQ(made.size(), 2u);
    for (Crystal* piece : made) {
        const Vector v = piece->getBody()->linearVelocity();
        const float side = piece->getNode()->translationAbsolute().x > 0.0f ? 1.0f : -1.0f;
        // Each piece is pushed outward by an eighth of the stone's speed, 2 / 8 = 0.25, to the
        // side it lies on, and keeps the −2 along z.
        EXPECT_NEAR(v.x, side * 2.0f / 8.0f, 0.01f);
        EXPECT_NEAR(v.z, -2.0f, 0.01f);
        EXPECT_TRUE(std::isfinite(piece->getBody()->angularVelocity().x));
    }
}

TEST_F(CutExecutionTest, ALightPieceVanishesAtOnceWhenThePerformatorIsActive)
{
    RefPtr<Crystal> stone = addStone();
    // The kerf ends at 0.425 on the front face, so the right slice is at most 0.075 m thick and
    // weighs at most 0.75, under the limit of 1 set below. The left piece weighs more than 8 and
    // stays.
    plan(0.4f, stone.get());
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
    settingsRegistry().setValue("game.performator.active", "1");
    settingsRegistry().setValue("game.performator.minWeight", "1");
    RefPtr<persistence::PlayerProfile> profile = new persistence::PlayerProfile("cutter");
    persistence::PlayerProfile::setCurrent(profile.get());
    tools.inCutState = true;
    cm::cutCrystal(cutPlan, tools, stone.get());
    // The current profile is global, so it is cleared before the checks; the local reference still
    // holds the counts.
    persistence::PlayerProfile::setCurrent(nullptr);

    const std::vector<Crystal*> made = pieces("rock");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_GT(made[0]->getMass(), 1.0f);
    EXPECT_EQ(profile->getStat(8), 1) << "one cut in the cut state";
    EXPECT_EQ(profile->getStat(10), 1) << "one piece removed at once";
}

// The piece a cut leaves is cut again and again, as a player goes on at a
// rock, while the Performator takes the light slice of each cut with its
// delete effect: every piece left is closed, read without a triangle lost,
// and has its body where its visual is, on its side of the cut.
TEST_F(CutExecutionTest, APieceOfACutIsCutAgainAndAgainIntoClosedPiecesWhoseBodiesAreWhereTheirVisualsAre)
{
    settingsRegistry().setValue("game.performator.active", "1");
    settingsRegistry().setValue("game.performator.minWeight", "15");
    settingsRegistry().setValue("game.performator.maxFramentationOperations", "100");
    settingsRegistry().setValue("game.performator.maxIslandSize", "30");
    // The settings above are read into the world's Performator here, before the first cut.
    world->getPerformator().readSettings(settingsRegistry());
    RefPtr<Crystal> piece = addStone(100.0f);
    // Declared outside the loop so that it gathers the messages of all three cuts for the checks
    // at the end.
    quarn::test::LogCapture log;
    // Each cut takes a slice of 0.1 to 0.125 m (10 to 12.5 kg) off the
    // right of what is left.
    for (float x : {0.35f, 0.2f, 0.05f}) {
        SCOPED_TRACE(x);
        // Taken before the cut because piece is replaced below. Names grow with each cut: the
        // pieces of "rock_0" would be looked up as "rock_0_0", "rock_0_1" and so on.
        const std::string source = piece->getName();
        const float sourceMass = piece->getMass();
        plan(x, piece.get());
        ASSERT_EQ(cutPlan.m_message, "");
        ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
        cm::cutCrystal(cutPlan, tools, piece.get());
        step();

        const std::vector<Crystal*> made = pieces(source);
        ASSERT_EQ(made.size(), 1u) << "the light slice went at once";
        // The survivor becomes the source of the next round, and the reference to the previous
        // stone is released.
        piece = made[0];
        quarn::objects::Node& node = *piece->getNode();
        quarn::objects::Visual& visual = *node.getVisual();
        EXPECT_TRUE(isWatertight(visual));
        // The plane holds the camera 10 m off: through x at the front face
        // and x × 10.5 / 9.5 at the back.
        const float front = x - 0.025f, back = x * 10.5f / 9.5f - 0.025f;
        // The cut face leans, so the mass lies between what a straight cut at the front edge and
        // one at the back edge would leave. For x = 0.35 these are 0.325 and about 0.362, so the
        // mass must be between 82 and about 86.7.
        EXPECT_GT(piece->getMass(), 100.0f * (front + 0.5f) - 0.5f);
        EXPECT_LT(piece->getMass(), 100.0f * (back + 0.5f) + 0.5f);
        EXPECT_LT(piece->getMass(), sourceMass);
        ASSERT_NE(piece->getBody(), nullptr);
        const Vector body = piece->getBody()->position();
        const Vector at = node.translationAbsolute();
        EXPECT_NEAR((body - at).length(), 0.0f, 1e-3f) << "the body is where the node is";
        // The visual in the world: left of the kerf, around the body.
        quarn::mesh::MeshSplitter splitter;
        splitter.readVertices(visual);
        splitter.readTriangles(visual);
        // Starts inside out, so the first vertex replaces both corners.
        Vector low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (std::uint32_t i = 0; i < splitter.getVertexCount(); ++i) {
            const Vector p = node.matrixAbsolute().multiply3(splitter.getPosition(i));
            low = Vector(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        // The left face is not touched by any of the cuts, so it stays at −0.5; the right limit is
        // the back edge, where the leaning plane reaches furthest.
        EXPECT_NEAR(low.x, -0.5f, 0.01f);
        EXPECT_NEAR(high.x, back, 0.01f);
        EXPECT_TRUE(body.x > low.x && body.x < high.x && body.y > low.y && body.y < high.y && body.z > low.z &&
                    body.z < high.z);
    }
    EXPECT_FALSE(log.contains("Dropping")) << log.text();
    EXPECT_FALSE(log.contains(cm::MESSAGE_BUGGY_MESH)) << log.text();
}

TEST_F(CutExecutionTest, ASourceWithoutMassGivesNoPiecesAndNoNaN)
{
    RefPtr<Crystal> stone = addStone();
    plan(0.0f, stone.get());
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
    // Cleared after planning, so the stone is already marked when the cut meets a mass of zero.
    // The cut must still take it off the plan.
    stone->setMass(0.0f);
    cm::cutCrystal(cutPlan, tools, stone.get());
    EXPECT_TRUE(pieces("rock").empty());
    EXPECT_TRUE(cutPlan.m_markedStones.empty());
}

TEST_F(CutExecutionTest, HeldStonesKeepTheirStateAndMoveOnWhenReleased)
{
    RefPtr<Crystal> stone = addStone();
    // Set before plan, because holding the stone is what saves this velocity.
    stone->getBody()->setLinearVelocity(Vector(1.0f, 0.0f, 0.0f));
    plan(0.0f, stone.get());
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
    EXPECT_TRUE(stone->isFrozen());
    EXPECT_NEAR(cutPlan.m_markedStones[0].m_linearVelocity.x, 1.0f, 1e-4f);
    const float x = stone->getNode()->translationAbsolute().x;
    // At 1 m/s an unheld stone would drift well beyond the tolerance in ten steps.
    step(10);
    EXPECT_NEAR(stone->getNode()->translationAbsolute().x, x, 1e-3f) << "held in place";

    cm::setStonesHeld(cutPlan, false);
    EXPECT_FALSE(stone->isFrozen());
    // Releasing gives back the velocity saved in the plan, not a standstill.
    EXPECT_NEAR(stone->getBody()->linearVelocity().x, 1.0f, 1e-3f);
}

TEST_F(CutExecutionTest, RemainingStonesAreCutLastFirstAndAnEmptyPlanDoesNothing)
{
    // Runs on a plan that has never been filled, so this covers the empty case.
    cm::cutRemainingStones(cutPlan, tools);
    EXPECT_TRUE(cutPlan.m_markedStones.empty());

    RefPtr<Crystal> stone = addStone();
    plan(0.0f, stone.get());
    ASSERT_EQ(cutPlan.m_markedStones.size(), 1u);
    cm::cutRemainingStones(cutPlan, tools);
    EXPECT_TRUE(cutPlan.m_markedStones.empty());
    EXPECT_EQ(pieces("rock").size(), 2u);
}

// Random planes through random closed rocks placed anywhere, turned any
// way: every piece is closed, finite and wholly on its side of the kerf in
// the world, and the pieces keep the rock's volume less the kerf, 0.05 of
// the section (half the area of both caps).
TEST_F(CutExecutionTest, RandomPlanesThroughRandomRocksLeaveClosedPiecesOutsideTheKerf)
{
    // A fixed seed gives the same rocks and planes on every run, so a failing round can be
    // repeated.
    quarn::math::Random random(11);
    auto uniform = [&random](float low, float high) { return low + (high - low) * float(random.next()); };
    // Draws points in a cube and keeps those between 0.1 and 1 from the origin. Dropping the
    // corners keeps the directions even, and dropping the short vectors avoids normalizing
    // something close to zero.
    auto unit = [&]() {
        Vector v;
        do
            v = Vector(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
        while (v.length() < 0.1f || v.length() > 1.0f);
        return v.normalized();
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const float radius = uniform(0.5f, 1.5f);
        // The mesh changes with the round: round 7 passes 12 + 2 × 2 = 16, 8 + 1 × 2 = 10 and seed
        // 8.
        RefPtr<quarn::bullet::test::MeshVisual> visual =
            rockMesh(12 + round % 5 * 2, 8 + round % 3 * 2, radius, unsigned(round + 1));
        RefPtr<Crystal> rock = new Crystal;
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(visual.get());
        const Vector centre(uniform(-20.0f, 20.0f), uniform(0.0f, 10.0f), uniform(-20.0f, 20.0f));
        node->setTranslation(centre);
        node->setRotation(quarn::math::Quaternion(unit(), uniform(0.0f, 6.2831853f)));
        rock->setNode(node.get());
        rock->setMass(10.0f);
        // Measured on the untransformed mesh; the node only moves and turns it, so the volume
        // holds in the world as well.
        const float volume = volumeOf(*visual);

        // The plane: a normal n through a point off the centre; the camera
        // and the line lie in it.
        const Vector n = unit();
        // At most 0.3 of the radius off the centre, so the plane passes well inside the rock.
        const Vector p0 = centre + n * uniform(-0.3f, 0.3f) * radius;
        // u and v are both perpendicular to n and to each other, so a camera placed along u and a
        // line drawn along v lie in the plane.
        Vector u = n.cross(unit()).normalized();
        const Vector v = n.cross(u).normalized();
        const Vector camera = p0 + u * 10.0f;
        const Vector lineStart = p0 + v * (3.0f * radius), lineEnd = p0 - v * (3.0f * radius);
        const Vector toStart = lineStart - camera, toEnd = lineEnd - camera;
        // Built from the two rays given to splitCrystal, it is parallel to n, and distances along
        // it are measured from the camera, a point of the plane.
        const Vector normal = toStart.cross(toEnd).normalized();

        cm::CutPieceList made;
        cm::splitCrystal(toEnd, *rock, camera, toStart, made);
        // At least two, not exactly two: an uneven rock can fall into more pieces.
        ASSERT_GE(made.size(), 2u);
        float pieces = 0.0f, caps = 0.0f;
        int sides[2] = {0, 0};
        for (const cm::CutPiece& piece : made) {
            quarn::objects::Node& pieceNode = *piece.m_crystal->getNode();
            quarn::objects::Visual& mesh = *pieceNode.getVisual();
            EXPECT_TRUE(isWatertight(mesh));
            pieces += volumeOf(mesh);
            quarn::mesh::MeshSplitter splitter;
            splitter.readVertices(mesh);
            splitter.readTriangles(mesh);
            for (const auto& t : splitter.getTriangles())
                if (t.subMesh == 1) {
                    // Triangles of sub-mesh 1 are counted as the cut faces; half the length of the
                    // cross product of two edges is a triangle's area.
                    const Vector a = splitter.getPosition(t.v[0]);
                    caps += 0.5f * (splitter.getPosition(t.v[1]) - a).cross(splitter.getPosition(t.v[2]) - a).length();
                }
            // Each vertex in the world, on the piece's side of the kerf.
            const quarn::math::Matrix& world = pieceNode.matrixAbsolute();
            float nearest = 1e9f, farthest = -1e9f;
            for (std::uint32_t i = 0; i < splitter.getVertexCount(); ++i) {
                const Vector local = splitter.getPosition(i);
                ASSERT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
                // Signed distance from the cut plane, positive on the side the normal points to.
                const float d = normal.dot(world.multiply3(local) - camera);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
            // Either the smallest distance is beyond the kerf on the positive side or the largest
            // is beyond it on the negative side; a piece that reaches across the plane fails both.
            EXPECT_TRUE(nearest > KERF_CHECK || farthest < -KERF_CHECK) << nearest << " .. " << farthest;
            ++sides[farthest > 0.0f ? 1 : 0];
        }
        EXPECT_GE(sides[0], 1);
        EXPECT_GE(sides[1], 1);
        // Both sides have a cap, so half their sum is the section. Caps of 4 m² in all mean a
        // section of 2 m² and a kerf of 0.05 × 2 = 0.1 m³.
        EXPECT_NEAR(pieces + 0.05f * caps * 0.5f, volume, 0.01f * volume);
    }
}

} // namespace
} // namespace quarn::pebblewick::test
