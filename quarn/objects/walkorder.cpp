#include "quarn/objects/walkorder.h"

#include <typeinfo>

#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"

namespace quarn::objects {

using quarn::math::Frustum;

WalkOrder::WalkOrder(Node& root, std::size_t expected)
{
    m_entries.reserve(expected);
    append(root);
}

std::size_t WalkOrder::nextIndex(const Node::ChildList& list, const Node* child, std::size_t index)
{
    if (index < list.size() && list[index].get() == child)
        return index + 1;
    for (std::size_t at = 0; at < list.size(); ++at)
        if (list[at].get() == child)
            return at + 1;
    return index;
}

void WalkOrder::rebuild(Node& root)
{
    m_entries.clear();
    append(root);
    m_stale = false;
    m_changedSinceWalk = false;
}

void WalkOrder::append(Node& node)
{
    const std::size_t index = m_entries.size();
    const bool plain = typeid(node) == typeid(Node);
    m_entries.push_back({&node, 0, plain ? PLAIN | PLAIN_SUBTREE : 0});
    std::uint32_t subtreeFlag = plain ? PLAIN_SUBTREE : 0;
    for (const NodeRefPtr& child : node.getChildren()) {
        const std::size_t at = m_entries.size();
        append(*child);
        subtreeFlag &= m_entries[at].flags;
    }
    Entry& entry = m_entries[index];
    entry.end = static_cast<std::uint32_t>(m_entries.size());
    entry.flags = (entry.flags & ~PLAIN_SUBTREE) | subtreeFlag;
}

namespace {

using Entry = WalkOrder::Entry;

// One culling walk over an order. Each step returns false once the order
// has gone stale under a visitor call; the step has then finished its own
// node on the live child lists, and every caller finishes the rest of its
// node's children on them too, after the child it was in. The node just
// visited and its ancestors are read there, as the recursive walk reads
// them.
class CullWalk
{
public:
    CullWalk(const WalkOrder& order, Visitor& visitor, const Frustum& frustum)
        : m_order(order), m_entries(order.getEntries().data()), m_visitor(visitor), m_frustum(frustum)
    {
    }

    // The node's traverseCull.
    bool cull(std::uint32_t i)
    {
        const Entry& entry = m_entries[i];
        Node* node = entry.node;
        if (node->getCullStrategy() == Node::CULL_BOUNDING_SPHERE && staleSphere(entry)) {
            node->prefetchBoundsInputs();
            prefetchChildren(i);
            refreshBounds(i);
        }
        const int code = Node::cullTest(node->getCullStrategy(), *node, m_frustum);
        if (code == Frustum::CLASSIFICATION_OUTSIDE)
            return visit(i, code);
        accept(entry, code);
        if (m_order.isStale()) {
            finishFrom(node, 0, code);
            return false;
        }
        return children(i, code);
    }

    // The node's traverse with the code.
    bool visit(std::uint32_t i, int code)
    {
        const Entry& entry = m_entries[i];
        if (!(entry.flags & WalkOrder::PLAIN)) {
            entry.node->traverse(m_visitor, code);
            return !m_order.isStale();
        }
        if (entry.flags & WalkOrder::PLAIN_SUBTREE) {
            for (std::uint32_t j = i; j < entry.end; ++j) {
                m_visitor.visitNode(m_entries[j].node, code);
                if (m_order.isStale()) {
                    resume(i, j, code);
                    return false;
                }
            }
            return true;
        }
        m_visitor.visitNode(entry.node, code);
        if (m_order.isStale()) {
            finishFrom(entry.node, 0, code);
            return false;
        }
        return children(i, code);
    }

private:
    // A plain node whose sphere its test would bring up to date, and with
    // it the spheres of all its children.
    static bool staleSphere(const Entry& entry)
    {
        return (entry.flags & WalkOrder::PLAIN) && (entry.node->getDirtyFlags() & Node::DIRTY_BOUNDING_SPHERE);
    }

    // What the update of the node at i reads of its children.
    void prefetchChildren(std::uint32_t i) const
    {
        for (std::uint32_t k = i + 1; k < m_entries[i].end; k = m_entries[k].end) {
            const Entry& child = m_entries[k];
            if (!(child.flags & WalkOrder::PLAIN))
                __builtin_prefetch(child.node);
            child.node->prefetchBounds();
        }
    }

    // Brings the stale bounds of the plain node at i up to date together
    // with those of the plain nodes below it that its update would bring up
    // to date, children first, as the node's update would find them: its
    // test then reads them as they are. The children are found in the
    // order instead of the nodes' child lists, so that what a stale child
    // will read, its own children included, is asked for as soon as it is
    // known to be stale, a level before it is updated: the way down waits
    // on one fetch per level instead of two (the list's storage, then the
    // children), and plain children are read without their class. The
    // fetch of the node's children was started. Returns false once a
    // visual's answer changed the hierarchy: the rest is left to the nodes'
    // own updates.
    bool refreshBounds(std::uint32_t i)
    {
        const std::uint32_t end = m_entries[i].end;
        for (std::uint32_t k = i + 1; k < end; k = m_entries[k].end) {
            if (staleSphere(m_entries[k])) {
                m_entries[k].node->prefetchBoundsInputs();
                prefetchChildren(k);
            }
        }
        for (std::uint32_t k = i + 1; k < end; k = m_entries[k].end)
            if (staleSphere(m_entries[k]) && !refreshBounds(k))
                return false;
        m_entries[i].node->updateBounds(WalkOrder::Children{m_entries, i});
        return !m_order.isStale();
    }

    void accept(const Entry& entry, int code)
    {
        if (entry.flags & WalkOrder::PLAIN)
            m_visitor.visitNode(entry.node, code);
        else
            entry.node->accept(m_visitor, code);
    }

    // The children of the node at i, after the node itself took the code.
    bool children(std::uint32_t i, int code)
    {
        const std::uint32_t end = m_entries[i].end;
        // Each child will be tested: its flags and bounds (kept right before
        // its child list) are fetched for all of them at once.
        if (code == Frustum::CLASSIFICATION_INTERSECTING) {
            for (std::uint32_t k = i + 1; k < end; k = m_entries[k].end) {
                const Node* child = m_entries[k].node;
                __builtin_prefetch(child);
                child->prefetchCullFields();
            }
        }
        std::uint32_t ordinal = 0;
        for (std::uint32_t k = i + 1; k < end; k = m_entries[k].end, ++ordinal) {
            const Entry& child = m_entries[k];
            bool current;
            if (code != Frustum::CLASSIFICATION_INTERSECTING) {
                current = visit(k, code);
            } else if (child.flags & WalkOrder::PLAIN) {
                current = cull(k);
            } else {
                child.node->traverseCull(m_visitor, m_frustum);
                current = !m_order.isStale();
            }
            if (!current) {
                finishAfter(m_entries[i].node, child.node, ordinal, code);
                return false;
            }
        }
        return true;
    }

    // The order went stale when the node at j had been visited, in the
    // pass over the subtree at i: the rest of j's subtree, then the rest of
    // each of its ancestors up to i, on the live lists.
    void resume(std::uint32_t i, std::uint32_t j, int code)
    {
        if (i == j) {
            finishFrom(m_entries[i].node, 0, code);
            return;
        }
        std::uint32_t k = i + 1;
        std::uint32_t ordinal = 0;
        while (m_entries[k].end <= j) {
            k = m_entries[k].end;
            ++ordinal;
        }
        resume(k, j, code);
        finishAfter(m_entries[i].node, m_entries[k].node, ordinal, code);
    }

    void finishAfter(Node* parent, const Node* child, std::size_t ordinal, int code)
    {
        finishFrom(parent, WalkOrder::nextIndex(parent->getChildren(), child, ordinal), code);
    }

    // The parent's live children from the position on, as the recursive
    // walk takes them after the parent took the code.
    void finishFrom(Node* parent, std::size_t from, int code)
    {
        const Node::ChildList& list = parent->getChildren();
        for (std::size_t at = from; at < list.size();) {
            Node* child = list[at].get();
            if (code == Frustum::CLASSIFICATION_INTERSECTING)
                child->traverseCull(m_visitor, m_frustum);
            else
                child->traverse(m_visitor, code);
            at = WalkOrder::nextIndex(list, child, at);
        }
    }

    const WalkOrder& m_order;
    const Entry* m_entries;
    Visitor& m_visitor;
    const Frustum& m_frustum;
};

} // namespace

void WalkOrder::cull(Visitor& visitor, const Frustum& frustum) const
{
    if (!m_entries.empty())
        CullWalk(*this, visitor, frustum).cull(0);
}

} // namespace quarn::objects
