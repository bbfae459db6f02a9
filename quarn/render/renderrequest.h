#pragma once

#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Node;
}

namespace quarn::render {

struct RenderQueueState;
struct RenderPoolSet;

// What a queue hands to a visual: where to add jobs and with which
// matrices. The caller fills node, center and distance (and for a flush the
// view and projection); enqueue fills the rest from the queue.
struct RenderRequest
{
    RenderQueueState* state = nullptr;
    RenderPoolSet* pools = nullptr;
    quarn::objects::Node* node = nullptr;
    const quarn::math::Matrix* modelMatrix = nullptr;
    const quarn::math::Matrix* viewMatrix = nullptr;
    const quarn::math::Matrix* projectionMatrix = nullptr;
    const quarn::math::Matrix* modelViewMatrix = nullptr;
    const quarn::math::Matrix* modelViewProjectionMatrix = nullptr;
    const quarn::math::Vector* cameraPosition = nullptr;
    // World-space centre of the node's bounding sphere, or null.
    const quarn::math::Vector* center = nullptr;
    // Squared distance, the sort depth.
    float distance = 0.0f;
};

} // namespace quarn::render
