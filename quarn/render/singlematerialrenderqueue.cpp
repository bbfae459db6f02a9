/*
 * One shader's states are sent once and every job's geometry is then drawn under them, so the
 * jobs' own shaders are not applied. Sorting, matrix saving and the final reset still come from
 * the base flush(), which calls drawItems().
 */
#include "quarn/render/singlematerialrenderqueue.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::render {

using quarn::graphics::Display;

RenderQueue* SingleMaterialRenderQueue::clone() const
{
    // Needed so that a prototype of this class yields queues of this class. The global shader is
    // not copied and has to be set on the new queue.
    return new SingleMaterialRenderQueue();
}

void SingleMaterialRenderQueue::drawItems(const RenderRequest&, RenderJob* const* jobs, std::size_t count)
{
    quarn::graphics::Shader* shader = getGlobalShader();
    if (!shader)
        return;
    Display& display = Display::instance();
    // A cache belonging to the shader takes precedence over the display's.
    quarn::graphics::RenderStateCache& cache =
        shader->getRenderStateCache() ? *shader->getRenderStateCache() : display.renderStateCache();
    for (std::uint32_t slot = 0; slot < quarn::graphics::RenderState::RENDER_STATE_COUNT; ++slot)
        cache.applyState(shader->getRenderState(slot), slot);

    const auto* programs = shader->getShaderProgramState();
    const bool vertexProgram = programs && programs->getVertexProgram();
    // Sending the program state made its compilation; it is bound for every
    // job, so that the programs run and their uniforms see that job.
    quarn::graphics::ShaderProgramCompilation* compilation = programs ? programs->getCompilation() : nullptr;
    // Starting from null makes the first job with a matrix load it; later jobs sharing that
    // pointer skip the load.
    const quarn::math::Matrix* loaded = nullptr;
    quarn::graphics::VertexBuffer* bound = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const RenderJob& job = *jobs[i];
        if (!vertexProgram && job.modelViewMatrix != loaded) {
            if (job.modelViewMatrix)
                display.loadMatrix(Display::MATRIX_MODELVIEW, *job.modelViewMatrix);
            loaded = job.modelViewMatrix;
        }
        if (compilation)
            compilation->bind(&job);
        drawGeometry(job, bound);
    }
    if (bound)
        bound->unbind();
    shader->finish();
}

} // namespace quarn::render
