/*
 * Checks the search for a visual in a node tree and the replaceable function that opens the
 * in-game menu. The tree tests build small hierarchies with child() and compare the visual found
 * by pointer. The menu test counts calls through two globals, since the opener it installs
 * captures nothing.
 */
#include "apps/pebblewick/helpers/findvisual.h"

#include <gtest/gtest.h>

#include "apps/pebblewick/scenario/recordedcalls.h"
#include "apps/pebblewick/stage/openingamemenu.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"

namespace {

using quarn::core::RefPtr;
using quarn::objects::Mesh;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

// The parent holds the new node through addChild, and the returned reference lets the test compare
// against it later.
NodeRefPtr child(Node& parent, bool withVisual)
{
    NodeRefPtr node(new Node());
    if (withVisual)
        node->setVisual(RefPtr<Mesh>(new Mesh()).get());
    parent.addChild(node.get());
    return node;
}

TEST(FindVisualTest, DepthFirstBeforeLaterSiblings)
{
    NodeRefPtr root(new Node());
    NodeRefPtr first = child(*root, false);
    NodeRefPtr second = child(*root, true);
    NodeRefPtr grandchild = child(*first, true);
    // The grandchild sits deeper but under the first child, so it wins over the second child's
    // visual.
    EXPECT_EQ(quarn::pebblewick::findVisual(root.get()), grandchild->getVisual());
    EXPECT_EQ(quarn::pebblewick::findVisual(second.get()), second->getVisual());
    root->setVisual(RefPtr<Mesh>(new Mesh()).get());
    EXPECT_EQ(quarn::pebblewick::findVisual(root.get()), root->getVisual()) << "the node itself first";
    NodeRefPtr bare(new Node());
    child(*bare, false);
    EXPECT_EQ(quarn::pebblewick::findVisual(bare.get()), nullptr);
    EXPECT_EQ(quarn::pebblewick::findVisual(nullptr), nullptr);
}

quarn::pebblewick::Stage* openedFor = nullptr;
int openings = 0;

TEST(PresentationSeamsTest, TheInGameMenuOpensThroughTheInstalledOpenerOnly)
{
    // No opener is installed yet, so this call has no effect; the final count of 1 confirms it.
    quarn::pebblewick::openIngameMenu(nullptr);
    quarn::pebblewick::setIngameMenuOpener([](quarn::pebblewick::Stage* level) {
        openedFor = level;
        ++openings;
    });
    // This pointer is compared and passed on but not dereferenced, so the address of an unrelated
    // object will do.
    auto* level = reinterpret_cast<quarn::pebblewick::Stage*>(&openings);
    quarn::pebblewick::openIngameMenu(level);
    quarn::pebblewick::setIngameMenuOpener(nullptr);
    quarn::pebblewick::openIngameMenu(level);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(openedFor, level);
}

} // namespace
