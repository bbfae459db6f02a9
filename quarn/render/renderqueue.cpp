/*
 * Jobs gather here with pointers to pooled matrices, are ordered by a 64-bit key and drawn in one
 * flush. Setters copy the current matrices into the pools, and enqueue() or addDrawItem() passes
 * those pointers on to the jobs. flush() then sorts, calls the virtual drawItems() and resets,
 * which recycles the jobs and matrices. Pointers obtained from the queue therefore end with the
 * flush, and the matrices must be set again for the next batch.
 */
#include "quarn/render/renderqueue.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/visual.h"

namespace quarn::render {

using quarn::graphics::Display;
using quarn::graphics::Shader;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

std::unique_ptr<RenderQueue>& prototypeSlot()
{
    static std::unique_ptr<RenderQueue> prototype;
    return prototype;
}

// Drops the low four address bits and keeps the next 16, so 0x12345670 gives 0x4567. Different
// objects can share a value, so it serves for grouping and not as proof of equality. Null gives 0.
std::uint64_t identity16(const void* object)
{
    return object ? (reinterpret_cast<std::uintptr_t>(object) >> 4) & 0xFFFFu : 0;
}

// For non-negative floats the bits, read as an unsigned integer, keep the numeric order: 1.0 is
// 0x3F800000 and 2.0 is 0x40000000. Sort keys can thus be compared as integers.
std::uint32_t floatBits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

bool hasVertexProgram(const Shader& shader)
{
    const auto* programs = shader.getShaderProgramState();
    return programs && programs->getVertexProgram();
}

// Pops the two matrices pushed by a flush, also when drawing throws.
struct MatrixStackGuard
{
    Display& display;
    explicit MatrixStackGuard(Display& d) : display(d)
    {
        display.pushMatrix(Display::MATRIX_MODELVIEW);
        display.pushMatrix(Display::MATRIX_PROJECTION);
    }
    ~MatrixStackGuard()
    {
        display.popMatrix(Display::MATRIX_PROJECTION);
        display.popMatrix(Display::MATRIX_MODELVIEW);
    }
};

} // namespace

RenderQueue::RenderQueue()
{
    // The stat pointers are looked up once here, so a flush needs no search by name.
    m_state.renderJobsStat = &quarn::core::Statistics::instance().getStat("renderqueue", "renderJobs");
    m_state.stateChangesStat = &quarn::core::Statistics::instance().getStat("renderqueue", "stateChanges");
    reset();
}

RenderQueue::~RenderQueue()
{
    m_state.pools.release();
}

const Matrix& RenderQueue::identityMatrix()
{
    static const Matrix identity = Matrix::IDENTITY;
    return identity;
}

const Vector& RenderQueue::originPoint()
{
    static const Vector origin(0.0f, 0.0f, 0.0f, 1.0f);
    return origin;
}

RenderQueue* RenderQueue::defaultQueue()
{
    // The virtual clone() lets the installed prototype decide the concrete queue type.
    return prototype().clone();
}

void RenderQueue::setPrototype(RenderQueue* prototype)
{
    // Null is ignored. The current prototype is too, because resetting the pointer to itself would
    // delete the object it still holds.
    if (prototype && prototype != prototypeSlot().get())
        prototypeSlot().reset(prototype);
}

const RenderQueue& RenderQueue::prototype()
{
    if (!prototypeSlot())
        prototypeSlot() = std::make_unique<RenderQueue>();
    return *prototypeSlot();
}

RenderQueue* RenderQueue::clone() const
{
    // The clone starts empty: sort mode, global shader and matrices are not copied.
    return new RenderQueue();
}

void RenderQueue::setModelMatrix(const Matrix& matrix)
{
    // Each call takes a new block instead of overwriting the last one, since jobs already added
    // may still point at it. The model-view and combined matrices are not derived from this one;
    // the caller sets them separately.
    m_state.modelMatrix = m_state.pools.matrices.take(matrix);
}

void RenderQueue::setModelViewMatrix(const Matrix& matrix)
{
    m_state.modelViewMatrix = m_state.pools.matrices.take(matrix);
}

void RenderQueue::setModelViewProjectionMatrix(const Matrix& matrix)
{
    m_state.modelViewProjectionMatrix = m_state.pools.matrices.take(matrix);
}

void RenderQueue::setViewMatrix(const Matrix& matrix)
{
    m_state.viewMatrix = m_state.pools.matrices.take(matrix);
}

void RenderQueue::setProjectionMatrix(const Matrix& matrix)
{
    m_state.projectionMatrix = m_state.pools.matrices.take(matrix);
}

void RenderQueue::setCameraPosition(const Vector& position)
{
    m_state.cameraPosition = m_state.pools.vectors.take(position);
}

void RenderQueue::setGlobalShader(Shader* shader)
{
    if (shader == m_state.globalShader.get())
        return;
    m_state.globalShader = shader;
    if (shader) {
        // The clone is a private target for combine(), so drawing never writes into the global
        // shader. Its states are cleared because drawLoop() fills them again for the first job.
        m_state.combinedShader = shader->clone();
        for (std::uint32_t slot = 0; slot < quarn::graphics::RenderState::RENDER_STATE_COUNT; ++slot)
            m_state.combinedShader->clearRenderState(slot);
    } else {
        m_state.combinedShader = nullptr;
    }
}

void RenderQueue::enqueue(quarn::objects::Visual& visual, RenderRequest& request)
{
    // The queue's values replace whatever the caller put in these fields, while node, center and
    // distance pass through untouched.
    request.state = &m_state;
    request.pools = &m_state.pools;
    request.modelMatrix = m_state.modelMatrix;
    request.viewMatrix = m_state.viewMatrix;
    request.projectionMatrix = m_state.projectionMatrix;
    request.modelViewMatrix = m_state.modelViewMatrix;
    request.modelViewProjectionMatrix = m_state.modelViewProjectionMatrix;
    request.cameraPosition = m_state.cameraPosition;
    visual.addToRenderQueue(request);
}

RenderJob* RenderQueue::addDrawItem(quarn::graphics::VertexBuffer* vertices, quarn::graphics::IndexBuffer* indices,
    Shader* shader)
{
    // Sort depth and draw range are not set here. The caller can set them on the returned job
    // until the flush, which gives the job back to the pool.
    RenderJob* job = m_state.pools.jobs.take();
    job->vertexBuffer = vertices;
    job->indexBuffer = indices;
    job->shader = shader;
    job->modelMatrix = m_state.modelMatrix;
    job->modelViewMatrix = m_state.modelViewMatrix;
    job->modelViewProjectionMatrix = m_state.modelViewProjectionMatrix;
    job->viewMatrix = m_state.viewMatrix;
    job->projectionMatrix = m_state.projectionMatrix;
    job->cameraPosition = m_state.cameraPosition;
    m_state.addJob(job);
    return job;
}

void RenderQueue::reset()
{
    // The matrices move to process-wide constants and the job list is emptied before the pools are
    // released, so nothing in the state points at a recycled block. Sort mode and global shader
    // survive.
    const Matrix* identity = &identityMatrix();
    m_state.modelMatrix = identity;
    m_state.modelViewMatrix = identity;
    m_state.modelViewProjectionMatrix = identity;
    m_state.viewMatrix = identity;
    m_state.projectionMatrix = identity;
    m_state.cameraPosition = &originPoint();
    m_state.lastModelView = nullptr;
    m_state.jobs.clear();
    m_state.pools.release();
}

std::uint64_t RenderQueue::stateKey(const Shader* shader)
{
    if (!shader)
        return 0;
    std::uint64_t t0 = 0;
    std::uint64_t t1 = 0;
    std::uint64_t v = 0;
    std::uint64_t f = 0;
    if (const auto* textures = shader->getTextureState()) {
        if (textures->activeTextureUnits() > 0)
            t0 = identity16(textures->textureUnit(0).getTexture().get());
        if (textures->activeTextureUnits() > 1)
            t1 = identity16(textures->textureUnit(1).getTexture().get());
    }
    if (const auto* programs = shader->getShaderProgramState()) {
        v = identity16(programs->getVertexProgram().get());
        f = identity16(programs->getFragmentProgram().get());
    }
    // The first texture weighs most and the fragment program least. The highest bit used is 51,
    // which leaves bit 63 free for sort() to mark opaque jobs.
    return (((((t0 << 12) | t1) << 12) | v) << 12) | f;
}

void RenderQueue::sort()
{
    if (sortMode == SORT_NONE)
        return;
    auto& keyed = m_state.sortScratch;
    keyed.clear();
    for (RenderJob* job : m_state.jobs) {
        const std::uint32_t depth = floatBits(job->depth);
        std::uint64_t key = 0;
        switch (sortMode) {
        case SORT_STATE:
            // Keys sort in descending order. Bit 63 puts opaque jobs and those without a shader
            // first, while a transparent key stays below 2^32. Among transparent jobs, depth 9
            // (0x41100000) comes before depth 4 (0x40800000), so the farther one is drawn first.
            if (job->shader && job->shader->isTransparent())
                key = depth;
            else
                key = stateKey(job->shader) | (std::uint64_t(1) << 63);
            break;
        case SORT_NEAR_TO_FAR:
            // Inverting the bits turns the order round: depth 1 gives 0xC07FFFFF and depth 2 gives
            // 0xBFFFFFFF, so the nearer job comes first. The upper half is the same for every job
            // and does not affect the order.
            key = (std::uint64_t(0xFFFFFFFFu) << 32) | std::uint32_t(~depth);
            break;
        default:
            key = depth;
            break;
        }
        job->sortKey = key;
        keyed.emplace_back(key, job);
    }
    // std::sort is not stable, so jobs with equal keys may come out in any order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_state.jobs[i] = keyed[i].second;
}

void RenderQueue::flush(const RenderRequest& request)
{
    // Declared before the matrix guard and so destroyed after it: the display's matrices are
    // popped first, then the jobs are recycled. An empty flush resets the queue as well.
    struct ResetGuard
    {
        RenderQueue& queue;
        ~ResetGuard() { queue.reset(); }
    } resetGuard{*this};

    m_state.renderJobsStat->setValue(static_cast<float>(m_state.jobs.size()));
    if (m_state.jobs.empty())
        return;
    Display& display = Display::instance();
    MatrixStackGuard matrices(display);
    // Pool blocks are reused, so a pointer left from an earlier batch could equal a new matrix and
    // wrongly suppress its load.
    m_state.lastModelView = nullptr;
    sort();
    drawItems(request, m_state.jobs.data(), m_state.jobs.size());
}

void RenderQueue::drawGeometry(const RenderJob& job, quarn::graphics::VertexBuffer*& bound)
{
    std::uint32_t first = 0;
    std::int32_t count = -1;
    // The job's own range comes first, then the index buffer's, then everything. A job with first
    // 0 and count -1 has no range of its own, while first 0 and count 0 is a range that draws
    // nothing.
    if (job.first != 0 || job.count >= 0) {
        first = static_cast<std::uint32_t>(job.first);
        count = job.count;
    } else if (job.indexBuffer) {
        first = job.indexBuffer->getStart();
        count = job.indexBuffer->getRangeCount();
    }
    // All of an index buffer is its indices: one without index data draws
    // only a vertex range set on it, never the whole vertex buffer. Only a
    // job without index buffer draws every vertex.
    if (count < 0) {
        if (job.indexBuffer)
            count = static_cast<std::int32_t>(job.indexBuffer->getIndexCount());
        else if (job.vertexBuffer)
            count = static_cast<std::int32_t>(job.vertexBuffer->getVertexCount());
    }
    if (count <= 0 || !job.vertexBuffer)
        return;
    // Consecutive jobs on the same vertex buffer skip the rebind. The last buffer stays bound on
    // return, so the caller has to unbind it after its loop.
    if (job.vertexBuffer != bound) {
        if (bound)
            bound->unbind();
        if (!job.vertexBuffer->isCompiled())
            job.vertexBuffer->compile(nullptr);
        job.vertexBuffer->bind(0);
        bound = job.vertexBuffer;
    }
    job.vertexBuffer->draw(job.indexBuffer, first, count);
}

void RenderQueue::drawItems(const RenderRequest& request, RenderJob* const* jobs, std::size_t count)
{
    // Every state that differs from its default goes back to the default.
    Shader& defaults = Display::instance().renderStateCache().getDefaultStates();
    const std::uint32_t reset = defaults.apply(0, nullptr);
    m_state.stateChangesStat->setValue(static_cast<float>(reset));
    drawLoop(request, jobs, count);
}

std::uint32_t RenderQueue::drawLoop(const RenderRequest& request, RenderJob* const* jobs, std::size_t count)
{
    Display& display = Display::instance();
    if (request.projectionMatrix)
        display.loadMatrix(Display::MATRIX_PROJECTION, *request.projectionMatrix);
    std::uint32_t changes = 0;
    quarn::graphics::VertexBuffer* bound = nullptr;
    const Shader* previous = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const RenderJob& job = *jobs[i];
        Shader* drawing = job.shader;
        if (m_state.globalShader) {
            drawing = m_state.combinedShader.get();
            // Combining is repeated only when the job's shader changes: for shaders A, A, B it
            // runs at jobs 0 and 2. The test for job 0 is needed because previous starts as null,
            // which would match a first job without shader and leave the combined shader unfilled.
            if (i == 0 || job.shader != previous) {
                if (job.shader)
                    job.shader->combine(*m_state.globalShader, *drawing);
                else
                    m_state.globalShader->combine(*m_state.globalShader, *drawing);
            }
        }
        // This keeps the job's own shader, since with a global shader the drawn one is the same
        // object for every job.
        previous = job.shader;
        if (!drawing)
            continue;
        // With a vertex program the matrix load is skipped and lastModelView stays as it was, so a
        // later job without one still compares against what the display holds.
        if (!hasVertexProgram(*drawing) && job.modelViewMatrix != m_state.lastModelView) {
            if (job.modelViewMatrix)
                display.loadMatrix(Display::MATRIX_MODELVIEW, *job.modelViewMatrix);
            m_state.lastModelView = job.modelViewMatrix;
        }
        // The geometry is drawn once per pass, after that pass's states are applied with this job
        // as their context.
        for (std::uint32_t pass = 0; pass < drawing->passCount(); ++pass) {
            changes += drawing->apply(pass, &job);
            drawGeometry(job, bound);
        }
        drawing->finish();
    }
    if (bound)
        bound->unbind();
    m_state.stateChangesStat->setValue(static_cast<float>(changes));
    return changes;
}

} // namespace quarn::render
