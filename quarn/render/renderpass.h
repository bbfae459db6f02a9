#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "quarn/core/defaultobservable.h"
#include "quarn/core/dumpable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/rendertarget.h"

namespace quarn::graphics {
class Shader;
}
namespace quarn::objects {
class Camera;
}
namespace quarn::scene {
class VisibilitySet;
}

namespace quarn::render {

class MultiPassRenderer;
class Renderer;
class RenderQueue;
namespace backend {
class CommandList;
}

// One step of drawing a frame: binds an optional render target, sets the
// viewport, clears and draws. Drawn every frame by a Renderer, or compiled
// once into back-end commands by a MultiPassRenderer. The base draws the
// renderer's visible nodes through its queue.
class RenderPass : public quarn::core::RefCounted,
                   public quarn::core::DefaultObservable,
                   public quarn::core::Dumpable
{
public:
    RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    ~RenderPass() override;

    // ---- virtual operations, in slot order ----
    virtual void setRenderTarget(quarn::graphics::RenderTarget* target);
    // Appends the target switch, the full viewport and the clear.
    virtual void compile(backend::CommandList& commands);
    virtual void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                          quarn::objects::Camera* camera);
    virtual void setupImpl() {}

    void dump(std::ostream& out) const override;

    // Runs setupImpl once.
    void setup();
    // Target, viewport, clear and drawImpl; the target is unbound and the
    // viewport restored on every way out.
    void draw(Renderer& renderer, quarn::objects::Camera* camera);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSetupDone() const { return m_setupDone; }
    quarn::graphics::RenderTarget* getRenderTarget() const { return m_renderTarget.get(); }
    std::uint32_t getClearFlags() const { return m_clearFlags; }
    void setClearFlags(std::uint32_t flags);
    const quarn::graphics::Color& getClearColor() const { return m_clearColor; }
    void setClearColor(const quarn::graphics::Color& color);
    float getClearDepth() const { return m_clearDepth; }
    void setClearDepth(float depth);
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    quarn::graphics::Shader* getGlobalShader() const;
    void setGlobalShader(quarn::graphics::Shader* shader);

    RenderQueue& renderQueue() const { return *m_renderQueue; }
    // Takes ownership; the previous queue is deleted.
    void setRenderQueue(RenderQueue* queue);

    MultiPassRenderer* getOwner() const { return m_owner; }
    void setOwner(MultiPassRenderer* owner) { m_owner = owner; }

protected:
    // The owner compiles again before its next frame.
    void invalidateOwner();
    // Notifies observers of the property when there are any.
    template <class T> void announce(const char* name, const T& oldValue, const T& newValue)
    {
        if (hasObservers(name))
            notifyObservers(name, quarn::core::Any(oldValue), quarn::core::Any(newValue));
    }
    // The line with the name and the disabled mark.
    void dumpHeader(std::ostream& out) const;
    // "Outputs:" and the target's dump, when there is a target.
    void dumpOutputs(std::ostream& out) const;

private:
    quarn::graphics::RenderTargetRefPtr m_renderTarget;
    std::unique_ptr<RenderQueue> m_renderQueue;
    MultiPassRenderer* m_owner = nullptr;
    bool m_enabled = true;
    bool m_setupDone = false;
    std::uint32_t m_clearFlags = 0;
    float m_clearDepth = 1.0f;
    quarn::graphics::Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string m_name = "RenderPass";
};

using RenderPassRefPtr = quarn::core::RefPtr<RenderPass>;

// Draws the visible nodes of the set from the camera through the queue. The
// display's model-view matrix must hold the camera's view matrix; requests
// carry the squared near-plane distance of each node's centre.
void renderVisibleNodes(quarn::objects::Camera& camera, RenderQueue& queue,
                        const quarn::scene::VisibilitySet& visibilitySet);

} // namespace quarn::render
