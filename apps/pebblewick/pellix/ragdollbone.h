#pragma once

#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/physics/body.h"
#include "quarn/physics/joint.h"

namespace quarn::pebblewick::pellix {

// One bone of a ragdoll's skeleton: its pose relative to its parent and in
// the world, and, for the chosen joints, the physics body that carries it.
class RagdollBone : public quarn::core::RefCounted
{
public:
    using BoneList = std::vector<quarn::core::RefPtr<RagdollBone>>;

    RagdollBone(int id, int parentId, const std::string& name, const quarn::math::Vector& translation,
                const quarn::math::Quaternion& rotation);

    // Back to the pose the skeleton reported; a body stops moving.
    void reset();
    void addChild(RagdollBone* child);

    int getId() const { return m_id; }
    int getParentId() const { return m_parentId; }
    const std::string& getName() const { return m_name; }
    quarn::physics::Body* getBody() const { return m_body.get(); }
    void setBody(quarn::physics::Body* body) { m_body = body; }
    RagdollBone* getParent() const { return m_parent; }
    void setParent(RagdollBone* parent) { m_parent = parent; }
    bool hasBody() const { return m_hasBody; }
    void setHasBody(bool hasBody) { m_hasBody = hasBody; }
    quarn::physics::Joint* getJoint() const { return m_joint; }
    void setJoint(quarn::physics::Joint* joint) { m_joint = joint; }
    const BoneList& getChildren() const { return m_children; }

    quarn::math::Vector m_relativeTranslation;
    quarn::math::Vector m_initialRelativeTranslation;
    quarn::math::Vector m_absoluteTranslation{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_relativeRotation;
    quarn::math::Quaternion m_initialRelativeRotation;
    quarn::math::Quaternion m_absoluteRotation;

private:
    int m_id;
    int m_parentId;
    std::string m_name;
    quarn::physics::BodyRefPtr m_body;
    RagdollBone* m_parent = nullptr;
    bool m_hasBody = false;
    // The space owns it.
    quarn::physics::Joint* m_joint = nullptr;
    BoneList m_children;
};

using RagdollBoneRefPtr = quarn::core::RefPtr<RagdollBone>;

} // namespace quarn::pebblewick::pellix
