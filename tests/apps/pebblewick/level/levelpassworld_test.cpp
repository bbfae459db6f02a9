/*
 * Puts a player and a cut box into a world and asks a LevelPassWorld for the type behind a node,
 * the boxes of a type and the nodes of the stones the aim state holds. A view made without a world
 * must answer the same questions with nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "apps/pebblewick/level/levelpassworld.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/markedstone.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"

namespace {

using namespace quarn::pebblewick;
using quarn::core::Identifier;
using quarn::math::Matrix;
using quarn::math::OrientedBox;
using quarn::math::Vector;
using quarn::objects::Node;

class LevelPassWorldTest : public quarn::pebblewick::test::LevelObjectsFixture
{
};

TEST_F(LevelPassWorldTest, ThePassesSeeEntityTypesCutBoxesAndTheStonesTheAimStateHolds)
{
    quarn::core::RefPtr<pellix::Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f, 1.0f));
    quarn::core::RefPtr<CutBox> box(new CutBox());
    // The view identifies entities by their nodes, so the box needs one before it can be looked
    // up.
    box->setNode(quarn::objects::NodeRefPtr(new Node()).get());
    OrientedBox shape;
    shape.transform = Matrix::translationMatrix(1.0f, 2.0f, 3.0f);
    shape.halfLengths = Vector(0.5f, 1.0f, 1.5f, 1.0f);
    box->setBox(shape);
    ASSERT_TRUE(world->addEntity(box.get()));

    LevelPassWorld view(world);
    Identifier type;
    ASSERT_TRUE(view.findEntityType(box->getNode(), type));
    EXPECT_EQ(type, CutBox::IDENTIFIER);
    quarn::objects::NodeRefPtr stray(new Node());
    EXPECT_FALSE(view.findEntityType(stray.get(), type));

    std::vector<OrientedBox> boxes;
    view.entityBoxes(CutBox::IDENTIFIER, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    // Row 1, column 3 holds the y translation. The three offsets and the three half lengths
    // differ, so a mixed-up axis would show.
    EXPECT_FLOAT_EQ(boxes[0].transform(1, 3), 2.0f);
    EXPECT_FLOAT_EQ(boxes[0].halfLengths.z, 1.5f);

    EXPECT_TRUE(view.hasPlayer());
    EXPECT_FALSE(view.isAiming());
    std::vector<Node*> held;
    view.heldStoneNodes(held);
    EXPECT_TRUE(held.empty());
    auto* aim = dynamic_cast<pellix::aimstate::AimState*>(player->getPellixState(pellix::Pellix::STATE_AIM));
    ASSERT_NE(aim, nullptr);
    aim->getPlan().m_markedStones.push_back(pellix::cutmechanics::MarkedStone(box.get()));
    // Read whether or not aiming is the current state.
    view.heldStoneNodes(held);
    EXPECT_EQ(held, std::vector<Node*>{box->getNode()});
    aim->getPlan().m_markedStones.clear();

    LevelPassWorld none;
    EXPECT_FALSE(none.hasPlayer());
    EXPECT_FALSE(none.findEntityType(box->getNode(), type));
    // Emptied first, because the box found earlier would otherwise hide whether the view without a
    // world added something.
    boxes.clear();
    none.entityBoxes(CutBox::IDENTIFIER, boxes);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
