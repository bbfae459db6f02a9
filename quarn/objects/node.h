#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "quarn/core/controllable.h"
#include "quarn/core/defaultobservable.h"
#include "quarn/core/dumpable.h"
#include "quarn/core/named.h"
#include "quarn/core/refptr.h"
#include "quarn/core/weakptr.h"
#include "quarn/core/weakrefcounted.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/math/vector.h"

namespace quarn::objects {

class Visual;
class Visitor;
class BoundingVolumeListener;
class WalkOrder;

// An element of the scene graph: a local transform, owned children, a weak
// parent and an optional visual. World matrix, world scale and world bounds
// are caches kept valid by dirty bits: a change marks the node, its
// descendants and its ancestors, and the caches are recomputed on the next
// read.
class Node : public quarn::core::WeakRefCounted,
             public quarn::core::Controllable,
             public quarn::core::DefaultObservable,
             public quarn::core::Named,
             public quarn::core::Dumpable
{
public:
    enum DirtyFlags : std::uint32_t
    {
        DIRTY_MATRIX = 1,
        DIRTY_MATRIX_ABSOLUTE = 2,
        DIRTY_SCALE_ABSOLUTE = 4,
        DIRTY_BOUNDING_SPHERE = 8,
        DIRTY_BOUNDING_BOX = 16,
        DIRTY_PROJECTION = 32
    };

    enum CullStrategy : std::int32_t
    {
        CULL_BOUNDING_SPHERE = 0,
        CULL_BOUNDING_BOX = 1,
        CULL_NEVER = 2,
        CULL_NEVER_INCLUDING_CHILDREN = 3
    };

    enum ShadowMode : std::int32_t
    {
        SHADOW_NONE = 0,
        SHADOW_CASTER = 1,
        SHADOW_CASTER_HIDDEN = 2
    };

    // The bit sets the setters mark with.
    static constexpr std::uint32_t DIRTY_BOUNDS = DIRTY_BOUNDING_SPHERE | DIRTY_BOUNDING_BOX;
    static constexpr std::uint32_t DIRTY_WORLD = DIRTY_MATRIX_ABSOLUTE | DIRTY_BOUNDS;
    static constexpr std::uint32_t DIRTY_LOCAL = DIRTY_MATRIX | DIRTY_WORLD;
    static constexpr std::uint32_t DIRTY_WORLD_SCALE = DIRTY_WORLD | DIRTY_SCALE_ABSOLUTE;
    static constexpr std::uint32_t DIRTY_ALL = DIRTY_LOCAL | DIRTY_SCALE_ABSOLUTE;

    using ChildList = std::vector<quarn::core::RefPtr<Node>>;

    Node();
    explicit Node(Visual* visual);
    Node(const Node& other);
    Node& operator=(const Node& other);
    ~Node() override;

    // ---- virtual operations, in slot order ----
    virtual void setTranslationXYZ(float x, float y, float z);
    virtual void setScaleXYZ(float x, float y, float z);
    virtual void setRotationXYZW(float x, float y, float z, float w);
    virtual void multiplyRotation(const quarn::math::Quaternion& q);
    virtual float getBoundingSphere(quarn::math::Vector& center);
    virtual void getBoundingBox(quarn::math::Vector& minimum, quarn::math::Vector& maximum);
    virtual void traverse(Visitor& visitor, int code);
    virtual void traverseCull(Visitor& visitor, const quarn::math::Frustum& frustum);
    virtual void traverseIntersectImpl(Visitor& visitor, const quarn::math::Ray& ray);
    virtual void accept(Visitor& visitor, int code);
    virtual Node* clone() const;
    virtual void calculateMatrix(quarn::math::Matrix& matrix);

    // Runs the own controllers, the visual's update, then the children's
    // from the last to the first.
    void update(double time, double deltaTime) override;
    void dump(std::ostream& out) const override;

    // ---- hierarchy ----
    void addChild(Node* node);
    void removeChild(Node* node);
    ChildList::iterator eraseChild(ChildList::iterator position);
    void removeAllChildren();
    static Node* createChild(const std::string& name, Node* parent, Visual* visual);
    Node* findChild(const std::string& name) const;
    Node* findChildById(std::uint32_t id) const;
    const ChildList& getChildren() const { return m_children; }
    Node* getParent() const { return m_parent.get(); }
    // True when this node is the node itself or one of its ancestors.
    bool isAncestorOf(const Node* node) const;
    void markAncestorsDirty(std::uint32_t bits);
    void markDescendantsDirty(std::uint32_t bits);

    // ---- transform ----
    void setTranslation(const quarn::math::Vector& v) { setTranslationXYZ(v.x, v.y, v.z); }
    void setScale(const quarn::math::Vector& v) { setScaleXYZ(v.x, v.y, v.z); }
    void setRotation(const quarn::math::Quaternion& q) { setRotationXYZW(q.x, q.y, q.z, q.w); }
    void setRotationAxisAngle(const quarn::math::Vector& axis, float angle);
    const quarn::math::Vector& getTranslation() const { return m_translation; }
    const quarn::math::Vector& getScale() const { return m_scale; }
    const quarn::math::Quaternion& getRotation() const { return m_rotation; }
    const quarn::math::Matrix& matrix();
    const quarn::math::Matrix& matrixAbsolute();
    quarn::math::Vector translationAbsolute();
    const quarn::math::Vector& scaleAbsolute();
    quarn::math::Quaternion rotationAbsolute();
    bool hasNonUnitScale() const { return m_nonUnitScale; }

    // ---- visual, flags, strategies ----
    void setVisual(Visual* visual);
    Visual* getVisual() const { return m_visual.get(); }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    CullStrategy getCullStrategy() const { return m_cullStrategy; }
    void setCullStrategy(CullStrategy strategy) { m_cullStrategy = strategy; }
    ShadowMode getShadowMode() const { return m_shadowMode; }
    void setShadowMode(ShadowMode mode) { m_shadowMode = mode; }
    void hide(bool value, bool recursive);
    void lock(bool value, bool recursive);
    std::uint32_t getDirtyFlags() const { return m_dirtyFlags; }

    // ---- bounds and walks ----
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum, bool includeTranslation);
    float scaledVisualRadius();
    void traverseIntersect(Visitor& visitor, const quarn::math::Ray& ray);
    // Whether the ray's line passes within the world bounding sphere.
    bool rayLineMeetsBoundingSphere(const quarn::math::Ray& ray);
    static int cullTest(CullStrategy strategy, Node& node, const quarn::math::Frustum& frustum);
    // Starts fetching what a culling walk reads of the node besides its
    // class: the dirty bits, the bounds and the child list, which lie
    // together.
    void prefetchCullFields() const
    {
        const char* first = reinterpret_cast<const char*>(&m_dirtyFlags);
        const char* last = reinterpret_cast<const char*>(&m_children + 1) - 1;
        // Shorter than two cache lines, so it touches three at most: the
        // first, the middle and the last byte find them all.
        __builtin_prefetch(first);
        __builtin_prefetch(first + (last - first) / 2);
        __builtin_prefetch(last);
    }
    // Starts fetching what a parent bringing its bounds up to date reads of
    // a plain child whose own are current: the dirty bits and the bounds,
    // which fit in two cache lines.
    void prefetchBounds() const
    {
        __builtin_prefetch(&m_dirtyFlags);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_boundingBoxMax + 1) - 1);
    }
    // Starts fetching what bringing the node's own stale bounds up to date
    // reads besides its bounds and its children: its class, its transforms
    // and its visual.
    void prefetchBoundsInputs() const;

    // What reading a stale sphere does: the sphere, and the box with it
    // when that is stale too, from the node's own visual and the children,
    // which the range hands over in order together with whether each is a
    // plain Node (whose bounds are then read without a virtual call).
    // Reading the sphere passes the child list; a culling walk passes the
    // children as its walk order lists them (WalkOrder::Children), which
    // must match the list.
    template <class Children> void updateBounds(const Children& children);

protected:
    // The visual's listener calls this when the geometry changed.
    friend class BoundingVolumeListener;
    void visualChanged();
    void announce(const char* name, const quarn::core::Any& oldValue, const quarn::core::Any& newValue);

    // The fields a culling walk reads come first, together, so that a
    // visited node costs few cache lines: the dirty bits and the bounds,
    // which a parent updating its own reads of every child, then the child
    // list.
    std::uint32_t m_dirtyFlags = 0;

private:
    CullStrategy m_cullStrategy = CULL_BOUNDING_SPHERE;
    quarn::math::Vector m_boundingSphereCenter;
    float m_boundingSphereRadius = 0.0f;
    quarn::math::Vector m_boundingBoxMin;
    quarn::math::Vector m_boundingBoxMax;
    ChildList m_children;

protected:
    quarn::math::Matrix m_matrix;

private:
    void copyChildrenFrom(const Node& other);
    void attachBoundsListener();
    // Marks the descendants; a child that already carries every bit is
    // skipped with its subtree, which then carries them as well (only for
    // sets that include the world matrix, whose staleness always reaches
    // down the tree).
    void markDescendantsWorldDirty(std::uint32_t bits);
    // A child was added or removed here: the walk orders of this node and
    // of its ancestors no longer match their subtrees.
    void walkOrderChanged();

    quarn::math::Matrix m_matrixAbsolute;
    quarn::math::Quaternion m_rotation;
    quarn::math::Vector m_translation;
    quarn::math::Vector m_scale{1.0f, 1.0f, 1.0f, 1.0f};
    quarn::math::Vector m_scaleAbsolute{1.0f, 1.0f, 1.0f, 1.0f};
    quarn::core::WeakPtr<Node> m_parent;
    quarn::core::RefPtr<Visual> m_visual;
    std::unique_ptr<BoundingVolumeListener> m_boundsListener;
    // The subtree in walk order for culling walks started here; made by the
    // first such walk. Shared so that a walk keeps the order it started
    // with while a nested walk replaces a stale one.
    std::shared_ptr<WalkOrder> m_walkOrder;
    ShadowMode m_shadowMode = SHADOW_NONE;
    bool m_hidden = false;
    bool m_locked = false;
    bool m_nonUnitScale = false;
};

using NodeRefPtr = quarn::core::RefPtr<Node>;

} // namespace quarn::objects
