#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/graphics/shader.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderpools.h"

namespace quarn::core {
class Stat;
}

namespace quarn::render {

// A queue's jobs, current matrices and pools. The matrix pointers point at
// pool copies, or at the process-wide identity after a reset.
struct RenderQueueState
{
    std::vector<RenderJob*> jobs;
    const quarn::math::Matrix* modelMatrix = nullptr;
    const quarn::math::Matrix* modelViewMatrix = nullptr;
    const quarn::math::Matrix* modelViewProjectionMatrix = nullptr;
    const quarn::math::Matrix* viewMatrix = nullptr;
    const quarn::math::Matrix* projectionMatrix = nullptr;
    const quarn::math::Vector* cameraPosition = nullptr;
    // The model-view last loaded into the display during the current flush.
    const quarn::math::Matrix* lastModelView = nullptr;
    quarn::core::Stat* renderJobsStat = nullptr;
    quarn::core::Stat* stateChangesStat = nullptr;
    quarn::graphics::ShaderRefPtr globalShader;
    quarn::graphics::ShaderRefPtr combinedShader;
    RenderPoolSet pools;
    // Scratch for the sort, kept between flushes.
    std::vector<std::pair<std::uint64_t, RenderJob*>> sortScratch;

    // Appends a job made from the pools; its pointers come from the request.
    void addJob(RenderJob* job) { jobs.push_back(job); }
};

} // namespace quarn::render
