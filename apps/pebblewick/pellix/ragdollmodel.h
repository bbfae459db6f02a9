#pragma once

#include <map>
#include <string>

#include "apps/pebblewick/pellix/ragdollbone.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/weakptr.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/objects/node.h"
#include "quarn/physics/space.h"

namespace quarn::pebblewick::pellix {

// The dead player's skeleton handed to physics. The Cal3D controller
// reports every bone (visitBones); sixteen chosen joints get sphere bodies
// held to their nearest chosen ancestor by fixed joints; in bone mode the
// controller takes each bone's pose from here, so the mesh follows the
// falling bodies.
//
// Our quaternions turn vectors as Cal3D's do (Quaternion::rotate), so a
// bone's world rotation is its relative rotation times its parent's, child
// first, exactly as Cal3D composes its skeleton.
class RagdollModel : public quarn::core::RefCounted, public quarn::cal3d::Cal3DBoneHandler
{
public:
    static constexpr int BODY_BONE_COUNT = 16;
    // The chosen joints, the pivot first: it tops the body tree.
    static const char* const BODY_BONE_NAMES[BODY_BONE_COUNT];

    // The owner node's scale scales the skeleton into the world.
    RagdollModel(quarn::objects::Node* owner, quarn::physics::Space* space);
    ~RagdollModel() override;

    // ---- the skeleton handler ----
    void reportBone(int boneID, int parentID, const std::string& name, const quarn::math::Vector& translation,
                    const quarn::math::Quaternion& rotation) override
    {
        visitBone(boneID, parentID, name, translation, rotation);
    }
    void beginPose() override { update(); }
    void poseBone(int boneID, quarn::math::Vector& translation, quarn::math::Quaternion& rotation) override
    {
        getBoneTransform(boneID, translation, rotation);
    }

    void visitBone(int boneID, int parentID, const std::string& name, const quarn::math::Vector& translation,
                   const quarn::math::Quaternion& rotation);
    // Every bone's pose from the bodies, the root down.
    void update();
    void getBoneTransform(int boneID, quarn::math::Vector& translation, quarn::math::Quaternion& rotation) const;
    // Places the skeleton in its reported pose at the position and rotation
    // and sends every body off at the velocity.
    void start(const quarn::math::Vector& position, const quarn::math::Quaternion& rotation,
               const quarn::math::Vector& velocity);
    // Makes the bodies and joints of the visited skeleton.
    void build();
    void destroyPhysics();

    bool isBuilt() const { return m_built; }
    void setBuilt(bool built) { m_built = built; }
    RagdollBone* getRoot() const { return m_root; }
    // Where the last start placed the skeleton.
    const quarn::math::Quaternion& getPlacementRotation() const { return m_placementRotation; }
    RagdollBone* findBone(int id) const;
    const RagdollBone::BoneList& getBones() const { return m_bones; }

private:
    quarn::math::Vector ownerScale() const;
    void buildBodies(RagdollBone& bone, const quarn::math::Vector& parentTranslation,
                     const quarn::math::Quaternion& parentRotation, float depth);
    void placeBones(RagdollBone& bone, const quarn::math::Vector& parentTranslation,
                    const quarn::math::Quaternion& parentRotation);
    void updateBone(RagdollBone& bone, const quarn::math::Vector& parentTranslation,
                    const quarn::math::Quaternion& parentRotation);
    std::size_t bodyCount() const;

    std::map<int, RagdollBoneRefPtr> m_bonesById;
    quarn::core::WeakPtr<quarn::objects::Node> m_owner;
    quarn::core::WeakPtr<quarn::physics::Space> m_space;
    RagdollBone* m_root = nullptr;
    quarn::math::Vector m_placementPosition{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Quaternion m_placementRotation;
    bool m_built = false;
    RagdollBone::BoneList m_bones;
};

using RagdollModelRefPtr = quarn::core::RefPtr<RagdollModel>;

} // namespace quarn::pebblewick::pellix
