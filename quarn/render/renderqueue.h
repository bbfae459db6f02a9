#pragma once

#include <cstdint>
#include <memory>

#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"

namespace quarn::graphics {
class Shader;
class VertexBuffer;
class IndexBuffer;
} // namespace quarn::graphics

namespace quarn::objects {
class Visual;
}

namespace quarn::render {

// Collects the jobs of one batch of nodes, sorts them by sortMode and draws
// them in one flush. This queue is the paranoid one: its flush first resets
// the display's render states to their defaults.
class RenderQueue
{
public:
    enum SortMode : std::int32_t {
        // Opaque grouped by state, then blended from far to near.
        SORT_STATE = 0,
        SORT_NEAR_TO_FAR = 1,
        SORT_FAR_TO_NEAR = 2,
        SORT_NONE = 3
    };

    RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;
    virtual ~RenderQueue();

    // ---- virtual operations, in slot order ----
    virtual void enqueue(quarn::objects::Visual& visual, RenderRequest& request);
    virtual RenderQueue* clone() const;
    virtual void drawItems(const RenderRequest& request, RenderJob* const* jobs, std::size_t count);

    // A new queue cloned from the prototype; the caller owns it.
    static RenderQueue* defaultQueue();
    // Takes ownership; the previous prototype is deleted.
    static void setPrototype(RenderQueue* prototype);
    static const RenderQueue& prototype();

    void setModelMatrix(const quarn::math::Matrix& matrix);
    void setModelViewMatrix(const quarn::math::Matrix& matrix);
    void setModelViewProjectionMatrix(const quarn::math::Matrix& matrix);
    void setViewMatrix(const quarn::math::Matrix& matrix);
    void setProjectionMatrix(const quarn::math::Matrix& matrix);
    void setCameraPosition(const quarn::math::Vector& position);

    void setGlobalShader(quarn::graphics::Shader* shader);
    quarn::graphics::Shader* getGlobalShader() const { return m_state.globalShader.get(); }

    // A job of the queue's own geometry with the current matrices.
    RenderJob* addDrawItem(quarn::graphics::VertexBuffer* vertices, quarn::graphics::IndexBuffer* indices,
        quarn::graphics::Shader* shader);

    // Sorts and draws every job, then resets the queue, also on exceptions.
    void flush(const RenderRequest& request);

    const RenderQueueState& state() const { return m_state; }
    RenderQueueState& state() { return m_state; }
    std::size_t jobCount() const { return m_state.jobs.size(); }

    std::int32_t sortMode = SORT_STATE;

    // The mode-0 key of a shader: identities of its first two textures and
    // its two programs.
    static std::uint64_t stateKey(const quarn::graphics::Shader* shader);
    // Draws a job's range; the bound vertex buffer is tracked across calls.
    static void drawGeometry(const RenderJob& job, quarn::graphics::VertexBuffer*& bound);
    static const quarn::math::Matrix& identityMatrix();
    static const quarn::math::Vector& originPoint();

protected:
    // The loop shared by the paranoid and non-paranoid queues; returns the
    // number of render states changed.
    std::uint32_t drawLoop(const RenderRequest& request, RenderJob* const* jobs, std::size_t count);

private:
    void reset();
    void sort();

    RenderQueueState m_state;
};

} // namespace quarn::render
