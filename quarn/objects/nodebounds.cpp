// The node's world bounds and its walks.
#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "quarn/objects/boundingvolume.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/objects/visual.h"
#include "quarn/objects/walkorder.h"

namespace quarn::objects {

using quarn::math::Frustum;
using quarn::math::Matrix;
using quarn::math::Ray;
using quarn::math::Vector;

float Node::scaledVisualRadius()
{
    if (!m_visual)
        return 0.0f;
    const Vector& s = getParent() ? scaleAbsolute() : m_scale;
    // The magnitude counts: a mirrored axis is as long as an unmirrored one.
    const float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return m_visual->boundingSphereRadius() * largest;
}

namespace {

// Widens the box by a child's box, which an empty box does not change.
inline void mergeBox(Vector& minimum, Vector& maximum, const Vector& childMin, const Vector& childMax)
{
    if (isEmptyBox(childMin, childMax))
        return;
    if (isEmptyBox(minimum, maximum)) {
        minimum = childMin;
        maximum = childMax;
    } else {
        mergeBoundingBoxes(minimum, maximum, childMin, childMax);
    }
}

template <class Visit>
void forEachChild(const Node::ChildList& children, Visit&& visit)
{
    for (const NodeRefPtr& child : children)
        visit(*child, false);
}

template <class Visit>
void forEachChild(const WalkOrder::Children& children, Visit&& visit)
{
    const WalkOrder::Entry* entries = children.entries;
    for (std::uint32_t k = children.index + 1; k < entries[children.index].end; k = entries[k].end)
        visit(*entries[k].node, (entries[k].flags & WalkOrder::PLAIN) != 0);
}

} // namespace

float Node::getBoundingSphere(Vector& center)
{
    if (m_dirtyFlags & DIRTY_BOUNDING_SPHERE) {
        // The children are read one after the other and lie far apart:
        // their fetches are started together.
        for (const NodeRefPtr& child : m_children) {
            __builtin_prefetch(child.get());
            child->prefetchCullFields();
        }
        updateBounds(m_children);
    }
    center = m_boundingSphereCenter;
    return m_boundingSphereRadius;
}

template <class Children>
void Node::updateBounds(const Children& children)
{
    // A stale box is brought up to date in the same pass: a culling walk
    // asks for it right after the sphere, and the children, which lie far
    // apart, would be fetched a second time for it.
    const bool box = (m_dirtyFlags & DIRTY_BOUNDING_BOX) != 0;
    const Vector local = m_visual ? m_visual->boundingSphereCenter() : Vector();
    const Vector world = matrixAbsolute().multiply3(local);
    // Merged in locals, which stay in registers across the children.
    Vector center(world.x, world.y, world.z, local.w);
    float radius = scaledVisualRadius();
    Vector minimum, maximum;
    if (box)
        getExtent(minimum, maximum, true);
    forEachChild(children, [&](Node& child, bool plain) {
        Vector childCenter;
        const float childRadius =
            plain ? child.Node::getBoundingSphere(childCenter) : child.getBoundingSphere(childCenter);
        if (box) {
            if (plain && !(child.m_dirtyFlags & DIRTY_BOUNDING_BOX)) {
                mergeBox(minimum, maximum, child.m_boundingBoxMin, child.m_boundingBoxMax);
            } else {
                Vector childMin, childMax;
                child.getBoundingBox(childMin, childMax);
                mergeBox(minimum, maximum, childMin, childMax);
            }
        }
        if (childRadius == 0.0f)
            return;
        if (radius == 0.0f) {
            center = childCenter;
            radius = childRadius;
        } else {
            mergeBoundingSpheres(center, radius, childCenter, childRadius);
        }
    });
    m_boundingSphereCenter = center;
    m_boundingSphereRadius = radius;
    if (box) {
        m_boundingBoxMin = minimum;
        m_boundingBoxMax = maximum;
    }
    m_dirtyFlags &= ~std::uint32_t(box ? DIRTY_BOUNDS : DIRTY_BOUNDING_SPHERE);
}

template void Node::updateBounds(const WalkOrder::Children& children);

void Node::prefetchBoundsInputs() const
{
    __builtin_prefetch(this);
    const char* first = reinterpret_cast<const char*>(&m_matrix);
    const char* last = reinterpret_cast<const char*>(&m_visual + 1);
    for (const char* at = first; at < last; at += 64)
        __builtin_prefetch(at);
    __builtin_prefetch(last - 1);
}

void Node::getBoundingBox(Vector& minimum, Vector& maximum)
{
    if (m_dirtyFlags & DIRTY_BOUNDING_BOX) {
        for (const NodeRefPtr& child : m_children) {
            __builtin_prefetch(child.get());
            child->prefetchCullFields();
        }
        getExtent(m_boundingBoxMin, m_boundingBoxMax, true);
        for (const NodeRefPtr& child : m_children) {
            Vector childMin, childMax;
            child->getBoundingBox(childMin, childMax);
            mergeBox(m_boundingBoxMin, m_boundingBoxMax, childMin, childMax);
        }
        m_dirtyFlags &= ~std::uint32_t(DIRTY_BOUNDING_BOX);
    }
    minimum = m_boundingBoxMin;
    maximum = m_boundingBoxMax;
}

void Node::getExtent(Vector& minimum, Vector& maximum, bool includeTranslation)
{
    if (!m_visual) {
        minimum = Vector();
        maximum = Vector();
        return;
    }
    Vector localMin, localMax;
    m_visual->getExtent(localMin, localMax);
    Matrix m = matrixAbsolute();
    if (!includeTranslation)
        m.elements[12] = m.elements[13] = m.elements[14] = 0.0f;
    const float huge = std::numeric_limits<float>::max();
    minimum = Vector(huge, huge, huge, 1.0f);
    maximum = Vector(-huge, -huge, -huge, 1.0f);
    for (int i = 0; i < 8; ++i) {
        const Vector corner((i & 1) ? localMax.x : localMin.x, (i & 2) ? localMax.y : localMin.y,
                            (i & 4) ? localMax.z : localMin.z);
        const Vector p = m.multiply3(corner);
        mergeBoundingBoxes(minimum, maximum, p, p);
    }
}

void Node::accept(Visitor& visitor, int code) { visitor.visitNode(this, code); }

namespace {

// A walk reaches each node through its table of virtual calls, its child
// list and the bounds kept right before that list, and then the list's own
// storage: nodes far apart in memory cost a fetch each, one after the other.
// The walks ask for them a sibling or two ahead, so that the fetches run
// while the subtree before them is walked.
template <bool BOUNDS>
void prefetchNode(const Node* node)
{
    __builtin_prefetch(node);
    if (BOUNDS)
        node->prefetchCullFields();
    else
        __builtin_prefetch(&node->getChildren());
}

void prefetchList(const Node* node)
{
    const Node::ChildList& children = node->getChildren();
    const char* at = reinterpret_cast<const char*>(children.data());
    const char* end = reinterpret_cast<const char*>(children.data() + children.size());
    for (; at < end; at += 64)
        __builtin_prefetch(at);
}

template <bool BOUNDS>
void prefetchChildrenOf(const Node* node)
{
    for (const NodeRefPtr& child : node->getChildren())
        prefetchNode<BOUNDS>(child.get());
}

// Walks the children in order, each through the call given, fetching ahead;
// a culling walk also wants their bounds.
template <bool BOUNDS, class Visit>
void walkChildren(const Node::ChildList& children, Visit&& visit)
{
    const auto end = children.end();
    for (const NodeRefPtr& child : children)
        prefetchNode<BOUNDS>(child.get());
    for (auto it = children.begin(); it != end && it - children.begin() < 2; ++it)
        prefetchList(it->get());
    for (auto it = children.begin(); it != end; ++it) {
        if (end - it > 1)
            prefetchChildrenOf<BOUNDS>(it[1].get());
        if (end - it > 2)
            prefetchList(it[2].get());
        visit(it->get());
    }
}

} // namespace

void Node::traverse(Visitor& visitor, int code)
{
    accept(visitor, code);
    walkChildren<false>(m_children, [&](Node* child) { child->traverse(visitor, code); });
}

int Node::cullTest(CullStrategy strategy, Node& node, const Frustum& frustum)
{
    switch (strategy) {
    case CULL_BOUNDING_SPHERE: {
        Vector center;
        const float radius = node.getBoundingSphere(center);
        const int code = frustum.classifySphere(center, radius);
        if (code != Frustum::CLASSIFICATION_INTERSECTING)
            return code;
        [[fallthrough]];
    }
    case CULL_BOUNDING_BOX: {
        Vector minimum, maximum;
        node.getBoundingBox(minimum, maximum);
        return frustum.classifyBox(minimum, maximum);
    }
    case CULL_NEVER:
    case CULL_NEVER_INCLUDING_CHILDREN:
        break;
    }
    return Frustum::CLASSIFICATION_INSIDE;
}

namespace {

// The culling walk on the nodes and their child lists, for trees whose
// hierarchy changes from walk to walk. Plain nodes below are walked here
// rather than through their own walk orders.
void cullOnNodes(Node& node, Visitor& visitor, const Frustum& frustum)
{
    const int code = Node::cullTest(node.getCullStrategy(), node, frustum);
    if (code == Frustum::CLASSIFICATION_OUTSIDE) {
        node.traverse(visitor, code);
        return;
    }
    node.accept(visitor, code);
    // By index on the live list, as the walk in order finishes when a
    // visitor changes the children.
    const Node::ChildList& children = node.getChildren();
    for (const NodeRefPtr& child : children)
        prefetchNode<true>(child.get());
    for (std::size_t at = 0; at < children.size();) {
        if (at + 1 < children.size())
            prefetchChildrenOf<true>(children[at + 1].get());
        if (at + 2 < children.size())
            prefetchList(children[at + 2].get());
        Node* child = children[at].get();
        if (code != Frustum::CLASSIFICATION_INTERSECTING)
            child->traverse(visitor, code);
        else if (typeid(*child) == typeid(Node))
            cullOnNodes(*child, visitor, frustum);
        else
            child->traverseCull(visitor, frustum);
        at = WalkOrder::nextIndex(children, child, at);
    }
}

} // namespace

void Node::traverseCull(Visitor& visitor, const Frustum& frustum)
{
    if (!m_walkOrder) {
        m_walkOrder = std::make_shared<WalkOrder>(*this);
    } else if (m_walkOrder->isStale()) {
        // A hierarchy that changes every frame would rebuild the order every
        // frame; it is walked on the nodes until it holds still for a walk.
        if (m_walkOrder->changedSinceWalk()) {
            m_walkOrder->walkedWhileStale();
            cullOnNodes(*this, visitor, frustum);
            return;
        }
        if (m_walkOrder.use_count() == 1)
            m_walkOrder->rebuild(*this);
        else
            m_walkOrder = std::make_shared<WalkOrder>(*this, m_walkOrder->getEntries().size());
    }
    // Held for the walk: a visitor may start another walk here that
    // replaces the order.
    const std::shared_ptr<WalkOrder> order = m_walkOrder;
    order->cull(visitor, frustum);
}

bool Node::rayLineMeetsBoundingSphere(const Ray& ray)
{
    Vector center;
    const float radius = getBoundingSphere(center);
    const Vector& d = ray.direction;
    // A zero direction gives no line: the distance is not a number.
    const float distance = d.cross(center - ray.origin).length() / d.length();
    return radius >= distance;
}

void Node::traverseIntersectImpl(Visitor& visitor, const Ray& ray)
{
    if (rayLineMeetsBoundingSphere(ray)) {
        accept(visitor, 2);
        for (const NodeRefPtr& child : m_children)
            child->traverseIntersectImpl(visitor, ray);
    } else {
        accept(visitor, 0);
        for (const NodeRefPtr& child : m_children)
            child->traverse(visitor, 0);
    }
}

void Node::traverseIntersect(Visitor& visitor, const Ray& ray)
{
    visitor.begin(this);
    traverseIntersectImpl(visitor, ray);
    visitor.end();
}

} // namespace quarn::objects
