/*
 * Checks how a drawn cut line becomes a cut plan. Most tests put a stone and a camera into a
 * physics world, describe the line as an AimLine, let validateCut fill the fixture's plan and then
 * read its message, marked stones, laser path and distances. The static cut box test and the
 * occlusion test write the ray hits by hand instead and pass them to collectMarkedStones and
 * occludes, so the numbers are exact and no ray is cast. A body added after SetUp has to go
 * through a step before a ray can hit it.
 */
#include <string>

#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"

namespace quarn::pebblewick::test {
namespace {

namespace cm = quarn::pebblewick::pellix::cutmechanics;

// Builds a hit record from pairs of line parameter and distance, keeping their order. The range is
// widened sample by sample from the defaults of a fresh record: hits at 0.25 and 0.375 give m_tMin
// 0.25 and m_tMax 0.375. Entity and crystal stay unset, so a caller that needs them fills them in.
cm::MarkedStone record(std::vector<std::pair<float, float>> tAndDistance)
{
    cm::MarkedStone stone;
    for (auto [t, distance] : tAndDistance) {
        stone.m_samples.push_back(cm::RayHitSample{Vector(), 0.0f, t, distance});
        stone.m_tMin = std::min(stone.m_tMin, t);
        stone.m_tMax = std::max(stone.m_tMax, t);
    }
    return stone;
}

// A camera 10 m in front of a 1 m stone at (0, 1, 0); lines are drawn in
// the stone's plane.
class CutValidationTest : public CrystalFixture
{
protected:
    void SetUp() override
    {
        CrystalFixture::SetUp();
        // Written on every SetUp, which also undoes the 20 that the too-close case puts there.
        settingsRegistry().setValue("pellix.laser.mindistance", "1.5");
        camera = new quarn::objects::Node;
        camera->setTranslation(Vector(0.0f, 1.0f, 10.0f));
        stone = addCrystal(Vector(0.0f, 1.0f, 0.0f), 10.0f, Entity::BO_STATIC, 0.5f, "stone");
        step();
    }

    // Both ends lie at z = 0.5, the plane of the stone's front face, so a point x has the
    // parameter t = (x - fromX) / (toX - fromX). The target point stays at the middle of that face
    // whatever the ends are; a test that wants the view ray elsewhere must change it afterwards.
    cm::AimLine line(float fromX, float toX, Entity* target, float range = 30.0f)
    {
        cm::AimLine aim;
        aim.lineStart = Vector(fromX, 1.0f, 0.5f);
        aim.lineEnd = Vector(toX, 1.0f, 0.5f);
        aim.targetPoint = Vector(0.0f, 1.0f, 0.5f);
        aim.target = target;
        aim.camera = camera.get();
        aim.playerPosition = Vector(0.0f, 0.0f, 10.0f);
        aim.range = range;
        aim.world = world;
        return aim;
    }

    quarn::objects::NodeRefPtr camera;
    RefPtr<Crystal> stone;
    cm::CutPlan plan;
};

TEST_F(CutValidationTest, ALineAcrossTheStoneMarksItAndPlansTheLaserOverIt)
{
    cm::validateCut(plan, line(-2.0f, 2.0f, stone.get()));

    EXPECT_EQ(plan.m_message, "");
    ASSERT_EQ(plan.m_markedStones.size(), 1u);
    const cm::MarkedStone& record = plan.m_markedStones[0];
    EXPECT_EQ(record.m_crystal.get(), stone.get());
    // The stone spans x in [-0.5, 0.5] of a line from -2 to 2, seen from the camera.
    EXPECT_GT(record.m_tMin, 0.3f);
    // From -2 to 2 the stone's edges fall at t = 1.5 / 4 = 0.375 and 2.5 / 4 = 0.625, so the two
    // bounds leave 0.075 on each side.
    EXPECT_LT(record.m_tMax, 0.7f);
    EXPECT_FLOAT_EQ(plan.m_cutRangeStart, record.m_tMin);
    EXPECT_FLOAT_EQ(plan.m_cutRangeEnd, record.m_tMax);
    EXPECT_FALSE(record.m_samples.empty());
    for (const cm::RayHitSample& sample : record.m_samples) {
        EXPECT_GE(sample.t, record.m_tMin);
        EXPECT_LE(sample.t, record.m_tMax);
    }
    // Both line ends and one point per ray that hit the stone.
    const auto& points = plan.m_laserPath.getControlPoints();
    EXPECT_GT(points.size(), 2u);
    EXPECT_FLOAT_EQ(points.front().time, 0.0f);
    EXPECT_FLOAT_EQ(points.back().time, 1.0f);
    // The view ray found the stone: the laser's reach is the stone plus 8 m.
    EXPECT_FLOAT_EQ(plan.m_minDistance, 1.5f);
    // The camera at z = 10 is 9.5 m from the front face at z = 0.5. The sum of 17.5 differs from
    // the 30 passed as range, so the range cannot be mistaken for it.
    EXPECT_NEAR(plan.m_maxDistance, 9.5f + 8.0f, 0.01f);
    // Validating only plans: the stone is still in the world afterwards.
    EXPECT_TRUE(stone->getWorldModel() == world);
}

TEST_F(CutValidationTest, RefusalsGiveTheirOneMessageAndMarkNothing)
{
    struct Case
    {
        const char* name;
        std::function<cm::AimLine()> setUp;
        std::string message;
    };
    // Each line is built by a function because SetUp makes a new stone for every case. A line
    // built here in advance would hold the stone of an earlier SetUp.
    const std::vector<Case> cases = {
        {"line too short", [this] { return line(0.0f, 0.0001f, stone.get()); },
         cm::MESSAGE_LINE_TOO_SHORT},
        {"covered by a wall on some rays",
         [this] {
             // At z = 3 a view ray has covered 7 of its 9.5 m, so the ray to the stone's edge at x
             // = 0.5 passes at about x = 0.37. The box around 0.4 blocks that side and leaves the
             // other open, and this is enough to refuse the cut.
             addBox(Vector(0.4f, 1.0f, 3.0f), Entity::BO_STATIC, 0.25f);
             return line(-2.0f, 2.0f, stone.get());
         },
         cm::MESSAGE_COVERED},
        {"nothing there", [this] { return line(3.0f, 5.0f, nullptr); },
         cm::MESSAGE_NOTHING_MARKED},
        {"the stone's own text",
         [this] {
             stone->setCantCutText("Too hard.");
             return line(-2.0f, 2.0f, stone.get());
         },
         "Too hard."},
        {"too close",
         [this] {
             settingsRegistry().setValue("pellix.laser.mindistance", "20");
             return line(-2.0f, 2.0f, stone.get());
         },
         cm::MESSAGE_TOO_CLOSE},
        {"too far", [this] { return line(-2.0f, 2.0f, stone.get(), 5.0f); },
         cm::MESSAGE_TOO_FAR},
        {"line starts inside the stone", [this] { return line(0.0f, 2.0f, stone.get()); },
         cm::MESSAGE_NOT_WHOLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the world by hand keeps walls, settings and texts out of the next case. The
        // plan is not rebuilt, so validateCut also has to replace the message of the case before.
        TearDown();
        SetUp();
        const cm::AimLine aim = c.setUp();
        // Bodies join the ray tests' broad phase at the next step.
        step();
        cm::validateCut(plan, aim);
        EXPECT_EQ(plan.m_message, c.message);
        EXPECT_TRUE(plan.m_markedStones.empty());
    }
}

TEST_F(CutValidationTest, AWallBehindTheStoneDoesNotCoverItAndIsNeverMarked)
{
    addBox(Vector(0.0f, 1.0f, -3.0f), Entity::BO_STATIC, 2.5f);
    step();
    cm::validateCut(plan, line(-2.0f, 2.0f, stone.get()));
    EXPECT_EQ(plan.m_message, "");
    ASSERT_EQ(plan.m_markedStones.size(), 1u);
    EXPECT_EQ(plan.m_markedStones[0].m_entity.get(), stone.get());
}

TEST_F(CutValidationTest, WithoutACrystalOnTheViewRayTheDistancesKeepTheirDefaults)
{
    cm::AimLine aim = line(-2.0f, 2.0f, nullptr, 12.0f);
    // The view ray now passes well to the side of the stone while the line still crosses it. So
    // one stone is marked, yet the minimum stays 0 despite the setting of 1.5, and the maximum is
    // the range of 12.
    aim.targetPoint = Vector(5.0f, 1.0f, 0.5f);
    cm::validateCut(plan, aim);
    EXPECT_FLOAT_EQ(plan.m_minDistance, 0.0f);
    EXPECT_FLOAT_EQ(plan.m_maxDistance, 12.0f);
    EXPECT_EQ(plan.m_markedStones.size(), 1u);
}

TEST_F(CutValidationTest, AStaticStoneKeepsOnlyTheLongerSideOfTheCutBoxInFrontOfIt)
{
    RefPtr<CutBox> box = new CutBox;
    world->addEntity(box.get());
    stone->setCutBox(box.get());
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> boxHits;
        // The side that must be left. A box from 0.5 to 0.75 leaves 0.375 before it and 0.125
        // after it, so 0.125 to 0.5 stays. In the third case both sides are 0.25 long, and the end
        // side is the one kept.
        float tMin, tMax;
    };
    // The stone is hit at t = 0.125 .. 0.875 at distance 5, the box nearer.
    const std::vector<Case> cases = {
        {"box on the start side", {{0.25f, 2.0f}, {0.375f, 2.0f}}, 0.375f, 0.875f},
        {"box on the end side", {{0.625f, 2.0f}, {0.75f, 2.0f}}, 0.125f, 0.625f},
        {"box across the middle, longer end side", {{0.375f, 2.0f}, {0.5f, 2.0f}, {0.625f, 2.0f}}, 0.625f, 0.875f},
        {"box across the middle, longer start side", {{0.5f, 2.0f}, {0.75f, 2.0f}}, 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cm::MarkedStone stoneRecord = record({{0.125f, 5.0f}, {0.25f, 5.0f}, {0.375f, 5.0f}, {0.5f, 5.0f},
                                              {0.625f, 5.0f}, {0.75f, 5.0f}, {0.875f, 5.0f}});
        stoneRecord.m_entity = stone.get();
        stoneRecord.m_crystal = stone.get();
        cm::MarkedStone boxRecord = record(c.boxHits);
        boxRecord.m_entity = box.get();
        cm::MarkedStoneList out;
        cm::collectMarkedStones({boxRecord, stoneRecord}, out);
        ASSERT_EQ(out.size(), 1u) << "the cut box is never marked";
        EXPECT_FLOAT_EQ(out[0].m_tMin, c.tMin);
        EXPECT_FLOAT_EQ(out[0].m_tMax, c.tMax);
        for (const cm::RayHitSample& sample : out[0].m_samples) {
            // Samples on the ends of the kept range go too. With 0.375 to 0.875 kept, only 0.5,
            // 0.625 and 0.75 can remain.
            EXPECT_GT(sample.t, c.tMin);
            EXPECT_LT(sample.t, c.tMax);
        }
    }
}

// Hits with the same t belong to one ray, and one ray on which all hits of a lie before those of b
// is enough. In the last case a is behind at 0.25 (9 against 5) but in front at 0.5 (1 against 5),
// so it occludes. A hit of a at 4.5 beyond b's 4 spoils that ray, and being nearer on different
// rays proves nothing.
TEST(CutOcclusion, InFrontOnlyWhenWhollyNearerOnASharedRay)
{
    struct Case
    {
        const char* name;
        cm::MarkedStone a, b;
        bool occludes;
    };
    const std::vector<Case> cases = {
        {"nearer on a shared ray", record({{0.5f, 2.0f}, {0.5f, 3.0f}}), record({{0.5f, 4.0f}, {0.5f, 5.0f}}), true},
        {"behind", record({{0.5f, 4.0f}}), record({{0.5f, 2.0f}}), false},
        {"interleaved on the ray", record({{0.5f, 2.0f}, {0.5f, 4.5f}}), record({{0.5f, 4.0f}}), false},
        {"disjoint ranges", record({{0.1f, 1.0f}}), record({{0.6f, 5.0f}}), false},
        {"overlapping ranges, no shared ray", record({{0.25f, 1.0f}, {0.5f, 1.0f}}),
         record({{0.375f, 5.0f}}), false},
        {"second group decides", record({{0.25f, 9.0f}, {0.5f, 1.0f}}), record({{0.25f, 5.0f}, {0.5f, 5.0f}}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cm::occludes(c.a, c.b), c.occludes);
    }
}

} // namespace
} // namespace quarn::pebblewick::test
