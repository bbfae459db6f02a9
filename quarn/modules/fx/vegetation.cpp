/*
 * Draws many placed copies of a visual in batches from one shared mesh. The mesh holds BATCH_SIZE
 * copies, and each batch has its own shader clone whose uniform array supplies the placements.
 * Adding an instance therefore leaves the mesh alone and may only call for more batches. Queuing
 * fills the uniforms and emits one render job per batch.
 */
#include "quarn/modules/fx/vegetation.h"

#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderpools.h"
#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"
#include "quarn/visuals/meshseeder.h"

namespace quarn::fx {

using quarn::graphics::uniforms::VectorArrayUniform;
using quarn::math::Vector;

namespace {

// The render-state slot of the shader-program state.
constexpr std::uint32_t PROGRAM_SLOT = 10;

std::vector<Vector> unitTransforms()
{
    return std::vector<Vector>(Vegetation::TRANSFORM_VECTORS, Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace

Vegetation::Vegetation()
{
    raiseFlag(FLAG_VERTICES_DIRTY);
    notifyChange();
}

void Vegetation::addInstance(const float* position, float scale, float sinA, float cosA)
{
    // The angle is given as its sine and cosine, and the negated sine is stored beside them. A
    // quarter turn, with sine 1 and cosine 0, gives (1, 0, -1, 0).
    m_instances.push_back({position[0], position[1], position[2], scale, sinA, cosA, -sinA, 0.0f});
    raiseFlag(FLAG_VERTICES_DIRTY);
    notifyChange();
}

void Vegetation::reserveBatches(std::uint32_t count)
{
    // The number of batches never shrinks. When it grows, the shaders and uniforms of all batches
    // are built anew.
    if (m_batchShaders.size() >= count)
        return;
    m_batchShaders.assign(count, nullptr);
    m_batchUniforms.assign(count, nullptr);
    quarn::graphics::Shader* base = getOrCreateShader();
    for (std::uint32_t batch = 0; batch < count; ++batch) {
        quarn::graphics::ShaderRefPtr shader(base->clone());
        quarn::graphics::ShaderProgramState* programs = base->getOrCreateShaderProgramState();
        // The program state is cloned as well, so that each batch owns its "transforms" uniform.
        // With a shared one, filling a later batch would replace the placements of an earlier one.
        auto* own = static_cast<quarn::graphics::ShaderProgramState*>(programs->clone());
        quarn::core::RefPtr<VectorArrayUniform> transforms(new VectorArrayUniform(unitTransforms(), "transforms"));
        own->addVertexUniform(transforms.get());
        shader->setRenderStateSlot(own, PROGRAM_SLOT);
        m_batchShaders[batch] = shader;
        m_batchUniforms[batch] = transforms;
    }
}

void Vegetation::reserveForInstances(std::uint32_t instances)
{
    // Rounds up: no instances need 0 batches, BATCH_SIZE need 1 and BATCH_SIZE + 1 need 2.
    reserveBatches((instances + BATCH_SIZE - 1) / BATCH_SIZE);
}

void Vegetation::updateMesh()
{
    if (!getVisual())
        return;
    quarn::visuals::TerrainMeshSeeder seeder;
    // The mesh depends on the batch size and not on the instances added, so a partly filled batch
    // can draw just its beginning.
    seeder.setCount(BATCH_SIZE);
    seeder.setIntersectionCount(QUADS_PER_INSTANCE - 1);
    quarn::visuals::InstanceRecords records;
    quarn::visuals::collectInstances(seeder, getVisual(), records);
    quarn::visuals::bakeInstanceQuads(records, *this, quarn::core::Identifier("instance"));
}

void Vegetation::updateVertices()
{
    // No vertex data changes here; a new instance only requires enough batches.
    reserveForInstances(static_cast<std::uint32_t>(m_instances.size()));
}

void Vegetation::addToRenderQueue(quarn::render::RenderRequest& request)
{
    // Comes first, since the buffers tested next may only be created by this update.
    updateMeshIfDirty();
    if (m_instances.empty() || !request.pools || !request.state || !getVertexBuffer() || !indexBuffer())
        return;
    // The loop indexes the batch arrays directly, so they must cover every batch before it starts.
    reserveForInstances(static_cast<std::uint32_t>(m_instances.size()));
    // One scratch array serves all batches. Entries beyond the current count may hold older
    // placements, but the job's index count stops before the copies that would use them.
    static std::vector<Vector> transforms = unitTransforms();
    for (std::size_t first = 0, batch = 0; first < m_instances.size(); first += BATCH_SIZE, ++batch) {
        // The last batch takes the remainder: BATCH_SIZE + 1 instances give one full batch and one
        // with a single instance.
        const std::size_t count = std::min<std::size_t>(BATCH_SIZE, m_instances.size() - first);
        quarn::render::RenderJob* job = request.pools->jobs.take();
        job->node = request.node;
        job->vertexBuffer = getVertexBuffer();
        job->indexBuffer = indexBuffer();
        job->first = 0;
        // Every instance is four quads of the bundle: six indices each.
        job->count = static_cast<std::int32_t>(count * INDICES_PER_INSTANCE);
        job->shader = m_batchShaders[batch].get();
        job->modelMatrix = request.modelMatrix;
        job->modelViewMatrix = request.modelViewMatrix;
        job->modelViewProjectionMatrix = request.modelViewProjectionMatrix;
        job->viewMatrix = request.viewMatrix;
        job->projectionMatrix = request.projectionMatrix;
        job->cameraPosition = request.cameraPosition;
        job->request = &request;
        job->depth = request.distance;
        // Gives each batch its own depth: a distance of 10 yields 10, 9, 8 and so on. The request
        // keeps the lowered value afterwards.
        request.distance -= 1.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const Instance& instance = m_instances[first + i];
            // Each instance fills two consecutive vectors, so TRANSFORM_VECTORS must be at least
            // twice BATCH_SIZE.
            transforms[2 * i] = Vector(instance.x, instance.y, instance.z, instance.scale);
            transforms[2 * i + 1] = Vector(instance.sinA, instance.cosA, instance.negativeSinA, instance.zero);
        }
        m_batchUniforms[batch]->set(transforms);
        request.state->addJob(job);
    }
}

} // namespace quarn::fx
