/*
 * Moves a Cal3D model forward each frame and copies its skinned vertices into the mesh. evaluate
 * either advances the mixer or, in bone mode, lets the bone handler set the pose; with mesh
 * updates on, refreshMesh then fills one of two vertex buffers through updateCal3DMesh and swaps
 * them. When nothing needs the pose, evaluate advances only the animations and sets
 * m_skeletonBehind, and the methods that read bones settle that through catchUpSkeleton before
 * they look.
 */
#include "quarn/modules/cal3d/cal3dcontroller.h"

#include <cal3d/bone.h>
#include <cal3d/corebone.h>
#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/mesh.h>
#include <cal3d/mixer.h>
#include <cal3d/model.h>
#include <cal3d/morphtargetmixer.h>
#include <cal3d/renderer.h>
#include <cal3d/skeleton.h>
#include <cal3d/submesh.h>

#include "quarn/core/exception.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/modules/cal3d/cal3dexception.h"

namespace quarn::cal3d {

namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;

Vector toVector(const CalVector& v)
{
    return Vector(v.x, v.y, v.z, 1.0f);
}

Quaternion toQuaternion(const CalQuaternion& q)
{
    return Quaternion(q.x, q.y, q.z, q.w);
}

// Bounds smaller than this are taken as not yet computed.
constexpr float MINIMUM_BOUNDING_RADIUS = 0.00001f;

} // namespace

Cal3DController::Cal3DController(Cal3DModelGuard* guard) : m_guard(guard) {}

// Both buffers belong to the mesh controlled before; dropping them makes the next refreshMesh
// start from the new mesh's own vertex buffer.
void Cal3DController::controllableChanged(quarn::core::Controllable*)
{
    m_fillBuffer = nullptr;
    m_spareBuffer = nullptr;
}

void Cal3DController::setSubMeshesHidden(const std::string& name, bool hidden)
{
    quarn::objects::Mesh* mesh = getControlled();
    CalModel* model = getModel();
    if (!mesh || !model)
        return;
    CalCoreModel* core = model->getCoreModel();
    const auto& subMeshes = mesh->getSubMeshes();
    // Core mesh i stands for sub-mesh i; a core mesh with no sub-mesh at its position is passed
    // over.
    for (int i = 0; i < core->getCoreMeshCount(); ++i)
        if (core->getCoreMesh(i)->getName() == name && static_cast<std::size_t>(i) < subMeshes.size())
            subMeshes[i]->setHidden(hidden);
}

void Cal3DController::showMesh(const std::string& name)
{
    setSubMeshesHidden(name, false);
}

void Cal3DController::hideMesh(const std::string& name)
{
    setSubMeshesHidden(name, true);
    if (quarn::objects::Mesh* mesh = getControlled())
        mesh->notifyChange();
}

quarn::objects::SubMesh* Cal3DController::findSubMesh(const std::string& name) const
{
    quarn::objects::Mesh* mesh = getControlled();
    CalModel* model = getModel();
    if (!mesh || !model)
        return nullptr;
    CalCoreModel* core = model->getCoreModel();
    const auto& subMeshes = mesh->getSubMeshes();
    // The first match settles the result: if its position lies past the sub-mesh list the answer
    // is null, without a look at later core meshes of the same name.
    for (int i = 0; i < core->getCoreMeshCount(); ++i)
        if (core->getCoreMesh(i)->getName() == name)
            return static_cast<std::size_t>(i) < subMeshes.size() ? subMeshes[i].get() : nullptr;
    return nullptr;
}

void Cal3DController::catchUpSkeleton() const
{
    if (!m_skeletonBehind)
        return;
    m_skeletonBehind = false;
    if (CalModel* model = getModel())
        if (CalAbstractMixer* mixer = model->getAbstractMixer())
            mixer->updateSkeleton();
}

void Cal3DController::visitBones()
{
    CalModel* model = getModel();
    if (!m_boneHandler || !model || !model->getSkeleton())
        return;
    catchUpSkeleton();
    CalCoreSkeleton* coreSkeleton = model->getSkeleton()->getCoreSkeleton();
    for (CalBone* bone : model->getSkeleton()->getVectorBone()) {
        CalCoreBone* core = bone->getCoreBone();
        // These are the translation and rotation relative to the parent bone; getBoneTransform
        // gives the absolute ones.
        m_boneHandler->reportBone(coreSkeleton->getCoreBoneId(core->getName()), core->getParentId(), core->getName(),
                                  toVector(bone->getTranslation()), toQuaternion(bone->getRotation()));
    }
}

bool Cal3DController::getBoneTransform(const std::string& name, Vector& translation, Quaternion& rotation) const
{
    CalModel* model = getModel();
    if (!model || !model->getSkeleton())
        return false;
    catchUpSkeleton();
    for (CalBone* bone : model->getSkeleton()->getVectorBone()) {
        if (bone->getCoreBone()->getName() != name)
            continue;
        translation = toVector(bone->getTranslationAbsolute());
        rotation = toQuaternion(bone->getRotationAbsolute());
        return true;
    }
    return false;
}

void Cal3DController::refreshMesh()
{
    quarn::objects::Mesh* mesh = getControlled();
    CalModel* model = getModel();
    if (!mesh || !model)
        return;
    // On the first call the mesh's buffer A becomes the one to fill and its clone B the spare. A
    // is filled and set, then the two swap, so the second call fills B and the third A again. A
    // mesh without a vertex buffer is tried again at the next call.
    if (!m_fillBuffer) {
        if (!mesh->getVertexBuffer())
            return;
        m_fillBuffer = mesh->getVertexBuffer();
        m_spareBuffer = m_fillBuffer->clone();
    }
    updateCal3DMesh(*m_fillBuffer, *model);
    mesh->setVertexBuffer(m_fillBuffer.get());
    std::swap(m_fillBuffer, m_spareBuffer);
}

void updateCal3DMesh(quarn::graphics::VertexBuffer& buffer, CalModel& model)
{
    if (buffer.isSphereStale())
        buffer.updateBounds();
    const float radius = buffer.getRadius();
    CalRenderer* renderer = model.getRenderer();
    if (renderer->beginRendering()) {
        // Ends rendering on every way out, including the early return and the throw. The lock is
        // declared later and so is released first.
        struct EndRendering {
            CalRenderer* renderer;
            ~EndRendering() { renderer->endRendering(); }
        } end{renderer};
        const std::uint32_t stride = buffer.getFormat().getStride();
        const std::uint32_t capacity = buffer.getVertexCount();
        // Texture coordinates live in the same vertices and must survive.
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
        std::uint8_t* out = lock.data();
        // Never exceeds the capacity, so the subtraction below cannot wrap. With room for 100
        // vertices and 60 written, a sub-mesh of 50 ends the whole fill, and the vertices already
        // written stay.
        std::uint32_t written = 0;
        for (int mesh = 0; mesh < renderer->getMeshCount(); ++mesh) {
            for (int subMesh = 0; subMesh < renderer->getSubmeshCount(mesh); ++subMesh) {
                if (!renderer->selectMeshSubmesh(mesh, subMesh))
                    continue;
                // A buffer of another shape (the controller moved to another
                // mesh) takes what fits and no more.
                if (static_cast<std::uint32_t>(renderer->getVertexCount()) > capacity - written)
                    return;
                // Cal3D steps by the stride, given in bytes, and so passes over the texture
                // coordinates between one vertex's normal and the next position.
                const int count = renderer->getVerticesAndNormals(reinterpret_cast<float*>(out), int(stride));
                if (count < 0)
                    QUARN_THROW(quarn::core::Exception, lastCal3DError());
                out += std::size_t(count) * stride;
                written += std::uint32_t(count);
            }
        }
    }
    // With a usable radius the bounds are kept for the new pose instead of being measured again
    // each frame; a radius near zero leaves them unmarked.
    if (radius > MINIMUM_BOUNDING_RADIUS)
        buffer.markBoundsCurrent();
}

void Cal3DAnimationController::poseSkeleton()
{
    CalSkeleton* skeleton = getModel()->getSkeleton();
    if (!skeleton)
        return;
    // The handler starts from the pose the animations left.
    catchUpSkeleton();
    // The order matters: old weights are cleared, the handler's poses are blended in at full
    // weight and locked, and only then can the absolute transforms be worked out from parent to
    // child.
    skeleton->clearState();
    if (m_boneHandler) {
        m_boneHandler->beginPose();
        std::vector<CalBone*>& bones = skeleton->getVectorBone();
        for (std::size_t i = 0; i < bones.size(); ++i) {
            Vector translation = toVector(bones[i]->getTranslation());
            Quaternion rotation = toQuaternion(bones[i]->getRotation());
            m_boneHandler->poseBone(int(i), translation, rotation);
            bones[i]->blendState(1.0f, CalVector(translation.x, translation.y, translation.z),
                                 CalQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
        }
    }
    skeleton->lockState();
    skeleton->calculateState();
}

bool Cal3DAnimationController::canLeaveSkeletonBehind() const
{
    CalModel* model = getModel();
    // Catching up goes through the mixer, so without one the pose cannot be put off.
    if (!model->getAbstractMixer())
        return false;
    for (CalMesh* mesh : model->getVectorMesh())
        for (CalSubmesh* submesh : mesh->getVectorSubmesh())
            if (submesh->hasInternalData())
                return false;
    return true;
}

void Cal3DAnimationController::evaluate(double, double deltaTime)
{
    if (!isEnabled() || !getModel())
        return;
    if (m_boneMode) {
        poseSkeleton();
    } else {
        // A factor of 2 and a frame of 0.02 s advance the animations and the accumulated time by
        // 0.04 s. In bone mode neither moves.
        const float step = static_cast<float>(m_timeFactor * deltaTime);
        m_accumulatedTime += m_timeFactor * deltaTime;
        CalModel* model = getModel();
        if (m_meshUpdate || !canLeaveSkeletonBehind()) {
            model->update(step);
            m_skeletonBehind = false;
        } else {
            // What the model's update does but the skeleton's pose (and the
            // vertices it would move, of which there are none here).
            model->getAbstractMixer()->updateAnimation(step);
            model->getMorphTargetMixer()->update(step);
            m_skeletonBehind = true;
        }
    }
    if (m_meshUpdate)
        refreshMesh();
}

Cal3DAnimationController* Cal3DAnimationController::clone() const
{
    // The copy needs a model of its own, and its animations must refer to that model's guard, so
    // each is made anew from its ID and name. Time factor, modes and bone handler start at their
    // defaults.
    Cal3DModelGuardRefPtr guard = m_guard->cloneModel();
    auto* copy = new Cal3DAnimationController(guard.get());
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        Cal3DAnimation* animation = animationAt(i);
        Cal3DAnimationRefPtr twin(new Cal3DAnimation(guard.get(), animation->getAnimationID()));
        twin->setName(animation->getName());
        copy->addAnimation(twin.get());
    }
    return copy;
}

} // namespace quarn::cal3d
