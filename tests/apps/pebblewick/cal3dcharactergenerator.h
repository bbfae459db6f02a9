/*
 * Turns a plain description into a Cal3D model or into an animation controller on top of such a
 * model. The model is built in a fixed order: skeleton first, then meshes, then animations, and at
 * last the instance with its meshes attached. Summing offsets up the parent chain gives the
 * model-space rest position, which feeds both the bones' bind translation and the mesh vertices,
 * so the two agree by construction. List positions double as Cal3D ids throughout, which is why
 * the lists' order matters and a parent has to come before its children.
 */
#pragma once

// Cal3D characters made in code from lists of bones, meshes and animations,
// grown from the engine tests' two-bone character: every bone sits at its
// parent's position plus its offset, unturned; each mesh has one sub-mesh
// with one vertex on every bone, bound wholly to that bone; each animation
// lasts a second and holds the skeleton in its rest pose.

#include <memory>
#include <string>
#include <vector>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coretrack.h>
#include <cal3d/model.h>

#include "quarn/math/vector.h"
#include "quarn/modules/cal3d/cal3danimation.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/modules/cal3d/cal3dmodelguard.h"

namespace quarn::pebblewick::test {

// A parent has to stand earlier in the list than its children, because the model builder looks it
// up among the bones it has already made.
struct GeneratedBone
{
    std::string name;
    int parent; // index in the list, -1 for the root
    // Relative to the parent, or to the model's origin for the root. In a chain with offsets (0,
    // 1, 0) and (0, 2, 0) the second bone rests at (0, 3, 0).
    quarn::math::Vector offset;
};

// The place of a name in its list becomes its id in the core model, so the second animation named
// here is core animation 1.
struct CharacterDescription
{
    std::vector<GeneratedBone> bones;
    std::vector<std::string> meshes;
    std::vector<std::string> animations;
};

class Cal3DCharacterGenerator
{
public:
    // A bone's rest position in model space.
    static quarn::math::Vector restPosition(const CharacterDescription& description, int bone)
    {
        quarn::math::Vector position(0.0f, 0.0f, 0.0f);
        // Climbs from the bone to the root, whose parent of -1 ends the loop. Adding offsets is
        // enough only because no bone is turned. The chain has to reach a negative parent, or the
        // loop would not stop.
        for (int b = bone; b >= 0; b = description.bones[b].parent)
            position += description.bones[b].offset;
        return position;
    }

    // A model of a new core model with every mesh attached.
    static quarn::cal3d::Cal3DModelGuardRefPtr model(const CharacterDescription& description)
    {
        // Frees the half-built core model through its own deleter if a later step throws before
        // ownership is released further down.
        std::unique_ptr<CalCoreModel, void (*)(CalCoreModel*)> core(new CalCoreModel("generated"),
                                                                     &quarn::cal3d::deleteCoreModel);
        CalCoreSkeletonPtr skeleton(new CalCoreSkeleton);
        std::vector<CalCoreBone*> bones;
        for (std::size_t i = 0; i < description.bones.size(); ++i) {
            const GeneratedBone& wanted = description.bones[i];
            auto* bone = new CalCoreBone(wanted.name);
            bone->setParentId(wanted.parent);
            bone->setTranslation(CalVector(wanted.offset.x, wanted.offset.y, wanted.offset.z));
            const quarn::math::Vector rest = restPosition(description, int(i));
            // The inverse of the rest pose, which takes a vertex from model space into the bone's
            // space. A bone resting at (0, 3, 0) gets (0, -3, 0), so a vertex at the bone lands on
            // its origin and the rest pose leaves the skin where it is.
            bone->setTranslationBoneSpace(CalVector(-rest.x, -rest.y, -rest.z));
            bone->setCoreSkeleton(skeleton.get());
            const int id = skeleton->addCoreBone(bone);
            // The parent was pushed in an earlier round, so its index is valid here. Without this
            // link the walk from the root down would not reach the bone.
            if (wanted.parent >= 0)
                bones[wanted.parent]->addChildId(id);
            bones.push_back(bone);
        }
        // Derives the absolute transforms by going from the root through the child ids, so it has
        // to wait until the last bone is linked.
        skeleton->calculateState();
        core->setCoreSkeleton(skeleton.get());

        for (const std::string& name : description.meshes) {
            CalCoreMeshPtr mesh(new CalCoreMesh);
            auto* submesh = new CalCoreSubmesh;
            const int count = int(description.bones.size());
            // Room for one vertex per bone and one set of texture coordinates, with no faces and
            // no springs.
            submesh->reserve(count, 1, 0, 0);
            submesh->setLodCount(0);
            submesh->setCoreMaterialThreadId(0);
            for (int k = 0; k < count; ++k) {
                const quarn::math::Vector rest = restPosition(description, k);
                CalCoreSubmesh::Vertex vertex;
                vertex.position = CalVector(rest.x, rest.y, rest.z);
                vertex.normal = CalVector(0.0f, 1.0f, 0.0f);
                vertex.collapseId = -1;
                vertex.faceCollapseCount = 0;
                // Vertex k follows bone k alone with full weight, so a skinned vertex read back
                // tells where its bone is.
                vertex.vectorInfluence.push_back({k, 1.0f});
                submesh->setVertex(k, vertex);
                submesh->setTextureCoordinate(k, 0, {0.0f, 0.0f});
            }
            mesh->addCoreSubmesh(submesh);
            mesh->setName(name);
            core->addCoreMesh(mesh.get());
        }

        for (const std::string& name : description.animations) {
            CalCoreAnimationPtr animation(new CalCoreAnimation);
            animation->setDuration(1.0f);
            animation->setName(name);
            for (std::size_t i = 0; i < description.bones.size(); ++i) {
                auto* track = new CalCoreTrack;
                track->create();
                track->setCoreBoneId(int(i));
                // Keys at 0 and 1 span the whole duration. Both hold the same pose, so
                // interpolating at a time between them gives that pose again.
                for (int t = 0; t < 2; ++t) {
                    auto* key = new CalCoreKeyframe;
                    key->create();
                    key->setTime(float(t));
                    const quarn::math::Vector& offset = description.bones[i].offset;
                    // A track is relative to the parent bone, hence the offset and not the summed
                    // rest position.
                    key->setTranslation(CalVector(offset.x, offset.y, offset.z));
                    key->setRotation(CalQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
                    track->addCoreKeyframe(key);
                }
                animation->addCoreTrack(track);
            }
            core->addCoreAnimation(animation.get());
        }

        // From here the unique pointer no longer owns the core model, so the catch block below has
        // to free it when no guard could be made.
        CalCoreModel* shared = core.release();
        quarn::cal3d::Cal3DModelGuardRefPtr guard;
        try {
            guard = new quarn::cal3d::Cal3DModelGuard(new CalModel(shared));
        } catch (...) {
            quarn::cal3d::deleteCoreModel(shared);
            throw;
        }
        // An instance starts without meshes. The core ids run from 0 in the order in which the
        // meshes were added above.
        for (int i = 0; i < shared->getCoreMeshCount(); ++i)
            guard->getModel()->attachMesh(i);
        return guard;
    }

    // An animation controller of a new model with the animations by name.
    static quarn::cal3d::Cal3DAnimationControllerRefPtr controller(const CharacterDescription& description)
    {
        quarn::cal3d::Cal3DModelGuardRefPtr guard = model(description);
        quarn::cal3d::Cal3DAnimationControllerRefPtr controller = new quarn::cal3d::Cal3DAnimationController(guard.get());
        for (std::size_t k = 0; k < description.animations.size(); ++k) {
            // The index k is the right core animation id because the model was given its
            // animations in this same order.
            quarn::cal3d::Cal3DAnimationRefPtr animation = new quarn::cal3d::Cal3DAnimation(guard.get(), int(k));
            animation->setName(description.animations[k]);
            controller->addAnimation(animation.get());
        }
        // No mesh to fill: tests read the skeleton and skin through Cal3D.
        controller->setMeshUpdate(false);
        return controller;
    }
};

} // namespace quarn::pebblewick::test
