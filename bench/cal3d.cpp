// One frame of a skinned 5,000-vertex character (16 bones in a chain, two
// influences a vertex, one looping animation): the engine's animation
// controller update (mixer, skinning into the mesh's double-buffered vertex
// buffer) against the same work on Cal3D alone, CalModel::update and the
// renderer loop writing positions and normals into a plain array of the
// same layout. The goal is an overhead of at most 10 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/corematerial.h>
#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/coretrack.h>
#include <cal3d/mixer.h>
#include <cal3d/model.h>
#include <cal3d/physique.h>
#include <cal3d/renderer.h>

#include "bench/meshfixtures.h"
#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/modules/cal3d/cal3dimporter.h"
#include "quarn/objects/mesh.h"

namespace {

// Times one animation frame of the same generated character twice, once through the engine's
// controller and once through Cal3D's own calls. Skeleton, skinned body, animation and material
// are assembled into one core model, made on first use, while each benchmark animates a CalModel
// of its own. Setup stays outside the timed loops, and both sides count the same 5,000 vertices an
// iteration. main installs the display first, holds a guard on the core model during the runs and
// pairs the two results by name.
constexpr int BONES = 16;
constexpr int SUBMESHES = 5;
constexpr int VERTICES_EACH = 1000;
constexpr float STEP = 1.0f / 60.0f;
// Position, normal and one texture-coordinate pair, as the importer lays out.
constexpr int FLOATS_PER_VERTEX = 8;

CalCoreSkeleton* chain()
{
    auto* skeleton = new CalCoreSkeleton;
    for (int i = 0; i < BONES; ++i) {
        auto* bone = new CalCoreBone("bone" + std::to_string(i));
        // The root gets parent -1, which Cal3D reads as no parent.
        bone->setParentId(i - 1);
        bone->setTranslation(CalVector(0.0f, i == 0 ? 0.0f : 1.0f, 0.0f));
        // The bone-space offset undoes the bone's absolute position in the rest pose. Each bone
        // sits 1 above its parent, so bone 3 stands at height 3 and needs -3; any other value
        // would displace the vertices even at rest.
        bone->setTranslationBoneSpace(CalVector(0.0f, -float(i), 0.0f));
        bone->setCoreSkeleton(skeleton);
        skeleton->addCoreBone(bone);
        if (i > 0)
            skeleton->getCoreBone(i - 1)->addChildId(i);
    }
    // Absolute transforms are derived from parent to child, so this has to wait until all bones
    // and child links exist.
    skeleton->calculateState();
    return skeleton;
}

CalCoreMesh* body()
{
    auto* mesh = new CalCoreMesh;
    for (int s = 0; s < SUBMESHES; ++s) {
        auto* submesh = new CalCoreSubmesh;
        submesh->reserve(VERTICES_EACH, 1, VERTICES_EACH - 2, 0);
        submesh->setLodCount(0);
        submesh->setCoreMaterialThreadId(0);
        for (int k = 0; k < VERTICES_EACH; ++k) {
            // Heights run on across submeshes, from 0 to 15 * 4999 / 5000 = 14.997, so the
            // truncated bone index is at most 14 and its upper neighbour exists.
            const float height = float(BONES - 1) * float(s * VERTICES_EACH + k) / float(SUBMESHES * VERTICES_EACH);
            const int bone = int(height);
            CalCoreSubmesh::Vertex vertex;
            vertex.position = CalVector(std::cos(float(k)), height, std::sin(float(k)));
            vertex.normal = CalVector(std::cos(float(k)), 0.0f, std::sin(float(k)));
            vertex.collapseId = -1;
            vertex.faceCollapseCount = 0;
            const float blend = height - float(bone);
            // The two weights sum to 1. Submesh 2, vertex 500 has height 15 * 2500 / 5000 = 7.5
            // and hangs half on bone 7, half on bone 8. At a whole height the second weight is 0
            // but is still stored, which keeps the influence count at two for each vertex.
            vertex.vectorInfluence.push_back({bone, 1.0f - blend});
            vertex.vectorInfluence.push_back({std::min(bone + 1, BONES - 1), blend});
            submesh->setVertex(k, vertex);
            submesh->setTextureCoordinate(k, 0, {float(k) / VERTICES_EACH, height / BONES});
        }
        for (int f = 0; f < VERTICES_EACH - 2; ++f)
            submesh->setFace(f, {{f, f + 1, f + 2}});
        mesh->addCoreSubmesh(submesh);
    }
    return mesh;
}

CalCoreAnimation* sway()
{
    auto* animation = new CalCoreAnimation;
    animation->setDuration(2.0f);
    for (int b = 0; b < BONES; ++b) {
        auto* track = new CalCoreTrack;
        track->create();
        track->setCoreBoneId(b);
        // Five keys half a second apart give angles 0, 0.1, 0, -0.1 and 0 radians about z. The
        // last key at 2.0 matches both the duration and the first pose, so the loop closes without
        // a jump.
        for (int i = 0; i <= 4; ++i) {
            auto* key = new CalCoreKeyframe;
            key->create();
            key->setTime(0.5f * float(i));
            // A track's translation replaces the bone's own, so it repeats the offset to the
            // parent from chain(); with zeros the chain would collapse onto its root.
            key->setTranslation(CalVector(0.0f, b == 0 ? 0.0f : 1.0f, 0.0f));
            const float angle = 0.1f * std::sin(float(i) * 1.5707963f);
            key->setRotation(CalQuaternion(0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)));
            track->addCoreKeyframe(key);
        }
        animation->addCoreTrack(track);
    }
    return animation;
}

CalCoreModel* character()
{
    auto* core = new CalCoreModel("model");
    core->setCoreSkeleton(chain());
    core->addCoreMesh(body());
    core->addCoreAnimation(sway());
    auto* material = new CalCoreMaterial;
    material->reserve(0);
    core->addCoreMaterial(material);
    // The submeshes name material thread 0, and set 0 of that thread leads to material 0, the one
    // added just above. The thread must exist before a set can be assigned in it.
    core->createCoreMaterialThread(0);
    core->setCoreMaterialId(0, 0, 0);
    return core;
}

// Both benchmarks animate models of one core model.
CalCoreModel* sharedCore()
{
    // The static pointer owns nothing and is never renewed. Guards made inside the benchmarks come
    // and go, so the guard in main must outlive them, or a later call would return a deleted core
    // model.
    static CalCoreModel* core = character();
    return core;
}

void BM_Cal3DController(benchmark::State& state)
{
    quarn::cal3d::Cal3DModelGuardRefPtr guard(new quarn::cal3d::Cal3DModelGuard(new CalModel(sharedCore())));
    quarn::objects::MeshRefPtr mesh(new quarn::objects::Mesh);
    quarn::cal3d::Cal3DImporter::buildMesh(*guard->getModel(), *mesh, false, false);
    quarn::cal3d::Cal3DAnimationControllerRefPtr controller(new quarn::cal3d::Cal3DAnimationController(guard.get()));
    controller->addAnimation(new quarn::cal3d::Cal3DAnimation(guard.get(), 0));
    mesh->addController(controller.get());
    // The weight can be set only after addAnimation, as animationAt(0) refers to the entry added
    // there.
    controller->animationAt(0)->setWeight(1.0f);
    double time = 0.0;
    for (auto _ : state) {
        controller->evaluate(time, STEP);
        time += STEP;
    }
    state.SetItemsProcessed(state.iterations() * SUBMESHES * VERTICES_EACH);
}

void BM_Cal3DBare(benchmark::State& state)
{
    // The engine's guard only to share the core model; the frame is Cal3D's own.
    quarn::cal3d::Cal3DModelGuardRefPtr guard(new quarn::cal3d::Cal3DModelGuard(new CalModel(sharedCore())));
    CalModel* model = guard->getModel();
    model->attachMesh(0);
    // The material set is passed on to meshes already attached, so attachMesh comes first.
    model->setMaterialSet(0);
    // As the importer sets the model up.
    model->getPhysique()->setNormalization(false);
    // Full weight with no fade-in delay, so the first timed frame already does the full blending
    // work.
    model->getMixer()->blendCycle(0, 1.0f, 0.0f);
    std::vector<float> vertices(std::size_t(SUBMESHES) * VERTICES_EACH * FLOATS_PER_VERTEX);
    for (auto _ : state) {
        model->update(STEP);
        CalRenderer* renderer = model->getRenderer();
        renderer->beginRendering();
        // The cursor moves by the number of vertices written times 8 floats, so the submeshes
        // start at 0, 8000, 16000, 24000 and 32000 of the 40,000 floats. Each vertex receives six
        // floats; the stride skips the two left for texture coordinates.
        float* out = vertices.data();
        for (int m = 0; m < renderer->getMeshCount(); ++m)
            for (int s = 0; s < renderer->getSubmeshCount(m); ++s)
                if (renderer->selectMeshSubmesh(m, s))
                    out += renderer->getVerticesAndNormals(out, FLOATS_PER_VERTEX * sizeof(float)) * FLOATS_PER_VERTEX;
        renderer->endRendering();
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * SUBMESHES * VERTICES_EACH);
}

} // namespace

int main(int argc, char** argv)
{
    quarn::graphics::Display::setInstance(new quarn::bench::BufferDisplay);
    {
        // Keeps the core model until both benchmarks are done.
        quarn::cal3d::Cal3DModelGuardRefPtr owner(new quarn::cal3d::Cal3DModelGuard(new CalModel(sharedCore())));
        // The registered names must equal those in the ratio pair below, or the two results cannot
        // be matched.
        benchmark::RegisterBenchmark("BM_Cal3DController", BM_Cal3DController)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Cal3DBare", BM_Cal3DBare)->Unit(benchmark::kMicrosecond);
        benchmark::Initialize(&argc, argv);
        quarnbench::RatioReporter reporter(quarnbench::RatioPairs{{"BM_Cal3DController", "BM_Cal3DBare"}});
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    quarn::graphics::Display::destroyDisplay();
    return 0;
}
