/*
 * Turns a reported skeleton into sphere bodies linked by fixed joints and hands the bodies' motion
 * back as bone poses. The order of calls is visitBone for every bone, then build, then start to
 * place it; after that each update has to come before the getBoneTransform calls that read its
 * result. Three recursive walks from m_root share one rule: a bone's world pose is its relative
 * pose carried by its parent's, so parents are handled before children. The owner and the space
 * are held weakly and looked up again at each use.
 */
#include "apps/pebblewick/pellix/ragdollmodel.h"

#include <vector>

#include "quarn/core/logger.h"
#include "quarn/physics/fixedjoint.h"
#include "quarn/physics/physicssurface.h"

namespace quarn::pebblewick::pellix {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// Forces w to 1, whatever the arithmetic on the operands left there, before the result is stored
// as a position.
Vector point(const Vector& v)
{
    return Vector(v.x, v.y, v.z, 1.0f);
}

} // namespace

// build compares these with the reported names character by character, so the spelling has to
// match the skeleton's. The index also selects the joint: entry 0 gets a body but no joint.
const char* const RagdollModel::BODY_BONE_NAMES[BODY_BONE_COUNT] = {
    "Ref_pellix:pellix_joint_pivot",      "Ref_pellix:pellix_joint_R_hip",       "Ref_pellix:pellix_joint_L_hip",
    "Ref_pellix:pellix_joint_R_knee",     "Ref_pellix:pellix_joint_L_knee",      "Ref_pellix:pellix_joint_R_shoulder1",
    "Ref_pellix:pellix_joint_L_shoulder1", "Ref_pellix:pellix_joint_R_shoulder2", "Ref_pellix:pellix_joint_L_shoulder2",
    "Ref_pellix:pellix_joint_R_ellbow",   "Ref_pellix:pellix_joint_L_ellbow",    "Ref_pellix:pellix_joint_R_hand",
    "Ref_pellix:pellix_joint_L_hand",     "Ref_pellix:pellix_joint_R_ancle",     "Ref_pellix:pellix_joint_L_ancle",
    "Ref_pellix:pellix_joint_spine2",
};

RagdollModel::RagdollModel(quarn::objects::Node* owner, quarn::physics::Space* space) : m_owner(owner), m_space(space)
{
}

RagdollModel::~RagdollModel() = default;

// Without an owner the scale falls back to 1, which leaves translations as they are.
Vector RagdollModel::ownerScale() const
{
    quarn::objects::Node* owner = m_owner.get();
    return owner ? owner->getScale() : Vector(1.0f, 1.0f, 1.0f);
}

RagdollBone* RagdollModel::findBone(int id) const
{
    auto found = m_bonesById.find(id);
    return found == m_bonesById.end() ? nullptr : found->second.get();
}

std::size_t RagdollModel::bodyCount() const
{
    quarn::physics::Space* space = m_space.get();
    return space ? space->getBodies().size() : 0;
}

// The scale is applied once, when the bone is reported: a translation of (1, 0, 3) under scale (2,
// 2, 2) is stored as (2, 0, 6). A parent id of -1 marks the root, and the last such bone wins. A
// repeated id replaces the map entry, while m_bones keeps both bones.
void RagdollModel::visitBone(int boneID, int parentID, const std::string& name, const Vector& translation,
                             const Quaternion& rotation)
{
    const Vector scale = ownerScale();
    const Vector scaled(translation.x * scale.x, translation.y * scale.y, translation.z * scale.z, translation.w);
    RagdollBoneRefPtr bone = new RagdollBone(boneID, parentID, name, scaled, rotation);
    m_bones.push_back(bone);
    m_bonesById[boneID] = bone;
    if (parentID == -1)
        m_root = bone.get();
}

// Parents are linked only here, after all bones are known, so a child may be reported before its
// parent. Without a space nothing is made and m_built stays false.
void RagdollModel::build()
{
    quarn::physics::Space* space = m_space.get();
    if (!space)
        return;
    QUARN_LOG(LOG_INFO) << " Bodies in Space: " << bodyCount() << std::endl;

    // Slot 0 stays null, so the pivot tops the body tree without being tied to anything above it.
    quarn::physics::Joint* joints[BODY_BONE_COUNT] = {nullptr};
    for (int i = 1; i < BODY_BONE_COUNT; ++i)
        joints[i] = space->createFixedJoint();
    std::vector<bool> taken(BODY_BONE_COUNT, false);

    for (const RagdollBoneRefPtr& bone : m_bones) {
        RagdollBone* parent = findBone(bone->getParentId());
        // A bone that names itself as parent is left unlinked, since the recursive walks would
        // never end on it. The check for an existing parent keeps a bone from being added as a
        // child twice.
        if (parent && parent != bone.get() && !bone->getParent()) {
            bone->setParent(parent);
            parent->addChild(bone.get());
        }
        for (int i = 0; i < BODY_BONE_COUNT; ++i) {
            if (bone->getName() == BODY_BONE_NAMES[i]) {
                bone->setJoint(joints[i]);
                bone->setHasBody(true);
                taken[i] = true;
            }
        }
    }
    // A joint no bone took would stay in the space for good: nothing
    // would ever remove it.
    for (int i = 1; i < BODY_BONE_COUNT; ++i) {
        if (!taken[i])
            space->removeJoint(joints[i]);
    }

    // The root starts at depth 20, so a body there weighs 20 / 400 = 0.05 and one a level below 20
    // / 441, about 0.045.
    if (m_root)
        buildBodies(*m_root, Vector(0.0f, 0.0f, 0.0f, 1.0f), Quaternion(), 20.0f);

    // This needs the bodies of both ends, so it follows buildBodies. The mass set here replaces
    // the one from the depth, and it is read in report order: the halving runs down a chain, as in
    // 0.05, 0.025, 0.0125, only when ancestors were reported first. A joint skipped here stays on
    // its bone, and destroyPhysics takes it out of the space.
    for (const RagdollBoneRefPtr& bone : m_bones) {
        quarn::physics::Joint* joint = bone->getJoint();
        if (!bone->hasBody() || !joint)
            continue;
        RagdollBone* ancestor = bone->getParent();
        // Bones without a body may lie between two chosen ones; the joint reaches over them.
        while (ancestor && !ancestor->hasBody())
            ancestor = ancestor->getParent();
        if (!ancestor || !ancestor->getBody() || !bone->getBody())
            continue;
        joint->setBody2(ancestor->getBody());
        joint->setBody1(bone->getBody());
        bone->getBody()->setMass(ancestor->getBody()->getMass() * 0.5f);
        // The back end keeps the bodies of a joint from colliding.
        joint->buildImpl();
        joint->setDirty(false);
    }
    m_built = true;
}

// The sphere's radius is half the distance to the direct parent, chosen or not: a bone 0.4 away
// gets 0.2, and a bone without a parent gets 0.05. Bones without a body still pass on their pose
// and add to the depth. The space is used unchecked because build has tested it.
void RagdollModel::buildBodies(RagdollBone& bone, const Vector& parentTranslation, const Quaternion& parentRotation,
                               float depth)
{
    bone.m_absoluteTranslation = point(parentTranslation + parentRotation.rotate(bone.m_relativeTranslation));
    bone.m_absoluteRotation = bone.m_relativeRotation * parentRotation;
    if (bone.hasBody()) {
        RagdollBone* parent = bone.getParent();
        const float radius = parent ? (bone.m_absoluteTranslation - parent->m_absoluteTranslation).length() * 0.5f : 0.05f;
        quarn::physics::PhysicsSurfaceRefPtr surface = new quarn::physics::PhysicsSurface;
        surface->setFriction(0.9f);
        surface->setBounciness(0.9f);
        quarn::physics::Space* space = m_space.get();
        quarn::physics::BodyRefPtr body = space->createBody();
        body->createSphereShape(radius);
        body->setSurface(surface.get());
        body->setDynamic(true);
        body->setMass(20.0f / (depth * depth));
        body->build();
        space->addBody(body.get());
        body->setPosition(bone.m_absoluteTranslation);
        body->setOrientation(bone.m_absoluteRotation);
        bone.setBody(body.get());
    }
    for (const RagdollBoneRefPtr& child : bone.getChildren())
        buildBodies(*child, bone.m_absoluteTranslation, bone.m_absoluteRotation, depth + 1.0f);
}

void RagdollModel::update()
{
    if (m_root)
        updateBone(*m_root, Vector(0.0f, 0.0f, 0.0f, 1.0f), Quaternion());
}

// A body dictates the world pose, and the relative pose is worked back from it: with an unrotated
// parent at (1, 0, 0) and the body at (1, 2, 0), the relative translation becomes (0, 2, 0). A
// bone without a body keeps its relative pose and rides on its parent. The parent's pose must
// therefore be this frame's before the children are visited.
void RagdollModel::updateBone(RagdollBone& bone, const Vector& parentTranslation, const Quaternion& parentRotation)
{
    if (quarn::physics::Body* body = bone.getBody()) {
        const Quaternion inverse = parentRotation.inverse();
        bone.m_absoluteRotation = body->orientation();
        bone.m_absoluteTranslation = point(body->position());
        bone.m_relativeTranslation = point(inverse.rotate(bone.m_absoluteTranslation - parentTranslation));
        bone.m_relativeRotation = bone.m_absoluteRotation * inverse;
    } else {
        bone.m_absoluteTranslation = point(parentTranslation + parentRotation.rotate(bone.m_relativeTranslation));
        bone.m_absoluteRotation = bone.m_relativeRotation * parentRotation;
    }
    for (const RagdollBoneRefPtr& child : bone.getChildren())
        updateBone(*child, bone.m_absoluteTranslation, bone.m_absoluteRotation);
}

// For an unknown id the caller's values are left untouched.
void RagdollModel::getBoneTransform(int boneID, Vector& translation, Quaternion& rotation) const
{
    RagdollBone* bone = findBone(boneID);
    if (!bone)
        return;
    if (boneID != 0) {
        translation = bone->m_relativeTranslation;
        rotation = bone->m_relativeRotation;
    } else {
        // The root's relative pose is a world pose, because update starts it from an identity
        // parent. The placement of the last start is taken out again here, and the branch expects
        // the root to have id 0.
        const Quaternion inverse = m_placementRotation.inverse();
        translation = inverse.rotate(bone->m_relativeTranslation - m_placementPosition);
        rotation = bone->m_relativeRotation * inverse;
    }
    // Undoes the scaling of visitBone. Only x is used, so the owner's scale is expected to be
    // uniform and unchanged since the bones were reported.
    const float scale = ownerScale().x;
    // A node of zero scale would put the skeleton at infinity.
    if (scale != 0.0f) {
        translation.x /= scale;
        translation.y /= scale;
        translation.z /= scale;
    }
}

// The reset comes first because update has overwritten the relative poses that placeBones reads.
// It also zeroes the bodies' velocities, so the launch velocity has to be set last. The root takes
// the world placement into its relative pose, and its own offset is added without being turned by
// the rotation.
void RagdollModel::start(const Vector& position, const Quaternion& rotation, const Vector& velocity)
{
    m_placementPosition = point(position);
    m_placementRotation = rotation;
    for (const RagdollBoneRefPtr& bone : m_bones)
        bone->reset();
    if (!m_root)
        return;
    m_root->m_relativeTranslation = point(position + m_root->m_initialRelativeTranslation);
    m_root->m_relativeRotation = m_root->m_initialRelativeRotation * rotation;
    placeBones(*m_root, Vector(0.0f, 0.0f, 0.0f, 1.0f), Quaternion());
    for (const RagdollBoneRefPtr& bone : m_bones) {
        if (quarn::physics::Body* body = bone->getBody())
            body->setLinearVelocity(velocity);
    }
}

// The counterpart of updateBone: here the bones dictate and the bodies follow.
void RagdollModel::placeBones(RagdollBone& bone, const Vector& parentTranslation, const Quaternion& parentRotation)
{
    bone.m_absoluteTranslation = point(parentTranslation + parentRotation.rotate(bone.m_relativeTranslation));
    bone.m_absoluteRotation = bone.m_relativeRotation * parentRotation;
    if (quarn::physics::Body* body = bone.getBody()) {
        body->setPosition(bone.m_absoluteTranslation);
        body->setOrientation(bone.m_absoluteRotation);
    }
    for (const RagdollBoneRefPtr& child : bone.getChildren())
        placeBones(*child, bone.m_absoluteTranslation, bone.m_absoluteRotation);
}

// Joints go before bodies, so no joint is left holding a removed body. Each is taken off both its
// bodies before the space, which owns it, lets it go, and the bone's pointer is cleared because it
// may dangle from then on. When the space is already gone the bones still drop their bodies.
// m_built is not changed.
void RagdollModel::destroyPhysics()
{
    quarn::physics::Space* space = m_space.get();
    QUARN_LOG(LOG_INFO) << " Bodies in Space: " << bodyCount() << std::endl;
    for (const RagdollBoneRefPtr& bone : m_bones) {
        quarn::physics::Joint* joint = bone->getJoint();
        if (!joint)
            continue;
        if (quarn::physics::Body* body = joint->getBody1())
            body->removeJoint(joint);
        if (quarn::physics::Body* body = joint->getBody2())
            body->removeJoint(joint);
        if (space)
            space->removeJoint(joint);
        bone->setJoint(nullptr);
    }
    for (const RagdollBoneRefPtr& bone : m_bones) {
        if (quarn::physics::Body* body = bone->getBody()) {
            if (space)
                space->removeBody(body);
            bone->setBody(nullptr);
        }
    }
    QUARN_LOG(LOG_INFO) << " Bodies in Space: " << bodyCount() << std::endl;
}

} // namespace quarn::pebblewick::pellix
