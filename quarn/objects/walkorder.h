#pragma once

#include <cstdint>
#include <vector>

#include "quarn/math/frustum.h"
#include "quarn/objects/node.h"

namespace quarn::objects {

class Visitor;

// A subtree laid out in the order a walk visits it (each node, then its
// children's subtrees in child order), so that a culling walk reads one
// small entry per node instead of the node itself and its child list. A
// subtree that lies wholly inside or outside the frustum is then handed to
// the visitor in one pass over its entries.
//
// The order holds the hierarchy only: bounds, transforms and cull
// strategies are read from the nodes when a node is tested, as the plain
// walk does. Stale bounds of plain nodes are brought up to date before the
// test, children first, with the children found in the order. The node
// that owns an order marks it stale whenever a child is added or removed
// anywhere below it. A stale order is rebuilt once the
// hierarchy has held still from one walk to the next (while it changes
// every frame, the walks read the nodes themselves), and a walk that finds
// it stale after a visitor call finishes on the nodes' own child lists.
class WalkOrder
{
public:
    struct Entry
    {
        Node* node;
        // One past the last entry of the node's subtree.
        std::uint32_t end;
        std::uint32_t flags;
    };

    // The children of the node at the index, in order: what a node's
    // bounds update takes in place of its child list.
    struct Children
    {
        const Entry* entries;
        std::uint32_t index;
    };

    // The node is a plain Node: walking it with the node's own operations
    // is what its virtual operations do. Other classes are walked through
    // their virtual operations.
    static constexpr std::uint32_t PLAIN = 1;
    // The node and every node below it are plain.
    static constexpr std::uint32_t PLAIN_SUBTREE = 2;

    // The subtree of the root as it is now; the size of an earlier order
    // of the same root reserves the room at once.
    explicit WalkOrder(Node& root, std::size_t expected = 0);

    bool isStale() const { return m_stale; }
    void markStale()
    {
        m_stale = true;
        m_changedSinceWalk = true;
    }
    // Whether a child was added or removed since the last walk that found
    // the order stale.
    bool changedSinceWalk() const { return m_changedSinceWalk; }
    void walkedWhileStale() { m_changedSinceWalk = false; }
    // The root's subtree as it is now, in the room of the old one.
    void rebuild(Node& root);
    const std::vector<Entry>& getEntries() const { return m_entries; }

    // The root's culling walk: every node reaches the visitor once, with
    // its visibility code, in the order and with the codes of the
    // recursive walk.
    void cull(Visitor& visitor, const quarn::math::Frustum& frustum) const;

    // Where a walk of the list goes on after visiting the child that stood
    // at the index: after the child where it now stands, or at its old
    // place when it has left the list.
    static std::size_t nextIndex(const Node::ChildList& list, const Node* child, std::size_t index);

private:
    void append(Node& node);

    std::vector<Entry> m_entries;
    bool m_stale = false;
    bool m_changedSinceWalk = false;
};

} // namespace quarn::objects
