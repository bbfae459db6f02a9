#pragma once

#include <ostream>

#include "quarn/core/dumpable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/weakptr.h"
#include "quarn/math/vector.h"
#include "quarn/physics/body.h"

namespace quarn::physics {

class Space;

// Ties two bodies of one space together and keeps their joint lists in step
// with itself. Any change marks it dirty; the space rebuilds a dirty joint
// once before its next step, however many changes came in between.
class Joint : public quarn::core::RefCounted, public quarn::core::Dumpable
{
public:
    explicit Joint(Space* space);
    Joint(const Joint& other);
    Joint& operator=(const Joint&) = delete;
    ~Joint() override;

    // ---- virtual operations, in slot order ----
    virtual void setBody1(Body* body);
    virtual void setBody2(Body* body);
    virtual void setEnabled(bool enabled);
    virtual const quarn::math::Vector& anchor1() const { return m_anchor1; }
    virtual void setAnchor1(const quarn::math::Vector& anchor);
    virtual const quarn::math::Vector& anchor2() const { return m_anchor2; }
    virtual void setAnchor2(const quarn::math::Vector& anchor);
    virtual Joint* clone() const = 0;
    // Removes the constraint from the back end's world, if there is one.
    virtual void destroyImpl() = 0;
    // (Re)creates the constraint; nothing while a body is missing.
    virtual void buildImpl() = 0;

    void dump(std::ostream&) const override {}

    Space* getSpace() const { return m_space; }
    Body* getBody1() const { return m_body1.get(); }
    Body* getBody2() const { return m_body2.get(); }
    bool isEnabled() const { return m_enabled; }
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }

private:
    void attach(quarn::core::WeakPtr<Body>& slot, Body* body);

    Space* m_space;
    quarn::core::WeakPtr<Body> m_body1;
    quarn::core::WeakPtr<Body> m_body2;
    quarn::math::Vector m_anchor1{0.0f, 0.0f, 0.0f};
    quarn::math::Vector m_anchor2{0.0f, 0.0f, 0.0f};
    bool m_dirty = false;
    bool m_enabled = true;
};

using JointRefPtr = quarn::core::RefPtr<Joint>;

} // namespace quarn::physics
