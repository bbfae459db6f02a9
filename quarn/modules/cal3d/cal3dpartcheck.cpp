/*
 * Walks the loaded parts of a core model and throws at the first index or array length that does
 * not fit. The skeleton comes first, because its bone count is the bound for the vertex influences
 * of the meshes and for the animation tracks checked after it. Within a sub-mesh, the vertex count
 * plays the same role for faces, springs, texture coordinates and morph targets. Nothing is
 * repaired or changed, so returning normally means that these checks passed.
 */
#include "quarn/modules/cal3d/cal3dpartcheck.h"

#include <string>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coresubmorphtarget.h>
#include <cal3d/coretrack.h>

#include "quarn/core/sourcelocation.h"
#include "quarn/io/binaryioexception.h"

namespace quarn::cal3d {

namespace {

[[noreturn]] void reject(const std::string& what, const std::string& fileName)
{
    // The file name is set on the exception before the throw, so a handler can tell which part
    // failed.
    quarn::io::ContentException error("Cal3D: " + what, QUARN_SOURCE_POSITION);
    error.setFileName(fileName);
    throw error;
}

bool inRange(int index, std::size_t count)
{
    // The sign is tested before the cast to unsigned. With a count of 3, the indices 0 to 2 pass,
    // while -1 and 3 fail.
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// Parents and children must agree, so the walk from the roots is a tree.
void checkSkeleton(CalCoreSkeleton& skeleton, const std::string& fileName)
{
    std::vector<CalCoreBone*>& bones = skeleton.getVectorCoreBone();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const int parent = bones[i]->getParentId();
        // A parent of -1 marks a root bone. Any other parent must exist and must not be the bone
        // itself.
        if (parent != -1 && (!inRange(parent, bones.size()) || std::size_t(parent) == i))
            reject("Invalid parent bone.", fileName);
        // If bone 2 lists child 5, bone 5 must name 2 as its parent. The range test stands first,
        // so bones[child] is not read with a bad index.
        for (int child : bones[i]->getListChildId())
            if (!inRange(child, bones.size()) || bones[child]->getParentId() != int(i))
                reject("Invalid child bone.", fileName);
    }
}

void checkSubmesh(CalCoreSubmesh& submesh, std::size_t boneCount, const std::string& fileName)
{
    const std::size_t vertexCount = submesh.getVectorVertex().size();
    for (const CalCoreSubmesh::Vertex& vertex : submesh.getVectorVertex())
        for (const CalCoreSubmesh::Influence& influence : vertex.vectorInfluence)
            if (!inRange(influence.boneId, boneCount))
                reject("Invalid bone in vertex influence.", fileName);
    for (const CalCoreSubmesh::Face& face : submesh.getVectorFace())
        for (int corner = 0; corner < 3; ++corner)
            if (!inRange(int(face.vertexId[corner]), vertexCount))
                reject("Invalid vertex in face.", fileName);
    for (const CalCoreSubmesh::Spring& spring : submesh.getVectorSpring())
        if (!inRange(spring.vertexId[0], vertexCount) || !inRange(spring.vertexId[1], vertexCount))
            reject("Invalid vertex in spring.", fileName);
    // These arrays run parallel to the vertices: with 100 vertices, a set of 99 coordinates is
    // rejected, and so is one of 101. Morph targets below follow the same rule.
    for (const auto& coordinates : submesh.getVectorVectorTextureCoordinate())
        if (coordinates.size() != vertexCount)
            reject("Invalid texture coordinates.", fileName);
    for (CalCoreSubMorphTarget* target : submesh.getVectorCoreSubMorphTarget())
        if (target->getVectorBlendVertex().size() != vertexCount)
            reject("Invalid morph target.", fileName);
}

} // namespace

void checkParts(CalCoreModel& core, const std::string& skeletonFile)
{
    CalCoreSkeleton* skeleton = core.getCoreSkeleton();
    // There is no part to blame here, so the file name stays empty.
    if (!skeleton)
        reject("No skeleton.", std::string());
    checkSkeleton(*skeleton, skeletonFile);
    const std::size_t boneCount = skeleton->getVectorCoreBone().size();
    for (int i = 0; i < core.getCoreMeshCount(); ++i) {
        CalCoreMesh* mesh = core.getCoreMesh(i);
        for (CalCoreSubmesh* submesh : mesh->getVectorCoreSubmesh())
            checkSubmesh(*submesh, boneCount, mesh->getFilename());
    }
    for (int i = 0; i < core.getCoreAnimationCount(); ++i) {
        CalCoreAnimation* animation = core.getCoreAnimation(i);
        for (CalCoreTrack* track : animation->getListCoreTrack())
            if (!inRange(track->getCoreBoneId(), boneCount))
                reject("Invalid bone in animation track.", animation->getFilename());
    }
}

} // namespace quarn::cal3d
