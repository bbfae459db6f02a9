/*
 * Builds a small skeleton, mesh, animation and material through Cal3D's own classes and saves them
 * as files, so the tests need no binary samples. The parts fit together by number: the skeleton
 * gives "root" id 0 and "arm" id 1, and the mesh influences and the animation track refer to those
 * ids. Changing the order of the bones, their names or the vertex layout also affects the tests
 * that patch bytes of the saved files or expect exact numbers.
 */
#pragma once

#include <cmath>
#include <filesystem>
#include <string>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/corematerial.h>
#include <cal3d/coremesh.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coretrack.h>
#include <cal3d/saver.h>

#include "quarn/modules/cal3d/cal3dmodelguard.h"

namespace quarn::cal3d::test {

// A two-bone character made in code: "root" at the origin and "arm" one
// unit above it. Mesh vertex k of a sub-mesh sits at (1, 1 + k / 1000, 0),
// bound wholly to "arm" (or to "root" with bindToRoot), with v = 0.25.
// "wave" turns "arm" a quarter turn about z over one second, which brings
// (1, 1, 0) to (0, 2, 0).
struct Cal3DCharacter
{
    static CalCoreSkeletonPtr skeleton()
    {
        CalCoreSkeletonPtr skeleton(new CalCoreSkeleton);
        auto* root = new CalCoreBone("root");
        // The parent is set before addCoreBone, which files a bone with parent -1 among the
        // skeleton's roots at that moment.
        root->setParentId(-1);
        root->setCoreSkeleton(skeleton.get());
        const int rootId = skeleton->addCoreBone(root);
        auto* arm = new CalCoreBone("arm");
        arm->setParentId(rootId);
        arm->setTranslation(CalVector(0.0f, 1.0f, 0.0f));
        // The inverse of the arm's rest position, taking model space to bone space: (1, 1, 0)
        // becomes (1, 0, 0). After the quarter turn that is (0, 1, 0), and adding the arm's
        // translation gives (0, 2, 0).
        arm->setTranslationBoneSpace(CalVector(0.0f, -1.0f, 0.0f));
        arm->setCoreSkeleton(skeleton.get());
        const int armId = skeleton->addCoreBone(arm);
        // Linked before calculateState, which starts at the roots and reaches the arm through its
        // parent's child list.
        root->addChildId(armId);
        skeleton->calculateState();
        return skeleton;
    }

    // Makes sub-meshes that are alike, each numbering its vertices from 0. The vertices lie on one
    // line, so the triangles have no area and serve only to test indices and data.
    static CalCoreMeshPtr mesh(int subMeshes, int verticesEach, bool bindToRoot = false, int textureSets = 1)
    {
        CalCoreMeshPtr mesh(new CalCoreMesh);
        for (int s = 0; s < subMeshes; ++s) {
            auto* submesh = new CalCoreSubmesh;
            // Faces overlap like a strip: four vertices give the two faces (0, 1, 2) and (1, 2,
            // 3). Fewer than three vertices give none instead of a negative count.
            const int faces = verticesEach >= 3 ? verticesEach - 2 : 0;
            // Sizes the arrays that setVertex, setTextureCoordinate and setFace fill by index
            // below, so it has to come first.
            submesh->reserve(verticesEach, textureSets, faces, 0);
            submesh->setLodCount(0);
            submesh->setCoreMaterialThreadId(0);
            for (int k = 0; k < verticesEach; ++k) {
                CalCoreSubmesh::Vertex vertex;
                vertex.position = CalVector(1.0f, 1.0f + k / 1000.0f, 0.0f);
                vertex.normal = CalVector(1.0f, 0.0f, 0.0f);
                vertex.collapseId = -1;
                vertex.faceCollapseCount = 0;
                vertex.vectorInfluence.push_back({bindToRoot ? 0 : 1, 1.0f});
                submesh->setVertex(k, vertex);
                for (int t = 0; t < textureSets; ++t)
                    submesh->setTextureCoordinate(k, t, {float(k) / float(verticesEach), 0.25f});
            }
            for (int f = 0; f < faces; ++f) {
                CalCoreSubmesh::Face face;
                face.vertexId[0] = f;
                face.vertexId[1] = f + 1;
                face.vertexId[2] = f + 2;
                submesh->setFace(f, face);
            }
            mesh->addCoreSubmesh(submesh);
        }
        return mesh;
    }

    // One track with two keys, at 0 and 1 second. The tracks and keys are allocated here;
    // saveAnimation shows how to release them with freeTracks.
    static CalCoreAnimationPtr wave()
    {
        CalCoreAnimationPtr animation(new CalCoreAnimation);
        animation->setDuration(1.0f);
        auto* track = new CalCoreTrack;
        track->create();
        track->setCoreBoneId(1);
        // The sine and cosine of 45 degrees, half the turn, so (0, 0, half, half) is 90 degrees
        // about z.
        const float half = std::sqrt(0.5f);
        const CalQuaternion turns[2] = {CalQuaternion(0.0f, 0.0f, 0.0f, 1.0f), CalQuaternion(0.0f, 0.0f, half, half)};
        for (int i = 0; i < 2; ++i) {
            auto* key = new CalCoreKeyframe;
            key->create();
            key->setTime(float(i));
            // Both keys repeat the arm's offset from "root", as a key's translation takes the
            // place of the bone's own. With zero here the arm would drop to the origin.
            key->setTranslation(CalVector(0.0f, 1.0f, 0.0f));
            // Cal3D keeps the conjugate of the usual rotation.
            CalQuaternion rotation = turns[i];
            rotation.conjugate();
            key->setRotation(rotation);
            track->addCoreKeyframe(key);
        }
        animation->addCoreTrack(track);
        return animation;
    }

    // Ambient and diffuse opaque unless alpha says otherwise; one map.
    static CalCoreMaterialPtr material(const std::string& texture, unsigned char alpha = 255)
    {
        CalCoreMaterialPtr material(new CalCoreMaterial);
        // Only the ambient colour takes the alpha argument. The values 51, 102 and 153 of 255 read
        // back as 0.2, 0.4 and 0.6.
        material->setAmbientColor({51, 102, 153, alpha});
        material->setDiffuseColor({255, 0, 0, 255});
        material->setSpecularColor({0, 0, 0, 0});
        material->setShininess(8.0f);
        // setMap accepts only an index below the reserved count.
        material->reserve(1);
        material->setMap(0, {texture, nullptr});
        return material;
    }

    static void saveAnimation(const std::string& path)
    {
        // Held in a variable, unlike the other parts, because the tracks must outlive the save and
        // be freed afterwards.
        CalCoreAnimationPtr animation = wave();
        CalSaver::saveCoreAnimation(path, animation.get());
        freeTracks(*animation);
    }

    // The parts in binary under the directory: character.csf, body.cmf
    // (two sub-meshes of the given size), wave.caf and skin.crf.
    static void saveBinary(const std::filesystem::path& directory, int verticesEach = 4)
    {
        // Cal3D's saver picks binary or XML by the file extension. The temporary smart pointer
        // lives until the end of the statement, so get() stays valid during the save.
        CalSaver::saveCoreSkeleton((directory / "character.csf").string(), skeleton().get());
        CalSaver::saveCoreMesh((directory / "body.cmf").string(), mesh(2, verticesEach).get());
        saveAnimation((directory / "wave.caf").string());
        CalSaver::saveCoreMaterial((directory / "skin.crf").string(), material("skin.tga").get());
    }

    // The same parts as Cal3D XML: character.xsf, body.xmf, wave.xaf, skin.xrf.
    static void saveXml(const std::filesystem::path& directory)
    {
        CalSaver::saveCoreSkeleton((directory / "character.xsf").string(), skeleton().get());
        CalSaver::saveCoreMesh((directory / "body.xmf").string(), mesh(2, 4).get());
        saveAnimation((directory / "wave.xaf").string());
        CalSaver::saveCoreMaterial((directory / "skin.xrf").string(), material("skin.tga").get());
    }
};

} // namespace quarn::cal3d::test
