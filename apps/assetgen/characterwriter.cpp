/*
 * Turns a Character description into Cal3D objects and saves them as XML parts beside a .cfg that
 * names them. writeCharacter drives the work: it builds each part with a helper, saves it at once
 * and adds its line to the configuration. Bones hold only offsets from their parents, so skeleton
 * and boxes both go through restPosition to get places in model space. Meshes and materials are
 * tied by list position: a box stores its mesh's index as material number, and the materials are
 * listed in the same order. A failed save throws and leaves the earlier parts on disk.
 */
#include "apps/assetgen/characterwriter.h"

#include <fstream>
#include <stdexcept>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/corematerial.h>
#include <cal3d/coremesh.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coretrack.h>
#include <cal3d/saver.h>

namespace quarn::assetgen {

namespace {

CalVector restPosition(const Character& character, int bone)
{
    CalVector position(0.0f, 0.0f, 0.0f);
    for (int b = bone; b >= 0; b = character.bones[std::size_t(b)].parent) {
        const CharacterBone& entry = character.bones[std::size_t(b)];
        position += CalVector(entry.x, entry.y, entry.z);
    }
    return position;
}

// Parents must stand before their children in the list. A child is linked through the parent's
// entry in the local vector, which has to be there already, and the ids Cal3D counts up from zero
// have to match the list's indices.
CalCoreSkeletonPtr skeleton(const Character& character)
{
    CalCoreSkeletonPtr skeleton(new CalCoreSkeleton);
    std::vector<CalCoreBone*> bones;
    for (std::size_t i = 0; i < character.bones.size(); ++i) {
        const CharacterBone& wanted = character.bones[i];
        auto* bone = new CalCoreBone(wanted.name);
        bone->setParentId(wanted.parent);
        bone->setTranslation(CalVector(wanted.x, wanted.y, wanted.z));
        const CalVector rest = restPosition(character, int(i));
        // This translation takes a vertex from model space into the bone's space, so it is the
        // rest position negated: a bone resting at (0, 1.5, 0) gets (0, -1.5, 0).
        bone->setTranslationBoneSpace(CalVector(-rest.x, -rest.y, -rest.z));
        bone->setCoreSkeleton(skeleton.get());
        const int id = skeleton->addCoreBone(bone);
        if (wanted.parent >= 0)
            bones[std::size_t(wanted.parent)]->addChildId(id);
        bones.push_back(bone);
    }
    // Works out the absolute placements from the root down, so it has to wait until the children
    // are linked.
    skeleton->calculateState();
    return skeleton;
}

// Eight corners, three faces of two triangles... twelve triangles, each
// face with its own four vertices so that normals stay flat.
CalCoreMeshPtr box(const Character& character, const CharacterMesh& wanted, int material)
{
    const CalVector centre = restPosition(character, wanted.bone) +
                             CalVector(wanted.centreX, wanted.centreY, wanted.centreZ);
    const float h[3] = {wanted.halfX, wanted.halfY, wanted.halfZ};
    CalCoreMeshPtr mesh(new CalCoreMesh);
    auto* submesh = new CalCoreSubmesh;
    // Room for 6 faces of 4 vertices, one set of texture coordinates, 12 triangles and no springs.
    // The set calls below write by index and need this room first.
    submesh->reserve(24, 1, 12, 0);
    submesh->setLodCount(0);
    submesh->setCoreMaterialThreadId(material);
    int vertex = 0;
    int face = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // The other two axes in cyclic order, so that u cross v points along the positive
            // axis; for axis 1 they are 2 and 0. The winding below relies on it.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const int first = vertex;
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                float p[3] = {0, 0, 0};
                float n[3] = {0, 0, 0};
                p[axis] = float(sign) * h[axis];
                p[u] = corner[0] * h[u];
                p[v] = corner[1] * h[v];
                n[axis] = float(sign);
                CalCoreSubmesh::Vertex entry;
                entry.position = centre + CalVector(p[0], p[1], p[2]);
                entry.normal = CalVector(n[0], n[1], n[2]);
                entry.collapseId = -1;
                entry.faceCollapseCount = 0;
                // One influence of full weight: the box moves rigidly with its bone.
                entry.vectorInfluence.push_back({wanted.bone, 1.0f});
                submesh->setVertex(vertex, entry);
                submesh->setTextureCoordinate(vertex, 0, {(corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f});
                ++vertex;
            }
            // Counter-clockwise seen from outside.
            const bool flip = sign < 0;
            const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& triangle : order) {
                CalCoreSubmesh::Face entry;
                entry.vertexId[0] = first + triangle[0];
                entry.vertexId[1] = first + (flip ? triangle[2] : triangle[1]);
                entry.vertexId[2] = first + (flip ? triangle[1] : triangle[2]);
                submesh->setFace(face++, entry);
            }
        }
    mesh->addCoreSubmesh(submesh);
    return mesh;
}

CalCoreMaterialPtr material(const CharacterMesh& wanted)
{
    CalCoreMaterialPtr material(new CalCoreMaterial);
    material->setAmbientColor({wanted.red, wanted.green, wanted.blue, 255});
    material->setDiffuseColor({wanted.red, wanted.green, wanted.blue, 255});
    material->setSpecularColor({0, 0, 0, 255});
    material->setShininess(0.0f);
    // The map slot must exist before setMap fills it; a mesh without a texture gets none and shows
    // its plain colour.
    material->reserve(wanted.texture.empty() ? 0 : 1);
    if (!wanted.texture.empty())
        material->setMap(0, {wanted.texture, nullptr});
    return material;
}

CalCoreAnimationPtr restAnimation()
{
    CalCoreAnimationPtr animation(new CalCoreAnimation);
    animation->setDuration(1.0f);
    auto* track = new CalCoreTrack;
    track->create();
    track->setCoreBoneId(0);
    for (int t = 0; t < 2; ++t) {
        auto* key = new CalCoreKeyframe;
        key->create();
        key->setTime(float(t));
        key->setTranslation(CalVector(0.0f, 0.0f, 0.0f));
        key->setRotation(CalQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
        track->addCoreKeyframe(key);
    }
    animation->addCoreTrack(track);
    return animation;
}

void check(bool saved, const std::string& path)
{
    if (!saved)
        throw std::runtime_error("Cal3D could not write " + path);
}

} // namespace

void writeCharacter(const Character& character, const std::string& directory)
{
    const std::string base = directory + "/";
    std::ofstream config(base + character.name + ".cfg");
    config << "# " << character.name << ": generated; the game builds the binary parts from the XML\n";
    config << "scale=1.0\n";
    // The temporary skeleton lives until the end of this full expression, so the raw pointer stays
    // valid during the save.
    check(CalSaver::saveCoreSkeleton(base + character.name + ".xsf", skeleton(character).get()),
          base + character.name + ".xsf");
    config << "skeleton=" << character.name << ".xsf\n";
    for (const std::string& name : character.animations) {
        CalCoreAnimationPtr animation = restAnimation();
        check(CalSaver::saveCoreAnimation(base + name + ".xaf", animation.get()), base + name + ".xaf");
        config << "animation=" << name << ".xaf\n";
    }
    for (std::size_t i = 0; i < character.meshes.size(); ++i) {
        const CharacterMesh& wanted = character.meshes[i];
        check(CalSaver::saveCoreMesh(base + wanted.name + ".xmf", box(character, wanted, int(i)).get()),
              base + wanted.name + ".xmf");
        config << "mesh=" << wanted.name << ".xmf\n";
    }
    for (const CharacterMesh& wanted : character.meshes) {
        check(CalSaver::saveCoreMaterial(base + wanted.name + ".xrf", material(wanted).get()),
              base + wanted.name + ".xrf");
        config << "material=" << wanted.name << ".xrf\n";
    }
    // A failed stream stays failed, so this test also catches a configuration that could not be
    // opened at the start.
    if (!config)
        throw std::runtime_error("cannot write " + base + character.name + ".cfg");
}

} // namespace quarn::assetgen
