#pragma once

#include <string>

#include "quarn/animate/animationcontroller.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/modules/cal3d/cal3danimation.h"
#include "quarn/modules/cal3d/cal3dmodelguard.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"

class CalModel;

namespace quarn::cal3d {

// What the game implements to read a skeleton (ragdolls) and to pose one
// from outside (bone mode).
class Cal3DBoneHandler
{
public:
    virtual ~Cal3DBoneHandler() = default;

    virtual void reportBone(int boneID, int parentID, const std::string& name,
                            const quarn::math::Vector& translation, const quarn::math::Quaternion& rotation) = 0;
    virtual void beginPose() = 0;
    // The bone's relative translation and rotation, changed in place.
    virtual void poseBone(int boneID, quarn::math::Vector& translation, quarn::math::Quaternion& rotation) = 0;
};

// A controller of a Cal3D model's mesh: its animations, the mesh's parts
// and the skeleton. It skins into two vertex buffers in turn, so the one
// being drawn is never the one being written.
class Cal3DController : public quarn::animate::AnimationController<Cal3DAnimation, quarn::objects::Mesh>
{
public:
    explicit Cal3DController(Cal3DModelGuard* guard);

    // Show or hide the sub-mesh of every core mesh of that name (one
    // sub-mesh per core mesh); hiding tells the visual it changed.
    void showMesh(const std::string& name);
    void hideMesh(const std::string& name);
    // The sub-mesh of the first core mesh of that name, or null.
    quarn::objects::SubMesh* findSubMesh(const std::string& name) const;
    // Reports every bone, in the skeleton's order, to the bone handler.
    void visitBones();
    // The absolute pose of the first bone of that name; the outputs stay as
    // they were when there is none.
    bool getBoneTransform(const std::string& name, quarn::math::Vector& translation,
                          quarn::math::Quaternion& rotation) const;

    Cal3DModelGuard* getModelGuard() const { return m_guard.get(); }
    CalModel* getModel() const { return m_guard ? m_guard->getModel() : nullptr; }
    Cal3DBoneHandler* getBoneHandler() const { return m_boneHandler; }
    void setBoneHandler(Cal3DBoneHandler* handler) { m_boneHandler = handler; }

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;
    void setSubMeshesHidden(const std::string& name, bool hidden);
    // Skins into the buffer not on display and hands it to the mesh.
    void refreshMesh();
    // Poses the skeleton for the mixer's present state when an advance
    // left it behind; everything that reads bones calls this first.
    void catchUpSkeleton() const;

    Cal3DModelGuardRefPtr m_guard;
    Cal3DBoneHandler* m_boneHandler = nullptr;
    // The mixer moved on without posing the skeleton.
    mutable bool m_skeletonBehind = false;
    quarn::graphics::VertexBufferRefPtr m_fillBuffer;
    quarn::graphics::VertexBufferRefPtr m_spareBuffer;
};

// Writes the model's skinned positions and normals into the buffer's
// vertices, sub-mesh after sub-mesh. The bounds stay those of the first
// pose once they are known.
void updateCal3DMesh(quarn::graphics::VertexBuffer& buffer, CalModel& model);

// Advances the model's mixer by the scaled frame time, or poses the
// skeleton through the bone handler in bone mode, then skins the mesh.
// Without mesh updates (out of view) only the animations' times advance:
// the skeleton is posed when something reads it, which gives the pose
// it would have had, since a pose depends only on the mixer's state.
class Cal3DAnimationController : public Cal3DController
{
public:
    explicit Cal3DAnimationController(Cal3DModelGuard* guard) : Cal3DController(guard) {}

    void evaluate(double time, double deltaTime) override;
    // A new model of the same core model with the same animations, in the
    // initial state.
    Cal3DAnimationController* clone() const override;

    double getTimeFactor() const { return m_timeFactor; }
    void setTimeFactor(double factor) { m_timeFactor = factor; }
    double getAccumulatedTime() const { return m_accumulatedTime; }
    bool getBoneMode() const { return m_boneMode; }
    void setBoneMode(bool on) { m_boneMode = on; }
    bool getMeshUpdate() const { return m_meshUpdate; }
    void setMeshUpdate(bool on) { m_meshUpdate = on; }

private:
    void poseSkeleton();
    // Whether the skeleton may wait: no sub-mesh keeps vertices of its own
    // (springs), whose simulation would need it every frame.
    bool canLeaveSkeletonBehind() const;

    bool m_boneMode = false;
    bool m_meshUpdate = true;
    double m_timeFactor = 1.0;
    double m_accumulatedTime = 0.0;
};

using Cal3DAnimationControllerRefPtr = quarn::core::RefPtr<Cal3DAnimationController>;

} // namespace quarn::cal3d
