/*
 * Keeps a tree of nodes with lazily computed matrices, scales and bounds. A setter stores the new
 * value and raises dirty bits: world values go stale downwards through the descendants, bounds go
 * stale upwards to the root. The getters recompute only what is marked and ask the parent first.
 * Parents hold counted references to their children, and a child points back to its parent.
 * Changes are announced by name to observers, whose code may alter the tree during the call, so
 * methods hold references and look things up again afterwards.
 */
#include "quarn/objects/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "quarn/core/assert.h"
#include "quarn/core/controller.h"
#include "quarn/objects/boundingvolume.h"
#include "quarn/objects/visitor.h"
#include "quarn/objects/visual.h"
#include "quarn/objects/visualboundingvolumelistener.h"
#include "quarn/objects/walkorder.h"

namespace quarn::objects {

using quarn::core::Any;
using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// The class of a node as the compiler spells it.
std::string typeName(const Node& node)
{
    // The demangler allocates the text with malloc, so it is released with free, which accepts the
    // null of a failed call. In that case the raw type name is used.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(node).name();
    std::free(demangled);
    return name;
}

} // namespace

// The node's ear on its visual: a geometry change makes the node's bounds
// and those of its ancestors stale.
class BoundingVolumeListener : public VisualBoundingVolumeListener
{
public:
    explicit BoundingVolumeListener(Node* node) : m_node(node) {}
    void visualChanged(Visual*) override { m_node->visualChanged(); }

private:
    // Plain pointer: the node owns this listener and takes it off the visual before it dies.
    Node* m_node;
};

Node::Node() = default;

Node::Node(Visual* visual) { setVisual(visual); }

// The visual is shared with the other node, whereas the children are cloned. Observers and the
// parent are not taken over.
Node::Node(const Node& other)
    : quarn::core::WeakRefCounted(other), quarn::core::Controllable(other), quarn::core::DefaultObservable(),
      quarn::core::Named(other), quarn::core::Dumpable(), m_dirtyFlags(other.m_dirtyFlags),
      m_cullStrategy(other.m_cullStrategy), m_boundingSphereCenter(other.m_boundingSphereCenter),
      m_boundingSphereRadius(other.m_boundingSphereRadius), m_boundingBoxMin(other.m_boundingBoxMin),
      m_boundingBoxMax(other.m_boundingBoxMax), m_matrix(other.m_matrix), m_matrixAbsolute(other.m_matrixAbsolute),
      m_rotation(other.m_rotation), m_translation(other.m_translation), m_scale(other.m_scale),
      m_scaleAbsolute(other.m_scaleAbsolute), m_visual(other.m_visual), m_shadowMode(other.m_shadowMode),
      m_hidden(other.m_hidden), m_locked(other.m_locked), m_nonUnitScale(other.m_nonUnitScale)
{
    // The copy is a root: world caches copied from a node below a parent
    // are wrong here.
    if (other.getParent())
        m_dirtyFlags |= DIRTY_WORLD_SCALE;
    // The shared visual knows only the other node's listener, so the copy needs one of its own to
    // hear of geometry changes.
    if (m_visual)
        attachBoundsListener();
    copyChildrenFrom(other);
}

// Writes the transform fields directly, so no observer hears of a new translation, scale or
// rotation. The visual and the children go through the normal methods, which announce and keep the
// listeners and parent links right.
Node& Node::operator=(const Node& other)
{
    if (&other == this)
        return *this;
    removeAllControllers();
    // Each controller is cloned so that the two nodes do not share one; a controller whose clone
    // is null is left out.
    for (quarn::core::Controller* controller : other.getControllers())
        if (quarn::core::Controller* copy = controller->clone())
            addController(copy);
    quarn::core::Named::operator=(other);
    m_boundingSphereCenter = other.m_boundingSphereCenter;
    m_boundingSphereRadius = other.m_boundingSphereRadius;
    m_boundingBoxMin = other.m_boundingBoxMin;
    m_boundingBoxMax = other.m_boundingBoxMax;
    m_hidden = other.m_hidden;
    m_locked = other.m_locked;
    m_shadowMode = other.m_shadowMode;
    m_matrix = other.m_matrix;
    m_matrixAbsolute = other.m_matrixAbsolute;
    m_rotation = other.m_rotation;
    m_dirtyFlags = other.m_dirtyFlags;
    m_nonUnitScale = other.m_nonUnitScale;
    m_translation = other.m_translation;
    m_scale = other.m_scale;
    m_scaleAbsolute = other.m_scaleAbsolute;
    // The node keeps its place in the tree; the copied world caches belong
    // to the other's place, so they are stale here.
    m_dirtyFlags |= DIRTY_ALL;
    markAncestorsDirty(DIRTY_BOUNDS);
    // The other's children are counted before ours go, so assigning a node
    // from one of its own descendants still has a source to copy.
    ChildList sources = other.m_children;
    setVisual(other.m_visual.get());
    removeAllChildren();
    for (const NodeRefPtr& child : sources)
        addChild(child->clone());
    return *this;
}

// A child may outlive this node when somebody else holds a reference, so it is detached first and
// keeps no pointer to a dead parent. The visual may be shared and outlive the node too, so the
// listener must come off it.
Node::~Node()
{
    removeAllChildren();
    if (m_visual && m_boundsListener)
        m_visual->removeListener(m_boundsListener.get());
}

// The call to clone is virtual, so a light below the other node becomes a light here, with its own
// subtree copied in turn.
void Node::copyChildrenFrom(const Node& other)
{
    for (const NodeRefPtr& child : other.m_children)
        addChild(child->clone());
}

// Needs a visual to be set. The listener is made once and reused for later visuals.
void Node::attachBoundsListener()
{
    if (!m_boundsListener)
        m_boundsListener = std::make_unique<BoundingVolumeListener>(this);
    m_visual->addListener(m_boundsListener.get());
}

Node* Node::clone() const { return new Node(*this); }

// Callers ask hasObservers first, so the old and new values are wrapped only when somebody
// listens.
void Node::announce(const char* name, const Any& oldValue, const Any& newValue)
{
    notifyObservers(name, oldValue, newValue);
}

// ---- hierarchy ----

bool Node::isAncestorOf(const Node* node) const
{
    // The walk starts at the node itself, so a node counts as its own ancestor; null gives false.
    for (const Node* n = node; n; n = n->getParent())
        if (n == this)
            return true;
    return false;
}

void Node::addChild(Node* node)
{
    if (!node)
        return;
    // An ancestor as child would close a cycle: the tree would own itself
    // and every walk would recurse for ever.
    if (node->isAncestorOf(this)) {
        QUARN_ASSERT(node != this);
        QUARN_ASSERT(!node->isAncestorOf(this));
        return;
    }
    // This reference must exist before the old parent lets go, since that parent may hold the only
    // other one.
    NodeRefPtr child(node);
    // Adding a child twice changes nothing, not even its position in the list.
    if (node->getParent() == this)
        return;
    if (Node* oldParent = node->getParent())
        oldParent->removeChild(node);
    m_children.push_back(child);
    walkOrderChanged();
    node->m_parent = this;
    // The world values of the whole moved subtree were computed for its former place, so they are
    // marked after the new parent is set.
    node->m_dirtyFlags |= DIRTY_WORLD_SCALE;
    node->markDescendantsDirty(DIRTY_WORLD_SCALE);
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
    if (hasObservers("children"))
        announce("children", Any(), Any(node));
}

// Null or a node that is not a direct child changes nothing.
void Node::removeChild(Node* node)
{
    if (!node)
        return;
    auto position = std::find(m_children.begin(), m_children.end(), node);
    if (position != m_children.end())
        eraseChild(position);
}

// Cuts the link to the child, tells the observers and only then erases the list entry. During the
// announcement the child therefore has no parent but is still in the list. Returns the position
// after the removed entry.
Node::ChildList::iterator Node::eraseChild(ChildList::iterator position)
{
    // Keeps the child alive through the announcement and the erase, even if the list held the last
    // reference.
    NodeRefPtr child = *position;
    const auto index = position - m_children.begin();
    walkOrderChanged();
    child->m_parent = nullptr;
    child->m_dirtyFlags |= DIRTY_WORLD_SCALE;
    child->markDescendantsDirty(DIRTY_WORLD_SCALE);
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
    if (hasObservers("children"))
        announce("children", Any(child), Any());
    // A listener may have changed the list; find the entry again.
    auto entry = m_children.begin() + std::min<std::ptrdiff_t>(index, std::ssize(m_children));
    if (entry == m_children.end() || *entry != child)
        entry = std::find(m_children.begin(), m_children.end(), child);
    // A listener has already taken the entry out, so there is nothing to erase. The old index,
    // limited to the list's length, is the answer: index 2 in a list cut down to 1 entry gives the
    // end.
    if (entry == m_children.end())
        return m_children.begin() + std::min<std::ptrdiff_t>(index, std::ssize(m_children));
    return m_children.erase(entry);
}

// Works from the back so that no entries have to move, and runs until the list is empty. Observers
// therefore hear of the last child first.
void Node::removeAllChildren()
{
    while (!m_children.empty())
        eraseChild(m_children.end() - 1);
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
}

// With a parent, the parent's reference keeps the node; without one the caller has to hold the
// result. The parent's observers hear of the child before its name and visual are set.
Node* Node::createChild(const std::string& name, Node* parent, Visual* visual)
{
    Node* node = new Node;
    if (parent)
        parent->addChild(node);
    if (!name.empty())
        node->setName(name);
    node->setVisual(visual);
    return node;
}

// Searches depth first and does not test this node itself. With duplicate names the first in that
// order wins: if child A has a child X and A's next sibling is also X, the one below A is
// returned.
Node* Node::findChild(const std::string& name) const
{
    for (const NodeRefPtr& child : m_children) {
        if (child->getName() == name)
            return child.get();
        if (Node* found = child->findChild(name))
            return found;
    }
    return nullptr;
}

// Walks in the same order as findChild; null means that no descendant has the id.
Node* Node::findChildById(std::uint32_t id) const
{
    for (const NodeRefPtr& child : m_children) {
        if (child->getId() == id)
            return child.get();
        if (Node* found = child->findChildById(id))
            return found;
    }
    return nullptr;
}

// The walk order kept by a node covers its subtree, so a change here makes the orders of this node
// and of its ancestors stale.
void Node::walkOrderChanged()
{
    for (Node* node = this; node; node = node->getParent())
        if (node->m_walkOrder)
            node->m_walkOrder->markStale();
}

// Starts at the parent, so callers set the bits on the node itself. The early return relies on
// callers that raise bounds bits also calling this method; a node marked alone would stop later
// marks below the root.
void Node::markAncestorsDirty(std::uint32_t bits)
{
    // Bounds staleness always reaches up to the root, so an ancestor that
    // already carries the bounds bits has ancestors that carry them too.
    const bool boundsOnly = (bits & ~DIRTY_BOUNDS) == 0;
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (boundsOnly && (node->m_dirtyFlags & bits) == bits)
            return;
        node->m_dirtyFlags |= bits;
    }
}

void Node::markDescendantsDirty(std::uint32_t bits)
{
    // World bits allow the shorter walk that stops at stale branches; other bits have to visit the
    // whole subtree.
    if (bits & DIRTY_MATRIX_ABSOLUTE) {
        markDescendantsWorldDirty(bits);
        return;
    }
    for (const NodeRefPtr& child : m_children) {
        child->m_dirtyFlags |= bits;
        child->markDescendantsDirty(bits);
    }
}

void Node::markDescendantsWorldDirty(std::uint32_t bits)
{
    for (const NodeRefPtr& child : m_children) {
        // A child that carries all the bits ends its branch. This works because matrixAbsolute
        // refreshes the parent before it cleans a node, so a fresh world matrix does not sit below
        // a stale one.
        if ((child->m_dirtyFlags & bits) == bits)
            continue;
        child->m_dirtyFlags |= bits;
        child->markDescendantsWorldDirty(bits);
    }
}

// ---- transform ----

void Node::setTranslationXYZ(float x, float y, float z)
{
    // An equal value returns early, so nothing is marked stale and no observer is called.
    if (x == m_translation.x && y == m_translation.y && z == m_translation.z)
        return;
    const bool local = hasObservers("translation");
    const bool world = hasObservers("translationAbsolute");
    const Vector old = m_translation;
    // The old world position has to be read before the fields change, as it cannot be computed
    // afterwards. It is skipped without observers because it may refresh matrices up to the root.
    const Vector oldWorld = world ? translationAbsolute() : Vector();
    m_translation.x = x;
    m_translation.y = y;
    m_translation.z = z;
    m_dirtyFlags |= DIRTY_LOCAL;
    // The children's local matrices stay valid when this node moves; only what depends on their
    // ancestors is marked.
    markDescendantsDirty(DIRTY_WORLD);
    markAncestorsDirty(DIRTY_BOUNDS);
    // The dirty bits are set before this call, so an observer that asks for the world position
    // gets the new one.
    if (local)
        announce("translation", Any(old), Any(m_translation));
    if (world)
        announce("translationAbsolute", Any(oldWorld), Any(translationAbsolute()));
}

void Node::setScaleXYZ(float x, float y, float z)
{
    if (x == m_scale.x && y == m_scale.y && z == m_scale.z)
        return;
    const bool local = hasObservers("scale");
    const bool world = hasObservers("scaleAbsolute");
    const Vector old = m_scale;
    const Vector oldWorld = world ? scaleAbsolute() : Vector();
    m_scale.x = x;
    m_scale.y = y;
    m_scale.z = z;
    // Lets calculateMatrix skip the scaling when all three factors are exactly 1.
    m_nonUnitScale = x != 1.0f || y != 1.0f || z != 1.0f;
    m_dirtyFlags |= DIRTY_ALL;
    // Unlike a move or a turn, this also changes the accumulated scale of all descendants.
    markDescendantsDirty(DIRTY_WORLD_SCALE);
    markAncestorsDirty(DIRTY_BOUNDS);
    if (local)
        announce("scale", Any(old), Any(m_scale));
    if (world)
        announce("scaleAbsolute", Any(oldWorld), Any(scaleAbsolute()));
}

void Node::setRotationXYZW(float x, float y, float z, float w)
{
    // The components are compared, so the negated quaternion counts as a change although it
    // describes the same rotation.
    if (x == m_rotation.x && y == m_rotation.y && z == m_rotation.z && w == m_rotation.w)
        return;
    const bool local = hasObservers("rotation");
    const bool world = hasObservers("rotationAbsolute");
    const Quaternion old = m_rotation;
    const Quaternion oldWorld = world ? rotationAbsolute() : Quaternion();
    m_rotation = Quaternion(x, y, z, w);
    m_dirtyFlags |= DIRTY_LOCAL;
    markDescendantsDirty(DIRTY_WORLD);
    markAncestorsDirty(DIRTY_BOUNDS);
    if (local)
        announce("rotation", Any(old), Any(m_rotation));
    if (world)
        announce("rotationAbsolute", Any(oldWorld), Any(rotationAbsolute()));
}

// Goes through setRotationXYZW, which does the equality test, the marking and the announcements.
void Node::setRotationAxisAngle(const Vector& axis, float angle)
{
    const Quaternion q(axis, angle);
    setRotationXYZW(q.x, q.y, q.z, q.w);
}

// The new factor stands on the left, where rotationAbsolute puts a child's rotation, so q acts
// like a child's turn below the present rotation.
void Node::multiplyRotation(const Quaternion& q)
{
    const Quaternion r = q * m_rotation;
    setRotationXYZW(r.x, r.y, r.z, r.w);
}

const Matrix& Node::matrix()
{
    if (m_dirtyFlags & DIRTY_MATRIX)
        calculateMatrix(m_matrix);
    return m_matrix;
}

// Builds the matrix by columns: scale x goes to elements 0 to 2, y to 4 to 6, z to 8 to 10, and
// the translation to 12 to 14. With no rotation, scale (2, 3, 4) and translation (5, 6, 7) give 2,
// 3, 4 at elements 0, 5, 10 and 5, 6, 7 at 12 to 14.
void Node::calculateMatrix(Matrix& out)
{
    out = m_rotation.matrix();
    if (m_nonUnitScale) {
        for (int row = 0; row < 3; ++row) {
            out.elements[row] *= m_scale.x;
            out.elements[4 + row] *= m_scale.y;
            out.elements[8 + row] *= m_scale.z;
        }
    }
    out.elements[12] = m_translation.x;
    out.elements[13] = m_translation.y;
    out.elements[14] = m_translation.z;
    // The flag describes m_matrix, so passing another matrix would mark the cache fresh without
    // filling it.
    m_dirtyFlags &= ~std::uint32_t(DIRTY_MATRIX);
}

// Climbs only as far as the nearest ancestor with a fresh matrix. The result refers to the cache,
// which a later refresh overwrites, so copy it to keep an old value.
const Matrix& Node::matrixAbsolute()
{
    if (m_dirtyFlags & DIRTY_MATRIX_ABSOLUTE) {
        const Matrix& local = matrix();
        // The parent stands on the left: with no rotation or scale, a parent at (10, 0, 0) and a
        // node at (1, 2, 3) give (11, 2, 3).
        if (Node* parent = getParent())
            m_matrixAbsolute = parent->matrixAbsolute() * local;
        else
            m_matrixAbsolute = local;
        m_dirtyFlags &= ~std::uint32_t(DIRTY_MATRIX_ABSOLUTE);
    }
    return m_matrixAbsolute;
}

Vector Node::translationAbsolute()
{
    const Matrix& m = matrixAbsolute();
    return Vector(m.elements[12], m.elements[13], m.elements[14], 1.0f);
}

// Multiplies the factors axis by axis, so (2, 1, 1) above (3, 1, 1) gives (6, 1, 1). Rotations
// between the levels do not enter the product.
const Vector& Node::scaleAbsolute()
{
    if (m_dirtyFlags & DIRTY_SCALE_ABSOLUTE) {
        if (Node* parent = getParent()) {
            const Vector& p = parent->scaleAbsolute();
            m_scaleAbsolute = Vector(p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z, 1.0f);
        } else {
            m_scaleAbsolute = m_scale;
        }
        m_dirtyFlags &= ~std::uint32_t(DIRTY_SCALE_ABSOLUTE);
    }
    return m_scaleAbsolute;
}

// Not cached: each call climbs to the root, and the node's own rotation stands to the left of its
// parent's.
Quaternion Node::rotationAbsolute()
{
    if (Node* parent = getParent())
        return m_rotation * parent->rotationAbsolute();
    return m_rotation;
}

// ---- visual, flags ----

void Node::setVisual(Visual* visual)
{
    if (visual == m_visual.get())
        return;
    // Holds the new visual until m_visual does, as observers run in between.
    quarn::core::RefPtr<Visual> keep(visual);
    if (visual) {
        if (!m_boundsListener)
            m_boundsListener = std::make_unique<BoundingVolumeListener>(this);
        visual->addListener(m_boundsListener.get());
    }
    if (m_visual && m_boundsListener)
        m_visual->removeListener(m_boundsListener.get());
    // Observers are told while the old visual is still set; the bounds go stale only after the
    // swap.
    if (hasObservers("visual"))
        announce("visual", Any(m_visual.get()), Any(visual));
    m_visual = visual;
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
}

void Node::visualChanged()
{
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
}

// The recursive form overwrites the children's own flags. A child hidden by itself is visible
// again after hide(true, true) and hide(false, true) on its parent.
void Node::hide(bool value, bool recursive)
{
    m_hidden = value;
    if (recursive)
        for (const NodeRefPtr& child : m_children)
            child->hide(value, true);
}

// As with hide, the recursive form replaces whatever the descendants had set.
void Node::lock(bool value, bool recursive)
{
    m_locked = value;
    if (recursive)
        for (const NodeRefPtr& child : m_children)
            child->lock(value, true);
}

// ---- update and dump ----

void Node::update(double time, double deltaTime)
{
    // Controllers run first, so the visual and the children are updated after this node's own
    // changes for the same time step.
    if (!getControllers().empty())
        quarn::core::Controllable::update(time, deltaTime);
    if (m_visual) {
        // The extra reference keeps the visual alive if its update makes the node drop it.
        quarn::core::RefPtr<Visual> visual = m_visual;
        visual->update(time, deltaTime);
    }
    if (m_children.empty())
        return;
    // Controllers may remove children (their own node or a sibling) while
    // the update runs: walk a counted copy and skip whoever has left. An
    // only child (an entity's model) needs no list for that.
    if (m_children.size() == 1) {
        const quarn::core::RefPtr<Node> child = m_children.front();
        if (child->getParent() == this)
            child->update(time, deltaTime);
        return;
    }
    const ChildList children = m_children;
    // Runs from the last child to the first. A new child that joins during this loop is not in the
    // copy and waits for the next update.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if ((*child)->getParent() == this)
            (*child)->update(time, deltaTime);
}

void Node::dump(std::ostream& out) const
{
    // The matrix and bounds getters are not const because they refresh caches, so a dump can clear
    // dirty bits.
    Node& self = const_cast<Node&>(*this);
    out << getName() << " (" << typeName(*this) << ", #" << getId() << ")" << std::endl;
    if (Node* parent = getParent())
        out << "Parent: " << parent->getName() << " (" << typeName(*parent) << ", #" << parent->getId() << ")"
            << std::endl;
    else
        out << "Root node" << std::endl;
    // The cached matrix is printed directly below and has to be refreshed first.
    self.matrix();
    out << "Translation: " << m_translation << std::endl;
    out << "Rotation:    " << m_rotation.x << ", " << m_rotation.y << ", " << m_rotation.z << ", " << m_rotation.w
        << std::endl;
    out << "Scale:       " << m_scale << std::endl;
    out << "Transformation matrix: " << std::endl << m_matrix << std::endl;
    Vector center;
    const float radius = self.getBoundingSphere(center);
    out << "Bounding sphere: center = " << center << ", radius = " << radius << std::endl;
    Vector minimum, maximum;
    self.getBoundingBox(minimum, maximum);
    out << "Bounding box: " << minimum << " --> " << maximum << std::endl;
}

} // namespace quarn::objects
